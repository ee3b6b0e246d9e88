#pragma once
// The quote number dialog Fnumdev ("DEVIS"): lists the current patient's quote numbers followed by
// the next free one, preselected, and hands the accepted number ("#00" text) to its opener. It writes
// nothing. Accepting a text that is not one of the entries is refused with a message; cancelling, or
// closing the dialog by its frame, hands back no number.
#include "platform/ui/Form.h"

#include <optional>

namespace quotes {

class Fnumdev : public platform::ui::Form {
    Q_OBJECT
public:
    Fnumdev();

    platform::ui::Label* Label1{};
    platform::ui::ComboBox* nodevis{};
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_annu{};

    // Shows the dialog, modal: the number accepted ("#00"), or nothing when the dialog was cancelled
    // or closed by its frame.
    static std::optional<QString> ChoisitNumero();

    void BTN_OK_Click();
    void btn_annu_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(int& cancel, int unloadMode) override;

private:
    // Where the number accepted goes while ChoisitNumero waits for the dialog.
    std::optional<QString>* choix_ = nullptr;
};

}  // namespace quotes
