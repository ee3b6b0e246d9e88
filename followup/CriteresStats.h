#pragma once
// The statistics criteria window (caption "Choix des critères de statistiques"): period, practitioner,
// validated acts or all, insurance fund. Its computation fills the statistics window and shows it.
// A wrong date is told (title "Erreur") with the focus on it, and no window opens.
#include "followup/CalculStatistiques.h"
#include "platform/ui/Form.h"

namespace followup {

class CriteresStats : public platform::ui::Form {
public:
    CriteresStats();

    platform::ui::ComboBox* CodePrat{};
    platform::ui::OptionButton* ActeValide{};  // the form's "ActeValidé"
    platform::ui::OptionButton* Tout{};
    platform::ui::MaskEdit* DateDeb{};
    platform::ui::MaskEdit* DateFIn{};
    platform::ui::ComboBox* ListeCaMut{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_stop{};
    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::Label* Label4{};
    platform::ui::Label* Label5{};
    platform::ui::Label* Label6{};
    platform::ui::Label* Label7{};

    // Opens the window as the main window's menu does: this year's 1 January to today, the
    // practitioners after a blank entry, the one whose code is `pratEnCours` chosen (none: the blank).
    static void Ouvre(const QString& pratEnCours);

    // The computation; false when a date was refused.
    bool btn_go_Click();
    void btn_stop_Click();
    void DateDeb_LostFocus();
    void DateFIn_LostFocus();
    // What the last computation gave (for the printing and the tests).
    const ResultatStatistiques& dernier() const { return dernier_; }

protected:
    void onLoad() override;

private:
    ResultatStatistiques dernier_;
};

}  // namespace followup
