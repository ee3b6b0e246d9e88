#pragma once
// Makes a database file read-only on disk (immutable for the superuser, who writes any file; without
// write permission otherwise), or writable again. Its handle is closed first, so that the next use
// opens it as it now stands. A database on the practice's server refuses every change of this program
// as a read-only file does (platform/db/Faults.h).
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/fs/Paths.h"

#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

inline void lectureSeule(const QString& chemin, bool seule = true) {
    if (!platform::fs::fileExists(chemin) && platform::db::Database::exists(chemin)) {
        platform::db::Database db(chemin);
        platform::db::faults::readOnly(db, seule);
        return;
    }
    platform::db::Database::release(chemin);
    const QByteArray f = platform::fs::nativePath(chemin).toLocal8Bit();
    if (geteuid() == 0) {
        const int fd = ::open(f.constData(), O_RDONLY);
        if (fd < 0) return;
        int drapeaux = 0;
        ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux);
        drapeaux = seule ? (drapeaux | FS_IMMUTABLE_FL) : (drapeaux & ~FS_IMMUTABLE_FL);
        ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux);
        ::close(fd);
    } else {
        ::chmod(f.constData(), seule ? 0444 : 0644);
    }
}

}  // namespace testsupport
