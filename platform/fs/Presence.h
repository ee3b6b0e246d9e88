#pragma once
// Presence of the programs of a practice on its data root, so that a restore never replaces the
// databases under a program that runs on them.
//
// Each running program holds one presence file in the data root's folder "Presences": a record of
// who holds it (workstation, program, process, since when) under an operating-system lock (an
// open-file-description write lock, fcntl F_OFD_SETLK, on the whole file) held for the program's
// lifetime. The system releases the lock when the process ends, however it ends; a file left behind
// by a program that died is no presence and is removed by the next look.
//
// A new presence file is written and locked under a temporary name, then renamed: a file under its
// final name ("*.presence") is locked from the first moment it can be seen. The data root may be a
// network share: the lock is a POSIX record lock, which the network file systems pass to the server.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::fs {

struct PresenceRecord {
    QString workstation;  // host name
    QString program;      // "Molvex", "Tolvario"
    qint64 process = 0;   // process id on that workstation
    QDateTime since;
};

// One presence held by this process, released when destroyed (the file is removed).
class Presence {
public:
    // Marks `program` present on the data root (a Windows path text, "C:\Molvex"). Never throws: a
    // data root that cannot hold the file (missing, read-only) gives a presence that holds nothing.
    Presence(const QString& dataRoot, const QString& program);
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    bool held() const { return fd_ >= 0; }
    QString dataRoot() const { return dataRoot_; }

private:
    QString dataRoot_;
    QString file_;  // native path of the presence file
    int fd_ = -1;
};

// The programs present on the data root now, in no set order; files of programs that ended are
// removed on the way. The calling process's own presences are included.
std::vector<PresenceRecord> presentPrograms(const QString& dataRoot);

// The process's presence for the running program: marks it on the data root, replacing a presence
// held on another data root; the same data root again keeps the one held. An empty data root
// releases it.
void holdPresence(const QString& dataRoot, const QString& program);

// Asks `program`, present on the data root from this workstation, to come forward (the signal
// SIGUSR1 to its process, which a program that listens through whenCalledForward takes on its
// interface thread). False when no such program runs here, or it cannot be asked (another user's
// process): the caller then starts it. The calling process itself is never asked.
bool callForward(const QString& dataRoot, const QString& program);
// Runs `come` on the thread of `context` (the interface thread) each time another process of the
// workstation calls this one forward; several calls in a row may run it once. Until a process
// listens, the signal keeps its default effect (it ends the process): listen before marking the
// presence that callForward looks for.
void whenCalledForward(QObject* context, std::function<void()> come);

// The program name a restore is present under while it replaces the databases. A restore marks it
// before it looks for the programs present, and every program marks its own presence before it looks
// for a restore: whichever comes second sees the other.
QString restoreProgramName();
// A restore present on the data root, by any process but this one.
std::optional<PresenceRecord> restoreRunning(const QString& dataRoot);
// What a program that finds a restore running says before it ends without starting.
QString restoreRunningMessage(const PresenceRecord& restore, const QString& program);

// What a program of the practice finds on the data root as it starts.
struct DataRootStart {
    bool mayStart = true;
    // For the user: why the program may not start, or what was done to a restore that a crash
    // interrupted; empty when there is nothing to say.
    QString message;
};
// The start of every program of the practice on its data root (a Windows path text), before it opens
// anything there: marks its presence; refuses while a restore runs on the data; finishes a restore that a
// crash interrupted (platform/fs/FileSwap.h), forward or back, and says which; refuses while one stands
// that cannot be finished here. A refusal releases the presence. An empty data root: nothing to do.
DataRootStart startOnDataRoot(const QString& dataRoot, const QString& program);

// The folder of the presence files under a data root ("Presences"); backups leave it out.
QString presenceFolderName();

}  // namespace platform::fs
