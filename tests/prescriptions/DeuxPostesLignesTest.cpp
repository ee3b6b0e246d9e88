// Two workstations on one data folder: lines added at once each keep their own history link; a line
// that one deletes while the other changes it is not written back.
//
// The second workstation is this test program run again with PRESC_POSTE set: its test
// DeuxPostes.Poste then does the work that the variable names and exits.
#include "PrescriptionsFixture.h"
#include "tests/support/NumeroPatient.h"

#include "common/donnees/Bases.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Globals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

using common::EtatChemins;

using namespace presctest;

namespace {

prescriptions::SaisiePrescription ligneDuPoste(const QString& nom) {
    return {QStringLiteral("15/03/2024"),
            QStringLiteral("02"),
            nom,
            QStringLiteral("1"),
            QStringLiteral("Boîte"),
            QStringLiteral("1 g"),
            QStringLiteral("1 cp"),
            QString(),
            QString()};
}

// Starts this program as the second workstation for `travail` ("ajoute:<poste>:<nombre>:<patient>" or
// "supprime:<numero>") on the practice under the current MOLVEX_ROOT.
QProcess* lancePoste(const QString& travail) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PRESC_POSTE"), travail);
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments({QStringLiteral("--gtest_filter=DeuxPostes.Poste")});
    p->start();
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

void attend(QProcess* p) {
    EXPECT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString() << p->readAllStandardError().toStdString();
    delete p;
}

}  // namespace

// The work of the second workstation (skipped when run as a test of its own).
TEST(DeuxPostes, Poste) {
    const QString travail = qEnvironmentVariable("PRESC_POSTE");
    if (travail.isEmpty()) GTEST_SKIP() << "le second poste des tests à deux postes";
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const QStringList a = travail.split(QLatin1Char(':'));
    if (a.at(0) == QLatin1String("ajoute")) {
        for (int i = 0; i < a.at(2).toInt(); ++i)
            prescriptions::EnregistreNouvelleLignePrescription(ligneDuPoste(a.at(1) + QString::number(i)),
                                                               *testsupport::LitNumeroPatientTest(a.at(3)),
                                                               QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
    } else if (a.at(0) == QLatin1String("supprime")) {
        ASSERT_TRUE(common::SupprimeLigneSimple({3, a.at(1).toLongLong(), QString(), QString()},
                                                testsupport::NumeroPatientTest(7)));
    }
    platform::db::Database::releaseAll();
}

TEST(DeuxPostesAjout, LinesAddedAtOnceEachLinkTheirOwnRow) {
    testsupport::CabinetNeuf cabinet;
    // The lines' patient exists: each write reads him in TabPat.
    testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/06/1980"), 7);
    const int n = 25;
    QProcess* a = lancePoste(QStringLiteral("ajoute:A:%1:7").arg(n));
    QProcess* b = lancePoste(QStringLiteral("ajoute:B:%1:7").arg(n));
    attend(a);
    attend(b);
    EXPECT_EQ(nombrePrescriptions(), 2 * n);
    EXPECT_EQ(nombreHistoPrescriptions(), 2 * n);
    Database db(fichiers(QStringLiteral("Prescriptions.mdb")));
    int lies = 0;
    db.forEachRow(QStringLiteral("select NumPrescription, Libellé, Heure from Prescriptions"), {},
                  [&](const platform::db::Row& r) {
                      const Ligne h = histo(r.value(0).toLong());
                      ASSERT_FALSE(h.empty()) << r.text(1).toStdString();
                      EXPECT_EQ(h.at("Libellé"), r.text(1));
                      EXPECT_EQ(h.at("Heure"), r.text(2));
                      ++lies;
                  });
    EXPECT_EQ(lies, 2 * n);
}

TEST(DeuxPostesAjout, ALineDeletedByTheOtherWhileChangedHereIsNotWrittenBack) {
    testsupport::CabinetNeuf cabinet;
    testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/06/1980"), 7);
    const long long n = prescriptions::EnregistreNouvelleLignePrescription(
        ligneDuPoste(QStringLiteral("AMOXICILLINE")), testsupport::NumeroPatientTest(7), QStringLiteral("080000"));
    const auto lue = prescriptions::LitLignePrescription(n);
    ASSERT_TRUE(lue);
    attend(lancePoste(QStringLiteral("supprime:%1").arg(n)));
    prescriptions::SaisiePrescription s = ligneDuPoste(QStringLiteral("AMOXICILLINE"));
    s.quantite = QStringLiteral("3");
    EXPECT_FALSE(prescriptions::EnregistreLignePrescriptionModifiee(*lue, s, testsupport::NumeroPatientTest(7),
                                                                    QStringLiteral("090000")));
    EXPECT_EQ(nombrePrescriptions(), 0);
    EXPECT_EQ(nombreHistoPrescriptions(), 0);
    EXPECT_TRUE(prescription(n).empty());
}
