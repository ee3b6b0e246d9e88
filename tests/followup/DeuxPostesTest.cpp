// Two workstations on one data folder: lists printed at once hold their own rows, levels created at
// once each get their number and document, "+" pressed at once on one patient counts every press.
#include "platform/db/DatabaseFile.h"
#include "tests/support/Construction.h"
#include "followup/Impayes.h"
#include "followup/LettresRelance.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "tests/followup/ImpayesFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

using namespace impayestest;

namespace {

// Runs the second workstation as a child process that lives as long as the object. The constructor
// waits for the child to announce itself, so the test's own loop overlaps the child's work;
// attend() then collects the result.
class Poste {
public:
    explicit Poste(const QStringList& args) {
        p_.setProgram(testsupport::programme(FOLLOWUP_POSTE));
        p_.setArguments(args);
        p_.start();
        EXPECT_TRUE(p_.waitForStarted(10000));
        // Without an event loop, QProcess takes in the child's output only during a wait call, so
        // readLine() has to follow this one.
        EXPECT_TRUE(p_.waitForReadyRead(20000));
        EXPECT_EQ(p_.readLine().trimmed(), "pret");
    }
    // Ends a child still running when a failed ASSERT leaves the test before attend(). kill() does
    // not wait, hence the second call.
    ~Poste() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    int attend() {
        // waitForFinished() returns false for a process that has already ended, so a quick child
        // would otherwise count as a failure.
        if (p_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(p_.waitForFinished(120000));
        }
        // Text on the child's error stream fails the test even with exit code 0. Only Qt's own
        // QStandardPaths warnings are dropped first, line by line.
        QString err = QString::fromUtf8(p_.readAllStandardError());
        err.remove(
            QRegularExpression(QStringLiteral("^QStandardPaths:[^\n]*\n?"), QRegularExpression::MultilineOption));
        if (!err.trimmed().isEmpty()) ADD_FAILURE() << err.toStdString();
        return p_.exitCode();
    }

private:
    QProcess p_;
};

}  // namespace

TEST_F(ImpayesTest, ListsPrintedAtOnceOnTwoWorkstationsHoldTheirOwnRows) {
    ASSERT_TRUE(platform::fs::makeFolder(QStringLiteral("C:\\Poste2\\Fichiers")));
    ASSERT_TRUE(platform::db::copyDatabaseAsFile(
        QStringLiteral("C:\\Molvex\\Fichiers\\ImpressionMolvex.mdb"),
        platform::fs::nativePath(QStringLiteral("C:\\Poste2\\Fichiers\\ImpressionMolvex.mdb"))));
    platform::print::RecordingSink sink;
    platform::print::printer().setSink(&sink);
    Poste autre({QStringLiteral("liste"), QStringLiteral("30")});
    // Each name carries workstation, round and row: round 7, row 3 is "POSTE1-7-3". The dash after
    // the round keeps round 1 from matching round 11 in the count below.
    for (int k = 1; k <= 30; ++k) {
        std::vector<followup::LigneListe> lignes;
        for (int i = 1; i <= 4; ++i)
            lignes.push_back({QString::number(i), QStringLiteral("POSTE1-%1-%2").arg(k).arg(i), QStringLiteral("Jean"),
                              QStringLiteral("-10"), QStringLiteral("0"), QStringLiteral("__/__/____"),
                              QStringLiteral("01/01/2024")});
        QString erreur;
        ASSERT_TRUE(followup::ImprimeListeEtat(lignes, QString(), &erreur)) << erreur.toStdString();
        int miennes = 0;
        for (const auto& page : sink.documents.back().pages)
            for (const auto& item : page.items) {
                EXPECT_FALSE(item.text.contains(QStringLiteral("POSTE2")));
                if (item.text.contains(QStringLiteral("POSTE1-%1-").arg(k))) ++miennes;
            }
        // Four matches mean that this round's rows are all present and that none is doubled.
        EXPECT_EQ(miennes, 4);
    }
    // The printer holds the address of a local object, so it must be detached before the test
    // returns.
    platform::print::printer().setSink(nullptr);
    EXPECT_EQ(autre.attend(), 0);
}

TEST_F(ImpayesTest, LevelsCreatedAtOnceOnTwoWorkstationsGetTheirOwnNumbersAndDocuments) {
    Poste autre({QStringLiteral("niveaux"), QStringLiteral("15")});
    for (int k = 1; k <= 15; ++k) followup::CreeNiveauRelance();
    EXPECT_EQ(autre.attend(), 0);
    // After the practice's first level.
    const followup::NiveauxRelance n = followup::LitNiveauxRelance();
    // The first level plus 15 from each side makes 31, so the next number is 32. A number given
    // twice would shrink the set below 31.
    EXPECT_EQ(n.prochain, 32);
    EXPECT_EQ(QSet<QString>(n.liste.begin(), n.liste.end()).size(), 31);
    for (int k = 1; k <= 31; ++k)
        EXPECT_TRUE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Relances\\Relance%1.docx").arg(k))) << k;
}

TEST_F(ImpayesTest, PlusPressedAtOnceOnTwoWorkstationsCountsEveryPress) {
    const long p = patient(QStringLiteral("ALBERT"), -30.0);
    Poste autre({QStringLiteral("plus"), QString::number(p), QStringLiteral("40")});
    for (int k = 1; k <= 40; ++k) followup::ChangeNumRelance(testsupport::NumeroPatientTest(p), +1);
    EXPECT_EQ(autre.attend(), 0);
    // 40 presses on each side. An increment computed from a stale value would leave the count
    // under 80, and two first presses that each inserted a record would leave two rows.
    EXPECT_EQ(numRelance(p), 80);
    EXPECT_EQ(lignesRelances(p), 1);
}
