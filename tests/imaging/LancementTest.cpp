// The imaging launch through the main window: the preparation, the dispatch of both windows, one
// launch at a time, the négatoscope and the panoramic program.
#include "ImagerieFixture.h"

#include "imaging/Etat.h"
#include "imaging/Megatoscope.h"
#include "imaging/TableImagerie.h"
#include "platform/db/Faults.h"
#include "platform/fs/SharedFile.h"
#include "tests/support/Cabinet.h"

using namespace imagerietest;
using platform::ui::Form;
using platform::ui::WindowStyle;

namespace {

using ImagerieLancement = Imagerie;

// 0 and 7 lie within the table but have no branch, 21 and -1 lie outside it, and null is no choice
// at all. The checks come after the loop, so a start or box caused by any of the five clicks would
// show. The two files are those that choices 1 and 10 write for their programs.
TEST_F(ImagerieLancement, ChoicesWithoutABranchStartAndWriteNothing) {
    ouvre();
    for (const Variant& choix : {Variant(0), Variant(7), Variant(21), Variant(-1), Variant::null()}) {
        reglePraticien(choix, QString());
        emit h->Btn_ImageX->click();
    }
    EXPECT_TRUE(services.starts().empty());
    EXPECT_TRUE(services.shownBoxes().empty());
    EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("c:\\tag.pth")));
    EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("c:\\Dexis\\XPATINF.0")));
}

TEST_F(ImagerieLancement, AChoiceStoredAsTextRunsItsBranchAndTheFolderGetsItsBackslash) {
    ouvre();
    const std::pair<const char*, const char*> dossiers[] = {
        {"", "c:\\\\Mediadent.exe"}, {"D:\\Img", "D:\\Img\\\\Mediadent.exe"}, {"D:\\Img\\", "D:\\Img\\\\Mediadent.exe"}};
    for (const auto& [dossier, programme] : dossiers) {
        reglePraticien(QStringLiteral("19"), QString::fromUtf8(dossier));
        emit h->Btn_ImageX->click();
        ASSERT_FALSE(services.starts().empty());
        EXPECT_EQ(services.starts().back().program, QString::fromUtf8(programme));
        // The birth date 01/02/1965 set by ouvre() loses its slashes: /B01021965. Only the last
        // argument is checked.
        EXPECT_EQ(services.starts().back().arguments.back(), QStringLiteral("/B01021965"));
    }
}

// Choice 7 has no branch, so the return to the whole history can only come from the preparation
// that precedes the dispatch. Both the button's caption and the session's view must change, as
// they are separate states.
TEST_F(ImagerieLancement, TheOpenActsViewGoesBackToTheWholeHistoryFirst) {
    ouvre();
    reglePraticien(7, QString());
    h->cmdActesEncoursClick();
    ASSERT_EQ(h->cmdActesEncours->caption(), QStringLiteral("En cours"));
    emit h->Btn_ImageX->click();
    EXPECT_EQ(h->cmdActesEncours->caption(), QStringLiteral("Tous"));
    EXPECT_EQ(common::session().vueActes, common::VueActes::Tous);
    EXPECT_TRUE(services.starts().empty());
}

TEST_F(ImagerieLancement, TheCameraTakesItsOwnSettingsAndNeverTheImagingOnes) {
    ouvre();
    // Its picture says what a click does.
    EXPECT_TRUE(h->PictureCamera->hasPicture());
    EXPECT_TRUE(h->PictureCamera->toolTipText().startsWith(QStringLiteral("Caméra")));
    // Imaging is set to 18 and the camera to null: a start here would mean that the camera had
    // fallen back on the imaging choice.
    reglePraticien(18, QString(), Variant::null(), Variant::null());
    emit h->PictureCamera->click();
    EXPECT_TRUE(services.starts().empty());
    // The reverse case: imaging has no branch and the camera has 18, so the single start must come
    // from the camera's own settings.
    reglePraticien(0, QString(), 18, QStringLiteral(" "));
    emit h->PictureCamera->click();
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].program, QStringLiteral("C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe"));
}

// A folder of one blank counts as empty and gives c:\, the same path as an empty imaging folder.
// Choice 19 is used because its program's path is built from the folder, while that of 18 is
// fixed.
TEST_F(ImagerieLancement, ABlankCameraFolderGivesTheDriveRoot) {
    ouvre();
    reglePraticien(0, QString(), 19, QStringLiteral(" "));
    emit h->PictureCamera->click();
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].program, QStringLiteral("c:\\\\Mediadent.exe"));
}

// Choice 18 would start a program if its branch were reached, so the empty list of starts shows
// that each failure stopped the launch earlier.
TEST_F(ImagerieLancement, PreparationFailuresAreToldAndNoBranchRuns) {
    ouvre();
    reglePraticien(18, QString());
    // No current patient: refused before anything.
    h->OubliePatientEnCours();
    services.expectMsgBox(QStringLiteral("Il n'y a de patient sélectionné !"));
    emit h->Btn_ImageX->click();
    // The settings database cannot be read.
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(123));
    // The settings are written before this, as they could not be saved once the database is gone.
    // 3024 is Jet's error for a file not found.
    platform::db::faults::remove(common::BasesPoste::Param());
    services.expectMsgBox(QStringLiteral("Erreur n° : 3024"));
    emit h->Btn_ImageX->click();
    EXPECT_TRUE(services.starts().empty());
    EXPECT_TRUE(services.verify());
}

// A patient number past 32 bits, which a file may hold (the server's counters are Jet's, of 32 bits).
TEST_F(ImagerieLancement, APatientNumberPastThirtyTwoBitsIsRefusedOnFiles) {
    ouvre();
    reglePraticien(18, QString());
    // 4294967296 is 2 to the power 32, one more than the largest unsigned 32-bit value. Cut to 32
    // bits it would become 0, so the box must show the whole number.
    testsupport::ajoutePatient(QStringLiteral("GRAND"), QStringLiteral("Numéro"), QStringLiteral("01/01/1990"),
                               4294967296LL);
    // Made current by the header alone: his history cannot be rebuilt (its parameter table takes 32 bits).
    h->PosePatientEnCours(common::LitPatientLu(testsupport::NumeroPatientTest(4294967296LL)));
    services.expectMsgBox(QStringLiteral("Type incompatible : le n° de patient « 4294967296 » n'est pas un nombre."));
    emit h->Btn_ImageX->click();
    EXPECT_TRUE(services.starts().empty());
    EXPECT_TRUE(services.verify());
}

// The first launch is kept open by the box about the busy file, and both buttons are clicked from
// inside that box. Imaging has 10 and the camera 18, so a second launch let through by either
// button would have a branch to run.
TEST_F(ImagerieLancement, OneLaunchAtATimeWaitsIncluded) {
    ouvre();
    reglePraticien(10, QString(), 18, QString());
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\Dexis")));
    // Known contents, so that the check after the failed launch can tell an untouched file from a
    // rewritten one.
    ASSERT_EQ(platform::fs::replaceSharedFile(QStringLiteral("c:\\Dexis\\XPATINF.0"), "avant"),
              platform::fs::SharedWrite::Written);
    {
        // The file is held for reading until the end of this block, which makes the launch's write
        // fail; the last click needs it released.
        const platform::fs::SharedReadHold tenu(QStringLiteral("c:\\Dexis\\XPATINF.0"));
        ASSERT_TRUE(tenu.held());
        services.expectMsgBox(QStringLiteral("Le patient n'a pas été transmis à Dexis : le fichier XPATINF.0 reste occupé."),
                              [&] {
                                  // Runs while the box is displayed, so the launch is still in
                                  // progress and the two clicks below must do nothing.
                                  EXPECT_TRUE(imaging::LancementEnCours());
                                  emit h->Btn_ImageX->click();
                                  emit h->PictureCamera->click();
                                  return platform::ui::vbOK;
                              });
        emit h->Btn_ImageX->click();
    }
    EXPECT_TRUE(services.starts().empty());
    EXPECT_EQ(lit(QStringLiteral("c:\\Dexis\\XPATINF.0")), QByteArray("avant"));
    // A failed launch must clear the flag too, or every later click would be ignored.
    EXPECT_FALSE(imaging::LancementEnCours());
    // Let go: the next click hands the patient over.
    emit h->Btn_ImageX->click();
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].arguments, QStringList{QStringLiteral("123")});
    // The surname stays as stored, the first name is put in capitals, the year is cut to two
    // digits, and the number is followed by the practitioner's code: (123/01).
    EXPECT_TRUE(lit(QStringLiteral("c:\\Dexis\\XPATINF.0")).startsWith("\"BLANC, LUCIE 01.02.65 (123/01)\"\r\n"));
}

// The same choice 19 is tried both ways in the small window: the camera runs it, the imaging
// button ignores it.
TEST_F(ImagerieLancement, The800x600WindowsButtonLeaves19And20InertAndItsCameraServesEveryChoice) {
    ouvre(QSize(800, 600));
    ASSERT_TRUE(h->estEcran800());
    reglePraticien(18, QString(), 19, QStringLiteral("D:\\Cam"));
    // The camera picture says what it does, and does it: its own settings, whatever the window.
    EXPECT_TRUE(h->PictureCamera->hasPicture());
    emit h->PictureCamera->click();
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].program, QStringLiteral("D:\\Cam\\\\Mediadent.exe"));
    emit h->Btn_ImageX->click();
    ASSERT_EQ(services.starts().size(), 2u);
    EXPECT_EQ(services.starts()[1].program, QStringLiteral("C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe"));
    // The count must stay at the two starts already made, one by the camera and one by the button.
    for (int choix : {19, 20}) {
        reglePraticien(choix, QString());
        emit h->Btn_ImageX->click();
    }
    EXPECT_EQ(services.starts().size(), 2u);
    // The table agrees: the 800x600 window serves 1 to 6 and 8 to 18.
    for (int c = 0; c <= 20; ++c)
        EXPECT_EQ(imaging::TableImagerie()[std::size_t(c)].histo2, (c >= 1 && c <= 6) || (c >= 8 && c <= 18)) << c;
}

TEST_F(ImagerieLancement, TheNegatoscopeIsAWhiteModalWindowOverTheScreenThatCannotBeMoved) {
    ouvre();
    ASSERT_TRUE(h->menumegatoscope->enabled());
    ASSERT_TRUE(h->Btn_ImageX->enabled());
    bool vu = false;
    // The function runs while the modal window is open, since the click does not return until it
    // is closed; vu proves that it ran, as its checks would otherwise be skipped silently.
    services.expectModal(QStringLiteral("Megatoscope"), [&](Form& f) {
        vu = true;
        EXPECT_EQ(f.caption(), QStringLiteral("Mégatoscope"));
        EXPECT_EQ(f.backColor(), 0xFFFFFF);
        EXPECT_EQ(f.windowState(), 2);
        EXPECT_FALSE(f.hasMinButton());
        EXPECT_FALSE(f.hasMaxButton());
        EXPECT_FALSE(f.moveable());
        EXPECT_TRUE(f.isModal());
        // Ends the modal display so that the menu click can return.
        f.unload();
    });
    emit h->menumegatoscope->click();
    EXPECT_TRUE(vu);
    // The main window answers again.
    reglePraticien(18, QString());
    // A start here shows that closing the modal window gave the main window its input back.
    emit h->Btn_ImageX->click();
    EXPECT_EQ(services.starts().size(), 1u);
}

// Choice 0 has no branch, 10 is Dexis and null is unset, yet the three clicks give three identical
// starts: this menu does not go by the imaging choice.
TEST_F(ImagerieLancement, PanoramicStartsWithThePatientWhateverTheChoice) {
    ouvre();
    ASSERT_TRUE(h->menuPanoDimaxis->enabled());
    for (const Variant& choix : {Variant(0), Variant(10), Variant::null()}) {
        reglePraticien(choix, QString());
        emit h->menuPanoDimaxis->click();
    }
    ASSERT_EQ(services.starts().size(), 3u);
    for (const auto& s : services.starts()) {
        EXPECT_EQ(s.program, QStringLiteral("C:\\Molvex\\DxStart.exe"));
        // The four values travel as separate arguments, with the date in its slashed form, unlike
        // the imaging exchange files.
        EXPECT_EQ(s.arguments, (QStringList{"123", "BLANC", "Lucie", "01/02/1965"}));
        EXPECT_EQ(s.style, WindowStyle::Normal);
    }
    // No patient (a number that nobody has): refused as every action on the current patient, nothing
    // started; the program missing: named.
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(999));
    services.expectMsgBox(QStringLiteral("Il n'y a de patient sélectionné !"));
    emit h->menuPanoDimaxis->click();
    EXPECT_EQ(services.starts().size(), 3u);
    // Patient 123 comes back first, since the refusal for lack of a patient would otherwise come
    // before the missing program is noticed.
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(123));
    // Replaces the start result for the rest of the test: the start is still attempted, and its
    // failure must be told with the program's full path.
    services.setStartResultHandler([](const auto&) { return platform::ui::StartResult::FileNotFound; });
    services.expectMsgBox(QStringLiteral("Le patient n'a pas été transmis à Pano DImaxis : le programme « "
                                         "C:\\Molvex\\DxStart.exe » est introuvable."));
    emit h->menuPanoDimaxis->click();
}

// The birth date is null in the patient's record. The fourth argument must still be passed, as an
// empty text, so that the program receives four arguments in the usual order.
TEST_F(ImagerieLancement, PanoramicBlankOrNullBirthDateGivesAnEmptyArgument) {
    ouvre(QSize(1024, 768), Variant::null());
    emit h->menuPanoDimaxis->click();
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].arguments, (QStringList{"123", "BLANC", "Lucie", ""}));
}

}  // namespace
