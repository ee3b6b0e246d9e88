// A blank patient number is no patient in every window and routine that reads the current patient:
// the openers of the patient's lines and documents say so, the lists of the patient stay empty, and
// nothing is read or written for patient 0 or patient 1 (a new practice remembers one of them).
#include "acts/reglements/LGREG.h"
#include "acts/LgActe.h"
#include "acts/LgCom.h"
#include "claims/creation/CreationFSE.h"
#include "common/donnees/Bases.h"
#include "common/regles/Historique.h"
#include "followup/ListingOstrel.h"
#include "patient/AjouterAlarme.h"
#include "patient/Ident_Pat.h"
#include "patient/VisualiserAlarmes.h"
#include "platform/db/Database.h"
#include "prescriptions/LgMedic.h"
#include "prescriptions/OuvreOrdonnance.h"
#include "quotes/OuvertureDevis.h"
#include "tests/support/PracticeTest.h"

#include <functional>

using platform::Variant;
using platform::db::Database;
using namespace platform::ui;

namespace {

// Seeds rows under the very numbers that a blank could be mistaken for. With an empty practice, a
// window that took a blank for 0 or 1 would find nothing either, and the test would pass without
// proving anything.
class SansPatient : public testsupport::WindowPracticeTest<> {
protected:
    void SetUp() override {
        WindowPracticeTest::SetUp();
        // Patient 1 exists, and patients 0 and 1 have lines, alarms and receipts: none may show.
        testsupport::ajoutePatient(QStringLiteral("PREMIER"), QStringLiteral("Paul"), QStringLiteral("01/01/1970"), 1);
        // Each pass writes one act, one alarm and one receipt, so the Actes and Alarme tables end
        // up with 2 rows each. The test compares its final counts with that figure: a row added
        // here must be added there too.
        for (long long n : {0LL, 1LL}) {
            testsupport::Acte a;
            a.patient = n;
            testsupport::ajouteActe(a);
            Database(common::Bases::Alarmes())
                .execute(QStringLiteral("insert into Alarme (DateCréation, DateAlarme, DateAlarmeInver, Description, "
                                        "CodePraticien, NumPatient, UniquementPourPatient) values "
                                        "('01/03/2024', '01/03/2024', '20240301', 'Rappel', '01', ?, 1)"),
                         {Variant(n)});
            Database(common::Bases::Recette())
                .execute(QStringLiteral("insert into TabRecet (Rdate, RNoPat, MontantEuro, Rcodepraticien, "
                                        "RCompteBanq, Rlibelle) values ('20240301', ?, '30.00', '01', 1, 'Chèque')"),
                         {Variant(n)});
        }
        // The same code as the seeded alarms and receipts carry, so an empty list cannot be
        // explained by the rows belonging to another practitioner.
        common::sessionModifiable().codePraticien = QStringLiteral("01");
    }
    // Queries the practice's file directly instead of going through a window, so the count shows
    // what was really written, whatever the windows display.
    static long long compte(const QString& base, const QString& sql) {
        return Database(testsupport::CabinetNeuf::fichier(base)).scalar(sql).toLong();
    }
};

// Each row of the table is one way into the program: lance opens or runs it, message is what it
// must say, and vide looks at what it left on screen. The whole table is run again for each blank
// text, in the same practice, so a row wrongly written by any case stays there for the counts at
// the end.
TEST_F(SansPatient, ABlankPatientNumberIsNoPatientInEveryWindowThatReadsIt) {
    const QString aucun = QStringLiteral("Il n'y a de patient sélectionné !");
    const struct Cas {
        const char* nom;
        QString message;  // what the window says; blank: it says nothing
        std::function<void()> lance;
        std::function<bool()> vide;  // its empty state; null: nothing shown to check
    } cas[] = {
        {"new act", aucun, [] { acts::OuvreNouvelActe(); }, {}},
        {"new comment", aucun, [] { acts::LgCom::OuvreNouveauCommentaire(); }, {}},
        {"new payment", aucun, [] { acts::LGREG::OuvreNouveauReglement(); }, {}},
        {"new prescription line", aucun, [] { prescriptions::LgMedic::OuvreNouvelleLigne(); }, {}},
        {"prescription sheet", aucun, [] { prescriptions::OuvreOrdonnance(); }, {}},
        {"quote", aucun, [] { quotes::OuvreDevisDepuisHisto(); }, {}},
        {"alarm linked to the patient",
         aucun,
         [] {
             // The date and the description are filled in so that the missing patient is what the
             // window has to complain about. Ticking LieePatient is what makes the alarm need a
             // patient.
             auto& a = form<patient::AjouterAlarme>();
             a.DateAlarme->setText(QStringLiteral("20/03/2024"));
             a.DescriptionAlarme->setText(QStringLiteral("Rappeler"));
             a.LieePatient->setValue(1);
             a.btn_enregistrer_Click();
             a.unload();
         },
         {}},
        {"electronic claim",
         QStringLiteral("Impossible de créer la FSE : aucun patient n'est sélectionné."),
         [] { EXPECT_EQ(claims::Créer_FSE({}, false), 1); },
         {}},
        {"the patient's alarms", QString(), [] { patient::AfficheAlarmesDuJour(QStringLiteral("AKLED")); },
         [] {
             // An empty grid here still has 2 rows, the heading and one blank line, so the row
             // count alone proves nothing and cell (1, 1) is read too. The answer is worked out
             // before unload, while the window still holds its grid.
             auto& v = form<patient::VisualiserAlarmes>();
             const bool vide = v.LesAlarmes->rows() == 2 && v.LesAlarmes->textMatrix(1, 1).isEmpty();
             v.unload();
             return vide;
         }},
        {"the history", QString(), [] { common::RemplitAffichageHisto(); },
         [] { return common::LitAffichageHisto().empty(); }},
        {"the patient's receipts", QString(), [] { form<followup::ListingOstrel>().show(vbModeless); },
         [] {
             // This relies on form giving back the window that lance has just shown. The scan
             // starts after the fixed rows, as the headings are never blank, and a single filled
             // cell turns vide false for good.
             auto& l = form<followup::ListingOstrel>();
             bool vide = true;
             for (int r = l.GridReglement->fixedRows(); r < l.GridReglement->rows(); ++r)
                 for (int c = 0; c < l.GridReglement->cols(); ++c) vide &= l.GridReglement->textMatrix(r, c).isEmpty();
             l.unload();
             return vide;
         }},
        {"the family's acts not validated", QString(), [] { patient::SignaleActesFamille(); }, {}},
    };
    // Three ways to have no number: nothing typed, spaces, and letters that cannot be read as a
    // number.
    for (const char* numero : {"", "   ", "abc"}) {
        testsupport::RendPatientCourant(testsupport::LitNumeroPatientTest(QString::fromLatin1(numero)));
        // Stops the test if the text did give a number: the cases below would then run for a real
        // patient and their results would mean nothing.
        ASSERT_FALSE(common::session().patient.numero());
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + " with \"" + numero + "\"");
            // The expectation must be set before lance, which raises the message.
            if (!c.message.isEmpty()) services->expectMsgBox(c.message);
            c.lance();
            EXPECT_TRUE(services->verify());
            if (c.vide) {
                EXPECT_TRUE(c.vide());
            }
        }
    }
    // Nothing written for patient 0 or 1: the seeded lines alone.
    EXPECT_EQ(compte(QStringLiteral("Actes.mdb"), QStringLiteral("select count(*) from Actes")), 2);
    EXPECT_EQ(compte(QStringLiteral("Alarmes.mdb"), QStringLiteral("select count(*) from Alarme")), 2);
    // These four tables are not seeded, so they must hold 0 rows and not 2. Their names go through
    // fromUtf8 because of the accent in Règlements.
    for (const auto& [base, table] :
         {std::pair{"Commentaires.mdb", "Commentaires"}, std::pair{"Reglements.mdb", "Règlements"},
          std::pair{"Prescriptions.mdb", "Prescriptions"}, std::pair{"Devis.mdb", "Devis"}})
        EXPECT_EQ(compte(QString::fromUtf8(base), QStringLiteral("select count(*) from ") + QString::fromUtf8(table)),
                  0)
            << table;
}

}  // namespace
