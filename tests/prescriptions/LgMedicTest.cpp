// The prescription line window as a user drives it from the main window: the opener, the picker,
// the contra-indication warning, OK and "Autre M.", the change of a line from the history, bad input.
#include "PrescriptionsFixture.h"
#include "platform/db/Faults.h"
#include "common/programme/ModesLignes.h"

#include <QApplication>
#include <QKeyEvent>

using common::EtatModesLignes;
using mainwindow::HistoBase;
using prescriptions::FNOMMED;
using prescriptions::LgMedic;
using prescriptions::Lmedic;

using namespace presctest;
using namespace platform::ui;

namespace {
// Counts the grid rows whose column 8 reads "3", the same code the tests hand to choisit to pick a
// prescription line. Row 0 is skipped as the heading row, and each comparison adds 0 or 1 to the
// sum.
int lignesPrescriptionGrille(HistoBase& h) {
    int n = 0;
    for (int r = 1; r < h.HistoGrid->rows(); ++r) n += h.HistoGrid->textMatrix(r, 8) == QLatin1String("3");
    return n;
}
// Looks a column up without throwing. A row that was not found comes back as an empty map, on
// which at() would throw, so the case of a deleted line reads its columns through here and gets an
// empty string.
QString champ(const Ligne& l, const char* nom) {
    const auto it = l.find(QString::fromUtf8(nom));
    return it == l.end() ? QString() : it->second;
}
// Common start of the warning. The same OK click on the same drug is expected once with the
// patient's label behind this text and once with this text alone, so an expected message may be
// just a part of the one shown.
const QString Alerte = QStringLiteral(
    "Attention vous allez prescrire un médicament déconseiilé\n"
    "Voulez vous quand même prescrire ce médicament?");
}  // namespace

using FenetreLgMedic = Prescriptions;

// Follows one line from the opening to the two files. What is typed or picked is checked inside
// the callback while the window is open; the stored rows and the redrawn history are checked after
// nouvelleLigne has returned and the window is gone.
TEST_F(FenetreLgMedic, ANewLineIsChosenInThePickerAndOkWritesItsRowAndHistoryRow) {
    HistoBase& hb = principale();
    // With no practitioner code in the main window the line window still proposes 01, and the row
    // is stored under practitioner 1. The "Autre M." test sets 03 here and finds 03 in the window
    // instead.
    hb.PratEnCours->setText(QString());
    // The clock is set before the window opens because the date box is filled at opening. This one
    // instant is then seen in three forms: 15/03/2024 in the box, 20240315 in the date columns and
    // 094107 in the time columns.
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 41, 7)));
    nouvelleLigne([&](LgMedic& w) {
        EXPECT_EQ(w.caption(), QStringLiteral("Ligne médicaments"));
        EXPECT_EQ(w.lmcp->text(), QStringLiteral("01"));
        EXPECT_EQ(w.LmDate->text(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(w.LabelNomPatient->caption(), QStringLiteral("Contre Indication de ") + hb.lblPatient->caption());
        EXPECT_EQ(w.LabelContreIndic->caption(), QStringLiteral("Allergie à la penicilline"));
        // An empty second label beside a filled fourth one shows that the patient's labels keep
        // their positions: blanks are not closed up when they are displayed.
        EXPECT_EQ(w.LabelContreIndic2->caption(), QString());
        EXPECT_EQ(w.LabelContreIndic4->caption(), QStringLiteral("Asthme"));
        EXPECT_EQ(w.ListeFamilles->text(), QStringLiteral("Toutes les familles"));
        EXPECT_EQ(w.ListeFamilles->listCount(), 3);
        // The flag is state shared outside the window. It is down for a line being added and up
        // for a line being changed, which is how the later tests tell the two modes apart.
        EXPECT_FALSE(EtatModesLignes.PrescriptionEnModification);
        photo(w, QStringLiteral("LgMedic-ouverture"));

        // The family, then "para" and Enter: the PARA... drugs of the family, by name.
        QStringList liste;
        // Choosing a family opens the picker by itself, so its expectation has to be queued before
        // the family is set. It is cancelled here, which leaves the family chosen and the name box
        // empty for the next step.
        services.expectModal(QStringLiteral("FNOMMED"), [&](Form& f) {
            auto& p = static_cast<FNOMMED&>(f);
            EXPECT_EQ(p.caption(), QStringLiteral("MEDICAMENTS"));
            EXPECT_EQ(p.txtNomMedic->text(), QString());
            p.btn_annul->click();
        });
        w.ListeFamilles->setText(QStringLiteral("Antalgiques"));
        // The trailing line end plays the Enter key and is what opens the picker. The action is
        // passed as a callback so that choisitMedicament can prepare its expectation first; the
        // names offered are copied to liste.
        choisitMedicament(
            QStringLiteral("Paracétamol codéiné"), [&] { w.LMnom->setText(QStringLiteral("para\r\n")); }, &liste);
        // PARADOXE also begins with "para" and can be picked in other tests, so its absence shows
        // that the family narrows the typed search. The lower-case entry finding PARACETAMOL shows
        // that case does not count.
        EXPECT_EQ(liste, (QStringList{QStringLiteral("PARACETAMOL 500 mg"), QStringLiteral("Paracétamol codéiné")}));
        EXPECT_EQ(w.txtNumMedic->text(), QStringLiteral("12"));
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("Paracétamol codéiné"));
        EXPECT_EQ(w.LMposologie->text(), QStringLiteral("2 cp le soir"));
        EXPECT_EQ(w.lmcontre_indic->caption(), QStringLiteral("Allergie à la codéine"));
        EXPECT_EQ(w.lmcontre_indic2->caption(), QStringLiteral("Grossesse"));
        EXPECT_EQ(w.lmcontre_indic3->caption(), QString());
        EXPECT_EQ(w.lmindication->caption(), QStringLiteral("Douleur forte"));
        EXPECT_EQ(w.LmConditionnement->text(), QStringLiteral("Boîte de 8"));
        EXPECT_EQ(w.LmContenance->text(), QStringLiteral("30 mg"));
        // The blanks around the figure are there to be cut: the stored quantity is compared with a
        // bare "2".
        w.LmQuantite->setText(QStringLiteral(" 2 "));
        // Control characters typed into the posology never reach the row.
        w.LMposologie->setText(QStringLiteral("  2 cp") + QChar(0) + QStringLiteral(" le soir\x1b  "));
        photo(w, QStringLiteral("LgMedic-choisi"));
        w.BTN_OK->click();
        EXPECT_FALSE(w.isVisible());
    });
    // Has to stop the test on failure, since the lines below read the latest prescription and
    // would have no row to work on.
    ASSERT_EQ(nombrePrescriptions(), 1);
    const long long n = dernierePrescription();
    const Ligne p = prescription(n);
    EXPECT_EQ(p.at("DatePrescription"), QStringLiteral("20240315"));
    EXPECT_EQ(p.at("Libellé"), QStringLiteral("Paracétamol codéiné"));
    EXPECT_EQ(p.at("NumPatient"), QString::number(patient));
    EXPECT_EQ(p.at("NumPraticien"), QStringLiteral("1"));
    EXPECT_EQ(p.at("Quantité"), QStringLiteral("2"));
    EXPECT_EQ(p.at("POSOLOGIE"), QStringLiteral("2 cp le soir"));
    EXPECT_EQ(p.at("conditionnement"), QStringLiteral("Boîte de 8"));
    EXPECT_EQ(p.at("contenance"), QStringLiteral("30 mg"));
    EXPECT_EQ(p.at("indication"), QStringLiteral("Douleur forte"));
    // The drug carries two contra-indications, codeine allergy and Grossesse; the row is expected
    // to hold just the first of them.
    EXPECT_EQ(p.at("contreindic"), QStringLiteral("Allergie à la codéine"));
    EXPECT_EQ(p.at("Heure"), QStringLiteral("094107"));
    // The history row is found by the prescription's own number. That link is what a later change
    // relies on to rewrite the right history row.
    const Ligne hl = histo(n);
    // An empty map here would make the at() calls below throw, so the test stops with a readable
    // failure first.
    ASSERT_FALSE(hl.empty());
    EXPECT_EQ(hl.at("DateActe"), QStringLiteral("20240315"));
    EXPECT_EQ(hl.at("Libellé"), QStringLiteral("Paracétamol codéiné"));
    // The history keeps the quantity of the line in its Coefficient column, so a change of
    // quantity has to reach both files.
    EXPECT_EQ(hl.at("Coefficient"), QStringLiteral("2"));
    EXPECT_EQ(hl.at("Heure"), p.at("Heure"));
    EXPECT_EQ(hl.at("NumPraticien"), QStringLiteral("1"));
    EXPECT_EQ(nombreHistoPrescriptions(), 1);
    // The history is drawn again with the new line; the grid's line is the prescription's own number.
    ASSERT_TRUE(choisit(hb, n, 3));
    EXPECT_TRUE(hb.HistoGrid->textMatrix(hb.HistoGrid->row(), 1).contains(QStringLiteral("Paracétamol codéiné")));
    photo(hb, QStringLiteral("Histo-apres-prescription"));
    EXPECT_FALSE(EtatModesLignes.PrescriptionEnModification);
}

// The sixteen pairs: a table of the drug's and the patient's labels and whether they warn.
TEST(ContreIndicationsLgMedic, SixteenPairsWarnOnceWhenALabelOfTheDrugIsOneOfThePatients) {
    // Two labels that differ in every position, so that a match in the table can come only from
    // the pair meant by the case.
    const QString g = QStringLiteral("Grossesse");
    const QString p = QStringLiteral("Allergie à la penicilline");
    // Each side holds up to four labels, hence four times four pairs; a short list such as {g}
    // fills the first position alone. Blank labels match nothing: with {g} against a patient whose
    // first label is two spaces, the empty positions on both sides do not count as equal. Case and
    // outer blanks are ignored, while accents do count.
    const struct {
        const char* cas;
        prescriptions::ContreIndications medicament, patient;
        bool signale;
    } cas[] = {
        {"aucune étiquette", {}, {}, false},
        {"étiquettes du médicament vides", {}, {g, p, QString(), QString()}, false},
        {"étiquettes du patient vides", {g, p, QString(), QString()}, {}, false},
        {"patient en blanc", {g}, {QStringLiteral("  "), QString(), QString(), QString()}, false},
        {"même texte, paire 1-1", {g}, {g}, true},
        {"paire 4-4", {QString(), QString(), QString(), p}, {QString(), QString(), QString(), p}, true},
        {"paire 2-3", {QString(), g}, {QString(), QString(), g}, true},
        {"deux paires", {g, p}, {p, g}, true},
        {"casse différente", {g}, {QStringLiteral("GROSSESSE")}, true},
        {"blanc final chez le patient", {g}, {g + QStringLiteral(" ")}, true},
        {"accent différent",
         {QStringLiteral("Allergie à la codéine")},
         {QStringLiteral("Allergie a la codeine")},
         false},
        {"textes différents", {g}, {p}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The drug's labels come first and the patient's second. The rule is tried directly,
        // without window or database, so a failure here points at the comparison and not at the
        // loading of the labels.
        EXPECT_EQ(prescriptions::CalculeContreIndicationSignalee(c.medicament, c.patient), c.signale);
    }
}

// Takes one flagged drug through three answers in the same window: No to OK, No to "Autre M.",
// then Yes to OK. The count stays at zero until the Yes, so an answer of No must stop the save
// before anything is written.
TEST_F(FenetreLgMedic, AWarnedDrugAsksOnceAndNoSavesNothingAndKeepsTheWindow) {
    nouvelleLigne([&](LgMedic& w) {
        // AMOXICILLINE's first contra-indication is the patient's first label.
        choisitMedicament(QStringLiteral("AMOXICILLINE 1 g"), [&] { w.BTN_liste->click(); });
        w.LmQuantite->setText(QStringLiteral("1"));
        // The message ends with the patient's label that matched, so the user sees which
        // contra-indication is meant. The answer is queued before the click because the box is
        // shown while the click is being handled.
        services.expectMsgBox(Alerte + QStringLiteral("\n\nContre-indication du patient : Allergie à la penicilline"),
                              vbNo);
        w.BTN_OK->click();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("MESSAGE ALERTE"));
        // Enter answers No.
        EXPECT_EQ(services.shownBoxes().back().style, vbYesNo | vbExclamation | vbDefaultButton2);
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("AMOXICILLINE 1 g"));
        EXPECT_EQ(w.LmQuantite->text(), QStringLiteral("1"));
        // "Autre M." makes the same comparison before it saves. After No it must not empty the
        // entry either, otherwise the drug just refused would be lost together with its quantity.
        services.expectMsgBox(Alerte, vbNo);
        w.BTN_AUTREMEDIC->click();
        // The two buttons put different titles on the same question, so the title is read from the
        // last box after each click.
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur MOLVEX"));
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("AMOXICILLINE 1 g"));
        EXPECT_EQ(nombrePrescriptions(), 0);
        // Yes prescribes it all the same.
        services.expectMsgBox(Alerte, vbYes);
        w.BTN_OK->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(nombrePrescriptions(), 1);
    EXPECT_EQ(prescription(dernierePrescription()).at("contreindic"), QStringLiteral("Allergie à la penicilline"));
}

// Picking a second drug must clear what the first one brought, even when the second has nothing to
// put in its place. A label left over would raise a warning about the wrong drug and be stored
// with the line.
TEST_F(FenetreLgMedic, ADrugWithoutDosageRowLeavesNothingOfTheFlaggedDrugBefore) {
    nouvelleLigne([&](LgMedic& w) {
        choisitMedicament(QStringLiteral("AMOXICILLINE 1 g"), [&] { w.BTN_liste->click(); });
        EXPECT_EQ(w.lmcontre_indic->caption(), QStringLiteral("Allergie à la penicilline"));
        choisitMedicament(QStringLiteral("Érythromycine"), [&] { w.BTN_liste->click(); });
        EXPECT_EQ(w.txtNumMedic->text(), QStringLiteral("14"));
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("Érythromycine"));
        // The failure message carries the control's name, since the loop would otherwise not tell
        // which label kept its text.
        for (Label* l : {w.lmcontre_indic, w.lmcontre_indic2, w.lmcontre_indic3, w.lmcontre_indic4, w.lmindication})
            EXPECT_EQ(l->caption(), QString()) << l->name().toStdString();
        for (TextBox* t : {w.LMposologie, w.LmConditionnement, w.LmContenance})
            EXPECT_EQ(t->text(), QString()) << t->name().toStdString();
        // No warning: nothing of the AMOXICILLINE is compared or saved.
        w.BTN_OK->click();
    });
    // No quantity was entered in this test and yet the row exists: an empty quantity is accepted,
    // whereas a filled one has to be a valid number.
    const Ligne p = prescription(dernierePrescription());
    EXPECT_EQ(p.at("Libellé"), QStringLiteral("Érythromycine"));
    EXPECT_EQ(p.at("contreindic"), QString());
    EXPECT_EQ(p.at("POSOLOGIE"), QString());
    EXPECT_EQ(p.at("indication"), QString());
}

// Saves three lines with "Autre M." and a fourth with OK from one opening. The date and
// practitioner are set once at the start and have to reach all four rows, while the drug and the
// quantity are entered afresh for each line.
TEST_F(FenetreLgMedic, AutreMThreeTimesThenOkAddsFourLinesWithOneDateAndPractitioner) {
    HistoBase& hb = principale();
    hb.PratEnCours->setText(QStringLiteral("03"));
    int redessins = 0;
    nouvelleLigne([&](LgMedic& w) {
        EXPECT_EQ(w.lmcp->text(), QStringLiteral("03"));
        // Differs from the date proposed at opening, so that a reset to today's date between two
        // lines would be noticed.
        w.LmDate->setText(QStringLiteral("12/03/2024"));
        const QStringList noms{QStringLiteral("PARACETAMOL 500 mg"), QStringLiteral("Paracétamol codéiné"),
                               QStringLiteral("PARADOXE")};
        for (const QString& nom : noms) {
            choisitMedicament(nom, [&] { w.BTN_liste->click(); });
            w.LmQuantite->setText(QStringLiteral("1"));
            // Taken just before the save, because the expectation is a growth of exactly one row
            // for each click and not a fixed total.
            const int avant = lignesPrescriptionGrille(hb);
            w.BTN_AUTREMEDIC->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(lignesPrescriptionGrille(hb), avant + 1) << "l'historique est redessiné après chaque ligne";
            // Adds 1 when the grid has grown by one line while the window is still open. The total
            // of 3 is checked after closing, which also proves that the loop body ran.
            redessins += lignesPrescriptionGrille(hb) == avant + 1;
            // From here the checks separate what belongs to the drug from what belongs to the
            // visit: name, quantity and the drug's labels are emptied, while the date, the
            // practitioner and the patient's labels stay for the next line.
            EXPECT_EQ(w.LMnom->text(), QString());
            EXPECT_EQ(w.LmQuantite->text(), QString());
            EXPECT_EQ(w.lmcontre_indic->caption(), QString());
            EXPECT_EQ(w.LmDate->text(), QStringLiteral("12/03/2024"));
            EXPECT_EQ(w.lmcp->text(), QStringLiteral("03"));
            EXPECT_EQ(w.LabelContreIndic->caption(), QStringLiteral("Allergie à la penicilline"));
        }
        choisitMedicament(QStringLiteral("Érythromycine"), [&] { w.BTN_liste->click(); });
        w.BTN_OK->click();
    });
    EXPECT_EQ(redessins, 3);
    EXPECT_EQ(nombrePrescriptions(), 4);
    EXPECT_EQ(nombreHistoPrescriptions(), 4);
    // Counts on date and practitioner together, so a single line that lost either value would
    // bring the result down to 3.
    EXPECT_EQ(compte(QStringLiteral("Prescriptions.mdb"),
                     QStringLiteral("select count(*) from Prescriptions where DatePrescription = '20240312' and "
                                    "NumPraticien = 3")),
              4);
    // Each history row carries its own line's number.
    Database db(fichiers(QStringLiteral("Prescriptions.mdb")));
    // Goes through the stored lines and looks up the history row of each number, comparing the
    // drug names. Four history rows all pointing at one line would pass the count above but fail
    // here.
    db.forEachRow(QStringLiteral("select NumPrescription, Libellé from Prescriptions"), {},
                  [](const platform::db::Row& r) { EXPECT_EQ(histo(r.value(0).toLong()).at("Libellé"), r.text(1)); });
}

// Covers the change mode in three openings: a change confirmed by OK, an ordinary addition right
// after it, then a change confirmed by "Autre M." and followed by an addition. The number of rows
// goes 1, 2, 3, which shows when a row is rewritten and when one is created.
TEST_F(FenetreLgMedic, AChangeFromTheHistoryRewritesTheLineInPlaceAndTheNextOpeningAdds) {
    const long long n = ajoutePrescription(patient, QStringLiteral("20240301"), QStringLiteral("080000"),
                                           QStringLiteral("AMOXICILLINE 1 g"), QStringLiteral("2"), 2);
    // Gives the row texts with outer blanks, ' 1 cp ' and 'Infection ', to check that they are cut
    // when the line is loaded: the window is expected to show "1 cp" and "Infection".
    executeSql(QStringLiteral("Prescriptions.mdb"),
               QStringLiteral("update Prescriptions set POSOLOGIE = ' 1 cp ', indication = 'Infection ', "
                              "conditionnement = 'Boîte', contenance = '1 g' where NumPrescription = ?"),
               {n});
    HistoBase& hb = principale();
    ASSERT_TRUE(choisit(hb, n, 3));
    // Must be queued before the click on Btn_Modif, since the window opens and closes inside that
    // click and the callback is the one chance to act on it.
    services.expectModal(QStringLiteral("LgMedic"), [&](Form& f) {
        auto& w = static_cast<LgMedic&>(f);
        EXPECT_TRUE(EtatModesLignes.PrescriptionEnModification);
        // In change mode this box holds the number of the prescription being changed, whatever its
        // name suggests.
        EXPECT_EQ(w.txtNumReglement->text(), QString::number(n));
        // The stored practitioner 2 is shown on two digits; after OK the row is expected to hold a
        // plain 2 again.
        EXPECT_EQ(w.lmcp->text(), QStringLiteral("02"));
        EXPECT_EQ(w.LmDate->text(), QStringLiteral("01/03/2024"));
        EXPECT_EQ(w.LmQuantite->text(), QStringLiteral("2"));
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("AMOXICILLINE 1 g"));
        EXPECT_EQ(w.LMposologie->text(), QStringLiteral("1 cp"));
        EXPECT_EQ(w.lmindication->caption(), QStringLiteral("Infection"));
        EXPECT_EQ(w.lmcontre_indic->caption(), QStringLiteral("Allergie à la penicilline"));
        EXPECT_EQ(w.LabelContreIndic->caption(), QStringLiteral("Allergie à la penicilline"));
        photo(w, QStringLiteral("LgMedic-modification"));
        w.LmQuantite->setText(QStringLiteral("3"));
        // The warning is asked for a change as well, not just for a new line: the drug shown still
        // matches the patient's first label.
        services.expectMsgBox(Alerte, vbYes);
        w.BTN_OK->click();
    });
    hb.Btn_Modif->click();
    // The flag has to be down once the window has closed, or the next opening would start in the
    // wrong mode.
    EXPECT_FALSE(EtatModesLignes.PrescriptionEnModification);
    EXPECT_EQ(nombrePrescriptions(), 1);
    // Read by the same number n as before: the change keeps the row's number, and the history row
    // found under that number follows with the new quantity.
    EXPECT_EQ(prescription(n).at("Quantité"), QStringLiteral("3"));
    EXPECT_EQ(prescription(n).at("NumPraticien"), QStringLiteral("2"));
    EXPECT_EQ(histo(n).at("Coefficient"), QStringLiteral("3"));
    EXPECT_EQ(nombreHistoPrescriptions(), 1);

    // The next opening adds a line.
    nouvelleLigne([&](LgMedic& w) {
        choisitMedicament(QStringLiteral("PARADOXE"), [&] { w.BTN_liste->click(); });
        w.BTN_OK->click();
    });
    EXPECT_EQ(nombrePrescriptions(), 2);

    // A change, "Autre M.", another drug, OK: one changed, one added.
    ASSERT_TRUE(choisit(hb, n, 3));
    // One opening with two kinds of save. "Autre M." rewrites line n with quantity 4 and ends the
    // change mode; the drug picked afterwards is therefore added by OK, taking the count from 2 to
    // 3.
    services.expectModal(QStringLiteral("LgMedic"), [&](Form& f) {
        auto& w = static_cast<LgMedic&>(f);
        w.LmQuantite->setText(QStringLiteral("4"));
        services.expectMsgBox(Alerte, vbYes);
        w.BTN_AUTREMEDIC->click();
        EXPECT_FALSE(EtatModesLignes.PrescriptionEnModification);
        choisitMedicament(QStringLiteral("PARACETAMOL 500 mg"), [&] { w.BTN_liste->click(); });
        w.BTN_OK->click();
    });
    // A double click on the selected grid row opens the same window as Btn_Modif. The signal is
    // emitted by hand, so the row has to be selected beforehand.
    emit hb.HistoGrid->dblClick();
    EXPECT_EQ(prescription(n).at("Quantité"), QStringLiteral("4"));
    EXPECT_EQ(nombrePrescriptions(), 3);
    EXPECT_EQ(nombreHistoPrescriptions(), 3);
}

// The grid is drawn from earlier data and can show a line that has since been deleted. Opening it
// must end with a message, no window, and both mode flags down.
TEST_F(FenetreLgMedic, ALineWhoseRowIsGoneIsRefusedWithoutWindow) {
    const long long n =
        ajoutePrescription(patient, QStringLiteral("20240301"), QStringLiteral("080000"), QStringLiteral("PARADOXE"));
    HistoBase& hb = principale();
    ASSERT_TRUE(choisit(hb, n, 3));
    // Runs after the line has been selected, so the grid still offers it while its row no longer
    // exists.
    executeSql(QStringLiteral("Prescriptions.mdb"), QStringLiteral("delete from Prescriptions"));
    services.expectMsgBox(QStringLiteral("Impossible de récupérer la ligne de prescription !"));
    hb.Btn_Modif->click();
    // Both flags outlive a refused opening because they are shared state, so the refusal has to
    // put them back itself.
    EXPECT_FALSE(EtatModesLignes.PrescriptionEnModification);
    EXPECT_FALSE(EtatModesLignes.ModificationLigneEnCours);
    EXPECT_FALSE(services.modalsShown().contains(QStringLiteral("LgMedic")));
}

// Simulates another writer between the loading of the window and OK. The save has to notice that
// the row is no longer the one it read, write nothing, and leave the other writer's result in
// place.
TEST_F(FenetreLgMedic, ALineChangedOrRemovedElsewhereSinceOpeningWritesNothing) {
    const long long n =
        ajoutePrescription(patient, QStringLiteral("20240301"), QStringLiteral("080000"), QStringLiteral("PARADOXE"));
    HistoBase& hb = principale();
    // The order of the two cases matters: both work on the same line n, so the update has to come
    // before the delete. The second case also needs the line to be still selectable after the
    // first refusal.
    const struct {
        const char* cas;
        QString sql;
    } cas[] = {
        {"changée", QStringLiteral("update Prescriptions set Quantité = '9' where NumPrescription = ?")},
        {"supprimée", QStringLiteral("delete from Prescriptions where NumPrescription = ?")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(choisit(hb, n, 3));
        services.expectModal(QStringLiteral("LgMedic"), [&](Form& f) {
            auto& w = static_cast<LgMedic&>(f);
            w.LmQuantite->setText(QStringLiteral("5"));
            // Runs with the window already filled, so what it holds is out of date by the time OK
            // is clicked.
            executeSql(QStringLiteral("Prescriptions.mdb"), c.sql, {n});
            services.expectMsgBox(QStringLiteral("rien n'a été enregistré"));
            w.BTN_OK->click();
            // This refusal closes the window, unlike a bad entry or a failed write, after which it
            // stays open with its values.
            EXPECT_FALSE(w.isVisible());
        });
        hb.Btn_Modif->click();
        EXPECT_FALSE(EtatModesLignes.PrescriptionEnModification);
        // The history row is expected to agree with the other writer: "9" after the update and no
        // row at all after the delete. The 5 typed here must appear in neither file.
        EXPECT_EQ(champ(histo(n), "Coefficient"), QString(c.cas) == "changée" ? QStringLiteral("9") : QString());
        EXPECT_NE(champ(prescription(n), "Quantité"), QStringLiteral("5"));
    }
    EXPECT_EQ(nombrePrescriptions(), 0);
}

// Each entry is put right before the next one is spoiled, so that the expected message can only
// come from the field under test. The order is drug, practitioner, quantity, date, and the line is
// finally abandoned with nothing stored.
TEST_F(FenetreLgMedic, BadEntriesAreRefusedWithTheirMessageAndNothingIsSaved) {
    nouvelleLigne([&](LgMedic& w) {
        // No drug.
        services.expectMsgBox(QStringLiteral("Vous devez choisir un médicament !"));
        w.BTN_OK->click();
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur de saisie"));
        choisitMedicament(QStringLiteral("PARADOXE"), [&] { w.BTN_liste->click(); });
        // A practitioner code that is no number from 1 to 20.
        for (const QString& code : {QStringLiteral("ab"), QStringLiteral("0"), QStringLiteral("21"), QString()}) {
            // 0 and 21 lie just outside the accepted range, "ab" is no number, and an empty code
            // is refused too. The clicks go to "Autre M." here, to show that it checks the entry
            // as OK does.
            w.lmcp->setText(code);
            services.expectMsgBox(QStringLiteral("Le code praticien n'est pas valide !"));
            w.BTN_AUTREMEDIC->click();
        }
        w.lmcp->setText(QStringLiteral("2"));
        // Quantities that are no quantities; the box takes four characters.
        for (const char* quantite : {"1e30", "'; D", "-1", "0", "1.5", "2 bt", ",5"}) {
            SCOPED_TRACE(quantite);
            // The decimal sign is the comma and needs a digit before it: "0,5" is accepted further
            // down, while "1.5" and ",5" are refused. Zero, a sign, an exponent and a unit are
            // refused as well.
            w.LmQuantite->setText(QString::fromUtf8(quantite));
            services.expectMsgBox(QStringLiteral("La quantité doit être un nombre (par exemple 2 ou 0,5) !"));
            w.BTN_OK->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur de saisie"));
            // The focus has to return to the quantity box, so that the user can correct the value
            // straight away.
            EXPECT_EQ(w.focusWidget(), w.LmQuantite->widget());
        }
        // A valid quantity again, without which the clicks below would stop at the quantity
        // message before reaching the date.
        w.LmQuantite->setText(QStringLiteral("0,5"));
        // Dates that are no dates: the prompts, 31 February.
        for (const QString& date : {QString(), QStringLiteral("31/02/2024"), QStringLiteral("12/1")}) {
            w.LmDate->setText(date);
            services.expectMsgBox(QStringLiteral("Vous devez saisir une date valide avant de valider la feuille!"));
            w.BTN_OK->click();
            EXPECT_TRUE(w.isVisible());
            // The date is checked in two places with different messages: by OK, and when the box
            // loses the focus. The handler is called directly and returns false for a bad date; it
            // gives true for 29/02/2024, as 2024 is a leap year.
            services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la Date !"));
            EXPECT_FALSE(w.LmDate_LostFocus());
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur de saisie"));
        }
        EXPECT_EQ(nombrePrescriptions(), 0);
        w.LmDate->setText(QStringLiteral("29/02/2024"));
        EXPECT_TRUE(w.LmDate_LostFocus());
        // Retour writes nothing.
        w.btn_anul->click();
    });
    EXPECT_EQ(nombrePrescriptions(), 0);
    EXPECT_EQ(nombreHistoPrescriptions(), 0);
}

// Checks names holding characters that have a meaning in SQL or in search patterns: the
// apostrophe, the percent sign and the star. They have to be searched as plain text and stored
// unchanged.
TEST_F(FenetreLgMedic, NamesWithApostrophesAndAccentsAreListedAndStoredExactly) {
    ajouteMedicament(
        {21, QStringLiteral("Huile d'œillet à l'eau"), 0, 0, QStringLiteral("Matin et soir"), {}, {}, {}, {}});
    ajouteMedicament({22, QStringLiteral("A%B pommade"), 0, 0, std::nullopt, {}, {}, {}, {}});
    ajouteMedicament({23, QStringLiteral("ABC*"), 0, 0, std::nullopt, {}, {}, {}, {}});
    nouvelleLigne([&](LgMedic& w) {
        QStringList liste;
        choisitMedicament(
            QStringLiteral("Huile d'œillet à l'eau"),
            [&] {
                // Typed, then the Enter key in the name box.
                w.LMnom->setText(QStringLiteral("huile d'Œ"));
                // The typed text has no line end this time, so it is the key event that opens the
                // picker. sendEvent delivers it at once, which keeps the opening inside the
                // callback of choisitMedicament.
                QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(w.LMnom->widget(), &entree);
            },
            &liste);
        EXPECT_EQ(liste, QStringList{QStringLiteral("Huile d'œillet à l'eau")});
        liste.clear();
        // Prepared by hand because choisitMedicament picks a drug, while this case has to cancel.
        // The list is read from row 1 on, below the heading.
        services.expectModal(QStringLiteral("FNOMMED"), [&](Form& f) {
            auto& p = static_cast<FNOMMED&>(f);
            // The line end that opened the picker is removed before the name is handed over,
            // leaving just "a%".
            EXPECT_EQ(p.txtNomMedic->text(), QStringLiteral("a%"));
            for (int r = 1; r < p.ListeMedicament->rows(); ++r) liste << p.ListeMedicament->textMatrix(r, 0);
            p.btn_annul->click();
        });
        w.LMnom->setText(QStringLiteral("a%\r\n"));
        // Were the percent sign taken as a wildcard, "ABC*" and AMOXICILLINE would be listed too,
        // since both begin with an A.
        EXPECT_EQ(liste, QStringList{QStringLiteral("A%B pommade")});
        // The picker's cancel leaves the line as it was.
        EXPECT_EQ(w.LMnom->text(), QString());
        // Typed in full and without a line end, so no picker opens. OK accepts a name entered this
        // way, and the row has to hold it letter for letter.
        w.LMnom->setText(QStringLiteral("Huile d'œillet à l'eau"));
        w.BTN_OK->click();
    });
    EXPECT_EQ(prescription(dernierePrescription()).at("Libellé"), QStringLiteral("Huile d'œillet à l'eau"));
}

// The sheet can be reached from the line window and from the main window. From the line window it
// opens whether or not the line was saved; what changes is the list and whether the line window is
// still loaded underneath.
TEST_F(FenetreLgMedic, OrdonOpensTheSheetWithTodaysLinesAfterOkAndAfterNo) {
    // A line dated the day before, which must stay out of the lists read below.
    ajoutePrescription(patient, QStringLiteral("20240314"), QStringLiteral("080000"), QStringLiteral("HIER"));
    ajoutePrescription(patient, QStringLiteral("20240315"), QStringLiteral("080000"), QStringLiteral("PARADOXE"));
    HistoBase& hb = principale();
    QStringList liste;
    // Queues the next opening of the sheet and records its list. The inner callback takes
    // ligneOuverte by value, because it runs after this lambda has returned and a reference to the
    // parameter would then be dangling.
    auto feuille = [&](bool ligneOuverte) {
        services.expectModal(QStringLiteral("Lmedic"), [&, ligneOuverte](Form& f) {
            auto& o = static_cast<Lmedic&>(f);
            // Emptied at each opening, so that the list compared afterwards belongs to the latest
            // sheet alone.
            liste.clear();
            for (int i = 0; i < o.medicaimpr->listCount(); ++i) liste << o.medicaimpr->list(i);
            EXPECT_EQ(o.LabelNomPatient->caption(), QStringLiteral("Contre Indication de ") + hb.lblPatient->caption());
            EXPECT_EQ(o.LabelContreIndic->caption(), QStringLiteral("Allergie à la penicilline"));
            EXPECT_EQ(o.LabelContreIndic4->caption(), QStringLiteral("Asthme"));
            // Over the line window when it stayed open.
            EXPECT_EQ(registre->isLoaded<LgMedic>(), ligneOuverte);
            o.btn_sortie->click();
        });
    };
    nouvelleLigne([&](LgMedic& w) {
        // No to the warning: nothing saved, the sheet all the same, the line window still open.
        choisitMedicament(QStringLiteral("AMOXICILLINE 1 g"), [&] { w.BTN_liste->click(); });
        services.expectMsgBox(QStringLiteral("Attention vous allez prescrire"), vbNo);
        feuille(true);
        w.BTN_ordo->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(liste, QStringList{QStringLiteral("PARADOXE")});
        // OK saves and closes, then the sheet lists today's lines with the new one.
        choisitMedicament(QStringLiteral("PARACETAMOL 500 mg"), [&] { w.BTN_liste->click(); });
        // The line window has to be unloaded before the sheet appears, not after the sheet is
        // closed, which is why false is passed.
        feuille(false);
        w.BTN_ordo->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(liste, (QStringList{QStringLiteral("PARADOXE"), QStringLiteral("PARACETAMOL 500 mg")}));
    // The main window's Ordo. opens the same sheet.
    feuille(false);
    hb.Btn_Ordo->click();
    EXPECT_EQ(liste, (QStringList{QStringLiteral("PARADOXE"), QStringLiteral("PARACETAMOL 500 mg")}));
}

// The stored line keeps its own drug name, so it can be opened and saved even when no drug of that
// name is on file. The drug number and the contra-indication labels then stay empty.
TEST_F(FenetreLgMedic, ALineOfADrugGoneFromTheFileOpensWithItsValuesAndNoDrugLabel) {
    const long long n = ajoutePrescription(patient, QStringLiteral("20240301"), QStringLiteral("080000"),
                                           QStringLiteral("RETIRÉ DU FICHIER"), QStringLiteral("1"), 4);
    HistoBase& hb = principale();
    ASSERT_TRUE(choisit(hb, n, 3));
    services.expectModal(QStringLiteral("LgMedic"), [&](Form& f) {
        auto& w = static_cast<LgMedic&>(f);
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("RETIRÉ DU FICHIER"));
        EXPECT_EQ(w.lmcp->text(), QStringLiteral("04"));
        EXPECT_EQ(w.txtNumMedic->text(), QString());
        for (Label* l : {w.lmcontre_indic, w.lmcontre_indic2, w.lmcontre_indic3, w.lmcontre_indic4})
            EXPECT_EQ(l->caption(), QString());
        // No warning is queued: with the drug's labels empty there is nothing to compare with the
        // patient's. The line is rewritten in place, so the count stays at 1 and practitioner 4 is
        // kept.
        w.BTN_OK->click();
    });
    emit hb.HistoGrid->dblClick();
    EXPECT_EQ(nombrePrescriptions(), 1);
    EXPECT_EQ(prescription(n).at("NumPraticien"), QStringLiteral("4"));
}

// The line and its history row have to be written together or not at all. The fault hits the
// second of the two writes, when the first has already been done and has to be undone.
TEST_F(FenetreLgMedic, AFailedWriteIsToldAndLeavesNeitherRowNorHistoryRow) {
    nouvelleLigne([&](LgMedic& w) {
        choisitMedicament(QStringLiteral("PARADOXE"), [&] { w.BTN_liste->click(); });
        w.LmQuantite->setText(QStringLiteral("2"));
        // The history file refuses the history row, written after the line: the unit keeps neither.
        {
            Database db(common::CheminActesEffectues());
            // Makes inserts into AffichageHisto fail with the text "refus". It is planted after
            // the window has been filled, and the connection used for it goes out of scope before
            // OK is clicked.
            platform::db::faults::plant(db, {QStringLiteral("AffichageHisto"), platform::db::faults::Write::Insert, {}, {},
                                             0, QStringLiteral("refus")});
        }
        services.expectMsgBox(QStringLiteral("La ligne de prescription n'a pas été enregistrée"));
        w.BTN_OK->click();
        // The window stays open with the drug and quantity, so that the user can try again without
        // entering the line anew.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.LMnom->text(), QStringLiteral("PARADOXE"));
        EXPECT_EQ(w.LmQuantite->text(), QStringLiteral("2"));
        w.btn_anul->click();
    });
    EXPECT_EQ(nombrePrescriptions(), 0);
    EXPECT_EQ(nombreHistoPrescriptions(), 0);
}
