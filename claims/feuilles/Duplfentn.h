#pragma once
// The duplicate window of the executed-agreement sheet, Duplfentn ("DUPLICATA"): the letter of an
// earlier sheet, typed in Lettreent, brings that sheet's acts back into the lines of EntExeN (the
// acts of the sheet's patient and practitioner validated under that letter, compared in capitals), in
// state "DUPLICATA" with only "Imprime" usable. The first character typed runs it and the window
// hides; OK with an empty box only empties the sheet; "Annuler" changes nothing. Nothing is written.
//
// The window is opened by the sheet's "Duplicata" only and closes with it. When its background picture
// is missing the OK and cancel zones show their captions on the plain background.
#include "platform/ui/Form.h"

namespace claims {

class Duplfentn : public platform::ui::Form {
    Q_OBJECT
public:
    Duplfentn();

    platform::ui::Label* Label1{};
    platform::ui::TextBox* Lettreent{};
    platform::ui::Label *btn_ok{}, *btn_annul{};

    void btn_ok_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
    void onActivate() override;
};

}  // namespace claims
