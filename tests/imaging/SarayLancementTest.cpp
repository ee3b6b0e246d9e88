// SARAY's launch as the practice lives it: the images SARAY filed under its own number moved in once
// the user agrees, the exchange file written at the root of the drive, SARAY started with the main
// window minimised, and the deletions SARAY wrote back carried out inside the patient's folder only.
#include "common/programme/Globals.h"
#include "imaging/Saray.h"
#include "platform/fs/Paths.h"
#include "tests/imaging/FichiersSaray.h"
#include "tests/imaging/FixtureProgrammes.h"

#include "tests/support/Construction.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace imaging;
using imagingtest::ImageSaray;
using imagingtest::ListeSaray;
using imagingtest::Programmes;
using platform::ui::StartResult;
using testsupport::ajoutePatient;
using testsupport::LignePatient;

// Gives the whole file, or no bytes when it cannot be opened, so a missing file reads like an
// empty one.
QByteArray Lit(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the stage for the launches: patient 123 in the database, a sraywin folder on C: for the
// exchange file and a RepRvg.01 that places the images under D:\Radio. Disk checks go through
// racine(), which turns "d/Radio" into the real path, while the texts SARAY reads keep the Windows
// form.
class SarayFixture : public Programmes {
protected:
    void SetUp() override {
        // Has to come first: racine() goes through cabinet, which the steps below rely on.
        Programmes::SetUp();
        LignePatient p{QStringLiteral("BLANC"), QStringLiteral("Lucie"), QStringLiteral("01/02/1965"), 123};
        // Thirteen digits exceed 2147483647, the greatest value LigneNumeroSS writes, so the
        // exchange files below carry no line for it.
        p.numeroSS = QStringLiteral("2650275123456");
        ajoutePatient(p);
        // The file is there only so that its folder exists: the exchange file is written into it.
        racine().writeFile(QStringLiteral("c/sraywin/.garde"), {});
        ecritRepRvg(QStringLiteral("D:\\Radio"));
    }
    const testsupport::TempRoot& racine() const { return cabinet->racine(); }
    // Writes the folder in quotes and ends the line with CR LF. The file is truncated, so a second
    // call replaces the first folder, and an empty text leaves just the two quotes.
    void ecritRepRvg(const QString& dossier) const {
        QFile f(platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\RepRvg.01")));
        // A failed ASSERT leaves this function only, and the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\"" + dossier.toLatin1() + "\"\r\n");
    }
    QString echange() const { return racine().native(QStringLiteral("c/sraywin/{currnt}.ptd")); }
    // The patient list with BLANC LUCIE n° 57, and SARAY's folder 57 with three images.
    void imagesSaray() const {
        // Another patient stands first in the list, so the lookup has to go past an entry that
        // does not match.
        racine().writeFile(QStringLiteral("d/Radio/sraywin/patient.dat"),
                           ListeSaray({{"12", "DUPONT Jean"}, {"57", "BLANC LUCIE"}}));
        racine().writeFile(QStringLiteral("d/Radio/sraywin/57/b07.img"), ImageSaray("court", "bbb"));
        // The three headers differ on purpose. Here "~" is character 38 and ";" character 42. The
        // label runs from character 26 to three before the "~", so 26 to 35, "ETIQUETTE1". The
        // headers "court" and "" are too short for a label, so those lines are bare paths.
        racine().writeFile(QStringLiteral("d/Radio/sraywin/57/B01.img"), ImageSaray(QByteArray(25, 'x') + "ETIQUETTE12c~abc;z", "BBB"));
        racine().writeFile(QStringLiteral("d/Radio/sraywin/57/a03.img"), ImageSaray("", "aaa"));
    }
};

TEST_F(SarayFixture, ImagesOfANamesakeAreMovedOnceAskedAndTheExchangeFileListsThem) {
    imagesSaray();
    // The list says "BLANC LUCIE" and the patient is "BLANC Lucie": case does not count. Number 57
    // is SARAY's own and has nothing to do with patient 123.
    services->expectMsgBox(QStringLiteral("SARAY a des images pour « BLANC LUCIE » (son n° 57) : les rattacher à ce patient ?"),
                           platform::ui::vbYes);
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));

    const QString dossier = racine().native(QStringLiteral("d/Radio/images/00123.pat"));
    // Sorting by QDir::Name minds case, so the capital B comes before the small a.
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("B01.img"), QStringLiteral("a03.img"), QStringLiteral("b07.img")}));
    // The image arrives with its header, byte for byte, and SARAY's emptied folder is removed
    // after the move.
    EXPECT_EQ(Lit(dossier + QStringLiteral("/a03.img")), ImageSaray("", "aaa"));
    EXPECT_FALSE(QFileInfo::exists(racine().native(QStringLiteral("d/Radio/sraywin/57"))));

    const QString d = QStringLiteral("D:\\Radio\\images\\00123.pat");
    // In order: the identity, a blank line, the folder with its closing backslash, the greatest
    // name (b07.img), then one line per image in sorted order and a blank line. Only B01.img has a
    // label, followed by the five-digit number and the "01" taken from its file name.
    EXPECT_EQ(QString::fromLatin1(Lit(echange())).toStdString(),
              (QStringLiteral("~00123;BLANC Lucie N  123;\r\n\r\nS_A_RAY;") + d + QStringLiteral("\\\r\n") + d +
                  QStringLiteral("\\b07.img\r\nS_A_RAY;") + d + QStringLiteral("\\B01.img;ETIQUETTE1~00123~01\r\n") + d +
                  QStringLiteral("\\a03.img\r\n") + d + QStringLiteral("\\b07.img\r\n\r\n")).toStdString());
    // By the time the branch returns, the window has changed state exactly twice, in this order.
    EXPECT_EQ(fenetre->etats, QList<int>({1, 2}));
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, QStringLiteral("D:\\Radio\\sraywin\\regamb.exe"));
}

TEST_F(SarayFixture, AFolderNamedLikeAnImageIsNoImage) {
    imagesSaray();
    // One folder posing as an image lies among SARAY's images, the other in the patient's folder,
    // so both the move and the listing must tell files from folders.
    QDir().mkpath(racine().native(QStringLiteral("d/Radio/sraywin/57/dossier.img")));
    QDir().mkpath(racine().native(QStringLiteral("d/Radio/images/00123.pat/zz.img")));
    // Three images to move, none that "could not be copied"; the exchange file lists the three alone.
    services->expectMsgBox(QStringLiteral("SARAY a des images"), platform::ui::vbYes);
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    // Just the question and the return box. Had dossier.img been taken for an image, a third box
    // would name it as not copied.
    EXPECT_EQ(services->shownBoxes().size(), 2u);
    const QString texte = QString::fromLatin1(Lit(echange()));
    // "zz.img" sorts after "b07.img", so if folders counted it would also take the line of the
    // greatest name.
    EXPECT_FALSE(texte.contains(QStringLiteral("zz.img"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("dossier.img")));
    EXPECT_EQ(texte.count(QStringLiteral(".img")), 4);  // the greatest name, then the three images' lines
    EXPECT_TRUE(texte.contains(QStringLiteral("00123.pat\\b07.img\r\n")));
}

TEST_F(SarayFixture, AnsweringNoLeavesTheImagesWithSaray) {
    imagesSaray();
    services->expectMsgBox(QStringLiteral("SARAY a des images"), platform::ui::vbNo);
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    // A refusal moves nothing: the three files stay in folder 57 and the patient's folder holds
    // none.
    EXPECT_EQ(QDir(racine().native(QStringLiteral("d/Radio/sraywin/57"))).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(QDir(racine().native(QStringLiteral("d/Radio/images/00123.pat"))).entryList(QDir::Files).isEmpty());
    // With no image to name, the line of the greatest name falls back to molvex00.img.
    EXPECT_TRUE(QString::fromLatin1(Lit(echange())).contains(QStringLiteral("molvex00.img")));
}

TEST_F(SarayFixture, ImagesThatCannotBeCopiedAreToldOnceAndStayWithSaray) {
    imagesSaray();
    // Two names taken by folders in the patient's folder: their copies cannot be made.
    QDir().mkpath(racine().native(QStringLiteral("d/Radio/images/00123.pat/b07.img")));
    // A folder already bearing the image's name blocks the copy, which makes the failure certain
    // without touching access rights.
    QDir().mkpath(racine().native(QStringLiteral("d/Radio/images/00123.pat/a03.img")));
    services->expectMsgBox(QStringLiteral("SARAY a des images"), platform::ui::vbYes);
    // One box names both images in sorted order, however many copies fail.
    services->expectMsgBox(QStringLiteral("Ces images n'ont pas pu être copiées et restent dans SARAY : a03.img, b07.img."));
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    // A source is removed only once its copy exists. B01.img has gone from here, and the two that
    // failed keep folder 57 alive.
    EXPECT_EQ(QDir(racine().native(QStringLiteral("d/Radio/sraywin/57"))).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("a03.img"), QStringLiteral("b07.img")}));
    EXPECT_EQ(Lit(racine().native(QStringLiteral("d/Radio/images/00123.pat/B01.img"))),
              ImageSaray(QByteArray(25, 'x') + "ETIQUETTE12c~abc;z", "BBB"));
}

TEST_F(SarayFixture, APatientBeyondFiveDigitsUsesOneFolderInBothStages) {
    // A second BLANC Lucie, told from the first by a six-digit number. SARAY's list is searched by
    // name, so the same images are offered to this patient.
    LignePatient p{QStringLiteral("BLANC"), QStringLiteral("Lucie"), QStringLiteral("01/02/1965"), 108642};
    ajoutePatient(p);
    imagesSaray();
    services->expectMsgBox(QStringLiteral("SARAY a des images"), platform::ui::vbYes);
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\"), 108642));
    // The folder takes the whole number. Cut to five digits it would be 08642.pat, the folder of
    // patient 8642, and the import and the listing could then disagree on where the images are.
    EXPECT_EQ(QDir(racine().native(QStringLiteral("d/Radio/images/108642.pat"))).entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(racine().native(QStringLiteral("d/Radio/images/08642.pat"))));
    const QString texte = QString::fromLatin1(Lit(echange()));
    // The exchange text uses both forms: the last five digits after "~" and in the labels, the
    // whole number after "N" and in the folder's path.
    EXPECT_TRUE(texte.startsWith(QStringLiteral("~08642;BLANC Lucie N  108642;\r\n")));
    EXPECT_TRUE(texte.contains(QStringLiteral("S_A_RAY;D:\\Radio\\images\\108642.pat\\B01.img;ETIQUETTE1~08642~01")))
        << texte.toStdString();
}

TEST_F(SarayFixture, DeletionsActOnlyOnPlainFilesOfThePatientsFolder) {
    // Creates a one-byte file and returns its path on disk, for the checks after the launch.
    const auto fichier = [&](const QString& r) {
        racine().writeFile(r, "x");
        return racine().native(r);
    };
    const QString garde = fichier(QStringLiteral("d/Radio/images/00123.pat/garde.img"));
    const QString va = fichier(QStringLiteral("d/Radio/images/00123.pat/va.img"));
    const QString autre = fichier(QStringLiteral("d/Radio/images/00124.pat/autre.img"));
    const QString dehors = fichier(QStringLiteral("d/Radio/images/dehors.img"));
    QDir().mkpath(racine().native(QStringLiteral("d/Radio/images/00123.pat/dossier.img")));
    // A link inside the patient's folder that points to another patient's image. Neither the link
    // nor its target may go.
    QFile::link(autre, racine().native(QStringLiteral("d/Radio/images/00123.pat/lien.img")));
    const QString d = QStringLiteral("D:\\Radio\\images\\00123.pat\\");
    // The callback runs while the return box is up and plays SARAY's part, adding its commands to
    // the exchange file. The branch reads the file back after this box, so anything written here
    // is acted on.
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"), [&] {
        QFile f(echange());
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a lambda returning
        // int does not allow.
        EXPECT_TRUE(f.open(QIODevice::Append));
        // Of the eight names only va.img is a plain file directly in the folder. The others climb
        // out with "..", name another patient's folder, use a wildcard, or point to a link, a
        // folder or nothing.
        const QStringList noms{d + QStringLiteral("va.img"),         d + QStringLiteral("..\\dehors.img"),
                               d + QStringLiteral("..\\00124.pat\\autre.img"), QStringLiteral("D:\\Radio\\images\\00124.pat\\autre.img"),
                               d + QStringLiteral("*.img"),          d + QStringLiteral("lien.img"),
                               d + QStringLiteral("dossier.img"),    d + QStringLiteral("absent.img")};
        for (const QString& n : noms) f.write("CMD=DELETE:;" + n.toLatin1() + ";\r\n");
        return int(platform::ui::vbOK);
    });
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    EXPECT_FALSE(QFileInfo::exists(va));
    // Each of the three guards a different path: garde.img would go if "*.img" were expanded,
    // autre.img through "..", its full path or the link, dehors.img through "..".
    for (const QString& reste : {garde, autre, dehors}) EXPECT_TRUE(QFileInfo::exists(reste)) << reste.toStdString();
    EXPECT_TRUE(QFileInfo(racine().native(QStringLiteral("d/Radio/images/00123.pat/lien.img"))).isSymLink());
    EXPECT_TRUE(QFileInfo(racine().native(QStringLiteral("d/Radio/images/00123.pat/dossier.img"))).isDir());
}

TEST_F(SarayFixture, AMissingImagesRootStopsTheLaunchAndAMissingSarayBringsTheWindowBack) {
    ecritRepRvg(QStringLiteral("Q:\\Absent\\Radio"));
    // Told as every imaging link tells a patient not passed on, the missing folder named.
    services->expectMsgBox(QStringLiteral("Le patient n'a pas été transmis à SARAY : le dossier « "
                                          "Q:\\Absent\\Radio\\images » est introuvable."));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    // The images root is checked before anything else takes place, so there is neither a launch
    // nor an exchange file.
    EXPECT_TRUE(services->starts().empty());
    EXPECT_FALSE(QFileInfo::exists(echange()));

    ecritRepRvg(QString());  // blank: the images under the shared folder
    // Makes the start of regamb.exe fail as if the program were not on the disk.
    resultats[QStringLiteral("regamb.exe")] = StartResult::PathNotFound;
    // The window back before the box; no "Retour au programme MOLVEX", nothing read back.
    services->expectMsgBox(QStringLiteral("Le patient n'a pas été transmis à SARAY : le programme « "
                                          "D:\\Radio\\sraywin\\regamb.exe » est introuvable."),
                           [&] {
                               EXPECT_EQ(fenetre->etats, QList<int>({1, 2}));
                               return int(platform::ui::vbOK);
                           });
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    // The same two states as inside the box: nothing moves the window again after the message.
    EXPECT_EQ(fenetre->etats, QList<int>({1, 2}));
    EXPECT_TRUE(platform::fs::folderExists(common::EtatChemins.CheminFichiers + QStringLiteral("\\images\\00123.pat")));
    // The exchange file is written before the start is tried, so it exists even though the launch
    // failed. With no image yet it names molvex00.img.
    EXPECT_TRUE(
        QString::fromLatin1(Lit(echange()))
            .contains(common::EtatChemins.CheminFichiers + QStringLiteral("\\images\\00123.pat\\molvex00.img")));
}

TEST_F(SarayFixture, AHundredImagesAtMostAreListed) {
    // Names 000.img to 100.img, one more than the list takes. There is no patient.dat here, so no
    // question about SARAY's images is expected.
    for (int i = 0; i < 101; ++i)
        racine().writeFile(QStringLiteral("d/Radio/images/00123.pat/%1.img").arg(i, 3, 10, QLatin1Char('0')), "x");
    services->expectMsgBox(QStringLiteral("Retour au programme MOLVEX"));
    BrancheSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
    const QStringList lignes = QString::fromLatin1(Lit(echange())).split(QStringLiteral("\r\n"));
    // Identity (3 lines with the number? 13 digits: none), folder, greatest name, 100 images, the extra line.
    EXPECT_EQ(lignes.size(), 2 + 1 + 1 + 100 + 2);
    // The cut comes before the greatest name is chosen: it is 099.img, the hundredth, and not
    // 100.img.
    EXPECT_TRUE(lignes[3].endsWith(QStringLiteral("099.img")));
}

TEST_F(SarayFixture, MediproWritesTheIdentityAndStartsBasedonMinimised) {
    BrancheSarayMedipro(contexte(ChoixSarayMedipro, QStringLiteral("D:\\Radio\\")));
    // Only the identity line and three blank ones: no folder and no images.
    EXPECT_EQ(Lit(echange()), QByteArray("~00123;BLANC Lucie N  123;\r\n\r\n\r\n\r\n"));
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, QStringLiteral("D:\\Radio\\sray\\basedon.exe"));
    // Here the started program is asked to open minimised, and the main window keeps its state. No
    // message box is expected either.
    EXPECT_EQ(services->starts()[0].style, platform::ui::WindowStyle::Minimised);
    EXPECT_TRUE(fenetre->etats.isEmpty());
}

TEST_F(SarayFixture, TwoWorkstationsTakingOnePatientsImagesAtOnceKeepEachImageOnce) {
    racine().writeFile(QStringLiteral("d/Radio/sraywin/patient.dat"), ListeSaray({{"57", "BLANC LUCIE"}}));
    // A QMap keeps its keys sorted, so keys() can be compared directly with the folder listing
    // sorted by name.
    QMap<QString, QByteArray> images;
    for (int i = 0; i < 120; ++i) {
        const QString nom = QStringLiteral("%1.img").arg(i, 8, 10, QLatin1Char('0'));
        // The letter comes back every 26 images, but the number at the end makes each content
        // unique. A copy cut short or put under another name would show.
        images[nom] = ImageSaray("x", QByteArray(40000, char('a' + i % 26)) + QByteArray::number(i));
        racine().writeFile(QStringLiteral("d/Radio/sraywin/57/") + nom, images[nom]);
    }
    QProcess poste;
    // A separate process imports for the same patient from the same folders, so both compete for
    // the 120 files in real time.
    poste.start(testsupport::programme(IMPORT_SARAY),
                {common::EtatChemins.CheminFichiers, QStringLiteral("D:\\Radio\\"), QStringLiteral("123"),
                 QStringLiteral("BLANC"), QStringLiteral("Lucie"), QStringLiteral("2")});
    ASSERT_TRUE(poste.waitForStarted());
    // When the other workstation took them all first, nothing is asked: the question may go unused.
    services->setFailureHandler([](const QString&) {});
    // Each pass sets its own question, as either may find images left or none. verify() is called
    // while the handler is silent, so an unused question is not reported as a failure.
    for (int i = 0; i < 2; ++i) {
        services->expectMsgBox(QStringLiteral("SARAY a des images"), platform::ui::vbYes);
        ImporteImagesSaray(contexte(ChoixSaray, QStringLiteral("D:\\Radio\\")));
        services->verify();
    }
    // From here on a failure reported by the services counts against the test again.
    services->setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    // No box about images that could not be copied: losing one to the other workstation is not an
    // error to tell the user.
    for (const auto& b : services->shownBoxes()) EXPECT_TRUE(b.text.startsWith(QStringLiteral("SARAY a des images"))) << b.text.toStdString();
    // The other process must have ended before the folder is counted, or images could still be on
    // their way.
    ASSERT_TRUE(poste.waitForFinished(60000));
    EXPECT_EQ(poste.exitCode(), 0);
    const QString dossier = racine().native(QStringLiteral("d/Radio/images/00123.pat"));
    const QStringList arrivees = QDir(dossier).entryList(QDir::Files, QDir::Name);
    // The listing must equal the full set of names, so a lost image or a leftover temporary file
    // would both fail here.
    EXPECT_EQ(arrivees, QStringList(images.keys()));
    for (const QString& nom : arrivees) EXPECT_EQ(Lit(dossier + QLatin1Char('/') + nom), images[nom]) << nom.toStdString();
    EXPECT_FALSE(QFileInfo::exists(racine().native(QStringLiteral("d/Radio/sraywin/57"))));
}

}  // namespace
