#pragma once
// The act-code picker (caption "CODES SOINS"): the current practitioner's act codes beginning with
// what the opening window's code box holds, in code order, code and label side by side. OK (or a
// double click) hands the chosen code to that window; cancel hands back none.
//
// The picker serves only the window that opened it, passed to ouvre(): it reads that window's
// typed code and writes that window's fields, never another window's. The typed prefix goes to the
// database as a bound value in which every wildcard character stands for itself.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <optional>

namespace acts {

// The window that opens the picker.
class CibleCodeSoin {
public:
    virtual ~CibleCodeSoin() = default;
    // The text of its code box (the prefix of the list).
    virtual QString codeSaisi() const = 0;
    // The list is shown: the act line empties its code fields (the typed code has been consumed).
    virtual void ouverture() {}
    // A code was chosen: the window takes it into its code box (which runs its look-up).
    virtual void recoitCode(const QString& code) = 0;
    // Cancel: the window empties its code-related fields.
    virtual void annulation() = 0;
    // Every closing of the picker (OK, cancel, close box), before the code is handed over: the act
    // line looks the code in its box up again.
    virtual void fermeture() {}
};

class FFCODESOIN : public platform::ui::Form {
public:
    FFCODESOIN();

    platform::ui::FlexGrid* GRIDActe{};
    platform::ui::Label* btn_valid{};
    platform::ui::Label* btn_annul{};

    // Fills the list for the window's typed code and shows the picker modally; returns the chosen
    // code, or nothing when the picker was cancelled or closed.
    std::optional<QString> ouvre(CibleCodeSoin& cible);

    // The codes listed (for the caller's checks): column 0 code, column 1 label.
    int nombreCodes() const;

    void btn_valid_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;

private:
    CibleCodeSoin* cible_ = nullptr;
    std::optional<QString> choix_;
};

}  // namespace acts
