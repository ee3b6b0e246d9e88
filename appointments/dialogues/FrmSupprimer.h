#pragma once
// FrmSupprimer, the confirmation of deleting the appointment under the selection: it shows the
// name, first name, times and day, and OK deletes exactly that appointment (its key, taken when the
// dialog opens). One already gone is told ("Rendez-vous déjà supprimé"). Either way the view is
// redrawn and the dialog closes; "Annuler" changes nothing. The book opens it with the appointment
// in hand (its value, shown as it was when the row is gone) and reads back whether to redraw.
#include "appointments/Selection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>

namespace appointments {

class FrmSupprimer : public platform::ui::Form {
    Q_OBJECT
public:
    FrmSupprimer();

    platform::ui::Label* Label1{};
    platform::ui::Label *LblNom{}, *LblPrenom{};
    platform::ui::Frame* Frame1{};
    platform::ui::Label *LblDe{}, *LblA{}, *LblLe{};
    platform::ui::Label *LblHeureDebut{}, *LblHeureFin{}, *LblJour{};
    platform::ui::CommandButton* BtnOK{};
    platform::ui::CommandButton* BtnAnnuler{};

    void BtnOK_Click();
    // Shows stored appointment `s`, centred on `proprietaire`; true in the result once OK was clicked.
    std::shared_ptr<const bool> ouvre(const carnet::RendezVous& s, const QWidget* proprietaire);

private:
    std::optional<qint64> refRDV_;  // the key taken when it opened
    std::shared_ptr<bool> redessine_ = std::make_shared<bool>(false);
};

}  // namespace appointments
