/*
 * Checks how Windows path texts become native paths under a root folder and back, and how the file
 * operations behave on top of that mapping. Texts go into the platform::fs functions, and the
 * outcome is compared with native paths built from the fixture's root. The helpers open those
 * native paths directly with Qt, so what they write or read does not depend on the lookup being
 * tested. Tests that involve existing files lay them out first, because the spelling found on disk
 * decides the expected result.
 */
#include "platform/fs/Paths.h"
#include "tests/support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <utime.h>

namespace fs = platform::fs;

namespace {

// A file that cannot be opened gives a null string, which compares equal to an empty one, so the
// tests compare against content that is not empty.
QString readAll(const QString& native) {
    QFile f(native);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates the missing parent folders first, since QFile does not. A failed ASSERT leaves only this
// helper, so the calling test goes on; the macro also requires the void return type.
void writeNative(const QString& native, const QByteArray& content) {
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Puts a folder's modification time well in the past, so that its listing is cached as settled.
void ageFolder(const QString& native) {
    // Access time then modification time, in seconds since 1970: both fall in September 2001.
    utimbuf t{1000000000, 1000000000};
    ASSERT_EQ(::utime(QFile::encodeName(native).constData(), &t), 0);
}

// GoogleTest builds a new fixture for each test, so files written under one test's root are not
// seen by the next.
class Paths : public ::testing::Test {
protected:
    testsupport::TempRoot root;
};

}  // namespace

// No file is created here, so names keep the spelling of the text and only the mapping rules show.
TEST_F(Paths, MapsWindowsTextsUnderTheRoot) {
    const QString r = root.root();
    struct Case {
        QString text;
        QString expected;
    };
    // In "D:\a\\b\.\c\" the doubled separator, the "." and the last separator vanish, which leaves
    // d/a/b/c. A text with a single leading backslash lands under c, while one with a leading
    // slash stays outside the root and only has its backslashes turned.
    const Case cases[] = {
        {"C:\\Molvex.log", r + "/c/Molvex.log"},
        {"c:/Molvex\\Fichiers/Patient.mdb", r + "/c/Molvex/Fichiers/Patient.mdb"},
        {"D:\\a\\\\b\\.\\c\\", r + "/d/a/b/c"},
        {"C:\\a\\..\\b", r + "/c/b"},
        {"C:\\..\\..\\etc\\passwd", r + "/c/etc/passwd"},  // ".." stops at the drive's root
        {"\\Molvex\\x.txt", r + "/c/Molvex/x.txt"},
        {"\\\\serveur\\partage\\x.mdb", r + "/unc/serveur/partage/x.mdb"},
        {"/tmp/molvex-absent/x.TXT", "/tmp/molvex-absent/x.TXT"},
        {"", ""},
        {"/tmp/molvex-absent\\Fichiers\\x.mdb", "/tmp/molvex-absent/Fichiers/x.mdb"},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::nativePath(c.text), c.expected) << c.text.toStdString();
}

TEST_F(Paths, NativePathsUnderTheRootAreNamedAsTheSettingsNameThem) {
    const QString r = root.root();
    struct Case {
        QString native;
        QString expected;
    };
    // The sibling case would be taken for a path under the root if the root were compared as a
    // bare prefix, without the separator after it. A first folder that is neither a drive letter
    // nor unc leaves the path unchanged.
    const Case cases[] = {
        {r + "/c/Molvex/Fichiers/Param.mdb", "C:\\Molvex\\Fichiers\\Param.mdb"},
        {r + "/d/a//b/", "D:\\a\\b"},
        {r + "/unc/serveur/partage/x.mdb", "\\\\serveur\\partage\\x.mdb"},
        {"/tmp/sauvegardes/Molvex.zip", "/tmp/sauvegardes/Molvex.zip"},  // outside the root: as it is
        {r + "x/c/a", r + "x/c/a"},                                      // a sibling of the root
        {r + "/notadrive/a", r + "/notadrive/a"},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::windowsPath(c.native), c.expected) << c.native.toStdString();
    EXPECT_EQ(fs::windowsPath(fs::nativePath("C:\\Molvex\\Fichiers\\Patient.mdb")),
              "C:\\Molvex\\Fichiers\\Patient.mdb");
}

// MOLVEX_ROOT wins over XDG_DATA_HOME, which wins over the home folder. The environment belongs to
// the whole process, so it is put back at the end; the EXPECT checks do not stop the test, so that
// point is reached even when one fails.
TEST_F(Paths, RootComesFromTheEnvironment) {
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, hence the
    // separate flag.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    EXPECT_EQ(fs::rootFolder(), root.root());
    qunsetenv("MOLVEX_ROOT");
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(fs::rootFolder(), "/srv/data/molvex");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fs::rootFolder(), QDir::homePath() + "/.local/share/molvex");
    if (hadXdg) qputenv("XDG_DATA_HOME", xdg);
    qputenv("MOLVEX_ROOT", root.root().toUtf8());
}

TEST_F(Paths, ComponentsAreFoundWhateverTheirCase) {
    root.writeFile("c/Molvex/Fichiers/Param.MDB", "param");
    const QString onDisk = root.native("c/Molvex/Fichiers/Param.MDB");
    // The three spellings vary the drive, the folders, the extension and the separators; each must
    // lead to the one file on disk.
    for (const char* text :
         {"C:\\Molvex\\Fichiers\\Param.mdb", "c:\\MOLVEX\\fichiers\\PARAM.mdb", "C:/molvex/FICHIERS/param.MDB"}) {
        EXPECT_EQ(fs::nativePath(text), onDisk) << text;
        EXPECT_TRUE(fs::fileExists(text)) << text;
    }
    EXPECT_TRUE(fs::folderExists("C:\\MOLVEX\\FICHIERS"));
    // The path exists but is of the other kind, and each check answers only for its own kind.
    EXPECT_FALSE(fs::fileExists("C:\\MOLVEX\\FICHIERS"));
    EXPECT_FALSE(fs::folderExists("C:\\MOLVEX\\FICHIERS\\param.mdb"));
}

// The first open creates the file under the spelling of its text; the second must find that file
// rather than create MOLVEX.LOG beside it.
TEST_F(Paths, OneLogFileWhateverTheSpelling) {
    QDir().mkpath(root.native("c"));
    QFile a(fs::nativePath("C:\\Molvex.log"));
    ASSERT_TRUE(a.open(QIODevice::Append));
    a.write("premier\n");
    // Closing flushes the first line before the second handle appends, which fixes the order
    // checked below.
    a.close();
    QFile b(fs::nativePath("c:\\MOLVEX.LOG"));
    ASSERT_TRUE(b.open(QIODevice::Append));
    b.write("second\n");
    b.close();
    EXPECT_EQ(QDir(root.native("c")).entryList(QDir::Files), QStringList{"Molvex.log"});
    EXPECT_EQ(readAll(root.native("c/Molvex.log")), "premier\nsecond\n");
}

TEST_F(Paths, NamesAreFoundWhateverTheirUnicodeForm) {
    const QString nfc = QString::fromUtf8("DétailDevis.mdb");
    const QString nfd = nfc.normalized(QString::NormalizationForm_D);
    // The composed é is one code point and the decomposed one two; were both forms equal, the test
    // would prove nothing.
    ASSERT_NE(nfc, nfd);
    writeNative(root.native("c/Fichiers/") + nfd, "nfd");
    EXPECT_EQ(fs::nativePath("C:\\Fichiers\\" + nfc), root.native("c/Fichiers/") + nfd);
    // Case and Unicode form differ at once here, for the file name.
    EXPECT_EQ(fs::nativePath("C:\\fichiers\\" + nfc.toUpper()), root.native("c/Fichiers/") + nfd);

    // The other way round: composed on disk, decomposed in the text, and this time on a folder.
    const QString folderNfc = QString::fromUtf8("Réglements");
    writeNative(root.native("c/") + folderNfc + "/x.txt", "nfc");
    EXPECT_TRUE(fs::fileExists("C:\\" + folderNfc.normalized(QString::NormalizationForm_D) + "\\X.TXT"));
}

TEST_F(Paths, NewNamesKeepTheirSpelling) {
    QDir().mkpath(root.native("c/molvex"));
    // The existing folder gives its own spelling, molvex, while the components not on disk yet
    // keep that of the text.
    EXPECT_EQ(fs::nativePath("C:\\Molvex\\Word\\Nouveau.DOC"), root.native("c/molvex/Word/Nouveau.DOC"));
    ASSERT_TRUE(fs::makeFolder("C:\\MOLVEX\\Word\\0012\\Devis"));
    EXPECT_TRUE(QFileInfo(root.native("c/molvex/Word/0012/Devis")).isDir());
    EXPECT_TRUE(fs::makeFolder("c:\\molvex\\word\\0012\\DEVIS"));  // exists already: nothing new
    // A second folder named "word" would show up here.
    EXPECT_EQ(QDir(root.native("c/molvex")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Word"});
}

TEST_F(Paths, FolderListingStaysRightWhenFilesAppear) {
    QDir().mkpath(root.native("c/Docs"));
    ageFolder(root.native("c/Docs"));
    // A first look, while the name is missing, reads and keeps the folder's listing.
    EXPECT_EQ(fs::nativePath("C:\\Docs\\lettre.TXT"), root.native("c/Docs/lettre.TXT"));
    // The listing kept by the look above lacks this name, so an answer from it alone would still
    // give lettre.TXT.
    writeNative(root.native("c/Docs/Lettre.txt"), "x");
    EXPECT_EQ(fs::nativePath("C:\\Docs\\lettre.TXT"), root.native("c/Docs/Lettre.txt"));
    // Replaced by a name of another case: the new one is found.
    ageFolder(root.native("c/Docs"));
    // This look keeps a listing that holds Lettre.txt, which the rename then makes stale.
    EXPECT_EQ(fs::nativePath("C:\\Docs\\LETTRE.txt"), root.native("c/Docs/Lettre.txt"));
    ASSERT_TRUE(QFile::rename(root.native("c/Docs/Lettre.txt"), root.native("c/Docs/LETTRE.Txt")));
    EXPECT_EQ(fs::nativePath("C:\\Docs\\lettre.txt"), root.native("c/Docs/LETTRE.Txt"));
    ASSERT_TRUE(QFile::remove(root.native("c/Docs/LETTRE.Txt")));
    // With the file gone, the result goes back to the spelling of the text and not to the last one
    // found on disk.
    EXPECT_EQ(fs::nativePath("C:\\Docs\\lettre.txt"), root.native("c/Docs/lettre.txt"));
    EXPECT_FALSE(fs::fileExists("C:\\Docs\\lettre.txt"));
}

TEST_F(Paths, ChildNamesCannotLeaveTheirFolder) {
    struct Case {
        QString name;
        bool accepted;
    };
    // Names made only of dots and spaces are refused, but "..a" passes because it holds something
    // else. A separator, a colon or a null character is enough to refuse a name.
    const Case cases[] = {
        {"0012", true},
        {"Devis 2004.doc", true},
        {"l'été.txt", true},
        {"..a", true},
        {"", false},
        {"   ", false},
        {".", false},
        {"..", false},
        {". .", false},
        {"...", false},
        {"..\\..\\Fichiers", false},
        {"../x", false},
        {"a\\b", false},
        {"a/b", false},
        {"C:x", false},
        {"C:\\Windows", false},
        {QString("a") + QChar(0) + "b", false},
    };
    for (const auto& c : cases) {
        // Starts filled, so that a refusal which left the output untouched would fail the check
        // that it is empty.
        QString out = "avant";
        EXPECT_EQ(fs::childPath("C:\\Data\\Word\\", c.name, &out), c.accepted) << c.name.toStdString();
        if (c.accepted) {
            EXPECT_EQ(out, "C:\\Data\\Word\\" + c.name);
            // The slash at the end of the prefix keeps a sibling such as Word2 from passing.
            EXPECT_TRUE(fs::nativePath(out).startsWith(root.native("c/Data/Word/")));
        } else {
            EXPECT_TRUE(out.isEmpty());
        }
    }
}

TEST_F(Paths, ListsAFolderByWildcardWithoutCase) {
    root.writeFile("c/F/Patient.mdb", "");
    root.writeFile("c/F/PARAM.MDB", "");
    root.writeFile("c/F/notes.txt", "");
    root.writeFile("c/F/LISEZMOI", "");
    EXPECT_EQ(fs::listFolder("C:\\f", "*.mdb"), (QStringList{"PARAM.MDB", "Patient.mdb"}));
    EXPECT_EQ(fs::listFolder("C:\\f", "p*.MDB"), (QStringList{"PARAM.MDB", "Patient.mdb"}));
    // As on Windows, "*.*" also takes LISEZMOI, which has no dot: all four files.
    EXPECT_EQ(fs::listFolder("C:\\f", "*.*").size(), 4);
    EXPECT_EQ(fs::listFolder("C:\\f", "?otes.TXT"), QStringList{"notes.txt"});
    EXPECT_TRUE(fs::listFolder("C:\\absent").isEmpty());
}

TEST_F(Paths, CopiesAndRemovesFiles) {
    root.writeFile("c/a/Source.MDB", "nouveau");
    root.writeFile("c/b/Cible.mdb", "ancien");
    // The last argument set to false forbids replacing an existing target; left out, as below, the
    // target is replaced.
    EXPECT_FALSE(fs::copyFile("C:\\a\\source.mdb", "C:\\b\\cible.mdb", false));
    EXPECT_EQ(readAll(root.native("c/b/Cible.mdb")), "ancien");
    EXPECT_TRUE(fs::copyFile("C:\\a\\source.mdb", "C:\\b\\cible.mdb"));
    EXPECT_EQ(readAll(root.native("c/b/Cible.mdb")), "nouveau");
    EXPECT_TRUE(fs::copyFile("C:\\a\\source.mdb", "C:\\B\\Copie.mdb"));
    EXPECT_EQ(readAll(root.native("c/b/Copie.mdb")), "nouveau");
    EXPECT_TRUE(fs::copyFile("C:\\a\\source.mdb", "C:\\A\\SOURCE.mdb"));  // onto itself
    // Hidden files are listed too, so a working file left by a copy would be seen. The replaced
    // target keeps its spelling, Cible.mdb.
    EXPECT_EQ(QDir(root.native("c/b")).entryList(QDir::Files | QDir::Hidden), (QStringList{"Cible.mdb", "Copie.mdb"}));
    EXPECT_FALSE(fs::copyFile("C:\\a\\absent.mdb", "C:\\b\\x.mdb"));
    // A copy does not create the missing folder of its target.
    EXPECT_FALSE(fs::copyFile("C:\\a\\source.mdb", "C:\\absent\\x.mdb"));

    EXPECT_TRUE(fs::removeFile("c:\\B\\COPIE.MDB"));
    EXPECT_FALSE(QFile::exists(root.native("c/b/Copie.mdb")));
    // Nothing is left to remove, which counts as a failure; so does a folder, on the next line.
    EXPECT_FALSE(fs::removeFile("c:\\B\\COPIE.MDB"));
    EXPECT_FALSE(fs::removeFile("c:\\B"));
}
