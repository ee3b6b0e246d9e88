#pragma once
// The patient identification window Ident_Pat ("IDENTIFICATION PATIENTS"): shows, creates, updates and
// deletes one patient of TabPat, with his family head and insured person, his reminder number, a due
// patient-only alarm, his balance and last visit, and hands him over to the main window (through
// FenetrePrincipale) or to the appointment book.
//
// The window is loaded on first use and hidden, not unloaded, by the hand-over; every opener fills it
// with AfficheDonneesPatient before showing it modally. State: the caption of IdPat (empty for a
// patient not stored yet), Viensde ("1" while the card picker fills it), Visuplein (visible while a
// creation is armed; the "Créer" button and F6 create whenever the record shows no stored patient)
// and the enabled state of the hidden command buttons, which the menus mirror.
//
// Failures: a refused value (a name over 150 characters, a bad birth date) or a database that cannot
// be opened is told in French; nothing is half-written (each write is one unit) and the window keeps
// what was typed. A write that did not happen never hands the patient over.
//
// Two workstations: an update checks, inside its write, that the patient's row still holds what the
// window read; when another workstation saved the patient meanwhile, nothing is written, a message
// says so and the window shows the patient as now stored. A patient another workstation deleted while
// he is shown is read at the click of the update, the sheet's print and the card image's creation:
// each is refused with the one sentence of common::SignalePatientDisparu, nothing written nor printed,
// and the main window lets go of him when he is its patient.
#include "common/programme/FenetrePrincipale.h"
#include "patient/Patient.h"
#include "platform/ui/Form.h"

#include <QString>

namespace patient {

class Ident_Pat : public platform::ui::Form {
    Q_OBJECT
public:
    Ident_Pat();

    // ---- Identity ----
    platform::ui::Label *lblTitre{}, *lblNom{}, *lblPrenom{}, *lblNomJF{}, *lblDateNais{}, *lblNumeroSS{},
        *lblProfession{}, *lblIdPat{};
    platform::ui::ComboBox* Titre{};
    platform::ui::TextBox *Nom{}, *Prenom{}, *NomJF{}, *NumeroSS{}, *PROFESSION{};
    platform::ui::MaskEdit* DateNais{};
    platform::ui::Label* IdPat{};
    // ---- Address, phones ----
    platform::ui::Label *lblAdresse1{}, *lblAdresse2{}, *lblCodePostal{}, *lblVille{}, *lblTelephone{}, *lblDomicile{},
        *lblBureau{}, *lblMobile{}, *lblEmail{};
    platform::ui::TextBox *Adresse1{}, *Adresse2{}, *telephone{}, *Telephone1{}, *Portable{}, *Email{};
    platform::ui::ComboBox *CodePostal{}, *Ville{};
    platform::ui::CommandButton* cmdToutesVilles{};
    // ---- Insurance ----
    platform::ui::Label *lblCam{}, *lblCamSel{}, *Label14{}, *lblIdMutuelle{}, *lblDateFin{};
    platform::ui::ComboBox* ListeCaMut{};
    platform::ui::TextBox *CAM{}, *MutuelleBon{}, *txtIdMutuelle{}, *txtdatefin{};
    platform::ui::Frame* CadreTiersPayant{};  // never shown: carries its values from filling to saving
    platform::ui::ControlArray<platform::ui::OptionButton> PenChargeTp;  // 1 "&Tout", 2 "&Part SS", 3 "&Rien", 4 "&Rg"
    platform::ui::TextBox *TauxCam{}, *TauxMut{}, *mutuelle{};
    platform::ui::CheckBox* CLICCOMPL{};
    // ---- Links ----
    platform::ui::Label *lblNLienFam{}, *lblPLienfam{}, *lblAssureSocN{}, *lblAssureSocP{};
    platform::ui::TextBox *NLienFam{}, *PLienfam{}, *AssureSocN{}, *AssureSocP{};
    platform::ui::CommandButton *btn_lienfam{}, *btn_lienassu{};
    // ---- Status, practice, follow-up ----
    platform::ui::CheckBox *cmu{}, *checkPatientSpecial{}, *RDVNonHonore{};  // "checkPatientSpécial", "RDVNonHonoré"
    platform::ui::Label *lblPraticien{}, *Etiquette16{}, *lblAdPar{}, *Label4{};
    platform::ui::ComboBox* NunPraticienDuPatient{};
    platform::ui::TextBox *MedecinTrait{}, *AdPar{}, *NumPersonnel{};
    platform::ui::Label *lblSolde{}, *soldehisto{}, *lblEuro{}, *lblDerVisite{}, *dervisite{}, *lblRelance{},
        *NumRelance{};
    platform::ui::Image* Photopat{};
    common::VoyantLed* akLED1{};
    // ---- Hidden state ----
    platform::ui::TextBox* Viensde{};
    platform::ui::Label* Visuplein{};
    // ---- Hidden command buttons: the operations; their enabled state is what the menus mirror ----
    platform::ui::CommandButton *cmdCreerPatient{}, *cmdModifierPatient{}, *cmdListing{}, *cmdFamille{}, *cmdBlanc{},
        *cmdEnregRetHisto{}, *cmdRetourHisto{}, *cmdSupprimerPatient{}, *cmdCarnetRDV{}, *cmdViderLienFamilial{},
        *cmdViderLienSocial{};
    // ---- Buttons the user works with ----
    platform::ui::CommandButton *btn_creer{}, *BTN_EFFACE{}, *Btn_Modif{}, *btn_valid{}, *btn_suppr{}, *Btn_Listing{},
        *btn_famille{}, *Btn_RDV{}, *btn_imprime{}, *btn_question{}, *btn_vital{}, *btn_sortie{};
    // ---- Menus ----
    platform::ui::Menu *mnuMenu{}, *MBlanc{}, *MCreer{}, *MModifier{}, *MInprimer{}, *MSupression{}, *mnuSep{},
        *MModifhisto{}, *MRetourhisto{}, *mnuRechercher{}, *MListe{}, *MFamilles{}, *menulisting{}, *mnuFSE{},
        *MenuCreationEmpreinte{}, *menuVisuFSE{}, *menuCorrection{};

    // Fills the window for a patient number (AfficheDonnéesPatient); a number without a row prepares a
    // new patient. False when the number is empty (said) or a database could not be read (said).
    bool AfficheDonneesPatient(std::optional<common::NumeroPatient> numero);
    // Fills the window blank for a new patient (the practitioners listed), as the main window opens it
    // with no patient. False when a database could not be read (said).
    bool AfficheNouveauPatient();
    // The value lists (RemplitComboTitres, RemplitComboVilles, RemplitComboCam) and the practitioners.
    void RemplitListes();

    // ---- Operations (the hidden buttons' Click routines) ----
    void cmdCreerPatient_Click();
    void cmdBlanc_Click();
    void PrepareNouveauPatient();
    void EffaceFichePatient();
    void cmdModifierPatient_Click();
    void Btn_Modif_Click();
    void btn_valid_Click();
    void cmdEnregRetHisto_Click();
    void cmdRetourHisto_Click();
    void cmdSupprimerPatient_Click();
    void cmdCarnetRDV_Click();
    void cmdListing_Click();
    void cmdFamille_Click();
    void cmdViderLienFamilial_Click();
    void cmdViderLienSocial_Click();
    void NLienFam_DblClick();
    void AssureSocN_DblClick();
    void Adresse1_DblClick();
    void Nom_DblClick();
    // Reads the insurance card and lists its beneficiaries (btn_vital).
    void btn_vital_Click();
    // Prints the patient sheet of the patient shown (btn_imprime, F8).
    void cmdImprimer_Click();
    // The questionnaire button (any mouse button; the right one in a mixed practice is the clinical
    // record's), the medical questionnaire, and the photo album of the patient shown.
    void btn_question_MouseDown(int bouton);
    void cmdQuestionnaire_Click();
    void Photopat_DblClick();
    // The card light for the patient shown: green when his card image is filed.
    void AfficheEtatCarteVitale();
    // Entry rules.
    void Nom_LostFocus();
    void NumeroSS_LostFocus();
    void Telephone_LostFocus(platform::ui::TextBox* champ);
    void CodePostal_Change();
    void CodePostal_Click();
    void Ville_Click();
    void cmdToutesVilles_Click();
    void ListeCaMut_Click();
    void CAM_LostFocus();
    // Writes the window into TabPat (ModifiePatient); true when the row was written.
    bool ModifiePatient();
    // Makes the shown patient current in the main window and hides the window.
    void RendPatientEnCours();

    // The window's fields as typed.
    SaisiePatient saisie() const;
    // The patient number shown, or none.
    std::optional<common::NumeroPatient> numeroAffiche() const;
    // The address block of the patient shown last (AdresseDernierPatient).
    QStringList AdresseDernierPatient;
    // The links shown, as read or as the choice of a patient wrote them: what their removal compares.
    common::LigneSuivie lienFamilialLu, lienAssureLu;

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void afficheEtatPatient(bool stocke);
    bool dateNaisRefusee();
    bool rechercheVilleActive_ = true;
    // True while the insurer list's click fills the fields (its own list change calls it again).
    bool listeCaMutEnCours_ = false;
    // The shown patient's row as read (the columns an update writes), for the save's check.
    long long lueCptid_ = 0;
    std::optional<common::LigneLue> lue_;
};

// The main window's patient button: fills the window for the current patient (blank for a new one when
// there is none), adds him to the visited list and shows the window modally.
void OuvreFichePatient(std::optional<common::NumeroPatient> numPatientEnCours);
// The main window's search button: the patient list in mode 5 (the chosen patient becomes current).
void OuvreListingPatients(const QString& nomRecherche);
// The family warning of the paper care-sheet action: one message per family member of the current
// patient whose acts with the current practitioner are not all validated.
void SignaleActesFamille();

}  // namespace patient
