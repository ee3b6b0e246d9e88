// A second workstation for the quote tests: adds lines at the end of one quote and inserts lines
// before its line 2, on the practice under MOLVEX_ROOT (C:\Molvex), as the quote line form does.
//   quotes_worker <patient> <quote> <count>
// Exit code 0 when every line was written.
#include "common/Globals.h"
#include "quotes/Devis.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    const long long patient = a.at(1).toLongLong(), devis = a.at(2).toLongLong();
    SaisieLigneDevis s{QStringLiteral("HBLD"), QStringLiteral("Autre poste"), QStringLiteral("SPR"),
                       QStringLiteral("50"),   QStringLiteral("1"),           QStringLiteral("1"),
                       QStringLiteral("1"),    QStringLiteral("10"),          QStringLiteral("5")};
    try {
        for (int i = 0; i < a.at(3).toInt(); ++i) {
            AjouteLigneDevis(patient, devis, s, QStringLiteral("20240315"));
            if (!InsereLigneDevis(patient, devis, 2, s, QStringLiteral("20240315"))) return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
