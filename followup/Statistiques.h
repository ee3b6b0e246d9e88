#pragma once
// The statistics window (caption "Statistiques"): the four grids the criteria window filled, and the
// print area that opens the printing window.
#include "followup/CalculStatistiques.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace followup {

class Statistiques : public platform::ui::Form {
public:
    Statistiques();

    platform::ui::TextBox* NumPrat{};
    platform::ui::FlexGrid* LettresClefs{};
    platform::ui::FlexGrid* Familles{};
    platform::ui::FlexGrid* CodesActes{};
    platform::ui::FlexGrid* TypesActes{};
    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::Label* Label4{};
    platform::ui::Label* btn_impession{};

    // Fills the four grids from a computation.
    void Affiche(const ResultatStatistiques& r);
    void btn_impession_Click();

protected:
    void onLoad() override;
};

}  // namespace followup
