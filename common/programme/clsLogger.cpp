#include "common/programme/clsLogger.h"

#include "platform/core/Clock.h"
#include "platform/fs/Paths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>

namespace common {

clsLogger& JournalAppliRef::get() {
    if (!logger_) logger_ = std::make_unique<clsLogger>();
    return *logger_;
}

void JournalAppliRef::reset() { logger_.reset(); }

clsLogger::clsLogger() = default;

clsLogger::~clsLogger() { closeFile(false); }

void clsLogger::LogLevel(int level) {
    if (level < 0 || level > 255) throw std::overflow_error("Dépassement de capacité");
    logLevel_ = static_cast<std::uint8_t>(level);
}

void clsLogger::IUPrint(std::uint8_t level, const QString& message, std::initializer_list<platform::Variant> values) {
    if (level > logLevel_) return;
    QString line = platform::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    line += QLatin1Char(':') + currentProcedure_ + QLatin1Char(';') + message + QLatin1Char(';');
    for (const platform::Variant& v : values) line += v.toText() + QLatin1Char(';');
    line += QLatin1String("\r\n");
    WriteToFile(line);
}

bool clsLogger::BeginLogging() {
    if (logFile_.isEmpty()) return false;
    if (!logFile_.contains(QLatin1Char('.'))) {
        if (maxFileIterations_ > 0)
            RotateLogFile();
        else
            logFile_ += QLatin1String(".log");
    }
    closeFile(false);
    logging_ = openFile();
    return logging_;
}

void clsLogger::StopLogging() {
    closeFile(true);
    logging_ = false;
}

bool clsLogger::openFile() {
    closeFile(false);
    // A drive's root always exists on a workstation: make its folder when the data root is new.
    if (logFile_.size() >= 2 && logFile_[1] == QLatin1Char(':') && logFile_[0].isLetter())
        platform::fs::makeFolder(logFile_.left(2) + QLatin1Char('\\'));
    const QByteArray native = QFile::encodeName(platform::fs::nativePath(logFile_));
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // One writer at a time; readers are welcome.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void clsLogger::closeFile(bool flush) {
    if (fd_ < 0) return;
    if (flush) ::fsync(fd_);
    ::close(fd_);
    fd_ = -1;
}

void clsLogger::WriteToFile(const QString& line) {
    if (!logging_) return;
    // UTF-8, as every tool of the system reads text files: accents and all characters kept.
    const QByteArray bytes = line.toUtf8();
    // After a failed reopening, each entry tries again; while it fails the entry is lost.
    if (fd_ < 0 && !openFile()) return;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return;
    if (st.st_nlink == 0) {
        // The file was deleted while open: start it again under its name.
        if (!openFile() || ::fstat(fd_, &st) != 0) return;
    }
    if (maxFileSize_ > 0 && st.st_size + bytes.size() > maxFileSize_) {
        closeFile(true);
        RotateLogFile();
        if (!openFile() || ::fstat(fd_, &st) != 0) return;
        // A numbered file that is full already starts again, so that no file grows past the limit
        // and the files are not reopened at every entry once all of them are full.
        if (maxFileIterations_ > 0 && st.st_size > 0 && st.st_size + bytes.size() > maxFileSize_)
            if (::ftruncate(fd_, 0) != 0) return;
    }
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= n;
    }
}

void clsLogger::RotateLogFile() {
    if (maxFileIterations_ <= 0) {
        platform::fs::removeFile(logFile_);
        return;
    }
    fileIteration_ = fileIteration_ >= maxFileIterations_ ? 1 : fileIteration_ + 1;
    const qsizetype point = logFile_.indexOf(QLatin1Char('.'));
    const QString base = point >= 0 ? logFile_.left(point + 1) : logFile_ + QLatin1Char('.');
    logFile_ = base + QStringLiteral("%1").arg(fileIteration_, 3, 10, QLatin1Char('0'));
}

}  // namespace common
