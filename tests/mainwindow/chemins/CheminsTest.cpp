// Folder settings at start and the folder-selection window.
#include "tests/support/Modele.h"
#include "Fixture.h"

#include "mainwindow/Chemins.h"
#include "mainwindow/SelectionChemin.h"
#include "platform/fs/Paths.h"
#include "common/programme/Globals.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using common::EtatChemins;
using mainwindow::ChargeChemins;
using mainwindow::SelectionChemin;

using namespace platform::ui;

namespace {

// Drives ChargeChemins and OuvreSelectionChemin against the row of table Chemin, then checks the
// folder globals, the row and whether the program was ended. The folder window opens inside the
// call under test, so its script is queued with expectModal beforehand and plays while that call
// is still running. Without a row the window is in its first-time mode, where a save lets the
// start go on at once. With a row it is in the change mode, where a save ends the program and the
// globals keep their old values until the next start.
TEST_F(CheminsTest, StoredRowSetsEveryFolderGlobal) {
    ASSERT_TRUE(ChargeChemins());
    // The row names two folders, C:\Poste1 and C:\Cabinet; the other six globals are built from
    // them. Documents and Impression hang under the program folder; Fichiers, Plan Bouche, Album
    // and Xml under the data root.
    const std::pair<const QString*, const char*> attendus[] = {
        {&EtatChemins.CheminProgramme, "C:\\Poste1"},
        {&EtatChemins.CheminDocuments, "C:\\Poste1\\Documents"},
        {&EtatChemins.CheminImpression, "C:\\Poste1\\Impression"},
        {&EtatChemins.CheminFichiers, "C:\\Cabinet\\Fichiers"},
        {&EtatChemins.CheminPlanBouche, "C:\\Cabinet\\Plan Bouche"},
        {&EtatChemins.CheminAlbum, "C:\\Cabinet\\Album"},
        {&EtatChemins.CheminXml, "C:\\Cabinet\\Xml"},
        {&EtatChemins.CheminDonnees, "C:\\Cabinet"}};
    for (const auto& [global, valeur] : attendus) EXPECT_EQ(*global, QString::fromUtf8(valeur));
}

// An empty, hidden VientDe marks the first-time mode; the change mode shows "Modif" there. Leaving
// by BtnSortie makes ChargeChemins return false, with the globals still empty and no row made.
TEST_F(CheminsTest, NoRowFirstTimeWindowLeftEndsTheStart) {
    videChemin();
    services.expectModal(QStringLiteral("SelectionChemin"), [](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        EXPECT_TRUE(w.VientDe->text().isEmpty());
        EXPECT_FALSE(w.VientDe->visible());
        w.BtnSortie_Click();
    });
    EXPECT_FALSE(ChargeChemins());
    EXPECT_TRUE(EtatChemins.CheminProgramme.isEmpty());
    EXPECT_TRUE(lignesChemin().isEmpty());
}

TEST_F(CheminsTest, NoRowFirstTimeSaveGoesOnWithTheTreesFolders) {
    videChemin();
    services.expectModal(QStringLiteral("SelectionChemin"), [](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        // Setting a tree's path also fills its box: ListingRépertoires feeds UnChemin and
        // FolderTreeview1 feeds CheminBases.
        ASSERT_TRUE(w.ListingRépertoires->setPath(QStringLiteral("c:\\poste1")));
        ASSERT_TRUE(w.FolderTreeview1->setPath(QStringLiteral("C:\\Cabinet")));
        EXPECT_EQ(w.UnChemin->text(), QStringLiteral("C:\\Poste1"));  // the folder as on disk
        EXPECT_EQ(w.CheminBases->text(), QStringLiteral("C:\\Cabinet"));
        w.BtnEnregistrer_Click();
    });
    EXPECT_TRUE(ChargeChemins());
    EXPECT_EQ(EtatChemins.CheminProgramme, QStringLiteral("C:\\Poste1"));
    EXPECT_EQ(EtatChemins.CheminFichiers, QStringLiteral("C:\\Cabinet\\Fichiers"));
    // One row is expected, program folder first and data root second.
    EXPECT_EQ(lignesChemin(), QStringList{QStringLiteral("C:\\Poste1|C:\\Cabinet")});
    // The start goes on after a first-time save, so the window must not stay loaded behind it.
    EXPECT_FALSE(registre.isLoaded<SelectionChemin>());
}

// A folder that is missing or is not a Molvex folder is refused with a message and nothing is written.
TEST_F(CheminsTest, BadFoldersAreRefusedAndNothingIsWritten) {
    struct Cas {
        bool modif;
        const char* programme;  // chosen in the upper tree, or typed into UnChemin in the change mode
        const char* donnees;
        const char* message;
    };
    // Each case has one wrong folder beside a good one, so the message shows which of the two was
    // refused.
    const Cas cas[] = {
        {false, "C:\\Poste1", "C:\\MolvexKorsa", "n'est pas un dossier de données de Molvex"},
        {false, "C:\\MolvexKorsa", "C:\\Cabinet", "n'est pas un dossier d'installation de Molvex"},
        {true, "C:\\Introuvable", "C:\\Cabinet", "Le dossier « C:\\Introuvable » n'existe pas."},
        {true, "", "C:\\Cabinet", "Veuillez choisir le dossier d'installation"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message);
        // The row decides the window's mode, so it must go before the window opens for the cases
        // that use the upper tree.
        if (!c.modif) videChemin();
        // Read after the deletion: empty in the first-time cases, the Poste1 row in the change
        // cases.
        const QStringList avant = lignesChemin();
        services.expectModal(QStringLiteral("SelectionChemin"), [&](Form& f) {
            auto& w = static_cast<SelectionChemin&>(f);
            if (c.modif)
                w.UnChemin->setText(QString::fromUtf8(c.programme));
            else
                w.ListingRépertoires->setPath(QString::fromUtf8(c.programme));
            w.FolderTreeview1->setPath(QString::fromUtf8(c.donnees));
            // Queued before the click, because the box is shown from within BtnEnregistrer_Click.
            services.expectMsgBox(QString::fromUtf8(c.message));
            w.BtnEnregistrer_Click();
            EXPECT_TRUE(w.isVisible());  // the user can choose again
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
            w.BtnSortie_Click();
        });
        EXPECT_FALSE(mainwindow::OuvreSelectionChemin());
        EXPECT_EQ(lignesChemin(), avant);
        EXPECT_FALSE(registre.ended());
        // Puts back the row deleted for this case; the change-mode cases further down the table
        // need one.
        if (!c.modif)
            chemins().execute(
                QStringLiteral("INSERT INTO Chemin (LeChemin, CheminBase) VALUES ('C:\\Poste1', 'C:\\Cabinet')"));
    }
}

TEST_F(CheminsTest, ChangeModeSavesTheTypedProgramFolderAndEndsTheProgram) {
    // C:\Poste2 has to be a real program folder, or the save below would be refused like
    // C:\Introuvable above.
    schema::PracticeSetup poste2;
    poste2.folders = {QStringLiteral("C:\\Poste2"), QStringLiteral("C:\\Cabinet")};
    poste2.workstationOnly = true;
    testsupport::CreePratique(poste2);  // rewrites nothing: the row stays Poste1
    // Fills the globals first; otherwise the last check could not tell an untouched
    // CheminProgramme from one that was never loaded.
    ASSERT_TRUE(ChargeChemins());
    services.expectModal(QStringLiteral("SelectionChemin"), [](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        EXPECT_EQ(w.VientDe->text(), QStringLiteral("Modif"));
        EXPECT_EQ(w.UnChemin->text(), QStringLiteral("C:\\Poste1"));
        EXPECT_EQ(w.CheminBases->text(), QStringLiteral("C:\\Cabinet"));
        EXPECT_EQ(w.FolderTreeview1->path(), QStringLiteral("C:\\Cabinet"));  // the stored folder
        w.UnChemin->setText(QStringLiteral("C:\\Poste2"));
        w.CheminBases->setText(QStringLiteral("C:\\Ailleurs"));  // the box is not what is saved
        w.BtnEnregistrer_Click();
    });
    EXPECT_TRUE(mainwindow::OuvreSelectionChemin());
    EXPECT_TRUE(registre.ended());
    // The data root comes from the tree, still on C:\Cabinet, while the program folder comes from
    // the text typed in UnChemin.
    EXPECT_EQ(lignesChemin(), QStringList{QStringLiteral("C:\\Poste2|C:\\Cabinet")});
    EXPECT_EQ(EtatChemins.CheminProgramme, QStringLiteral("C:\\Poste1"));  // the next start reads the new row
}

// The practice's data root reached through a drive that is a link to another machine's share (S: onto
// its C:\): chosen in the lower tree, it is named through the drive, and saved so.
TEST_F(CheminsTest, AFolderChosenThroughALinkedDriveIsSavedAsTheDriveNamesIt) {
    // Must outlive the window's script: drive S: is a link to this folder.
    const QTemporaryDir partage;
    ASSERT_TRUE(QFile::link(partage.path(), root.native(QStringLiteral("s"))));
    schema::PracticeSetup autre;
    autre.folders = {QStringLiteral("C:\\Poste1"), QStringLiteral("S:\\Cabinet")};
    schema::createPractice(autre);  // files of that share, whatever serves C:\Cabinet
    // Proves that the set-up went through the link; without it the practice could have been
    // written elsewhere and the test would say nothing about linked drives.
    ASSERT_TRUE(QFileInfo::exists(partage.path() + QStringLiteral("/Cabinet/Fichiers/Patient.mdb")));
    // The script leaves UnChemin alone, so the saved row keeps the stored C:\Poste1 and changes
    // its data root only.
    services.expectModal(QStringLiteral("SelectionChemin"), [](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        ASSERT_TRUE(w.FolderTreeview1->setPath(QStringLiteral("s:\\cabinet")));
        EXPECT_EQ(w.FolderTreeview1->path(), QStringLiteral("S:\\Cabinet"));
        EXPECT_EQ(w.CheminBases->text(), QStringLiteral("S:\\Cabinet"));
        w.BtnEnregistrer_Click();
    });
    EXPECT_TRUE(mainwindow::OuvreSelectionChemin());
    EXPECT_EQ(lignesChemin(), QStringList{QStringLiteral("C:\\Poste1|S:\\Cabinet")});
}

TEST_F(CheminsTest, UnreadableSettingsAreReportedAndTheStartEnds) {
    // The settings database may still be open from the set-up, so it is released before its file
    // is removed.
    platform::db::Database::releaseAll();
    QFile::remove(platform::fs::nativePath(QStringLiteral("C:\\CheminMolvex.mdb")));
    // A missing settings file is not treated like a missing row: a message is expected here, not
    // the folder window.
    services.expectMsgBox(QStringLiteral("Impossible de lire les dossiers de ce poste"));
    EXPECT_FALSE(ChargeChemins());
}

}  // namespace
