#pragma once
// Files created whole: a file is made under a temporary name beside it ("<name>~creation"), synced,
// then renamed to its name, so that a crash (kill -9, a power cut) leaves it whole or absent, never
// half-made. Whatever the making writes beside the temporary name (a database's journal, a document's
// own temporary file) carries the same mark, so that removeUnfinishedCreations clears what an
// interrupted creation left; the next creation of the same file starts afresh.
//
// Paths are Windows path texts (platform/fs/Paths.h).
#include <QByteArray>
#include <QString>
#include <functional>

namespace platform::fs {

// The temporary name a file is made under.
QString creationName(const QString& windowsPath);

// Makes a file whole: `make` writes it at the Windows path it is given (the temporary name, made
// afresh), and returns false when it cannot; the file is then synced and renamed to its name. False
// when `make` or the rename fails (the temporary file removed).
bool createWhole(const QString& windowsPath, const std::function<bool(const QString& temporaryPath)>& make);
// The same for a content in hand.
bool writeWholeFile(const QString& windowsPath, const QByteArray& content);

// Removes from a folder (not its subfolders) what interrupted creations left; the number removed.
int removeUnfinishedCreations(const QString& windowsFolder);

}  // namespace platform::fs
