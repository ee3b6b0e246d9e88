#pragma once
// The duplicate window DuplFssN ("DUPLICATA"): the letter of an earlier care sheet, typed in
// LettressN, brings that sheet's acts back onto the care sheet FssN (the current practitioner's acts
// validated under that letter, this year and the two before), in state "DUPLICATA" with "Validation"
// disabled. The first character typed runs it; "Annuler" changes nothing. Nothing is written.
//
// The window is opened by the care sheet's "Duplicata" only and closes with it. Under grey display
// the practitioner's options decide: the stomatology option says that its duplicate is not
// available, the Réunion option hides the window without filling the sheet.
#include "platform/ui/Form.h"

namespace claims {

class DuplFssN : public platform::ui::Form {
    Q_OBJECT
public:
    DuplFssN();

    platform::ui::Label* Label1{};
    platform::ui::TextBox* LettressN{};
    platform::ui::CommandButton *btn_ok{}, *btn_annul{};

    // Opened by the care sheet (its marker, kept apart from the background colour that grey display
    // repaints).
    bool ouvertParFeuille = false;

    void BTN_OK_Click();

protected:
    void onLoad() override;
    void onActivate() override;
};

}  // namespace claims
