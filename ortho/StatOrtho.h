#pragma once
// The orthodontic statistics ("Statistiques - Cabinet d'Orthodontie pour le Praticien n° <code>"): the
// current practitioner's requests counted by state and semester in a grid of five rows, counted once
// when the window opens, and their print through the data folder's StatOrtho template.
//
// A request counts for the practitioner whose number its NumPrat is ("1" and "01" alike); only open
// ("O") requests count under "Actif" (start under "1 ", continued treatment under its semester 2 to 6),
// "Surveillance", "Contention" (year 1 or 2) and "Autres"; closed ("C") ones under "Clôturé" whatever
// their phase; a request followed by a later one ("N") nowhere. A semester, a year or a NumPrat that
// is no number counts nowhere.
//
// "Imprimer" writes the 40 cells of rows 1 to 5 (labels and empty cells included) into the template's
// table from its bookmark "Début", the day's date at "noprat", prints one copy, files the copy in the
// program folder's Word folder under a new dated "ListingABS" name and says "Impression lancée avec
// succés !"; a failure is told instead. The window stays open.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace ortho {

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

// Prints the 40 cells and the date through the template; told, and true once printed and filed.
bool ImprimeStatOrtho(const QStringList& cellules, const QString& date);

class StatOrtho : public platform::ui::Form {
public:
    StatOrtho();

    platform::ui::FlexGrid* GrilleStat{};
    platform::ui::CommandButton* btn_imprimer{};
    platform::ui::TextBox* CodePratStats{};

    void btn_imprimer_Click();

protected:
    void onLoad() override;
};

// The orthodontics menu's "&Statistiques": the window, modal, for the current practitioner.
void OuvreStatOrtho();

}  // namespace ortho
