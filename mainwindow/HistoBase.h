// MEMBERS-READY
#pragma once
// The main window of Molvex: Histo (1024x768) and its twin Histo2 (800x600) share this class; they
// differ by their layout (positions, a few captions, shortcuts and control names) and by the few
// behaviours that test format(). The window holds the current patient and practitioner, the
// patient header, the history grid and its totals, the menus, the toolbar and the two timers; the
// rest of the program reaches it through FenetrePrincipale (common/programme/FenetrePrincipale.h), whose
// members it fills.
//
// Where the work is:
//   HistoBase.cpp           the controls and menus, the start-up (load), activation, current patient
//                           and practitioner; what they read is in DonneesFenetrePrincipale.cpp
//   HistoMenus.cpp          the menus and the toolbar
//   HistoPassation.cpp      the appointment book's hand-over and hand-back, the two timers
//   HistoFermeture.cpp      the shut-down, the backup and restore items
//   HistoDossierMedical.cpp the medical file and its indicators
//   HistoActions.cpp        the history line actions
//   HistoDisplay.cpp        the history grid and its displays; the history table itself is in
//                           common/regles/Historique.cpp
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Changements.h"
#include "common/programme/FenetrePrincipale.h"
#include "mainwindow/ControlesHisto.h"
#include "platform/ui/Form.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace mainwindow {

enum class FormatHisto { Ecran1024, Ecran800 };

class HistoBase : public platform::ui::Form, public common::FenetrePrincipaleInterface, public ControlesHisto {
public:
    ~HistoBase() override;

    FormatHisto format() const { return format_; }
    bool estEcran800() const { return format_ == FormatHisto::Ecran800; }
    common::LienDde& lienText3() override;
    common::LienDde& lienImagerie(common::ControleLien controle) override;
    void EtatFenetrePrincipale(int etat) override;
    void RepeintFenetre() override;
    void ReactiveFenetre() override;

    // ---- Controls (besides those of ControlesHisto) ----
    // Toolbar: click areas over the background picture, drawn as buttons.
    platform::ui::CommandButton* Btn_Patient{};
    platform::ui::CommandButton* Btn_Sup{};
    platform::ui::CommandButton* Btn_FeuSS{};
    platform::ui::CommandButton* Btn_Devalide{};
    platform::ui::CommandButton* Btn_Modif{};
    platform::ui::CommandButton* Btn_PlanBouche{};
    platform::ui::CommandButton* Btn_Listing{};
    platform::ui::CommandButton* Btn_tele{};
    platform::ui::CommandButton* Btn_FSE{};
    platform::ui::CommandButton* Btn_Ordo{};
    platform::ui::CommandButton* Btn_RDV{};
    platform::ui::CommandButton* Btn_nOTEhONO{};
    platform::ui::CommandButton* Btn_medic{};
    platform::ui::CommandButton* Btn_Acte{};
    platform::ui::CommandButton* Btn_dOSSIER{};
    platform::ui::CommandButton* Btn_ImageX{};
    platform::ui::CommandButton* Btn_Devis{};
    platform::ui::CommandButton* Btn_Commentaire{};
    platform::ui::CommandButton* Btn_Reglement{};
    platform::ui::Label* Btn_Tous{};  // transparent, over cmdActesEncours
    platform::ui::CommandButton* Btn_pLUS{};
    platform::ui::CommandButton* Btn_mOIN{};
    platform::ui::CommandButton* Btn_R{};
    platform::ui::Label* Btn_AKLED2{};  // transparent, over akLED2
    // Other controls.
    platform::ui::Image* BtnOKNumDent{};  // named BtnClickOKNumDent in Histo2
    platform::ui::Label* lblNumDent{};    // "N° Dent :"
    platform::ui::Label* lblTotActes{};
    platform::ui::Label* lblTotReglements{};
    platform::ui::Label* lblSolde{};
    platform::ui::Label* lblPraticien{};
    platform::ui::Label* lblSoins{};  // the captions of Tsoins, Tprotheses, Todf, Tautres
    platform::ui::Label* lblProtheses{};
    platform::ui::Label* lblOdf{};
    platform::ui::Label* lblAutres{};
    platform::ui::Timer* Timer1{};  // 1 s: clock and blinking
    platform::ui::Timer* Timer2{};  // 4 s: hand-back from the appointment book

    // ---- Menus ----
    // "M&enu"
    platform::ui::Menu* ChoixMenu{};
    platform::ui::Menu* sourcedonnees{};
    platform::ui::Menu* edition{};
    platform::ui::Menu* menuEditionDate{};
    platform::ui::Menu* menuSauvegarde{};
    platform::ui::Menu* menuRestaurer{};
    platform::ui::Menu* menuREstaureMesDoc{};
    platform::ui::Menu* menuMailMolvex{};
    platform::ui::Menu* menuSauvParam{};
    platform::ui::Menu* trait{};
    platform::ui::Menu* trai2{};  // named trait2 in Histo2
    platform::ui::Menu* MenuQuitterEnSauvegardant{};
    platform::ui::Menu* Quitter{};
    // "&Fichiers"
    platform::ui::Menu* fichiers{};
    platform::ui::Menu* codess{};
    platform::ui::Menu* soins{};
    platform::ui::Menu* medicaments{};
    // "Di&vers"
    platform::ui::Menu* divers{};
    platform::ui::Menu* menuLIstingPATJOUR{};
    platform::ui::Menu* menuListingFicheVisu{};
    platform::ui::Menu* ListingLastPat{};
    platform::ui::Menu* MenuLIstingAnniv{};
    platform::ui::Menu* mStat{};
    platform::ui::Menu* Mimpayes{};
    platform::ui::Menu* menuGestionRelances{};
    platform::ui::Menu* menuOrdonnance{};
    platform::ui::Menu* menuHonoraire{};
    platform::ui::Menu* menuDEvis{};
    platform::ui::Menu* GestionNouveauDevis{};
    platform::ui::Menu* menuQuestionnaire{};
    platform::ui::Menu* menuImpressionHisto{};
    // "Se&crétariat"
    platform::ui::Menu* secretaire{};
    platform::ui::Menu* LetEntete{};
    platform::ui::Menu* document{};
    platform::ui::Menu* menuGestionDocuments{};
    platform::ui::Menu* menuRelancePatient{};
    platform::ui::Menu* menuVisuDoc{};
    // "&Tiers Payant" (hidden)
    platform::ui::Menu* Mtierspayant{};
    platform::ui::Menu* Mreglesdecalcul{};
    platform::ui::Menu* impressionfssCam{};
    platform::ui::Menu* impressionfssMut{};
    platform::ui::Menu* BordereauxMut{};
    platform::ui::Menu* borderauxcam{};
    platform::ui::Menu* reimpbdr{};
    platform::ui::Menu* MMemoire{};
    platform::ui::Menu* RimpMem{};
    platform::ui::Menu* Mspecificite{};
    platform::ui::Menu* bordspeciaux{};
    platform::ui::Menu* reglesperso{};
    // "&Utilitaires"
    platform::ui::Menu* utilitaires{};
    platform::ui::Menu* paramca{};
    platform::ui::Menu* parametragepraticien{};
    platform::ui::Menu* ParamStand{};
    platform::ui::Menu* ParamPersonalise{};
    platform::ui::Menu* pref{};
    platform::ui::Menu* menuNouvellesPreferences{};
    platform::ui::Menu* paramdiv{};
    platform::ui::Menu* Impression{};
    platform::ui::Menu* Motdepasse{};
    platform::ui::Menu* CodesRapide{};
    platform::ui::Menu* MdsioE{};
    platform::ui::Menu* MdsioI{};
    platform::ui::Menu* menuVerifPatient{};
    platform::ui::Menu* menuParametrageCouleur{};
    platform::ui::Menu* menuCalculSoldePatient{};
    platform::ui::Menu* MenuCoulPrat{};
    // "&Orthodontie" (menuOrtho and MClotur are members of FenetrePrincipaleInterface)
    platform::ui::Menu* MFicPatAnn{};
    platform::ui::Menu* MFicExamClin{};
    platform::ui::Menu* MCreerDemEntente{};
    platform::ui::Menu* MListingDemEntente{};
    platform::ui::Menu* mStatOrtho{};
    platform::ui::Menu* mCourrier{};
    platform::ui::Menu* mDevisOrtho{};
    platform::ui::Menu* mRecontactEnf{};
    platform::ui::Menu* mConsEnf{};
    platform::ui::Menu* mObligEnf{};
    platform::ui::Menu* mRenouvEnfant{};
    platform::ui::Menu* mHonEnf{};
    platform::ui::Menu* mExcuse{};
    platform::ui::Menu* mRecontactAdu{};
    platform::ui::Menu* MConsAd{};
    platform::ui::Menu* mObligAdu{};
    platform::ui::Menu* mRenouvAdulte{};
    platform::ui::Menu* mHonAdu{};
    platform::ui::Menu* mConfr1{};
    platform::ui::Menu* mConfr2{};
    // "&Actes/Recettes"
    platform::ui::Menu* MnuJournee{};
    platform::ui::Menu* menuListingActes{};
    platform::ui::Menu* menuListingReglements{};  // the current patient's receipts (AfficheListingReglements)
    platform::ui::Menu* menuDEvalideLettre{};
    // "&FSE"
    platform::ui::Menu* menuFSE{};
    platform::ui::Menu* menuVisuFSE{};
    platform::ui::Menu* menuBureau{};
    platform::ui::Menu* LesReglementsAuto{};  // named LesRèglementsAuto in Histo
    platform::ui::Menu* menumiseajourlot{};   // Histo only (null in Histo2)
    // "&Autres"
    platform::ui::Menu* menuAutres{};
    platform::ui::Menu* Alarme{};  // named menuAlarme in Histo2
    platform::ui::Menu* menumegatoscope{};
    platform::ui::Menu* MnuCalculatrice{};
    platform::ui::Menu* MnuConvertisseur{};
    platform::ui::Menu* MnuContacts{};
    platform::ui::Menu* menuPanoDimaxis{};
    // "&?"
    platform::ui::Menu* aide{};
    platform::ui::Menu* aidecontext{};
    platform::ui::Menu* apropos{};

    // ---- Fields ----
    // True once the user answered Yes to the close-box question (the quit operation asks no more).
    bool SortieConfirmee = false;
    // The program's help file, set by the start.
    QString FichierAide;

    // ---- Start-up, activation, current patient and practitioner (HistoBase.cpp) ----
    // The load sequence: folders, version, schema, print settings, practitioner and patient, history,
    // password, date, announcement, display, last backup; a failure from the schema on goes to
    // EchecDemarrage.
    void ChargementFenetre();
    void DonneContexteTeletransmission();
    // The one setter of the session's current patient: `patient` (read from TabPat, or none) becomes
    // current and is mirrored into the hidden boxes and the header. Another patient than the one in hand
    // (or any, `enTeteToujours`: the start) gets the header refresh and the hand-over rows; the same one
    // keeps his marks (no second birthday message). Database errors go to the caller.
    void PosePatientEnCours(std::optional<common::PatientLu> patient, bool enTeteToujours = false);
    // The header refresh: the current patient's row read again, his age and birthday, the stored
    // balance, the hand-over rows of the appointment book (nobody with no patient).
    void AfficheInfosPatient() override;
    void RefaitLibellePatient() override;
    void ChangePatientEnCours(common::NumeroPatient numero) override;
    void ChangePraticienEnCours(const QString& code) override;
    bool CarteVitaleALire() const override;
    // The session's current patient into the hidden boxes and the header's marks.
    void MiroirPatient() { MiroirPatientSession(*this); }
    void AppliqueTypeCabinet(const QString& typeCabinet) override;
    void ActiveSpecificites(bool actif) override;
    void VisualiserFSEPatient(std::optional<common::NumeroPatient> numero, const QString& nomPatient) override;
    void RetientPatient(common::NumeroPatient numero) override;
    void OuvreDemandeEntenteOrtho() override;
    void OuvreExamenClinique() override;
    // Btn_Patient's mouse press: the patient record, or (right button, orthodontic or mixed practice)
    // the annex record.
    void BtnPatientMouseDown(int button, int shift, double x, double y);
    void OuvreFichePatient();
    void OuvreListingPatients();
    void PraticienSuivant();
    void PraticienPrecedent();
    // The text of the date caption for a moment ("Lundi 05 Décembre 2026").
    static QString TexteDateDuJour(const QDateTime& moment);

    // ---- Menus and toolbar (HistoMenus.cpp) ----
    void cmdActesEncoursClick() override;  // the open-acts toggle
    void menuHistoCompletClick();          // last lines / complete history
    void BtnOKNumDentClick();              // back to the last lines
    void txtNumDentChange();               // the tooth filter
    void sourcedonneesClick();             // the folder window in its change mode
    void medicamentsClick();
    void ListingLastPatClick();
    void mstatClick();
    void menuListingActesClick();
    // Shows the current patient's receipts (ListingOstrel) modally.
    void AfficheListingReglements();
    void menuDEvalideLettreClick();
    void impressionClick() override;
    void aidecontextClick();
    void MnuCalculatriceClick();
    void MdsioEClick();
    void MdsioIClick();
    void AlarmesPratiqueClick();  // PictureAlarme
    void AlarmesPatientClick();   // Btn_AKLED2
    void MCreerDemEntenteClick();
    void MCloturClick();

    // ---- Hand-over, timers, shut-down and medical file ----
    // (HistoPassation.cpp) the appointment book and the two timers
    void RecupPatientCarnetRDV() override;
    void RendPatientEnCours(common::NumeroPatient numero, common::VarianteIndicateurs variante) override;
    void OubliePatientEnCours() override;
    void LanceCarnetRDVPour(std::optional<common::NumeroPatient> numero) override;
    void LanceCarnetRDV();
    void Timer1Timer();
    void Timer2Timer();
    // (HistoFermeture.cpp) the shut-down and the backup and restore items
    void QuitterClick();
    void MenuQuitterEnSauvegardantClick();
    void menuSauvegardeClick();
    void menuRestaurerClick();
    void menuREstaureMesDocClick();
    void menuSauvParamClick();
    // (HistoDossierMedical.cpp) the medical file and its indicators
    void AfficheDossierMedical();
    void MajIndicateursMedicaux(common::VarianteIndicateurs variante = common::VarianteIndicateurs::Complete) override;
    void RemplitContreIndic();

    // History line actions
    // (HistoActions.cpp) adding, changing, deleting and devalidating history lines, partial totals and
    // planned acts done. connecteActionsHisto wires the toolbar labels and the grid's events to them;
    // the load calls it (once: a second call does nothing).
    void connecteActionsHisto();
    // Rebuilds the history table and redraws the grid as it is on screen (last lines or complete; the
    // last lines in the 800x600 window), the open-acts view left. Errors of the database layer go to
    // the caller.
    void RafraichitHisto();
    // Leaves the open-acts view: runs cmdActesEncoursClick when cmdActesEncours reads "En cours".
    void QuitteVueActesEnCours();
    // Openers of a new line (Btn_Acte, Btn_Commentaire, Btn_medic, Btn_Reglement, Btn_Ordo, Btn_Devis,
    // Btn_nOTEhONO) and the line change (Btn_Modif, double click on HistoGrid).
    void CmdActesClick();
    // The captions of the act window's tooth buttons: permanent teeth, or deciduous teeth.
    void ChListeDents() override;
    void ChListeDentsini() override;
    void ChListeDentsLait() override;
    // The history drawn again as it is on screen, without rebuilding its table. Errors of the database
    // layer go to the caller.
    void RedessineHisto();
    // What the data side announced for the current patient, shown (common/programme/Changements.h):
    // the history drawn again or rebuilt, the medical indicators read again, or no patient. Run once
    // for each write, after its commit; a failure of the display is told, the write stays done. Only
    // the main window of the run follows.
    void SuitChangement(common::Changement quoi);
    void cmdCommentairesClick();
    void AjouteLigneMedicament();
    void AjouteLigneReglement();
    void OuvreOrdonnance();
    void cmddevisClick();
    void OuvreNoteHonoraires();
    void ModifieLigneHisto();
    // Btn_Sup: reads the selected line and the patient in hand, asks "Confirmer la suppression ?",
    // deletes that line (suppression), then leaves the open-acts view. What is deleted is what was
    // selected when the question was asked, whatever happens on screen while it is.
    void DemandeSuppressionLigne();
    // `demande`: the agreement request a request's comment names, as read before the question.
    void suppression(const common::LigneChoisie& ligne, common::NumeroPatient numPatient,
                     const std::optional<common::DemandeEntenteLue>& demande);
    // Btn_Devalide: the selected act goes back to the open acts.
    void cmdDevaliderClick();
    // HistoGrid: Enter shows the partial totals from the selected line down; a right click marks the
    // selected planned act as done today.
    void HistoGridKeyPress(int keyAscii);
    void HistoGridMouseUp(int button, int shift, double x, double y);

private:
    void redessineApresAction();
    bool actionsHistoConnectees_ = false;
    common::ObservateurChangements observateur_{[this](common::Changement quoi) { SuitChangement(quoi); }};

protected:
    HistoBase(const QString& nom, FormatHisto format);

    void onLoad() override;
    void onActivate() override;
    // (HistoFermeture.cpp)
    void onQueryUnload(int& cancel, int unloadMode) override;
    void onUnload(int& cancel) override;

private:
    void construitControles();
    void construitMenus();
    void relieEvenements();
    void relieMenus();
    void echecDemarrage(const platform::db::DbError& erreur, bool motDePassePasse);
    bool rendPraticienCourant(const QString& code);
    // The header from the session's patient: age and birthday, the stored balance (when his row was just
    // read), the boxes, the hand-over rows.
    void afficheEnTete(bool ligneLue);
    // The practitioner's title and names into the session and the header.
    void afficheLibellePraticien(const QString& libelle);
    void OuvrePlanBouche() override;
    // Btn_FeuSS: the family warning, the complete history, the care sheet filled and shown modeless.
    void FeuilleSoinsPapier();

    FormatHisto format_;
};

// The main window as HistoBase (raises DbError 91 when none is loaded).
HistoBase& FenetreHisto();

}  // namespace mainwindow
