#pragma once
// What the rest of the program reaches of the main window (Histo, or its 800x600 twin Histo2)
// through the global FenetrePrincipale: the operations other windows run by name. None of its
// controls: the current patient and practitioner, the history view and the figures are read from the
// session (common/programme/Session.h), which the main window sets and mirrors into its controls. The main
// window's state that the whole program reads lives in the globals at the end of this header.
#include "common/donnees/Erreurs.h"
#include "common/programme/Session.h"
#include "common/documents/ApplicationWord.h"
#include "platform/core/Currency.h"
#include "platform/ui/Controls.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace platform::ui {
class Form;
}

namespace common {

// The client end of a dynamic-data-exchange link held by a control of the main window (Text3, Text1,
// Antecedants, NomH): link topic "application|topic", link item, link mode (0 none, 1 automatic,
// 2 manual), execute and poke. The peer is reached through the other-programs seam
// (platform/ui/AutresProgrammes.h), which on this platform finds none: opening fails as when no
// program answers (error 282), traced. A stand-in end overrides ouvreConversation and envoieCommande.
class LienDde {
public:
    virtual ~LienDde();

    QString LinkTopic() const { return topic_; }
    void LinkTopic(const QString& topic) { topic_ = topic; }
    QString LinkItem() const { return item_; }
    void LinkItem(const QString& item) { item_ = item; }
    int LinkMode() const { return mode_; }
    // 0 closes the conversation. 1 or 2 closes the one open, then opens a conversation with LinkTopic's
    // application and topic; when no program answers it raises error 282 and the mode stays 0.
    void LinkMode(int mode);
    // Sends a command text to the program at the other end of the open link (error 282 when there is
    // none or the program refuses it).
    void LinkExecute(const QString& commande);
    // Sends LinkData() as the new value of LinkItem (error 282 likewise).
    void LinkPoke();
    // The control's own text, which a poke sends: a label's caption, a box's text.
    virtual QString LinkData() const { return donnees_; }
    virtual void LinkData(const QString& donnees) { donnees_ = donnees; }

    static platform::db::DbError pasDeReponse() { return Erreurs::AucuneReponseDde(); }

protected:
    // Opens the conversation named by `topic` in the mode being set (raises 282 when none answers).
    virtual void ouvreConversation(const QString& topic);
    virtual void fermeConversation();
    virtual void envoieCommande(const QString& commande);
    virtual void envoiePoke(const QString& item, const QString& donnees);
    // The mode being set while ouvreConversation runs.
    int modeDemande() const { return modeDemande_; }

private:
    QString topic_;
    QString item_;
    QString donnees_;
    int mode_ = 0;
    int modeDemande_ = 0;
    int conversation_ = 0;
};

// A hidden text box that carries a link end (the main window's Text1 and Text3).
class BoiteLienDde : public platform::ui::TextBox, public LienDde {
public:
    using platform::ui::TextBox::TextBox;
    QString LinkData() const override { return text(); }
    void LinkData(const QString& donnees) override { setText(donnees); }
};

// A label that carries a link end (Antecedants, and the hidden NomH and PrenomH).
class EtiquetteLienDde : public platform::ui::Label, public LienDde {
public:
    using platform::ui::Label::Label;
    QString LinkData() const override { return caption(); }
    void LinkData(const QString& donnees) override { setCaption(donnees); }
};

// The controls of the main window that the imaging programs' links and records use.
enum class ControleLien { Text1, Text3, Antecedants, NomH, PrenomH };

// An indicator light (the patient's alarm light akLED2, the card light akLED1): a round lamp whose
// Color is a colour number.
class VoyantLed : public platform::ui::Shape {
public:
    VoyantLed(platform::ui::Form* form, QWidget* parent, const QString& name, int index = -1)
        : platform::ui::Shape(form, parent, name, index) {
        setShape(3);
        setFillStyle(0);
    }
    platform::ui::ColorNumber Color() const { return fillColor(); }
    void Color(platform::ui::ColorNumber c) { setFillColor(c); }
};

// Which refresh of the medical-file indicators (Antecedants, HistoCiAm(0), HistoCiAm(1)) a caller runs.
enum class VarianteIndicateurs {
    Complete,               // antecedents, contra-indications and notes (start-up, search, medical file)
    SansContreIndications,  // the contra-indications are not read (hand-back from the appointment book)
    FichePatient,           // neither the contra-indications nor the notes colour the label (patient record)
};

class FenetrePrincipaleInterface {
public:
    virtual ~FenetrePrincipaleInterface() = default;

    // The link end of the hidden box Text3 (a stand-in may give its own; none without a window).
    virtual LienDde& lienText3() { throw Erreurs::VariableObjetNonDefinie(); }
    // The link end of one of the controls the imaging programs use (none without a window).
    virtual LienDde& lienImagerie(ControleLien) { throw Erreurs::VariableObjetNonDefinie(); }
    // Minimises (1) or maximises (2) the window, or puts it back to normal (0), as an imaging program's
    // round trip does.
    virtual void EtatFenetrePrincipale(int etat) {}
    // Paints the window again at once (a settings window that closed over it).
    virtual void RepeintFenetre() {}
    // The window takes the user's input again (the act window gives it back when its tooth entry ends).
    virtual void ReactiveFenetre() {}

    // ---- Operations other windows run by name ----
    // A patient is named by a common::NumeroPatient: a number that came from a row read, from the
    // session or from the one reading of a typed text, never one parsed another way.
    // The open-acts toggle; callers run it when cmdActesEncours reads "En cours" to leave that view.
    // (No operation redraws the history after a write: the data side announces what it changed,
    // common/programme/Changements.h, and the main window follows.)
    virtual void cmdActesEncoursClick() {}
    // The header refresh of the current patient (runs on every change of the current patient).
    virtual void AfficheInfosPatient() {}
    // Rebuilds the caption of lblPatient from the boxes.
    virtual void RefaitLibellePatient() {}
    // Rewrites the appointment book's hand-over rows (PatientCarnetRDV.mdb).
    virtual void RecupPatientCarnetRDV() {}
    // Refreshes the medical-file indicators for the current patient.
    virtual void MajIndicateursMedicaux(VarianteIndicateurs variante = VarianteIndicateurs::Complete) {}
    // The tooth captions of the act windows' buttons (permanent, deciduous, initial state).
    virtual void ChListeDents() {}
    virtual void ChListeDentsLait() {}
    virtual void ChListeDentsini() {}
    // The print settings of the paper forms (menu "&Impression").
    virtual void impressionClick() {}
    // The dental chart on the current patient's performed acts, as the main window's chart button shows it.
    virtual void OuvrePlanBouche() {}
    // Makes the patient of TabPat with that number current (the patient record's hand-over, the patient
    // list's choice from the main window): the session and the header from his row as read now,
    // retienpatient of Cabinet, the medical-file indicators of that variant, the category totals
    // emptied, the history rebuilt and its last lines shown. A number that no patient has changes
    // nothing and raises Erreurs::PatientSupprime (told by SignaleSiPatientDisparu in its one sentence).
    // Database errors go to the caller.
    virtual void RendPatientEnCours(NumeroPatient numero, VarianteIndicateurs variante) {}
    // The current patient was deleted (here, or on another workstation as an action found): no patient
    // is current (remembered as none for the next start); the header, the balance and the history are
    // emptied, the appointment book's hand-over rows name nobody. A stand-in main window sets the
    // session only.
    virtual void OubliePatientEnCours() { sessionModifiable().patient = PatientCourant{}; }
    // Makes the patient of TabPat with that number current as a choice of patient does (the session,
    // the header, the hand-over rows), then rebuilds his history and shows it as the window shows it
    // (last lines or complete), the open-acts view left. A number that no patient has leaves no patient
    // current. A stand-in main window sets the session only. Errors of the database layer go to the
    // caller.
    virtual void ChangePatientEnCours(NumeroPatient numero) {
        sessionModifiable().patient = PatientCourant{LitPatientLu(numero)};
    }
    // The practitioner of that code becomes the current one (the session and the hidden box; the
    // header's name is left as it is, as a payment line that names another practitioner does).
    virtual void ChangePraticienEnCours(const QString& code) { sessionModifiable().codePraticien = code; }
    // True while the card light (akLED1) shows red, "Carte Vitale à lire", as the last history display
    // set it for the current patient. A stand-in main window has no light: never red.
    virtual bool CarteVitaleALire() const { return false; }
    // The patient record's appointment button: rewrites the hand-over rows for the patient of TabPat
    // with that number, as stored (LePatient left untouched for a record not stored yet), and starts the
    // appointment book. A number that no patient has (deleted on another workstation) is refused as
    // SignalePatientDisparu tells it, nothing handed over, the book not started.
    virtual void LanceCarnetRDVPour(std::optional<NumeroPatient> numero) {}
    // Lays the window out for a practice type ("1" dentist, "2" orthodontist, "3" mixed): the
    // orthodontics menu, the background picture and the places of the four totals labels. A
    // background picture that cannot be read leaves the plain background.
    virtual void AppliqueTypeCabinet(const QString& typeCabinet) {}
    // Writes the patient that the main window reopens at its next start (retienpatient of Cabinet).
    // Database errors go to the caller.
    virtual void RetientPatient(NumeroPatient numero) {}
    // The claims history window for the patient record: that patient's claims (nothing listed for a
    // record not stored yet), its name shown.
    virtual void VisualiserFSEPatient(std::optional<NumeroPatient> numero, const QString& nomPatient) {}
    // A new orthodontic agreement request for the current patient, as the care sheet's "Ent. Pré"
    // starts it in an orthodontic practice (no refusal of closed requests).
    virtual void OuvreDemandeEntenteOrtho() {}
    // Enables or disables the menu "&Spécificités" (the preferences window's OK, from its option 15).
    virtual void ActiveSpecificites(bool actif) {}
    // The orthodontic clinical examination of the current patient (the patient record's questionnaire
    // picture in an orthodontic practice).
    virtual void OuvreExamenClinique() {}

    // ---- The word processor of the window's document commands ----
    // Each command that makes its documents here starts a new one, in place of the one held before
    // (released, not quit: what it handed to the desktop stays before the user); none until the first.
    ApplicationWord& NouvelleApplicationWord() {
        applicationWord_ = std::make_unique<ApplicationWord>();
        return *applicationWord_;
    }
    ApplicationWord* ApplicationWordEnCours() { return applicationWord_.get(); }
    // Closes the documents it holds, without saving, and clears it.
    void QuitteApplicationWord() {
        if (applicationWord_) applicationWord_->Quitte();
        applicationWord_.reset();
    }

private:
    std::unique_ptr<ApplicationWord> applicationWord_;
};

// The main window of the run, set by the start window before the main window loads; null before.
extern FenetrePrincipaleInterface* FenetrePrincipale;
// The current practitioner's code as the main window shows it; blank while there is no main window.
QString CodePratEnCours();

// ---- State of the main window that the whole program reads ----
// The current practitioner's settings: employed, documents through the word processor, history lines.
struct PraticienCourant {
    bool PratSalarie = false;
    bool PratWord = false;
    int NbLignesHistoPrat = 13;
};
extern PraticienCourant EtatPraticien;

struct FenetrePrincipaleEtat {
    // Set True by the password window once the practice password was typed; False from the start.
    bool MotPasseAccepte = false;
    // The preferences window shows its third-party payment options.
    bool OptionsTiersPayantVisibles = false;
    // The 17 print settings of the workstation's Param.MDB (MargeHD, MargeBD, LignePD, MargeHL,
    // MargeBL, LignePL, MargeHSS, MargeBSS, LignePSS, MargeHPth, MargeBPth, LignePPth, tailleExpanse,
    // taillenormal, tailleCondense, taillenormalFSS, tailleCondenseFSS).
    std::array<int, 17> MargesImpression{};
    // The category totals of the history: care, prosthesis, orthodontics, other.
    std::array<platform::Currency, 4> TotauxCategories{};
    // True while the main window shows the complete history.
    bool HistoComplet = false;
    // The grey-display preference.
    bool AffichageGris = false;
    // Entries kept from a cancelled prior-agreement request (dropped when another patient is searched).
    bool SaisieEntenteConservee = false;
    // Parameters of the patient search window.
    int ModeListing = 0;
    QString NomRecherche;
    QString PrenomRecherche;
};
extern FenetrePrincipaleEtat EtatFenetre;

}  // namespace common
