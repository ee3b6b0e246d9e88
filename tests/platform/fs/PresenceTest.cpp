// Presences of the running programs on a data root. The second process (a program holding its
// presence, then dying) is in tests/apps/RestoreTest.cpp.
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "tests/support/TempRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = platform::fs;

namespace {

// The data root has to exist before a presence can be held on it, so the constructor creates it.
// Its body runs once root is built, although root is declared last.
class Presences : public ::testing::Test {
protected:
    Presences() { fs::makeFolder(QStringLiteral("C:\\Cabinet")); }
    // Looks at the disk itself, apart from what presentPrograms reports; a missing folder gives an
    // empty list.
    QStringList fichiers() const { return QDir(root.native("c/Cabinet/Presences")).entryList(QDir::Files); }
    testsupport::TempRoot root;
};

TEST_F(Presences, HeldForTheHoldersLifetimeWithWhoHoldsIt) {
    EXPECT_TRUE(fs::presentPrograms(QStringLiteral("C:\\Cabinet")).empty());
    {
        fs::Presence molvex(QStringLiteral("C:\\Cabinet"), QStringLiteral("Molvex"));
        // Another spelling of the same root: both presences must be reported together.
        fs::Presence tolvario(QStringLiteral("c:\\cabinet"), QStringLiteral("Tolvario"));
        ASSERT_TRUE(molvex.held());
        ASSERT_TRUE(tolvario.held());
        auto presents = fs::presentPrograms(QStringLiteral("C:\\Cabinet"));
        ASSERT_EQ(presents.size(), 2u);
        // Sorted so that the checks by index do not depend on the order in which presences are
        // found.
        std::sort(presents.begin(), presents.end(), [](const auto& a, const auto& b) { return a.program < b.program; });
        EXPECT_EQ(presents[0].program, QStringLiteral("Molvex"));
        EXPECT_EQ(presents[1].program, QStringLiteral("Tolvario"));
        for (const auto& p : presents) {
            EXPECT_EQ(p.workstation, QSysInfo::machineHostName());
            EXPECT_EQ(p.process, QCoreApplication::applicationPid());
            EXPECT_LE(qAbs(p.since.secsTo(QDateTime::currentDateTime())), 60);
        }
    }
    // Both holders went out of scope. This call also removes files that nobody locks, so the check
    // on the folder below sees the outcome of the two together.
    EXPECT_TRUE(fs::presentPrograms(QStringLiteral("C:\\Cabinet")).empty());
    EXPECT_TRUE(fichiers().isEmpty());
}

// The first file reads like a complete presence, yet without a lock it counts for nothing. The
// partial file goes as well, while notes.txt, which is not named like a presence, stays.
TEST_F(Presences, FilesNobodyLocksAreNoPresenceAndAreRemoved) {
    root.writeFile("c/Cabinet/Presences/Molvex-poste2-4242.presence",
                   "Poste=poste2\nProgramme=Molvex\nProcessus=4242\n");
    root.writeFile("c/Cabinet/Presences/Tolvario-poste3-7.presence.partiel", "Poste=poste3\n");
    root.writeFile("c/Cabinet/Presences/notes.txt", "autre chose");
    EXPECT_TRUE(fs::presentPrograms(QStringLiteral("C:\\Cabinet")).empty());
    EXPECT_EQ(fichiers(), QStringList{QStringLiteral("notes.txt")});
}

// holdPresence keeps one presence for the program: naming another root releases the previous one,
// and an empty root releases it without taking a new one.
TEST_F(Presences, TheProgramsPresenceFollowsItsDataRoot) {
    fs::makeFolder(QStringLiteral("D:\\Autre"));
    fs::holdPresence(QStringLiteral("C:\\Cabinet"), QStringLiteral("Molvex"));
    fs::holdPresence(QStringLiteral("c:\\CABINET"), QStringLiteral("Molvex"));  // the same root: kept
    // One entry and not two: the second call, with the root in another case, added nothing.
    EXPECT_EQ(fs::presentPrograms(QStringLiteral("C:\\Cabinet")).size(), 1u);
    fs::holdPresence(QStringLiteral("D:\\Autre"), QStringLiteral("Molvex"));
    EXPECT_TRUE(fs::presentPrograms(QStringLiteral("C:\\Cabinet")).empty());
    EXPECT_EQ(fs::presentPrograms(QStringLiteral("D:\\Autre")).size(), 1u);
    fs::holdPresence(QString(), QString());
    EXPECT_TRUE(fs::presentPrograms(QStringLiteral("D:\\Autre")).empty());

    // A data root that does not exist holds nothing and is not created.
    fs::Presence absente(QStringLiteral("E:\\Absent"), QStringLiteral("Molvex"));
    EXPECT_FALSE(absente.held());
    EXPECT_FALSE(fs::folderExists(QStringLiteral("E:\\Absent")));
}

}  // namespace
