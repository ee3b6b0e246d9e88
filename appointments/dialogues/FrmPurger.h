#pragma once
// FrmPurger (" Purger"): moves the current practitioner's appointments before the typed date into a
// new archive chosen by the user (by default in the data folder's Purge folder), then shows FrmQuit.
// The date is checked first; a name that exists already is refused and asked again; a failure
// afterwards is told and moves nothing (the new archive is removed).
#include "platform/ui/Form.h"

namespace appointments {

class FrmPurger : public platform::ui::Form {
    Q_OBJECT
public:
    FrmPurger();

    platform::ui::Label *Label1{}, *Label2{}, *Label3{};
    platform::ui::MaskEdit* DateFinPurge{};
    platform::ui::CommandButton *Command1{}, *BtnAnnuler{};

    void Command1_Click();
    void BtnAnnuler_Click();
    // Purges the appointments of practitioner `numPraticien`.
    void ouvre(const QString& numPraticien) { numPraticien_ = numPraticien; }

private:
    QString numPraticien_;
};

// FrmQuit (" Quitter"): the book must be left for new settings to apply; "Quitter" ends it.
class FrmQuit : public platform::ui::Form {
    Q_OBJECT
public:
    FrmQuit();
    platform::ui::Label* Label1{};
    platform::ui::CommandButton* Command1{};
    void Command1_Click();

protected:
    void onQueryUnload(int& cancel, int unloadMode) override;
};

}  // namespace appointments
