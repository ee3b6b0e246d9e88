// Scripted services (queue of answers, failures with the text, leftovers) and what the Qt services
// decide without a display.
#include "UiFixture.h"
#include "platform/ui/QtServices.h"
#include "platform/core/Trace.h"
#include "platform/fs/Paths.h"
#include "tests/support/TempRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace platform::ui;

namespace {

using ServicesTest = UiTest;

// Drives the scripted services through the same interface the programs use, then checks the real
// Qt services where no display is needed. In the scripted tests, answers are queued first, calls
// take them in order, and verify() reports what was left over. The fixture's TearDown calls
// verify() again, so a test that fails on purpose must first remove the failure handler. The later
// tests start a small shell script through QtServices and read back what it recorded of its
// arguments, folder, style and outputs.
TEST_F(ServicesTest, BoxesAreAnsweredInOrderFromTheScript) {
    sv().expectMsgBox(QStringLiteral("Ok pour quitter"), vbNo);
    sv().expectMsgBox(QStringLiteral("Praticien 03"));
    EXPECT_EQ(services().msgBox(QStringLiteral("Ok pour quitter ? N'oubliez pas..."), vbYesNo + vbQuestion,
                                QStringLiteral("Attention")),
              vbNo);
    EXPECT_EQ(services().msgBox(QStringLiteral("Praticien 03"), vbInformation, QStringLiteral("MOLVEX")), vbOK);
    ASSERT_EQ(sv().shownBoxes().size(), 2u);
    EXPECT_EQ(sv().shownBoxes()[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(sv().shownBoxes()[0].title, QStringLiteral("Attention"));
    EXPECT_TRUE(sv().verify());
}

// Four faults are provoked: a box with nothing queued, a box whose text differs from the queued
// one, and a box and an input that are never asked for.
TEST_F(ServicesTest, UnexpectedMismatchedAndLeftoverExpectationsFail) {
    // Without a handler the failures only gather in failures(); the fixture's handler would turn
    // each into a failure of this test.
    sv().setFailureHandler(nullptr);
    // With nothing queued, the box still returns its default button: the second of Yes and No,
    // hence vbNo.
    EXPECT_EQ(services().msgBox(QStringLiteral("Erreur n° : 3021 Aucun enregistrement"), vbYesNo + vbDefaultButton2),
              vbNo);
    // The mismatch uses up this expectation: it is named in the second failure and does not come
    // back among verify()'s leftovers.
    sv().expectMsgBox(QStringLiteral("autre chose"), vbYes);
    services().msgBox(QStringLiteral("Praticien Inconnu !!!"));
    sv().expectMsgBox(QStringLiteral("jamais"));
    sv().expectInputBox(QStringLiteral("Mot de passe"), QStringLiteral("x"));
    EXPECT_FALSE(sv().verify());
    // The order matters: first the two failures as the calls made them, then the leftovers found
    // by verify(), the box before the input.
    EXPECT_EQ(sv().failures(), (QStringList{"message inattendu : Erreur n° : 3021 Aucun enregistrement",
                                            "message inattendu : Praticien Inconnu !!! (attendu : autre chose)",
                                            "message attendu, jamais affiché : jamais",
                                            "saisie attendue, jamais demandée : Mot de passe"}));
}

TEST_F(ServicesTest, InputsFilesStartsKeysClockAndScreen) {
    sv().expectInputBox(QStringLiteral("Nom"), QStringLiteral("Durand"));
    sv().expectFileChoice(QStringLiteral("/tmp/a.jpg"));
    EXPECT_EQ(services().inputBox(QStringLiteral("Nom du patient"), QString(), QString()), QStringLiteral("Durand"));
    EXPECT_EQ(services().chooseOpenFile(QStringLiteral("Image"), QString(), QString()), QStringLiteral("/tmp/a.jpg"));
    // The handler's answer becomes the result of startProgram: false for a program whose path
    // contains "calc", true for others.
    sv().setStartHandler([](const ScriptedServices::Start& s) { return !s.program.contains(QLatin1String("calc")); });
    EXPECT_FALSE(services().startProgram(QStringLiteral("c:\\windows\\calc.exe")));
    EXPECT_TRUE(services().startProgram(QStringLiteral("C:\\Molvex\\Tolvario.exe"), {QStringLiteral("-x")}));
    // The refused start is recorded too, so the accepted one is at index 1.
    ASSERT_EQ(sv().starts().size(), 2u);
    EXPECT_EQ(sv().starts()[1].arguments, QStringList{QStringLiteral("-x")});
    services().sendKeys(QStringLiteral("{ENTER}"));
    EXPECT_EQ(sv().sentKeys(), QStringList{QStringLiteral("{ENTER}")});
    sv().setScreenSize({800, 600});
    EXPECT_EQ(services().screenSize(), QSize(800, 600));
    sv().setNow(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
    // The clock moves by milliseconds: 1000 after 23:59:59 on 28 February 2026, not a leap year,
    // gives midnight on 1 March.
    sv().advance(1000);
    EXPECT_EQ(services().now(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
}

// An empty answer can mean a scripted cancel or a call nobody scripted; only the second counts as
// a failure.
TEST_F(ServicesTest, ColourChoicesAreScriptedAndACancelGivesNone) {
    sv().expectColorChoice(0x00FF8040L);
    sv().expectColorChoice(std::nullopt);
    EXPECT_EQ(services().chooseColor(QStringLiteral("choose a color"), 255), std::optional<long>(0x00FF8040L));
    EXPECT_EQ(services().chooseColor(QStringLiteral("choose a color"), 255), std::nullopt);
    // Checked while the fixture's handler is still in place: the scripted cancel must leave no
    // failure behind.
    EXPECT_TRUE(sv().verify());
    sv().setFailureHandler(nullptr);
    EXPECT_EQ(services().chooseColor(QStringLiteral("choose a color"), 0), std::nullopt);
    sv().expectColorChoice(1);
    EXPECT_FALSE(sv().verify());
    EXPECT_EQ(sv().failures(),
              (QStringList{"choix de couleur inattendu : choose a color", "choix de couleur attendu, jamais demandé"}));
    EXPECT_EQ(QtServices().chooseColor(QStringLiteral("x"), 0), std::nullopt);  // offscreen: nobody to choose
}

TEST(QtServicesTest, HeadlessBoxesTakeTheirDefaultButtonAndFiltersConvert) {
    // The default button is counted among those the box has: the second of Yes/No is No, the third
    // of Yes/No/Cancel is Cancel. A box with OK alone answers OK even when its second button is
    // asked for.
    EXPECT_EQ(defaultAnswer(vbYesNo), vbYes);
    EXPECT_EQ(defaultAnswer(vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_EQ(defaultAnswer(vbYesNoCancel + vbDefaultButton3), vbCancel);
    EXPECT_EQ(defaultAnswer(vbOKOnly + vbDefaultButton2), vbOK);
    QtServices qt(QStringLiteral("Tolvario"));
    EXPECT_EQ(qt.msgBox(QStringLiteral("test"), vbOKCancel + vbDefaultButton2), vbCancel);  // offscreen
    EXPECT_EQ(qt.appTitle(), QStringLiteral("Tolvario"));
    // The input alternates description and pattern between bars; Qt wants whole filters separated
    // by ";;". "Images (*.jpg;*.bmp)" already shows its pattern and is kept as it is, while "Tous"
    // gets "(*.*)" added.
    EXPECT_EQ(toQtFilter(QStringLiteral("Images (*.jpg;*.bmp)|*.jpg;*.bmp|Tous|*.*")),
              QStringLiteral("Images (*.jpg;*.bmp);;Tous (*.*)"));
    EXPECT_FALSE(qt.startProgram(QStringLiteral("c:\\windows\\system32\\calc.exe"), {}, {}));
}

}  // namespace

namespace {

// A program that writes its arguments, working folder, window style and where its input and outputs go to
// "trace.txt" beside itself, then something on each output, as the office suite does at its start.
void ecritTemoin(const QString& chemin) {
    // The script reads its three descriptors before the braces, because inside them output 1
    // already points to trace.tmp. It writes under that name and then renames, so whoever waits
    // for trace.txt never finds it half written.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nd=$(dirname \"$0\")\nes=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
            "{ printf '%s|' \"$@\"; echo; pwd; echo \"$MOLVEX_STYLE_FENETRE\"; echo \"$es\"; } "
            "> \"$d/trace.tmp\" && mv \"$d/trace.tmp\" \"$d/trace.txt\"\n"
            "echo 'Warning: failed to launch javaldx'; echo 'Warning: failed to launch javaldx' >&2\n");
    // Closed before it is run: Linux refuses to execute a file that is still open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST(QtServicesStartTest, StartTellsMissingFolderFromMissingFileAndPassesStyleAndFolderItsOutputsDiscarded) {
    const testsupport::TempRoot racine;
    QStringList traces;
    // The lambda keeps a reference to the local list, so the trace is reset before the list goes
    // out of scope.
    platform::setTrace([&traces](const QString& l) { traces << l; });
    QtServices qt;
    // The three failures differ by what is absent: the folder of the program, the file in a folder
    // that exists, and a bare name that no folder accompanies.
    EXPECT_EQ(qt.startProgram(ProgramStart{QStringLiteral("c:\\NulPart\\x.exe")}), StartResult::PathNotFound);
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\Prog")));
    EXPECT_EQ(qt.startProgram(ProgramStart{QStringLiteral("c:\\Prog\\x.exe")}), StartResult::FileNotFound);
    EXPECT_EQ(qt.startProgram(ProgramStart{QStringLiteral("molvex-nul-part-ici")}), StartResult::FileNotFound);
    ecritTemoin(platform::fs::nativePath(QStringLiteral("c:\\Prog\\Temoin.exe")));
    // The program exists this time; the absent working folder alone makes the start fail, with a
    // result of its own.
    EXPECT_EQ(qt.startProgram(ProgramStart{QStringLiteral("c:\\Prog\\Temoin.exe"), {}, QStringLiteral("c:\\Absent")}),
              StartResult::Other);
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("c:\\Travail")));
    const QString avant = QDir::currentPath();
    // The path is spelt in another case than the file on disk and must still find it. The
    // arguments hold a space, "$(id)" and "&", which a shell would split or run.
    EXPECT_EQ(qt.startProgram(ProgramStart{QStringLiteral("C:\\PROG\\temoin.exe"),
                                           {QStringLiteral("a b"), QStringLiteral("$(id) & y")},
                                           QStringLiteral("c:\\Travail"), WindowStyle::Minimised}),
              StartResult::Started);
    EXPECT_EQ(QDir::currentPath(), avant);  // our own folder never changes
    const QString trace = platform::fs::nativePath(QStringLiteral("c:\\Prog\\trace.txt"));
    QElapsedTimer t;
    // The started program runs on its own, so its trace is awaited, looked for every 20 ms and for
    // 10 seconds at most.
    t.start();
    while (!QFileInfo::exists(trace) && t.elapsed() < 10000) QThread::msleep(20);
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lignes.size(), 3);
    // The script puts a bar after each argument: two bars mean two arguments, received unsplit and
    // uninterpreted.
    EXPECT_EQ(lignes[0], QStringLiteral("a b|$(id) & y|"));
    // Both sides are made canonical, since the same folder can be reached by different spellings,
    // through a link for instance.
    EXPECT_EQ(QFileInfo(lignes[1]).canonicalFilePath(),
              QFileInfo(platform::fs::nativePath(QStringLiteral("c:\\Travail"))).canonicalFilePath());
    EXPECT_EQ(lignes[2], QStringLiteral("minimise"));
    // It reads nothing and writes into nothing: not the terminal that started us.
    ASSERT_GE(lignes.size(), 6);
    EXPECT_EQ(lignes.mid(3, 3).join(QLatin1Char(' ')).toStdString(), "/dev/null /dev/null /dev/null");
    platform::setTrace(nullptr);
    // One line in all: the four failed starts above traced nothing. The path is the one asked for,
    // in its own case.
    EXPECT_EQ(traces, QStringList{QStringLiteral("Lancement de « %1 » : ce qu'il écrit sur ses sorties est écarté.")
                                      .arg(platform::fs::nativePath(QStringLiteral("C:\\PROG\\temoin.exe")))});
}

// Here the handler gives a full StartResult rather than a yes or no.
TEST_F(ServicesTest, ScriptedStartsRecordTheStyleAndAnswerTheScriptedResult) {
    sv().setStartResultHandler([](const ScriptedServices::Start& s) {
        return s.program.endsWith(QLatin1String("x.exe")) ? StartResult::FileNotFound : StartResult::Started;
    });
    EXPECT_EQ(services().startProgram(ProgramStart{QStringLiteral("c:\\x.exe")}), StartResult::FileNotFound);
    // The short form goes through the same handler and reduces its result to a bool: FileNotFound
    // becomes false.
    EXPECT_FALSE(services().startProgram(QStringLiteral("c:\\x.exe")));
    EXPECT_EQ(services().startProgram(ProgramStart{QStringLiteral("c:\\y.exe"), {QStringLiteral("1")},
                                                   QStringLiteral("c:\\y"), WindowStyle::Maximised}),
              StartResult::Started);
    ASSERT_EQ(sv().starts().size(), 3u);
    EXPECT_EQ(sv().starts()[2].style, WindowStyle::Maximised);
    EXPECT_EQ(sv().starts()[2].workingFolder, QStringLiteral("c:\\y"));
    // The short form names no style, and is recorded as Normal.
    EXPECT_EQ(sv().starts()[1].style, WindowStyle::Normal);
}

}  // namespace
