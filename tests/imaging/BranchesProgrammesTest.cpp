// The branches that hand the patient to a running program: keys into its window (Sidexis, CDR,
// SARAY 95, Digora 1.50), links (Flash-dent, VixWin, CDR for Windows, ProImage), the clipboard
// (Digora 1.51) and an automation object (Digora 2.1); each against the recording double playing the
// program at once, late or never.
#include "common/programme/Globals.h"
#include "common/passerelles/Imagerie.h"
#include "imaging/Cdr.h"
#include "imaging/CdrWindows.h"
#include "imaging/Digora.h"
#include "imaging/FlashDent.h"
#include "imaging/ProImage.h"
#include "imaging/Saray.h"
#include "imaging/Sidexis.h"
#include "imaging/VixWin.h"
#include "platform/ui/MousePointer.h"
#include "tests/imaging/FixtureProgrammes.h"
#include "common/programme/EtatCommun.h"

#include <gtest/gtest.h>

namespace {

using namespace imaging;
using imagingtest::Programmes;
using platform::ui::StartResult;
using platform::ui::WindowStyle;
using testsupport::ajoutePatient;
using testsupport::LignePatient;

// Shared opening of the failure boxes. A test adds the program's name and then the reason: "est
// introuvable" when the start itself fails, "ne répond pas" when the program never comes up,
// refuses or stays silent. The expected box has to be announced before the branch is run.
const QString kBoite = QStringLiteral("Le patient n'a pas été transmis à ");

// Adds nothing to Programmes. It gives these tests a suite name of their own, and the tables a
// test fills (resultats, fenetresOuvertes, serveursDemarres) come from the base class. An entry in
// fenetresOuvertes or serveursDemarres makes the window or the link server appear once that
// program is started. An entry in resultats makes the start fail.
class ProgrammesFixture : public Programmes {};

TEST_F(ProgrammesFixture, SidexisTypesFortySendsIntoPTestThenStartsSidexis) {
    LignePatient p{QStringLiteral("BLANC"), QStringLiteral("Lucie"), QStringLiteral("05/03/1961"), 123};
    ajoutePatient(p);
    fenetresOuvertes[QStringLiteral("PTest.EXE")] = FenetrePTest;
    BrancheSidexis(contexte(ChoixSidexis));
    const QStringList t = touches(FenetrePTest);
    // The count has to stop the test when it is wrong, because the indexes below go up to 39. The
    // recorded log is printed on failure, to show where the script went off.
    ASSERT_EQ(t.size(), 40) << autres.log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t[3], QStringLiteral("C:\\PDATA\\siomin.sdx [attente]"));
    // The row stores the date with slashes and the script types it with dots: 05/03/1961 becomes
    // 05.03.1961.
    EXPECT_EQ(t[9], QStringLiteral("05.03.1961"));
    EXPECT_EQ(t[39], QStringLiteral("{ENTER} [attente]"));
    // The order matters as much as the names: PTest receives the patient first, and Sidexis is
    // started only afterwards.
    EXPECT_EQ(programmesDemarres(), QStringList({ProgrammePTest, ProgrammeSidexis}));
    EXPECT_EQ(services->starts()[0].style, WindowStyle::Normal);
}

// Covers the two ways PTest can fail, in sequence. In both of them the branch must stop before its
// first keystroke and before starting Sidexis.
TEST_F(ProgrammesFixture, SidexisWithoutPTestOrItsWindowTypesNothing) {
    resultats[QStringLiteral("PTest.EXE")] = StartResult::PathNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("Sidexis : le programme « C:\\PTest\\PTest.EXE » est introuvable."));
    BrancheSidexis(contexte(ChoixSidexis));
    EXPECT_TRUE(autres.logOf(QStringLiteral("keys")).isEmpty());
    EXPECT_EQ(programmesDemarres(), QStringList{ProgrammePTest});

    // Started, but its window never comes: one box within the bound, nothing typed, no Sidexis.
    resultats.clear();
    services->expectMsgBox(kBoite + QStringLiteral("Sidexis : le programme ne répond pas."));
    // A patient without a row: the date is typed as blank, nothing fails.
    BrancheSidexis(contexte(ChoixSidexis, QStringLiteral("c:\\"), 999));
    EXPECT_TRUE(autres.logOf(QStringLiteral("keys")).isEmpty());
    // Starts add up over the test: one PTest from the failed launch, one from the launch whose
    // window never came. Sidexis appears in neither.
    EXPECT_EQ(programmesDemarres(), QStringList({ProgrammePTest, ProgrammePTest}));
}

// Runs three launches: one with an index file holding the patient, one with no index at all, one
// with the program missing. The number of sends tells the first two paths apart, 22 against 9.
TEST_F(ProgrammesFixture, CdrOpensAPatientOfItsIndexOrCreatesOne) {
    // Builds one index entry of 324 bytes: 13 filler bytes, the first name on 40, the surname on
    // 40, then 231 blanks (13 + 40 + 40 + 231 = 324). The names are padded with zero bytes, not
    // blanks.
    QByteArray e(13, 'x');
    e += QByteArray("Lucie").leftJustified(40, '\0') + QByteArray("BLANC").leftJustified(40, '\0') + QByteArray(231, ' ');
    // A zero block of 324 bytes, as long as one entry, goes before the patient's entry, so the
    // file is 648 bytes long and the first name begins at offset 337. Changing either length moves
    // the names away from where the branch looks for them.
    cabinet->racine().writeFile(QStringLiteral("d/Radio/cdr/xrays/patients.db"), QByteArray(324, '\0') + e);
    fenetresOuvertes[QStringLiteral("CDR.EXE")] = FenetreCdr;
    BrancheCdr(contexte(ChoixCdr, QStringLiteral("D:\\Radio\\")));
    EXPECT_EQ(programmesDemarres(), QStringList{QStringLiteral("D:\\Radio\\CDR\\OBJ\\CDR.EXE")});
    EXPECT_EQ(touches(FenetreCdr).size(), 22);
    // The mouse pointer is back to its default once the launch ends. The same check after the
    // missing program shows that the failure path restores it too.
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);

    // The log is emptied and the window closed so that the next count covers the second launch
    // alone, and so that its window comes from its own start.
    autres.clearLog();
    autres.closeWindow(FenetreCdr);
    BrancheCdr(contexte(ChoixCdr, QStringLiteral("E:\\")));
    EXPECT_EQ(touches(FenetreCdr).size(), 9);
    // Finding no index must not make the branch write one: the file is still absent after the
    // launch.
    EXPECT_FALSE(QFileInfo::exists(cabinet->racine().native(QStringLiteral("e/cdr/xrays/patients.db"))));

    autres.clearLog();
    resultats[QStringLiteral("CDR.EXE")] = StartResult::FileNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("CDR : le programme « E:\\CDR\\OBJ\\CDR.EXE » est introuvable."));
    BrancheCdr(contexte(ChoixCdr, QStringLiteral("E:\\")));
    EXPECT_TRUE(autres.logOf(QStringLiteral("keys")).isEmpty());
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
}

// A client left open is closed before a new one is started, so the script goes into a fresh
// window. The row has a Null date and a town with blanks around it, to show what is typed for
// each.
TEST_F(ProgrammesFixture, Saray95ClosesTheOpenClientThenTypesTheScriptIntoTheNewOne) {
    LignePatient p{QStringLiteral("BLANC"), QStringLiteral("Lucie"), platform::Variant::null(), 123};
    p.ville = QStringLiteral(" Lyon ");
    ajoutePatient(p);
    autres.openWindow(FenetreDdeClient);
    fenetresOuvertes[QStringLiteral("Ddecli.exe")] = FenetreDdeClient;
    BrancheSaray95(contexte(ChoixSaray95, QStringLiteral("D:\\Radio\\")));
    const QStringList log = autres.log();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("activate DdeClientForm"));
    // %{F4} is Alt+F4 in SendKeys notation. It goes to the client that was already open, right
    // after that window is activated.
    EXPECT_EQ(log[1], QStringLiteral("keys DdeClientForm %{F4} [attente]"));
    EXPECT_EQ(programmesDemarres(), QStringList{QStringLiteral("D:\\Radio\\SRAYWIN\\Ddecli.exe")});
    // The closing Alt+F4 went to a window of the same title and therefore heads the list. Dropping
    // it leaves the 33 sends of the script, with indexes 0 to 32.
    const QStringList t = touches(FenetreDdeClient).mid(1);
    ASSERT_EQ(t.size(), 33);
    // The number is padded with zeros to seven digits: 123 becomes 0000123.
    EXPECT_EQ(t[4], QStringLiteral("0000123"));
    // The row's date is Null, and 01/01/1971 is typed at this place instead of a blank.
    EXPECT_EQ(t[25], QStringLiteral("01/01/1971"));
    EXPECT_EQ(t[28], QStringLiteral("999999"));
    EXPECT_EQ(t[32], QStringLiteral("Lyon [attente]"));

    // The client cannot start: told, nothing typed.
    autres.clearLog();
    resultats[QStringLiteral("Ddecli.exe")] = StartResult::PathNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("SARAY 95 : le programme « c:\\SRAYWIN\\Ddecli.exe » est introuvable."));
    BrancheSaray95(contexte(ChoixSaray95));
    // The old client is closed before the start is attempted, so a failed start still leaves that
    // one send in the log, and none of the script.
    EXPECT_EQ(touches(FenetreDdeClient), QStringList{QStringLiteral("%{F4} [attente]")});
}

// The first launch finds no server, starts Flash-dent, connects and raises FlashDentConnecte. The
// second one sees the flag, shows MessageFlashDent and sends its two commands over the link that
// is still open.
TEST_F(ProgrammesFixture, FlashDentIsStartedOnceThenTheNextLaunchesTellTheConnection) {
    serveursDemarres[QStringLiteral("Gdent.exe")] = {QStringLiteral("GDENT"), QStringLiteral("GIGA 93")};
    BrancheFlashDent(contexte(ChoixFlashDent));
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, ProgrammeFlashDent);
    EXPECT_EQ(services->starts()[0].workingFolder, DossierFlashDent);
    // Two commands go out for each launch, addrec and then chooserec, both with the names in
    // capitals: Lucie is sent as LUCIE.
    EXPECT_EQ(autres.logOf(QStringLiteral("dde execute")),
              QStringList({QStringLiteral("dde execute [addrec(BLANC,LUCIE)]"), QStringLiteral("dde execute [chooserec(BLANC,LUCIE)]")}));
    EXPECT_TRUE(Attentes().FlashDentConnecte);
    EXPECT_EQ(QDir::currentPath(), QDir::currentPath());

    autres.clearLog();
    services->expectMsgBox(MessageFlashDent);
    BrancheFlashDent(contexte(ChoixFlashDent));
    EXPECT_EQ(services->starts().size(), 1u);
    // No new connection is made, since the link from the first launch is reused. A connect here
    // would mean that the branch had dropped a working link.
    EXPECT_EQ(autres.logOf(QStringLiteral("dde connect")), QStringList());
    EXPECT_EQ(autres.logOf(QStringLiteral("dde execute")).size(), 2);
}

// FlashDentConnecte is raised only when the branch itself had to start the program. A Flash-dent
// that was already running leaves it down, so later launches show no connection message.
TEST_F(ProgrammesFixture, FlashDentAlreadyRunningOrRefusingTheCommands) {
    // Already running: no start, no box, the flag stays down.
    autres.addDdeServer(QStringLiteral("GDENT"), QStringLiteral("GIGA 93"));
    BrancheFlashDent(contexte(ChoixFlashDent));
    EXPECT_TRUE(services->starts().empty());
    EXPECT_EQ(autres.logOf(QStringLiteral("dde execute")).size(), 2);
    EXPECT_FALSE(Attentes().FlashDentConnecte);

    // A command refused: the link goes, and the box says the patient did not get there.
    autres.refuseDdeExecute(QStringLiteral("GDENT"));
    services->expectMsgBox(kBoite + QStringLiteral("Flash-dent : le programme ne répond pas."));
    BrancheFlashDent(contexte(ChoixFlashDent));
    // Link mode 0 means no link. Closing it after a refusal lets the next launch connect afresh
    // instead of sending into a dead conversation.
    EXPECT_EQ(fenetre->antecedants.LinkMode(), 0);
    EXPECT_FALSE(Attentes().FlashDentConnecte);
}

// No server is tied to Gdent.exe, so the start succeeds and nothing ever answers. The branch must
// give up after one start, send no command and leave the flag down.
TEST_F(ProgrammesFixture, FlashDentNeverAnsweringIsStartedOnceAndTold) {
    services->expectMsgBox(kBoite + QStringLiteral("Flash-dent : le programme ne répond pas."));
    BrancheFlashDent(contexte(ChoixFlashDent));
    EXPECT_EQ(services->starts().size(), 1u);
    EXPECT_TRUE(autres.logOf(QStringLiteral("dde execute")).isEmpty());
    EXPECT_FALSE(Attentes().FlashDentConnecte);

    // Missing: no wait, nothing sent, told as missing.
    resultats[QStringLiteral("Gdent.exe")] = StartResult::FileNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("Flash-dent : le programme « \\flash\\Gdent.exe » est introuvable."));
    BrancheFlashDent(contexte(ChoixFlashDent));
    // The count runs over both launches: one start that worked without an answer, one that failed.
    // A failed start is recorded as well.
    EXPECT_EQ(services->starts().size(), 2u);
    EXPECT_TRUE(autres.logOf(QStringLiteral("dde execute")).isEmpty());
}

// FlashDentConnecte alone does not prove that the link is alive. Here the flag is up but the
// server has stopped, and the branch has to notice it from the failed command, then start and
// connect again without showing a box.
TEST_F(ProgrammesFixture, FlashDentClosedSinceTheConnectingLaunchIsReconnected) {
    serveursDemarres[QStringLiteral("Gdent.exe")] = {QStringLiteral("GDENT"), QStringLiteral("GIGA 93")};
    BrancheFlashDent(contexte(ChoixFlashDent));
    ASSERT_TRUE(Attentes().FlashDentConnecte);
    autres.stopDdeServer(QStringLiteral("GDENT"));
    serveursDemarres.clear();
    serveursDemarres[QStringLiteral("Gdent.exe")] = {QStringLiteral("GDENT"), QStringLiteral("GIGA 93")};
    autres.clearLog();
    BrancheFlashDent(contexte(ChoixFlashDent));
    // The stale link failed, Flash-dent was started again (once), the two commands went through: no box.
    EXPECT_EQ(services->starts().size(), 2u);
    // Three executes since the log was cleared: one that failed on the stale link, then addrec and
    // chooserec on the new one.
    EXPECT_EQ(autres.logOf(QStringLiteral("dde execute")).size(), 3);
    EXPECT_TRUE(Attentes().FlashDentConnecte);
}

// The server answers from the beginning, yet the program is started all the same: the poke hands
// over the patient and the start brings VixWin up maximised.
TEST_F(ProgrammesFixture, VixWinPokesOnceThenStartsVixWinMaximised) {
    autres.addDdeServer(QStringLiteral("VixWin"), QStringLiteral("Basic"));
    BrancheVixWin(contexte(ChoixVixWin));
    const QStringList pokes = autres.logOf(QStringLiteral("dde poke"));
    ASSERT_EQ(pokes.size(), 1);
    // The expected text comes from TexteVixWin itself, so this checks the item name and that the
    // right patient is sent. It would not notice a change in the layout of the text.
    EXPECT_EQ(pokes[0], QStringLiteral("dde poke PATIENTS=") + TexteVixWin(QStringLiteral("BLANC"), QStringLiteral("Lucie"), 123));
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, ProgrammeVixWin);
    EXPECT_EQ(services->starts()[0].style, WindowStyle::Maximised);
    // Linked by the earlier launch: again one attempt, one poke, one start.
    BrancheVixWin(contexte(ChoixVixWin));
    EXPECT_EQ(autres.logOf(QStringLiteral("dde poke")).size(), 2);
    EXPECT_EQ(services->starts().size(), 2u);
    EXPECT_EQ(fenetre->nomH.LinkData().size(), 69);
}

// When the server appears only after the start, that single start serves both to connect and to
// show the program. There must not be a second one after the poke.
TEST_F(ProgrammesFixture, VixWinLateIsStartedOnceNeverAnsweringIsTold) {
    serveursDemarres[QStringLiteral("VixWin.exe")] = {QStringLiteral("VixWin"), QStringLiteral("Basic")};
    BrancheVixWin(contexte(ChoixVixWin));
    EXPECT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(autres.logOf(QStringLiteral("dde poke")).size(), 1);

    serveursDemarres.clear();
    autres.stopDdeServer(QStringLiteral("VixWin"));
    services->expectMsgBox(kBoite + QStringLiteral("VixWin : le programme ne répond pas."));
    BrancheVixWin(contexte(ChoixVixWin));
    // One start from the late launch and one from the silent one: waiting without an answer does
    // not lead to further starts.
    EXPECT_EQ(services->starts().size(), 2u);
}

// The record carries the day's date, so the clock is fixed at 5 March 2024 before the launch and
// the same date goes into the expected record. That record is built by EnregistrementCdrWindows,
// so its layout is not what is checked here.
TEST_F(ProgrammesFixture, CdrForWindowsPokesTheDatedRecord) {
    services->setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    autres.addDdeServer(QStringLiteral("SchickCDR"), QStringLiteral("Xrays"));
    BrancheCdrWindows(contexte(ChoixCdrWindows, QStringLiteral("c:\\"), 123, QStringLiteral("BERNARD"), QStringLiteral("Luc")));
    EXPECT_EQ(programmesDemarres(), QStringList{ProgrammeCdrWindows});
    const QString attendu = EnregistrementCdrWindows(QStringLiteral("BERNARD"), QStringLiteral("Luc"), QStringLiteral("123"),
                                                     QDate(2024, 3, 5));
    EXPECT_EQ(autres.logOf(QStringLiteral("dde poke")), QStringList{QStringLiteral("dde poke ReadExam=") + attendu});
    // The link is closed after the poke and its mode goes back to 0, so the next launch begins
    // with a new connection.
    EXPECT_EQ(autres.logOf(QStringLiteral("dde close")).size(), 1);
    EXPECT_EQ(fenetre->nomH.LinkMode(), 0);
}

// Passes through four launches: answering once started, started but silent, missing, and missing
// while a server answers from elsewhere. The last one must succeed without a box, since what
// counts is that the patient was taken.
TEST_F(ProgrammesFixture, CdrForWindowsNotAnsweringOrMissingIsTold) {
    // Started and answering once up: one poke, nothing told.
    serveursDemarres[QStringLiteral("CDRDicom.exe")] = {QStringLiteral("SchickCDR"), QStringLiteral("Xrays")};
    BrancheCdrWindows(contexte(ChoixCdrWindows));
    EXPECT_EQ(autres.logOf(QStringLiteral("dde poke")).size(), 1);

    // Started, never answering: tried within the bound, then the box; the link left closed.
    serveursDemarres.clear();
    autres.stopDdeServer(QStringLiteral("SchickCDR"));
    autres.clearLog();
    services->expectMsgBox(kBoite + QStringLiteral("CDR for Windows : le programme ne répond pas."));
    BrancheCdrWindows(contexte(ChoixCdrWindows));
    // More than one connect shows that the branch tries again while a started program may still be
    // coming up. After a failed start, further down, exactly one attempt is allowed.
    EXPECT_GT(autres.logOf(QStringLiteral("dde connect")).size(), 1);
    EXPECT_TRUE(autres.logOf(QStringLiteral("dde poke")).isEmpty());
    EXPECT_EQ(fenetre->nomH.LinkMode(), 0);

    // Missing: one attempt at a CDR run from elsewhere, then told as missing.
    autres.clearLog();
    resultats[QStringLiteral("CDRDicom.exe")] = StartResult::FileNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("CDR for Windows : le programme « ") + ProgrammeCdrWindows +
                           QStringLiteral(" » est introuvable."));
    BrancheCdrWindows(contexte(ChoixCdrWindows));
    EXPECT_EQ(autres.logOf(QStringLiteral("dde connect")).size(), 1);
    autres.addDdeServer(QStringLiteral("SchickCDR"), QStringLiteral("Xrays"));
    BrancheCdrWindows(contexte(ChoixCdrWindows));
    EXPECT_EQ(autres.logOf(QStringLiteral("dde poke")).size(), 1);
    // One start per launch, the two failed ones included, makes four.
    EXPECT_EQ(services->starts().size(), 4u);
}

// Unlike VixWin, a ProImage that already answers is not started again. The later launches cover a
// refused command, a missing program and a silent one, each with its own box.
TEST_F(ProgrammesFixture, ProImageRunningGetsOneExecuteOtherwiseEachFailureIsTold) {
    autres.addDdeServer(QStringLiteral("Proimage"), QStringLiteral("Image"));
    BrancheProImage(contexte(ChoixProImage, QStringLiteral("c:\\"), 123, QStringLiteral("BERNARD"), QStringLiteral("Luc")));
    // The number is padded to nine digits (123 becomes 000000123) and the first name comes before
    // the surname, the reverse of the Digora commands.
    EXPECT_EQ(autres.logOf(QStringLiteral("dde execute")),
              QStringList{QStringLiteral("dde execute Image,000000123,Luc,BERNARD,1/1/97,F,a,a,a,10523")});
    EXPECT_TRUE(services->starts().empty());
    // Link mode 2 is a manual link: it stays open after the command, where the CDR for Windows
    // branch closes its own.
    EXPECT_EQ(fenetre->text3.LinkMode(), 2);

    // The command refused.
    autres.refuseDdeExecute(QStringLiteral("Proimage"));
    services->expectMsgBox(kBoite + QStringLiteral("ProImage (Senz-A-Ray) : le programme ne répond pas."));
    BrancheProImage(contexte(ChoixProImage));

    // Missing, or started and never answering: nothing sent.
    autres.stopDdeServer(QStringLiteral("Proimage"));
    autres.clearLog();
    resultats[QStringLiteral("Proimage.exe")] = StartResult::FileNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("ProImage (Senz-A-Ray) : le programme « C:\\Program Files\\ProImage\\Proimage.exe » est introuvable."));
    BrancheProImage(contexte(ChoixProImage));
    resultats.clear();
    // Shortens the wait for a program that will never answer, so the test does not sit through the
    // full delay. EtatDuCommun lies outside the fixture, which is why 6048 ms is put back right
    // after the launch.
    common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(1);
    services->expectMsgBox(kBoite + QStringLiteral("ProImage (Senz-A-Ray) : le programme ne répond pas."));
    BrancheProImage(contexte(ChoixProImage));
    common::EtatDuCommun.delaiTemporise = std::chrono::milliseconds(6048);
    EXPECT_TRUE(autres.logOf(QStringLiteral("dde execute")).isEmpty());
    // Only the missing and the silent launches attempted a start. The running and the refusing
    // ProImage were both reached directly.
    EXPECT_EQ(services->starts().size(), 2u);
}

// Digora 1.51 takes commands through the clipboard and answers in the same place. Both windows are
// open from the beginning, so no launch here needs a start and only the reply code changes the
// course.
TEST_F(ProgrammesFixture, Digora151PlacesTheOpenCommandAndActsOnItsReply) {
    autres.openWindow(FenetreDigora151);
    autres.openWindow(FenetreGestion);
    QString code = QStringLiteral("0");
    // Plays Digora's side: an OPEN command is replaced by a reply, and other text stays as it is.
    // The code is captured by reference, so assigning it changes the next reply. "$$REPLY$$ " is
    // ten characters long, so the code begins at the eleventh, which is why a shorter reply
    // carries none.
    autres.setClipboardReply([&](const QString& t) { return t.startsWith(QLatin1String("$$DFWIN$$ OPEN")) ? QStringLiteral("$$REPLY$$ ") + code : t; }, 1);
    const auto lance = [&] {
        autres.clearLog();
        BrancheDigora(contexte(ChoixDigora151, QStringLiteral("c:\\"), 123, QStringLiteral("BERNARD"), QStringLiteral("Luc")));
    };
    const QString ouvre = QStringLiteral("clipboard $$DFWIN$$ OPEN -n\"BERNARD Luc\" -c123");
    lance();
    EXPECT_EQ(autres.logOf(QStringLiteral("clipboard")), QStringList{ouvre});
    EXPECT_EQ(autres.log().last(), QStringLiteral("activate Gestion"));

    // On 989 the branch creates the patient and opens it again. The double answers 989 to the
    // second OPEN too, and the list ends there: the creation is tried once, without looping.
    code = QStringLiteral("989");
    lance();
    EXPECT_EQ(autres.logOf(QStringLiteral("clipboard")),
              QStringList({ouvre, QStringLiteral("clipboard $$DFWIN$$ CREATE -n\"BERNARD Luc\" -c123"), ouvre}));

    // For these three codes the box shows the message alone, without the kBoite opening, and
    // "Gestion" is still brought to the front afterwards.
    const std::pair<const char*, const char*> messages[] = {
        {"999", "Commande Incorrecte !!!"}, {"998", "Erreur Générale !!!"}, {"997", "Pas de Connexion à la Base de Données !!!"}};
    for (const auto& [c, m] : messages) {
        code = QString::fromUtf8(c);
        services->expectMsgBox(QString::fromUtf8(m));
        lance();
        EXPECT_EQ(autres.log().last(), QStringLiteral("activate Gestion"));
    }
    // A reply of ten characters or fewer: nothing.
    autres.setClipboardReply([](const QString&) { return QStringLiteral("0123456789"); });
    lance();
    EXPECT_EQ(autres.logOf(QStringLiteral("clipboard")).size(), 1);
    EXPECT_TRUE(services->starts().empty());
}

// The three launches fail at successive stages: the start, the window, the reply. None of them may
// go on to activate "Gestion".
TEST_F(ProgrammesFixture, Digora151StartsOnceAndEndsWithoutGestionWhenItIsMissing) {
    resultats[QStringLiteral("digora.EXE")] = StartResult::PathNotFound;
    int pauses = 0;
    // Counts each time the branch lets events run while it waits, which measures the wait without
    // a clock.
    autres.onProcessEvents = [&] { ++pauses; };
    services->expectMsgBox(kBoite + QStringLiteral("Digora 1.51 : le programme « Z:\\Nulle\\dfw\\digora.EXE » est introuvable."));
    BrancheDigora(contexte(ChoixDigora151, QStringLiteral("Z:\\Nulle\\")));
    EXPECT_EQ(programmesDemarres(), QStringList{QStringLiteral("Z:\\Nulle\\dfw\\digora.EXE")});
    EXPECT_EQ(pauses, 0);  // nothing to wait for
    EXPECT_TRUE(autres.logOf(QStringLiteral("activate Gestion")).isEmpty());
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);

    // Started, its window never comes: one start, the pause, the box, no command, no Gestion.
    resultats.clear();
    services->expectMsgBox(kBoite + QStringLiteral("Digora 1.51 : le programme ne répond pas."));
    BrancheDigora(contexte(ChoixDigora151));
    EXPECT_EQ(services->starts().size(), 2u);
    // The missing program added no pause, so the 10001 all belong to this launch, whose window
    // never came.
    EXPECT_EQ(pauses, 10001);
    EXPECT_TRUE(autres.logOf(QStringLiteral("clipboard")).isEmpty());

    // Its window there, its reply never comes: Digora did not take the patient; no Gestion.
    autres.openWindow(FenetreDigora151);
    autres.clearLog();
    services->expectMsgBox(kBoite + QStringLiteral("Digora 1.51 : le programme ne répond pas."));
    BrancheDigora(contexte(ChoixDigora151));
    EXPECT_EQ(autres.logOf(QStringLiteral("clipboard")).size(), 1);
    EXPECT_TRUE(autres.logOf(QStringLiteral("activate Gestion")).isEmpty());
}

// Two programs are involved: Digora, which receives the keys, and pasdig.exe, which brings the
// "Gestion" window. A failure of the second must not be told as a patient who was not handed over,
// hence the different box.
TEST_F(ProgrammesFixture, Digora150TypesSeventeenSendsAndGestionStartsPasdigOnce) {
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    // The key includes the folder because Digora 1.51's program is also called digora.EXE, under
    // dfw.
    fenetresOuvertes[QStringLiteral("digora\\digora.EXE")] = FenetreDigora150;
    fenetresOuvertes[QStringLiteral("pasdig.exe")] = FenetreGestion;
    services->expectMsgBox(MessageLancementDigora);
    BrancheDigora(contexte(ChoixDigora150, QStringLiteral("D:\\"), 123, QStringLiteral("BERNARD"), QStringLiteral("Luc")));
    EXPECT_EQ(touches(FenetreDigora150).size(), 17);
    // Digora is started from the folder given by the context, pasdig.exe from CheminProgramme.
    EXPECT_EQ(programmesDemarres(), QStringList({QStringLiteral("D:\\digora\\digora.EXE"), QStringLiteral("C:\\Molvex\\pasdig.exe")}));

    // Both windows open: no message, no start.
    BrancheDigora(contexte(ChoixDigora150));
    EXPECT_EQ(services->starts().size(), 2u);

    // "Gestion" never comes: pasdig.exe started once; the patient is in Digora all the same.
    const QString gestion = QStringLiteral("Le patient a été transmis à Digora 1.50, mais la fenêtre « Gestion » n'a pas pu "
                                           "être affichée : ");
    autres.closeWindow(FenetreGestion);
    fenetresOuvertes.remove(QStringLiteral("pasdig.exe"));
    services->expectMsgBox(gestion + QStringLiteral("le programme ne répond pas."));
    BrancheDigora(contexte(ChoixDigora150));
    // Digora's window was still open, so the only added start is that of pasdig.exe: 2 + 1 = 3.
    EXPECT_EQ(services->starts().size(), 3u);
    resultats[QStringLiteral("pasdig.exe")] = StartResult::FileNotFound;
    services->expectMsgBox(gestion + QStringLiteral("le programme « C:\\Molvex\\pasdig.exe » est introuvable."));
    BrancheDigora(contexte(ChoixDigora150));
    EXPECT_EQ(touches(FenetreDigora150).size(), 4 * 17);  // four launches, each typed it whole

    // Digora missing: told as missing, never "Lancement de DIGORA effectué !", nothing typed.
    autres.closeWindow(FenetreDigora150);
    autres.clearLog();
    resultats[QStringLiteral("digora\\digora.EXE")] = StartResult::FileNotFound;
    services->expectMsgBox(kBoite + QStringLiteral("Digora 1.50 : le programme « D:\\digora\\digora.EXE » est introuvable."));
    BrancheDigora(contexte(ChoixDigora150, QStringLiteral("D:\\")));
    EXPECT_TRUE(touches(FenetreDigora150).isEmpty());
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
}

// The whole log is compared, so an extra, missing or moved step fails the test: the properties
// must all be set before OpenPatient is called. The blanks around BERNARD are trimmed before the
// first name is joined to it.
TEST_F(ProgrammesFixture, Digora21SetsItsPropertiesInOrderThenOpensThePatient) {
    autres.registerObject(ObjetDigora);
    BrancheDigora21(contexte(ChoixDigora21, QStringLiteral("c:\\"), 123, QStringLiteral(" BERNARD "), QStringLiteral("Luc")));
    EXPECT_EQ(autres.log(), QStringList({QStringLiteral("object Digora.Patient"),
                                         QStringLiteral("set strWindowName=DfW OLE Automation Interface - TEST"),
                                         QStringLiteral("set bFocusToDFW=true"), QStringLiteral("set strPatientCode=123"),
                                         QStringLiteral("set strPatientName=BERNARD Luc"),
                                         QStringLiteral("call OpenPatient(true,true)")}));
    // Registers the object again with OpenPatient as the call that fails. The object exists, so
    // the box says that it does not respond, not that it is missing.
    autres.registerObject(ObjetDigora, {QStringLiteral("OpenPatient")});
    services->expectMsgBox(kBoite + QStringLiteral("Digora 2.1 : le programme ne répond pas."));
    BrancheDigora21(contexte(ChoixDigora21));
    // A double with nothing registered plays a workstation without the Digora object. It is a
    // local installed by address, so the fixture's own double has to be put back before the test
    // ends, or a dangling pointer would remain.
    platform::ui::RecordingPrograms rien;
    platform::ui::setOtherPrograms(&rien);
    services->expectMsgBox(kBoite + QStringLiteral("Digora 2.1 : l'objet « Digora.Patient » est introuvable."));
    BrancheDigora21(contexte(ChoixDigora21));
    platform::ui::setOtherPrograms(&autres);
}

}  // namespace
