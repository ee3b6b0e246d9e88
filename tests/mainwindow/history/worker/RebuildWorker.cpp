// Workstations for the two-process rebuild test (MOLVEX_ROOT comes from the caller).
// - program folder, data root, patient number, expected line count, rounds: rebuilds the patient's
//   history in a loop. The seeded lines' labels begin with "P<patient> ". Exit code 0 when every
//   round got exactly the patient's lines, 1 otherwise, 2 on an error.
// - "perturbe", data root, patient number: writes that number into the TEST row of the four
//   databases again and again, as another window selecting its own lines would, as soon as each
//   file is free, until it is killed.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "common/regles/Historique.h"
#include "platform/db/DbError.h"
#include "tests/support/NumeroPatient.h"

#include "platform/db/Database.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <cstdio>

using common::EtatChemins;

namespace {

int perturbe(const QString& donnees, long long numero) {
    using platform::db::Database;
    std::vector<Database> bases;
    EtatChemins.CheminFichiers = donnees + QStringLiteral("\\Fichiers");
    const bool serveur = common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    for (const char* f : {"Actes.mdb", "commentaires.mdb", "Prescriptions.mdb", "Reglements.mdb"}) {
        bases.emplace_back(donnees + QStringLiteral("\\Fichiers\\") + QString::fromUtf8(f));
        // No waiting for the disk, and no pause when the file is busy: the write lands the moment
        // the file is free again.
        if (serveur) continue;
        sqlite3_exec(bases.back().handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(bases.back().handle(), 0);
    }
    for (;;) {
        for (Database& db : bases) {
            for (;;) {
                try {
                    db.execute(QStringLiteral("update TEST set NumPatient = ?"), {platform::Variant(numero)});
                    break;
                } catch (const platform::db::DbError&) {}
            }
            QThread::usleep(200);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("perturbe")) return perturbe(args[2], args[3].toLongLong());
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: programme donnees patient lignes tours\n");
        return 2;
    }
    EtatChemins.CheminProgramme = args[1];
    EtatChemins.CheminDonnees = args[2];
    EtatChemins.CheminFichiers = args[2] + QStringLiteral("\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const long long patient = args[3].toLongLong();
    const size_t attendues = args[4].toULongLong();
    const int tours = args[5].toInt();
    try {
        for (int t = 0; t < tours; ++t) {
            common::RemplitAffichageHisto(testsupport::NumeroPatientTest(patient));
            const auto lignes = common::LitAffichageHisto();
            bool bon = lignes.size() == attendues;
            // The seeded labels begin with "P" and the patient's number.
            const QString prefixe = QStringLiteral("P%1 ").arg(patient);
            for (const auto& l : lignes) bon = bon && l.Libelle.startsWith(prefixe);
            if (!bon) {
                std::fprintf(stderr, "tour %d : %zu lignes pour le patient %lld\n", t, lignes.size(), patient);
                return 1;
            }
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
