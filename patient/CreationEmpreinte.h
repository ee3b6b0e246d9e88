#pragma once
// The degraded-mode card image ("Création Empreinte carte vitale pour mode dégradé"), opened from the
// patient record's "&FSE" menu when the patient's card cannot be read: the insurance data chosen in
// five code lists of CarteVitaleDegradee.mdb and three typed fields, the identity taken from the
// patient's stored row (the one the claims compare with), written over the shipped skeleton
// "CarteVitaleDegradee.xml" as the patient's card image.
//
// Refused, with a message and nothing written: no stored patient, an empty number, name or birth date,
// a birth date that is no date. Replacing an existing image of the patient asks first.
#include "patient/EmpreinteDegradee.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

// ---- Window ----

namespace patient {

class CreationEmpreinte : public platform::ui::Form {
    Q_OBJECT
public:
    CreationEmpreinte();

    platform::ui::Label *lblTypePatient{}, *lblCodeRegime{}, *lblCaisseGest{}, *lblCentreGest{}, *lblCodeGest{},
        *lblRang{}, *lblQualite{}, *lblald{}, *lblCodeSituation{};
    platform::ui::ComboBox *TypePatient{}, *CodeRegime{}, *CodeGest{}, *Rang{}, *Qualite{}, *ald{};
    platform::ui::TextBox *CaisseGest{}, *CentreGest{}, *CodeSituation{};
    platform::ui::CommandButton *btn_enregistrer{}, *btn_sortie{};

    // The patient the image is for (the record's IdPat), set by the opener.
    std::optional<common::NumeroPatient> numPatient;

    void btn_enregistrer_Click();
    void btn_sortie_Click();

protected:
    void onLoad() override;
};

}  // namespace patient
