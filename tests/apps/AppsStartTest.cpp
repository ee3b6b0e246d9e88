// Both programs start on a new practice, on the offscreen platform, and keep running until stopped; a
// start outside a login session (no runtime folder given) says nothing of its own. Every program with
// windows, without a display or on one that does not answer, ends at once saying so in French.
#include "tests/support/Construction.h"
#include "schema/Practice.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFileInfo>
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

INSTANTIATE_TEST_SUITE_P(Programmes, AppsStart,
                         ::testing::Values(Programme{"Molvex", MOLVEX_EXE}, Programme{"Tolvario", TOLVARIO_EXE}),
                         [](const auto& info) { return std::string(info.param.nom); });

// A display number no X server serves on this machine: neither its socket nor its lock file is there.
QString afficheurAbsent() {
    for (int n = 873;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

// Outside a graphical session, or on a display whose server is gone (a lost remote desktop session), a
// program with windows ends at once with exit code 1, saying so in French, and nothing else: no word of
// Qt's, no abort.
TEST(AppsDisplay, WithoutADisplayOrOnOneThatDoesNotAnswerEachProgramEndsSayingSoInFrench) {
    const testsupport::TempRoot root;
    schema::createPractice(schema::PracticeSetup{});
    const QTemporaryDir tmp;
    const QString absent = afficheurAbsent();
    const QString sansAffichage = QStringLiteral(" ne peut pas s'ouvrir : cette session n'a pas d'affichage graphique "
                                                 "(ni DISPLAY ni WAYLAND_DISPLAY). Lancez-le depuis le bureau du poste.\n");
    const QString sansReponse = QStringLiteral(" ne peut pas s'ouvrir : l'affichage graphique « %1 » (DISPLAY) ne "
                                               "répond pas, comme après une session de bureau à distance perdue. "
                                               "Lancez-le depuis le bureau du poste.\n")
                                    .arg(absent);
    const struct {
        const char* nom;
        const char* chemin;
    } programmes[] = {{"Molvex", MOLVEX_EXE},
                      {"Tolvario", TOLVARIO_EXE},
                      {"Sauvegarde Molvex", SAUVMOLVEX_EXE},
                      {"Restauration Molvex", RESTAUREMOLVEX_EXE},
                      {"Restauration dans Mes Documents", RESTAUREMOLVEXMESDOC_EXE}};
    const struct {
        const char* cas;
        QString display;   // empty: none
        QString platform;  // empty: none named
        QString dit;
    } affichages[] = {{"no display", {}, {}, sansAffichage},
                      {"a display that does not answer", absent, {}, sansReponse},
                      {"the X platform named, on a display that does not answer", absent, QStringLiteral("xcb"),
                       sansReponse}};
    for (const auto& prog : programmes)
        for (const auto& a : affichages) {
            SCOPED_TRACE(std::string(prog.nom) + ", " + a.cas);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(v));
            env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
            env.insert(QStringLiteral("TMPDIR"), tmp.path());
            if (!a.display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), a.display);
            if (!a.platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), a.platform);
            QProcess p;
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(testsupport::programme(prog.chemin), {});
            ASSERT_TRUE(p.waitForFinished(10000));
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_EQ(QString::fromLocal8Bit(p.readAll()).toStdString(), (QString::fromUtf8(prog.nom) + a.dit).toStdString());
        }
}

}  // namespace
