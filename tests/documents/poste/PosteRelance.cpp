// A second workstation for the reminder letter, on the practice under MOLVEX_ROOT (data root
// D:\Cabinet), with its own program folder:
//   documents_poste <program folder> <patient> <n>   makes the patient's reminder letter n times, with
//                                                    practitioner 01, in the same second of its clock
// Prints "pret" once started; exit code 0 when every letter went through without a message.
#include "common/programme/FenetrePrincipale.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "followup/RelancePatientEnCours.h"
#include "platform/print/Sinks.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/WordDocument.h"
#include "tests/support/NumeroPatient.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) return 2;
    platform::ui::ScriptedServices services;
    int echecs = 0;
    services.setFailureHandler([&](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
        ++echecs;
    });
    services.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)));
    platform::ui::setServices(&services);
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
    common::EtatChemins.CheminProgramme = a.at(1);
    common::EtatChemins.CheminDocuments = a.at(1) + QStringLiteral("\\Documents");
    common::EtatChemins.CheminImpression = a.at(1) + QStringLiteral("\\Impression");
    common::EtatChemins.CheminDonnees = QStringLiteral("D:\\Cabinet");
    common::EtatChemins.CheminFichiers = QStringLiteral("D:\\Cabinet\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    common::FenetrePrincipaleInterface fenetre;
    common::FenetrePrincipale = &fenetre;
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    common::sessionModifiable().patient =
        common::PatientCourant{common::LitPatientLu(*testsupport::LitNumeroPatientTest(a.at(2)))};
    common::EtatPraticien.PratWord = true;
    std::printf("pret\n");
    std::fflush(stdout);
    for (int k = 0; k < a.at(3).toInt(); ++k) followup::RelancePatientEnCours();
    platform::ui::setServices(nullptr);
    return echecs == 0 ? 0 : 1;
}
