// Which folders count as a workstation's program folder or as a practice's data root, in the
// folder window and in the installer.
#include "tests/support/Modele.h"
#include "Fixture.h"

#include "mainwindow/Chemins.h"
#include "mainwindow/SelectionChemin.h"
#include "platform/fs/Paths.h"

#include <QFile>

using mainwindow::SelectionChemin;

using namespace platform::ui;

namespace {

// Checks the rule that tells a program folder and a data root from any other folder: certain
// databases must be present under Fichiers, and a refusal names the missing one.
// VerifieDossierProgramme and VerifieDossierDonnees return that refusal as text, empty when the
// folder is accepted. The same rule is then tried through the window, which must leave the row as
// it was, and through the installer, which throws PracticeError. The decoy in both tests is a
// folder holding Version.MDB alone.
TEST_F(CheminsTest, AProgramFolderMustHoldTheWorkstationsFilesNotALoneVersionMdb) {
    platform::fs::makeFolder(QStringLiteral("C:\\Seul\\Fichiers"));
    platform::fs::copyFile(QStringLiteral("C:\\Poste1\\Fichiers\\Version.MDB"),
                           QStringLiteral("C:\\Seul\\Fichiers\\Version.MDB"));
    struct Cas {
        const char* dossier;
        // The database the refusal must name, or null when the folder is to be accepted.
        const char* manque;
    };
    const Cas cas[] = {
        {"C:\\Poste1", nullptr},                                      // as the installer made it
        {"C:\\Seul", "C:\\Seul\\Fichiers\\ChangePatient.mdb"},        // a lone Version.MDB
        {"C:\\Cabinet", "C:\\Cabinet\\Fichiers\\ChangePatient.mdb"},  // the data root
    };
    for (const Cas& c : cas) {
        const QString message = mainwindow::VerifieDossierProgramme(QString::fromUtf8(c.dossier));
        if (!c.manque) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.contains(QStringLiteral("n'est pas un dossier d'installation de Molvex"))) << c.dossier;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.manque))) << message.toStdString();
    }
    // The same folder fails as a data root too, but on another database: Param.mdb instead of
    // ChangePatient.mdb.
    EXPECT_TRUE(mainwindow::VerifieDossierDonnees(QStringLiteral("C:\\Seul"))
                    .contains(QStringLiteral("C:\\Seul\\Fichiers\\Param.mdb")));

    // The window refuses the folder and writes nothing.
    const QStringList avant = lignesChemin();
    services.expectModal(QStringLiteral("SelectionChemin"), [&](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        w.UnChemin->setText(QStringLiteral("C:\\Seul"));
        services.expectMsgBox(QStringLiteral("n'est pas un dossier d'installation de Molvex"));
        w.BtnEnregistrer_Click();
        // A refused save leaves the window open, so the script has to close it for the modal call
        // to return.
        w.BtnSortie_Click();
    });
    EXPECT_FALSE(mainwindow::OuvreSelectionChemin());
    EXPECT_EQ(lignesChemin(), avant);
}

TEST_F(CheminsTest, InstallerRefusesAFurtherWorkstationOnAFolderThatIsNoDataRoot) {
    platform::fs::makeFolder(QStringLiteral("S:\\Seul\\Fichiers"));
    platform::fs::copyFile(QStringLiteral("C:\\Cabinet\\Fichiers\\Version.MDB"),
                           QStringLiteral("S:\\Seul\\Fichiers\\Version.MDB"));
    schema::PracticeSetup poste;
    poste.folders = {QStringLiteral("C:\\Poste3"), QStringLiteral("S:\\Seul")};
    // Asks for a further workstation on an existing practice, so the installer has to find one in
    // the data root.
    poste.workstationOnly = true;
    try {
        testsupport::CreePratique(poste);
        // Reached only if nothing was thrown, that is, if the installer accepted the folder.
        ADD_FAILURE() << "a lone Version.MDB was taken for a practice";
    } catch (const schema::PracticeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Aucun cabinet n'est installé dans « S:\\Seul »")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("S:\\Seul\\Fichiers\\Param.mdb"))) << e.what();
    }
    // The refusal has to come before the new program folder is made, so that nothing is left
    // behind.
    EXPECT_FALSE(platform::fs::folderExists(QStringLiteral("C:\\Poste3")));

    // Only the data root changes, so the success that follows shows it was the one reason for the
    // refusal.
    poste.folders.dataRoot = QStringLiteral("C:\\Cabinet");
    EXPECT_FALSE(schema::createPractice(poste).isEmpty());
    EXPECT_TRUE(mainwindow::VerifieDossierProgramme(QStringLiteral("C:\\Poste3")).isEmpty());
}

}  // namespace
