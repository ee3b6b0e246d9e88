#pragma once
// The quote number dialog Fnumdev ("DEVIS"): lists the current patient's quote numbers followed by
// the next free one, preselected, and hands the accepted number ("#00" text) to its opener. It writes
// nothing. Accepting a text that is not one of the entries is refused with a message; cancelling, or
// closing the dialog by its frame, sets ChoixDevisAnnule.
#include "platform/ui/Form.h"

namespace quotes {

class Fnumdev : public platform::ui::Form {
    Q_OBJECT
public:
    Fnumdev();

    platform::ui::Label* Label1{};
    platform::ui::ComboBox* nodevis{};
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_annu{};

    // The number last accepted ("#00"), emptied each time the dialog loads; it outlives the dialog
    // (a member of EtatDesDevis, quotes/Etat.h).
    static QString& numeroChoisi;

    void BTN_OK_Click();
    void btn_annu_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(int& cancel, int unloadMode) override;
};

}  // namespace quotes
