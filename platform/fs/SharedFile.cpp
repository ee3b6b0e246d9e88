/*
 * Lets programs exchange files under whole-file locks that are tried once and never waited for.
 * replaceSharedFile opens the file, takes the write lock and only then empties and rewrites it;
 * SharedReadHold keeps a read lock for as long as the object lives. Both go through lockWholeFile,
 * and closing the descriptor is what releases the lock.
 */
#include "platform/fs/SharedFile.h"

#include "platform/fs/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#ifndef F_OFD_SETLK
#define F_OFD_SETLK F_SETLK  // older systems: a process-wide record lock does the same job here
#endif

namespace platform::fs {

namespace {

bool writeAll(int fd, const QByteArray& content) {
    const char* p = content.constData();
    qsizetype rest = content.size();
    while (rest > 0) {
        // One write may take only part of the bytes: if 4 of 10 go out, the next turn starts at
        // the fifth with 6 left.
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        rest -= n;
    }
    return true;
}

}  // namespace

bool lockWholeFile(int fd, bool write) {
    struct flock l{};
    l.l_type = write ? F_WRLCK : F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    // A length of 0 reaches to the end of the file, however far it grows.
    l.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

SharedWrite replaceSharedFile(const QString& windowsPath, const QByteArray& content) {
    const QByteArray path = nativePath(windowsPath).toLocal8Bit();
    // Opened without emptying it: a file another program holds must stay as it is.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return SharedWrite::Failed;
    if (!lockWholeFile(fd, true)) {
        // Kept before close, which may change errno.
        const int e = errno;
        ::close(fd);
        return (e == EAGAIN || e == EACCES) ? SharedWrite::Held : SharedWrite::Failed;
    }
    const bool ok = ::ftruncate(fd, 0) == 0 && writeAll(fd, content);
    ::close(fd);  // releases the lock
    return ok ? SharedWrite::Written : SharedWrite::Failed;
}

SharedReadHold::SharedReadHold(const QString& windowsPath) {
    const QByteArray path = nativePath(windowsPath).toLocal8Bit();
    fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // When a writer holds the file the descriptor is given up, so held() means open and locked.
    if (fd_ >= 0 && !lockWholeFile(fd_, false)) {
        ::close(fd_);
        fd_ = -1;
    }
}

SharedReadHold::~SharedReadHold() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::fs
