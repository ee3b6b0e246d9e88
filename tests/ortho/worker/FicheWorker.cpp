// A workstation saving the orthodontic records of one patient again and again, as their windows' save
// does. Arguments: the shared data folder (CheminFichiers), the patient, the number of saves, and
// "clinique" (the examination only) or anything else (the examination, then the annex record). Exit
// code 0 when done, 2 on a database error (its text on standard error).
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "ortho/FichesOrtho.h"
#include "platform/db/DbError.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5) return 3;
    common::EtatChemins.CheminFichiers = a[1];
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const common::NumeroPatient patient = *testsupport::LitNumeroPatientTest(a[2]);
    try {
        for (int i = 0; i < a[3].toInt(); ++i) {
            ortho::clsFicheClinique c;
            c.Antecedent(QStringLiteral("là-bas %1").arg(i));
            ortho::EnregistreFicheClinique(c, patient, ortho::LitFicheClinique(patient.valeur()));
            if (a[4] != QLatin1String("clinique")) {
                ortho::clsFichePatientAnnexe f;
                f.Diagnostic(QStringLiteral("là-bas %1").arg(i));
                ortho::EnregistreFichePatientAnnexe(f, patient, ortho::LitFichePatientAnnexe(patient.valeur()));
            }
            QThread::usleep(300);
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
