#pragma once
// The fee-note period dialog DatNotHo ("Note d'Honoraires"): a first and a last date, both preset to
// the day. Leaving a box whose year is still the mask's prompts completes it with the current year. OK
// (or Enter in either box) checks the first box, then the second ("Format de date non valide", the
// focus on the box, the other not examined), then their order ("La Date de Fin doit être supèrieure à
// la Date de Début"; equal dates pass), and closes with the period. Cancel and the close box close
// without one: no fee note is opened.
#include "acts/honoraires/NotesHonoraires.h"
#include "platform/ui/Form.h"

namespace acts {

class DatNotHo : public platform::ui::Form {
    Q_OBJECT
public:
    DatNotHo();

    platform::ui::Label* Faces{};
    platform::ui::Label* lblDu{};
    platform::ui::MaskEdit* DDebutPer{};
    platform::ui::Label* lblAu{};
    platform::ui::MaskEdit* DFinPer{};
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_annul{};

    // Shows the dialog modally on the day's dates; the period ("yyyymmdd") on OK, nothing otherwise.
    static std::optional<PeriodeHonoraires> DemandePeriode();

    void BTN_OK_Click();
    void btn_annul_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void completeAnnee(platform::ui::MaskEdit* boite);
    // Where OK leaves the period: the opener's own variable, which outlives the window.
    std::optional<PeriodeHonoraires>* periode_ = nullptr;
};

}  // namespace acts
