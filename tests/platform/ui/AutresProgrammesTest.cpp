/*
 * Checks how the program talks to other programs through window activation, keystrokes, DDE
 * conversations, the clipboard and automation objects. The first two tests cover the escaping of
 * keystrokes and the default implementation, which reaches nobody and traces each call. The rest
 * cover RecordingPrograms, an in-memory replacement in which a test declares windows, servers and
 * objects, makes calls, and then reads them back from a log. Several of its answers can be delayed
 * by a number of attempts, so retry loops can be tested without real waiting.
 */
#include "platform/ui/AutresProgrammes.h"
#include "platform/core/Trace.h"
#include "platform/ui/RecordingPrograms.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(OtherPrograms, LiteralKeysBraceEveryReservedCharacter) {
    EXPECT_EQ(literalKeys(QStringLiteral("BLANC")), QStringLiteral("BLANC"));
    EXPECT_EQ(literalKeys(QStringLiteral("a+b%c(d)")), QStringLiteral("a{+}b{%}c{(}d{)}"));
    // Braces are reserved as well and get the same treatment: an opening brace becomes {{} and a
    // closing one {}}. Apostrophes, accents and spaces are not touched.
    EXPECT_EQ(literalKeys(QStringLiteral("^~{}[]")), QStringLiteral("{^}{~}{{}{}}{[}{]}"));
    EXPECT_EQ(literalKeys(QStringLiteral("O'Neil é ")), QStringLiteral("O'Neil é "));
}

TEST(OtherPrograms, ProductionFindsNoPeerAndTracesEachCall) {
    QStringList traces;
    // The callback holds a reference to the local list, so it must be removed before the test
    // returns; otherwise a later trace would write to a dead object.
    platform::setTrace([&](const QString& t) { traces << t; });
    OtherPrograms& p = otherPrograms();
    EXPECT_FALSE(p.windowExists(QStringLiteral("Gestion")));
    EXPECT_FALSE(p.activateWindow(QStringLiteral("Gestion")));
    EXPECT_FALSE(p.sendKeys(QStringLiteral("DdeClientForm"), QStringLiteral("%{F4}"), true));
    // 0 means no conversation. The two calls below pass it on and must simply return false.
    EXPECT_EQ(p.ddeConnect(QStringLiteral("GDENT"), QStringLiteral("GIGA 93"), true), 0);
    EXPECT_FALSE(p.ddeExecute(0, QStringLiteral("[addrec(A,B)]")));
    EXPECT_FALSE(p.ddePoke(0, QStringLiteral("PATIENTS"), QStringLiteral("x")));
    EXPECT_EQ(p.createObject(QStringLiteral("Digora.Patient")), nullptr);
    platform::setTrace(nullptr);
    // One trace for each of the seven calls above. Index 3 is the fourth call, ddeConnect, whose
    // trace joins service and topic with a bar.
    EXPECT_EQ(traces.size(), 7) << traces.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(traces[3].contains(QStringLiteral("GDENT|GIGA 93")));
}

TEST(RecordingProgramsDouble, WindowsMatchExactlyFirstThenByPrefix) {
    // The longer title comes first on purpose: a plain prefix search would return it for
    // "Gestion", but an exact match has to win.
    const QStringList w{QStringLiteral("Gestion des images"), QStringLiteral("Gestion")};
    EXPECT_EQ(RecordingPrograms::matchWindow(w, QStringLiteral("Gestion")), QStringLiteral("Gestion"));
    EXPECT_EQ(RecordingPrograms::matchWindow(w, QStringLiteral("Gestion d")), QStringLiteral("Gestion des images"));
    // Matching is case-sensitive, and an empty name matches nothing although it is a prefix of
    // every title.
    EXPECT_EQ(RecordingPrograms::matchWindow(w, QStringLiteral("gestion")), QString());
    EXPECT_EQ(RecordingPrograms::matchWindow(w, QString()), QString());
}

TEST(RecordingProgramsDouble, KeysGoOnlyToAnOpenWindowAndAltF4ClosesIt) {
    RecordingPrograms p;
    // With no such window the keys are refused, and the log notes "aucune" in place of the keys.
    EXPECT_FALSE(p.sendKeys(QStringLiteral("DdeClientForm"), QStringLiteral("x"), false));
    p.openWindow(QStringLiteral("DdeClientForm - SARAY"));
    EXPECT_TRUE(p.activateWindow(QStringLiteral("DdeClientForm")));
    EXPECT_TRUE(p.sendKeys(QStringLiteral("DdeClientForm"), QStringLiteral("%{F4}"), true));
    EXPECT_FALSE(p.windowExists(QStringLiteral("DdeClientForm")));
    // The whole log is compared, so this also shows that openWindow and windowExists leave no
    // entry. [attente] marks the call made with waiting turned on.
    EXPECT_EQ(p.log(), QStringList({QStringLiteral("keys DdeClientForm : aucune"), QStringLiteral("activate DdeClientForm"),
                                    QStringLiteral("keys DdeClientForm %{F4} [attente]")}));
}

TEST(RecordingProgramsDouble, LateWindowsOpenAtTheirLook) {
    RecordingPrograms p;
    // Both windowExists and activateWindow count as a look. The first two find nothing and the
    // third finds the window open.
    p.openWindowAfterLooks(QStringLiteral("Gestion"), 3);
    EXPECT_FALSE(p.windowExists(QStringLiteral("Gestion")));
    EXPECT_FALSE(p.activateWindow(QStringLiteral("Gestion")));
    EXPECT_TRUE(p.activateWindow(QStringLiteral("Gestion")));
    EXPECT_EQ(p.looks(QStringLiteral("Gestion")), 3);
}

TEST(RecordingProgramsDouble, ConversationsAnswerAtOnceLateOrNever) {
    RecordingPrograms p;
    // The last argument is the attempt that succeeds: 2 means the second connection, 0 means none
    // ever does.
    p.addDdeServer(QStringLiteral("GDENT"), QStringLiteral("GIGA 93"), 2);
    p.addDdeServer(QStringLiteral("VixWin"), QStringLiteral("Basic"), 0);
    EXPECT_EQ(p.ddeConnect(QStringLiteral("GDENT"), QStringLiteral("GIGA 93"), true), 0);
    // Service and topic are matched without regard to case, unlike window titles.
    const int c = p.ddeConnect(QStringLiteral("gdent"), QStringLiteral("giga 93"), true);
    EXPECT_NE(c, 0);
    EXPECT_TRUE(p.ddeExecute(c, QStringLiteral("[addrec(A,B)]")));
    // Takes effect on the conversation already open: the same handle was accepted just before.
    p.refuseDdeExecute(QStringLiteral("GDENT"));
    EXPECT_FALSE(p.ddeExecute(c, QStringLiteral("[chooserec(A,B)]")));
    EXPECT_EQ(p.ddeConnect(QStringLiteral("VixWin"), QStringLiteral("Basic"), false), 0);
    EXPECT_EQ(p.ddeConnect(QStringLiteral("Other"), QStringLiteral("Basic"), false), 0);
    EXPECT_FALSE(p.ddePoke(0, QStringLiteral("PATIENTS"), QStringLiteral("x")));
    p.ddeDisconnect(c);
    EXPECT_FALSE(p.ddeExecute(c, QStringLiteral("x")));
    // Counts attempts, so the first, unanswered one is included.
    EXPECT_EQ(p.ddeConnects(QStringLiteral("GDENT")), 2);
    // The entry shows the names as the server was declared, not the lower-case ones used to
    // connect.
    EXPECT_EQ(p.logOf(QStringLiteral("dde close")), QStringList{QStringLiteral("dde close GDENT|GIGA 93")});
}

TEST(RecordingProgramsDouble, ClipboardRepliesAtOnceOrAfterSomeReads) {
    RecordingPrograms p;
    p.setClipboardText(QStringLiteral("abc"));
    EXPECT_EQ(p.clipboardText(), QStringLiteral("abc"));
    // The reply is built from the text placed on the clipboard and appears after two reads. These
    // still return "xyz"; the third returns the ten digits followed by its last letter, "z".
    p.setClipboardReply([](const QString& t) { return QStringLiteral("0123456789") + t.right(1); }, 2);
    p.setClipboardText(QStringLiteral("xyz"));
    EXPECT_EQ(p.clipboardText(), QStringLiteral("xyz"));
    EXPECT_EQ(p.clipboardText(), QStringLiteral("xyz"));
    EXPECT_EQ(p.clipboardText(), QStringLiteral("0123456789z"));
}

TEST(RecordingProgramsDouble, ObjectsRecordTheirCallsAndFailListedMembers) {
    RecordingPrograms p;
    EXPECT_EQ(p.createObject(QStringLiteral("Digora.Patient")), nullptr);
    // The list names the members that fail: OpenPatient returns false below but is still logged
    // with its arguments.
    p.registerObject(QStringLiteral("Digora.Patient"), {QStringLiteral("OpenPatient")});
    auto o = p.createObject(QStringLiteral("Digora.Patient"));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->setProperty(QStringLiteral("bFocusToDFW"), true));
    EXPECT_FALSE(o->call(QStringLiteral("OpenPatient"), {true, true}));
    // mid(1) drops the entry left by the first createObject, made before the object was
    // registered.
    EXPECT_EQ(p.log().mid(1), QStringList({QStringLiteral("object Digora.Patient"), QStringLiteral("set bFocusToDFW=true"),
                                           QStringLiteral("call OpenPatient(true,true)")}));
}

}  // namespace
