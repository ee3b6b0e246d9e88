// The medical-file window on a new practice: saving stores the file and closes the window; a refused
// save tells why and keeps what was typed.
#include "patient/fdossier.h"

#include "platform/db/Database.h"
#include "tests/support/PracticeTest.h"

using patient::fdossier;

using namespace platform::ui;
using platform::Variant;
using platform::db::Database;

namespace {

// Gives each test a stored patient, Paul DURAND, and works the window directly. In this window
// Image2 saves and Image1 prints.
class FdossierWindow : public testsupport::WindowPracticeTest<> {
protected:
    long long patient = 0;
    void SetUp() override {
        WindowPracticeTest::SetUp();
        patient = testsupport::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"));
    }
    // Reads from Ordonnances.mdb through a connection of its own, so it sees what was stored even
    // after the window is gone. The single parameter of the query is the patient number.
    static Variant valeur(const QString& sql, long long patient) {
        Database db(testsupport::CabinetNeuf::fichier(QStringLiteral("Ordonnances.mdb")));
        return db.scalar(sql, {Variant(patient)});
    }
};

}  // namespace

TEST_F(FdossierWindow, SavingStoresTheTrimmedFileAndCloses) {
    fdossier& d = form<fdossier>();
    d.NumPatient->setText(QString::number(patient));
    // The outer spaces are there to be removed: "  Asthme " must be stored as "Asthme".
    d.Zantm->setText(QStringLiteral("  Asthme "));
    d.Zdivers->setText(QStringLiteral("Porte un stimulateur"));
    d.listecontreindic2->addItem(QStringLiteral("Grossesse"));  // the opener fills the practice list
    d.listecontreindic2->setText(QStringLiteral("Grossesse"));
    d.Image2->click();
    // The save has unloaded the window, so `d` must not be used from here on. The checks go
    // through the base.
    EXPECT_FALSE(registre().isLoaded<fdossier>());
    EXPECT_EQ(valeur(QStringLiteral("select Antecedant from Antecedants where NumPatient = ?"), patient).toText(),
              "Asthme");
    EXPECT_EQ(valeur(QStringLiteral("select Divers from Divers where NumPatient = ?"), patient).toText(),
              "Porte un stimulateur");
    // The first contraindication was left unset and is stored as one space, not as an empty text.
    // The choice made in the second list goes to ContreIndication2.
    EXPECT_EQ(
        valeur(QStringLiteral("select ContreIndication from ContreIndication where NumPatient = ?"), patient).toText(),
        " ");
    EXPECT_EQ(
        valeur(QStringLiteral("select ContreIndication2 from ContreIndication where NumPatient = ?"), patient).toText(),
        "Grossesse");
}

TEST_F(FdossierWindow, ARefusedSaveSaysWhyAndKeepsWhatWasTyped) {
    fdossier& d = form<fdossier>();
    // Not a number, so the save has no patient to write under and must fail.
    d.NumPatient->setText(QStringLiteral("abc"));
    d.Zantm->setText(QStringLiteral("Asthme"));
    services->expectMsgBox(QStringLiteral("Le dossier médical n'a pas pu être enregistré"));
    d.Image2->click();
    // Fatal, because the next line reads a box of the window, which must still be loaded.
    ASSERT_TRUE(registre().isLoaded<fdossier>());
    EXPECT_EQ(d.Zantm->text(), "Asthme");
    EXPECT_EQ(valeur(QStringLiteral("select count(*) from Antecedants where NumPatient = ?"), patient).toLong(), 0);
}

TEST_F(FdossierWindow, PrintingSaysItIsNotAvailableAndKeepsTheEdits) {
    fdossier& d = form<fdossier>();
    d.Zantm->setText(QStringLiteral("Asthme"));
    services->expectMsgBox(
        QStringLiteral("Impression non utilisable !\nCette partie sera développée ultèrieurement...\n"
                       "Veuillez nous en excuser."));
    d.Image1->click();
    // The text alone was matched when the box was queued. Its title and button style are checked
    // here on the last box shown.
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Message KORSA"));
    EXPECT_EQ(services->shownBoxes().back().style, vbOKOnly);
    ASSERT_TRUE(registre().isLoaded<fdossier>());
    EXPECT_EQ(d.Zantm->text(), "Asthme");
}

// A has Paul's medical file open; another workstation saves his antecedents; A types other notes
// and saves: the antecedents are kept, nothing of A's is written, A is told and shown the file as now
// stored; saved again, A's notes go in beside them.
TEST_F(FdossierWindow, AFileSavedOnAnotherWorkstationSinceItWasShownIsNotOverwritten) {
    const common::NumeroPatient n = testsupport::NumeroPatientTest(patient);
    fdossier& d = form<fdossier>();
    // The window receives the file as stored at this moment. The save compares with this state to
    // notice a change made since.
    d.affiche(patient::LitDossierMedical(n), n);
    // Plays the other workstation: it writes straight to the base, and the open window is not
    // told.
    patient::EnregistreDossierMedical(n, QStringLiteral("Diabète"), QString(), {});
    d.Zdivers->setText(QStringLiteral("Anxieux"));
    services->expectMsgBox(
        QStringLiteral("Le dossier médical de ce patient a été modifié sur un autre poste depuis "
                       "son affichage : rien n'a été enregistré"));
    d.Image2->click();
    ASSERT_TRUE(services->verify());
    ASSERT_TRUE(registre().isLoaded<fdossier>());
    // Nothing of the refused save may have gone in, not even the notes, which the other
    // workstation had left empty.
    EXPECT_EQ(valeur(QStringLiteral("select Divers from Divers where NumPatient = ?"), patient).toText(), "");
    // The window now shows the stored file, so "Anxieux" is gone from its box and has to be typed
    // again. The second save passes because what was shown is once more what is stored.
    EXPECT_EQ(d.Zantm->text(), "Diabète");
    EXPECT_EQ(d.Zdivers->text(), "");
    d.Zdivers->setText(QStringLiteral("Anxieux"));
    d.Image2->click();
    EXPECT_FALSE(registre().isLoaded<fdossier>());
    EXPECT_EQ(valeur(QStringLiteral("select Antecedant from Antecedants where NumPatient = ?"), patient).toText(),
              "Diabète");
    EXPECT_EQ(valeur(QStringLiteral("select Divers from Divers where NumPatient = ?"), patient).toText(), "Anxieux");
}
