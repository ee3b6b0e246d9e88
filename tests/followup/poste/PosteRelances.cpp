// A second workstation for the unpaid-fees tests, on the practice under MOLVEX_ROOT (data root C:\Molvex):
//   followup_poste liste <n>            prints n lists of its own three rows "POSTE2-<k>-<i>" from its
//                                       own program folder C:\Poste2; fails when a printed list holds
//                                       another row
//   followup_poste niveaux <n>          creates n reminder levels
//   followup_poste plus <patient> <n>   presses "+" n times on a patient
// Prints "pret" once started; exit code 0 when every step went through.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "followup/Impayes.h"
#include "followup/LettresRelance.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "tests/support/NumeroPatient.h"

#include <QApplication>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    std::printf("pret\n");
    std::fflush(stdout);
    try {
        if (a.at(1) == QLatin1String("liste")) {
            EtatChemins.CheminProgramme = QStringLiteral("C:\\Poste2");
            platform::print::RecordingSink sink;
            platform::print::printer().setSink(&sink);
            for (int k = 1; k <= a.at(2).toInt(); ++k) {
                std::vector<followup::LigneListe> lignes;
                for (int i = 1; i <= 3; ++i)
                    lignes.push_back({QString::number(i), QStringLiteral("POSTE2-%1-%2").arg(k).arg(i),
                                      QStringLiteral("Jean"), QStringLiteral("-10"), QStringLiteral("0"),
                                      QStringLiteral("__/__/____"), QStringLiteral("01/01/2024")});
                QString erreur;
                if (!followup::ImprimeListeEtat(lignes, QString(), &erreur)) {
                    std::fprintf(stderr, "%s\n", qPrintable(erreur));
                    return 1;
                }
                int lignesPoste = 0;
                for (const auto& page : sink.documents.back().pages)
                    for (const auto& item : page.items) {
                        if (item.text.contains(QStringLiteral("POSTE1"))) return 3;
                        if (item.text.contains(QStringLiteral("POSTE2-%1-").arg(k))) ++lignesPoste;
                    }
                if (lignesPoste != 3) return 4;
            }
        } else if (a.at(1) == QLatin1String("niveaux")) {
            for (int k = 1; k <= a.at(2).toInt(); ++k) followup::CreeNiveauRelance();
        } else if (a.at(1) == QLatin1String("plus") && a.size() > 3) {
            for (int k = 1; k <= a.at(3).toInt(); ++k)
                followup::ChangeNumRelance(*testsupport::LitNumeroPatientTest(a.at(2)), +1);
        } else {
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
