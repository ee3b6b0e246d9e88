/*
 * Replaces a set of files by new versions as one operation: after a crash, either the old files
 * come back or the new ones all stay. begin takes the folder's lock, settles any earlier journal
 * and writes its own; the caller then puts each new version beside its target, and swap moves them
 * in with renames. The journal on disk is the state shared with a later process: its stage, and
 * which working files still exist, tell recoverLocked whether to go back with undo or on with
 * forward. Both can run again after a partial run, and the journal is removed only once they
 * succeed.
 */
#include "platform/fs/FileSwap.h"

#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "platform/fs/SharedFile.h"
#include "platform/fs/SystemError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace platform::fs {

namespace {

const QString kJournal = QStringLiteral("Restauration.journal");
const QString kJournalPartial = QStringLiteral("Restauration.journal.partiel");
// Suffixes added to the full target name, so "a.db" gets "a.db.restauration" and "a.db.remplacee"
// in the same folder. Staying in one folder lets a plain rename move a version in or out without
// copying its content.
const QString kNew = QStringLiteral(".restauration");
const QString kReplaced = QStringLiteral(".remplacee");
// What the database engine may leave beside a new version it opened to check it (its journal, its
// write-ahead log and that log's index): the new version's own working files, never renamed with it.
const char* const kNewSideFiles[] = {"-journal", "-wal", "-shm"};
const QString kLockFile = QStringLiteral("Restauration.verrou");
const QString kHeader = QStringLiteral("Restauration Molvex");
// How long a swap or a recovery waits for another one on the same folder.
constexpr int kLockWaitMs = 30000;

// A function-local static, so one hook serves the whole process and exists from the first call,
// whatever the order in which other globals are initialised.
std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

// Called just before steps that change the disk, so a hook can stop the work between two of them.
// An exception thrown by the hook passes through the caller; only the FileSwap destructor catches
// it here.
void step() {
    if (const auto& hook = stepHook()) hook();
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Whether a name exists, a dangling link included.
bool present(const QString& path) {
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// With folder set, it is the directory itself that is synced: a rename or an unlink lasts through
// a power cut only once the directory holding the name has reached the disk.
bool syncPath(const QString& path, bool folder) {
    const int fd = ::open(encoded(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The floor of 1 keeps the root for a file directly under it: "/a.db" has its last slash at 0 and
// gives "/", while "/data/a.db" gives "/data".
QString parentOf(const QString& path) { return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 1)); }

// An empty folder stays empty because callers test for that to know that no folder was given.
// Cleaning drops a trailing slash, which the prefix comparisons in begin rely on.
QString swapFolderOf(const QString& folder) { return folder.isEmpty() ? QString() : QDir::cleanPath(nativePath(folder)); }

// Preparing: no target has been renamed yet, so going back only deletes new versions. Swapping:
// renames may have started or may all be done. Undoing: going back is decided and must be carried
// through, whatever files remain.
enum class Stage { Preparing, Swapping, Undoing };

struct Entry {
    bool local = false;  // under the workstation's folder, else under the shared one
    QString relative;    // '/'-separated
    // Whether the target was there before the renames. It decides what undo does: put the replaced
    // file back, or delete a file that had no predecessor.
    bool existed = false;
    QString path;        // native, resolved
};

struct Journal {
    Stage stage = Stage::Preparing;
    QString workstation;
    QDateTime since;
    QString localFolder;  // native, on that workstation
    std::vector<Entry> entries;
};

const char* stageName(Stage s) {
    switch (s) {
        case Stage::Preparing: return "preparation";
        case Stage::Swapping: return "echange";
        case Stage::Undoing: return "retour";
    }
    return "";
}

// One "key=value" per line after the header. "Local" has to come before the "Fichier" lines, since
// parseJournal resolves each file's path as it reads it and rejects a local file when no local
// folder is known yet.
QByteArray journalText(const Journal& j) {
    QString t = kHeader + QLatin1Char('\n');
    t += QStringLiteral("Etat=%1\n").arg(QLatin1String(stageName(j.stage)));
    t += QStringLiteral("Poste=%1\n").arg(j.workstation);
    t += QStringLiteral("Depuis=%1\n").arg(j.since.toString(Qt::ISODate));
    t += QStringLiteral("Local=%1\n").arg(j.localFolder);
    for (const Entry& e : j.entries)
        t += QStringLiteral("Fichier=%1;%2;%3\n")
                 .arg(e.existed ? 1 : 0)
                 .arg(e.local ? QLatin1Char('L') : QLatin1Char('P'))
                 .arg(e.relative);
    return t.toUtf8();
}

// A path under a folder that stays under it.
bool safeRelative(const QString& r) {
    if (r.isEmpty() || r.startsWith(QLatin1Char('/')) || r.contains(QChar(0))) return false;
    for (const QString& part : r.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

std::optional<Journal> parseJournal(const QByteArray& bytes, const QString& shared) {
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.front() != kHeader) return std::nullopt;
    Journal j;
    // The stage has a default in Journal, so its presence is tracked apart: a journal without an
    // "Etat" line is refused rather than taken for one in preparation.
    bool stage = false;
    for (const QString& line : lines.mid(1)) {
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) return std::nullopt;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("Etat")) {
            stage = true;
            if (value == QLatin1String("preparation"))
                j.stage = Stage::Preparing;
            else if (value == QLatin1String("echange"))
                j.stage = Stage::Swapping;
            else if (value == QLatin1String("retour"))
                j.stage = Stage::Undoing;
            else
                return std::nullopt;
        } else if (key == QLatin1String("Poste")) {
            j.workstation = value;
        } else if (key == QLatin1String("Depuis")) {
            j.since = QDateTime::fromString(value, Qt::ISODate);
        } else if (key == QLatin1String("Local")) {
            j.localFolder = value;
        } else if (key == QLatin1String("Fichier")) {
            const QStringList parts = value.split(QLatin1Char(';'));
            if (parts.size() < 3) return std::nullopt;
            Entry e;
            e.existed = parts[0] == QLatin1String("1");
            e.local = parts[1] == QLatin1String("L");
            // Takes everything after the second semicolon, so a file name may contain some:
            // "1;P;a;b.db" splits into four parts but gives the relative path "a;b.db".
            e.relative = value.section(QLatin1Char(';'), 2);
            if (!safeRelative(e.relative) || (e.local && j.localFolder.isEmpty())) return std::nullopt;
            // The shared path is rebuilt from the folder as this machine sees it, not from the
            // journal, since another workstation may reach the same folder under another path.
            // Local files use the folder recorded in the journal.
            e.path = (e.local ? j.localFolder : shared) + QLatin1Char('/') + e.relative;
            j.entries.push_back(e);
        }
    }
    if (!stage) return std::nullopt;
    return j;
}

// The journal, written whole: a temporary name, synced, renamed over the journal, the folder synced.
bool writeJournal(const QString& shared, const Journal& j) {
    step();
    const QString partial = shared + QLatin1Char('/') + kJournalPartial;
    const QByteArray text = journalText(j);
    const int fd = ::open(encoded(partial).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.constData();
    qsizetype rest = text.size();
    bool ok = true;
    // write may take only part of the buffer, so the loop advances by what was accepted. An
    // interrupted call is retried; zero or any other error ends the loop as a failure, with the
    // pointer left where it was.
    while (ok && rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        p += std::max<ssize_t>(n, 0);
        rest -= std::max<ssize_t>(n, 0);
    }
    // The content must be on disk before the rename; otherwise a power cut could leave the
    // journal's name on an empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    step();  // the new journal written whole beside the one it replaces
    if (!ok || ::rename(encoded(partial).constData(), encoded(shared + QLatin1Char('/') + kJournal).constData()) != 0) {
        ::unlink(encoded(partial).constData());
        return false;
    }
    // The result is not passed on: the rename has already happened, so the new journal is the one
    // that any later reader finds.
    syncPath(shared, true);
    return true;
}

// An already missing journal counts as removed. Callers sync the files' folders first, through
// undo or forward, so that the journal does not vanish from the disk before the renames it
// describes are there.
bool removeJournal(const QString& shared) {
    step();
    const QString journal = shared + QLatin1Char('/') + kJournal;
    if (::unlink(encoded(journal).constData()) != 0 && errno != ENOENT) return false;
    syncPath(shared, true);
    return true;
}

// Removes the new versions' working files that remain (see kNewSideFiles); empty when done, else the
// file that could not be removed.
QString removeNewSideFiles(const Journal& j) {
    for (const Entry& e : j.entries)
        for (const char* side : kNewSideFiles) {
            const QString f = e.path + kNew + QLatin1String(side);
            if (!present(f)) continue;
            step();
            if (::unlink(encoded(f).constData()) != 0 && errno != ENOENT) return f;
        }
    return QString();
}

// The set makes each folder synced once, however many of its files were swapped.
void syncFolders(const Journal& j) {
    QSet<QString> folders;
    for (const Entry& e : j.entries) folders.insert(parentOf(e.path));
    for (const QString& f : folders) syncPath(f, true);
}

// The lock of a shared folder's swaps, waited for a while; held() false when another keeps it.
class SwapFolderLock {
public:
    SwapFolderLock(const QString& shared, SwapLock mode) {
        // Without locking, held() is true at once and no file is opened; keeping other swaps away
        // is then up to the caller.
        if (mode == SwapLock::None) {
            held_ = true;
            return;
        }
        const QString folder = shared + QLatin1Char('/') + presenceFolderName();
        QDir().mkpath(folder);
        fd_ = ::open(encoded(folder + QLatin1Char('/') + kLockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        QElapsedTimer wait;
        wait.start();
        // EAGAIN and EACCES are how a lock kept by another process is reported, so only these are
        // worth another try, about every 50 ms until kLockWaitMs has passed. Any other error ends
        // the wait at once with held() false.
        while (!(held_ = lockWholeFile(fd_, true)) && (errno == EAGAIN || errno == EACCES) &&
               wait.elapsed() < kLockWaitMs)
            QThread::msleep(50);
    }
    ~SwapFolderLock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    SwapFolderLock(const SwapFolderLock&) = delete;
    SwapFolderLock& operator=(const SwapFolderLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Puts every file back as it was before the swap; empty when done, else what could not be put back.
QString undo(const Journal& j) {
    // Reads errno, so it has to be called right after the failing system call.
    const auto failed = [](const QString& path) {
        return QStringLiteral("« %1 » ne peut pas être remis en place (%2)")
            .arg(windowsPath(path), systemErrorText(errno));
    };
    if (j.stage != Stage::Preparing) {
        // Newest first, the reverse of the renames made by swap. Entries whose replaced file is
        // absent were never moved or are already back, so a second run after a crash skips them.
        // The rename also overwrites the new version if it had reached the target's name.
        for (auto it = j.entries.rbegin(); it != j.entries.rend(); ++it) {
            const QString replaced = it->path + kReplaced;
            if (it->existed) {
                if (present(replaced)) {
                    step();
                    if (::rename(encoded(replaced).constData(), encoded(it->path).constData()) != 0)
                        return failed(it->path);
                }
            } else if (!present(it->path + kNew) && present(it->path)) {
                // Swapped in where no file was: the file goes.
                step();
                if (::unlink(encoded(it->path).constData()) != 0 && errno != ENOENT) return failed(it->path);
            }
        }
    }
    for (const Entry& e : j.entries) {
        const QString fresh = e.path + kNew;
        if (!present(fresh)) continue;
        step();
        if (::unlink(encoded(fresh).constData()) != 0 && errno != ENOENT) return failed(fresh);
    }
    if (const QString side = removeNewSideFiles(j); !side.isEmpty()) return failed(side);
    syncFolders(j);
    return QString();
}

// Every new version is in place: the files they replaced go.
QString forward(const Journal& j) {
    for (const Entry& e : j.entries) {
        const QString replaced = e.path + kReplaced;
        if (!e.existed || !present(replaced)) continue;
        step();
        if (::unlink(encoded(replaced).constData()) != 0 && errno != ENOENT)
            return QStringLiteral("« %1 » ne peut pas être supprimé (%2)")
                .arg(windowsPath(replaced), systemErrorText(errno));
    }
    if (const QString side = removeNewSideFiles(j); !side.isEmpty())
        return QStringLiteral("« %1 » ne peut pas être supprimé (%2)").arg(windowsPath(side), systemErrorText(errno));
    syncFolders(j);
    return QString();
}

// The date only serves messages, so one that could not be parsed gets a fallback text instead of
// making the journal unreadable.
QString when(const QDateTime& d) {
    return d.isValid() ? QLocale(QLocale::French).toString(d, QStringLiteral("dd/MM/yyyy à HH:mm"))
                       : QStringLiteral("à une date inconnue");
}

// Finishes the swap whose journal stands in the shared folder; the caller holds the lock.
SwapRecovery recoverLocked(const QString& shared) {
    SwapRecovery r;
    const QString journal = shared + QLatin1Char('/') + kJournal;
    if (!present(journal)) {
        // A partial journal alone means the crash came before the first journal got its name,
        // hence before any rename of a target: dropping it is enough.
        if (present(shared + QLatin1Char('/') + kJournalPartial))
            ::unlink(encoded(shared + QLatin1Char('/') + kJournalPartial).constData());
        return r;
    }
    // Set in advance so that each early return below is a refusal; the outcome changes only at the
    // very end, once the journal is gone.
    r.outcome = SwapRecovery::Outcome::Refused;
    QFile f(journal);
    std::optional<Journal> read;
    // Reads at most 1 << 24 bytes, that is 16 MiB.
    if (f.open(QIODevice::ReadOnly)) read = parseJournal(f.read(1 << 24), shared);
    if (!read) {
        r.reason = QStringLiteral(
                       "Le journal « %1 » d'une restauration interrompue des données du cabinet est illisible : rien "
                       "ne dit si les données sont celles d'avant la restauration ou celles de la sauvegarde.")
                       .arg(windowsPath(journal));
        return r;
    }
    Journal j = *read;
    r.workstation = j.workstation;
    r.since = j.since;
    const bool local = std::any_of(j.entries.begin(), j.entries.end(), [](const Entry& e) { return e.local; });
    // Local files are on the disk of the workstation that started the swap, under a path that
    // means nothing elsewhere, so another machine must leave the whole set alone, shared files
    // included.
    if (local && j.workstation != QSysInfo::machineHostName()) {
        r.reason = QStringLiteral(
                       "Une restauration des données du cabinet, commencée sur le poste « %1 » le %2, a été "
                       "interrompue ; elle remplaçait aussi des fichiers propres à ce poste et ne peut être achevée "
                       "que là : démarrez-y un programme du cabinet.")
                       .arg(j.workstation, when(j.since));
        return r;
    }
    const auto unfinished = [&](const QString& what) {
        return QStringLiteral(
                   "Une restauration des données du cabinet, commencée sur le poste « %1 » le %2, a été "
                   "interrompue et ne peut pas être achevée : %3.")
            .arg(j.workstation, when(j.since), what);
    };
    // In the Swapping stage, a remaining new version shows that the renames did not all happen.
    // With a.db and b.db, a crash once b.db has become b.db.remplacee leaves b.db.restauration, so
    // both go back; one rename later no new version remains, and the swap is completed forward.
    const bool back =
        j.stage != Stage::Swapping || std::any_of(j.entries.begin(), j.entries.end(), [](const Entry& e) {
            return present(e.path + kNew);
        });
    QString failure;
    if (back) {
        if (j.stage == Stage::Swapping) {
            // The decision must reach the disk before undo runs. Undo deletes the new versions,
            // and a Swapping journal with none left would be read, after a second crash, as a
            // finished swap to complete forward.
            j.stage = Stage::Undoing;
            if (!writeJournal(shared, j)) {
                r.reason = unfinished(QStringLiteral("son journal « %1 » ne peut pas être écrit (%2)")
                                          .arg(windowsPath(journal), systemErrorText(errno)));
                return r;
            }
        }
        failure = undo(j);
    } else {
        failure = forward(j);
    }
    // Removed last and only on success: while the journal stands, the next recovery tries again.
    if (failure.isEmpty() && !removeJournal(shared))
        failure = QStringLiteral("son journal « %1 » ne peut pas être supprimé (%2)")
                      .arg(windowsPath(journal), systemErrorText(errno));
    // A newer journal that a crash stopped before it was renamed into place: the one read holds.
    if (failure.isEmpty()) ::unlink(encoded(shared + QLatin1Char('/') + kJournalPartial).constData());
    if (!failure.isEmpty()) {
        r.reason = unfinished(failure);
        return r;
    }
    r.outcome = back ? SwapRecovery::Outcome::Back : SwapRecovery::Outcome::Forward;
    return r;
}

QString lockBusy() {
    return QStringLiteral(
        "Une autre restauration des données du cabinet est en cours : attendez qu'elle soit terminée.");
}

}  // namespace

// begun is set once the journal is on disk. done means that abandon has nothing left to undo,
// whether the swap succeeded, was put back, or was left to a later recovery. The lock is held from
// begin until a successful swap or abandon, so after some failures of swap it lasts until the
// object is destroyed.
struct FileSwap::State {
    QString shared, local;
    SwapLock lockMode;
    std::unique_ptr<SwapFolderLock> lock;
    Journal journal;
    bool begun = false, done = false;
};

FileSwap::FileSwap(const QString& sharedFolder, const QString& localFolder, SwapLock lock)
    : d_(std::make_unique<State>()) {
    d_->shared = swapFolderOf(sharedFolder);
    d_->local = swapFolderOf(localFolder);
    d_->lockMode = lock;
}

// A swap begun but not finished is put back here. Nothing may escape a destructor, so exceptions
// stop at this point.
FileSwap::~FileSwap() {
    try {
        abandon();
    } catch (...) {
        // Left to the next start's recovery: the journal stands.
    }
}

QString FileSwap::newVersion(const QString& target) { return target + kNew; }
QString FileSwap::replacedVersion(const QString& target) { return target + kReplaced; }

void FileSwap::begin(const QStringList& targets) {
    d_->lock = std::make_unique<SwapFolderLock>(d_->shared, d_->lockMode);
    if (!d_->lock->held()) throw SwapError(lockBusy());
    // Under the lock and before anything else: writing a new journal would replace the old one,
    // and with it the only record of how to finish the earlier swap.
    const SwapRecovery previous = recoverLocked(d_->shared);
    if (previous.outcome == SwapRecovery::Outcome::Refused) throw SwapError(previous.reason);

    Journal& j = d_->journal;
    j = Journal{};
    j.workstation = QSysInfo::machineHostName();
    j.since = QDateTime::currentDateTime();
    j.localFolder = d_->local;
    for (const QString& target : targets) {
        Entry e;
        e.path = QDir::cleanPath(target);
        // The slash in the prefix keeps neighbours out: with "/data" as shared folder,
        // "/data/sub/a.db" gives "sub/a.db", but "/data2/a.db" does not match. A target under
        // neither folder keeps an empty relative path, which safeRelative then refuses.
        if (e.path.startsWith(d_->shared + QLatin1Char('/'))) {
            e.relative = e.path.mid(d_->shared.size() + 1);
        } else if (!d_->local.isEmpty() && e.path.startsWith(d_->local + QLatin1Char('/'))) {
            e.local = true;
            e.relative = e.path.mid(d_->local.size() + 1);
        }
        if (!safeRelative(e.relative))
            throw SwapError(QStringLiteral("« %1 » n'est ni dans le dossier des données ni dans celui du poste.")
                                .arg(windowsPath(target)));
        e.existed = present(e.path);
        j.entries.push_back(e);
    }
    // Written before the caller produces the new versions, so that a crash while they are being
    // made leaves a list of what to delete.
    if (!writeJournal(d_->shared, j))
        throw SwapError(QStringLiteral("Impossible d'écrire le journal de la restauration dans « %1 » (%2).")
                            .arg(windowsPath(d_->shared), systemErrorText(errno)));
    d_->begun = true;
    d_->done = false;
}

// NOLINTNEXTLINE(bugprone-exception-escape): the files' swap, not std::swap; it fails with SwapError.
int FileSwap::swap(const Rename& rename) {
    Journal& j = d_->journal;
    if (!d_->begun || d_->done) throw SwapError(QStringLiteral("Aucun remplacement de fichiers n'est commencé."));
    // All new versions are checked before the first rename, so a missing one costs nothing:
    // abandon deletes the others and no target has moved.
    for (const Entry& e : j.entries)
        if (!present(e.path + kNew)) {
            abandon();
            throw SwapError(
                QStringLiteral("La nouvelle version de « %1 » est introuvable : rien n'a été remplacé.").arg(windowsPath(e.path)));
        }
    // Looked up again because a target may have appeared or gone since begin; the journal written
    // next must describe the files as they are when the renames start.
    for (Entry& e : j.entries) e.existed = present(e.path);
    j.stage = Stage::Swapping;
    if (!writeJournal(d_->shared, j)) {
        // No rename has been made, so the stage goes back for abandon's undo to delete the new
        // versions without touching the targets.
        j.stage = Stage::Preparing;
        abandon();
        throw SwapError(QStringLiteral("Impossible d'écrire le journal de la restauration dans « %1 » (%2) : rien n'a "
                                       "été remplacé.")
                            .arg(windowsPath(d_->shared), systemErrorText(errno)));
    }
    // A rename given by the caller stands in for the system one and must return true on success;
    // an empty one selects the system call.
    const auto move = [&](const QString& from, const QString& to) {
        step();
        return rename ? rename(from, to) : ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
    };
    for (const Entry& e : j.entries) {
        // The current file is moved aside first, then the new one takes its name; where no file
        // existed, only the second rename is made. If the first fails the second is not tried, and
        // control falls through to the undo below.
        if ((!e.existed || move(e.path, e.path + kReplaced)) && move(e.path + kNew, e.path)) continue;
        // Every file back as it was, newest first; the journal says so first, for a crash meanwhile.
        j.stage = Stage::Undoing;
        // If the Undoing stage cannot be recorded, undo is not tried. The journal on disk still
        // says Swapping and this entry's new version is still under its working name, so a
        // recovery will choose to go back.
        const QString failure = writeJournal(d_->shared, j) ? undo(j) : QStringLiteral("journal");
        if (!failure.isEmpty() || !removeJournal(d_->shared)) {
            d_->done = true;  // the journal stands: the next start finishes putting the files back
            throw SwapError(QStringLiteral("Impossible de remplacer « %1 », et les fichiers déjà remplacés n'ont pas "
                                           "pu être remis : ils le seront au prochain démarrage d'un programme du "
                                           "cabinet, qui n'ouvrira pas les données avant.")
                                .arg(windowsPath(e.path)));
        }
        d_->done = true;
        throw SwapError(QStringLiteral("Impossible de remplacer « %1 » : les fichiers déjà remplacés ont été remis tels "
                                       "qu'ils étaient.")
                            .arg(windowsPath(e.path)));
    }
    syncFolders(j);
    d_->done = true;  // every new version in place: from here on the swap is complete, whatever happens
    const QString failure = forward(j);
    // A failure here does not make the swap fail, as the new files are in place. The journal
    // stays, and the next recovery finds no new version left and goes forward again to finish the
    // deletions.
    if (failure.isEmpty()) removeJournal(d_->shared);
    d_->lock.reset();
    return int(j.entries.size());
}

// Can be called at any time, repeatedly too: done is set before undo, so a second call only
// releases the lock. If undo fails, the journal is kept for a later recovery.
void FileSwap::abandon() {
    if (d_->begun && !d_->done) {
        d_->done = true;
        if (undo(d_->journal).isEmpty()) removeJournal(d_->shared);
    }
    d_->lock.reset();
}

SwapRecovery finishInterruptedSwap(const QString& sharedFolder, SwapLock lock) {
    const QString shared = swapFolderOf(sharedFolder);
    // Checked without the lock, so that an ordinary start neither waits nor creates the lock file.
    // recoverLocked looks again once the lock is held, since another process may have finished the
    // swap meanwhile.
    if (shared.isEmpty() || (!present(shared + QLatin1Char('/') + kJournal) &&
                             !present(shared + QLatin1Char('/') + kJournalPartial)))
        return {};
    SwapFolderLock held(shared, lock);
    if (!held.held()) {
        SwapRecovery r;
        r.outcome = SwapRecovery::Outcome::Refused;
        r.reason = lockBusy();
        return r;
    }
    return recoverLocked(shared);
}

QString swapJournalName() { return kJournal; }

// Accepts a bare name or a path with '/', of which only the last part counts:
// "sub/a.db.restauration-wal" matches, "sub/a.db-wal" does not. Case is ignored.
bool isSwapWorkingFile(const QString& fileName) {
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const auto newSideFile = [&] {
        for (const char* side : kNewSideFiles)
            if (name.endsWith(kNew + QLatin1String(side), Qt::CaseInsensitive)) return true;
        return false;
    };
    return name.compare(kJournal, Qt::CaseInsensitive) == 0 || name.compare(kJournalPartial, Qt::CaseInsensitive) == 0 ||
           name.endsWith(kNew, Qt::CaseInsensitive) || name.endsWith(kReplaced, Qt::CaseInsensitive) || newSideFile();
}

// An empty function turns the hook off, since step tests it before calling.
void setSwapStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

}  // namespace platform::fs
