#pragma once
// The family view (caption "Familles"), shown modally by the act catalogue window: picking a family
// records it as the family of the next code added (FamilleActeChoisie) and shows only the current
// practitioner's codes of that family in the catalogue's grid, by code; several families can be
// viewed in turn. OK keeps the view; cancel shows the whole catalogue again. Nothing is written.
#include "platform/ui/Form.h"

namespace acts {

class FamSeul : public platform::ui::Form {
public:
    FamSeul();

    platform::ui::ListBox* SelectCType{};
    platform::ui::Label* BTN_OK{};
    platform::ui::Label* btn_annul{};

    void SelectCType_Click();
    void BTN_OK_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
};

}  // namespace acts
