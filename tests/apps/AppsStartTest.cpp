// Both programs start on a new practice, on the offscreen platform, and keep running until stopped; a
// start outside a login session (no runtime folder given) says nothing of its own.
#include "tests/support/Construction.h"
#include "schema/Practice.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>

namespace {

struct Programme {
    const char* nom;
    const char* chemin;
};

class AppsStart : public ::testing::TestWithParam<Programme> {
protected:
    testsupport::TempRoot root;
    QTemporaryDir tmp;
    QProcess p;

    // Starts the program on a new practice, as the installer leaves it on a first start, in the
    // workstation's environment changed by `change`.
    void lance(const std::function<void(QProcessEnvironment&)>& change) {
        schema::createPractice(schema::PracticeSetup{});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        change(env);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testsupport::programme(GetParam().chemin), {});
    }
};

TEST_P(AppsStart, StartsAndStaysUpUntilStopped) {
    lance([](QProcessEnvironment& env) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    });
    ASSERT_TRUE(p.waitForStarted(10000)) << GetParam().nom;
    // Still running after a moment: it reached its event loop rather than failing at start.
    EXPECT_FALSE(p.waitForFinished(1500)) << GetParam().nom << " ended early: " << p.readAll().toStdString();
    p.kill();
    p.waitForFinished(5000);
    // Nothing said at the start but what the test platform itself says of what it cannot do.
    QStringList dit = QString::fromLocal8Bit(p.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    dit.removeIf([](const QString& l) { return l.startsWith(QLatin1String("This plugin does not support")); });
    EXPECT_EQ(dit.join(QLatin1Char('\n')).toStdString(), "") << GetParam().nom;
}

// Outside a graphical session, the program ends at once saying so in French, and nothing else.
TEST_P(AppsStart, WithoutADisplayItEndsSayingSoInFrench) {
    lance([](QProcessEnvironment& env) {
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(v));
    });
    ASSERT_TRUE(p.waitForFinished(10000)) << GetParam().nom;
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(p.readAll()).toStdString(),
              std::string(GetParam().nom) +
                  " ne peut pas s'ouvrir : cette session n'a pas d'affichage graphique (ni DISPLAY ni "
                  "WAYLAND_DISPLAY). Lancez-le depuis le bureau du poste.\n");
}

INSTANTIATE_TEST_SUITE_P(Programmes, AppsStart,
                         ::testing::Values(Programme{"Molvex", MOLVEX_EXE}, Programme{"Tolvario", TOLVARIO_EXE}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
