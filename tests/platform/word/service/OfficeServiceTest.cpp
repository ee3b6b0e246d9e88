// The office suite kept warm for the program's prints: its one queue, two programs each with their own
// suite, a suite killed or hung in the middle of a print (one restart, then the cold suite, then one
// message), and no suite left once the program has ended, however it ended.
#include "platform/print/Sinks.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/DocumentThread.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/OfficeService.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Construction.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <signal.h>
#include <thread>
#include <vector>

using namespace platform::word;
using namespace std::chrono_literals;

namespace {

// Why the tests of the service cannot run on this workstation; empty when they can.
QString whyNoService() {
    static const QString why = [] {
        if (officeSuiteProgram().isEmpty())
            return QStringLiteral("aucune suite bureautique (LibreOffice) n'est installée sur ce poste");
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import uno")});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("les liaisons Python de la suite bureautique (python3-uno) ne sont pas installées");
        return QString();
    }();
    return why;
}

bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const char state = text.at(text.lastIndexOf(')') + 2);
    return state != 'Z' && state != 'X';
}

// Gone within a few seconds (the kernel's kill of a bound process is not instant).
bool goneSoon(qint64 pid) {
    for (int i = 0; i < 100 && alive(pid); ++i) QThread::msleep(50);
    return !alive(pid);
}

bool isPdf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

TEST(DocumentThread, RunsJobsInTheirOrderOnOneThreadAndAJobMayRunAnother) {
    std::vector<int> order;
    std::vector<QThread*> threads;
    for (int i = 0; i < 5; ++i)
        postToDocumentThread([&, i] {
            order.push_back(i);
            threads.push_back(QThread::currentThread());
        });
    bool nested = false;
    runOnDocumentThread([&] {
        EXPECT_TRUE(onDocumentThread());
        runOnDocumentThread([&] { nested = true; });  // at once: waiting for itself would never end
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(nested);
    EXPECT_FALSE(onDocumentThread());
    for (QThread* t : threads) EXPECT_EQ(t, threads.front());
    EXPECT_NE(threads.front(), QThread::currentThread());
    // Ended (as at the program's end), the queue takes work again on a new thread.
    endDocumentThread();
    bool again = false;
    runOnDocumentThread([&] { again = true; });
    EXPECT_TRUE(again);
}

class OfficeServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = whyNoService(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        // The faults are what is tested here, not the machine's speed: the tests run many at once.
        OfficeService::setDeadlines({std::chrono::minutes(5), std::chrono::minutes(2)});
        services_.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        platform::ui::setServices(&services_);
        DocxBuilder b;
        b.paragraph(QStringLiteral("Docteur Paul MARTIN — 3 rue des Lilas, 69003 Lyon"));
        b.paragraph(QStringLiteral("Madame, Monsieur, veuillez trouver ci-joint le devis demandé."));
        ASSERT_TRUE(b.save(QStringLiteral("C:\\Molvex\\Word\\Lettre.docx")));
        docx_ = root_.native(QStringLiteral("c/Molvex/Word/Lettre.docx"));
        platform::print::setPdfFilePrinter([this](const QString& pdf, int, QString*) {
            printed_ += isPdf(pdf) ? 1 : 0;
            return true;
        });
    }
    void TearDown() override {
        if (!whyNoService().isEmpty()) return;
        services_.verify();
        platform::ui::setServices(nullptr);
        platform::print::setPdfFilePrinter({});
        OfficeService::setDeadlines({});
    }
    // The program's service, started and warm.
    OfficeServiceStatus warm() {
        QString error;
        EXPECT_TRUE(convertWithOfficeSuite(docx_, out_.filePath(QStringLiteral("chaud.pdf")), &error))
            << error.toStdString();
        const OfficeServiceStatus s = officeServiceStatus();
        EXPECT_TRUE(s.running);
        return s;
    }

    testsupport::TempRoot root_;
    platform::ui::ScriptedServices services_;
    QTemporaryDir out_;
    QString docx_;
    int printed_ = 0;
};

TEST_F(OfficeServiceTest, TwoProgramsOnOneWorkstationEachHaveTheirOwnSuiteAndProfile) {
    // Started one after the other on this thread: a suite is bound to the thread that starts it.
    OfficeService first(QStringLiteral("Poste")), second(QStringLiteral("Poste"));
    QString why;
    ASSERT_TRUE(first.start(&why)) << why.toStdString();
    ASSERT_TRUE(second.start(&why)) << why.toStdString();
    EXPECT_NE(first.suitePid(), second.suitePid());
    EXPECT_NE(first.profileFolder(), second.profileFolder());
    // Named for the workstation (another on the same home folder has its own) and the program.
    QString workstation = QSysInfo::machineHostName();
    workstation.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    for (const OfficeService* s : {&first, &second})
        EXPECT_TRUE(QFileInfo(s->profileFolder()).fileName().startsWith(workstation + QStringLiteral("-Poste")))
            << s->profileFolder().toStdString();
    for (OfficeService* s : {&first, &second}) {
        const QString pdf = out_.filePath(QStringLiteral("%1.pdf").arg(s->suitePid()));
        EXPECT_EQ(s->convert(docx_, pdf, &why), OfficeService::Result::Converted) << why.toStdString();
        EXPECT_TRUE(isPdf(pdf));
    }
    // A document the living suite cannot read is refused; the suite stays.
    QFile broken(out_.filePath(QStringLiteral("abime.docx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("PK\3\4 pas un document") > 0);
    broken.close();
    EXPECT_EQ(first.convert(broken.fileName(), out_.filePath(QStringLiteral("abime.pdf")), &why),
              OfficeService::Result::Refused);
    EXPECT_TRUE(first.running());
    const qint64 a = first.suitePid(), b = second.suitePid();
    first.stop();
    second.stop();
    EXPECT_TRUE(goneSoon(a));
    EXPECT_TRUE(goneSoon(b));
}

TEST_F(OfficeServiceTest, ASuiteKilledDuringAPrintIsStartedOnceMoreAndThePrintDone) {
    const OfficeServiceStatus before = warm();
    WordDocument doc;
    ASSERT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Word\\Lettre.docx")));
    // Held still, so that the request is surely in its hands when it is killed.
    ASSERT_EQ(::kill(pid_t(before.suitePid), SIGSTOP), 0);
    std::thread killer([pid = before.suitePid] {
        std::this_thread::sleep_for(500ms);
        ::kill(pid_t(pid), SIGKILL);
    });
    EXPECT_TRUE(doc.printOut());  // no message: the restarted suite printed it
    killer.join();
    const OfficeServiceStatus after = officeServiceStatus();
    EXPECT_EQ(printed_, 1);
    EXPECT_TRUE(services_.shownBoxes().empty());
    EXPECT_EQ(after.starts, before.starts + 1);
    EXPECT_EQ(after.coldConversions, before.coldConversions);
    EXPECT_NE(after.suitePid, before.suitePid);
    EXPECT_TRUE(goneSoon(before.suitePid));
    // The next print finds the service warm: no start.
    EXPECT_TRUE(doc.printOut());
    EXPECT_EQ(printed_, 2);
    EXPECT_EQ(officeServiceStatus().starts, after.starts);
    EXPECT_EQ(officeServiceStatus().suitePid, after.suitePid);
}

TEST_F(OfficeServiceTest, AHungSuiteMeetsTheConversionsDeadlineAndIsReplaced) {
    const OfficeServiceStatus before = warm();
    OfficeService::setDeadlines({std::chrono::minutes(5), 2s});
    ASSERT_EQ(::kill(pid_t(before.suitePid), SIGSTOP), 0);
    QElapsedTimer t;
    t.start();
    QString error;
    const QString pdf = out_.filePath(QStringLiteral("apres.pdf"));
    EXPECT_TRUE(convertWithOfficeSuite(docx_, pdf, &error)) << error.toStdString();
    EXPECT_GE(t.elapsed(), 2000);
    EXPECT_TRUE(isPdf(pdf));
    const OfficeServiceStatus after = officeServiceStatus();
    EXPECT_EQ(after.starts, before.starts + 1);
    EXPECT_EQ(after.coldConversions, before.coldConversions);
    EXPECT_TRUE(goneSoon(before.suitePid));
}

TEST_F(OfficeServiceTest, WhenNeitherTheRestartNorTheColdSuiteCanConvertTheUserGetsOneMessage) {
    const OfficeServiceStatus before = warm();
    WordDocument doc;
    ASSERT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Word\\Lettre.docx")));
    // The suite is lost, and none can be started again (gone from the workstation meanwhile).
    ASSERT_EQ(::kill(pid_t(before.suitePid), SIGKILL), 0);
    ASSERT_TRUE(goneSoon(before.suitePid));
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    services_.expectMsgBox(QStringLiteral("aucune suite bureautique n'est installée"));
    EXPECT_FALSE(doc.printOut());
    qputenv("PATH", path);
    EXPECT_EQ(services_.shownBoxes().size(), 1u);
    EXPECT_EQ(printed_, 0);
    const OfficeServiceStatus after = officeServiceStatus();
    EXPECT_EQ(after.starts, before.starts + 1);  // the one restart
    EXPECT_EQ(after.coldConversions, before.coldConversions + 1);
    EXPECT_FALSE(after.running);  // set aside: not tried again behind that document
    // The suite back, the service is started again and the next print works.
    stopOfficeService();
    EXPECT_TRUE(doc.printOut());
    EXPECT_EQ(printed_, 1);
    EXPECT_TRUE(officeServiceStatus().running);
}

TEST_F(OfficeServiceTest, AServiceThatCouldNotStartIsLeftAsideThenTriedAgainBehindADocument) {
    stopOfficeService();
    const OfficeServiceStatus before = officeServiceStatus();
    OfficeService::setDeadlines({std::chrono::minutes(5), 2min, 0ms});  // aside for no time at all
    const QString pdf = out_.filePath(QStringLiteral("froid.pdf"));
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    QString error;
    bool first = true, second = false;
    // The suite gone from the search path, then back, between two documents: changed on the document
    // thread, where the service looks for it, so that nothing queued behind runs in between.
    runOnDocumentThread([&] {
        qputenv("PATH", empty.path().toUtf8());
        first = convertWithOfficeSuite(docx_, pdf, &error);  // no start, no cold suite: set aside
        qputenv("PATH", path);
        second = convertWithOfficeSuite(docx_, pdf, &error);  // aside: the cold suite, no start waited on
    });
    EXPECT_FALSE(first);
    EXPECT_TRUE(second) << error.toStdString();
    EXPECT_TRUE(isPdf(pdf));
    // The start tried again behind those documents took; the next document is warm.
    const OfficeServiceStatus s = officeServiceStatus();
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.starts, before.starts + 2);
    EXPECT_EQ(s.coldConversions, before.coldConversions + 2);
    EXPECT_TRUE(convertWithOfficeSuite(docx_, pdf, &error)) << error.toStdString();
    EXPECT_EQ(officeServiceStatus().coldConversions, before.coldConversions + 2);
}

TEST_F(OfficeServiceTest, NoSuiteIsLeftOnceTheProgramHasEndedOrBeenKilled) {
    for (const QString& mode : {QStringLiteral("fin"), QStringLiteral("tue")}) {
        SCOPED_TRACE(mode.toStdString());
        QProcess worker;
        worker.start(testsupport::programme(WORD_WORKER), {docx_, mode});
        ASSERT_TRUE(worker.waitForFinished(300000));
        const QStringList said = QString::fromUtf8(worker.readAllStandardOutput()).split(QLatin1Char(' '));
        ASSERT_EQ(said.size(), 4) << worker.readAllStandardError().toStdString();
        const qint64 suite = said.at(1).toLongLong(), helper = said.at(3).toLongLong();
        if (mode == QLatin1String("fin")) {
            EXPECT_EQ(worker.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(worker.exitCode(), 0);
        } else {
            EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit);
        }
        EXPECT_TRUE(goneSoon(suite));
        EXPECT_TRUE(goneSoon(helper));
    }
}

}  // namespace
