#pragma once
// The letterhead window "Paramétrage Praticiens (Personalisé)": the thirty letterhead lines of the
// main window's current practitioner (LGParam 1 to 30), his code shown beside "Code Praticien". "OK"
// writes the lines changed since the opening as one write and closes; "Annuler" closes without
// writing. A failed read or write is told and nothing is lost: the window stays open with what was
// typed. Lines another workstation saved since the opening are not undone: the save is refused with
// the message of a row changed elsewhere, and the window shows the lines as now stored.
#include "platform/ui/Form.h"
#include "settings/LignesEntete.h"

#include <optional>

namespace settings {

class ParamPerso : public platform::ui::Form {
    Q_OBJECT
public:
    ParamPerso();

    platform::ui::Label* lblCodePrat{};        // "Code Praticien"
    platform::ui::Label* ParamPerscodeprat{};  // the practitioner's code
    platform::ui::ControlArray<platform::ui::Label> lblLigne;
    platform::ui::ControlArray<platform::ui::TextBox> LGParam;
    platform::ui::CommandButton* cmdOK{};
    platform::ui::CommandButton* cmdRetourHisto{};

    void cmdOK_Click();
    void cmdRetourHisto_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void ChargeLignes();

    std::optional<long long> praticien_;
    LignesEnteteLues lues_;  // the lines as shown, the token of the save
};

// The menu "&Personnalisé": the window for the current practitioner, modal; nothing without one.
void OuvreParamPerso();

}  // namespace settings
