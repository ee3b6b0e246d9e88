/*
 * Reads a day's appointments not marked present and produces the Word documents that go with them:
 * the printed listing, and the absence or cancellation letter. The rows LitAbsents returns are in
 * the shape ImprimeListingAbsents takes for its table. A letter passes through two documents: the
 * heading cells are typed into a master, saved as an intermediate file, read back from it and then
 * typed into the letter itself. That intermediate file has one fixed path, shared by both kinds of
 * letter. A document step that fails gives an empty path, with the reason left to *erreur.
 */
#include "appointments/Absents.h"
#include "common/documents/ModeleEnTete.h"

#include "appointments/ModelesCarnet.h"
#include "appointments/RendezVous.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/documents/ListeTableau.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

namespace appointments {

namespace Bases = common::Bases;

using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::word::WordDocument;

namespace carnet {

// "Tous" must match exactly, while a number may have blanks around it: " 01 " gives 1. An empty
// text does not convert, so it gives nullopt and not practitioner 0.
std::optional<ChoixPraticien> LitChoixPraticien(const QString& texte) {
    if (texte == QStringLiteral("Tous")) return ChoixPraticien{true, 0};
    bool ok = false;
    const long long n = texte.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return ChoixPraticien{false, n};
}

// The practitioner's code is stored as text, hence clng in the query: it makes "01" match 1 and
// sorts 2 before 10. The first cell gets the same treatment, so "01" is listed as "1".
std::vector<QStringList> LitAbsents(const ChoixPraticien& praticien, const QDate& jour) {
    std::vector<QStringList> lignes;
    // The sortable day compared as stored, so that the day index serves.
    const Variant inv(jour.toString(QStringLiteral("yyyyMMdd")));
    // The column order here fixes the indexes r.text(0) to r.text(6) used below and, through them,
    // the order of the cells in the printed table.
    const QString champs =
        QStringLiteral("select NumPraticien, Nom, Prenom, NumPatient, HeureDebut, HeureFin, Telephone from RDV ");
    const QString sql = praticien.tous ? champs + QStringLiteral(
                                                      "where DateInv = ? and Present = False "
                                                      "order by clng(NumPraticien), HeureDebut")
                                       : champs + QStringLiteral(
                                                      "where clng(NumPraticien) = ? and DateInv = ? and "
                                                      "Present = False order by HeureDebut");
    // The values are bound by position: with a single practitioner his number comes before the
    // day, as the question marks do in that query.
    const platform::db::Params p =
        praticien.tous ? platform::db::Params{inv} : platform::db::Params{Variant(praticien.numero), inv};
    Database db(Bases::CarnetRDV());
    db.forEachRow(sql, p, [&](const platform::db::Row& r) {
        lignes.push_back({QString::number(r.text(0).trimmed().toLongLong()), r.text(1), r.text(2), r.text(3),
                          LitHeure(r.text(4)).toString(QStringLiteral("hh:mm")),
                          LitHeure(r.text(5)).toString(QStringLiteral("hh:mm")), r.text(6)});
    });
    db.close();
    return lignes;
}

QStringList LitCodesPraticiens() {
    QStringList codes;
    for (const Praticien& p : LitPraticiens()) codes << p.codeprat;
    return codes;
}

// The listing is printed before it is saved, so a failed save returns the empty text although the
// paper is already out.
QString ImprimeListingAbsents(const std::vector<QStringList>& lignes, const QString& jour, QString* erreur) {
    WordDocument doc;
    // The error text is taken before the document is closed. This helper is for failures of doc's
    // own calls; the common functions receive erreur themselves, so their failures return without
    // it and their message is not overwritten.
    const auto echec = [&] {
        if (erreur) *erreur = doc.error();
        doc.close();
        return QString();
    };
    // The table ends with the last appointment's row.
    if (!common::OuvreEtRemplitTableau(doc, EtatChemins.CheminFichiers + QStringLiteral("\\LISTINGABSENT.doc"),
                                       SignetsListingAbsents(), lignes, erreur))
        return QString();
    if (!doc.selectBookmark(QStringLiteral("noprat")) || !doc.typeText(jour)) return echec();
    if (!doc.printOut(1)) return echec();
    const QString nom = common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                                       QStringLiteral("ListingABS"), erreur);
    if (nom.isEmpty()) {
        doc.close();
        return QString();
    }
    doc.close();
    return platform::word::docxName(nom);
}

// The position in the list is the cell's place in the heading, counted from 0: letterhead lines at
// 0 to 9, the day at 10, the model's cells at 11 to 14, then the address from 15. Adding or
// dropping a cell shifts what follows it.
QStringList CalculeEnTeteLettre(std::optional<common::CodePraticien> praticien,
                                std::optional<common::NumeroPatient> patient, const QString& jour,
                                const QDate& aujourdhui) {
    using common::EchecEnTete;
    QStringList cellules;
    const auto ajoute = [&](const common::CellulesEnTete& bloc) {
        // A cell without a value still takes its place as an empty text, otherwise the cells after
        // it would land one place too early.
        for (const common::CelluleEnTete& c : bloc) cellules << c.value_or(QString());
    };
    ajoute(common::LignesEnTete(praticien, 10, EchecEnTete::Arrete));
    cellules << jour;
    cellules << CellulesModeleEnTete();  // 12 to 15: the model's own wording
    ajoute(common::AdresseEnTete(patient, EchecEnTete::Arrete));
    ajoute(common::PraticienEnTete(praticien, EchecEnTete::Arrete));
    cellules << common::VilleEnTete(EchecEnTete::Arrete).value_or(QString());
    cellules << common::DateEnTete(aujourdhui);
    return cellules;
}

QStringList SignetsListingAbsents() { return {QStringLiteral("Début"), QStringLiteral("noprat")}; }

QStringList SignetsLettreRDV() { return common::FormesModeleEntete().front(); }

QString EditeLettreRDV(Lettre lettre, std::optional<common::CodePraticien> praticien,
                       std::optional<common::NumeroPatient> patient, const QString& jour, QString* erreur) {
    // The clock is read once, through the services, and its date is the one written in the
    // heading.
    const QDateTime maintenant = platform::ui::services().now();
    const QStringList cellules = CalculeEnTeteLettre(praticien, patient, jour, maintenant.date());
    const QString enTete = EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleOrtho1.doc");
    const QString lettreType = EtatChemins.CheminProgramme + (lettre == Lettre::Absence
                                                                  ? QStringLiteral("\\Documents\\AbsenceType.doc")
                                                                  : QStringLiteral("\\Documents\\AnnulRDV.doc"));
    // The letter and its master are checked before anything is written: one that lost a bookmark is refused.
    WordDocument doc;
    if (!common::OuvreEnTeteVerifie(doc, lettreType, erreur)) return QString();
    {
        // The master lives in its own block, so it is closed and released before the saved heading
        // is opened again for reading.
        WordDocument modele;
        if (!common::OuvreEnTeteVerifie(
                modele, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc"), erreur))
            return QString();
        bool ok = modele.selectBookmark(QStringLiteral("Début"));
        // The loop stops at the first failed call and ok stays false, which also skips the save;
        // the error is then read from modele.
        for (int k = 0; ok && k < cellules.size(); ++k) {
            // Cells 12 to 15 keep the model's own content.
            if (k < 11 || k > 14) ok = modele.typeText(cellules[k]);
            // The move is made for the skipped cells too: the cursor has to pass over them for
            // cell 16 to receive the first address value.
            ok = ok && modele.moveRightCell();
        }
        ok = ok && modele.saveAs(enTete);
        if (!ok) {
            if (erreur) *erreur = modele.error();
            return QString();
        }
        modele.close();
    }
    // The heading as the header document holds it.
    const auto lues = common::LitCellulesRemplies(enTete, 27, erreur);
    if (!lues) return QString();
    const auto echec = [&] {
        if (erreur) *erreur = doc.error();
        doc.close();
        return QString();
    };
    const bool absence = lettre == Lettre::Absence;
    if (!doc.selectBookmark(QStringLiteral("Début"))) return echec();
    for (const QString& c : *lues)
        if (!doc.typeText(c) || !doc.moveRightCell()) return echec();
    // The patient on his lines, where the letter lays him out so.
    if (!common::ComposeDestinataire(doc, erreur)) {
        doc.close();
        return QString();
    }
    // The letter is saved before it is printed or shown, the reverse of the listing: when printing
    // fails, the file is already on disk even though the returned path is empty.
    const QString nom =
        common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                       absence ? QStringLiteral("Absence") : QStringLiteral("Annul"), erreur);
    if (nom.isEmpty()) {
        doc.close();
        return QString();
    }
    if (absence) {
        if (!doc.printOut(1)) return echec();
    } else if (!doc.show()) {
        return echec();
    }
    doc.close();
    return platform::word::docxName(nom);
}

}  // namespace carnet

}  // namespace appointments
