#pragma once
// The window of the day's alarms VisualiserAlarmes, modeless. Its mode, written by the opener into
// VientDePourAlarme, chooses the list: "HISTO" the general alarms, "AKLED" the alarms reserved to the
// main window's current patient. The list is rebuilt at each activation; a click marks or unmarks a
// row (yellow); btn_Supprimer deletes the marked alarms after a question.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace patient {

class VisualiserAlarmes : public platform::ui::Form {
    Q_OBJECT
public:
    VisualiserAlarmes();

    platform::ui::FlexGrid* LesAlarmes{};
    platform::ui::TextBox* VientDePourAlarme{};
    platform::ui::CommandButton *btn_Supprimer{}, *btn_sortie{}, *btn_annuler{};

    void ConstruitListe();
    void LesAlarmes_Click();
    void btn_Supprimer_Click();

protected:
    void onActivate() override;
};

// Opens the window in that mode ("HISTO" or "AKLED"), modeless.
void AfficheAlarmesDuJour(const QString& mode);

}  // namespace patient
