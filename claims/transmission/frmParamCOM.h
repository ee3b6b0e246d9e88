#pragma once
// frmParamCOM ("Form1"): the card readers' ports and counts. "Valider" writes Galss.ini from the last
// character of each port list's text ("COM3" gives "3") and the two counts; a count that is not a
// whole number from 0 to 32767 is told, the focus goes to it and nothing is written. No window of the
// program opens it.
#include "platform/ui/Form.h"

namespace claims {

class frmParamCOM : public platform::ui::Form {
    Q_OBJECT
public:
    frmParamCOM();

    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{};
    platform::ui::ComboBox* cmbCOM1{};
    platform::ui::TextBox* txtNb1{};
    platform::ui::ComboBox* cmbCOM2{};
    platform::ui::TextBox* txtNb2{};
    platform::ui::CommandButton* cmdOK{};

    void cmdOK_Click();
};

// frmDebut ("Form1"), a test window: "Command3" writes Galss.ini for port 1 and port 6 with one reader
// unit each; "Lire CV", "Lire CPS" and the text box do nothing. No window of the program opens it.
class frmDebut : public platform::ui::Form {
    Q_OBJECT
public:
    frmDebut();

    platform::ui::CommandButton *Command1{}, *Command2{}, *Command3{};
    platform::ui::TextBox* Text1{};

    void Command3_Click();
};

}  // namespace claims
