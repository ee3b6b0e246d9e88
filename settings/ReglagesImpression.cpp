/*
 * Reads and writes the print settings, which are spread over two databases and two small files.
 * The save runs in a fixed order: margins in a transaction, their copy in memory, font numbers,
 * date line, then the practitioner's offsets when some are given. There is no transaction around
 * the whole, so the first failure ends the sequence and comes back as a text to show, while
 * success gives nothing.
 */
#include "settings/ReglagesImpression.h"
#include "common/donnees/PositionsFss.h"

#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QtEndian>

namespace settings {

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

// A file that stays refused costs five pauses of 40 ms, about 200 ms in all, during which the
// calling thread sleeps.
constexpr int EssaisPositions = 5, PauseEssaiPositionsMs = 40;

// Only the first two characters of the code go into the file name: 01 and 01A both give PosFss.01.
QString cheminPositions(const QString& code) {
    return platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\PosFss.") + code.left(2));
}
QString cheminLigneDate() {
    return platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\Filidate"));
}

// The position in this list is the index in PolicesImpression::numeros, and the update of Imprime
// names its columns in the same order; a change to one needs the same change in the others.
const std::array<const char*, 5>& colonnesPolices() {
    static const std::array<const char*, 5> c = {"NormCou", "CondCou", "ExpCou", "NormFss", "Condfss"};
    return c;
}

// Writes a whole file: a temporary file renamed over the old one, tried again while the rename is
// refused. False with *erreur when it could not.
bool ecritEntier(const QString& chemin, const QByteArray& contenu, QString* erreur) {
    for (int essai = 0; essai < EssaisPositions; ++essai) {
        // Each try starts with a new QSaveFile. The old file stays as it was until commit
        // succeeds, and a failed try drops its temporary file when f goes out of scope.
        QSaveFile f(chemin);
        if (f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size() && f.commit()) return true;
        // The text of the last failed try is the one that remains. It can also remain after a
        // later try succeeds, so only the return value tells the outcome.
        if (erreur) *erreur = f.errorString();
        QThread::msleep(PauseEssaiPositionsMs);
    }
    return false;
}

}  // namespace

// Index i here is index i of ReglagesImpression::marges, from MargeHD at 0 to tailleCondenseFSS at
// 16. The save pairs names and values by that index alone, so inserting a column in the middle
// would shift the values after it.
const std::array<const char*, 17>& ColonnesMargesImpression() {
    static const std::array<const char*, 17> c = {
        "MargeHD",       "MargeBD",      "LignePD",        "MargeHL",         "MargeBL",          "LignePL",
        "MargeHSS",      "MargeBSS",     "LignePSS",       "MargeHPth",       "MargeBPth",        "LignePPth",
        "tailleExpanse", "taillenormal", "tailleCondense", "taillenormalFSS", "tailleCondenseFSS"};
    return c;
}

PolicesImpression LitPolicesImpression() {
    PolicesImpression p;
    Database db(common::BasesPoste::Impression());
    Recordset rs = db.openRecordset(QStringLiteral("select * from Imprime"));
    // An empty table gives five times -1, the same value a font field gets when it does not
    // convert to a number.
    if (!rs.hasCurrentRow()) return p;
    for (std::size_t i = 0; i < 5; ++i)
        p.numeros[i] = int(rs.field(QString::fromUtf8(colonnesPolices()[i])).tryLong().value_or(-1));
    return p;
}

std::optional<QString> LitLigneDate() {
    QFile f(cheminLigneDate());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray r = f.read(128);
    if (r.size() < 2) return std::nullopt;
    const auto* o = reinterpret_cast<const uchar*>(r.constData());
    // The first two bytes choose how the rest is read: 2 for a 16-bit number, 3 for a 32-bit
    // number, 8 for a length and its characters. The bytes 08 00 03 00 41 42 43 give ABC.
    switch (qFromLittleEndian<qint16>(o)) {
        case 2:
            if (r.size() >= 4) return QString::number(qFromLittleEndian<qint16>(o + 2));
            break;
        case 3:
            if (r.size() >= 6) return QString::number(qFromLittleEndian<qint32>(o + 2));
            break;
        case 8:
            if (r.size() >= 4) {
                const int n = qFromLittleEndian<quint16>(o + 2);
                // mid stops at the end of what was read, so a stored length above 124 gives at
                // most the 124 bytes after the header.
                return QString::fromLatin1(r.mid(4, n));
            }
            break;
        default: break;
    }
    return std::nullopt;
}

std::optional<QStringList> LitPositionsFss(const QString& code, bool* tenu) {
    const auto items = common::LitPositionsFss(code, tenu);
    if (tenu && *tenu) return std::nullopt;
    return items;
}

std::optional<int> LitEntierCase(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    // Both limits are accepted: 32767 passes and 32768 gives nothing. ok is false for a text such
    // as 12,5 and for a number too large for an int.
    if (!ok || v < -32768 || v > 32767) return std::nullopt;
    return v;
}

std::optional<QString> EnregistreReglagesImpression(const ReglagesImpression& r, const QString& code) {
    try {
        Database param(common::BasesPoste::Param());
        // Print margins and fonts of this workstation, in its own Param.mdb.
        const platform::db::WriteWithoutComparison sansComparaisonMargesDuPoste(
            platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("Cabinet")});
        param.inWriteTransaction([&] {
            QStringList colonnes;
            platform::db::Params valeurs;
            for (std::size_t i = 0; i < 17; ++i) {
                colonnes << QString::fromUtf8(ColonnesMargesImpression()[i]);
                valeurs.push_back(Variant(r.marges[i]));
            }
            // A row is inserted only while the table is empty, so later saves update instead of
            // adding rows.
            if (param.scalar(QStringLiteral("select count(*) from Cabinet")).toLong() > 0) {
                // The join puts the marker after each name but the last, and the closing text adds
                // that one. Values are bound by position, so valeurs must keep the order of
                // colonnes.
                param.execute(QStringLiteral("update Cabinet set ") + colonnes.join(QStringLiteral(" = ?, ")) +
                                  QStringLiteral(" = ?"),
                              valeurs);
            } else {
                param.execute(QStringLiteral("insert into Cabinet (") + colonnes.join(QStringLiteral(", ")) +
                                  QStringLiteral(") values (") +
                                  QStringList(17, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
                              valeurs);
            }
        });
        // Set only after the transaction has returned: when it throws, the margins in memory stay
        // as they were. A failure on the fonts below comes too late to undo either.
        common::EtatFenetre.MargesImpression = r.marges;
        Database impression(common::BasesPoste::Impression());
        platform::db::Params polices;
        for (int n : r.polices.numeros) polices.push_back(Variant(n));
        impression.execute(
            QStringLiteral("update Imprime set NormCou = ?, CondCou = ?, ExpCou = ?, NormFss = ?, Condfss = ?"),
            polices);
    } catch (const DbError& e) {
        return QStringLiteral("Les réglages n'ont pas été enregistrés :\n") + e.description();
    }
    // The record keeps 128 bytes whatever the text: 2 for the type, 2 for the length, 124 for the
    // characters, with zeros after them. A line of 10 characters stores length 10 and fills bytes
    // 4 to 13.
    QByteArray record(128, '\0');
    const QByteArray texte = r.ligneDate.toLatin1().left(124);
    qToLittleEndian<qint16>(8, reinterpret_cast<uchar*>(record.data()));
    qToLittleEndian<quint16>(quint16(texte.size()), reinterpret_cast<uchar*>(record.data()) + 2);
    // As many bytes are removed as are put in, which keeps the size of the record.
    record.replace(4, texte.size(), texte);
    QString erreur;
    if (!ecritEntier(cheminLigneDate(), record, &erreur))
        return QStringLiteral("La ligne de la date n'a pas été enregistrée (Filidate) :\n") + erreur;
    if (r.positions) {
        const QByteArray contenu = ("\"" + (*r.positions)[0].trimmed().toLatin1() + "\"\r\n\"" +
                                    (*r.positions)[1].trimmed().toLatin1() + "\"\r\n");
        if (!ecritEntier(cheminPositions(code), contenu, &erreur))
            return QStringLiteral(
                       "Les décalages du praticien n'ont pas été enregistrés (PosFss.%1), le fichier est "
                       "peut-être utilisé par un autre poste :\n")
                       .arg(code.left(2)) +
                   erreur;
    }
    return std::nullopt;
}

}  // namespace settings
