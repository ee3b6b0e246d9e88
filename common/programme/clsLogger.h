#pragma once
// The trace file of Molvex: one line per entry,
//   yyyymmddhhmmss:<procedure>;<message>;<value>;...;CR LF
// written in UTF-8 when the entry's level is at most the threshold; sizes count bytes. When a file would pass MaxFileSize the
// entries move on to numbered files (the name up to its first "." followed by 001, 002, ...,
// MaxFileIterations, then 001 again). The file stays open from BeginLogging to StopLogging; one
// write per entry, no flush per entry. The program keeps one instance, JournalAppli.
#include "platform/core/Variant.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace common {

class clsLogger {
public:
    clsLogger();
    ~clsLogger();
    clsLogger(const clsLogger&) = delete;
    clsLogger& operator=(const clsLogger&) = delete;

    // Writes one entry when `level` is at most LogLevel; otherwise costs one comparison.
    // Failures to write are not reported.
    void IUPrint(std::uint8_t level, const QString& message, std::initializer_list<platform::Variant> values = {});

    // Opens LogFile (a Windows path text, "C:\Molvex.log") for appending, creating it when absent.
    // False when LogFile is empty, when the file cannot be opened, or when another writer holds it.
    bool BeginLogging();
    // Writes the file through to the disk and closes it.
    void StopLogging();

    QString CurrentProcedure() const { return currentProcedure_; }
    void CurrentProcedure(const QString& name) { currentProcedure_ = name; }
    QString LogFile() const { return logFile_; }
    void LogFile(const QString& path) { logFile_ = path; }
    std::uint8_t LogLevel() const { return logLevel_; }
    // Values outside 0 to 255 throw std::overflow_error.
    void LogLevel(int level);
    std::int32_t MaxFileSize() const { return maxFileSize_; }  // 0 or less: no limit
    void MaxFileSize(std::int32_t bytes) { maxFileSize_ = bytes; }
    std::int32_t MaxFileIterations() const { return maxFileIterations_; }  // 0 or less: one file
    void MaxFileIterations(std::int32_t count) { maxFileIterations_ = count; }

private:
    void WriteToFile(const QString& line);
    std::int32_t FileIteration() const { return fileIteration_; }
    void FileIteration(std::int32_t n) { fileIteration_ = n; }
    void RotateLogFile();
    bool openFile();
    void closeFile(bool flush);

    int fd_ = -1;
    QString currentProcedure_;
    QString logFile_;
    std::uint8_t logLevel_ = 0;
    std::int32_t maxFileSize_ = 0;
    std::int32_t maxFileIterations_ = 0;
    std::int32_t fileIteration_ = 0;
    bool logging_ = false;  // between a successful BeginLogging and StopLogging
};

// The program's one logger, made on first use; reset() releases it, and the next use makes a fresh,
// unconfigured one (threshold 0: it writes nothing until configured).
class JournalAppliRef {
public:
    clsLogger* operator->() { return &get(); }
    clsLogger& operator*() { return get(); }
    clsLogger& get();
    void reset();
    bool exists() const { return logger_ != nullptr; }

private:
    std::unique_ptr<clsLogger> logger_;
};

}  // namespace common
