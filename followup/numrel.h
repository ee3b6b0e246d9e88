#pragma once
// The reminder-number strip numrel ("Numéro de relance"): five panels "1" to "4" and a blank one. The
// list it serves is handed to it (ListeImpayes): a click rewrites that list's selected line as its first
// 68 characters (padded with blanks), three blanks and the panel's caption (nothing after the blanks
// for the blank panel), in the same place, then closes the strip. Laid out as designed on a 640 x 480
// screen, in proportion otherwise.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace followup {

class numrel : public platform::ui::Form {
    Q_OBJECT
public:
    numrel();

    platform::ui::ControlArray<platform::ui::Panel3D> cmdnumrel;
    // The list whose selected line the click rewrites (none: the click only closes the strip).
    platform::ui::ListBox* ListeImpayes = nullptr;

    void cmdnumrel_Click(int index);

protected:
    void onLoad() override;
    void onActivate() override;
};

}  // namespace followup
