/*
 * Puts a small dental practice in the databases, then drives the unpaid-fees window as a user
 * would. SetUp writes the practitioners, town and letterhead that the tests share; the helpers
 * then add patients, acts and reminders with plain inserts and updates. Tests search through
 * cherche, which opens the window, fills its boxes and presses the button, and read the grid back
 * with colonne. The readers of the reminders table check what the window left in the database.
 */
#pragma once
// The unpaid-fees tests' practice: patients with a balance, a last act and a fund; practitioners 01
// and 02 with letterheads; the window Impayé2 over the stand-in main window.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "followup/Impaye2.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

namespace impayestest {

using platform::Variant;
using platform::db::Database;

class ImpayesTest : public testsupport::WindowPracticeTest<> {
protected:
    void SetUp() override {
        WindowPracticeTest::SetUp();
        common::EtatChemins.CheminImpression = QStringLiteral("C:\\Molvex\\Impression");
        Database p(common::Bases::Param());
        // The practitioners already in the base are removed first, so that 01 and 02 are the whole
        // list.
        testsupport::enScenario([&] { p.execute(QStringLiteral("delete from Praticien")); });
        const QString sql =
            QStringLiteral("insert into Praticien (codeprat, Titre, Nom, Prenom, Word) values (?, ?, ?, ?, ?)");
        // The two rows differ in their Word flag: 1 for practitioner 01, 0 for 02.
        p.execute(sql, {"01", "Docteur", "DUPONT", "Anne", 1});
        p.execute(sql, {"02", "Docteur", "MARTIN", "Paul", 0});
        testsupport::enScenario([&] { p.execute(QStringLiteral("update Cabinet set Ville = 'Lyon'")); });
        Database e(common::Bases::ParamImpression());
        // Just practitioner 01's lines are replaced; nothing is written here for 02.
        testsupport::enScenario([&] { e.execute(QStringLiteral("delete from Parametres where codeprat = '01'")); });
        const QString lg = QStringLiteral("insert into Parametres (codeprat, NumLigne, LgPerso) values ('01', ?, ?)");
        // The letterhead has an empty line, a line padded with blanks and a plain one, so that
        // tests meet all three forms.
        e.execute(lg, {1, ""});
        e.execute(lg, {2, "  Cabinet Dentaire  "});
        e.execute(lg, {3, "12 rue des Lilas"});
    }

    // A patient with balance `solde` (null: never a line), last act `derLg` ("yyyymmdd").
    long patient(const QString& nom, const Variant& solde, const QString& derLg = QStringLiteral("20240110"),
                 const QString& cam = QString(), const QString& prenom = QStringLiteral("Jean")) {
        // The number given by ajoutePatient is the Cptid that the update below looks for, so the
        // row must be created first.
        const long n = long(testsupport::ajoutePatient(nom, prenom));
        testsupport::enScenario([&] {
            Database(common::Bases::Patient())
                .execute(QStringLiteral(
                             "update TabPat set MontantHis = ?, DateDerLg = ?, CAM = ?, Titre = 'M.', "
                             "Adresse1 = '3 place Bellecour', CodePostal = '69002', Ville = 'Lyon' where Cptid = ?"),
                         {solde, derLg, cam, n});
        });
        return n;
    }
    // The fields not set here keep the defaults of testsupport::Acte.
    void acte(long patient, const QString& prat) {
        testsupport::Acte a;
        a.patient = patient;
        a.prat = prat;
        testsupport::ajouteActe(a);
    }
    // Each call inserts a row, so two calls for one patient leave two reminders. The date is null
    // unless given.
    void relance(long patient, long n, const Variant& date = Variant::null()) {
        Database(common::Bases::RelancesKorsa())
            .execute(QStringLiteral("insert into Relances (NumPatient, NumRelance, DateRelance) values (?, ?, ?)"),
                     {patient, n, date});
    }
    followup::Impaye2& fenetre() {
        followup::Impaye2& w = platform::ui::form<followup::Impaye2>();
        w.Form_Activate();
        return w;
    }
    // Runs the search on the whole list from `deb` to `fin`.
    followup::Impaye2& cherche(const QString& deb = QStringLiteral("01/01/2000"),
                               const QString& fin = QStringLiteral("31/12/2030")) {
        followup::Impaye2& w = fenetre();
        // The default period, 2000 to 2030, holds patient()'s default last act, 10 January 2024.
        w.DateDeb->setText(deb);
        w.DateDer->setText(fin);
        w.Option1->setValue(1);
        w.btn_applicrit_Click();
        return w;
    }
    // Row 0 is the heading, so reading starts at 1: a grid of 3 rows gives 2 values.
    static QStringList colonne(const followup::Impaye2& w, int c) {
        QStringList v;
        for (int r = 1; r < w.ListingImpaye->rows(); ++r) v << w.ListingImpaye->textMatrix(r, c);
        return v;
    }
    // The handler takes no position, so the current row and column must be set before the call.
    static void clique(followup::Impaye2& w, int r) {
        w.ListingImpaye->setRow(r);
        w.ListingImpaye->setCol(1);
        w.ListingImpaye_Click();
    }
    static void touche(followup::Impaye2& w, int r, char c) {
        w.ListingImpaye->setRow(r);
        int k = c;
        w.ListingImpaye_KeyPress(k);
    }
    // The query sets no order, so use it for a patient with a single reminder; lignesRelances
    // tells how many there are.
    long numRelance(long patient) {
        return long(Database(common::Bases::RelancesKorsa())
                        .scalar(QStringLiteral("select NumRelance from Relances where NumPatient = ?"), {patient})
                        .toLong());
    }
    long lignesRelances(long patient) {
        return long(Database(common::Bases::RelancesKorsa())
                        .scalar(QStringLiteral("select count(*) from Relances where NumPatient = ?"), {patient})
                        .toLong());
    }
};

}  // namespace impayestest
