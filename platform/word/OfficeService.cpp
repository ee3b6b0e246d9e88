#include "platform/word/OfficeService.h"

#include "platform/core/Trace.h"

#include "platform/word/DocumentThread.h"
#include "platform/word/OfficeConverterScript.h"
#include "platform/ui/ShowFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <optional>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform::word {

namespace {

std::mutex g_settingsMutex;
OfficeService::Deadlines g_deadlines;
using platform::trace;

// In a child process, between its creation and the program it runs: the kernel kills it when the
// thread that made it ends (the program ended, crashed or was killed). Async-signal-safe calls only.
void bindToParentThread(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent ended before the binding took
}

void bindToUs(QProcess& p) {
    const pid_t parent = ::getpid();
    p.setChildProcessModifier([parent] { bindToParentThread(parent); });
}

// A process id names a running (not yet ended) process.
bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text.at(close + 2) != 'Z' && text.at(close + 2) != 'X';
}

void waitGone(qint64 pid, int ms) {
    QDeadlineTimer deadline(ms);
    while (processAlive(pid) && !deadline.hasExpired()) QThread::msleep(10);
}

QString safeName(QString s) {
    for (QChar& c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return s.isEmpty() ? QStringLiteral("molvex") : s;
}

QString serviceRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    return base + QStringLiteral("/molvex/bureautique");
}

// The helper program, written beside the profiles when missing or different.
QString helperScript(QString* why) {
    const QString path = serviceRoot() + QStringLiteral("/office_converter.py");
    const QByteArray text(kOfficeConverterScript);
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text) return path;
    current.close();
    QSaveFile out(path);
    if (!QDir().mkpath(serviceRoot()) || !out.open(QIODevice::WriteOnly) || out.write(text) != text.size() ||
        !out.commit()) {
        *why = QStringLiteral("le programme de conversion n'a pas pu être écrit dans « %1 ».").arg(serviceRoot());
        return {};
    }
    return path;
}

QString python() {
    // The interpreter the suite's bindings are built for.
    const QString system = QStringLiteral("/usr/bin/python3");
    if (QFileInfo(system).isExecutable()) return system;
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

const QString kNoSuite = QStringLiteral(
    "aucune suite bureautique n'est installée sur ce poste (LibreOffice est nécessaire pour imprimer les "
    "documents).");
const QString kNotConverted = QStringLiteral("la suite bureautique n'a pas pu convertir le document en PDF.");

// The suite asks to be started again once it has set a new profile up.
bool asksRestart(int exitCode) { return exitCode == 79 || exitCode == 81; }

}  // namespace

struct OfficeService::State {
    QString program;
    std::unique_ptr<QLockFile> lock;
    QString profile;
    std::unique_ptr<QProcess> helper;
    qint64 suitePid = 0;

    // Takes the first profile folder of this program that no running copy holds.
    bool lockProfile(QString* why) {
        if (lock) return true;
        const QString stem = safeName(QSysInfo::machineHostName()) + QLatin1Char('-') + safeName(program);
        QDir().mkpath(serviceRoot());
        for (int n = 1; n <= 32; ++n) {
            const QString folder =
                serviceRoot() + QLatin1Char('/') + stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
            auto l = std::make_unique<QLockFile>(folder + QStringLiteral(".lock"));
            l->setStaleLockTime(0);  // held for the program's life: stale only when its holder is gone
            if (l->tryLock(0)) {
                lock = std::move(l);
                profile = folder;
                return true;
            }
        }
        *why = QStringLiteral("aucun dossier de profil libre pour la suite bureautique dans « %1 ».").arg(serviceRoot());
        return false;
    }

    enum class Reply { Line, Dead, Late };
    Reply readLine(const QDeadlineTimer& deadline, QJsonObject* out) {
        while (!helper->canReadLine()) {
            if (helper->state() != QProcess::Running) return Reply::Dead;
            if (deadline.hasExpired()) return Reply::Late;
            helper->waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)));
        }
        *out = QJsonDocument::fromJson(helper->readLine()).object();
        return Reply::Line;
    }
};

OfficeService::OfficeService(const QString& program) : d_(std::make_unique<State>()) { d_->program = program; }

OfficeService::~OfficeService() { stop(); }

OfficeService::Deadlines OfficeService::deadlines() {
    std::lock_guard lock(g_settingsMutex);
    return g_deadlines;
}

void OfficeService::setDeadlines(const Deadlines& d) {
    std::lock_guard lock(g_settingsMutex);
    g_deadlines = d;
}

bool OfficeService::running() const { return d_->helper && d_->helper->state() == QProcess::Running; }
qint64 OfficeService::suitePid() const { return running() ? d_->suitePid : 0; }
qint64 OfficeService::helperPid() const { return running() ? d_->helper->processId() : 0; }
QString OfficeService::profileFolder() const { return d_->profile; }

bool OfficeService::start(QString* why) {
    bool freshProfile = false;
    if (startOnce(why, &freshProfile)) return true;
    if (!freshProfile) return false;
    // A suite that stops while starting was most often left half set up (ended while making its
    // profile): the profile is ours, it goes and the suite makes a new one.
    QDir(d_->profile).removeRecursively();
    return startOnce(why, &freshProfile);
}

bool OfficeService::startOnce(QString* why, bool* freshProfile) {
    stop();
    const QString suite = officeSuiteProgram();
    if (suite.isEmpty()) {
        *why = kNoSuite;
        return false;
    }
    const QString interpreter = python();
    if (interpreter.isEmpty()) {
        *why = QStringLiteral("python3 n'est pas installé sur ce poste.");
        return false;
    }
    const QString script = helperScript(why);
    if (script.isEmpty() || !d_->lockProfile(why)) return false;
    // The suite's pipe: one name per start, so that a suite left from an earlier start never answers.
    const QString pipe = QStringLiteral("molvex-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate64(), 0, 36);
    d_->helper = std::make_unique<QProcess>();
    QProcess& h = *d_->helper;
    h.setProgram(interpreter);
    // The helper gives up a little before we do, so that it says why.
    const auto deadline = deadlines().start;
    const double helperSeconds = std::max(0.001, (deadline.count() - 2000) / 1000.0);
    h.setArguments({script, suite, QUrl::fromLocalFile(d_->profile).toString(), pipe, QString::number(helperSeconds)});
    h.setStandardErrorFile(QProcess::nullDevice());
    bindToUs(h);
    h.start();
    if (!h.waitForStarted(10000)) {
        *why = QStringLiteral("le programme de conversion n'a pas pu démarrer (%1).").arg(h.errorString());
        kill();
        return false;
    }
    QJsonObject ready;
    const auto r = d_->readLine(QDeadlineTimer(deadline), &ready);
    if (r != State::Reply::Line || !ready.value(QStringLiteral("ready")).toBool()) {
        *freshProfile = ready.value(QStringLiteral("freshProfile")).toBool();
        *why = r == State::Reply::Late ? QStringLiteral("la suite bureautique n'a pas répondu à temps au démarrage.")
               : ready.contains(QStringLiteral("error"))
                   ? ready.value(QStringLiteral("error")).toString()
                   : QStringLiteral("le programme de conversion s'est arrêté au démarrage.");
        kill();
        return false;
    }
    d_->suitePid = qint64(ready.value(QStringLiteral("pid")).toDouble());
    return true;
}

OfficeService::Result OfficeService::convert(const QString& nativeDocx, const QString& nativePdf, QString* why) {
    if (!running()) {
        *why = QStringLiteral("le service de conversion ne tourne pas.");
        return Result::Lost;
    }
    QFile::remove(nativePdf);
    QJsonObject request;
    request.insert(QStringLiteral("docx"), QFileInfo(nativeDocx).absoluteFilePath());
    request.insert(QStringLiteral("pdf"), QFileInfo(nativePdf).absoluteFilePath());
    QProcess& h = *d_->helper;
    const QDeadlineTimer deadline(deadlines().conversion);
    h.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    while (h.bytesToWrite() > 0 && h.state() == QProcess::Running && !deadline.hasExpired())
        h.waitForBytesWritten(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)));
    QJsonObject reply;
    switch (d_->readLine(deadline, &reply)) {
        case State::Reply::Dead: *why = QStringLiteral("le service de conversion s'est arrêté."); return Result::Lost;
        case State::Reply::Late:
            *why = QStringLiteral("le service de conversion n'a pas répondu dans le délai.");
            return Result::Lost;
        case State::Reply::Line: break;
    }
    if (reply.value(QStringLiteral("ok")).toBool()) {
        if (QFileInfo(nativePdf).size() > 0) return Result::Converted;
        *why = QStringLiteral("le PDF attendu n'a pas été écrit.");
        return Result::Refused;
    }
    *why = reply.value(QStringLiteral("error")).toString();
    return reply.value(QStringLiteral("alive")).toBool() ? Result::Refused : Result::Lost;
}

void OfficeService::stop() {
    if (!d_->helper) return;
    QProcess& h = *d_->helper;
    if (h.state() == QProcess::Running) {
        // The end of its requests: the helper ends the suite and then itself.
        h.closeWriteChannel();
        if (!h.waitForFinished(8000)) h.kill();
    }
    kill();
}

void OfficeService::kill() {
    if (!d_->helper) return;
    const qint64 suite = d_->suitePid;
    d_->helper->kill();  // the suite is bound to it: the kernel kills it too
    d_->helper->waitForFinished(3000);
    d_->helper.reset();
    d_->suitePid = 0;
    // Gone before the next start takes the same profile.
    waitGone(suite, 3000);
}

QString officeSuiteProgram() {
    const QString found = platform::ui::officeSuiteLauncher();
    if (found.isEmpty()) return {};
    // "soffice" is a script that starts the suite through a launcher process: the suite's own program,
    // started directly, is bound to us.
    const QFileInfo real(QFileInfo(found).canonicalFilePath());
    const QString bin = real.absolutePath() + QStringLiteral("/soffice.bin");
    return QFileInfo(bin).isExecutable() ? bin : found;
}

// ---- The program's service, on the document thread ----------------------------------------------

namespace {

struct ProgramService {
    std::unique_ptr<OfficeService> held;
    // Set when a start failed: the cold path serves; once the time is up, a start is tried again in
    // the background after a document, never with a user waiting on it.
    std::optional<QDeadlineTimer> aside;
    bool retryQueued = false;
    int starts = 0;
    int cold = 0;

    OfficeService& service() {
        if (!held) {
            const QString name = QCoreApplication::applicationName();
            held = std::make_unique<OfficeService>(name.isEmpty() ? QStringLiteral("molvex") : name);
        }
        return *held;
    }
};

ProgramService& programService() {
    static ProgramService* p = [] {
        // At the program's end the suite ends, and the profile folder is free again.
        atDocumentThreadEnd([] { programService().held.reset(); });
        return new ProgramService;
    }();
    return *p;
}

bool startProgramService(ProgramService& p) {
    ++p.starts;
    QString why;
    if (p.service().start(&why)) {
        p.aside.reset();
        trace(QStringLiteral("Service de conversion démarré (suite %1, profil %2).")
                  .arg(p.service().suitePid())
                  .arg(p.service().profileFolder()));
        return true;
    }
    const auto pause = OfficeService::deadlines().aside;
    p.aside = QDeadlineTimer(pause);
    trace(QStringLiteral("Service de conversion indisponible, conversions à froid pendant %1 min : %2")
              .arg(std::chrono::duration_cast<std::chrono::minutes>(pause).count())
              .arg(why));
    return false;
}

// After a document converted cold: the start tried again once the service's time aside is up.
void retryLater(ProgramService& p) {
    if (!p.aside || !p.aside->hasExpired() || p.retryQueued) return;
    p.retryQueued = true;
    postToDocumentThread([] {
        ProgramService& s = programService();
        s.retryQueued = false;
        if (s.aside && !s.service().running()) startProgramService(s);
    });
}

}  // namespace

void startOfficeService(std::chrono::milliseconds after) {
    if (officeSuiteProgram().isEmpty()) return;
    if (after.count() > 0 && QCoreApplication::instance()) {
        QTimer::singleShot(after, QCoreApplication::instance(), [] { startOfficeService(); });
        return;
    }
    postToDocumentThread([] {
        ProgramService& p = programService();
        if (!p.aside && !p.service().running()) startProgramService(p);
    });
}

bool convertWithOfficeSuite(const QString& nativeDocx, const QString& nativePdf, QString* error) {
    if (!onDocumentThread()) {
        bool ok = false;
        runOnDocumentThread([&] { ok = convertWithOfficeSuite(nativeDocx, nativePdf, error); });
        return ok;
    }
    ProgramService& p = programService();
    // The first try, and the one restart when the service was lost.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!p.service().running() && (p.aside || !startProgramService(p))) break;
        QString why;
        const OfficeService::Result r = p.service().convert(nativeDocx, nativePdf, &why);
        if (r == OfficeService::Result::Converted) return true;
        trace(QStringLiteral("Service de conversion : %1").arg(why));
        p.service().kill();
        if (r == OfficeService::Result::Refused) break;  // started afresh at the next document
    }
    ++p.cold;
    const bool converted = convertWithColdOfficeSuite(nativeDocx, nativePdf, error);
    retryLater(p);
    return converted;
}

bool convertWithColdOfficeSuite(const QString& nativeDocx, const QString& nativePdf, QString* error) {
    const QString office = officeSuiteProgram();
    if (office.isEmpty()) {
        if (error) *error = kNoSuite;
        return false;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error) *error = QStringLiteral("le dossier temporaire n'a pas pu être créé.");
        return false;
    }
    // A profile of its own, so that a suite already open on the workstation does not take the job.
    const QStringList args = {QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(work.filePath(QStringLiteral("profil"))).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"),
                              QStringLiteral("pdf"),
                              QStringLiteral("--outdir"),
                              work.path(),
                              nativeDocx};
    const QString made = work.filePath(QFileInfo(nativeDocx).completeBaseName() + QStringLiteral(".pdf"));
    bool converted = false;
    for (int run = 0; run < 3 && !converted; ++run) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        bindToUs(p);
        p.start(office, args);
        const bool finished = p.waitForFinished(180000);
        if (!finished) {
            p.kill();
            p.waitForFinished(3000);
            break;
        }
        converted = p.exitStatus() == QProcess::NormalExit && QFileInfo::exists(made);
        if (!converted && !asksRestart(p.exitCode())) break;
    }
    if (!converted) {
        if (error) *error = kNotConverted;
        return false;
    }
    QFile::remove(nativePdf);
    if (!QFile::copy(made, nativePdf)) {
        if (error) *error = QStringLiteral("le PDF n'a pas pu être écrit.");
        return false;
    }
    return true;
}

void stopOfficeService() {
    runOnDocumentThread([] {
        ProgramService& p = programService();
        p.service().stop();
        p.aside.reset();
    });
}

OfficeServiceStatus officeServiceStatus() {
    OfficeServiceStatus s;
    runOnDocumentThread([&] {
        ProgramService& p = programService();
        s.running = p.service().running();
        s.suitePid = p.service().suitePid();
        s.helperPid = p.service().helperPid();
        s.starts = p.starts;
        s.coldConversions = p.cold;
        s.profileFolder = p.service().profileFolder();
    });
    return s;
}

}  // namespace platform::word
