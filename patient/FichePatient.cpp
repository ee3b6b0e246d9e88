/*
 * Drives the word processor for two documents, a patient sheet filled at its bookmarks and a
 * questionnaire printed as it stands, and handles the practitioner's setting and the exchange
 * files around them. Both documents take the same road: open, save a dated copy, print, close. The
 * save comes before the print, so a print that fails still leaves the copy in the Word folder.
 * Once a document is open, each way out closes it.
 */
#include "patient/FichePatient.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"

#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"
#include "platform/word/WordDocument.h"

#include <QFile>

namespace patient {

using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

bool ImprimeFichePatient(const std::vector<std::pair<QString, QString>>& textes, QString* erreur) {
    platform::word::WordDocument doc;
    // The error text is read before the document is closed.
    auto echec = [&] {
        if (erreur) *erreur = doc.error();
        doc.close();
        return false;
    };
    if (!common::OuvreFormeModele(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\FichePatient.doc"),
                                  {common::SignetsFichePatient()}, erreur))
        return false;
    // Each bookmark is selected just before its text is typed there. The first failure ends the
    // work, before the save and the print.
    for (const auto& [signet, texte] : textes)
        if (!doc.selectBookmark(signet) || !doc.typeText(texte)) return echec();
    QString pourquoi;
    if (common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                       QStringLiteral("FichePatient"), &pourquoi)
            .isEmpty()) {
        if (erreur) *erreur = pourquoi;
        doc.close();
        return false;
    }
    if (!doc.printOut(1)) {
        // The print tells the user itself why it could not be done.
        if (erreur) erreur->clear();
        doc.close();
        return false;
    }
    doc.close();
    return true;
}

bool LitPraticienUtiliseWord(const QString& codePrat) {
    // A code that is not a number answers false before the database is opened.
    const auto code = Variant(codePrat).tryLong();
    if (!code) return false;
    Database param(common::Bases::Param());
    // The codes are compared as numbers, so a row whose code is stored as "007" matches 7.
    Recordset rs =
        param.openRecordset(QStringLiteral("select Word from Praticien where clng(codeprat) = ?"), {Variant(*code)});
    return rs.hasCurrentRow() && !rs.field(0).isNull() && rs.field(0).toBool();
}

bool ImprimeQuestionnaire(QString* erreur) {
    platform::word::WordDocument doc;
    if (!doc.open(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\QuestMed.doc"))) {
        if (erreur) *erreur = doc.error();
        return false;
    }
    if (common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                       QStringLiteral("Quest"), erreur)
            .isEmpty()) {
        doc.close();
        return false;
    }
    const bool imprime = doc.printOut();
    if (!imprime && erreur) erreur->clear();
    doc.close();
    return imprime;
}

void EcritEchangeTTexte(int numeroPraticien) {
    QFile ttexte(platform::fs::nativePath(EtatChemins.CheminFichiers + QStringLiteral("\\TTexte")));
    // ReadWrite creates a missing file and does not truncate an existing one, so whatever follows
    // the first two bytes stays.
    if (ttexte.open(QIODevice::ReadWrite)) {
        const qint16 n = static_cast<qint16>(numeroPraticien);
        // Low byte first: 300 is 0x012C and is written as 2C 01. The 16 bits hold numbers up to
        // 32767.
        const char octets[2] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
        ttexte.seek(0);
        ttexte.write(octets, 2);
    }
    QFile rec(platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\RecTText")));
    if (rec.open(QIODevice::ReadWrite)) {
        QByteArray enr = rec.read(33);
        // A new or short file is padded with spaces to the full 33 bytes, so a missing file ends
        // up as "NON" and 30 spaces.
        enr = enr.leftJustified(33, ' ');
        enr.replace(0, 3, "NON");
        // The read moved the position; without this the record would be written after itself.
        rec.seek(0);
        rec.write(enr);
    }
}

}  // namespace patient
