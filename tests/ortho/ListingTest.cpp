// The requests to follow up: which requests a period lists, the practitioner's choice, and the double
// click that starts the next request of a listed group.
#include "ortho/ListingDemEntente.h"
#include "tests/ortho/DemandeFixture.h"
#include "tests/support/Scenario.h"

namespace orthotest {
namespace {

using ortho::CalculeDemandesASuivre;
using ortho::DemandeASuivre;
using ortho::ListingDemEntente;

// Nine requests go in and three come back. A group is judged by its highest NumDemande alone:
// 1/1/1 drops out because 1/1/2 follows it, while 5/1/1 stays although its state is "N", since
// nothing follows it. Of the states used here, only "C" keeps a latest request off the list. Dates
// are yyyymmdd text compared with numeric bounds, so an empty or malformed date matches no period.
TEST(CalculeDemandesASuivre, TheLatestOpenRequestOfEachGroupDatedInThePeriodLatestFirst) {
    const std::vector<DemandeASuivre> d{
        {"01", 1, 1, 1, "20230905", "N"},  // followed by 2: not the latest
        {"01", 1, 1, 2, "20230910", "O"},  // listed
        {"01", 1, 2, 1, "20230920", "O"},  // another group of the patient: listed, first
        {"01", 2, 1, 1, "20230915", "C"},  // closed
        {"01", 3, 1, 1, "20230831", "O"},  // the day before the period
        {"01", 4, 1, 1, "20231001", "O"},  // the day after
        {"01", 5, 1, 1, "20230901", "N"},  // the first day, and the latest of its group
        {"01", 6, 1, 1, "", "O"},          // no date: never due
        {"01", 7, 1, 1, "2023-09", "O"},   // no number
    };
    // Each result is reduced to patient/group/request and compared as an ordered list, so the sort
    // is checked too: 20230920, then 20230910, then 20230901. The last one also shows that the
    // first day of the period is included.
    QStringList vus;
    for (const DemandeASuivre& r : CalculeDemandesASuivre(d, 20230901, 20230930))
        vus << QStringLiteral("%1/%2/%3").arg(r.NumPatient).arg(r.NumGroupe).arg(r.NumDemande);
    EXPECT_EQ(vus, (QStringList{"1/2/1", "1/1/2", "5/1/1"}));
    EXPECT_TRUE(CalculeDemandesASuivre(d, 20230930, 20230901).empty());  // start after the end
}

class ListingOrtho : public DemandeOrtho {
protected:
    // The base fixture goes first, as the query below needs the databases it prepares.
    // Practitioner "02" is added only when the count is zero, so the code is not inserted twice.
    void SetUp() override {
        DemandeOrtho::SetUp();
        Database param(common::Bases::Param());
        if (param.scalar(QStringLiteral("select count(*) from Praticien where codeprat = '02'")).toLong() == 0)
            testsupport::ajoutePraticiens({{QStringLiteral("02")}});
    }
    // Writes one request straight into Feuille, bypassing the request window. The date is yyyymmdd
    // text and the state is open unless given. The treatment values are the same for every
    // request; the double click test later expects to find them in the next request's window.
    void demande(long long pat, int groupe, int numero, const QString& prat, const QString& date,
                 const QString& etat = QStringLiteral("O")) {
        testsupport::ecritLignes(
            common::Bases::DepOrtho(),
            QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, NumPrat, DateDoc, EstModifiable, "
                           "TraitOrtho, ABMaxPro, Agnesie, DateDebutTraitement) values (?, ?, ?, ?, ?, ?, 'DEBUT', "
                           "'O', '18 28', '20230901')"),
            {{Variant(pat), Variant(static_cast<long long>(groupe)), Variant(static_cast<long long>(numero)),
              Variant(prat), Variant(date), Variant(etat)}});
    }
    // Row 0 holds the headings, so reading starts at row 1. Each line becomes its seven cells
    // joined by bars: practitioner, name, first name, patient number, group, next request, date of
    // the last request.
    static QStringList lignes(const ListingDemEntente& l) {
        QStringList r;
        for (int i = 1; i < l.ListingDemande->rows(); ++i) {
            QStringList t;
            for (int c = 0; c < 7; ++c) t << l.ListingDemande->textMatrix(i, c);
            r << t.join(u'|');
        }
        return r;
    }
    // Types the criteria and runs the search.
    static QStringList cherche(ListingDemEntente& l, const QString& prat, const QString& debut, const QString& fin) {
        // The grid is read as soon as click() returns, so the search has to be complete by then.
        // All three criteria are typed each time, which keeps one search from inheriting a value
        // from the one before.
        l.cmbChoixPrat->setText(prat);
        l.txtdatedebut->setText(debut);
        l.txtdatefin->setText(fin);
        l.cmdOK->click();
        return lignes(l);
    }
    // The script has to be registered before the window is opened, since it runs while the window
    // is up. It must also end by closing the window, through unload, the exit button or a double
    // click that starts a request.
    void ouvre(std::function<void(ListingDemEntente&)> script) {
        services->expectModal(QStringLiteral("ListingDemEntente"),
                              [script](Form& f) { script(static_cast<ListingDemEntente&>(f)); });
        ortho::OuvreListingDemEntente();
    }
    // A search that finds nothing still shows one line of seven empty cells, hence six bars, and
    // not a grid with headings only.
    QString vide = QStringLiteral("||||||");
};

// With both dates at 15/03/2024 the period is the single day 15/09/2023. Of the three requests,
// the second is dated one day too early and the third belongs to practitioner "02", so one line
// remains.
TEST_F(ListingOrtho, ItOpensOnTheCurrentPractitionerAndTodayListingRequestsDatedSixMonthsBefore) {
    demande(patient, 1, 1, QStringLiteral("01"), QStringLiteral("20230915"));
    demande(patient, 2, 1, QStringLiteral("01"), QStringLiteral("20230914"));
    demande(patient, 3, 1, QStringLiteral("02"), QStringLiteral("20230915"));
    ouvre([&](ListingDemEntente& l) {
        EXPECT_EQ(l.caption(), "Listing des Demandes d'Entente à poursuivre");
        EXPECT_EQ(l.cmbChoixPrat->text(), "01");
        EXPECT_EQ(l.cmbChoixPrat->list(l.cmbChoixPrat->listCount() - 1), "Tous");
        EXPECT_EQ(l.txtdatedebut->text(), "15/03/2024");
        EXPECT_EQ(l.txtdatefin->text(), "15/03/2024");
        // The sixth cell is the number the next request will take, not the one on file: request 1
        // gives 2.
        EXPECT_EQ(lignes(l), QStringList{QStringLiteral("01|Lebrun|Anne|%1|1|2|15/09/2023").arg(patient)});
        EXPECT_EQ(l.ListingDemande->formatString(),
                  "^N° Prat. |^Nom Patient |^Prénom Patient |^N° Pat. |^N° Groupe |^N° Prochaine Demande |^Dernière Demande");
        // Widths are in twips and go through whole pixels, so a difference of up to 15 is
        // accepted.
        EXPECT_NEAR(l.ListingDemande->colWidth(5), 2100, 15);
        l.btn_sortie->click();
    });
    EXPECT_FALSE(registre().isLoaded<ListingDemEntente>());
}

// The practitioner is applied before the latest request of a group is chosen. Group 1 of D'Artois
// has request 1 by "01" and request 2 by "02": searching "01" lists request 1 with next number 2,
// while "02" and "Tous" list request 2 with next number 3. The name with an apostrophe also has to
// come through the queries intact.
TEST_F(ListingOrtho, PeriodsPractitionersAndStatesChooseTheLines) {
    const long long autre = testsupport::ajoutePatient(QStringLiteral("D'Artois"), QStringLiteral("Luc"));
    const long long parti = testsupport::ajoutePatient(QStringLiteral("Parti"), QStringLiteral("Paul"));
    demande(patient, 1, 1, QStringLiteral("01"), QStringLiteral("20230901"), QStringLiteral("N"));
    demande(patient, 1, 2, QStringLiteral("01"), QStringLiteral("20230930"));
    demande(autre, 1, 1, QStringLiteral("01"), QStringLiteral("20230910"), QStringLiteral("N"));
    demande(autre, 1, 2, QStringLiteral("02"), QStringLiteral("20230920"));  // the next one by another practitioner
    demande(autre, 2, 1, QStringLiteral("01"), QStringLiteral("20240229"));
    demande(parti, 1, 1, QStringLiteral("01"), QStringLiteral("20230915"));
    // Parti's request, dated 15/09/2023, falls in the September period and stays in Feuille, but
    // its patient row is gone. The expected lists below hold no line for it.
    testsupport::enScenario([&] {
        Database(common::Bases::Patient())
            .execute(QStringLiteral("delete from TabPat where Cptid = ?"), {Variant(parti)});
    });
    const QString p = QString::number(patient), a = QString::number(autre);
    ouvre([&](ListingDemEntente& l) {
        // March 2024 lists September 2023 (31 March less six months is 30 September).
        EXPECT_EQ(cherche(l, QStringLiteral("01"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  (QStringList{"01|Lebrun|Anne|" + p + "|1|3|30/09/2023", "01|D'Artois|Luc|" + a + "|1|2|10/09/2023"}));
        EXPECT_EQ(cherche(l, QStringLiteral("02"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  QStringList{"02|D'Artois|Luc|" + a + "|1|3|20/09/2023"});
        EXPECT_EQ(cherche(l, QStringLiteral("Tous"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  (QStringList{"01|Lebrun|Anne|" + p + "|1|3|30/09/2023", "02|D'Artois|Luc|" + a + "|1|3|20/09/2023"}));
        // 31 August less six months would be 31 February, which is brought back to the last day of
        // that month, 29/02/2024. The request of that date is therefore listed.
        EXPECT_EQ(cherche(l, QStringLiteral("01"), QStringLiteral("31/08/2024"), QStringLiteral("31/08/2024")),
                  QStringList{"01|D'Artois|Luc|" + a + "|2|2|29/02/2024"});
        // A start after the end, a date that is no date, a code that is no practitioner's: an empty line.
        EXPECT_EQ(cherche(l, QStringLiteral("01"), QStringLiteral("31/03/2024"), QStringLiteral("01/03/2024")),
                  QStringList{vide});
        EXPECT_EQ(cherche(l, QStringLiteral("01"), QStringLiteral("31/02/2024"), QStringLiteral("31/03/2024")),
                  QStringList{vide});
        EXPECT_EQ(cherche(l, QStringLiteral("0'1"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  QStringList{vide});
        // Pasted into the query's text, this code would make the condition true for every request.
        // The single empty line shows that it is compared as a plain value.
        EXPECT_EQ(cherche(l, QStringLiteral("01') or ('1'='1"), QStringLiteral("01/03/2024"),
                          QStringLiteral("31/03/2024")),
                  QStringList{vide});
        l.unload();
    });
    // Request 2 closed: the group leaves the listing.
    testsupport::enScenario([&] {
        // Request 1 of the same group is dated 01/09/2023 and so lies in the period, yet it must
        // not come back once request 2 is closed: a closed latest request hides the whole group.
        Database(common::Bases::DepOrtho())
            .execute(QStringLiteral("update Feuille set EstModifiable = 'C' where NumPatient = ? and NumDemande = 2"),
                     {Variant(patient)});
    });
    ouvre([&](ListingDemEntente& l) {
        EXPECT_EQ(cherche(l, QStringLiteral("01"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  QStringList{"01|D'Artois|Luc|" + a + "|1|2|10/09/2023"});
        l.unload();
    });
}

TEST_F(ListingOrtho, ADoubleClickMakesThePatientCurrentAndOpensTheGroupsNextRequest) {
    const long long autre = testsupport::ajoutePatient(QStringLiteral("Roux"), QStringLiteral("Léa"));
    demande(autre, 2, 1, QStringLiteral("01"), QStringLiteral("20230915"), QStringLiteral("N"));
    demande(autre, 2, 2, QStringLiteral("01"), QStringLiteral("20230915"));
    // The main window of the fixture counts its refreshes, which lets the script below check that
    // the change of patient reached it exactly once.
    auto* fenetre = static_cast<testsupport::FenetrePrincipaleTest*>(f);
    ouvre([&](ListingDemEntente& l) {
        // The empty line of an empty search: nothing.
        cherche(l, QStringLiteral("02"), QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
        // Row 1 is the empty line here. No request window is expected at this point, so the double
        // click has to leave the listing open and start nothing.
        l.ListingDemande->setRow(1);
        emit l.ListingDemande->dblClick();
        EXPECT_TRUE(l.isVisible());
        cherche(l, QStringLiteral("01"), QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
        l.ListingDemande->setRow(1);
        // Registered from inside the listing's own script, because the double click opens the
        // request window before it returns. By then the listing is already unloaded, so this inner
        // script must not use l.
        services->expectModal(QStringLiteral("FeuilleOrtho"), [&](Form& w) {
            auto& r = static_cast<FeuilleOrtho&>(w);
            EXPECT_FALSE(registre().isLoaded<ListingDemEntente>());
            EXPECT_EQ(common::session().patient.numero(), autre);
            EXPECT_EQ(fenetre->rafraichissements, 1);
            // The group's latest request is 2, so the new one is 3. It counts as new but not as
            // the first, because the group already has requests.
            EXPECT_EQ(ortho::EtatDesDemandes.NumDemandeEntente, 3);
            EXPECT_EQ(ortho::EtatDesDemandes.NumGroupeEntente, 2);
            EXPECT_TRUE(ortho::EtatDesDemandes.NouvelleDemandeEntente);
            EXPECT_FALSE(ortho::EtatDesDemandes.PremiereDemandeEntente);
            EXPECT_EQ(r.NomPatient->text(), "Roux");
            // Request 3 is not on file yet, so these values can only come from the earlier
            // requests of the group: 'O' becomes a ticked box and 20230901 is shown as 01/09/2023.
            EXPECT_EQ(r.AnomBasMaxPro->value(), 1);
            EXPECT_EQ(r.Agnesie->text(), "18 28");
            EXPECT_EQ(r.DateDebTrait->text(), "01/09/2023");
            EXPECT_FALSE(r.DebTraite->enabled());
            r.unload();
        });
        // The listing closes during its own signal, so nothing after this line may touch l.
        emit l.ListingDemande->dblClick();
    });
}

}  // namespace
}  // namespace orthotest
