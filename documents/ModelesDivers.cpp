#include "documents/ModelesDivers.h"

#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/MousePointer.h"

namespace documents {

using common::ApplicationWord;
using common::CellulesEnTete;
using common::EchecEnTete;
using common::EtatChemins;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Row;

namespace {

constexpr int LignesEnTeteModele = 15;
constexpr int CellulesGroupeOrdonnance = 7;

QString fichierProgramme(const QString& nom) {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\") + nom;
}
QString documentProgramme(const QString& nom) {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\") + nom;
}

// The 27 letterhead cells of the current patient and practitioner.
CellulesEnTete cellulesEnTete() {
    const common::Session& s = common::session();
    return common::LitCellulesEnTete(s.codePraticien, s.patient.numero(), LignesEnTeteModele);
}

// The prescription's four groups of seven cells from the workstation's staging table, in line order:
// a line's posology, quantity (a blank stays a blank), drug and number; a cell past the lines is
// passed over and keeps the model's text.
CellulesEnTete cellulesOrdonnance() {
    std::vector<QStringList> lignes;
    Database db(common::BasesPoste::ImpressionMolvex());
    db.forEachRow(QStringLiteral("select Prescription, quantite, NomMedicLong, NumLigne from ImprimeOrdonnance "
                                 "order by clng(NumLigne)"),
                  {}, [&](const Row& r) { lignes.push_back({r.text(0), r.text(1), r.text(2), r.text(3)}); });
    CellulesEnTete c;
    for (int champ = 0; champ < 4; ++champ) {
        int n = 0;
        for (const QStringList& l : lignes) {
            c.push_back(l[champ]);
            ++n;
        }
        for (; n < CellulesGroupeOrdonnance; ++n) c.push_back(std::nullopt);
    }
    return c;
}

// Shows the active document; a failure was told by the word processor itself.
void montre(ApplicationWord& word) {
    try {
        word.Montre();
    } catch (const DbError&) {
    }
}

// The frame of the prescription, fee-note and quote commands.
void GestionModele(const QString& modele, const QString& enregistre, const QString& typeDocument,
                   CellulesEnTete (*suite)()) {
    if (!common::EtatPraticien.PratWord) return;
    platform::ui::HourglassGuard sablier;
    try {
        ApplicationWord& word = common::FenetrePrincipale->NouvelleApplicationWord();
        CellulesEnTete cellules = cellulesEnTete();
        if (suite) {
            const CellulesEnTete plus = suite();
            cellules.insert(cellules.end(), plus.begin(), plus.end());
        }
        // No move past the last cell: the model keeps its rows as they are.
        common::RemplitModeleEntete(word, fichierProgramme(modele), cellules, EchecEnTete::Arrete, false);
        common::EnregistreModeleEntete(word, documentProgramme(enregistre), true);
        word.Ouvre(documentProgramme(typeDocument));
        montre(word);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
    }
}

}  // namespace

void GestionOrdonnance() {
    GestionModele(QStringLiteral("ModèleOrdonnance.doc"), QStringLiteral("ModèleOrdonnance1.doc"),
                  QStringLiteral("OrdonnanceType.doc"), &cellulesOrdonnance);
}

void GestionHonoraires() {
    GestionModele(QStringLiteral("ModèleHonnoraire.doc"), QStringLiteral("ModèleHonnoraire1.doc"),
                  QStringLiteral("HonnoraireType.doc"), nullptr);
}

void GestionDevis() {
    GestionModele(QStringLiteral("ModèleDevis.doc"), QStringLiteral("ModèleDevis1.doc"),
                  QStringLiteral("DevisType.doc"), nullptr);
}

void GestionNouveauDevis() {
    // A word processor of the command's own, handed to the desktop: the main window's stays as it was.
    ApplicationWord word;
    try {
        common::RemplitModeleEntete(word, fichierProgramme(QStringLiteral("ModèleDevis.doc")), cellulesEnTete(),
                                    EchecEnTete::Arrete, false);
        {
            // The quote staging where the quote window fills it: this workstation's own.
            Database db(common::BasesPoste::ImpressionMolvex());
            // The quote print table of this workstation, refilled at each print.
            const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
                platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("ImprimeDevis")});
            db.execute(QStringLiteral("delete from ImprimeDevis"));
        }
        common::EnregistreModeleEntete(word, documentProgramme(QStringLiteral("ModèleDevis1.doc")), false);
        montre(word);
        word.Ouvre(documentProgramme(QStringLiteral("NouveauDevis.doc")));
        montre(word);
    } catch (const DbError& e) {
        // The boxes set the default pointer: this command leaves it as it found it.
        const int pointeur = platform::ui::screenMousePointer();
        common::SignaleErreurDocument(e.description());
        platform::ui::setScreenMousePointer(pointeur);
    }
}

void GestionQuestionnaire() {
    platform::ui::HourglassGuard sablier;
    try {
        ApplicationWord& word = common::FenetrePrincipale->NouvelleApplicationWord();
        word.Ouvre(documentProgramme(QStringLiteral("QuestMed.doc")));
        montre(word);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
    }
}

}  // namespace documents
