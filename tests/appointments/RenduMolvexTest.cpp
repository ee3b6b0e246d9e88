// The hand-back, two programs on one data folder: the appointment book (another process) sends the
// selected appointment's patient; Molvex's four-second poll takes it and writes 0 back.
#include "tests/support/Construction.h"
#include "tests/mainwindow/passation/PassationFixture.h"

#include "mainwindow/HistoBase.h"

#include <QProcess>

using mainwindow::HistoBase;

using namespace passationtest;

namespace {

using RenduCarnet = MainWindow;

void rdvRendu(long long patient, const QString& date, const QString& debut, const QString& fin) {
    execute(QStringLiteral("CarnetRDV.mdb"),
            QStringLiteral("insert into RDV (Nom, Prenom, NumPatient, Date1, HeureDebut, HeureFin, NumPraticien, "
                           "Fauteuil, DateInv) values ('MARTIN', 'Léa', ?, ?, ?, ?, 1, 0, ?)"),
            {patient, date, debut, fin, date.mid(6, 4) + date.mid(3, 2) + date.left(2)});
}

}  // namespace

TEST_F(RenduCarnet, TheBookSendsTheSelectedAppointmentsPatientAndMolvexTakesItWithinFourSeconds) {
    // MARTIN Léa (patient B) at 09:00 today; a namesake, patient A, booked later under the same name.
    rdvRendu(patientB, QStringLiteral("10/03/2026"), QStringLiteral("09:00:00"), QStringLiteral("09:30:00"));
    rdvRendu(patientA, QStringLiteral("20/03/2026"), QStringLiteral("09:00:00"), QStringLiteral("09:30:00"));
    HistoBase& h = ouvre();
    h.show();
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientA));

    QProcess carnet;
    carnet.start(testsupport::programme(TOLVARIO_REND), {QStringLiteral("10/03/2026"), QStringLiteral("6")});
    ASSERT_TRUE(carnet.waitForFinished(60000));
    ASSERT_EQ(carnet.exitCode(), 0) << carnet.readAllStandardError().toStdString()
                                    << carnet.readAllStandardOutput().toStdString();
    EXPECT_EQ(patientRendu(), QString::number(patientB));

    services.advance(4000);
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientB));
    EXPECT_EQ(h.txtNomPatient->text(), "MARTIN");
    EXPECT_EQ(patientRendu(), "0");
}
