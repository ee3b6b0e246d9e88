#pragma once
// The window LettreDevalidation ("Lettre de Dévalidation"): the validation of the care sheet that a
// letter names is taken back, its acts going to the next sheet again. The letter is typed, then OK: a
// letter outside A to Z (or none) is refused; the sheet is the latest run of the patient's validated
// acts bearing that letter (in date order, acts of another letter between two runs tell two sheets of
// one letter apart), limited to acts of this and the two calendar years before; a question names the
// letter, the sheet's day and its count of acts; Yes frees them all at once (common/passerelles/
// ActionsHisto.h: DevalideFeuille) or tells why nothing was freed. Cancel and the close box change nothing.
#include "acts/Devalidation.h"
#include "platform/ui/Form.h"

namespace acts {

class LettreDevalidation : public platform::ui::Form {
    Q_OBJECT
public:
    LettreDevalidation();

    platform::ui::Label* Etiquette1{};
    platform::ui::TextBox* LettressN{};
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_annul{};

    // Shows the window modally; true when a sheet was freed.
    static bool Ouvre();

    void BTN_OK_Click();

protected:
    void onLoad() override;

private:
    bool* devalide_ = nullptr;
};

}  // namespace acts
