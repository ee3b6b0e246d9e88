#pragma once
// Files that two programs of a workstation exchange while one of them may still hold them, with the
// sharing rules of the desktop the practice's outside programs were made for: a program that reads an
// exchange file may keep others from writing it meanwhile, and a writer that finds it held is refused
// and tries again later, leaving the file as it is.
//
// Sharing is marked by open-file-description record locks (fcntl F_OFD_SETLK) on the whole file: a
// reader holds a read lock, a writer takes a write lock before it touches the content. The system
// releases them when the process ends, however it ends.
#include <QByteArray>
#include <QString>

namespace platform::fs {

// Takes an open-file-description lock on the whole of an open file (a write lock, or a read lock)
// without waiting; false when another holder's lock is in the way (errno tells), or on failure.
bool lockWholeFile(int fd, bool write);

enum class SharedWrite { Written, Held, Failed };

// Replaces the whole content of a file (a Windows path text), created when missing, keeping others from
// writing while it writes. Held: another program holds the file, which is left unchanged. Failed: the
// file cannot be created or written (a missing folder...).
SharedWrite replaceSharedFile(const QString& windowsPath, const QByteArray& content);

// A file held open as a reader that keeps others from writing it, until this object is destroyed.
class SharedReadHold {
public:
    explicit SharedReadHold(const QString& windowsPath);
    ~SharedReadHold();
    SharedReadHold(const SharedReadHold&) = delete;
    SharedReadHold& operator=(const SharedReadHold&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform::fs
