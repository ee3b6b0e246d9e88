#pragma once
// The family balances window FFamille ("Solde des ayants droit"): the family of the current patient
// with what each owes; the user marks (yellow) the members one payment covers and may change the
// amount paid for each; the totals in euros (Label22) and francs (TotalSoldeFam) go back to the
// payment line LGREG on save. Only LGREG opens it; the window is hidden, never unloaded, because the
// payment line reads its marked rows again when it records the family payment.
#include "acts/reglements/Reglements.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <map>

namespace acts {

class FFamille : public platform::ui::Form {
    Q_OBJECT
public:
    FFamille();

    platform::ui::FlexGrid* Famille{};
    platform::ui::Frame* détailpaiemnt{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* Montant{};
    platform::ui::CommandButton* Command1{};
    platform::ui::CommandButton* btn_enregistrer{};
    platform::ui::CommandButton* btn_annul{};
    platform::ui::Label* Label1{};
    platform::ui::Label* TotalSoldeFam{};
    platform::ui::Label* Label24{};
    platform::ui::Label* Label22{};
    platform::ui::Label* Label23{};

    static constexpr platform::ui::ColorNumber Jaune = 0x00FFFF;
    static constexpr platform::ui::ColorNumber Blanc = 0xFFFFFF;

    // The opener's filling: the grid emptied and filled with these rows, the header, widths and totals.
    void remplit(const std::vector<LigneFamille>& lignes);
    // The marked rows' shares (column 4, as the window read them), in grid order.
    std::vector<PartFamille> partsChoisies() const;
    bool estChoisie(int ligne) const;

    void Famille_Click();
    void Montant_Change();
    void Command1_Click();
    void btn_enregistrer_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(int& cancel, int unloadMode) override;

private:
    // Each member's share (column 4) by patient number: what he owes until an amount is typed for him.
    std::map<common::NumeroPatient, platform::Currency> parts_;
    std::map<common::NumeroPatient, platform::Currency> dus_;  // what each member owes (column 3)
    std::optional<common::NumeroPatient> numero(int ligne) const;
    platform::Currency total() const;
    void metEnForme();
    void colorieLigne(int ligne, platform::ui::ColorNumber couleur);
};

}  // namespace acts
