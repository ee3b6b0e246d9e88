/*
 * Marks a running program on a data root with a locked file, and looks through such files to tell
 * who is there. A Presence writes its record and keeps the descriptor open; presentPrograms tries
 * the lock on each file it can open, and a refused lock is what shows a live holder. callForward
 * and restoreRunning filter that list. startOnDataRoot ties the steps together in an order that
 * matters: mark, look for a restore, finish an interrupted swap. The process keeps its own
 * presence in holdPresence, and one pipe carries the forward signal to the listeners.
 */
#include "platform/fs/Presence.h"

#include "platform/fs/FileSwap.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SharedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSysInfo>

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>

#ifndef F_OFD_SETLK
#define F_OFD_SETLK F_SETLK  // older systems: a process-wide record lock does the same job here
#endif

namespace platform::fs {

namespace {

const QString kSuffix = QStringLiteral(".presence");
const QString kPartial = QStringLiteral(".presence.partiel");

QString folderOf(const QString& dataRoot) {
    return QDir::cleanPath(nativePath(dataRoot)) + QLatin1Char('/') + presenceFolderName();
}

// A name part made of plain characters only.
QString plain(const QString& text) {
    QString s;
    // The hyphen becomes "_" too, so hyphens in a presence file's name only part its three pieces:
    // program Molvex on host Poste-2 as process 4321 gives "Molvex-Poste_2-4321".
    for (const QChar c : text) s += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('_');
    return s.isEmpty() ? QStringLiteral("_") : s;
}

// Takes the whole-file write lock without waiting; false when someone else holds it.
bool lock(int fd) { return lockWholeFile(fd, true); }

QByteArray recordText(const PresenceRecord& r) {
    return QStringLiteral("Poste=%1\nProgramme=%2\nProcessus=%3\nDepuis=%4\n")
        .arg(r.workstation, r.program)
        .arg(r.process)
        .arg(r.since.toString(Qt::ISODate))
        .toUtf8();
}

PresenceRecord readRecord(int fd) {
    QByteArray text;
    char buffer[1024];
    ssize_t n;
    off_t offset = 0;
    // Stops at about 64 KiB whatever the file holds: after 64 full blocks of 1024 bytes the size
    // is 65536 and the next block is dropped.
    while ((n = ::pread(fd, buffer, sizeof buffer, offset)) > 0 && text.size() < 65536) {
        text.append(buffer, n);
        offset += n;
    }
    PresenceRecord r;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Passes over the empty piece after the last newline. A key that is missing leaves its
        // field at the default, so the process stays 0.
        if (eq < 0) continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("Poste"))
            r.workstation = value;
        else if (key == QLatin1String("Programme"))
            r.program = value;
        else if (key == QLatin1String("Processus"))
            r.process = value.toLongLong();
        else if (key == QLatin1String("Depuis"))
            r.since = QDateTime::fromString(value, Qt::ISODate);
    }
    return r;
}

}  // namespace

QString presenceFolderName() { return QStringLiteral("Presences"); }

Presence::Presence(const QString& dataRoot, const QString& program) : dataRoot_(dataRoot) {
    // Every early return leaves fd_ at -1, which held() reports as nothing held. A data root that
    // does not exist is not created.
    if (dataRoot.trimmed().isEmpty() || !folderExists(dataRoot)) return;
    const QString folder = folderOf(dataRoot);
    if (!QDir().mkpath(folder)) return;
    PresenceRecord r{QSysInfo::machineHostName(), program, QCoreApplication::applicationPid(),
                     QDateTime::currentDateTime()};
    const QString base = folder + QLatin1Char('/') + plain(program) + QLatin1Char('-') + plain(r.workstation) +
                         QLatin1Char('-') + QString::number(r.process);
    const QByteArray partial = QFile::encodeName(base + kPartial);
    ::unlink(partial.constData());
    const int fd = ::open(partial.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const QByteArray text = recordText(r);
    const QByteArray final = QFile::encodeName(base + kSuffix);
    // Lock, write, then rename: the lock belongs to the open file and not to its name, so it holds
    // through the rename. If another program's look removes the partial file before it is locked,
    // the lock or the rename fails and nothing is held.
    if (!lock(fd) || ::write(fd, text.constData(), static_cast<size_t>(text.size())) != text.size() ||
        ::rename(partial.constData(), final.constData()) != 0) {
        ::unlink(partial.constData());
        ::close(fd);
        return;
    }
    fd_ = fd;
    file_ = base + kSuffix;
}

Presence::~Presence() {
    if (fd_ < 0) return;
    // Removed while still locked, so that nobody can take the file for a dead program's meanwhile.
    ::unlink(QFile::encodeName(file_).constData());
    ::close(fd_);
}

std::vector<PresenceRecord> presentPrograms(const QString& dataRoot) {
    std::vector<PresenceRecord> present;
    if (dataRoot.trimmed().isEmpty()) return present;
    const QDir folder(folderOf(dataRoot));
    const QStringList names =
        folder.entryList({QStringLiteral("*") + kSuffix, QStringLiteral("*") + kPartial}, QDir::Files);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;  // gone meanwhile
        // An open-file-description lock conflicts with one taken through another open of the same
        // file, even inside one process, so the caller's own presence shows as held.
        if (lock(fd)) {
            // Nobody holds it: a program that ended without removing it, or a presence not yet named.
            ::unlink(path.constData());
        } else if (errno == EAGAIN || errno == EACCES) {
            // A locked file still under its partial name belongs to a program about to appear; it
            // is neither listed nor removed.
            if (name.endsWith(kSuffix)) present.push_back(readRecord(fd));
        }
        ::close(fd);
    }
    return present;
}

void holdPresence(const QString& dataRoot, const QString& program) {
    static std::unique_ptr<Presence> held;
    // Roots are compared as native paths, so two spellings of one folder count as the same. The
    // program name is not compared: the presence already held stays.
    if (held && !dataRoot.isEmpty() && nativePath(held->dataRoot()) == nativePath(dataRoot)) return;
    held.reset();
    if (!dataRoot.trimmed().isEmpty()) held = std::make_unique<Presence>(dataRoot, program);
}

bool callForward(const QString& dataRoot, const QString& program) {
    const QString poste = QSysInfo::machineHostName();
    const qint64 moi = QCoreApplication::applicationPid();
    // A process number means something only on its own workstation, so the host must match. Zero,
    // which an unreadable number gives, or a negative value must not reach kill, which would
    // signal whole groups of processes.
    for (const PresenceRecord& p : presentPrograms(dataRoot))
        if (p.program == program && p.workstation == poste && p.process > 0 && p.process != moi &&
            ::kill(static_cast<pid_t>(p.process), SIGUSR1) == 0)
            return true;
    return false;
}

namespace {

// The signal handler only writes a byte into a pipe; the notifier on its other end runs the
// listeners on the interface thread.
int gForwardPipe[2] = {-1, -1};

// Keeps to write, which a signal handler may call, and restores errno, which the interrupted code
// may be about to read. A byte lost to a full pipe does no harm, since those already waiting wake
// the notifier.
extern "C" void onForwardSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gForwardPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void whenCalledForward(QObject* context, std::function<void()> come) {
    static QSocketNotifier* notifier = nullptr;
    if (!notifier) {
        // Non-blocking at both ends: the handler must not wait on a full pipe, and the draining
        // loop ends when read finds nothing. The signal is caught only once pipe and notifier
        // exist, so the handler has somewhere to write.
        if (::pipe2(gForwardPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        notifier = new QSocketNotifier(gForwardPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char buffer[64];
            while (::read(gForwardPipe[0], buffer, sizeof buffer) > 0) {
            }
        });
        struct sigaction action {};
        action.sa_handler = onForwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGUSR1, &action, nullptr);
    }
    // Connected after the draining slot: the pipe is empty when `come` runs.
    QObject::connect(notifier, &QSocketNotifier::activated, context, [come = std::move(come)] { come(); });
}

QString restoreProgramName() { return QStringLiteral("Restauration"); }

std::optional<PresenceRecord> restoreRunning(const QString& dataRoot) {
    const QString poste = QSysInfo::machineHostName();
    const qint64 moi = QCoreApplication::applicationPid();
    // Host and process are compared together, as two workstations can use the same number: a
    // restore running as 4321 elsewhere is reported even when this process is 4321 too.
    for (const PresenceRecord& p : presentPrograms(dataRoot))
        if (p.program == restoreProgramName() && !(p.workstation == poste && p.process == moi)) return p;
    return std::nullopt;
}

QString restoreRunningMessage(const PresenceRecord& restore, const QString& program) {
    return QStringLiteral(
               "Une restauration des données du cabinet est en cours sur le poste « %1 » "
               "(depuis le %2).\n%3 ne peut pas démarrer avant qu'elle soit terminée : "
               "relancez-le ensuite.")
        .arg(restore.workstation, QLocale().toString(restore.since, QStringLiteral("dd/MM/yyyy à HH:mm")), program);
}

DataRootStart startOnDataRoot(const QString& dataRoot, const QString& program) {
    DataRootStart start;
    if (dataRoot.trimmed().isEmpty()) return start;
    holdPresence(dataRoot, program);
    if (const auto restore = restoreRunning(dataRoot)) {
        holdPresence(QString(), program);
        return {false, restoreRunningMessage(*restore, program)};
    }
    // Reached only when no restore by another process was found, so that the swap of a restore
    // still at work is not taken for an interrupted one.
    const SwapRecovery recovery = finishInterruptedSwap(dataRoot);
    // Shown only for Forward and Back; Refused gives the recovery's own reason instead, and None
    // leaves the message empty.
    const QString began = QStringLiteral("Une restauration des données du cabinet, commencée sur le poste « %1 » le %2, a "
                                         "été interrompue.")
                              .arg(recovery.workstation,
                                   QLocale(QLocale::French).toString(recovery.since, QStringLiteral("dd/MM/yyyy à HH:mm")));
    switch (recovery.outcome) {
        case SwapRecovery::Outcome::None: break;
        case SwapRecovery::Outcome::Forward:
            start.message = began + QStringLiteral(" %1 l'a achevée : les données du cabinet sont celles de la "
                                                   "sauvegarde restaurée.")
                                        .arg(program);
            break;
        case SwapRecovery::Outcome::Back:
            start.message = began + QStringLiteral(" %1 l'a annulée : les données du cabinet sont restées celles "
                                                   "d'avant la restauration. Relancez la restauration pour remettre "
                                                   "la sauvegarde en place.")
                                        .arg(program);
            break;
        case SwapRecovery::Outcome::Refused:
            holdPresence(QString(), program);
            start.mayStart = false;
            start.message = recovery.reason + QStringLiteral("\n%1 ne peut pas ouvrir les données du cabinet tant "
                                                             "qu'elle n'est pas achevée.")
                                                  .arg(program);
            break;
    }
    return start;
}

}  // namespace platform::fs
