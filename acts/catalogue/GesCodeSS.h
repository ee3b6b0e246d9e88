#pragma once
// The key-letter file (caption "Fichier des lettres clés"): twenty slots, each a key letter with its
// standard unit amount (left, white) and the practice's own amount (right, yellow, beside a read-only
// copy of the letter made at opening). Opened from the main window's menu to edit the tariffs
// (OuvreLettresCles), and from the act windows for consultation: they disable cmdValider first, and
// nothing is saved then.
//
// "Valider" reads every amount box once, through the one amount parser (a box left as it was shown keeps
// the stored value), then saves and closes; an amount box that is not empty and holds no amount, or a
// key letter in two slots, is refused with a French message, the focus on the field, nothing written
// (see GesCodeSSTarifs.h for the save). "Annuler" closes without writing, and gives the focus back to the
// open act line's tooth box.
#include "acts/catalogue/GesCodeSSTarifs.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

namespace acts {

class GesCodeSS : public platform::ui::Form {
public:
    GesCodeSS();

    platform::ui::Frame* FrameHisto{};
    platform::ui::Panel3D* SSPanel1{};
    platform::ui::Panel3D* IdPat{};
    platform::ui::Panel3D* SSPanel3{};
    platform::ui::Panel3D* SSPanel2{};
    platform::ui::ControlArray<platform::ui::TextBox> CodeSS{"CodeSS"};
    platform::ui::ControlArray<platform::ui::TextBox> MtCodeSS{"MtCodeSS"};
    platform::ui::ControlArray<platform::ui::TextBox> CodeSSAt{"CodeSSAt"};
    platform::ui::ControlArray<platform::ui::TextBox> MtCodeSSAt{"MtCodeSSAt"};
    platform::ui::CommandButton* cmdValider{};
    platform::ui::CommandButton* cmdAnnuler{};
    platform::ui::Label* btn_valide{};
    platform::ui::Label* btn_annul{};

    void cmdValider_Click();
    void cmdAnnuler_Click();
    // The slots as the window holds them, each amount box read once; a box that holds no amount is told
    // (focus on it) and gives nothing.
    std::optional<LettresCles> litLettres();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // Fills the boxes with the stored key letters, kept as read for the save's check.
    void afficheLettres();
    LettresCles lues_;  // as read and shown
};

// The main window's "&Fichiers" > "&Lettres clés": the window with its save enabled.
void OuvreLettresCles();

}  // namespace acts
