#pragma once
// The family view (caption "Familles"), shown modally by the act catalogue window: picking a family
// shows only the current practitioner's codes of that family in the catalogue's grid, by code; OK
// keeps that view, cancel shows the whole catalogue again.
#include "platform/ui/Form.h"

class FamSeul : public platform::ui::Form {
public:
    FamSeul();

    platform::ui::Label* Label1{};
    platform::ui::ListBox* ListeFamilles{};
    platform::ui::CommandButton* cmdOK{};
    platform::ui::CommandButton* cmdAnnuler{};

    void ListeFamilles_Click();
    void cmdOK_Click();
    void cmdAnnuler_Click();
};
