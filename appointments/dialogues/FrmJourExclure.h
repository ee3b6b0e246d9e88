#pragma once
// FrmJourExclure (" Jours à exclure"): for each weekday of the configuration in force, whether it
// has a column in the week grid ("Ne pas afficher"), whether its morning or afternoon is greyed, and
// the rest day. OK stores them in the configuration in force and redraws the week grid; fewer than
// two shown days are refused and Sunday is proposed as rest day. Nothing is written to the
// database: "&Sauver..." does that. A rest day chosen stays even when the dialog is cancelled.
// The book opens it on a copy of its configuration and applies what comes back.
#include "appointments/Reglages.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>

namespace appointments {

class FrmJourExclure : public platform::ui::Form {
    Q_OBJECT
public:
    FrmJourExclure();

    platform::ui::Frame *FrameMatin{}, *FrameApresMidi{}, *FrameMasque{}, *FrameRepos{};
    platform::ui::ControlArray<platform::ui::CheckBox> Check1{QStringLiteral("Check1")},
        Check2{QStringLiteral("Check2")}, Check3{QStringLiteral("Check3")};
    platform::ui::OptionButton *Option1{}, *Option2{}, *Option3{}, *Option4{}, *Option5{}, *Option6{}, *Option7{};
    platform::ui::CommandButton *BtnOK{}, *BtnAnnuler{};

    platform::ui::OptionButton* option(int k) const;
    void BtnOK_Click();
    void BtnAnnuler_Click();
    void Option_Click(int k);

    struct Resultat {
        std::optional<int> jourRepos;                // the rest day last chosen, even when cancelled
        std::optional<carnet::JoursCalcules> jours;  // the days accepted by OK
    };
    // Ticks the boxes of configuration `c`.
    std::shared_ptr<const Resultat> ouvre(const carnet::Configuration& c);

private:
    void InitialiseCases();
    std::shared_ptr<Resultat> resultat_ = std::make_shared<Resultat>();
};

}  // namespace appointments
