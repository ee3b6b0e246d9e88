#pragma once
// FrmQuelHoraire, asked before the add dialog when the selection straddles working and other
// hours: "Professionnel" (chosen on opening) or "Extra-professionnel" gives the range's hours; OK
// hands them back and the book opens the add dialog; "Annuler" opens nothing, and the book takes the
// working hours of the opening.
#include "appointments/Carnet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <memory>

namespace appointments {

class FrmQuelHoraire : public platform::ui::Form {
    Q_OBJECT
public:
    FrmQuelHoraire();

    platform::ui::Label* Label1{};
    platform::ui::Frame* Frame1{};
    platform::ui::OptionButton *Option1{}, *Option2{};
    platform::ui::CommandButton* BtnOK{};
    platform::ui::CommandButton* BtnAnnuler{};

    void BtnOK_Click();

    struct Resultat {
        carnet::Horaire horaire = carnet::Horaire::Professionnel;  // or ExtraProfessionnel
        bool ok = false;  // OK clicked: the add dialog comes next
    };
    std::shared_ptr<const Resultat> ouvre(const QWidget* proprietaire);

private:
    std::shared_ptr<Resultat> resultat_ = std::make_shared<Resultat>();
};

}  // namespace appointments
