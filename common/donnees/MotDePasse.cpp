/*
 * Turns typed passwords into salted digests for storage and checks typed text against what is
 * stored. Both directions normalise the text first and go through derive, and litEmpreinte is the
 * one reader of the stored form. Because each stored text carries its own iteration count and
 * salt, a check depends on that text and not on the constants used for new digests.
 */
#include "common/donnees/MotDePasse.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include "common/textes/Dates.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <QByteArray>
#include <QStringList>

#include <stdexcept>

namespace common {

namespace {

const QString kPrefixeMotDePasse = QStringLiteral("$pbkdf2-sha512$");
constexpr int kIterations = 210000;  // raised later by writing a new count: each digest keeps its own
constexpr int kTailleSel = 16;
// 64 bytes is exactly one SHA-512 output, so PBKDF2 computes a single block.
constexpr int kTailleEmpreinte = 64;
// Bounds for a count read from stored text, so that a damaged one cannot make a check run almost
// without end. kIterations must stay between them, or new digests would be refused when read back.
constexpr int kIterationsMin = 1000;
constexpr int kIterationsMax = 10000000;

// The standard base64 alphabet has no dollar sign, so the salt and digest can never be cut by the
// split on that character.
const QByteArray::Base64Options kBase64MotDePasse = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// The caller chooses the output length: the full size for a new digest, the stored size for a
// check. A failure throws, so the zero-filled buffer is never returned as a digest.
QByteArray derive(const QString& normalise, const QByteArray& sel, int iterations, int taille) {
    const QByteArray mot = normalise.toUtf8();
    QByteArray sortie(taille, '\0');
    if (PKCS5_PBKDF2_HMAC(mot.constData(), static_cast<int>(mot.size()),
                          reinterpret_cast<const unsigned char*>(sel.constData()), static_cast<int>(sel.size()),
                          iterations, EVP_sha512(), taille, reinterpret_cast<unsigned char*>(sortie.data())) != 1)
        throw std::runtime_error("PKCS5_PBKDF2_HMAC");
    return sortie;
}

struct Empreinte {
    int iterations = 0;
    QByteArray sel, valeur;
};

// Reads "$pbkdf2-sha512$v=1$i=N$salt$digest"; false when the text is not of that form.
bool litEmpreinte(const QString& texte, Empreinte* e) {
    if (!texte.startsWith(kPrefixeMotDePasse)) return false;
    const QStringList parts = texte.mid(kPrefixeMotDePasse.size()).split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("v=1") || !parts[1].startsWith(QLatin1String("i=")))
        return false;
    bool ok = false;
    const int iterations = parts[1].mid(2).toInt(&ok);
    if (!ok || iterations < kIterationsMin || iterations > kIterationsMax) return false;
    const auto sel =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), kBase64MotDePasse | QByteArray::AbortOnBase64DecodingErrors);
    const auto valeur =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), kBase64MotDePasse | QByteArray::AbortOnBase64DecodingErrors);
    // The length of the stored digest decides how much a check derives, hence an upper limit as
    // well as a lower one.
    if (!sel || !valeur || sel.decoded.size() < 8 || valeur.decoded.size() < 16 || valeur.decoded.size() > 128)
        return false;
    // Written only once every test has passed, so a refused text leaves the caller's structure
    // untouched.
    e->iterations = iterations;
    e->sel = sel.decoded;
    e->valeur = valeur.decoded;
    return true;
}

}  // namespace

// "  ab c " becomes "AB C": inner spaces stay. Text made of spaces alone brings debut up to fin
// and gives an empty result.
QString NormaliseMotDePasse(const QString& motDePasse) {
    qsizetype debut = 0, fin = motDePasse.size();
    while (debut < fin && motDePasse[debut] == QLatin1Char(' ')) ++debut;
    while (fin > debut && motDePasse[fin - 1] == QLatin1Char(' ')) --fin;
    return motDePasse.mid(debut, fin - debut).toUpper();
}

QString EmpreinteMotDePasse(const QString& motDePasse) {
    const QString normalise = NormaliseMotDePasse(motDePasse);
    if (normalise.isEmpty()) return QString();
    QByteArray sel(kTailleSel, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sel.data()), kTailleSel) != 1)
        throw std::runtime_error("RAND_bytes");
    const QByteArray valeur = derive(normalise, sel, kIterations, kTailleEmpreinte);
    // With the present constants the text is 137 characters long: 28 up to the salt, 22 for the
    // salt, one separator and 86 for the digest. The column that stores it must hold that much.
    return kPrefixeMotDePasse + QStringLiteral("v=1$i=%1$").arg(kIterations) + QString::fromLatin1(sel.toBase64(kBase64MotDePasse)) +
           QLatin1Char('$') + QString::fromLatin1(valeur.toBase64(kBase64MotDePasse));
}

bool EstEmpreinteMotDePasse(const QString& stocke) {
    Empreinte e;
    return litEmpreinte(stocke, &e);
}

bool MotDePasseVide(const platform::Variant& stocke) { return EstVide(stocke); }

bool VerifieMotDePasse(const QString& saisi, const platform::Variant& stocke) {
    const QString normalise = NormaliseMotDePasse(saisi);
    if (EstVide(stocke)) return normalise.isEmpty();
    const QString texte = stocke.toText();
    // The prefix alone decides the branch, so a damaged digest is refused and never compared as
    // clear text.
    if (texte.startsWith(kPrefixeMotDePasse)) {
        Empreinte e;
        if (!litEmpreinte(texte, &e)) return false;
        const QByteArray calcule = derive(normalise, e.sel, e.iterations, static_cast<int>(e.valeur.size()));
        // CRYPTO_memcmp takes the same time wherever the first difference lies. Both sides have
        // the same length, since derive was asked for the size of the stored digest.
        return CRYPTO_memcmp(calcule.constData(), e.valeur.constData(), static_cast<size_t>(calcule.size())) == 0;
    }
    // An old value in clear.
    return !normalise.isEmpty() && normalise == NormaliseMotDePasse(texte);
}

bool MotDePasseEnClair(const platform::Variant& stocke) {
    return !EstVide(stocke) && !EstEmpreinteMotDePasse(stocke.toText());
}

// Two kinds of nothing stay apart: no row gives an empty optional, while a row without a password
// gives a blank value, which MotDePasseVide recognises.
std::optional<platform::Variant> LitMotDePasseCabinet() {
    platform::db::Database db(Bases::Param());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select PasGene from Cabinet"));
    std::optional<platform::Variant> stocke;
    if (!rs.eof()) stocke = rs.field(0);
    rs.close();
    db.close();
    return stocke;
}

}  // namespace common
