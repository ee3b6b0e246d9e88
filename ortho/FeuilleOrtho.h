#pragma once
// The front page of an orthodontic agreement request ("Demande d'Entente - Recto"), laid over the
// picture of the paper form. Its opening fills both pages: a new request from the header and, for a
// follow-up, from the previous request of the group; a saved one from its row, greyed when it may no
// longer be changed. The buttons print (ortho/ImpressionDemande.h, after the save), save (date checks
// first), delete, show the back page and quit.
//
// The window works on EtatDesDemandes (ortho/Etat.h), set by the opener (ortho/OuvreDemande.h), which
// also shows the pages in turn. A request whose row is gone cannot be loaded: the window tells it and
// is not shown (charge() false). Each page's print reads the request's patient at its click: one
// another workstation deleted is refused with the one sentence of common::SignalePatientDisparu,
// nothing saved nor printed.
#include "ortho/DemandesEntente.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <optional>

namespace ortho {

class FeuilleOrthoVerso;

class FeuilleOrtho : public platform::ui::Form {
public:
    FeuilleOrtho();

    platform::ui::TextBox *NomChirurgien{}, *IdChirurgien{}, *NomPatient{}, *PrenomPatient{}, *NumSSAssure{};
    platform::ui::MaskEdit *DateNaissPatient{}, *DatePropo{}, *DateDebTrait{}, *DateDoc{};
    platform::ui::CheckBox *RefNatOppR{}, *RefNatOppHR{}, *DevisOUI{}, *DevisNON{};
    platform::ui::TextBox* CotaAct{};
    platform::ui::CheckBox *DebTraite{}, *Surveillance{}, *Suite{}, *Contention{}, *Autres{};
    platform::ui::TextBox *NumSemestre{}, *NumAnnee{}, *InfoAutres{};
    platform::ui::CheckBox *AnomBasMaxPro{}, *AnomBasMaxRetro{}, *AnomBasMaxEndo{}, *AnomBasMaxExo{}, *AnomBasMaxHypo{};
    platform::ui::CheckBox *AnomBasMandPro{}, *AnomBasMandRetro{}, *AnomBasMandEndo{}, *AnomBasMandExo{},
        *AnomBasMandHyper{};
    platform::ui::CheckBox *AnomAlveoMaxPro{}, *AnomAlveoMaxRetro{}, *AnomAlveoMaxEndo{}, *AnomAlveoMaxExo{},
        *AnomAlveoMaxSupra{};
    platform::ui::CheckBox *AnomAlveoMandPro{}, *AnomAlveoMandRetro{}, *AnomAlveoMandEndo{}, *AnomAlveoMandExo{},
        *AnomAlveoMandInfra{};
    platform::ui::CheckBox *ClassDentMolI{}, *ClassDentMolII{}, *ClassDentMolIII{}, *ClassDentCanI{},
        *ClassDentCanII{}, *ClassDentCanIII{};
    platform::ui::TextBox *CoteClassMolaireI{}, *CoteClassMolaireII{}, *CoteClassMolaireIII{}, *CoteClassCanineI{},
        *CoteClassCanineII{}, *CoteClassCanineIII{};
    platform::ui::CheckBox *DysDentMax{}, *DysDentDent{};
    platform::ui::TextBox *Agnesie{}, *DentIncl{}, *Malposition{};
    platform::ui::CheckBox *OcclDroite{}, *OcclGauche{}, *OcclAnt{};
    platform::ui::TextBox *FactFonc{}, *PlanTrait{}, *Commentaire{};
    platform::ui::CommandButton *btn_Imprimer{}, *btn_enregistrer{}, *btn_verso{}, *btn_sup{}, *btn_Quitter{};
    platform::ui::ControlArray<platform::ui::Label> Libelle;

    // False when the opening could not fill the window (the request is gone, a file cannot be read):
    // the user was told, and the opener unloads the window without showing it.
    bool charge() const { return charge_; }
    // The back page was asked for (btn_verso): the opener shows it.
    bool versoDemande = false;
    // The save was refused, the request having changed on another workstation: both pages are loaded
    // again from the row as now stored, and the front page shown.
    bool rechargeDemande = false;

    // The 20 anomaly boxes with their columns, the six class boxes with their side boxes and columns.
    struct Case {
        platform::ui::CheckBox* FeuilleOrtho::*boite;
        const char* colonne;
    };
    struct Classe {
        platform::ui::CheckBox* FeuilleOrtho::*boite;
        platform::ui::TextBox* FeuilleOrtho::*cote;
        const char* colonne;
    };
    static const std::vector<Case>& CasesDiagnostic();
    static const std::vector<Classe>& Classes();

    // The save and delete of both pages (the back page's buttons call them).
    // Checks the dates and saves: the success message, or nothing when nothing was saved (told, or
    // silent for a request that may no longer be changed).
    std::optional<QString> Enregistre();
    void Supprime();
    bool VerifieDatesDemande();

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;

private:
    void RemplitEnteteDemande();
    void AfficheEntete(const EnteteDemande& e);
    void CopieDemandePrecedente();
    // The anomalies, the dysharmonies, the inverted occlusions, the classes with their sides and the
    // three tooth texts of a stored request.
    void AfficheDiagnostic(const common::clsFeuille& f);
    bool ChargeDemande();
    void GriseDemandeRecto();
    ValeursDemande LitValeurs() const;
    QString TextePhase() const;

    void PhaseClick(platform::ui::CheckBox* boite);
    void btn_enregistrer_Click();
    void btn_Imprimer_Click();
    void btn_verso_Click();

    FeuilleOrthoVerso& verso() const;
    bool charge_ = true;
    // While a stored request's phase is shown again (its boxes ticked as the user would).
    bool chargement_ = false;
    common::LigneLue lue_;  // the saved request's row as read, the token of its save
};

// The class value of a class box: "" unticked; "G" or "D" for that side (upper case, blanks kept);
// "GD" otherwise (both sides).
QString CalculeValeurClasse(bool coche, const QString& cote);

}  // namespace ortho
