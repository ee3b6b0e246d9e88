// Another workstation opening the viewed-patients listing again and again while records are being
// viewed: each round logs one viewing, trims the log to its 100 newest rows and reads the listing.
// MOLVEX_ROOT comes from the caller; the practice is C:\Molvex.
//   patient_visualisees <rounds> <first number>
// Exit code 0 when every reading held 100 rows, 1 when one did not, 2 on an error.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "patient/ListingsPatients.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) return 2;
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    try {
        const int tours = a.at(1).toInt();
        const long long premier = a.at(2).toLongLong();
        int faux = 0;
        for (int i = 0; i < tours; ++i) {
            {
                platform::db::Database visu(common::EtatChemins.CheminFichiers +
                                            QStringLiteral("\\ListingPatientsVisu.mdb"));
                visu.execute(QStringLiteral("insert into LesPatients (NumPatient, Nom) values (?, ?)"),
                             {premier + i, QStringLiteral("POSTE2 %1").arg(i)});
            }
            patient::LimiteFichesVisualisees();
            if (patient::LitFichesVisualisees().size() != 100) ++faux;
        }
        return faux == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
