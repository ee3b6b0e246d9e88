// The claims history window: its state texts, its defaults, its list by practitioner, dates and state,
// the marked rows and the detail of a claim.
#include "tests/claims/HistoFSEFixture.h"

#include "claims/historique/HistoriqueFSE.h"
#include "tests/support/Scenario.h"

#include <QApplication>
#include <set>

using claims::CalculeDateDebutHistoFSE;
using claims::CalculeEtatFSE;
using claims::FormateMontantGrilleFSE;
using claims::frmDetailFSE;
using claims::frmHistoFSE;

using namespace histofsetest;
using namespace platform::ui;

namespace {

// Every case passes the same send date, "non" and "1". On 15 March 2024 these would make an "EXP"
// claim read "Patient Payé", as 20240315 - 20240101 = 214 is above 6. The table therefore also
// shows that the states listed here ignore the date and payment columns. Unknown, empty and null
// states share the text "Erreur".
TEST(EtatFSE, EachStoredStateReadsAsOneText) {
    const QDate jour(2024, 3, 15);
    const Variant nul = Variant::null();
    struct Cas {
        Variant etat;
        QString attendu;
    } cas[] = {
        {"PAY", "Praticien Payé"},
        {"NPA", "Non Paiement"},
        {"APA", "Absence Paiement"},
        {"VER", "Envoyée"},
        {"ARL", "Attente Paiement"},
        {"Sécurisée", "Sécurisée"},
        {"Dégradée", "Dégradée"},
        {"Créée", "Créée"},
        {"XYZ", "Erreur"},
        {"", "Erreur"},
        {nul, "Erreur"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CalculeEtatFSE(c.etat, "20240101", "non", "1", jour), c.attendu) << c.attendu.toStdString();
}

// The send date and today are subtracted as plain yyyymmdd numbers, so the gap is not a count of
// days. From 20240110, the 16th gives 6 and stays "Envoyée", while the 17th gives 7 and turns to
// "Patient Payé". Counting real days would give 4 from 28 January to 1 February and keep
// "Envoyée".
TEST(EtatFSE, SentClaimReadsPatientPaidOnceTheDateKeysAreMoreThanSixApart) {
    // The last four cases are far past the limit (20240601 - 20240110 = 491), so the payment
    // columns alone decide: cmu has to be "non" and tp has to be "1". A null in either is not
    // taken as a match.
    struct Cas {
        QString envoi;
        QDate jour;
        Variant cmu, tp;
        QString attendu;
    } cas[] = {
        // 28 January: 31 January is 3 keys on, 1 February is 73 keys on.
        {"20240128", {2024, 1, 31}, "non", "1", "Envoyée"},
        {"20240128", {2024, 2, 1}, "non", "1", "Patient Payé"},
        {"20240110", {2024, 1, 16}, "non", "1", "Envoyée"},
        {"20240110", {2024, 1, 17}, "non", "1", "Patient Payé"},
        {"20240110", {2024, 6, 1}, "non", "2", "Envoyée"},
        {"20240110", {2024, 6, 1}, "oui", "1", "Envoyée"},
        {"20240110", {2024, 6, 1}, Variant::null(), "1", "Envoyée"},
        {"20240110", {2024, 6, 1}, "non", Variant::null(), "Envoyée"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CalculeEtatFSE("EXP", c.envoi, c.cmu, c.tp, c.jour), c.attendu)
            << c.envoi.toStdString() << " " << c.jour.toString().toStdString();
    // Without a send date there is no gap to compute, so the claim stays "Envoyée" even though cmu
    // and tp both qualify.
    EXPECT_EQ(CalculeEtatFSE("EXP", Variant::null(), "non", "1", {2024, 6, 1}), "Envoyée");
}

// On 25 January, thirty days back would be 26 December 2023, so the start is held at 1 January.
// From 1 February on, thirty days back is 2 January at the earliest, so no other month needs that
// floor.
TEST(EtatFSE, StartDateIsTheFirstOfJanuaryInJanuaryElseThirtyDaysBack) {
    EXPECT_EQ(CalculeDateDebutHistoFSE({2024, 4, 20}), QDate(2024, 3, 21));
    EXPECT_EQ(CalculeDateDebutHistoFSE({2024, 2, 10}), QDate(2024, 1, 11));
    EXPECT_EQ(CalculeDateDebutHistoFSE({2024, 1, 25}), QDate(2024, 1, 1));
    EXPECT_EQ(CalculeDateDebutHistoFSE({2024, 1, 1}), QDate(2024, 1, 1));
}

// An amount may come as a number or as text with either a comma or a point. The result uses a
// comma and puts no separator between thousands.
TEST(EtatFSE, AmountsShowTwoDecimalsAndTheEuroSign) {
    EXPECT_EQ(FormateMontantGrilleFSE(23.0), "23,00 €");
    EXPECT_EQ(FormateMontantGrilleFSE(QStringLiteral("16,1")), "16,10 €");
    EXPECT_EQ(FormateMontantGrilleFSE(0.5), "0,50 €");
    EXPECT_EQ(FormateMontantGrilleFSE(1234.5), "1234,50 €");
    EXPECT_EQ(FormateMontantGrilleFSE(QStringLiteral("12.5")), "12,50 €");
    EXPECT_EQ(FormateMontantGrilleFSE(-5.0), "-5,00 €");
    // 0.125 is exact in binary, so this is a true tie. It goes up to 0,13, where rounding halves
    // to the even digit would give 0,12.
    EXPECT_EQ(FormateMontantGrilleFSE(0.125), "0,13 €");
    // Null and empty text are not read as zero: the digits are left out and the space and euro
    // sign remain.
    EXPECT_EQ(FormateMontantGrilleFSE(Variant::null()), " €");
    EXPECT_EQ(FormateMontantGrilleFSE(QString()), " €");
}

// Claims sit on both sides of each limit. Today is 15 March 2024 and the start is 14 February:
// claim 98, sent on the start day itself, is kept, while 99, one day earlier, and 102, one day
// after today, are not.
TEST_F(HistoFSE, OpensOnTheCurrentPractitionersClaimsOfTheLastThirtyDays) {
    ajoutePraticien(QStringLiteral("02"));
    ajouteFSE({.numero = "98", .dateEnvoi = "20240214"});
    ajouteFSE({.numero = "100", .etat = "PAY", .lot = "7"});
    ajouteFSE({.numero = "99", .dateEnvoi = "20240213"});   // before the start date
    ajouteFSE({.numero = "101", .prat = "02"});             // another practitioner
    ajouteFSE({.numero = "102", .dateEnvoi = "20240316"});  // after today
    ouvre([&](frmHistoFSE& h) {
        EXPECT_EQ(h.caption(), "Historique des FSE");
        EXPECT_EQ(h.txtdatefin->text(), "15/03/2024");
        EXPECT_EQ(h.txtdatedebut->text(), "14/02/2024");
        EXPECT_EQ(h.cmbChoixPrat->text(), "01");
        // The two practitioners come first and "Tous" is added after them, so its index is the
        // number of practitioners, here 2.
        ASSERT_EQ(h.cmbChoixPrat->listCount(), 3);
        EXPECT_EQ(h.cmbChoixPrat->list(2), "Tous");
        EXPECT_TRUE(h.Toute->value());
        EXPECT_FALSE(h.lblNomPatient->visible());
        EXPECT_FALSE(h.txtNomPatient->visible());
        EXPECT_EQ(h.txtCodePrat->text(), "01");
        // Rows go down by claim number compared as a number. Compared as text, "98" would come
        // before "100".
        EXPECT_EQ(numeros(h), QStringList({"100", "98"}));
        EXPECT_EQ(ligne(h, 1), QStringList({"100", "01", "7", "A", "10/03/2024", "7", "DUPONT", "Jean",
                                            "185057512345678", "23,00 €", "16,10 €", "6,90 €", "Praticien Payé"}));
        const FlexGrid& g = *h.GrilleHistoFSE;
        const QStringList entetes = {
            "Num FSE ",        "Pr ",    "Lot ",          "L ",         "Date Envoi ", "Num Patient ", "Nom Patient ",
            "Prénom Patient ", "NumSS ", "Mont.Facturé ", "Remb.sécu ", "Restant ",    "Etat"};
        // The zero width hides column 5, the patient number, but its cell is still filled ("7" in
        // the row checked above), so it can be read from the grid.
        const int largeurs[] = {1000, 300, 400, 300, 1000, 0, 1300, 1200, 1500, 1050, 960, 960, 1190};
        const int alignements[] = {flexAlignLeftCenter,   flexAlignCenterCenter, flexAlignCenterCenter,
                                   flexAlignCenterCenter, flexAlignCenterCenter, flexAlignGeneral,
                                   flexAlignCenterCenter, flexAlignCenterCenter, flexAlignCenterCenter,
                                   flexAlignRightCenter,  flexAlignRightCenter,  flexAlignRightCenter,
                                   flexAlignCenterCenter};
        ASSERT_EQ(g.cols(), 13);
        for (int c = 0; c < 13; ++c) {
            EXPECT_EQ(g.textMatrix(0, c), entetes[c]) << c;
            EXPECT_NEAR(g.colWidth(c), largeurs[c], 7) << c;  // whole pixels
            EXPECT_EQ(g.colAlignment(c), alignements[c]) << c;
        }
        for (auto* b : {h.cmd_imprime, h.cmd_supprimer, h.cmd_sortie, h.btnImprime}) EXPECT_TRUE(b->visible());
    });
    // Checked once ouvre has returned: a closed window has to be unloaded, not merely hidden.
    EXPECT_FALSE(registre().isLoaded<frmHistoFSE>());
}

TEST_F(HistoFSE, OptionsPractitionersAndDatesChooseTheClaims) {
    ajoutePraticien(QStringLiteral("02"));
    ajouteFSE({.numero = "10", .etat = "Sécurisée"});
    ajouteFSE({.numero = "11", .etat = "Dégradée"});
    ajouteFSE({.numero = "12", .etat = "EXP"});
    ajouteFSE({.numero = "13", .etat = "PAY"});
    ajouteFSE({.numero = "14", .prat = "02", .dateEnvoi = "20240312", .etat = "PAY"});
    ajouteFSE({.numero = "9", .dateEnvoi = "20240312", .etat = "ARL"});
    ouvre([&](frmHistoFSE& h) {
        // Numbers of different lengths come in their numeric order.
        EXPECT_EQ(numeros(h), QStringList({"13", "12", "11", "10", "9"}));
        // Choosing an option or a list entry refills the grid at once, whereas the dates and the
        // code typed further down are followed by a press on cmdOK.
        h.Securise->setValue(true);
        EXPECT_EQ(numeros(h), QStringList({"11", "10"}));
        // Retour keeps "PAY" (13), "EXP" (12) and "ARL" (9), and leaves out the secured claim 10
        // and the degraded claim 11.
        h.Retour->setValue(true);
        EXPECT_EQ(numeros(h), QStringList({"13", "12", "9"}));
        h.Payees->setValue(true);
        EXPECT_EQ(numeros(h), QStringList({"13"}));
        // The choices combine: the paid option stays on while the practitioner changes, so claim
        // 14 of practitioner 02 joins 13 and nothing else does.
        h.cmbChoixPrat->setListIndex(2);  // "Tous"
        EXPECT_EQ(numeros(h), QStringList({"14", "13"}));
        h.Toute->setValue(true);
        EXPECT_EQ(numeros(h).size(), 6);
        // Equal dates: the claims of that day.
        h.txtdatedebut->setText(QStringLiteral("12/03/2024"));
        // Both limits are inclusive, so the same date twice selects that whole day: 14 and 9 are
        // the two claims sent on 20240312.
        h.txtdatefin->setText(QStringLiteral("12/03/2024"));
        h.cmdOK->setValue(true);
        EXPECT_EQ(numeros(h), QStringList({"14", "9"}));
        // A typed code, with an apostrophe: nothing found, no error, the blank row alone.
        h.cmbChoixPrat->setText(QStringLiteral("0'1"));
        h.cmdOK->setValue(true);
        // An empty result still leaves one row of blank cells under the header, so numeros gives a
        // single empty text, not an empty list.
        EXPECT_EQ(numeros(h), QStringList({""}));
        EXPECT_EQ(h.GrilleHistoFSE->textMatrix(0, 12), "Etat");
    });
}

TEST_F(HistoFSE, EachRowShowsItsOwnStateWhateverTheRowsAround) {
    // States repeat and alternate; "EXP" turns on each row's own date and payment columns.
    ajouteFSE({.numero = "20", .etat = "PAY"});
    // The gap is 20240315 - 20240301 = 14, so this claim reads "Patient Payé". Claim 18 has a gap
    // of only 3, and claim 15 has the same gap of 14 but tiersPayant "2", so both stay "Envoyée".
    ajouteFSE({.numero = "19", .dateEnvoi = "20240301", .etat = "EXP", .tiersPayant = "1"});
    ajouteFSE({.numero = "18", .dateEnvoi = "20240312", .etat = "EXP", .tiersPayant = "1"});
    ajouteFSE({.numero = "17", .etat = "PAY"});
    ajouteFSE({.numero = "16", .etat = "XYZ"});
    ajouteFSE({.numero = "15", .dateEnvoi = "20240301", .etat = "EXP", .tiersPayant = "2"});
    ajouteFSE({.numero = "14", .etat = QString()});
    ajouteFSE({.numero = "13", .dateEnvoi = "20240301", .etat = "EXP", .tiersPayant = "1"});
    ajouteFSE({.numero = "12", .etat = "ARL"});
    ouvre([&](frmHistoFSE& h) {
        QStringList etats;
        // Row 0 is the header. Claims were added from 20 down to 12, which is also the display
        // order, so the texts below match the insertions one to one.
        for (int r = 1; r < h.GrilleHistoFSE->rows(); ++r) etats << h.GrilleHistoFSE->textMatrix(r, 12);
        EXPECT_EQ(etats, QStringList({"Praticien Payé", "Patient Payé", "Envoyée", "Praticien Payé", "Erreur",
                                      "Envoyée", "Erreur", "Patient Payé", "Attente Paiement"}));
    });
}

TEST_F(HistoFSE, AllPractitionersWithoutAnyPractitionerRowFindNothing) {
    testsupport::enScenario([&] {
        Database(testsupport::CabinetNeuf::fichier(QStringLiteral("Param.mdb")))
            .execute(QStringLiteral("delete from Praticien"));
    });
    ajouteFSE({.numero = "10"});
    ouvre([&](frmHistoFSE& h) {
        // The window opens on the current practitioner's code even though the list has no entry
        // for it, so the claim is found before "Tous" is chosen.
        EXPECT_EQ(numeros(h), QStringList({"10"}));
        ASSERT_EQ(h.cmbChoixPrat->listCount(), 1);
        h.cmbChoixPrat->setListIndex(0);
        // With no practitioner to expand it into, "Tous" is searched as if it were a code. It
        // matches no claim, so the grid falls back to its blank row.
        EXPECT_EQ(h.CodesRecherches(), QStringList({"Tous"}));
        EXPECT_EQ(numeros(h), QStringList({""}));
    });
}

TEST_F(HistoFSE, BadDatesAreRefusedAndKeepTheRows) {
    ajouteFSE({.numero = "10"});
    ouvre([&](frmHistoFSE& h) {
        // Qt gives keyboard focus only to a widget of the active window, so the form is activated
        // before activeControl is checked.
        QApplication::setActiveWindow(&h);
        // Each case trips one check: a day that is not in the calendar, a mask left blank, a
        // thirteenth month, then two real dates with the start one day after the end. The field
        // focus is the one the user must be sent back to.
        struct Cas {
            QString debut, fin, message;
            MaskEdit* focus;
        } cas[] = {
            {"31/02/2024", "15/03/2024", "Date de Début non valide !", h.txtdatedebut},
            {"__/__/____", "15/03/2024", "Date de Début non valide !", h.txtdatedebut},
            {"01/03/2024", "15/13/2024", "Date de Fin non valide !", h.txtdatefin},
            {"16/03/2024", "15/03/2024", "Date de Début inférieure à Date de Fin !", h.txtdatedebut},
        };
        for (const Cas& c : cas) {
            h.txtdatedebut->setText(c.debut);
            h.txtdatefin->setText(c.fin);
            // The box is announced before the press, because it is shown during the press.
            services->expectMsgBox(c.message);
            h.cmdOK->setValue(true);
            EXPECT_EQ(services->shownBoxes().back().title, "Erreur");
            EXPECT_TRUE(services->shownBoxes().back().style & vbCritical);
            EXPECT_EQ(h.activeControl(), c.focus) << c.message.toStdString();
            // Claim 10 must still be listed: a refusal comes before the grid is refilled.
            EXPECT_EQ(numeros(h), QStringList({"10"}));
        }
    });
}

TEST_F(HistoFSE, ClickMarksAndUnmarksARowAcrossItsThirteenCells) {
    for (const char* n : {"10", "11", "12"}) ajouteFSE({.numero = n});
    ouvre([&](frmHistoFSE& h) {
        FlexGrid& g = *h.GrilleHistoFSE;
        // The click handler works on the grid's current row, so the row is set first. Column 3 is
        // just a cell inside the row; the mark has to reach all thirteen columns.
        auto clique = [&](int r) {
            g.setRow(r);
            g.setCol(3);
            h.GrilleHistoFSE_Click();
        };
        // Equal colours collapse in the set, so one element proves that the thirteen cells agree.
        // A partly painted row would give two.
        auto couleurs = [&](int r) {
            std::set<ColorNumber> s;
            for (int c = 0; c < 13; ++c) s.insert(g.model()->cell(r, c).back);
            return s;
        };
        clique(1);
        clique(3);
        // Colour numbers hold blue in the high byte and red in the low one, so 0x00FFFF is yellow.
        // Marking row 3 has left row 1 marked: marks add up until a row is clicked again.
        EXPECT_EQ(couleurs(1), std::set<ColorNumber>({0x00FFFF}));
        EXPECT_EQ(couleurs(2), std::set<ColorNumber>({0xFFFFFF}));
        EXPECT_EQ(h.LignesSurlignees(), QList<int>({1, 3}));
        clique(1);
        EXPECT_EQ(couleurs(1), std::set<ColorNumber>({0xFFFFFF}));
        EXPECT_EQ(h.LignesSurlignees(), QList<int>({3}));
        // A new fill drops every mark.
        h.cmdOK->setValue(true);
        EXPECT_TRUE(h.LignesSurlignees().isEmpty());
    });
}

// Number 100 exists for both practitioners, so a number alone does not identify a claim. Of the
// four lines stored, the one of practitioner 02 and the one of claim 101 must stay out.
TEST_F(HistoFSE, DoubleClickShowsTheLinesOfThatClaimAndPractitionerOnly) {
    ajoutePraticien(QStringLiteral("02"));
    ajouteFSE({.numero = "100"});
    ajouteFSE({.numero = "100", .prat = "02"});
    ajouteLigne("100", "01", "20240308", "SC", 28.92);
    ajouteLigne("100", "02", "20240308", "HBJD001", 40);
    ajouteLigne("100", "01", "20240310", "C", 23);
    ajouteLigne("101", "01", "20240310", "C", 23);
    ouvre([&](frmHistoFSE& h) {
        // The handler runs while the modal window is open. It is registered before the double
        // click, and it closes the window through cmd_sortie so that the double click can return.
        services->expectModal(QStringLiteral("frmDetailFSE"), [](Form& f) {
            auto& d = static_cast<frmDetailFSE&>(f);
            EXPECT_EQ(d.caption(), "Détail de la FSE");
            const FlexGrid& g = *d.GrilleDetailFSE;
            ASSERT_EQ(g.rows(), 3);
            // Amounts keep the decimals they have here: 23 reads "23 €", where the history grid
            // would show "23,00 €".
            const QStringList attendu[] = {
                {"Num FSE ", "Date Execution ", "Code Acte ", "Coefficient ", "Montant ", "Remb. sécu ", "Restant"},
                {"100", "08/03/2024", "SC", "1", "28,92 €", "16,10 €", "6,90 €"},
                {"100", "10/03/2024", "C", "1", "23 €", "16,10 €", "6,90 €"},
            };
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 7; ++c) EXPECT_EQ(g.textMatrix(r, c), attendu[r][c]) << r << "," << c;
            const int largeurs[] = {1000, 1340, 1000, 1000, 1000, 1500, 1500};
            for (int c = 0; c < 7; ++c) EXPECT_NEAR(g.colWidth(c), largeurs[c], 7);
            EXPECT_EQ(g.colAlignment(4), flexAlignLeftCenter);
            EXPECT_EQ(g.colAlignment(1), flexAlignCenterCenter);
            d.cmd_sortie->setValue(true);
        });
        h.GrilleHistoFSE->setRow(1);
        h.GrilleHistoFSE->setCol(5);
        // Makes sure that row 1 is practitioner 01's claim; with the other one the expected lines
        // would differ.
        ASSERT_EQ(h.GrilleHistoFSE->textMatrix(1, 1), "01");
        h.GrilleHistoFSE_DblClick();
        // The handler moves the current cell from column 5 to column 0.
        EXPECT_EQ(h.GrilleHistoFSE->col(), 0);
    });
}

TEST_F(HistoFSE, OlderLinesWithoutPractitionerAreFoundByNumberAndTheBlankRowOpensNothing) {
    ajouteFSE({.numero = "100"});
    ajouteLigne("100", "", "20240310", "C", 23);
    ouvre([&](frmHistoFSE& h) {
        services->expectModal(QStringLiteral("frmDetailFSE"), [](Form& f) {
            auto& d = static_cast<frmDetailFSE&>(f);
            // Two rows are the header and the single line, found although its practitioner is
            // empty and the claim's is not.
            EXPECT_EQ(d.GrilleDetailFSE->rows(), 2);
            EXPECT_EQ(d.GrilleDetailFSE->textMatrix(1, 2), "C");
            d.cmd_sortie->setValue(true);
        });
        h.GrilleHistoFSE->setRow(1);
        h.GrilleHistoFSE_DblClick();
        // An empty list: its blank row opens no window (an unexpected one would fail the test).
        h.Payees->setValue(true);
        ASSERT_EQ(numeros(h), QStringList({""}));
        h.GrilleHistoFSE->setRow(1);
        h.GrilleHistoFSE_DblClick();
    });
}

TEST_F(HistoFSE, FromThePatientRecordTheNameShowsAndThatPatientsClaimsAlone) {
    ajouteFSE({.numero = "10", .patient = "7"});
    ajouteFSE({.numero = "11", .patient = "8", .nom = "MARTIN"});
    // The window is opened modally by the last call of the test, so the checks have to be
    // registered here beforehand.
    services->expectModal(QStringLiteral("frmHistoFSE"), [&](Form& f) {
        auto& h = static_cast<frmHistoFSE&>(f);
        EXPECT_TRUE(h.lblNomPatient->visible());
        EXPECT_TRUE(h.txtNomPatient->visible());
        EXPECT_EQ(h.txtNomPatient->text(), "MARTIN  Paul");
        EXPECT_EQ(h.txtNumPatient->text(), "8");
        EXPECT_EQ(numeros(h), QStringList({"11"}));
        // Every search keeps to that patient.
        h.cmbChoixPrat->setListIndex(1);
        // With one practitioner set up, index 1 is "Tous". Claim 10 passes the practitioner and
        // date conditions, so only the patient condition keeps it out.
        EXPECT_EQ(numeros(h), QStringList({"11"}));
        h.cmd_sortie->setValue(true);
    });
    claims::OuvreHistoriqueFSEPatient(QStringLiteral("8"), QStringLiteral("MARTIN  Paul"));
}

}  // namespace
