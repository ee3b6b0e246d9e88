// Both programs start on a new practice, on the offscreen platform, and keep running until stopped.
#include "tests/support/Construction.h"
#include "schema/Practice.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Programme {
    const char* nom;
    const char* chemin;
};

class AppsStart : public ::testing::TestWithParam<Programme> {};

TEST_P(AppsStart, StartsAndStaysUpUntilStopped) {
    testsupport::TempRoot root;
    schema::createPractice(schema::PracticeSetup{});  // as the installer leaves it on a first start
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(testsupport::programme(GetParam().chemin), {});
    ASSERT_TRUE(p.waitForStarted(10000)) << GetParam().nom;
    // Still running after a moment: it reached its event loop rather than failing at start.
    EXPECT_FALSE(p.waitForFinished(1500)) << GetParam().nom << " ended early: " << p.readAll().toStdString();
    p.kill();
    p.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Programmes, AppsStart,
                         ::testing::Values(Programme{"Molvex", MOLVEX_EXE}, Programme{"Tolvario", TOLVARIO_EXE}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
