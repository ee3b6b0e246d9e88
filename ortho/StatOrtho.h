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
#include "ortho/SuiviDemandes.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace ortho {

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
