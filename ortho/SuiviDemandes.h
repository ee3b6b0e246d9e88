#pragma once
// The data of the follow-up listing and of the orthodontic statistics, read from the requests (Feuille
// of depOrtho.mdb) and counted here; the windows (ortho/ListingDemEntente.h, ortho/StatOrtho.h) show
// them. Failures of the database layer go to the caller.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace ortho {

// A request as the listing reads it.
struct DemandeASuivre {
    QString NumPrat;
    long long NumPatient = 0;
    long long NumGroupe = 0;
    long long NumDemande = 0;
    QString DateDoc;  // "yyyymmdd"
    QString EstModifiable;
};
// Of the requests of the listed practitioners: for each patient and group, the request(s) of the
// highest number, kept when not closed and dated (as a whole number) from `debut` to `fin`; latest
// document date first. A request whose date is no number is never due.
std::vector<DemandeASuivre> CalculeDemandesASuivre(const std::vector<DemandeASuivre>& demandes, long long debut,
                                                   long long fin);
// The lines of the grid, seven texts each, for the codes and the period typed (shifted here).
std::vector<QStringList> LitDemandesASuivre(const QStringList& codes, const QDate& debut, const QDate& fin);

// One request as the statistics read it.
struct LigneStatOrtho {
    QString NumPrat, EstModifiable, TraitOrtho, SuiteNumSemestre, ContentionNumAnnee;
};
// The counts of rows 1 ("Actif") to 5 ("Clôturé"), columns 1 to 6 and the total (column 7);
// cells[0] is unused so that rows and columns keep the grid's numbers.
struct ComptesStatOrtho {
    std::array<std::array<long long, 8>, 6> cellules{};
};
ComptesStatOrtho CalculeStatOrtho(const std::vector<LigneStatOrtho>& demandes, const QString& codePraticien);
std::vector<LigneStatOrtho> LitDemandesStatOrtho();
// The texts of grid rows 1 to 5, columns 0 to 7: the label, the counts, empty where a row takes none.
std::array<QStringList, 5> TextesStatOrtho(const ComptesStatOrtho& comptes);
// True when the cell (row 1 to 5, column 1 to 6) of that row takes no count.
bool CelluleSansCompte(int ligne, int colonne);


}  // namespace ortho
