// The version check of the start and the update offer.
#include "Fixture.h"

#include "common/programme/Globals.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/Version.h"
#include "platform/db/DbError.h"
#include "tests/support/Scenario.h"

#include <QCryptographicHash>

using common::EtatChemins;
using common::VersionVersNombre;
using mainwindow::VerifVersionMajMolvex;

using namespace platform::ui;
using platform::db::Database;

namespace {

// Exercises the check that compares the workstation's version with the shared one and, on the
// server, with a downloaded version file. The helpers put versions and update settings into the
// databases, a test scripts the answers to the message boxes, then calls the check and looks at
// its result and at the programs started. True means the start goes on, false that it ends. The
// helpers build their paths from the shared EtatChemins at each call, so the paths must be set
// before they run.
class VersionTest : public CheminsTest {
protected:
    VersionTest() { mainwindow::ChargeChemins(); }
    // Both statements are updates without a condition, so each database must already hold its
    // version row: an UPDATE on an empty table stores nothing.
    void versions(const QString& installee, const QString& partagee) {
        testsupport::enScenario([&] {
            Database(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Version.MDB"))
                .execute(QStringLiteral("UPDATE Version SET Version_logiciel = ?"), {installee});
        });
        testsupport::enScenario([&] {
            Database(EtatChemins.CheminFichiers + QStringLiteral("\\Version.MDB"))
                .execute(QStringLiteral("UPDATE Version SET Version_logiciel = ?"), {partagee});
        });
    }
    // Adds a row and replaces none, so a test that wants another file name has to empty the table
    // first.
    void parametres(const QString& nomFichierVersion) {
        Database(EtatChemins.CheminFichiers + QStringLiteral("\\ParametresFTP.mdb"))
            .execute(QStringLiteral("INSERT INTO Parametres (NomFichierVersion) VALUES (?)"), {nomFichierVersion});
    }
};

TEST(VersionVersNombre, ReadsThePointAsTheDecimalSeparator) {
    // Read as decimals, 5.2 is 5.20 and so above 5.12, the reverse of a comparison part by part.
    EXPECT_GT(VersionVersNombre(QStringLiteral("5.2")), VersionVersNombre(QStringLiteral("5.12")));
    EXPECT_EQ(VersionVersNombre(QStringLiteral("5.10")), VersionVersNombre(QStringLiteral("5.1")));
    EXPECT_DOUBLE_EQ(VersionVersNombre(QStringLiteral("6")), 6.0);
    // Text that is not one plain number throws instead of counting as 0: empty, with two points,
    // or with a leading letter.
    for (const char* faux : {"", "5.1.2", "v5"})
        EXPECT_THROW(VersionVersNombre(QString::fromUtf8(faux)), platform::db::DbError) << faux;
}

TEST_F(VersionTest, WithoutUpdateSettingsNothingIsChecked) {
    // 1.0 against 9.0 would call for an update, so the true result comes from the absent settings
    // row alone.
    versions(QStringLiteral("1.0"), QStringLiteral("9.0"));
    EXPECT_TRUE(VerifVersionMajMolvex());
    EXPECT_TRUE(services.starts().empty());
}

TEST_F(VersionTest, WorkstationNotOlderThanTheSharedVersionGoesOn) {
    parametres(QStringLiteral("version.txt"));
    // The type of the list is deduced from the first pair, which is why only that one is spelled
    // out. The pairs cover a higher workstation (5.20 over 5.12), an equal value written
    // differently (5.1 and 5.10) and identical text.
    for (auto [installee, partagee] : {std::pair{"5.2", "5.12"}, {"5.1", "5.10"}, {"5.3", "5.3"}}) {
        versions(QString::fromUtf8(installee), QString::fromUtf8(partagee));
        EXPECT_TRUE(VerifVersionMajMolvex()) << installee << " / " << partagee;
    }
}

TEST_F(VersionTest, OlderWorkstationIsOfferedTheUpdateAndEndsEitherWay) {
    parametres(QStringLiteral("version.txt"));
    // 5.1 counts as 5.10, which is below 5.12, so the workstation is the older one.
    versions(QStringLiteral("5.1"), QStringLiteral("5.12"));
    services.expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 5.12 d'Molvex ?"), vbYes);
    EXPECT_FALSE(VerifVersionMajMolvex());
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].program, QStringLiteral("C:\\Cabinet\\Impression\\MAJ Molvex 5.12.exe"));
    EXPECT_TRUE(services.starts()[0].arguments.isEmpty());
    EXPECT_EQ(services.shownBoxes()[0].title, QStringLiteral("Mise à jour disponible"));

    // Refusing on a workstation brings a second message and still ends the start.
    services.expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 5.12"), vbNo);
    services.expectMsgBox(
        QStringLiteral("Vous ne pouvez-pas utiliser Molvex si vous n'installez pas la mise à jour !\n"
                       "Vous devez utiliser la même version que le serveur..."));
    EXPECT_FALSE(VerifVersionMajMolvex());
    // The list of starts accumulates over the test: the one entry is from the accepted offer, and
    // the refusal added none.
    EXPECT_EQ(services.starts().size(), 1u);
}

TEST_F(VersionTest, UnreadableVersionEndsWithAMessage) {
    parametres(QStringLiteral("version.txt"));
    // The check turns the unreadable number into a message naming the text and its database, and
    // returns false rather than letting an exception out.
    versions(QStringLiteral("cinq"), QStringLiteral("5.12"));
    services.expectMsgBox(QStringLiteral("La version « cinq » lue dans « C:\\Poste1\\Fichiers\\Version.MDB »"));
    EXPECT_FALSE(VerifVersionMajMolvex());
}

TEST_F(VersionTest, ServerIsOfferedANewerDownloadAndMayRefuseIt) {
    // Comes before the helpers, which must write under these paths.
    mainwindow::AppliqueChemins(QStringLiteral("C:\\Cabinet"), QStringLiteral("C:\\Cabinet"));
    parametres(QStringLiteral("version.txt"));
    // Equal versions keep the workstation comparison quiet, so an offer below can only come from
    // version.txt.
    versions(QStringLiteral("5.2"), QStringLiteral("5.2"));
    const QByteArray installeur = "installeur 5.3";
    // The digest covers the exact bytes of the installer, as lowercase hexadecimal.
    const QByteArray empreinte = QCryptographicHash::hash(installeur, QCryptographicHash::Sha256).toHex();
    root.writeFile(QStringLiteral("c/Cabinet/Impression/version.txt"),
                   "5.3\r\n" + empreinte + "  MAJ Molvex 5.3.exe\r\n");
    // No installer yet, or one that is not the installer named: nothing is offered.
    EXPECT_TRUE(VerifVersionMajMolvex());
    // One character short of the real content, so its SHA-256 differs from the one listed.
    root.writeFile(QStringLiteral("c/Cabinet/Impression/MAJ Molvex 5.3.exe"), "installeur 5.");
    EXPECT_TRUE(VerifVersionMajMolvex());
    root.writeFile(QStringLiteral("c/Cabinet/Impression/MAJ Molvex 5.3.exe"), installeur);
    services.expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 5.3 d'Molvex ?"), vbNo);
    // Unlike a workstation that refuses the shared version, the server may go on after a no.
    EXPECT_TRUE(VerifVersionMajMolvex());

    services.expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 5.3"), vbYes);
    services.expectMsgBox(QStringLiteral("Veuillez quitter Molvex sur tous les postes Clients, hormis ce poste"));
    EXPECT_FALSE(VerifVersionMajMolvex());
    // A single start also shows that the earlier calls, refused or without a matching installer,
    // launched nothing.
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].program, QStringLiteral("C:\\Cabinet\\Impression\\MAJ Molvex 5.3.exe"));

    // Equal versions, a version file without the installer's digest, a missing download file or a
    // download name leading elsewhere: no question.
    root.writeFile(QStringLiteral("c/Cabinet/Impression/version.txt"), "5.2\r\n" + empreinte + "\r\n");
    EXPECT_TRUE(VerifVersionMajMolvex());
    // 5.3 is newer and its installer is still in place, but the second line carries no digest.
    root.writeFile(QStringLiteral("c/Cabinet/Impression/version.txt"), "5.3\r\nnotes\r\n");
    EXPECT_TRUE(VerifVersionMajMolvex());
    testsupport::enScenario([&] {
        Database(EtatChemins.CheminFichiers + QStringLiteral("\\ParametresFTP.mdb"))
            .execute(QStringLiteral("DELETE FROM Parametres"));
    });
    // From C:\Cabinet\Impression this name climbs to C:\version.txt, where the next line puts a
    // version above the installed 5.2.
    parametres(QStringLiteral("..\\..\\version.txt"));
    root.writeFile(QStringLiteral("c/version.txt"), "9.9\r\n");
    EXPECT_TRUE(VerifVersionMajMolvex());
}

}  // namespace
