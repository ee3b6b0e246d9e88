#pragma once
// Windows path texts as the practice code builds them ("C:\Molvex.log", CheminBase & "\Fichiers\Patient.mdb")
// mapped to native paths at the moment a file is used. "X:\a\b" becomes <root>/x/a/b, where <root> is
// $MOLVEX_ROOT (default $XDG_DATA_HOME/molvex, else ~/.local/share/molvex). An absolute POSIX path is
// kept. "\" and "/" both separate. Every existing component is found whatever its case and Unicode
// normalisation; a component that does not exist yet keeps the spelling the code gives it.
#include <QString>
#include <QStringList>

namespace platform::fs {

// The native folder that stands for the drives' root.
QString rootFolder();

// Native path for a Windows path text (see above). Never fails; the file need not exist.
QString nativePath(const QString& windowsPath);
// The same with the drives under another root folder (another workstation's, seen from this one).
QString nativePathUnder(const QString& root, const QString& windowsPath);

// The Windows path text that stands for a native path, for messages: a path under the root becomes
// "X:\a\b" (a share "\\server\share\..."), so that the user reads every practice file as the
// settings name it; any other path is returned as it is.
QString windowsPath(const QString& nativePath);

// File-system questions and actions on Windows path texts.
bool fileExists(const QString& windowsPath);  // a file (not a folder)
bool folderExists(const QString& windowsPath);
bool makeFolder(const QString& windowsPath);  // with its parents; true when it exists afterwards
bool copyFile(const QString& fromWindowsPath, const QString& toWindowsPath, bool overwrite = true);
bool removeFile(const QString& windowsPath);
// Creates an empty file that did not exist (an exclusive creation: of two workstations creating one
// name at once, one only gets it). False when the name is taken or the file cannot be created.
bool createNewFile(const QString& windowsPath);
// Names (as on disk) of the entries of a folder matching a Windows wildcard such as "*.mdb" (case-blind).
QStringList listFolder(const QString& windowsFolder, const QString& pattern = QStringLiteral("*"));

// A name taken from data (a patient number, a document name) joined to a folder: refuses names
// that would leave the folder ("..", separators, drive letters) or that hold a NUL.
// On success *result is the joined Windows path text (folder, "\", name), ready for the calls above.
// Returns false and leaves *result empty when the name is refused.
bool childPath(const QString& windowsFolder, const QString& name, QString* result);

}  // namespace platform::fs
