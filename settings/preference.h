#pragma once
// The preferences window: the 23 numbered yes/no options of one practitioner (the code shown in
// CPPref), one check box per option (CliCmDPreference 1 to 23, box k the row numbered k), stored back
// by "&Ok" and left unchanged by "&Annuler". "&Ok" also enables the main window's "&Spécificités" by
// option 15, and sets the other-amount (20) and grey-display (22) flags of the running program. The main window's menu "&Préférences" writes the current practitioner's
// code into CPPref, calls PreparePreferences and shows the window modally.
#include "common/donnees/LigneLue.h"
#include "platform/ui/Form.h"

namespace settings {

class preference : public platform::ui::Form {
    Q_OBJECT
public:
    preference();

    platform::ui::Panel3D* ECP{};
    platform::ui::Label* CPPref{};
    platform::ui::CommandButton* CmdAnnuler{};
    platform::ui::CommandButton* CmdPreference{};
    platform::ui::ControlArray<platform::ui::CheckBox> CliCmDPreference;
    // The caption strips, by the number of the option at the start of their line: light green on
    // the odd lines from the top (Label1), white on the even ones (Label2).
    platform::ui::ControlArray<platform::ui::Label> Label1;
    platform::ui::ControlArray<platform::ui::Label> Label2;
    platform::ui::Label* Label3{};  // "T" beside box 3
    platform::ui::Label* Label4{};  // "A" beside box 4

    // The caption strip of the line that shows option k (3 and 4 share one).
    platform::ui::Label* legende(int k) const;
    // The practitioner's options as read (PreparePreferences): "&Ok" writes nothing when another
    // workstation saved them meanwhile, tells so and shows them as now stored.
    std::optional<common::LigneSuivie> lue;

protected:
    void onActivate() override;

private:
    void CmdPreference_Click();
    void CmdAnnuler_Click();
};

// Loads the stored options of the practitioner of the main window into the window `preference`
// and shows the boxes 12 and 15 with their captions.
void PreparePreferences();

// The menu "&Préférences": the current practitioner's options, modal. A code without options or a
// missing option row is told, and the window does not open.
void OuvrePreferences();

}  // namespace settings
