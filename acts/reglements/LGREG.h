#pragma once
// The payment line window LGREG ("Ligne de règlement"): records a payment of the current patient
// (OK records and closes, Autre records and stays open for the next payment), changes a recorded
// one (LigneEnModification), splits one payment over a family (the family window FFamille), and
// keeps the practitioner's bank accounts (the account editor OpeCpte). The openers of the main
// window fill its fields (OuvreNouveauReglement, OuvreReglementModifie) and show it modally.
//
// The window reads its controls, calls the data functions of acts/reglements/Reglements.h and acts/reglements/Comptes.h
// and tells the result; each recording is one unit: a refusal or a database failure writes nothing
// and leaves the window open with what the user typed.
#include "acts/reglements/Comptes.h"
#include "acts/reglements/Reglements.h"
#include "platform/ui/Form.h"

namespace acts {

class LGREG : public platform::ui::Form {
    Q_OBJECT
public:
    LGREG();

    // Hidden fields.
    platform::ui::TextBox* Modifiable{};
    platform::ui::TextBox* NumChefFamille{};
    platform::ui::TextBox* txtNumLigneHisto{};

    // The payment.
    platform::ui::Label* lblDate{};
    platform::ui::MaskEdit* LRdatesoin{};
    platform::ui::Label* lblCodePraticien{};
    platform::ui::TextBox* LRcp{};
    platform::ui::Label* Label3{};
    platform::ui::Label* lblLibelle{};
    platform::ui::TextBox* LRlibelle{};
    platform::ui::Label* lblMontant{};
    platform::ui::TextBox* TxtMontantEuro{};
    platform::ui::Label* lblEuro{};
    platform::ui::TextBox* LRmontant{};
    platform::ui::Label* LblFranc{};
    platform::ui::Label* lblPayeur{};
    platform::ui::Label* lblNom{};
    platform::ui::TextBox* LRNPayeur{};
    platform::ui::Label* lblPrenom{};
    platform::ui::TextBox* LRPPayeur{};
    platform::ui::Label* lblCompte{};
    platform::ui::ComboBox* CompteBanq{};
    platform::ui::TextBox* LRcb{};
    platform::ui::CommandButton* cmdAjouterCompte{};
    platform::ui::CommandButton* cmdModifierCompte{};
    platform::ui::CommandButton* cmdSuppressionCompte{};
    platform::ui::Frame* CadreMode{};
    platform::ui::ControlArray<platform::ui::OptionButton> ModePaiement;
    platform::ui::Label* Label16{};  // Espèces
    platform::ui::Label* Label13{};  // Chèque
    platform::ui::Label* Label15{};  // Virement
    platform::ui::Label* Label14{};  // Autres
    platform::ui::Label* Label23{};  // CB
    platform::ui::Frame* CadreLieu{};
    platform::ui::OptionButton* SurPlace{};
    platform::ui::OptionButton* HorsPlace{};
    platform::ui::Label* Label18{};
    platform::ui::Label* Label19{};
    platform::ui::Frame* CadreDevise{};
    platform::ui::ControlArray<platform::ui::CheckBox> OptionDevise;
    platform::ui::Label* lblFrancs{};
    platform::ui::Label* lblEuros{};
    platform::ui::Label* lblDepot{};
    platform::ui::MaskEdit* LrDateDepot{};
    platform::ui::Label* Label5{};
    platform::ui::Label* LRAutreMontant{};
    platform::ui::Label* LblSoldeFranc{};
    platform::ui::Label* LblSoldeEuro{};
    platform::ui::Label* lblSoldeEuroSigne{};

    // Buttons (the pictures of the original are buttons with their action as caption).
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* btn_autre{};
    platform::ui::CommandButton* btn_famille{};
    platform::ui::CommandButton* BTN_CALCUL{};
    platform::ui::PictureBox* Calculette{};
    platform::ui::CommandButton* BTN_annul{};
    platform::ui::CommandButton* cmdValiderReglement{};
    platform::ui::CommandButton* cmdAutreRèglement{};
    platform::ui::CommandButton* cmdRetourHisto{};
    platform::ui::CommandButton* cmdFamilles{};
    platform::ui::Timer* Timer1{};

    // The blinking phase of the family label.
    int EtatClignotement = 0;

    // The openers of the main window.
    static void OuvreNouveauReglement();
    // False when refused (a family share, or a payment that cannot be read back): no window shown.
    static bool OuvreReglementModifie(long long numReglement);

    // Events.
    void BTN_OK_Click();
    void btn_autre_Click();
    void cmdValiderReglement_Click();
    void cmdAutreRèglement_Click();
    void cmdRetourHisto_Click();
    void cmdFamilles_Click();
    void ModePaiement_Click(int index);
    void CompteBanq_Click();
    void cmdAjouterCompte_Click();
    void cmdModifierCompte_Click();
    void cmdSuppressionCompte_Click();
    void BTN_CALCUL_Click();
    void TxtMontantEuro_KeyUp();
    void LRcp_LostFocus();
    bool LRdatesoin_LostFocus();
    bool LrDateDepot_LostFocus();
    bool TxtMontantEuro_LostFocus();
    void Timer1_Timer();
    void RemplitComptes(const QString& praticien);

    // What the window holds, as the recordings read it.
    SaisieReglement saisie() const;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The accounts of the account list as read: what a deletion compares.
    std::vector<Compte> comptes_;
    // The payment row as read by the change opener, for the save's check.
    std::optional<common::LigneLue> lue_;
    bool testVerrou();
    // Records through the gate; false when a check refused or the recording failed.
    bool enregistre(bool autre);
    void proposeRecu(const SaisieReglement& s);
    int modeChoisi() const;
    // False, with the message, when no account is chosen (LRcb empty).
    bool compteChoisi();
    bool sansReaction_ = false;
};

}  // namespace acts
