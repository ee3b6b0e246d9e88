/*
 * Makes files under a marked temporary name and renames them into place once their bytes are on
 * the disk. createWhole runs the caller's function, syncs, renames, then syncs the folder;
 * writeWholeFile is that path for bytes in hand. removeUnfinishedCreations finds leftovers by the
 * same mark.
 */
#include "platform/fs/WholeFile.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace platform::fs {

namespace {

const QString kMark = QStringLiteral("~creation");

bool syncNative(const QString& path, bool folder) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QString creationName(const QString& windowsPath) { return windowsPath + kMark; }

bool createWhole(const QString& windowsPath, const std::function<bool(const QString& temporaryPath)>& make) {
    const QString temporary = creationName(windowsPath);
    const QString nativeTemporary = nativePath(temporary);
    QFile::remove(nativeTemporary);
    if (!make(temporary)) {
        QFile::remove(nativeTemporary);
        return false;
    }
    // The temporary file may have been made under another spelling of the folders: take it as it is.
    const QString made = nativePath(temporary);
    const QString target = nativePath(windowsPath);
    // Synced before the rename: otherwise a power cut could leave the final name on a file whose
    // content never reached the disk.
    if (!syncNative(made, false) ||
        ::rename(QFile::encodeName(made).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(made);
        return false;
    }
    // The new name is an entry of the folder, which needs its own sync to last. A failure is
    // ignored, as the whole file is already in place.
    syncNative(target.left(target.lastIndexOf(QLatin1Char('/'))), true);
    return true;
}

bool writeWholeFile(const QString& windowsPath, const QByteArray& content) {
    return createWhole(windowsPath, [&](const QString& temporary) {
        QFile f(nativePath(temporary));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size() && f.flush();
    });
}

int removeUnfinishedCreations(const QString& windowsFolder) {
    const QDir folder(nativePath(windowsFolder));
    int removed = 0;
    // The mark may stand anywhere in the name, so "Patient.mdb~creation-journal" goes too.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.contains(kMark) && QFile::remove(folder.filePath(name))) ++removed;
    return removed;
}

}  // namespace platform::fs
