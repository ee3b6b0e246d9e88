#pragma once
// FrmRecherche (" Rechercher"): a patient's professional appointments from a date on, across every
// practitioner and chair, by name and first name (typed, or taken from the patient lookup, which
// runs the search at once). FrmResultatRech (" Résultat de la recherche"): one row per appointment
// (day, date, start, end); "Imprimer" prints the appointment card (eight appointments at most).
// The book opens the search on the name and first name of the appointment in hand, and learns back
// whether a patient was picked (the one Molvex offered is then no longer offered).
#include "appointments/RechercheRDV.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <memory>

namespace appointments {

class FrmRecherche : public platform::ui::Form {
    Q_OBJECT
public:
    FrmRecherche();

    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{};
    platform::ui::DTPicker* DTPicker1{};
    platform::ui::TextBox *TxtPatient1{}, *TxtPatient{}, *Text1{}, *Text2{};
    platform::ui::FlexGrid* Grille1{};
    platform::ui::CommandButton *BtnOK{}, *BtnAnnuler{};

    void BtnOK_Click();
    void Grille1_Click();
    void BtnAnnuler_Click();
    // Starts from today on `nom` and `prenom`; the result turns true once a patient is picked.
    std::shared_ptr<const bool> ouvre(const QString& nom, const QString& prenom);

protected:
    void onLoad() override;

private:
    std::shared_ptr<bool> patientChoisi_ = std::make_shared<bool>(false);
};

class FrmResultatRech : public platform::ui::Form {
    Q_OBJECT
public:
    FrmResultatRech();

    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{};
    platform::ui::CommandButton *Command1{}, *Command2{};
    platform::ui::FlexGrid* Grille{};
    platform::ui::CommandButton *BtnOK{}, *BtnImprimer{}, *BtnAnnuler{};

    // The searched name and first name (NomRechercheRDV, PrenomRechercheRDV) and the rows found.
    void remplit(const QString& nom, const QString& prenom, const std::vector<carnet::RDVTrouve>& rdvs);
    void BtnOK_Click();
    void BtnImprimer_Click();
    void BtnAnnuler_Click();

private:
    QString nom_, prenom_;
};

}  // namespace appointments
