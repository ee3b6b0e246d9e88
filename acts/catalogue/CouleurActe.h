#pragma once
// The quick-code editor (caption "Sélectionnez la couleur à appliquer sur le code rapide"): one
// window class over either pair of tables, shown modally by a right-click on a quick-code button:
// CouleurActe for the act lines (LgActe and the chart's act window), CouleurActesDevis for the
// quote line. A palette button pins the act in `Acte` with its colour on the button `Index`, for
// the opener's practitioner (its LACP; the current practitioner when that is blank) or, with
// `TousPrat`, for every practitioner of the practice: on the act lines each one gets the code and
// the colour, whatever the button; on the quote line each one gets the colour and only Command7
// gives the code to every one too (the rule is the class's parameter). The delete picture `Image1`
// empties the button for the opener's practitioner alone. Every closing, the close box included,
// clears all the opener's buttons and loads them again from the tables; only the palette and the
// delete write. An empty or blank `Acte` is refused with "Vous devez d'abord sélectionner un
// Acte !"; nothing is written. A pin or a delete is one unit over both tables (CodesRapides.h).
#include "acts/catalogue/CodesRapides.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <array>
#include <functional>

namespace acts {

class EditeurCodesRapides : public platform::ui::Form {
public:
    platform::ui::CheckBox* TousPrat{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label1{};
    platform::ui::ComboBox* Acte{};
    platform::ui::TextBox* Index{};
    platform::ui::CommandButton *Command1{}, *Command2{}, *Command3{}, *Command4{}, *Command5{}, *Command6{},
        *Command7{}, *Command8{}, *Command9{}, *Command10{};
    platform::ui::Label* Image1{};
    platform::ui::Label* Label3{};
    platform::ui::Label* btn_sortie{};

    // The practitioner the pins of one practitioner go to: his number and his code as shown ("01").
    void pourPraticien(long long numero, const QString& code);
    // Run after each change and, with `vide` first, when the editor closes: the opener's buttons.
    void surRechargement(std::function<void()> recharge, std::function<void()> vide);

    // The code of the button as the editor shows it, as read (a pin checks it still holds it).
    std::optional<common::LigneSuivie> codeLu;

    // Palette button n (1 to 10).
    void Palette_Click(int n);
    void Image1_Click();
    void btn_sortie_Click();

protected:
    // `codeATous(n)`: with `TousPrat`, palette button n gives the code to every practitioner too.
    EditeurCodesRapides(const QString& nom, FenetreCodesRapides fenetre, std::function<bool(int)> codeATous);
    void onLoad() override;
    void onUnload(int& cancel) override;

private:
    std::array<platform::ui::CommandButton*, 10> palette() const;
    // A change or deletion refused: told, and the button's code shown as now stored.
    void codeChangeAilleurs(int indice);
    FenetreCodesRapides fenetre_;
    std::function<bool(int)> codeATous_;
    long long numero_ = 0;
    QString code_;
    std::function<void()> recharge_, vide_;
};

// The act lines' editor.
class CouleurActe : public EditeurCodesRapides {
public:
    CouleurActe();
};
// The quote line's editor.
class CouleurActesDevis : public EditeurCodesRapides {
public:
    CouleurActesDevis();
};

// The colour a palette button (1 to 10) writes, and the face it shows.
CouleurBouton CouleurEcrite(int bouton);
CouleurBouton CouleurAffichee(int bouton);

// The quick-code buttons of an act or quote line: a click looks the code up in the current
// practitioner's catalogue and hands it to `recoitCode` (empty when it is not there), a right-click
// opens the editor on the button. Shared by the act line, the chart's act window and the quote line.
struct BoutonsCodesRapides {
    platform::ui::ControlArray<platform::ui::CommandButton>* boutons = nullptr;
    FenetreCodesRapides fenetre = FenetreCodesRapides::LigneActe;
    // Every button: an empty caption and the system's face colour.
    void vide() const;
    // vide(), then the current practitioner's pins.
    void recharge(const QString& codePratEnCours) const;
};
// The code of a quick-code click: the button's caption when the practitioner `codePratEnCours` has
// it in his catalogue, else the empty text.
QString CodeDuBoutonRapide(const QString& caption, const QString& codePratEnCours);
// The right-click on button `indice`: opens the editor of that window modally on the button, with
// the codes pinned there for practitioner `codeSaisie` (LACP on an act line; when blank, the
// current practitioner, "01" when none) and the pins of one practitioner going to him; the buttons
// are loaded again for `codePratEnCours` when it closes.
void EditeCodeRapide(const BoutonsCodesRapides& b, int indice, const QString& codeSaisie,
                     const QString& codePratEnCours);

}  // namespace acts
