#pragma once
// The window DateEditionHisto ("Dâte de début d'édition de l'Historique"): the first day of the
// current patient's history to print. Leaving the box completes a day typed without its year ("15/03/
// ____" or "15/03/20__") with the current year. OK (or Enter in the box) refuses a text that is no full
// day ("Erreur de saisie de la Date !"), else asks whether the amounts are printed and prints the
// history from that day on (common/documents/ImpressionHistorique.h), then closes. Cancel and the close
// box print nothing.
#include "platform/ui/Form.h"

namespace mainwindow {

class DateEditionHisto : public platform::ui::Form {
    Q_OBJECT
public:
    DateEditionHisto();

    platform::ui::Label* lblDu{};
    platform::ui::MaskEdit* DDebutPer{};
    platform::ui::CommandButton* btn_ok{};
    platform::ui::CommandButton* btn_anul{};

    void BTN_OK_Click();
    void DDebutPer_LostFocus();

protected:
    void onLoad() override;
};

}  // namespace mainwindow
