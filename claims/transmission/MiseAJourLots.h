#pragma once
// The batch update window (caption "Mise à jour des Lots et des FSE"), opened modally by the main
// window's "&FSE" > "&Mise à jour des Lots" for its current practitioner. It opens on the first day of
// the month to today; BTN_OK checks the dates (the box at fault gets the focus), dials, runs the update
// (claims/transmission/Lots.h), hangs up and, when the update was written, says "MAJ des Lots terminée !" and
// closes. btn_annul closes the window: nothing is sent nor written.
#include "platform/ui/Form.h"

namespace claims {

class MiseAJourLots : public platform::ui::Form {
public:
    MiseAJourLots();

    platform::ui::Label* lbldebut{};
    platform::ui::MaskEdit* txtdatedebut{};
    platform::ui::Label* lblfin{};
    platform::ui::MaskEdit* txtdatefin{};
    platform::ui::Label* BTN_OK{};
    platform::ui::Label* btn_annul{};

    // The update; false when a date was refused or the update was not written.
    bool BTN_OK_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
};

}  // namespace claims
