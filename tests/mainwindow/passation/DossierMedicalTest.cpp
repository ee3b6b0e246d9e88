// The medical file from the main window: its indicators, opening and saving the file, and the
// standard list of contra-indications.
#include "PassationFixture.h"

#include "mainwindow/Passation.h"
#include "patient/fdossier.h"

using mainwindow::HistoBase;
using patient::fdossier;

using namespace passationtest;
using namespace platform::ui;

namespace {

// Stores a patient's history, other notes and contra-indications directly in Ordonnances.mdb, then
// checks what the main window and the fdossier form make of them. The main window sums the file up
// in the Antecedants caption and the HistoCiAm labels; clicking that indicator, or calling
// AfficheDossierMedical, opens the form. Inside the form, Image2 saves and Image3 leaves without
// saving. The choices offered for contra-indications belong to a separate list in Medicaments.mdb,
// which the last test empties and fills again. Rows meant to be seen at start are inserted before
// ouvre.
const QString kMedicaux = QStringLiteral("Voir antécédents médicaux");
const QString kDivers = QStringLiteral("Voir antécédents divers");

void antecedent(long long patient, const QString& texte) {
    execute(QStringLiteral("Ordonnances.mdb"),
            QStringLiteral("insert into Antecedants (NumPatient, Antecedant) values (?, ?)"), {patient, texte});
}
void divers(long long patient, const QString& texte) {
    execute(QStringLiteral("Ordonnances.mdb"), QStringLiteral("insert into Divers (NumPatient, Divers) values (?, ?)"),
            {patient, texte});
}
// Writes one row with four columns. QStringList::value gives an empty string past the end of the
// list, so a shorter list is accepted. Callers pass " " where they want a stored blank, which is a
// different value from an empty string.
void contreIndications(long long patient, const QStringList& ci) {
    execute(QStringLiteral("Ordonnances.mdb"),
            QStringLiteral(
                "insert into ContreIndication (NumPatient, ContreIndication, ContreIndication2, ContreIndication3, "
                "ContreIndication4) values (?, ?, ?, ?, ?)"),
            {patient, ci.value(0), ci.value(1), ci.value(2), ci.value(3)});
}
QStringList entrees(const ComboBox& c) {
    QStringList l;
    for (int i = 0; i < c.listCount(); ++i) l << c.list(i);
    return l;
}

}  // namespace

using MedicalFile = MainWindow;

TEST_F(MedicalFile, IndicatorsReadTheStoredFileTrimmedAndFourBlanksAreNoContraIndication) {
    // With four blanks and no history, patient A has only the other notes, so the caption is the
    // one for notes. Were a blank taken for a contra-indication, the medical caption would show
    // instead.
    contreIndications(patientA, {" ", " ", " ", " "});
    divers(patientA, QStringLiteral("  Diabète  "));
    // Patient B's only entry is in the second column, so looking at the first column alone would
    // miss it.
    contreIndications(patientB, {" ", "Grossesse", " ", " "});
    HistoBase& h = ouvre();
    EXPECT_EQ(h.Antecedants->caption(), kDivers);
    EXPECT_EQ(h.Antecedants->backColor(), 0xFF00FF);
    EXPECT_EQ(h.HistoCiAm(0)->caption(), "");
    EXPECT_EQ(h.HistoCiAm(1)->caption(), "Diabète");

    h.ChangePatientEnCours(testsupport::NumeroPatientTest(patientB));
    // The medical caption comes from the contra-indication alone, as patient B has no text for
    // either label.
    h.MajIndicateursMedicaux(common::VarianteIndicateurs::Complete);
    EXPECT_EQ(h.Antecedants->caption(), kMedicaux);
    EXPECT_EQ(h.HistoCiAm(0)->caption(), "");
    EXPECT_EQ(h.HistoCiAm(1)->caption(), "");
    // Same patient and same rows, but this variant leaves contra-indications out. Nothing remains
    // to signal, so the caption is emptied and both colours become white.
    h.MajIndicateursMedicaux(common::VarianteIndicateurs::SansContreIndications);
    EXPECT_EQ(h.Antecedants->caption(), "");
    EXPECT_EQ(h.Antecedants->backColor(), 0xFFFFFF);
    EXPECT_EQ(h.Antecedants->foreColor(), 0xFFFFFF);
}

TEST_F(MedicalFile, OpensWithTheFileSelectsListEntriesAndSavesBlanksForEmptyOnes) {
    antecedent(patientA, QStringLiteral("  Asthme "));
    divers(patientA, QStringLiteral("Diabète"));
    // Entry 2 was renamed in the practice list since it was chosen; entry 4 is empty.
    contreIndications(patientA, {"Grossesse", "Ancien texte", " ", ""});
    HistoBase& h = ouvre();
    h.show();
    // Puts the window in the open-acts view first; without this, the check for "Tous" inside the
    // form would prove nothing.
    h.cmdActesEncoursClick();
    ASSERT_EQ(h.cmdActesEncours->caption(), "En cours");

    services.expectModal(QStringLiteral("fdossier"), [&](Form& f) {
        auto& d = static_cast<fdossier&>(f);
        EXPECT_EQ(h.cmdActesEncours->caption(), "Tous");  // the open-acts view was left first
        EXPECT_EQ(d.Zantm->text(), "Asthme");
        EXPECT_EQ(d.Zdivers->text(), "Diabète");
        const QStringList l = entrees(*d.listecontreindic);
        // An empty entry comes first, followed by 17 texts. Selecting entry 0 is how a list says
        // that no contra-indication is chosen.
        ASSERT_EQ(l.size(), 18);
        EXPECT_EQ(l.first(), "");
        EXPECT_EQ(entrees(*d.listecontreindic4), l);
        EXPECT_EQ(d.listecontreindic->text(), "Grossesse");
        // Three different stored values end on the empty entry: a text that is no longer in the
        // list, a blank and an empty string.
        for (int k = 2; k <= 4; ++k) {
            EXPECT_EQ(d.liste(k)->listIndex(), 0);
            EXPECT_EQ(d.liste(k)->text(), "");
        }
        d.Zantm->setText(QStringLiteral(" Asthme, pénicilline "));
        d.listecontreindic3->setText(QStringLiteral("Ulcère"));
        d.Image2->click();
    });
    h.Antecedants->click();

    Database db(fichiers(QStringLiteral("Ordonnances.mdb")));
    EXPECT_EQ(db.scalar(QStringLiteral("select Antecedant from Antecedants where NumPatient = ?"), {patientA}).toText(),
              "Asthme, pénicilline");
    Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication where NumPatient = ?"), {patientA});
    // The existing row is reused or replaced; saving must not leave a second one for the patient.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("ContreIndication")).toText(), "Grossesse");
    // "Ancien texte" matched no entry, so its list stood on the empty one and saving writes a
    // blank over the old text.
    EXPECT_EQ(rs.field(QStringLiteral("ContreIndication2")).toText(), " ");
    EXPECT_EQ(rs.field(QStringLiteral("ContreIndication3")).toText(), "Ulcère");
    EXPECT_EQ(rs.field(QStringLiteral("ContreIndication4")).toText(), " ");
    // The label is up to date as soon as the form closes, with no call to MajIndicateursMedicaux
    // from the test.
    EXPECT_EQ(h.HistoCiAm(0)->caption(), "Asthme, pénicilline");
    EXPECT_FALSE(registre->isLoaded<fdossier>());
}

TEST_F(MedicalFile, PatientWithoutAFileOpensEmptyAndSavingCreatesItsRows) {
    HistoBase& h = ouvre();
    EXPECT_EQ(h.Antecedants->caption(), "");
    services.expectModal(QStringLiteral("fdossier"), [&](Form& f) {
        auto& d = static_cast<fdossier&>(f);
        EXPECT_EQ(d.Zantm->text(), "");
        EXPECT_EQ(d.Zdivers->text(), "");
        // With no row for the patient, nothing is selected at all (-1). This differs from a row
        // holding blanks, where entry 0 is selected.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(d.liste(k)->listIndex(), -1);
        d.Zdivers->setText(QStringLiteral("Porte un stimulateur"));
        d.Image2->click();
    });
    h.Btn_dOSSIER->click();  // the empty indicator opens the same file
    EXPECT_EQ(h.Antecedants->caption(), kDivers);
    // Only the notes were filled in, yet saving also creates the contra-indication row, and
    // exactly one.
    EXPECT_EQ(valeur(QStringLiteral("Ordonnances.mdb"),
                     QStringLiteral("select count(*) from ContreIndication where NumPatient = ?"), {patientA})
                  .toLong(),
              1);

    // Closed without saving: nothing changes.
    services.expectModal(QStringLiteral("fdossier"), [&](Form& f) {
        auto& d = static_cast<fdossier&>(f);
        EXPECT_EQ(d.Zdivers->text(), "Porte un stimulateur");
        // Clears the notes and leaves through Image3; the text read back afterwards must be the
        // one saved the first time.
        d.Zdivers->setText(QString());
        d.Image3->click();
    });
    h.AfficheDossierMedical();
    EXPECT_EQ(valeur(QStringLiteral("Ordonnances.mdb"),
                     QStringLiteral("select Divers from Divers where NumPatient = ?"), {patientA})
                  .toText(),
              "Porte un stimulateur");
}

// A new practice has no patient, yet its settings name patient 1: the header shows no one, the file
// opens empty and saving writes nothing (the first patient created later must not inherit it).
TEST_F(MedicalFile, NoPatientInHandOpensAnEmptyFileThatCannotBeSaved) {
    // The patients are removed before the window is created, so it starts with no one to show.
    execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat"));
    HistoBase& h = ouvre();
    EXPECT_EQ(h.lblPatient->caption(), QString());
    services.expectModal(QStringLiteral("fdossier"), [&](Form& f) {
        auto& d = static_cast<fdossier&>(f);
        EXPECT_EQ(d.Zantm->text(), "");
        d.Zantm->setText(QStringLiteral("Asthme"));
        // The message must be expected before Image2 is clicked. The refused save leaves the form
        // open, so the script has to close it with Image3.
        services.expectMsgBox(QStringLiteral("Aucun patient n'est sélectionné."));
        d.Image2->click();
        EXPECT_TRUE(d.isLoaded());  // what was typed stays on screen
        d.Image3->click();
    });
    h.AfficheDossierMedical();
    // Counts whole tables rather than one patient's rows, so a row saved under an unexpected
    // number would be found too. The table name is put into the text because SQL parameters can
    // only stand for values.
    for (const char* table : {"Antecedants", "Divers", "ContreIndication"})
        EXPECT_EQ(
            valeur(QStringLiteral("Ordonnances.mdb"), QStringLiteral("select count(*) from %1").arg(table)).toLong(), 0)
            << table;
}

TEST_F(MedicalFile, StandardContraIndicationsGoIntoAnEmptyListOnly) {
    HistoBase& h = ouvre();
    // This table shares its name with the one in Ordonnances.mdb but holds the choices offered,
    // not what a patient has.
    execute(QStringLiteral("Medicaments.mdb"), QStringLiteral("delete from ContreIndication"));
    h.RemplitContreIndic();
    {
        // The inner block ends the life of the connection and the recordset before the next delete
        // runs on the same database.
        Database db(fichiers(QStringLiteral("Medicaments.mdb")));
        Recordset rs = db.openRecordset(QStringLiteral("select * from ContreIndication order by NumContreIndication"));
        QStringList textes;
        long long attendu = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // The counter is raised before it is compared, so the numbers must run 1, 2, 3 up to
            // 17 with no gap.
            EXPECT_EQ(rs.field(QStringLiteral("NumContreIndication")).toLong(), ++attendu);
            textes << rs.field(QStringLiteral("ContreIndication")).toText();
        }
        ASSERT_EQ(textes.size(), 17);
        EXPECT_EQ(textes.first(), "Allergie à la penicilline");
        EXPECT_EQ(textes[7], "Hypersensbilité aux tetracycline");
        EXPECT_EQ(textes.last(), "Alcoolisme");
        EXPECT_EQ(textes, mainwindow::ContreIndicationsStandard());
    }
    // Keeps entry 1 only. A single remaining row is enough for the fill to be refused: the
    // function returns false and the count stays at 1.
    execute(QStringLiteral("Medicaments.mdb"),
            QStringLiteral("delete from ContreIndication where NumContreIndication > 1"));
    EXPECT_FALSE(mainwindow::RemplitContreIndicStandard());
    EXPECT_EQ(
        valeur(QStringLiteral("Medicaments.mdb"), QStringLiteral("select count(*) from ContreIndication")).toLong(), 1);
}
