// A second workstation for the quote tests, on the practice under MOLVEX_ROOT (C:\Molvex), writing as
// the quote window and its line form do (each line as read from the quote):
//   quotes_worker <patient> <quote> <count>
//       <count> times: a line at the end, then a line before line 2 (read again when another
//       workstation moved it meanwhile).
//   quotes_worker <patient> <quote> change <before> <delete>
//       a line "Autre poste" before the line numbered <before>, then the deletion of the line
//       numbered <delete> once that is done (0: no such step).
// Exit code 0 when every write was made.
#include "common/Globals.h"
#include "quotes/Devis.h"

#include <QCoreApplication>
#include <cstdio>

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;
using quotes::InsereLigneDevis;

namespace {

std::optional<quotes::LigneDevis> ligneNumero(long long patient, long long devis, long long numero) {
    for (const quotes::LigneDevis& l : quotes::LitDevis(patient, devis).lignes)
        if (l.NumLigneDevis == numero) return l;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    const long long patient = a.at(1).toLongLong(), devis = a.at(2).toLongLong();
    quotes::SaisieLigneDevis s{QStringLiteral("HBLD"),
                               QStringLiteral("Autre poste"),
                               QStringLiteral("SPR"),
                               QStringLiteral("50"),
                               QStringLiteral("1"),
                               1,
                               1,
                               platform::Currency::fromUnits(10),
                               platform::Currency::fromUnits(5)};
    const QString date = QStringLiteral("20240315");
    try {
        if (a.at(3) == QLatin1String("change")) {
            if (a.size() < 6) return 2;
            if (const long long avant = a.at(4).toLongLong()) {
                const auto l = ligneNumero(patient, devis, avant);
                if (!l || !InsereLigneDevis(patient, devis, *l, s, date)) return 1;
            }
            if (const long long supprime = a.at(5).toLongLong()) {
                const auto l = ligneNumero(patient, devis, supprime);
                if (!l || !quotes::SupprimeLigneDevis(patient, devis, *l)) return 1;
            }
            return 0;
        }
        for (int i = 0; i < a.at(3).toInt(); ++i) {
            quotes::AjouteLigneDevis(patient, devis, s, date);
            for (int essai = 0;; ++essai) {
                const auto l = ligneNumero(patient, devis, 2);
                if (l && InsereLigneDevis(patient, devis, *l, s, date)) break;
                if (essai == 100) return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
