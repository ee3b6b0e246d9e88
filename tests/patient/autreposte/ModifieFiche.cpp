// Another workstation saving a patient record, as its identification window does: it reads the
// patient, sets one field and saves through the record's own update (which checks the row it read).
// MOLVEX_ROOT comes from the caller; the practice is C:\Molvex.
//   patient_autre_fiche <patient> <field> <value>     field: telephone, prenom
// Exit code 0 when the record was written, 1 when the update refused it, 2 on an error.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "patient/Patient.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const QDate jour(2026, 3, 10);
    try {
        const long long cptid = a.at(1).toLongLong();
        auto fiche = patient::LitFichePatient(testsupport::NumeroPatientTest(cptid), jour);
        if (!fiche) return 1;
        patient::SaisiePatient s = fiche->saisie;
        if (a.at(2) == QLatin1String("telephone")) s.telephone = a.at(3);
        else if (a.at(2) == QLatin1String("prenom")) s.prenom = a.at(3);
        else return 2;
        const auto r = patient::EnregistreModificationPatient(testsupport::NumeroPatientTest(cptid), s, false,
                                                              QStringLiteral("01"), jour, &fiche->lue);
        return r == patient::ResultatModificationPatient::Ecrite ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
