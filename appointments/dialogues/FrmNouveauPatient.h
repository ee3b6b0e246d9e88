#pragma once
// FrmNouveauPatient ("Création d'un nouveau Patient"): creates a patient from the appointment book.
// The name goes to capitals, the first name takes a capital, a wrong social-security key is warned
// about (never blocking); Valider asks first when namesakes exist, then writes the patient and its
// line in the list of created patients together. Nothing is handed back: the add dialog's lookup
// finds the new patient.
#include "platform/ui/Form.h"

namespace appointments {

class FrmNouveauPatient : public platform::ui::Form {
    Q_OBJECT
public:
    FrmNouveauPatient();

    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{}, *Label5{}, *Label6{}, *Label7{}, *Label8{},
        *Label9{}, *Label10{};
    platform::ui::ComboBox* Titre{};
    platform::ui::TextBox *txtNomPatient{}, *txtPrenomPatient{}, *txtAdresse1{}, *txtAdresse2{}, *txtCodePostal{},
        *txtVille{}, *txtNumSecu{}, *txtNumTel{};
    platform::ui::MaskEdit* txtDateNaissance{};
    platform::ui::CommandButton *cmdValiderActe{}, *cmdAnnuler{};

    void txtNomPatient_LostFocus();
    void txtPrenomPatient_LostFocus();
    void txtNumSecu_LostFocus();
    void cmdValiderActe_Click();
    void cmdAnnuler_Click();

protected:
    void onLoad() override;
};

}  // namespace appointments
