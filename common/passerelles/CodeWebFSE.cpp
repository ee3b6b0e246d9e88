/*
 * Encrypts and decrypts a practitioner's access code with OpenSSL's AES-256-GCM, under a key file
 * that encryption creates when it is absent. A read goes from the Teletrans row to the prefix
 * test, then splits the text into nonce and ciphertext, and ends with the tag check, which also
 * covers the practitioner's number. Both directions share the constants and donneesAssociees, so
 * changing them makes values already stored unreadable. Key and cipher failures are thrown as the
 * DbError that erreurCle builds.
 */
#include "common/passerelles/CodeWebFSE.h"

#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace common {

using platform::Variant;
using platform::db::Database;

namespace {

// Marks a stored value as encrypted. A value without this exact prefix is returned as clear text,
// so changing it would hand stored ciphertext back as if it were the code.
const QString kPrefixe = QStringLiteral("$aes256gcm$v=1$");
constexpr int kTailleCle = 32;
constexpr int kTailleNonce = 12;
constexpr int kTailleTag = 16;
const QByteArray::Base64Options kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

DbError erreurCle(const QString& texte) {
    return Erreurs::AppelProcedureIncorrect(texte, QStringLiteral("CodeWebFSE"));
}

// What is authenticated with the code: the practitioner, by his number ("01" and "1" are one).
QByteArray donneesAssociees(const QString& codePraticien) {
    // The number is authenticated rather than the text: " 01 " gives "codeWebFSE:1", as "1" does.
    const auto n = Variant(codePraticien.trimmed()).tryLong();
    return QByteArrayLiteral("codeWebFSE:") + QByteArray::number(n.value_or(0));
}

// Reads the key, or makes it when creeSiAbsente is true. Decryption passes false: a new key could
// not open an existing value, so a missing file has to be reported.
QByteArray litCle(bool creeSiAbsente) {
    const QString chemin = platform::fs::nativePath(CheminCleTeletrans());
    QFile f(chemin);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw erreurCle(
                QStringLiteral("La clé du code WebFSE (%1) ne peut pas être lue.").arg(CheminCleTeletrans()));
        const QByteArray cle = f.readAll();
        // The cipher reads 32 bytes through a bare pointer, so a shorter key must be stopped here.
        if (cle.size() != kTailleCle)
            throw erreurCle(QStringLiteral("La clé du code WebFSE (%1) est endommagée.").arg(CheminCleTeletrans()));
        return cle;
    }
    if (!creeSiAbsente)
        throw erreurCle(QStringLiteral("La clé du code WebFSE (%1) est introuvable.").arg(CheminCleTeletrans()));
    QByteArray cle(kTailleCle, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(cle.data()), kTailleCle) != 1)
        throw erreurCle(QStringLiteral("La clé du code WebFSE ne peut pas être créée."));
    // The result is not tested: if the folder cannot be made, opening the file below fails and
    // raises the error.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    // Written apart, owner-only, then put in place: another workstation never reads half a key, and
    // one that made its own key at the same moment keeps the first one in place.
    const QString provisoire = chemin + QStringLiteral(".nouvelle");
    QFile n(provisoire);
    // The rights are narrowed before the key is written, so its bytes do not reach the file under
    // wider ones.
    if (!n.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !n.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || n.write(cle) != cle.size() ||
        !n.flush()) {
        n.remove();
        throw erreurCle(
            QStringLiteral("La clé du code WebFSE (%1) ne peut pas être écrite.").arg(CheminCleTeletrans()));
    }
    n.close();
    // QFile::rename does not overwrite an existing file, which is what keeps the first key in
    // place. The second read passes false, so a rename that failed for another reason ends in an
    // error instead of recursing again.
    if (!QFile::rename(provisoire, chemin)) {
        QFile::remove(provisoire);
        return litCle(false);  // another workstation made it meanwhile
    }
    return cle;
}

// Frees the OpenSSL context on each way out, exceptions included. The pointer may be null when
// allocation fails, so the call chains test it first.
struct Ctx {
    EVP_CIPHER_CTX* p = EVP_CIPHER_CTX_new();
    ~Ctx() { EVP_CIPHER_CTX_free(p); }
};

}  // namespace

QString CheminCleTeletrans() { return EtatChemins.CheminDonnees + QStringLiteral("\\CleTeletrans.cle"); }

bool EstCodeWebFSEChiffre(const QString& stocke) { return stocke.startsWith(kPrefixe); }

QString ChiffreCodeWebFSE(const QString& code, const QString& codePraticien) {
    const QByteArray cle = litCle(true);
    // A fresh nonce is drawn for each encryption, because GCM loses its protection when a nonce is
    // reused under one key. The same code encrypted twice therefore gives two different texts.
    QByteArray nonce(kTailleNonce, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kTailleNonce) != 1)
        throw erreurCle(QStringLiteral("Le code WebFSE ne peut pas être chiffré."));
    const QByteArray clair = code.toUtf8();
    const QByteArray aad = donneesAssociees(codePraticien);
    // GCM ciphertext is as long as the clear text, and the tag follows it: an 8-byte code needs 8
    // + 16 = 24 bytes.
    QByteArray chiffre(clair.size() + kTailleTag, '\0');
    Ctx c;
    int n = 0, total = 0;
    auto* sortie = reinterpret_cast<unsigned char*>(chiffre.data());
    // The order matters: the nonce length is set before the nonce is given, the authenticated data
    // (null output) goes in before the text, and the tag exists only after the final call. The
    // first failure stops the chain.
    const bool ok = c.p && EVP_EncryptInit_ex(c.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(c.p, EVP_CTRL_GCM_SET_IVLEN, kTailleNonce, nullptr) == 1 &&
                    EVP_EncryptInit_ex(c.p, nullptr, nullptr, reinterpret_cast<const unsigned char*>(cle.constData()),
                                       reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
                    EVP_EncryptUpdate(c.p, nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()),
                                      static_cast<int>(aad.size())) == 1 &&
                    EVP_EncryptUpdate(c.p, sortie, &n, reinterpret_cast<const unsigned char*>(clair.constData()),
                                      static_cast<int>(clair.size())) == 1 &&
                    (total = n, EVP_EncryptFinal_ex(c.p, sortie + total, &n) == 1) &&
                    EVP_CIPHER_CTX_ctrl(c.p, EVP_CTRL_GCM_GET_TAG, kTailleTag, sortie + clair.size()) == 1;
    if (!ok) throw erreurCle(QStringLiteral("Le code WebFSE ne peut pas être chiffré."));
    // The dollar sign is not in the Base64 alphabet, so it separates the two parts without
    // ambiguity.
    return kPrefixe + QString::fromLatin1(nonce.toBase64(kBase64)) + QLatin1Char('$') +
           QString::fromLatin1(chiffre.toBase64(kBase64));
}

QString DechiffreCodeWebFSE(const QString& stocke, const QString& codePraticien) {
    if (!EstCodeWebFSEChiffre(stocke)) return stocke;
    const DbError illisible = erreurCle(QStringLiteral("Le code WebFSE enregistré ne peut pas être déchiffré."));
    const QStringList parts = stocke.mid(kPrefixe.size()).split(QLatin1Char('$'));
    if (parts.size() != 2) throw illisible;
    const auto nonce =
        QByteArray::fromBase64Encoding(parts[0].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto chiffre =
        QByteArray::fromBase64Encoding(parts[1].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // Requiring at least 16 bytes keeps taille from going negative; exactly 16 means an empty
    // code.
    if (!nonce || !chiffre || nonce.decoded.size() != kTailleNonce || chiffre.decoded.size() < kTailleTag)
        throw illisible;
    const QByteArray cle = litCle(false);
    const QByteArray aad = donneesAssociees(codePraticien);
    const int taille = static_cast<int>(chiffre.decoded.size()) - kTailleTag;
    QByteArray tag = chiffre.decoded.right(kTailleTag);
    QByteArray clair(taille, '\0');
    Ctx c;
    int n = 0;
    auto* sortie = reinterpret_cast<unsigned char*>(clair.data());
    // The tag must be set before the final call, which compares it. Until that succeeds the bytes
    // in clair are unverified and must not be returned.
    const bool ok =
        c.p && EVP_DecryptInit_ex(c.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.p, EVP_CTRL_GCM_SET_IVLEN, kTailleNonce, nullptr) == 1 &&
        EVP_DecryptInit_ex(c.p, nullptr, nullptr, reinterpret_cast<const unsigned char*>(cle.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.decoded.constData())) == 1 &&
        EVP_DecryptUpdate(c.p, nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(c.p, sortie, &n, reinterpret_cast<const unsigned char*>(chiffre.decoded.constData()),
                          taille) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.p, EVP_CTRL_GCM_SET_TAG, kTailleTag, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(c.p, sortie + n, &n) == 1;
    if (!ok) throw illisible;
    return QString::fromUtf8(clair);
}

QString LitCodeWebFSE(const QString& codePraticien) {
    Database db(Bases::Teletrans());
    const Variant v = db.scalar(QStringLiteral("select codeWebFSE from Teletrans where codeprat = ?"),
                                {Variant(codePraticien.trimmed())});
    // Returns before any decryption, so a practitioner without a code needs no key file.
    if (v.isNull()) return QString();
    return DechiffreCodeWebFSE(v.toText(), codePraticien);
}

}  // namespace common
