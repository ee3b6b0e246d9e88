// A second workstation for the imaging launch's tests, on the practice under MOLVEX_ROOT (data in
// C:\Molvex), with its own program folder:
//   imagerie_poste <program folder> <patient>   launches the imaging button's program of practitioner
//                                               "01" for that patient, as this workstation's settings say
// Exit code 0 once the launch ran.
#include "common/programme/FenetrePrincipale.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "imaging/Lancement.h"
#include "tests/support/NumeroPatient.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    common::EtatChemins.CheminProgramme = a.at(1);
    common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    common::FenetrePrincipaleInterface fenetre;
    common::FenetrePrincipale = &fenetre;
    common::Session& s = common::sessionModifiable();
    s.codePraticien = QStringLiteral("01");
    s.patient = common::PatientCourant{common::LitPatientLu(*testsupport::LitNumeroPatientTest(a.at(2)))};
    imaging::LanceImagerie(imaging::SourceImagerie::Radio, imaging::FenetreImagerie::Histo);
    return 0;
}
