// The batch update window: its dates, the request, the states it writes, and its failures.
#include "TransmissionFixture.h"
#include "platform/db/Faults.h"

#include "claims/transmission/Lots.h"
#include "claims/transmission/MiseAJourLots.h"
#include "platform/ui/Controls.h"
#include "tests/support/Scenario.h"

#include <QApplication>

namespace Bases = common::Bases;
using claims::MiseAJourLots;

using namespace transmissiontest;

namespace {

// Tests of the window against four sent claims, where the number 202 exists once for each
// practitioner. The reply names claims by number alone, so these rows show whether an update also
// holds to the current practitioner.
class Lots : public Transmission {
protected:
    void SetUp() override {
        Transmission::SetUp();
        Database param(Bases::Param());
        // The row is added only when absent, so that the update below finds one to write the
        // national number into, whether or not the new practice already has it.
        if (param.scalar(QStringLiteral("select count(*) from Praticien where codeprat = '01'")).toLong() == 0)
            param.execute(QStringLiteral("insert into Praticien (codeprat) values ('01')"));
        testsupport::enScenario([&] {
            param.execute(QStringLiteral("update Praticien set nossordre = '10001234567' where codeprat = '01'"));
        });
        // 201 and 203 belong to practitioner 02 only, although the reply lists them. The 202 of
        // practitioner 01 starts with a batch date, which lets a test see it replaced and not just
        // filled in.
        ajouteFse({.numero = "201", .prat = "02", .etat = "EXP", .numLot = "001"});
        ajouteFse({.numero = "202", .etat = "EXP", .numLot = "001", .dateLot = "20240101"});
        ajouteFse({.numero = "203", .prat = "02", .etat = "EXP", .numLot = "001"});
        ajouteFse({.numero = "202", .prat = "02", .etat = "EXP", .numLot = "001"});
    }
    // The window has to be the application's active one, as Qt gives keyboard focus only there,
    // and the date test reads the focused control through activeControl.
    MiseAJourLots& fenetre() {
        MiseAJourLots& w = platform::ui::form<MiseAJourLots>();
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        return w;
    }
    // A good reply naming three claims. With practitioner 01 current, just one of them, 202, may
    // be written.
    static QString troisLots() {
        return reponse("ConsulterFSE", "0", "ok",
                       "<Fse><NumFacture>201</NumFacture><EtatFSE>PAY</EtatFSE><NumLot>9</NumLot>"
                       "<DateLot>20240310</DateLot></Fse>"
                       "<Fse><NumFacture>202</NumFacture><EtatFSE>ARL</EtatFSE><NumLot>12</NumLot>"
                       "<DateLot>20240311</DateLot></Fse>"
                       "<Fse><NumFacture>203</NumFacture><EtatFSE>PAY</EtatFSE><NumLot>9</NumLot>"
                       "<DateLot>20240310</DateLot></Fse>");
    }
    // Gives one text per row, the five columns joined by bars, as in "202|01|EXP|001|20240101"; an
    // empty date leaves a trailing bar. Sorting by number and then practitioner fixes the order of
    // the two 202 rows.
    QStringList lignes() const {
        QStringList out;
        Database db(Bases::FSE());
        db.forEachRow(QStringLiteral("select NumFSE, CodePrat, Etat, NumLot, DateLot from histo order by NumFSE, "
                                     "CodePrat"),
                      {}, [&](const platform::db::Row& r) {
                          QStringList l;
                          for (int i = 0; i < 5; ++i) l << r.text(i);
                          out << l.join('|');
                      });
        return out;
    }
    // What lignes returns right after SetUp. It has to follow any change to the claims added
    // there, since the failure and cancel tests compare against it.
    const QStringList avant{"201|02|EXP|001|", "202|01|EXP|001|20240101", "202|02|EXP|001|", "203|02|EXP|001|"};
};

TEST_F(Lots, OpensOnTheFirstOfTheMonthToToday) {
    MiseAJourLots& w = fenetre();
    EXPECT_EQ(w.caption(), "Mise à jour des Lots et des FSE");
    EXPECT_EQ(w.txtdatedebut->text(), "01/03/2024");
    EXPECT_EQ(w.txtdatefin->text(), "15/03/2024");
    // The window is unloaded before the clock moves, so that the next opening works out its dates
    // again. On 1 April the first of the month is also today, and both fields show the same date.
    w.unload();
    services->setNow(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    MiseAJourLots& v = fenetre();
    EXPECT_EQ(v.txtdatedebut->text(), "01/04/2024");
    EXPECT_EQ(v.txtdatefin->text(), "01/04/2024");
}

TEST_F(Lots, OnlyThePractitionersListedClaimChanges) {
    MiseAJourLots& w = fenetre();
    // Moves the start off its default, so the request proves that the typed date is sent:
    // 01/02/2024 becomes 20240201, while the untouched end gives 20240315.
    w.txtdatedebut->setText("01/02/2024");
    scenario({troisLots()});
    services->expectMsgBox("MAJ des Lots terminée !");
    EXPECT_TRUE(w.BTN_OK_Click());
    EXPECT_FALSE(w.isLoaded());
    // Only the second row differs from avant: state, batch and batch date all come from the
    // reply's entry for 202. The other 202 keeps its values because its practitioner is 02.
    EXPECT_EQ(lignes(),
              (QStringList{"201|02|EXP|001|", "202|01|ARL|12|20240311", "202|02|EXP|001|", "203|02|EXP|001|"}));
    ASSERT_EQ(bibliotheque.requetes.size(), 1u);
    const auto& q = bibliotheque.requetes[0];
    EXPECT_EQ(q.textOf("//IdNat"), "10001234567");
    EXPECT_EQ(q.textOf("//DateDebut"), "20240201");
    EXPECT_EQ(q.textOf("//DateFin"), "20240315");
    EXPECT_EQ(q.textOf("//MdpHisto"), "WEB01");
    // Two entries stand for one dial and one hang-up around the single request.
    EXPECT_EQ(traceDe({"ConnecteInternet", "RaccrocheConnexions"}).size(), 2);
}

TEST_F(Lots, WrongDatesAreRefusedBeforeAnythingIsSent) {
    struct Cas {
        QString debut, fin, message;
        // Tells which field must hold the focus after the refusal. When both dates are valid but
        // in the wrong order, as with 16/03 and 15/03, it is the start.
        bool surDebut;
    } cas[] = {
        {"__/__/____", "15/03/2024", "Date de Début non valide !", true},
        {"01/03/2024", "31/02/2024", "Date de Fin non valide !", false},
        {"16/03/2024", "15/03/2024", "Date de Début inférieure à Date de Fin !", true},
    };
    // One window serves the three cases, since a refusal leaves it loaded; both fields are set
    // again each time, so nothing carries over.
    MiseAJourLots& w = fenetre();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message.toStdString());
        w.txtdatedebut->setText(c.debut);
        w.txtdatefin->setText(c.fin);
        services->expectMsgBox(c.message);
        EXPECT_FALSE(w.BTN_OK_Click());
        services->verify();
        EXPECT_EQ(w.activeControl(), c.surDebut ? static_cast<platform::ui::Control*>(w.txtdatedebut)
                                                : static_cast<platform::ui::Control*>(w.txtdatefin));
        EXPECT_TRUE(w.isLoaded());
    }
    EXPECT_TRUE(bibliotheque.requetes.empty());
    // Equal dates are a period of one day.
    EXPECT_TRUE(claims::VerifieDatesLots("15/03/2024", "15/03/2024"));
}

TEST_F(Lots, AFailureOrARefusalIsShownAndNothingWritten) {
    struct Cas {
        const char* nom;
        QString scenario;
        QString message;
        bool lectureSeule = false;
    } cas[] = {
        {"refused",
         reponse("ConsulterFSE", "0312001000000", "Code WebFSE erroné",
                 "<Fse><NumFacture>202</NumFacture>"
                 "<EtatFSE>PAY</EtatFSE><NumLot>1"
                 "</NumLot><DateLot>1</DateLot></Fse>"),
         "Code WebFSE erroné"},
        {"library failure", echec("ConsulterFSE", 3), "Le service de télétransmission n'a pas répondu (code 3)"},
        {"unreadable", "<Reponse fonction=\"ConsulterFSE\"><Texte>???" "</Texte></Reponse>", "Réponse illisible"},
        {"read-only claims file", troisLots(), "La mise à jour des Lots n'a pas pu être enregistrée", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The update is made later, by the button, so the fault has to outlast this block's
        // connection. Nothing in the loop lifts it, so a case placed after this one could meet it
        // too.
        if (c.lectureSeule) {
            Database db(Bases::FSE());
            platform::db::faults::plant(db, {QStringLiteral("histo"), platform::db::faults::Write::Update});
        }
        MiseAJourLots& w = fenetre();
        scenario({c.scenario});
        services->expectMsgBox(c.message);
        EXPECT_FALSE(w.BTN_OK_Click());
        services->verify();  // never "MAJ des Lots terminée !"
        EXPECT_TRUE(w.isLoaded());
        // The refused reply carries a PAY entry for 202, a claim practitioner 01 does have, so
        // this also shows that the body is ignored when the code is not 0.
        EXPECT_EQ(lignes(), avant);
        // Dialled and hung up all the same.
        EXPECT_EQ(traceDe({"RaccrocheConnexions"}).size(), traceDe({"ConnecteInternet"}).size());
        w.unload();
    }
}

// Removes the whole settings row of practitioner 01, not just its code, and expects the click to
// stop before any request.
TEST_F(Lots, WithoutTheServiceCodeNothingIsAsked) {
    testsupport::enScenario(
        [&] { Database(Bases::Teletrans()).execute(QStringLiteral("delete from Teletrans where codeprat = '01'")); });
    MiseAJourLots& w = fenetre();
    services->expectMsgBox("il manque le code WebFSE du praticien");
    EXPECT_FALSE(w.BTN_OK_Click());
    EXPECT_TRUE(bibliotheque.requetes.empty());
}

TEST_F(Lots, CancellingSendsNothing) {
    MiseAJourLots& w = fenetre();
    // A reply that would change claim 202 is ready, so unchanged rows mean that nothing was asked,
    // not that there was nothing to receive.
    scenario({troisLots()});
    w.btn_annul->click();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(bibliotheque.requetes.empty());
    EXPECT_EQ(lignes(), avant);
}

}  // namespace
