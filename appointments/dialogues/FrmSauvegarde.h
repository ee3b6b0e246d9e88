#pragma once
// FrmSauvegarde (" Sauvegarde de la configuration"): saves the configuration in force as a new
// named row of the practitioner, then shows FrmQuit. SuppConfig ("Suppression d'une Configuration"):
// deletes one of the practitioner's configurations, then ends the book. The book hands each the
// practitioner (and the configuration in force) when it opens them.
#include "appointments/Carnet.h"
#include "appointments/Configurations.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace appointments {

class FrmSauvegarde : public platform::ui::Form {
    Q_OBJECT
public:
    FrmSauvegarde();

    platform::ui::Frame* Frame1{};
    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{}, *Label5{}, *Label6{}, *Label7{}, *Label8{},
        *Label9{}, *Label10{};
    platform::ui::TextBox *Text1{}, *Text2{}, *Text3{}, *Text4{}, *Text5{}, *Text6{}, *TxtNumFauteuil{};
    platform::ui::FlexGrid* GrilleJours{};
    platform::ui::CheckBox* Check1{};
    platform::ui::CommandButton *BtnSauver{}, *BtnAnnuler{};

    void BtnSauver_Click();
    void BtnAnnuler_Click();
    // Shows configuration `c` of practitioner `numPraticien`, which "Sauver" stores.
    void ouvre(const carnet::Configuration& c, const QString& numPraticien);

private:
    carnet::Configuration config_;
    QString numPraticien_;
};

class SuppConfig : public platform::ui::Form {
    Q_OBJECT
public:
    SuppConfig();
    platform::ui::Label* Label1{};
    platform::ui::ListBox* ListDesConfig{};
    platform::ui::CommandButton* cmdSupprimer{};
    void cmdSupprimer_Click();
    // Lists the configurations of practitioner `numPraticien`.
    void ouvre(const QString& numPraticien);

private:
    QString numPraticien_;
    // The configurations listed, as read: what the deletion compares.
    std::vector<carnet::ConfigurationLue> lues_;
};

}  // namespace appointments
