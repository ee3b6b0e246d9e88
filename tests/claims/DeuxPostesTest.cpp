// Two workstations validating sheets of one patient at the same time never draw the same letter: the
// letter is read and advanced in the unit that stamps the acts.
#include "tests/support/Construction.h"
#include "tests/claims/FeuilleFixture.h"
#include "claims/feuilles/DemandeEntente.h"

#include <QProcess>
#include <set>

using namespace feuilletest;

namespace {

// Each test sets this process beside CLAIMS_WORKER, a second process working on the same patient,
// then checks what the two left in the databases. The first and last let the runs overlap, while
// the middle one waits for the worker to finish before acting. Here each side validates six acts,
// one call per act and so one letter each. All twelve acts exist before the worker starts, so only
// the validations compete.
TEST_F(Feuille, TwoWorkstationsValidatingAtOnceDrawDistinctLetters) {
    QStringList siens, miens;
    for (int i = 0; i < 6; ++i) siens << QString::number(acte(de("20240110", "C", "1", "23,00", "C1")));
    std::vector<long long> actes;
    for (int i = 0; i < 6; ++i) actes.push_back(acte(de("20240111", "C", "1", "23,00", "C1")));
    QProcess autre;
    autre.setProgram(testsupport::programme(CLAIMS_WORKER));
    autre.setArguments(QStringList{QStringLiteral("validate"), QString::number(patient)} + siens);
    autre.start();
    ASSERT_TRUE(autre.waitForStarted(10000));
    for (long long a : actes)
        miens << claims::EnregistreValidationFeuille(testsupport::NumeroPatientTest(patient), {a}).lettre;
    ASSERT_TRUE(autre.waitForFinished(60000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    const QStringList leurs = QString::fromUtf8(autre.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The last loop indexes leurs up to 5, so a short output has to stop the test here.
    ASSERT_EQ(leurs.size(), 6);
    std::set<QString> toutes(miens.begin(), miens.end());
    toutes.insert(leurs.begin(), leurs.end());
    // A letter drawn twice would collapse in the set and leave fewer than twelve. The patient's
    // last letter must then be L, the twelfth from A, so no letter was skipped either.
    EXPECT_EQ(toutes.size(), 12u) << (miens + leurs).join(' ').toStdString();
    EXPECT_EQ(lettreSS(patient), "L");
    // Each act carries the letter its workstation drew.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lettreActe(siens[i].toLongLong()), leurs[i]);
}

// A sheet open here while another workstation validates one of its acts: validating it here writes
// nothing, the act keeps the other sheet's letter, and the user is told which act and what to do.
TEST_F(Feuille, ASheetWhoseActAnotherWorkstationValidatedMeanwhileWritesNothing) {
    const long long premier = acte(de("20240110", "C", "1", "23,00", "C1"));
    const long long second = acte(de("20240111", "SC", "12", "28,92", "SC12"));
    // The sheet has to be open before the worker runs: it goes on listing both acts, and the click
    // below then works from a list that is out of date.
    claims::FssN& f = feuille();
    ASSERT_EQ(designations(f).size(), 2);
    QProcess autre;
    autre.start(testsupport::programme(CLAIMS_WORKER),
                {QStringLiteral("validate"), QString::number(patient), QString::number(premier)});
    ASSERT_TRUE(autre.waitForFinished(60000));
    ASSERT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(autre.readAllStandardOutput()).trimmed(), "A");

    services.expectMsgBox(QStringLiteral("Ces actes ont été validés sur un autre poste depuis l'ouverture de la "
                                         "feuille de soins : n° %1.\nLa feuille de soins n'a pas été validée et rien "
                                         "n'a été enregistré")
                              .arg(premier));
    f.cmdValiderActe->click();
    services.verify();
    EXPECT_NE(f.SSNValidation->caption(), "VALIDATION");
    EXPECT_EQ(lettreActe(premier), "A");
    // Nobody else touched the second act, yet it must stay unvalidated: one act taken elsewhere
    // stops the whole sheet. The patient's letter stays at A too, so the refused attempt used none
    // up.
    EXPECT_FALSE(valideActe(second));
    EXPECT_EQ(lettreSS(patient), "A");
    f.cmdAnnuler->click();
}

TEST_F(Feuille, TwoWorkstationsPrintingRequestsAtOnceEachNameTheirOwnCommentInTheHistory) {
    QProcess autre;
    autre.setProgram(testsupport::programme(CLAIMS_WORKER));
    autre.setArguments({QStringLiteral("entente"), QString::number(patient), QStringLiteral("25")});
    autre.start();
    ASSERT_TRUE(autre.waitForStarted(10000));
    for (int i = 0; i < 25; ++i)
        claims::EnregistreCommentaireEntente(testsupport::NumeroPatientTest(patient), 1,
                                             QStringLiteral("Entente : poste 1 %1").arg(i), services.now(), true);
    ASSERT_TRUE(autre.waitForFinished(60000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    Database histo(common::CheminActesEffectues());
    // The prefix is exactly fifteen characters and leaves out the workstation's number, so lines
    // from both sides are read. NumLigneHisto must lead to a comment with the line's own text; a
    // line that had taken the number of the other side's comment would show a different one.
    Recordset rs = histo.openRecordset(QStringLiteral(
        "select NumLigneHisto, Libellé from AffichageHisto where typeligne = '2' and left(Libellé, 15) = 'Entente : poste'"));
    int lignes = 0;
    for (; !rs.eof(); rs.moveNext(), ++lignes)
        EXPECT_EQ(valeur(QStringLiteral("Commentaires.mdb"),
                         QStringLiteral("select Libellé from Commentaires where NumCommentaire = ?"),
                         {rs.field(0).toLong()})
                      .toText(),
                  rs.field(1).toText());
    // Twenty-five from each side. The loop checks nothing when no row comes back, so this count
    // also catches an empty result.
    EXPECT_EQ(lignes, 50);
}

}  // namespace
