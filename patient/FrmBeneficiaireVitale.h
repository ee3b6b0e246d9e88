#pragma once
// The card's beneficiaries ("Liste des bénéficiaires carte vitale"), opened by the patient record's
// card button after a reading: one row per beneficiary, in card order. A click on a row puts that
// beneficiary into the record (a new patient created from the card, or the card's values laid over
// the namesake holding it) and files the card image under the record's patient number; the exit
// button closes without any change.
//
// The window keeps the image it was filled with: the image filed is the one read here, whatever
// another workstation writes to the exchange folder meanwhile.
#include "patient/CarteVitale.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace patient {

class FrmBeneficiaireVitale : public platform::ui::Form {
    Q_OBJECT
public:
    FrmBeneficiaireVitale();

    platform::ui::FlexGrid* GrilleBenefVitale{};
    platform::ui::CommandButton* btn_sortie{};

    // Fills the grid with the beneficiaries that can be offered and keeps `image` to file on a choice.
    void Remplit(const std::vector<BeneficiaireCarte>& beneficiaires, const QByteArray& image);
    void GrilleBenefVitale_Click();
    void btn_sortie_Click();

protected:
    void onLoad() override;

private:
    QByteArray image_;
};

}  // namespace patient
