// A second workstation for the act tests, on the practice under MOLVEX_ROOT (C:\Molvex):
//   acts_worker <patient> <count> <euros>           records acts for one patient, as the act line does
//   acts_worker tient <patient> <act> <label> <ms>  changes the label of an act of the patient in a write
//                                                   made for him alone, says "pret", and commits ms later
// Exit code 0 when every act was recorded, or the change committed.
#include "acts/ActesSoins.h"
#include "common/donnees/Bases.h"
#include "common/textes/Montants.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "common/textes/Montants.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    if (a.at(1) == QLatin1String("tient") && a.size() == 6) {
        try {
            namespace Bases = common::Bases;
            common::UnitePatient u({Bases::Actes(), Bases::Patient(), Bases::RelancesKorsa()},
                                   testsupport::LitNumeroPatientTest(a.at(2)), common::UnitePatient::SeulementLePatient{});
            u.exigePresent();
            // The other workstation's own change: what it writes is its choice, whatever this one read.
            const platform::db::WriteWithoutComparison choix(platform::db::NoComparisonNeeded::Action,
                                                             {QStringLiteral("Actes")});
            u.base(Bases::Actes()).execute(QStringLiteral("update Actes set Libellé = ? where NumActe = ?"),
                                           {a.at(4), a.at(3).toLongLong()});
            std::printf("pret\n");
            std::fflush(stdout);
            QThread::msleep(a.at(5).toULong());
            u.commit();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    acts::ActeSaisi s;
    s.dateSoin = QStringLiteral("15/03/2024");
    s.praticien = QStringLiteral("02");
    s.codeSoin = QStringLiteral("SC12");
    s.libelle = QStringLiteral("Composite");
    s.codeSS = QStringLiteral("SC");
    s.coefficient = QStringLiteral("12");
    s.montant = common::LitMontantSaisi(a.at(3)).value_or(platform::Currency());
    s.patient = testsupport::LitNumeroPatientTest(a.at(1));
    s.pratEnCours = QStringLiteral("02");
    s.heure = QStringLiteral("120000");
    try {
        for (int i = 0; i < a.at(2).toInt(); ++i)
            if (!acts::EnregistreActe(s, std::nullopt).enregistre) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
