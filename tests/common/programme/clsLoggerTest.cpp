#include "common/programme/clsLogger.h"
#include "tests/support/TempRoot.h"
#include "tests/support/TestServices.h"
#include "common/programme/EtatCommun.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using common::clsLogger;
using common::EtatDuCommun;

namespace {

class Logger : public ::testing::Test {
protected:
    // The folder c plays the part of drive C:, and files() lists it.
    void SetUp() override { QDir().mkpath(root.native("c")); }

    // The settings of the program's start, with a size limit of our own.
    void configure(clsLogger& log, const QString& file, int maxSize, int iterations = 3) {
        // Level 3 lets through the entries of levels 2 and 3 that the tests write. These settings
        // come before BeginLogging, which needs the file name to succeed.
        log.LogFile(file);
        log.LogLevel(3);
        log.MaxFileIterations(iterations);
        log.MaxFileSize(maxSize);
    }
    // The marker keeps a missing file apart from an empty one: a test that expects an empty result
    // also proves that the file was created.
    QByteArray read(const QString& relative) const {
        QFile f(root.native(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // Sorted by name, so the lists can be compared without depending on the order of the file
    // system.
    QStringList files() const { return QDir(root.native("c")).entryList(QDir::Files, QDir::Name); }

    testsupport::TempRoot root;
    testsupport::TestServices services;  // 15 March 2004, 09:45:12
};

// One entry of the tests below: 35 bytes.
constexpr char kEntry[] = "20040315094512:Proc;message 01;\r\n";

}  // namespace

TEST_F(Logger, WritesOneLinePerEntry) {
    clsLogger log;
    configure(log, "C:\\Molvex.log", 1200000);
    ASSERT_TRUE(log.BeginLogging());
    log.CurrentProcedure("Form_Load");
    log.IUPrint(2, QString::fromUtf8("démarrage de l'application"));
    log.IUPrint(3, "");
    log.IUPrint(3, "valeurs", {"a", "b"});
    // Each value is followed by its own semicolon, even when it prints as nothing, so Null keeps
    // its place and 57 stays the fourth value. 12.5 is written with a decimal comma.
    log.IUPrint(3, "vide", {"", 12.5, platform::Variant::null(), 57});
    log.StopLogging();
    // UTF-8, as Linux tools read it.
    EXPECT_EQ(read("c/Molvex.log").toStdString(),
              "20040315094512:Form_Load;démarrage de l'application;\r\n"
              "20040315094512:Form_Load;;\r\n"
              "20040315094512:Form_Load;valeurs;a;b;\r\n"
              "20040315094512:Form_Load;vide;;12,5;;57;\r\n");
    EXPECT_EQ(files(), QStringList{"Molvex.log"});
}

TEST_F(Logger, EntriesAboveTheThresholdCostNothing) {
    clsLogger log;
    configure(log, "C:\\Molvex.log", 1200000);
    ASSERT_TRUE(log.BeginLogging());
    // The threshold may change while the log is open and applies from the next entry.
    log.LogLevel(2);
    const int reads = services.clockReads;
    log.IUPrint(3, "NumPatient = 57");
    // An unchanged count shows that a refused entry returns before it even asks for the time, not
    // merely before the write.
    EXPECT_EQ(services.clockReads, reads);
    // Releases the file: the program's logger opens the same one below, and BeginLogging fails
    // while another logger holds it.
    log.StopLogging();
    EXPECT_EQ(read("c/Molvex.log"), "");

    // A fresh logger has threshold 0: nothing is written until it is configured.
    EtatDuCommun.JournalAppli.reset();
    // Using the logger after a reset makes a new one, whereas exists() only looks and makes none.
    EXPECT_EQ(EtatDuCommun.JournalAppli->LogLevel(), 0);
    EtatDuCommun.JournalAppli->LogFile("C:\\Molvex.log");
    ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    EtatDuCommun.JournalAppli->IUPrint(1, "Exiting");
    EtatDuCommun.JournalAppli->StopLogging();
    // Leaves no logger behind in the global for the tests that follow.
    EtatDuCommun.JournalAppli.reset();
    EXPECT_FALSE(EtatDuCommun.JournalAppli.exists());
    EXPECT_EQ(read("c/Molvex.log"), "");

    // Levels run from 0 to 255. A value outside throws and leaves the old threshold, here 2, in
    // place.
    EXPECT_THROW(log.LogLevel(256), std::overflow_error);
    EXPECT_THROW(log.LogLevel(-1), std::overflow_error);
    EXPECT_EQ(log.LogLevel(), 2);
}

TEST_F(Logger, FileNamesAndNumbering) {
    struct Case {
        QString logFile;
        int iterations;
        QString firstFile;
    };
    // A name without an extension gets .log when there are no numbered files, and otherwise starts
    // at .001. A name with an extension is used as it stands for the first file.
    const Case cases[] = {
        {"C:\\trace", 0, "c/trace.log"},
        {"C:\\trace", 3, "c/trace.001"},
        {"C:\\Molvex.log", 3, "c/Molvex.log"},
    };
    for (const auto& c : cases) {
        clsLogger log;
        configure(log, c.logFile, 1200000, c.iterations);
        ASSERT_TRUE(log.BeginLogging()) << c.logFile.toStdString();
        log.IUPrint(2, "x");
        log.StopLogging();
        EXPECT_NE(read(c.firstFile), "<absent>") << c.logFile.toStdString();
        EXPECT_EQ(read("c/trace"), "<absent>");
        QFile::remove(root.native(c.firstFile));
    }
    // The number goes after the first "." of the whole path.
    QDir().mkpath(root.native("c/Data.old"));
    clsLogger log;
    // An entry takes 33 bytes, so the first fits under 40 and the second, which would make 66,
    // moves on. The first dot is in the folder name, so the path is cut there and the next file is
    // C:\Data.001, outside the folder.
    configure(log, "C:\\Data.old\\trace.log", 40);
    ASSERT_TRUE(log.BeginLogging());
    log.CurrentProcedure("Proc");
    log.IUPrint(2, "message 01");
    log.IUPrint(2, "message 01");
    // LogFile without an argument returns the file now being written, not the name that was
    // configured.
    EXPECT_EQ(log.LogFile(), "C:\\Data.001");
    log.StopLogging();
    EXPECT_EQ(read("c/Data.001"), kEntry);

    // Without a file name there is nothing to open, and BeginLogging returns false.
    clsLogger vide;
    EXPECT_FALSE(vide.BeginLogging());
}

TEST_F(Logger, RotatesOverThreeNumberedFiles) {
    root.writeFile("c/Molvex.log", "ancien\r\n");
    clsLogger log;
    // The old 8 bytes and two entries of 33 make 74, under 80; a third would make 107. The
    // numbered files hold 66 bytes each, since 99 would pass the limit, so eight entries fill all
    // four files exactly.
    configure(log, "C:\\Molvex.log", 80);  // two entries a file
    ASSERT_TRUE(log.BeginLogging());
    log.CurrentProcedure("Proc");
    for (int i = 0; i < 8; ++i) log.IUPrint(2, "message 01");
    EXPECT_EQ(read("c/Molvex.log"), QByteArray("ancien\r\n") + kEntry + kEntry);  // appended to
    EXPECT_EQ(read("c/Molvex.001"), QByteArray(kEntry) + kEntry);
    EXPECT_EQ(read("c/Molvex.002"), QByteArray(kEntry) + kEntry);
    EXPECT_EQ(read("c/Molvex.003"), QByteArray(kEntry) + kEntry);
    // Back to the first numbered file, which is full: it starts again, so no file passes the limit.
    log.CurrentProcedure("Suite");
    log.IUPrint(2, "message 01");
    log.StopLogging();
    // The two older entries are gone: a full numbered file is emptied when its turn comes again.
    EXPECT_EQ(read("c/Molvex.001"), "20040315094512:Suite;message 01;\r\n");
    EXPECT_EQ(files(), (QStringList{"Molvex.001", "Molvex.002", "Molvex.003", "Molvex.log"}));
}

TEST_F(Logger, AFullBaseFileSendsTheFirstEntryOfARunToTheFirstNumberedFile) {
    // Exactly at the limit, so not one more entry fits.
    root.writeFile("c/Molvex.log", QByteArray(1200000, 'x'));
    root.writeFile("c/Molvex.001", "hier\r\n");
    clsLogger log;
    configure(log, "C:\\Molvex.log", 1200000);
    ASSERT_TRUE(log.BeginLogging());
    log.CurrentProcedure("Proc");
    log.IUPrint(2, "message 01");
    log.StopLogging();
    EXPECT_EQ(read("c/Molvex.log").size(), 1200000);
    // Yesterday's line is kept, because this numbered file still has room; reaching it for the
    // first time in a run is no reason to empty it.
    EXPECT_EQ(read("c/Molvex.001"), QByteArray("hier\r\n") + kEntry);
}

TEST_F(Logger, SizeLimitsOfZeroAndSingleFile) {
    {
        clsLogger log;
        // A limit of 0 means no limit: ten entries of 33 bytes all stay in one file.
        configure(log, "C:\\a.log", 0);
        ASSERT_TRUE(log.BeginLogging());
        log.CurrentProcedure("Proc");
        for (int i = 0; i < 10; ++i) log.IUPrint(2, "message 01");
        log.StopLogging();
        EXPECT_EQ(read("c/a.log").size(), 10 * 33);
    }
    {
        clsLogger log;
        // With 0 iterations there is no numbered file to move to. Two entries make 66 bytes and a
        // third would make 99, over 80, so the file is emptied and holds the third alone.
        configure(log, "C:\\b.log", 80, 0);
        ASSERT_TRUE(log.BeginLogging());
        log.CurrentProcedure("Proc");
        for (int i = 0; i < 3; ++i) log.IUPrint(2, "message 01");  // the third starts the file again
        log.StopLogging();
        EXPECT_EQ(read("c/b.log"), kEntry);
    }
    EXPECT_EQ(files(), (QStringList{"a.log", "b.log"}));
}

TEST_F(Logger, OneWriterAtATime) {
    clsLogger first, second;
    configure(first, "C:\\Molvex.log", 1200000);
    configure(second, "C:\\Molvex.log", 1200000);
    ASSERT_TRUE(first.BeginLogging());
    EXPECT_FALSE(second.BeginLogging());
    // Dropped without an error and not kept for later: the file is still empty after this logger
    // has opened and closed it.
    second.IUPrint(2, "perdu");
    first.StopLogging();
    EXPECT_TRUE(second.BeginLogging());
    second.StopLogging();
    EXPECT_EQ(read("c/Molvex.log"), "");
}

TEST_F(Logger, MissingFoldersAndDeletedFiles) {
    // A folder that does not exist is not made up: no trace.
    clsLogger log;
    configure(log, "C:\\Absent\\Molvex.log", 1200000);
    EXPECT_FALSE(log.BeginLogging());
    EXPECT_FALSE(QDir(root.native("c/Absent")).exists());

    // The drive's root is always there, even on a fresh data root.
    QDir(root.native("c")).removeRecursively();
    // The same logger can be configured again and started after a failed BeginLogging.
    configure(log, "C:\\Molvex.log", 1200000);
    ASSERT_TRUE(log.BeginLogging());
    log.CurrentProcedure("Proc");
    log.IUPrint(2, "message 01");
    // Deleted while the program runs: the next entry starts the file again.
    ASSERT_TRUE(QFile::remove(root.native("c/Molvex.log")));
    log.IUPrint(2, "message 01");
    log.StopLogging();
    // One entry, not two: the first went with the deleted file, and only the second is in the new
    // one.
    EXPECT_EQ(read("c/Molvex.log"), kEntry);
    // Stopped: entries go nowhere.
    log.IUPrint(2, "message 01");
    EXPECT_EQ(read("c/Molvex.log"), kEntry);
}
