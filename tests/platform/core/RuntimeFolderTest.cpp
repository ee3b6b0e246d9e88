// The runtime folder a program gets when its session gave none: the user's own, private, made or put
// right; another's or a file in its place leaves it a new private folder; a session's own is kept.
#include "platform/core/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class RuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        const passwd* pw = ::getpwuid(::geteuid());
        usual_ = tmp_.path() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(pw->pw_name);
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", saved_);
        qputenv("TMPDIR", savedTmp_);
    }
    QTemporaryDir tmp_;
    QByteArray saved_, savedTmp_;
    QString usual_;
};

TEST_F(RuntimeFolder, AnUnsetFolderBecomesTheUsersOwnMadePrivate) {
    // Missing: made, 0700.
    EXPECT_EQ(platform::ensureRuntimeFolder(), usual_);
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QFile::encodeName(usual_));
    EXPECT_EQ(modeOf(usual_), mode_t(0700));
    // There already, too open: put right.
    qunsetenv("XDG_RUNTIME_DIR");
    ::chmod(QFile::encodeName(usual_).constData(), 0755);
    EXPECT_EQ(platform::ensureRuntimeFolder(), usual_);
    EXPECT_EQ(modeOf(usual_), mode_t(0700));
    // Set by the session: kept as it is.
    qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(platform::ensureRuntimeFolder(), QStringLiteral("/run/user/1000"));
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/1000"));
}

TEST_F(RuntimeFolder, ANameTakenBySomethingElseGivesANewPrivateFolder) {
    // A file, then a link to a folder that would be shared: neither is used.
    for (const bool lien : {false, true}) {
        SCOPED_TRACE(lien ? "lien" : "fichier");
        QFile::remove(usual_);
        if (lien) {
            ASSERT_TRUE(QFile::link(tmp_.path(), usual_));
        } else {
            QFile f(usual_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        qunsetenv("XDG_RUNTIME_DIR");
        const QString dossier = platform::ensureRuntimeFolder();
        EXPECT_TRUE(dossier.startsWith(usual_ + QLatin1Char('-'))) << dossier.toStdString();
        EXPECT_TRUE(QFileInfo(dossier).isDir() && !QFileInfo(dossier).isSymLink());
        EXPECT_EQ(modeOf(dossier), mode_t(0700));
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QFile::encodeName(dossier));
    }
}

}  // namespace
