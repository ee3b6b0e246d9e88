// A workstation saving new orthodontic requests of group 1 of one patient, again and again, as the
// request window's save does. Arguments: the shared data folder (CheminFichiers), the patient, the
// number of requests. Exit code 0 when done, 2 on a database error (its text on standard error).
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "ortho/DemandesEntente.h"
#include "platform/db/DbError.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) return 3;
    common::EtatChemins.CheminFichiers = a[1];
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    try {
        for (int i = 0; i < a[3].toInt(); ++i) {
            ortho::DemandeAEnregistrer d;
            d.numPatient = testsupport::LitNumeroPatientTest(a[2]);
            d.codePraticien = QStringLiteral("02");
            d.groupe = 1;
            d.nouvelle = true;
            d.valeurs = {{QStringLiteral("DateDoc"), QStringLiteral("20240315")}};
            d.phase = QStringLiteral("Surveillance");
            d.dateDocument = QStringLiteral("15/03/2024");
            d.nomPatient = QStringLiteral("Lebrun Anne");
            d.maintenant = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
            ortho::EnregistreDemande(d);
            QThread::usleep(500);
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
