#pragma once
// The claim detail window frmDetailFSE ("Détail de la FSE"), modal over the claims history: one row
// per line of one claim (number, date, act code, coefficient, the three amounts). VoirDetail_FSE fills
// it and shows it; a database failure is told and shows no window.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace claims {

class frmDetailFSE : public platform::ui::Form {
    Q_OBJECT
public:
    frmDetailFSE();

    platform::ui::FlexGrid* GrilleDetailFSE{};
    platform::ui::CommandButton* cmd_sortie{};

protected:
    void onLoad() override;
};

// Fills the detail grid with the lines of claim (numFSE, codePrat) and shows it modally.
void VoirDetail_FSE(const QString& numFSE, const QString& codePrat);

}  // namespace claims
