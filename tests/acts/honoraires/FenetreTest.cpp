// The fee-note window as a user opens it from the main window: the question, the period dialog, the
// three grids and their marks.
#include "HonorairesFixture.h"

using namespace honorairestest;
using namespace platform::ui;

namespace {

// Adds nothing to the shared fixture: deriving from it gives these tests a suite name of their own
// while its SetUp and TearDown still run around each of them.
class FenetreHonoraires : public Honoraires {};

}  // namespace

// The family given to each act decides its grid: here 1, 13 and 17 land in ListSoins, 8 in
// ListProthese and 10 in ListODF. acteHono marks an act as validated as soon as it has a letter,
// so the last act, which has none, must stay out of the lists after a Yes.
TEST_F(FenetreHonoraires, YesListsTheValidatedActsInTheirGridsWithTheCurrentPractitionersLabels) {
    acteHono(QStringLiteral("20240110"), QStringLiteral("20,00"), QStringLiteral("SC"), QStringLiteral("1"),
             QStringLiteral("B"));
    // The code is in lower case while the catalogue holds HBJD001; the label expected below is
    // still found, so the lookup must ignore case.
    acteHono(QStringLiteral("20240110"), QStringLiteral("15"), QStringLiteral("SC"), QStringLiteral("13"),
             QStringLiteral("D"), QStringLiteral("hbjd001"));
    acteHono(QStringLiteral("20240201"), QStringLiteral("450"), QStringLiteral("SPR"), QStringLiteral("8"),
             QStringLiteral("C"), QStringLiteral("CCM"));
    acteHono(QStringLiteral("20240201"), QStringLiteral("23,5"), QStringLiteral("TO"), QStringLiteral("10"),
             QStringLiteral("C"), QStringLiteral("ODF1"));
    acteHono(QStringLiteral("20240115"), QStringLiteral("80"), QStringLiteral("to"), QStringLiteral("17"),
             QStringLiteral("E"), QStringLiteral("XXX"));
    acteHono(QStringLiteral("20240301"), QStringLiteral("30"));  // not validated
    ajoutePaiement(patient, QStringLiteral("10"), 1);
    mainwindow::HistoBase& h = ouvre();
    ASSERT_TRUE(h.Btn_nOTEhONO->enabled());
    // Read before the fee note opens, so that its caption can be compared with the label the main
    // window was showing.
    const QString libelle = h.lblPatient->caption();
    noteValidee(h, [&](NoHono2& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Note d'honoraire pour : ") + libelle);
        // Row 0 holds the headings and colonneGrille starts at row 1, so the three values are the
        // three acts of this grid. Both acts of 10 January were added B first, which shows that
        // the order comes from the sort and not from insertion.
        EXPECT_EQ(colonneGrille(f.ListSoins, 0), (QStringList{"15/01/2024", "10/01/2024", "10/01/2024"}));
        EXPECT_EQ(colonneGrille(f.ListSoins, 4), (QStringList{"E", "D", "B"})) << "by date, then letter descending";
        // XXX is in no catalogue, and ODF1 further down belongs to practitioner 2 only. Both acts
        // stay listed, with the replacement label instead of a name.
        EXPECT_EQ(colonneGrille(f.ListSoins, 1), (QStringList{"Libellé non défini pour le praticien en cours",
                                                              "Détartrage et polissage", "Détartrage et polissage"}));
        EXPECT_EQ(colonneGrille(f.ListSoins, 2), (QStringList{"to1", "SC1", "SC1"}));
        EXPECT_EQ(colonneGrille(f.ListSoins, 5), (QStringList{"80", "15", "20"}));
        EXPECT_EQ(colonneGrille(f.ListProthese, 1), (QStringList{"Couronne céramo-métallique"}));
        // Marks a row before the picture is taken, so that the capture also shows a coloured line.
        clique(f.ListSoins, 3);
        photo(f, QStringLiteral("NoHono2"));
        EXPECT_EQ(colonneGrille(f.ListODF, 1), (QStringList{"Libellé non défini pour le praticien en cours"}))
            << "another practitioner's catalogue does not count";
        EXPECT_EQ(colonneGrille(f.ListODF, 5), (QStringList{"23,5"}));
        EXPECT_EQ(f.ListODF->textMatrix(0, 5), QStringLiteral("Montant € "));
        EXPECT_EQ(f.ListSoins->colWidth(6), 0);
        // The amount equals 20 + 15 + 450 + 23,5 + 80, the five validated acts. Neither the 30 of
        // the act without a letter nor the payment of 10 changes it.
        EXPECT_EQ(f.soldehono->caption(), QStringLiteral("Solde au 15/03/2024 588,50 €"));
        f.btn_sort->click();
        EXPECT_FALSE(f.isVisible());
    });
}

// Sorted by descending date, the treatment rows are 1 for 2026, 2 for 2025, 3 for December 2024, 4
// and 5 for the two acts without a letter, and 6 for 2023. The row numbers below depend on this
// order. Marks add up from click to click, so each expected list includes what earlier clicks left
// behind.
TEST_F(FenetreHonoraires, AClickFlipsItsSheetsGroupASecondFlipsItBackAndAnEmptyRowTakesNoMark) {
    for (const char* d : {"20260101", "20250606", "20241231", "20231231"})
        acteHono(QString::fromUtf8(d), QStringLiteral("10"), QStringLiteral("SC"), QStringLiteral("1"),
                 QStringLiteral("B"));
    // The last argument validates the act although its letter is empty; without it the act would
    // be missing from a list of validated acts.
    acteHono(QStringLiteral("20240105"), QStringLiteral("10"), QStringLiteral("SC"), QStringLiteral("1"), QString(),
             QStringLiteral("HBJD001"), true);
    acteHono(QStringLiteral("20240104"), QStringLiteral("10"), QStringLiteral("SC"), QStringLiteral("1"), QString(),
             QStringLiteral("HBJD001"), true);
    // Two acts six years apart under the same letter: too far apart for the grouping by years seen
    // in the treatment grid, which makes the difference between the two grids visible.
    for (const char* d : {"20260101", "20200101"})
        acteHono(QString::fromUtf8(d), QStringLiteral("100"), QStringLiteral("SPR"), QStringLiteral("9"),
                 QStringLiteral("B"), QStringLiteral("CCM"));
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        ASSERT_EQ(f.ListSoins->rows(), 7);
        // The same letter B is reused over the years, so the date also counts: from 2026 the group
        // reaches back to 2024, which takes rows 2 and 3 and leaves row 6.
        clique(f.ListSoins, 1);  // B of 2026
        EXPECT_EQ(marquees(f.ListSoins), (QList<int>{1, 2, 3})) << "not the sheet of 2023";
        // Row 4 has no letter either and must stay unmarked: an empty letter does not form a
        // group.
        clique(f.ListSoins, 5);  // no letter: alone
        EXPECT_EQ(marquees(f.ListSoins), (QList<int>{1, 2, 3, 5}));
        clique(f.ListSoins, 1);
        EXPECT_EQ(marquees(f.ListSoins), (QList<int>{5})) << "a second click flips the group back";
        // The group is built around the clicked row, so starting from 2025 brings in row 6, which
        // the click on 2026 left out. Row 5 keeps its earlier mark.
        clique(f.ListSoins, 2);  // B of 2025: 2023 to 2027
        EXPECT_EQ(marquees(f.ListSoins), (QList<int>{1, 2, 3, 5, 6}));
        clique(f.ListSoins, 2);
        clique(f.ListProthese, 2);
        EXPECT_EQ(marquees(f.ListProthese), (QList<int>{1, 2})) << "prosthesis: every line of the letter";
        EXPECT_EQ(f.ListProthese->model()->cell(1, 6).back, -1) << "hidden columns are never coloured";
        // A grid without acts still has one blank row under its headings, so a user can click it.
        ASSERT_EQ(f.ListODF->rows(), 2);
        clique(f.ListODF, 1);
        EXPECT_TRUE(marquees(f.ListODF).isEmpty()) << "the empty row holds no act";
        // The three lists follow the order treatments, prosthesis, ODF. After the second click on
        // row 2 only row 5 is left in the first, hence 1, 2 and 0 acts.
        const acts::NoteHonoraires n = f.NoteMarquee();
        EXPECT_EQ(n.marques[0].size(), 1u);
        EXPECT_EQ(n.marques[1].size(), 2u);
        EXPECT_TRUE(n.marques[2].empty());
        // Clicking a label toggles its check box, as the second click on Label5 confirms by
        // returning DetailNotHon to 0.
        f.Label5->click();
        f.Label6->click();
        EXPECT_EQ(f.DetailNotHon->value(), 1);
        EXPECT_EQ(f.chkFacture->value(), 1);
        f.Label5->click();
        EXPECT_EQ(f.DetailNotHon->value(), 0);
        f.btn_sort->click();
    });
}

TEST_F(FenetreHonoraires, NoAsksThePeriodWhoseBoundsAreListedValidatedOrNotAndClosingForgetsIt) {
    acteHono(QStringLiteral("20240101"), QStringLiteral("10"));  // not validated
    acteHono(QStringLiteral("20240110"), QStringLiteral("20"), QStringLiteral("SC"), QStringLiteral("1"),
             QStringLiteral("A"));
    acteHono(QStringLiteral("20240111"), QStringLiteral("30"), QStringLiteral("SC"), QStringLiteral("1"),
             QStringLiteral("A"));
    acteHono(QStringLiteral("20231231"), QStringLiteral("40"), QStringLiteral("SC"), QStringLiteral("1"),
             QStringLiteral("Z"));
    mainwindow::HistoBase& h = ouvre();
    // The question, the period dialog and the fee note are all scripted before the click, because
    // the button's handler runs through them before it returns.
    services.expectMsgBox(QStringLiteral("Uniquement les actes validés ?"), vbNo);
    services.expectModal(QStringLiteral("DatNotHo"), [&](Form& f) {
        auto& d = static_cast<DatNotHo&>(f);
        EXPECT_EQ(d.DDebutPer->text(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(d.DFinPer->text(), QStringLiteral("15/03/2024"));
        photo(d, QStringLiteral("DatNotHo"));
        // Both bounds fall on the day of an act, so the list proves they are included: 1 and 10
        // January appear, 11 January and 31 December do not.
        d.DDebutPer->setText(QStringLiteral("01/01/2024"));
        d.DFinPer->setText(QStringLiteral("10/01/2024"));
        d.BTN_OK->click();
    });
    services.expectModal(QStringLiteral("NoHono2"), [&](Form& f) {
        auto& n = static_cast<NoHono2&>(f);
        // The dialog hands its period to the main window's fields as yyyymmdd, turning 01/01/2024
        // into 20240101.
        EXPECT_EQ(h.txtDateDebutHono->text(), QStringLiteral("20240101"));
        EXPECT_EQ(h.txtDateFinHono->text(), QStringLiteral("20240110"));
        EXPECT_EQ(h.txtHonoraire->text(), QStringLiteral("VRAI"));
        EXPECT_EQ(colonneGrille(n.ListSoins, 0), (QStringList{"10/01/2024", "01/01/2024"}));
        EXPECT_EQ(colonneGrille(n.ListSoins, 4), (QStringList{"A", ""}));
        f.close();  // the close box
    });
    h.Btn_nOTEhONO->click();
    // A period left in these fields could limit the next fee note. The Yes that follows shows it
    // is gone, since acts outside the old period are listed again and the act without a letter is
    // not.
    EXPECT_TRUE(h.txtDateDebutHono->text().isEmpty());
    EXPECT_TRUE(h.txtDateFinHono->text().isEmpty());
    noteValidee(h, [&](NoHono2& n) {
        EXPECT_EQ(colonneGrille(n.ListSoins, 0), (QStringList{"11/01/2024", "10/01/2024", "31/12/2023"}));
        n.cmdRetourHisto->click();
    });
}

TEST_F(FenetreHonoraires, ThePeriodDialogChecksEachDateThenTheirOrderAndCancelOrCloseOpenNothing) {
    mainwindow::HistoBase& h = ouvre();
    // Only queues the answers; the test must still click the button. The inner lambda copies the
    // script because it runs during that later click, when the parameter of periode no longer
    // exists.
    const auto periode = [&](std::function<void(DatNotHo&)> script) {
        services.expectMsgBox(QStringLiteral("Uniquement les actes validés ?"), vbNo);
        services.expectModal(QStringLiteral("DatNotHo"), [script](Form& f) { script(static_cast<DatNotHo&>(f)); });
    };
    // A wrong first date: told, the second not examined; reversed dates: told; Enter validates equal dates.
    periode([&](DatNotHo& d) {
        // Both dates are wrong but a single message is scripted: the check stops at the first.
        d.DDebutPer->setText(QStringLiteral("31/02/2004"));
        d.DFinPer->setText(QStringLiteral("99/99/9999"));
        services.expectMsgBox(QStringLiteral("Format de date non valide"));
        d.BTN_OK->click();
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur de saisie"));
        d.DDebutPer->setText(QStringLiteral("31/12/2004"));
        services.expectMsgBox(QStringLiteral("Format de date non valide"));
        d.BTN_OK->click();
        // Both dates are now valid, and only their order, 31 December before 1 January, is
        // refused.
        d.DFinPer->setText(QStringLiteral("01/01/2004"));
        services.expectMsgBox(QStringLiteral("La Date de Fin doit être supèrieure à la Date de Début"));
        d.BTN_OK->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(h.txtDateDebutHono->text().isEmpty()) << "a refusal writes nothing";
        // A day and month without year take the current year on leaving.
        d.DDebutPer->setText(QStringLiteral("01/02/____"));
        // The missing year comes from the scripted clock, set in 2024.
        emit d.DDebutPer->lostFocus();
        EXPECT_EQ(d.DDebutPer->text(), QStringLiteral("01/02/2024"));
        d.DFinPer->setText(QStringLiteral("01/02/2024"));
        int entree = 13;
        emit d.DFinPer->keyPress(entree);
    });
    services.expectModal(QStringLiteral("NoHono2"), [&](Form& f) {
        EXPECT_EQ(h.txtDateDebutHono->text(), QStringLiteral("20240201"));
        EXPECT_EQ(h.txtDateFinHono->text(), QStringLiteral("20240201"));
        static_cast<NoHono2&>(f).btn_sort->click();
    });
    h.Btn_nOTEhONO->click();
    // Cancel, then the close box: no fee note.
    periode([](DatNotHo& d) { d.btn_annul->click(); });
    h.Btn_nOTEhONO->click();
    periode([](DatNotHo& d) { d.close(); });
    h.Btn_nOTEhONO->click();
    // Of the three clicks on the button, only the one with an accepted period reached the fee
    // note.
    EXPECT_EQ(services.modalsShown().count(QStringLiteral("NoHono2")), 1);
}
