#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace platform::fs {

namespace {

// ---- Names compared as Windows compares them: case-blind, and blind to Unicode normalisation ----

QString foldName(const QString& name) {
    bool ascii = true;
    for (const QChar c : name) {
        if (c.unicode() >= 128) {
            ascii = false;
            break;
        }
    }
    if (ascii) return name.toLower();
    return name.toCaseFolded().normalized(QString::NormalizationForm_C);
}

bool statPath(const QString& native, struct stat* st) { return ::stat(QFile::encodeName(native).constData(), st) == 0; }

bool isDir(const QString& native) {
    struct stat st;
    return statPath(native, &st) && S_ISDIR(st.st_mode);
}

// ---- Per-folder listing cache -------------------------------------------------------------------
// A folder's listing (folded name -> name on disk) is kept while the folder's modification time
// stays the same. Creating, renaming or removing an entry changes that time, so the listing is read
// again. A listing made in the same instant as the folder's last change could miss an entry made
// in that instant: such a listing is not trusted and is read again at the next use.

struct Listing {
    timespec mtime{};
    dev_t dev = 0;
    ino_t ino = 0;
    bool trusted = false;
    QHash<QString, QString> byFold;
};

constexpr time_t kRacySeconds = 2;

std::mutex g_cacheMutex;
QHash<QString, Listing> g_cache;

bool readListing(const QString& folder, Listing* out) {
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d) return false;
    out->byFold.clear();
    QHash<QString, QString> byFold;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        const QString name = QFile::decodeName(n);
        const QString key = foldName(name);
        // Two names that fold alike cannot both exist on Windows; take the first in name order.
        auto it = byFold.find(key);
        if (it == byFold.end())
            byFold.insert(key, name);
        else if (name < it.value())
            it.value() = name;
    }
    ::closedir(d);
    out->byFold = std::move(byFold);
    return true;
}

// The name on disk, in `folder` (an existing native folder), that matches `component` case-blind and
// regardless of normalisation; the empty text when there is none.
QString findInFolder(const QString& folder, const QString& component) {
    struct stat st;
    if (!statPath(folder, &st) || !S_ISDIR(st.st_mode)) return QString();
    const QString key = foldName(component);

    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = g_cache.find(folder);
    const bool fresh = it != g_cache.end() && it->trusted && it->dev == st.st_dev && it->ino == st.st_ino &&
                       it->mtime.tv_sec == st.st_mtim.tv_sec && it->mtime.tv_nsec == st.st_mtim.tv_nsec;
    if (!fresh) {
        Listing l;
        if (!readListing(folder, &l)) return QString();
        l.mtime = st.st_mtim;
        l.dev = st.st_dev;
        l.ino = st.st_ino;
        const time_t now = std::time(nullptr);
        l.trusted = now - st.st_mtim.tv_sec >= kRacySeconds;
        if (g_cache.size() > 4096) g_cache.clear();
        it = g_cache.insert(folder, std::move(l));
    }
    return it->byFold.value(key);
}

// ---- Splitting a path text ----------------------------------------------------------------------

struct Parsed {
    QString base;            // native folder that the components start from ("" for relative)
    QStringList components;  // after "." and ".." were applied
};

Parsed parse(const QString& text, const QString& root) {
    Parsed p;
    QString rest = text;
    int fixed = 0;  // leading components that ".." cannot remove (a drive, a share)
    bool clampAtBase = true;
    if (rest.size() >= 2 && rest[1] == QLatin1Char(':') && rest[0].isLetter() && rest[0].unicode() < 128) {
        // "X:\a\b" (or "X:a\b", taken from the drive's root as well).
        p.base = root;
        p.components.append(rest[0].toLower());
        fixed = 1;
        rest = rest.mid(2);
    } else if (rest.size() >= 2 && rest[0] == QLatin1Char('\\') && rest[1] == QLatin1Char('\\')) {
        // "\\server\share\...": a network share, kept under the root's "unc" folder.
        p.base = root;
        p.components.append(QStringLiteral("unc"));
        fixed = 1;
        rest = rest.mid(2);
    } else if (rest.startsWith(QLatin1Char('/'))) {
        p.base = QStringLiteral("/");
    } else if (rest.startsWith(QLatin1Char('\\'))) {
        // "\a\b": the root of the current drive, taken as C:.
        p.base = root;
        p.components.append(QStringLiteral("c"));
        fixed = 1;
    } else {
        clampAtBase = false;
    }
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == QLatin1Char('\\') || rest[i] == QLatin1Char('/')) {
            if (i > start) parts.append(rest.mid(start, i - start));
            start = i + 1;
        }
    }
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (p.components.size() > fixed && p.components.last() != QLatin1String(".."))
                p.components.removeLast();
            else if (!clampAtBase)
                p.components.append(part);
            // At the root of a drive, ".." stays at the root, as on Windows.
            continue;
        }
        p.components.append(part);
    }
    return p;
}

QString joinNaive(const Parsed& p) {
    QString out = p.base;
    for (const QString& c : p.components) {
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('/'))) out += QLatin1Char('/');
        out += c;
    }
    return out;
}

}  // namespace

QString rootFolder() {
    QString root = qEnvironmentVariable("MOLVEX_ROOT");
    if (root.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        root = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : xdg) + QStringLiteral("/molvex");
    }
    while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
    return root;
}

QString nativePath(const QString& windowsPath) { return nativePathUnder(rootFolder(), windowsPath); }

QString nativePathUnder(const QString& root, const QString& windowsPath) {
    const Parsed p = parse(windowsPath, root);
    const QString naive = joinNaive(p);
    if (naive.isEmpty()) return QString();
    // Spelled as on disk already: the common case costs one call.
    struct stat st;
    if (statPath(naive, &st)) return naive;

    QString out = p.base;
    bool resolving = true;  // false once a component is missing: the rest is new, as spelled
    for (const QString& c : p.components) {
        const QString folder = out.isEmpty() ? QStringLiteral(".") : out;
        QString actual = c;
        if (resolving && c != QLatin1String("..")) {
            const QString candidate =
                out.isEmpty() ? c : (out.endsWith(QLatin1Char('/')) ? out + c : out + QLatin1Char('/') + c);
            if (!statPath(candidate, &st)) {
                const QString found = findInFolder(folder, c);
                if (found.isEmpty())
                    resolving = false;
                else
                    actual = found;
            }
        }
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('/'))) out += QLatin1Char('/');
        out += actual;
    }
    return out;
}

QString windowsPath(const QString& native) {
    const QString root = rootFolder();
    const QString clean = QDir::cleanPath(native);
    if (!clean.startsWith(root + QLatin1Char('/'))) return native;
    QStringList parts = clean.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return native;
    const QString first = parts.takeFirst();
    if (first.compare(QLatin1String("unc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\\\\") + parts.join(QLatin1Char('\\'));
    if (first.size() != 1 || !first[0].isLetter()) return native;
    return first.toUpper() + QStringLiteral(":\\") + parts.join(QLatin1Char('\\'));
}

bool fileExists(const QString& windowsPath) {
    struct stat st;
    return statPath(nativePath(windowsPath), &st) && S_ISREG(st.st_mode);
}

bool folderExists(const QString& windowsPath) { return isDir(nativePath(windowsPath)); }

bool makeFolder(const QString& windowsPath) {
    const QString native = nativePath(windowsPath);
    if (isDir(native)) return true;
    QDir().mkpath(native);
    return isDir(native);
}

bool copyFile(const QString& fromWindowsPath, const QString& toWindowsPath, bool overwrite) {
    const QString from = nativePath(fromWindowsPath);
    const QString to = nativePath(toWindowsPath);
    struct stat sf, st;
    if (!statPath(from, &sf) || !S_ISREG(sf.st_mode)) return false;
    const bool targetExists = statPath(to, &st);
    if (targetExists) {
        if (sf.st_dev == st.st_dev && sf.st_ino == st.st_ino) return true;  // the same file
        if (!overwrite || S_ISDIR(st.st_mode)) return false;
    }
    // Copy beside the target, then put it in place in one step: the old file stays whole until then.
    const QFileInfo target(to);
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open()) return false;
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly)) return false;
    char buf[65536];
    for (;;) {
        const qint64 n = src.read(buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) break;
        if (tmp.write(buf, n) != n) return false;
    }
    if (!tmp.flush()) return false;
    tmp.setPermissions(QFile::permissions(from) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    tmp.setAutoRemove(false);
    return true;
}

bool removeFile(const QString& windowsPath) {
    const QString native = nativePath(windowsPath);
    struct stat st;
    if (!statPath(native, &st) || S_ISDIR(st.st_mode)) return false;
    return QFile::remove(native);
}

bool createNewFile(const QString& windowsPath) {
    QFile f(nativePath(windowsPath));
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

QStringList listFolder(const QString& windowsFolder, const QString& pattern) {
    const QString folder = nativePath(windowsFolder);
    QString pat = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    if (pat == QLatin1String("*.*")) pat = QStringLiteral("*");  // Windows: every name, dotted or not
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    foldName(pat), QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()), re.patternOptions());
    QStringList out;
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        const QString name = QFile::decodeName(n);
        if (anchored.match(foldName(name)).hasMatch()) out.append(name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

bool childPath(const QString& windowsFolder, const QString& name, QString* result) {
    if (result) result->clear();
    const QString trimmed = name.trimmed();
    bool onlyDotsAndBlanks = true;
    for (const QChar ch : name) {
        if (ch != QLatin1Char('.') && ch != QLatin1Char(' ')) {
            onlyDotsAndBlanks = false;
            break;
        }
    }
    if (trimmed.isEmpty() || onlyDotsAndBlanks) return false;  // "", ".", "..", ". .": no name of a child
    for (const QChar ch : name) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('/') || ch == QLatin1Char(':') || ch.unicode() == 0)
            return false;
    }
    QString folder = windowsFolder;
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    if (result) *result = folder + QLatin1Char('\\') + name;
    return true;
}

}  // namespace platform::fs
