#pragma once
// The act line window (caption "Actes"): one act of the current patient, new or changed: its date,
// practitioner, code with label, key letter, coefficient and amount in euros and francs, the tooth
// (or range or list of teeth), faces, material and shade, the prosthetist's code, and whether it is
// only planned. Opened modally from the main window's history (a new act, or the change of an act
// line) and modeless from the dental chart ("PB" its act button, "PT" a treatment-plan line).
//
// Validating records the act with its history row, the patient's balance and reminder level as one
// unit (EnregistreActe); the main window's totals move only once it has landed, then the history is
// drawn again. A date that is no date is refused before anything is written; a failure is told and
// the window keeps its fields.
#include "acts/catalogue/FFCODESOIN.h"
#include "acts/SaisieActe.h"
#include "common/programme/FenetrePrincipale.h"
#include "platform/core/Variant.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Services.h"

namespace acts {

class LgActe : public platform::ui::Form {
public:
    LgActe();
    // The main window's practitioner code (empty without a main window).
    static QString pratEnCours();

    // ---- Entry fields and their labels ----
    platform::ui::Label* EDate{};
    platform::ui::MaskEdit* LADateSoin{};
    platform::ui::Label* lblCodePrat{};
    platform::ui::TextBox* LACP{};
    platform::ui::Label* ECodeSoin{};
    platform::ui::TextBox* LACodeSoin{};
    platform::ui::Label* ELibelle{};     // "ELibellé"
    platform::ui::TextBox* LALibelle{};  // "LALibellé"
    platform::ui::Label* ECodeSS{};
    platform::ui::TextBox* LAcodeSS{};
    platform::ui::Label* EQte{};  // "EQté"
    platform::ui::TextBox* Laqte{};
    // Says, after a tooth change, that the rules by tooth and age proposed another coefficient than the
    // catalogue's (NoteCoefficientPropose); empty otherwise.
    platform::ui::Label* lblCoefficientPropose{};
    platform::ui::Label* EMontant{};
    platform::ui::TextBox* TxtMontantEuro{};
    platform::ui::Label* LblEuro{};
    platform::ui::TextBox* LAMontant{};
    platform::ui::Label* LblFranc{};
    platform::ui::Label* Label8{};
    platform::ui::CheckBox* AutreT{};
    platform::ui::CheckBox* AutreM{};
    platform::ui::SSPanel* SSPanel1{};
    platform::ui::TextBox* LaCProthesiste{};
    // Teeth
    platform::ui::Label* EDents{};
    platform::ui::TextBox* ladent{};
    platform::ui::Label* DtDebFin{};
    platform::ui::Label* De{};
    platform::ui::TextBox* DentDebut{};
    platform::ui::Label* a{};
    platform::ui::TextBox* DentFin{};
    platform::ui::Label* DtListe{};
    platform::ui::TextBox* ListeDents{};
    platform::ui::ControlArray<platform::ui::CommandButton> ListeDts;
    platform::ui::CheckBox* Enfant{};
    platform::ui::Label* lblEnfant{};
    // Faces
    platform::ui::Label* Label7{};
    platform::ui::Label* EFace{};
    platform::ui::CheckBox* Vestibulaire{};
    platform::ui::CheckBox* Occlusale{};
    platform::ui::CheckBox* Distale{};
    platform::ui::CheckBox* Mesiale{};
    platform::ui::CheckBox* LingPala{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::Label* Label4{};
    platform::ui::Label* Label5{};
    platform::ui::Label* Label6{};
    // Material and shade
    platform::ui::Label* Eteinte{};
    platform::ui::ComboBox* ListeTeinte{};
    platform::ui::Label* Label1{};
    platform::ui::ComboBox* teintier{};
    platform::ui::Label* Label9{};
    platform::ui::CheckBox* AFaire{};
    // Quick-code buttons
    platform::ui::Label* dervisite{};
    platform::ui::ControlArray<platform::ui::CommandButton> SSRibbon1;
    // Buttons
    platform::ui::CommandButton* cmdValiderActe{};
    platform::ui::CommandButton* cmdAnnuler{};
    platform::ui::CommandButton* cmdAutreActe{};
    platform::ui::CommandButton* cmdLettresCles{};  // "cmdLettresClés"
    platform::ui::CommandButton* cmdFichiersActes{};
    platform::ui::CommandButton* btn_listact{};
    platform::ui::PictureBox* list{};
    platform::ui::CommandButton* btn_calcul{};
    // The lines that frame the tooth and face area.
    platform::ui::Line *Line1{}, *Line2{}, *Line3{}, *Line4{}, *Line5{}, *Line6{}, *Line7{}, *Line8{}, *Line9{};
    // Hidden fields
    platform::ui::TextBox* Viensde{};
    platform::ui::TextBox* txtNumLigneActe{};
    platform::ui::TextBox* laface{};
    platform::ui::TextBox* laface2{};
    platform::ui::TextBox* lateinte{};

    // ---- Operations ----
    virtual void cmdValiderActe_Click();
    virtual void cmdAutreActe_Click();
    virtual void cmdAnnuler_Click();
    void cmdLettresCles_Click();
    void list_Click();
    virtual void cmdFichiersActes_Click();
    // Quick codes: a click looks the button's code up; a right-click opens their editor.
    void SSRibbon1_Click(int index);
    void SSRibbon1_MouseUp(int index);
    void positioncurseur();
    void LACodeSoin_Change();
    void ladent_Change();
    void DentDebut_LostFocus();
    void DentFin_LostFocus();
    void ListeDents_LostFocus();
    virtual void ListeDts_Click(int index);
    // The clicked tooth goes into the tooth field the user was in (single tooth, range or list).
    void PoseDentDuBouton(int index);
    void Enfant_Click();
    void TxtMontantEuro_KeyUp(int keyCode);
    // The date check as the focus leaves the date box (false: refused, the focus stays there).
    bool LADateSoin_LostFocus();
    // The keys released anywhere in the window (Enter validates, Escape cancels).
    void Form_KeyUp(int keyCode, platform::ui::Control* source);

    // The tooth-button targets of this window (CibleDent is shared with the chart's act window).
    bool CibleDentDebut = false;
    bool CibleDentFin = false;
    bool CibleListeDents = false;
    // The act a change works on, as the window read it (its save checks it still holds that).
    std::optional<common::LigneSuivie> acteLu;

    ChampsActe champs() const;
    ChampsFaces faces() const;

protected:
    // The chart's act window: the same controls under its own name and caption.
    LgActe(const QString& nom, const QString& caption);
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(int& cancel, int unloadMode) override;
    void onUnload(int& cancel) override;

    // Records the act in the window (after the date check); false when nothing was recorded.
    virtual bool ValideActe();
    // Once "Autre acte" recorded a line, faces and teeth cleared: the shade and the amount cleared for
    // the next act (its code and labels too when the practitioner's option says so), the pointer back,
    // the focus on the code.
    void videPourAutreActe();
    // What an act line and a chart line both take from the window, as typed: date, practitioner
    // (written "00"), code, labels, coefficient, teeth (one, or the list), faces, shade, the main
    // window's patient and practitioner, and the time; the amount as saisieValide read it.
    template <class Ligne>
    void litSaisieCommune(Ligne& l, platform::Currency montant) const;
    // Opens the practitioner's catalogue in `mode` to choose a code for this window; the focus goes to
    // `focusApresChoix` once a code is chosen.
    void ouvreCatalogue(const QString& mode, platform::ui::TextBox* focusApresChoix);
    bool dateValide();
    // What the recording refuses before writing anything: a date that is no date, a tooth typed with
    // digits other than 0 to 9, a practitioner code that names nobody, an amount that is not one. Tells
    // it and puts the focus on the field. The amount, read once here through the one amount parser,
    // goes to *montant (0 for an empty box).
    bool saisieValide(platform::Currency* montant);
    // Every closing: the tooth-entry targets off, the tooth fields enabled, the main window enabled.
    void remetSaisieDents();
    // The amount the last recording read (an act of a negative amount clears its shade too on "Autre Acte").
    platform::Currency montantLu_;
};

// ---- Openers (the main window's history) ----
// Btn_Acte: a new act for the current patient.
void OuvreNouvelActe();
// The change of the act line `numero` of the history; `lettre` is the line's care-sheet letter
// (a lettered act opens for reading only). Tells "Impossible de récupérer la ligne d'Acte n° "
// when the act no longer exists.
void ModifieActeHisto(long long numero, const QString& lettre);
// Fills the act line with a stored act and keeps it as read (the change's save checks it).
void AfficheActeLu(LgActe& w, const ActeStocke& acte);
// The captions of the act window's 32 tooth buttons (permanent or deciduous teeth).
void PoseCaptionsDents(bool lait);
// What a tooth button says when no tooth field waits for it (an act typed without a catalogue code).
QString MessageDentSansCible();

template <class Ligne>
void LgActe::litSaisieCommune(Ligne& l, platform::Currency montant) const {
    l.dateSoin = LADateSoin->text();
    l.praticien = QStringLiteral("%1").arg(platform::Variant(LACP->text().trimmed()).toLong(), 2, 10, QLatin1Char('0'));
    l.codeSoin = LACodeSoin->text();
    l.libelle = LALibelle->text();
    l.codeSS = LAcodeSS->text();
    l.coefficient = Laqte->text();
    l.montant = montant;
    l.dents = ladent->text().trimmed().isEmpty() ? ListeDents->text() : ladent->text().trimmed();
    l.faces = laface2->text();
    l.teinte = teintier->text();
    l.patient = common::session().patient.numero();
    l.pratEnCours = pratEnCours();
    l.heure = platform::ui::services().now().time().toString(QStringLiteral("hhmmss"));
}

}  // namespace acts
