// The card readers' configuration file Galss.ini, written from frmDebut and frmParamCOM, read back.
#include "claims/transmission/ConfigurationLecteurs.h"
#include "claims/transmission/ModINI.h"
#include "claims/transmission/frmParamCOM.h"
#include "platform/fs/Paths.h"
#include "tests/support/PracticeTest.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using claims::EcritIni;
using claims::frmDebut;
using claims::frmParamCOM;

using namespace platform::ui;

namespace {

// The helpers read Galss.ini from the disk at each call, so what is compared is what was written
// and not what the window remembers.
class Galss : public testsupport::WindowPracticeTest<> {
public:
    // "<absent>" keeps a missing file apart from an empty one in a failed comparison.
    static QByteArray contenu() {
        QFile f(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Galss.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // Headings in file order, repeated ones included, so a section written twice would make the
    // comparison fail. trimmed() takes off the carriage return left by splitting on the line feed.
    static QStringList sections() {
        QStringList l;
        for (const QByteArray& ligne : contenu().split('\n'))
            if (ligne.startsWith('[')) l << QString::fromLatin1(ligne.trimmed());
        return l;
    }
    // Reads through FichierIni, which finds a section whatever its case: "CANAL1" reaches a
    // section written [canal1]. Keys are passed as UTF-8 and can carry an accent.
    static QString valeur(const char* section, const char* cle) {
        claims::FichierIni ini;
        EXPECT_TRUE(ini.charge(QStringLiteral("C:\\Molvex\\Galss.ini")));
        return ini.valeur(QString::fromUtf8(section), QString::fromUtf8(cle));
    }
    // Fills the four boxes and clicks OK. An empty count means the channel is not wanted, which
    // differs from "0".
    void valide(const QString& com1, const QString& nb1, const QString& com2, const QString& nb2) {
        frmParamCOM& p = form<frmParamCOM>();
        p.cmbCOM1->setText(com1);
        p.txtNb1->setText(nb1);
        p.cmbCOM2->setText(com2);
        p.txtNb2->setText(nb2);
        p.cmdOK->click();
    }
};

// Compares the whole file byte for byte, so the order of sections and keys, the line ends and the
// spelling of the keys are all fixed by this test.
TEST_F(Galss, TheTestWindowsButtonWritesTwoChannelsOfOneUnitEach) {
    form<frmDebut>().Command3->click();
    const QByteArray unite1 =
        "[CANAL1.PAD1]\r\nPAD=2\r\nNbLAD=2\r\n[CANAL1.PAD1.LAD1]\r\nLAD=1\r\nNomLAD=CPS\r\nNbAlias=0\r\n"
        "[CANAL1.PAD1.LAD2]\r\nLAD=0\r\nNomLAD=Log_SV\r\nNbAlias=0\r\n";
    // Not a copy of unite1 with another number: the alias key is spelt NBAlias here and NbAlias in
    // the first channel.
    const QByteArray unite2 =
        "[CANAL2.PAD1]\r\nPAD=2\r\nNbLAD=2\r\n[CANAL2.PAD1.LAD1]\r\nLAD=1\r\nNomLAD=CPS\r\nNBAlias=0\r\n"
        "[CANAL2.PAD1.LAD2]\r\nLAD=0\r\nNomLAD=Log_SV\r\nNBAlias=0\r\n";
    // The escape \xE9 ends before the r, which is not a hexadecimal digit, so it gives one byte
    // and the word goes on.
    EXPECT_EQ(contenu(),
              "[PROTOCOLE0]\r\nConfig=1000,20,15000\r\nNomLib=PSSINW32.DLL\r\n[CONFIG]\r\nNbCanaux=1\r\n"
              "[CANAL1]\r\nTCanal=1\r\nIndex=1\r\nProtocole=0\r\nCaracteristiques=9600,1,8,0,0\r\nNbPAD=1\r\n" +
                  unite1 +
                  "[CANAL2]\r\nTCanal=1\r\nIndex=6\r\nProtocole=0\r\nCaract\xE9ristiques=9600,1,8,0,0\r\n"
                  "NbPAD=1\r\n" +
                  unite2);
}

TEST_F(Galss, ReadBackAsTheWindowWritesIt) {
    struct Cas {
        const char* nom;
        const char *com1, *nb1, *com2, *nb2;
        std::vector<std::tuple<const char*, const char*, const char*>> valeurs;  // section, key, value
        QStringList sections;
    };
    // These two headings open the file in every case of the table, even when no channel is asked
    // for.
    const QStringList base{"[PROTOCOLE0]", "[CONFIG]"};
    // Three headings for a unit: the unit and its two LAD sections. unites(1, 2) gives six, from
    // CANAL1.PAD1 to CANAL1.PAD2.LAD2, and a count of 0 gives an empty list.
    auto unites = [](int canal, int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("[CANAL%1.PAD%2]").arg(canal).arg(i)
              << QStringLiteral("[CANAL%1.PAD%2.LAD1]").arg(canal).arg(i)
              << QStringLiteral("[CANAL%1.PAD%2.LAD2]").arg(canal).arg(i);
        return l;
    };
    // The count decides what is written: "0" gives the channel's section with NbPAD=0 and no unit,
    // an empty count gives no section for that channel, and " 2 " is read as 2. Index is the
    // number in the port's name, so COM3 gives 3, and an empty port leaves Index empty.
    for (const Cas& c : std::vector<Cas>{
             {"count 0",
              "COM1",
              "0",
              "",
              "",
              {{"CANAL1", "NbPAD", "0"}, {"CONFIG", "NbCanaux", "1"}},
              base + QStringList{"[CANAL1]"}},
             {"count 3",
              "COM2",
              "3",
              "",
              "",
              {{"CANAL1", "NbPAD", "3"}, {"CANAL1.PAD3.LAD2", "NomLAD", "Log_SV"}},
              base + QStringList{"[CANAL1]"} + unites(1, 3)},
             {"COM3 gives 3",
              "COM3",
              "1",
              "COM5",
              "2",
              {{"CANAL1", "Index", "3"}, {"CANAL2", "Index", "5"}},
              base + QStringList{"[CANAL1]"} + unites(1, 1) + QStringList{"[CANAL2]"} + unites(2, 2)},
             {"empty port",
              "",
              "1",
              "",
              "",
              {{"CANAL1", "Index", ""}, {"CANAL1", "TCanal", "1"}},
              base + QStringList{"[CANAL1]"} + unites(1, 1)},
             {"nothing", "COM1", "", "COM2", "", {{"CONFIG", "NbCanaux", "1"}}, base},
             {"second channel only",
              "COM1",
              "",
              "COM2",
              "1",
              {{"CANAL2", "Caractéristiques", "9600,1,8,0,0"}, {"CANAL2.PAD1.LAD1", "NBAlias", "0"}},
              base + QStringList{"[CANAL2]"} + unites(2, 1)},
             {"blanks around a count",
              "COM1",
              " 2 ",
              "",
              "",
              {{"CANAL1", "NbPAD", "2"}},
              base + QStringList{"[CANAL1]"} + unites(1, 2)},
         }) {
        SCOPED_TRACE(c.nom);
        // Writing keeps the sections already in the file, so without this the units of the "count
        // 3" case would still be there in the next ones.
        QFile::remove(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Galss.ini")));
        valide(QString::fromUtf8(c.com1), QString::fromUtf8(c.nb1), QString::fromUtf8(c.com2),
               QString::fromUtf8(c.nb2));
        for (const auto& [section, cle, v] : c.valeurs) EXPECT_EQ(valeur(section, cle), QString::fromUtf8(v)) << cle;
        EXPECT_EQ(sections(), c.sections);
    }
    // The accent of the second channel's key is one Latin-1 byte.
    valide(QStringLiteral("COM1"), QString(), QStringLiteral("COM2"), QStringLiteral("1"));
    // The line ends on both sides make sure this is the whole line, with the accent as a single
    // byte and not the two of UTF-8.
    EXPECT_TRUE(contenu().contains("\r\nCaract\xE9ristiques=9600,1,8,0,0\r\n"));
}

TEST_F(Galss, AnExistingFileKeepsItsOtherLinesAndAFewerUnitsWritingLeavesTheHigherOnes) {
    // Line feeds alone, a lower-case [canal1], a comment and foreign keys: what a file edited by
    // hand may look like.
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/Galss.ini"),
                                "; configuration du poste\n[CONFIG]\nNbCanaux=2\nTrace=1\n\n[canal1]\nIndex=4\n"
                                "Vitesse=19200\n[AUTRE]\nCle=valeur\n");
    // Three units first, then one, so that the second writing finds units 2 and 3 in the file.
    valide(QStringLiteral("COM2"), QStringLiteral("3"), QString(), QString());
    valide(QStringLiteral("COM2"), QStringLiteral("1"), QString(), QString());
    const QByteArray c = contenu();
    // Known keys change in place: NbCanaux goes from 2 to 1 and Index from 4 to 2. Keys that were
    // missing are added at the end of their section, before [AUTRE], and new sections follow the
    // last one. Comment, blank line, Trace and Vitesse survive, and the line feeds become CR LF.
    EXPECT_TRUE(
        c.startsWith("; configuration du poste\r\n[CONFIG]\r\nNbCanaux=1\r\nTrace=1\r\n\r\n[canal1]\r\nIndex=2\r\n"
                     "Vitesse=19200\r\nTCanal=1\r\nProtocole=0\r\nCaracteristiques=9600,1,8,0,0\r\nNbPAD=1\r\n"
                     "[AUTRE]\r\nCle=valeur\r\n[PROTOCOLE0]\r\n"))
        << c.toStdString();
    EXPECT_EQ(valeur("CANAL1", "NbPAD"), QStringLiteral("1"));
    // NbPAD is back to 1, but the sections of units 2 and 3 stay in the file.
    for (const char* s : {"CANAL1.PAD2", "CANAL1.PAD3", "CANAL1.PAD3.LAD2"})
        EXPECT_TRUE(sections().contains(QStringLiteral("[%1]").arg(QString::fromUtf8(s)))) << s;
}

TEST_F(Galss, ACountThatIsNotAWholeNumberUpTo32767WritesNothing) {
    // The empty text is valid because it means no channel; a lone blank is not. The upper limit
    // falls between 32767 and 32768.
    for (const char* bon : {"", "0", "7", "32767", " 12 "})
        EXPECT_TRUE(claims::EstNombreLecteurs(QString::fromUtf8(bon))) << bon;
    for (const char* mauvais : {"abc", "32768", "-1", "3.5", "3,5", "+2", " ", "1e3", "99999"})
        EXPECT_FALSE(claims::EstNombreLecteurs(QString::fromUtf8(mauvais))) << mauvais;

    // A known content, so that a partial writing would show.
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/Galss.ini"), "[CONFIG]\r\nNbCanaux=1\r\n");
    // The window must be shown and active, and the events handled, before activeControl can tell
    // which box the refusal put the focus on.
    form<frmParamCOM>().show();
    form<frmParamCOM>().activateWindow();
    QApplication::processEvents();
    services->expectMsgBox(
        QStringLiteral("Le nombre de lecteurs de carte « abc » n'est pas un nombre entier de 0 à 32767."));
    // The first channel is correct and the second is not. The unchanged file shows that both
    // counts are checked before anything is written.
    valide(QStringLiteral("COM1"), QStringLiteral("1"), QStringLiteral("COM2"), QStringLiteral("abc"));
    EXPECT_EQ(contenu(), "[CONFIG]\r\nNbCanaux=1\r\n");
    EXPECT_EQ(form<frmParamCOM>().activeControl(), form<frmParamCOM>().txtNb2);
    // Same limit when called without the window: the refusal is returned as a value, with the
    // faulty text in its phrase.
    const auto refuse =
        claims::EcritConfigurationLecteurs(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("40000"), QString());
    // Fatal, because refus() is read next and has a meaning only after a refusal.
    ASSERT_FALSE(refuse);
    EXPECT_TRUE(refuse.refus().phrase.contains(QStringLiteral("« 40000 »")));
    EXPECT_EQ(contenu(), "[CONFIG]\r\nNbCanaux=1\r\n");
}

// EcritIni returns 0 on failure and something else on success.
TEST(EcritIni, OneKeyCreatesTheFileAndNoLineBreakGetsIn) {
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("t.ini"));
    // The value tries to open a section [B] of its own. The CR and LF are taken out and the rest
    // is joined, giving the single line k=v[B]x=y under [A].
    EXPECT_NE(EcritIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v\r\n[B]\r\nx=y"), f), 0);
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[A]\r\nk=v[B]x=y\r\n");
    // The folder does not exist and is not created, so the writing fails.
    EXPECT_EQ(EcritIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"),
                       d.filePath(QStringLiteral("absent/t.ini"))),
              0);
}

}  // namespace
