// The imaging launch starting the stand-in imaging program for real: what it gets (arguments, folder,
// window style, exchange files), a held exchange file, names that a shell would read, two workstations.
#include "platform/db/DatabaseFile.h"
#include "ImagerieFixture.h"

#include "imaging/LigneCommande.h"
#include "platform/fs/SharedFile.h"

#include <QProcess>

using namespace imagerietest;

namespace {

class ImagerieTemoin : public Imagerie {
protected:
    void SetUp() override {
        Imagerie::SetUp();
        demarragesReels();
    }
};

// The whole exchange file expected for patient 123, compared byte for byte: each line is quoted
// and ends with CR LF, the year has two digits, and a space follows "BD=".
const QByteArray kDexisBlanc = "\"BLANC, LUCIE 01.02.65 (123/01)\"\r\n\"LN=BLANC\"\r\n\"FN=LUCIE\"\r\n\"BD= 01.02.65\"\r\n"
                               "\"SX=M\"\r\n";

TEST_F(ImagerieTemoin, DexisGetsItsExchangeFileAndTheNumberMinimised) {
    ouvre();
    reglePraticien(10, QString());
    installeTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    emit h->Btn_ImageX->click();
    const auto j = journalTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    // An ASSERT, because j[0] is read just below and an empty journal has no such entry.
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(argumentsDe(j[0]), QStringList{QStringLiteral("123")});
    EXPECT_EQ(j[0].value(QStringLiteral("style")).toString(), QStringLiteral("minimise"));
    const QString echange = platform::fs::nativePath(QStringLiteral("c:\\Dexis\\XPATINF.0"));
    const QJsonObject echanges = j[0].value(QStringLiteral("echanges")).toObject();
    ASSERT_EQ(echanges.size(), 1);
    // Both sides go through canonicalFilePath, so two spellings of the same path compare equal.
    EXPECT_EQ(QFileInfo(echanges.begin().key()).canonicalFilePath(), QFileInfo(echange).canonicalFilePath());
    // The journal is JSON text, so the file's bytes travel in it as base64 and are decoded before
    // the comparison.
    EXPECT_EQ(QByteArray::fromBase64(echanges.begin().value().toString().toLatin1()), kDexisBlanc);
}

// Both rounds share one list of starts and one Dexis journal. The long hold has to come first: it
// must leave the list empty, and the short one then brings it to exactly one start.
TEST_F(ImagerieTemoin, DexisHoldingTheFileGetsTheBoxWithinTheBoundAndIsNotStarted) {
    ouvre();
    reglePraticien(10, QString());
    installeTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    const QString echange = QStringLiteral("c:\\Dexis\\XPATINF.0");
    // The file starts with another patient's text, so a launch that gave up can be told from one
    // that wrote.
    ASSERT_EQ(platform::fs::replaceSharedFile(echange, "patient d'avant"), platform::fs::SharedWrite::Written);
    // The stand-in holds the file as Dexis reading it would: for 6 s, then for 1 s.
    for (const int duree : {6000, 1000}) {
        QProcess tient;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString journalTient = root.native(QStringLiteral("tient.journal"));
        // The wait below ends as soon as this journal exists, so the one left by the first round
        // has to go before the second holder starts.
        QFile::remove(journalTient);
        env.insert(QStringLiteral("MOLVEX_TEMOIN_TIENT"), platform::fs::nativePath(echange));
        env.insert(QStringLiteral("MOLVEX_TEMOIN_DUREE"), QString::number(duree));
        env.insert(QStringLiteral("MOLVEX_TEMOIN_JOURNAL"), journalTient);
        tient.setProcessEnvironment(env);
        tient.start(temoin(), {});
        QElapsedTimer t;
        // The holder is another process and needs time to come up. Its journal is taken as the
        // sign that the hold has begun, with 10 s at most to appear.
        t.start();
        while (!QFileInfo::exists(journalTient) && t.elapsed() < 10000) QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(journalTient));
        // Restarted so that the times checked below cover the click alone, not the start of the
        // holder.
        t.restart();
        if (duree > 3000) {
            services.expectMsgBox(
                QStringLiteral("Le patient n'a pas été transmis à Dexis : le fichier XPATINF.0 reste occupé."));
            emit h->Btn_ImageX->click();
            // The launch keeps trying for a while, then gives up: between 2.5 and 4.5 s. The 6 s
            // hold outlasts that, while the 1 s hold ends in time for the write to succeed.
            EXPECT_LT(t.elapsed(), 4500);
            EXPECT_GE(t.elapsed(), 2500);
            EXPECT_EQ(lit(echange), QByteArray("patient d'avant"));
            EXPECT_TRUE(services.starts().empty());
        } else {
            emit h->Btn_ImageX->click();
            EXPECT_EQ(lit(echange), kDexisBlanc);
            EXPECT_EQ(services.starts().size(), 1u);
            EXPECT_EQ(journalTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe")).size(), 1u);
        }
        // The holder must be gone before the next round, or what remains of its 6 s would add to
        // the 1 s hold.
        tient.waitForFinished(10000);
    }
}

TEST_F(ImagerieTemoin, AngeloWritesTheRecordAndStartsFromItsFolder) {
    ouvre();
    installeTemoin(QStringLiteral("\\angelo\\angelo.exe"));
    installeTemoin(QStringLiteral("\\wangelo\\wangelo.exe"));
    // Later bytes of the record file stay.
    root.writeFile(QStringLiteral("c/tag.pth"), QByteArray(128, 'z'));
    reglePraticien(1, QString());
    emit h->Btn_ImageX->click();
    auto j = journalTemoin(QStringLiteral("\\angelo\\angelo.exe"));
    ASSERT_EQ(j.size(), 1u);
    EXPECT_TRUE(argumentsDe(j[0]).isEmpty());
    EXPECT_EQ(j[0].value(QStringLiteral("style")).toString(), QStringLiteral("minimise"));
    EXPECT_EQ(QFileInfo(j[0].value(QStringLiteral("dossier")).toString()).canonicalFilePath(),
              QFileInfo(platform::fs::nativePath(QStringLiteral("\\angelo"))).canonicalFilePath());
    // Read after the start: the launch overwrites only the head of the 128 bytes put there above.
    QByteArray tag = lit(QStringLiteral("c:\\tag.pth"));
    ASSERT_EQ(tag.size(), 128);
    // The name fills 35 bytes, 11 letters and 24 spaces, and the number follows in two bytes, low
    // byte first: 123 is 7B 00. The length 2 is given because the literal holds a zero byte.
    EXPECT_EQ(tag.left(37), QByteArray("BLANC Lucie") + QByteArray(24, ' ') + QByteArray("\x7B\x00", 2));
    EXPECT_EQ(tag.mid(37), QByteArray(91, 'z'));
    // WANGELO: the path file made once, an existing one untouched.
    reglePraticien(3, QString());
    emit h->Btn_ImageX->click();
    EXPECT_EQ(lit(QStringLiteral("c:\\Agatha.pth")), QByteArray(" \r\nC:\r\nc:\\Wangelo\r\n"));
    root.writeFile(QStringLiteral("c/Agatha.pth"), "mien");
    emit h->Btn_ImageX->click();
    EXPECT_EQ(lit(QStringLiteral("c:\\Agatha.pth")), QByteArray("mien"));
    // WANGELO also fills the 35 bytes after the number with the practitioner's name: 12 characters
    // and 23 spaces, from offset 37.
    EXPECT_EQ(lit(QStringLiteral("c:\\tag.pth")).mid(37, 35), QByteArray("Dr ROUX Anne") + QByteArray(23, ' '));
    EXPECT_EQ(journalTemoin(QStringLiteral("\\wangelo\\wangelo.exe"), 2).size(), 2u);
    // 40000: the message, the files unchanged, nothing started.
    demarragetest::execute(QStringLiteral("Patient.mdb"),
                           QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, MontantHis) values (40000, 'GRAND', 'Paul', 0)"));
    // The number has two bytes in the record, and 32767 is the largest signed value they hold, so
    // 40000 must be turned down.
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(40000));
    // Read again, since the WANGELO launches have changed the record since the first reading.
    tag = lit(QStringLiteral("c:\\tag.pth"));
    // The list of starts keeps growing through the test, so the refusal is checked against its
    // size just before the click.
    const std::size_t avant = services.starts().size();
    services.expectMsgBox(QStringLiteral("Numéro de patient trop grand pour WANGELO (32767 au plus) : rien n'est lancé."));
    emit h->Btn_ImageX->click();
    EXPECT_EQ(lit(QStringLiteral("c:\\tag.pth")), tag);
    EXPECT_EQ(services.starts().size(), avant);
}

TEST_F(ImagerieTemoin, TrophyMakesThePatientFolderOnceAndStartsInIt) {
    ouvre();
    reglePraticien(12, QString());
    // No TW folder: no patient folder, and the program missing is told.
    const QString absent = QStringLiteral("Le patient n'a pas été transmis à Trophy : le programme « C:\\TW\\TW.exe » est "
                                          "introuvable.");
    services.expectMsgBox(absent);
    emit h->Btn_ImageX->click();
    EXPECT_FALSE(platform::fs::folderExists(QStringLiteral("c:\\TW\\00000123")));
    // With the program in place c:\TW exists too, so the next two clicks can make the patient's
    // folder and then find it already there.
    installeTemoin(QStringLiteral("C:\\TW\\TW.exe"));
    emit h->Btn_ImageX->click();
    emit h->Btn_ImageX->click();
    EXPECT_TRUE(platform::fs::folderExists(QStringLiteral("c:\\TW\\00000123")));
    // The number is padded to eight digits, so "0*" finds the patient folders; two clicks must
    // leave one.
    EXPECT_EQ(platform::fs::listFolder(QStringLiteral("c:\\TW"), QStringLiteral("0*")).size(), 1);
    const auto j = journalTemoin(QStringLiteral("C:\\TW\\TW.exe"), 2);
    ASSERT_EQ(j.size(), 2u);
    // The name is not quoted in the line, so "BLANC Lucie" splits at its space into "-NBLANC" and
    // "Lucie".
    EXPECT_EQ(argumentsDe(j[1]), (QStringList{"-Pc:\\TW\\00000123", "-NBLANC", "Lucie"}));
    EXPECT_EQ(QFileInfo(j[1].value(QStringLiteral("dossier")).toString()).canonicalFilePath(),
              QFileInfo(platform::fs::nativePath(QStringLiteral("c:\\TW\\00000123"))).canonicalFilePath());
    // The program missing: the folder is still made, the program told missing.
    QFile::remove(platform::fs::nativePath(QStringLiteral("C:\\TW\\TW.exe")));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(123));
    demarragetest::execute(QStringLiteral("Patient.mdb"),
                           QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, MontantHis) values (7, 'SEPT', 'Ana', 0)"));
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(7));
    services.expectMsgBox(absent);
    emit h->Btn_ImageX->click();
    EXPECT_TRUE(platform::fs::folderExists(QStringLiteral("c:\\TW\\00000007")));
    // The first and the last click showed a box; the two launches between them showed none.
    EXPECT_EQ(services.shownBoxes().size(), 2u);
}

// A name that a shell would read reaches the program as the words of the line, in every branch with a
// command line; nothing else runs.
TEST_F(ImagerieTemoin, ANameAShellWouldReadReachesTheProgramAsTheLineGivesIt) {
    // Holds a quote, a command separator, a command substitution and an ampersand. It is bound as
    // a parameter below, so its apostrophe cannot end the SQL text.
    const QString nom = QStringLiteral("O'Neil; rm -f x $(id) & y");
    demarragetest::execute(QStringLiteral("Patient.mdb"),
                           QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) "
                                          "values (55, ?, 'Zoé \"Z\"', '07/03/1961', 0)"),
                           {nom});
    h = demarre();
    ASSERT_NE(h, nullptr);
    h->ChangePatientEnCours(testsupport::NumeroPatientTest(55));
    ASSERT_EQ(common::session().patient.nom(), nom);
    // The "rm -f x" in the name would delete this file if a shell ran it in that folder; the last
    // check of the test finds it still there.
    const QString temoinX = root.native(QStringLiteral("c/Molvex/x"));
    QFile(temoinX).open(QIODevice::WriteOnly);
    struct Cas {
        int choix;
        QString programme;
        bool menuPano = false;
    };
    // The first three are chosen by the practitioner's setting and started by the button; the last
    // is started by the panoramic menu, with the setting at 0.
    const Cas cas[] = {{12, QStringLiteral("C:\\TW\\TW.exe")},
                       {18, QStringLiteral("C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe")},
                       {19, QStringLiteral("c:\\\\Mediadent.exe")},
                       {0, QStringLiteral("C:\\Molvex\\DxStart.exe"), true}};
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\TW")));
    for (const Cas& c : cas) {
        installeTemoin(c.programme);
        reglePraticien(c.choix, QString());
        if (c.menuPano)
            emit h->menuPanoDimaxis->click();
        else
            emit h->Btn_ImageX->click();
        // Calling back() on an empty list is undefined, so the test stops here if nothing started.
        ASSERT_FALSE(services.starts().empty());
        const auto& s = services.starts().back();
        const auto j = journalTemoin(c.programme);
        ASSERT_EQ(j.size(), 1u) << c.choix;
        // What the program got is the line of the branch, split by the Windows rules, and holds the name.
        EXPECT_EQ(argumentsDe(j[0]), s.arguments) << c.choix;
        // Case is ignored because the DxStart branch puts the name in capitals, which makes it
        // "$(ID)".
        EXPECT_TRUE(argumentsDe(j[0]).join(QLatin1Char(' ')).contains(QStringLiteral("$(id)"), Qt::CaseInsensitive))
            << c.choix;
    }
    EXPECT_EQ(argumentsDe(journalTemoin(QStringLiteral("C:\\Molvex\\DxStart.exe"))[0]),
              (QStringList{"55", nom.toUpper(), "Zoé Z", "07/03/1961"}));  // quotes in a name are not escaped
    // Here the name is not quoted, so it breaks at every space, and the quotes around Z disappear
    // in the split.
    EXPECT_EQ(argumentsDe(journalTemoin(QStringLiteral("C:\\TW\\TW.exe"))[0]),
              (QStringList{"-Pc:\\TW\\00000055", "-NO'Neil;", "rm", "-f", "x", "$(id)", "&", "y", "Zoé", "Z"}));
    EXPECT_TRUE(QFileInfo::exists(temoinX));
}

TEST_F(ImagerieTemoin, TwoWorkstationsEachTheirOwnChoiceForOnePatient) {
    ouvre();
    reglePraticien(10, QString());
    // The second workstation: its own program folder, its own settings (Trophy), the same data.
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("C:\\Poste2\\Fichiers")));
    // Released before the file is copied, and again once the copy has its own setting, so that
    // this process does not keep the databases open across either step.
    Database::releaseAll();
    ASSERT_TRUE(platform::db::copyDatabaseAsFile(
        common::BasesPoste::Param(), platform::fs::nativePath(QStringLiteral("C:\\Poste2\\Fichiers\\Param.mdb"))));
    // Written to the copy alone: the first workstation keeps choice 10, the second gets 12.
    reglePraticien(12, QString(), 0, QStringLiteral(" "), QStringLiteral("C:\\Poste2\\Fichiers\\Param.mdb"));
    Database::releaseAll();
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\TW")));
    installeTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    installeTemoin(QStringLiteral("C:\\TW\\TW.exe"));
    QProcess poste2;
    // start() does not wait for the launch, so the click below can overlap with the second
    // workstation's.
    poste2.start(testsupport::programme(IMAGERIE_POSTE), {QStringLiteral("C:\\Poste2"), QStringLiteral("123")});
    emit h->Btn_ImageX->click();
    ASSERT_TRUE(poste2.waitForFinished(30000));
    EXPECT_EQ(poste2.exitCode(), 0) << poste2.readAllStandardError().toStdString();
    const auto dexis = journalTemoin(QStringLiteral("c:\\Dexis\\Dexis.exe"));
    const auto trophy = journalTemoin(QStringLiteral("C:\\TW\\TW.exe"));
    // One entry in each journal shows that neither workstation followed the other's setting.
    ASSERT_EQ(dexis.size(), 1u);
    ASSERT_EQ(trophy.size(), 1u);
    EXPECT_EQ(argumentsDe(dexis[0]), QStringList{QStringLiteral("123")});
    EXPECT_EQ(argumentsDe(trophy[0]), (QStringList{"-Pc:\\TW\\00000123", "-NBLANC", "Lucie"}));
}

}  // namespace
