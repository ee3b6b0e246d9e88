#pragma once
// The practitioner choice window "Code praticien", the entry to a practitioner's standard settings
// (menu "&Standard"). Its list CPnoprat holds the stored codes and the next free one; the code typed
// must be one of them exactly. A stored code loads the practitioner into the record editor PARAMPR; the
// next free code, once confirmed, creates him (CreePraticien: his row, 30 letterhead rows and the copy
// of practitioner 1's act catalogue, one unit) and opens the editor empty. Either way the window hides
// and shows the editor modally. A code created meanwhile on another workstation is told, nothing is
// written, and the list is built again.
//
// The window is hidden, never unloaded; each activation builds the list again and puts the main
// window's current practitioner in the box.
#include "platform/ui/Form.h"

namespace settings {

class FparamNoPrat : public platform::ui::Form {
    Q_OBJECT
public:
    FparamNoPrat();

    platform::ui::Label* Label1{};  // "Sélectionnez votre numero de praticien : "
    platform::ui::ComboBox* CPnoprat{};
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_anul{};
    platform::ui::CommandButton* cmdOK{};
    platform::ui::CommandButton* cmdAnnuler{};

    void cmdOK_Click();
    void cmdAnnuler_Click();
    // The first two characters of the last code chosen.
    QString codeChoisi() const { return codeChoisi_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void construitListe();
    QString codeChoisi_;
};

}  // namespace settings
