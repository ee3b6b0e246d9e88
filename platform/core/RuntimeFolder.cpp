#include "platform/core/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString userName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

// A folder of the user's own, private, at that path: made when missing, its mode put right when it is
// ours. False when the name is something else (a file, a link, another user's folder).
bool privateFolderAt(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) == 0) return true;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

}  // namespace

QString ensureRuntimeFolder() {
    const QByteArray set = qgetenv("XDG_RUNTIME_DIR");
    if (!set.isEmpty()) return QFile::decodeName(set);
    const QString stem = QDir::tempPath() + QStringLiteral("/runtime-") + userName();
    QByteArray path = QFile::encodeName(stem);
    if (!privateFolderAt(path)) {
        // The usual name is taken: a new folder of our own beside it (mkdtemp makes it 0700).
        QByteArray pattern = QFile::encodeName(stem + QStringLiteral("-XXXXXX"));
        if (!::mkdtemp(pattern.data())) return {};
        path = pattern;
    }
    qputenv("XDG_RUNTIME_DIR", path);
    return QFile::decodeName(path);
}

}  // namespace platform
