#pragma once
// Files replaced as one: a set of files, each with its new version written beside it, swapped in all
// together or not at all, whatever moment a crash (kill -9, a power cut) stops the swap.
//
// A swap keeps a journal, "Restauration.journal", in its shared folder (the practice's data root, which
// every workstation sees). The journal is written whole (under a temporary name, synced, renamed, its
// folder synced) before the first file is touched and removed after the last: while it stands, a swap
// is under way or was interrupted, and no program of the practice opens the data. It names the
// workstation that swaps and lists the files, each by its path under the shared folder or under a
// folder of that workstation (its program folder's Fichiers), with whether it existed. Its states:
//   preparing  the new versions are being written as "<file>.restauration"; nothing else is touched;
//   swapping   each file is moved aside as "<file>.remplacee" and its new version renamed into its place;
//   undoing    the swap is being undone (a file could not be swapped, or a crash stopped the swap).
// finishInterruptedSwap, which every program of the practice runs as it starts (startOnDataRoot,
// Presence.h) and every swap runs before it begins, finishes a swap that a crash interrupted: forward
// when every new version is in place (the replaced files are removed), back otherwise (each replaced file
// renamed back, the files that did not exist removed, the new versions removed); then it removes the
// journal, and a newer journal that a crash left under its temporary name before renaming it. It is the
// only step that clears "<file>.restauration" and "<file>.remplacee" files, and what the database engine
// left beside a new version it opened ("<file>.restauration-journal", "-wal", "-shm"), which the end of a
// swap clears too. Each of its steps can be taken again: a crash during the recovery is recovered by the
// next start.
//
// One swap or recovery at a time on a shared folder: each holds a lock (an open-file-description write
// lock on "Presences/Restauration.verrou" of the shared folder, which backups leave out) from its start to
// its end. A swap into a private folder (a backup unpacked for reading) may go without it.
//
// Folders and files are Windows path texts or native paths (platform/fs/Paths.h).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::fs {

// A swap that cannot be made or finished; its message (French) says what was done.
class SwapError : public std::runtime_error {
public:
    explicit SwapError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

enum class SwapLock { SharedFolder, None };

class FileSwap {
public:
    // How a file is moved onto another (native paths): a rename by default; tests put a failing one in
    // its place to show a swap that fails part-way.
    using Rename = std::function<bool(const QString& from, const QString& to)>;

    FileSwap(const QString& sharedFolder, const QString& localFolder, SwapLock lock = SwapLock::SharedFolder);
    // A swap begun and neither swapped nor given up is given up.
    ~FileSwap();
    FileSwap(const FileSwap&) = delete;
    FileSwap& operator=(const FileSwap&) = delete;

    // Takes the lock, finishes a swap a crash interrupted, then writes the journal (preparing) for these
    // targets (native paths under the shared or the local folder). Throws SwapError.
    void begin(const QStringList& targets);
    // Where the new version of a target is written before the swap, and where the file it replaces
    // waits until every file is in place.
    static QString newVersion(const QString& target);
    static QString replacedVersion(const QString& target);
    // Swaps every target for its new version, which must all be written. On a failure every file is
    // put back as it was (or, when even that fails, left to the next start's recovery) and SwapError
    // says so. Returns the number of files swapped.
    // NOLINTNEXTLINE(bugprone-exception-escape): the files' swap, not std::swap; it fails with SwapError.
    int swap(const Rename& rename = {});
    // Gives up before the swap: removes the new versions and the journal.
    void abandon();

private:
    struct State;
    std::unique_ptr<State> d_;
};

// What finishInterruptedSwap found and did.
struct SwapRecovery {
    enum class Outcome {
        None,     // no swap was interrupted
        Forward,  // every new version was in place: the swap is complete
        Back,     // the swap is undone: the files are as they were before it
        Refused   // it cannot be finished here (another workstation's files, a file that cannot be moved back)
    };
    Outcome outcome = Outcome::None;
    QString workstation;  // where the swap ran
    QDateTime since;      // when it began
    QString reason;       // Refused: why, in French
};

// Finishes a swap that a crash interrupted on the shared folder (see above). Never throws.
SwapRecovery finishInterruptedSwap(const QString& sharedFolder, SwapLock lock = SwapLock::SharedFolder);

// The journal's name in the shared folder, and whether a file name is one of the swap's own working
// files (the journal, its temporary name, a new version or a replaced file waiting): backups leave them
// out and restores never take them from an archive.
QString swapJournalName();
bool isSwapWorkingFile(const QString& fileName);

// Tests: a function called before each step that changes a file (a journal write, a rename, a removal),
// so that a test can stop the process at any step. Empty: none.
void setSwapStepHook(std::function<void()> hook);

}  // namespace platform::fs
