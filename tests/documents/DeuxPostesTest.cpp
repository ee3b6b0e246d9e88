// Two workstations on one data folder remind one patient at once, in the same second of their clocks.
#include "DocumentsFixture.h"

#include "followup/LettresRelance.h"
#include "tests/support/Construction.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace documentstest {
namespace {

using mainwindow::HistoBase;

// The test runs this process and a second program, DOCUMENTS_POSTE, against the same data root and
// counts what the two leave together. The levels, the comment setting and the patient who owes 120
// are written before the second process starts, and the clicks here wait for its "pret". Once it
// has ended, the letter files tell the highest level reached, and the single row in Relances must
// carry that number.
class DeuxPostes : public DocumentsMolvex {};

TEST_F(DeuxPostes, BothRemindOnePatientAtOnceOneRowAtTheLettersLevelEveryLetterKept) {
    const QString poste2 = QStringLiteral("C:\\Poste2");
    testsupport::CreePratique(schema::PracticeSetup{{poste2, kDonnees}, true});
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // Six reminders on each side make twelve, so there are twelve levels: even if no two reminders
    // share one, the last still finds its own.
    constexpr int parPoste = 6;
    // Level 1 comes with the practice.
    for (int i = 2; i <= 2 * parPoste; ++i) ASSERT_EQ(followup::CreeNiveauRelance(), i);
    {
        Database db(kDonnees + QStringLiteral("\\Fichiers\\PreferencesKORSA.mdb"));
        db.execute(QStringLiteral("insert into ImpressionLigneCommentaire2 (CodePraticien, ValeurBoolean) values "
                                  "('01', 1)"));
    }
    const long long p = patient(*h, QStringLiteral("DURAND"), 120);

    QProcess autre;
    autre.setProgram(testsupport::programme(DOCUMENTS_POSTE));
    autre.setArguments({poste2, QString::number(p), QString::number(parPoste)});
    autre.start();
    ASSERT_TRUE(autre.waitForStarted(10000));
    // Without this wait the six clicks could be over before the other process was ready, and the
    // two would not overlap.
    ASSERT_TRUE(autre.waitForReadyRead(20000));
    ASSERT_EQ(autre.readLine().trimmed(), "pret");
    for (int k = 0; k < parPoste; ++k) emit h->menuRelancePatient->click();
    ASSERT_TRUE(autre.waitForFinished(120000));
    QString err = QString::fromUtf8(autre.readAllStandardError());
    // Qt's own QStandardPaths warnings are taken out line by line; whatever else the other process
    // wrote there fails the test.
    err.remove(QRegularExpression(QStringLiteral("^QStandardPaths:[^\n]*\n?"), QRegularExpression::MultilineOption));
    EXPECT_TRUE(err.trimmed().isEmpty()) << err.toStdString();
    EXPECT_EQ(autre.exitCode(), 0);

    // Every letter kept under its own name; the one row stands at the highest letter's number.
    const QStringList lettres = platform::fs::listFolder(kDonnees + QStringLiteral("\\Word\\") + QString::number(p) +
                                                         QStringLiteral("\\Relance"));
    EXPECT_EQ(lettres.size(), 2 * parPoste);
    int plusHaute = 0;
    // Num3_10032026090000.docx and Num3_10032026090000_2.docx would be two letters at level 3.
    // Twelve letters can thus end below level 12, so the row is compared with the highest number
    // found, not with 12.
    const QRegularExpression nom(QStringLiteral("^Num(\\d+)_10032026090000(_\\d+)?\\.docx$"));
    for (const QString& l : lettres) {
        const auto m = nom.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        plusHaute = std::max(plusHaute, m.captured(1).toInt());
    }
    const QString relances = kDonnees + QStringLiteral("\\Fichiers\\RelancesKorsa.mdb");
    EXPECT_EQ(entier(relances, QStringLiteral("select count(*) from Relances where NumPatient = ?"), {p}), 1);
    EXPECT_EQ(entier(relances, QStringLiteral("select NumRelance from Relances where NumPatient = ?"), {p}), plusHaute);
    EXPECT_EQ(entier(kDonnees + QStringLiteral("\\Fichiers\\Commentaires.mdb"),
                     QStringLiteral("select count(*) from Commentaires where NumPatient = ?"), {p}),
              2 * parPoste);
}

}  // namespace
}  // namespace documentstest
