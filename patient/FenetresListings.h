#pragma once
// The small patient listings and the correction dialog:
//   CorrectionErreur ("Correction des erreurs de saisie de la fiche Patient"): replaces a mistyped
//     title, post code, town or fund in every patient record at once, in one write (all or nothing),
//     after a confirmation that gives the number of records; closing refills the patient record's
//     lists and keeps what its boxes show.
//   ListingPatientCrees, named ListingPatientCréés ("Listing des 100 derniers patients créés") and
//   ListingFichesPatientsVisualisees ("Listing des 100 dernières fiches Patient visualisées"): the two
//     logs, newest first (the viewed log kept to its 100 newest rows); a double click opens the
//     patient's record.
//   ListingPatientsAnniv ("Liste des Anniversaires du Jour"): the patients born on this day and month.
//   ListingPatientsRDV ("Liste des Patients du jour du Carnet de RDV"): the current practitioner's
//     appointments of a day, which "-" and "+" move; printed through its template.
// The birthdays and the day's patients make the double-clicked patient current in the main window
// (the history rebuilt, shown as it was: last lines or complete) and close. A patient no longer in
// TabPat is told and the listing stays open, nothing written.
#include "patient/ListingsPatients.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace patient {

class CorrectionErreur : public platform::ui::Form {
    Q_OBJECT
public:
    CorrectionErreur();
    platform::ui::Label *lblTitre{}, *lblCP{}, *lblVille{}, *lblCam{}, *lblRemplacer{}, *lblTitreNew{}, *lblCPNew{},
        *lblVilleNew{}, *lblCamNew{};
    platform::ui::ComboBox *Titre{}, *CodePostal{}, *Ville{}, *ListeCaMut{};
    platform::ui::TextBox *TitreNew{}, *CodePostalNew{}, *VilleNew{}, *CAMNew{};
    platform::ui::CommandButton *btn_go{}, *btn_annul{};
    void btn_go_Click();

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;

private:
    void remplitChoix();
};

// The two logs' window; `visualisees` the viewed patients' one (no search line).
class ListingJournalPatients : public platform::ui::Form {
    Q_OBJECT
public:
    ListingJournalPatients(const QString& nom, const QString& titre, bool visualisees);
    platform::ui::Label *Label1{}, *Label2{}, *Label3{}, *Label4{};
    platform::ui::MaskEdit *DateMois{}, *Année{};
    platform::ui::CommandButton *Command1{}, *btn_sortie{};
    platform::ui::FlexGrid* ListingPatient{};
    void Command1_Click();
    void ListingPatient_DblClick();

protected:
    void onLoad() override;
    void affiche(const std::vector<LigneJournal>& lignes);
    bool visualisees_;
};

class ListingPatientCrees : public ListingJournalPatients {
    Q_OBJECT
public:
    ListingPatientCrees();
};

class ListingFichesPatientsVisualisees : public ListingJournalPatients {
    Q_OBJECT
public:
    ListingFichesPatientsVisualisees();
};

class ListingPatientsAnniv : public platform::ui::Form {
    Q_OBJECT
public:
    ListingPatientsAnniv();
    platform::ui::Label* Label2{};
    platform::ui::FlexGrid* ListingPatient{};
    platform::ui::CommandButton* btn_sortie{};
    void ListingPatient_DblClick();

protected:
    void onLoad() override;
};

class ListingPatientsRDV : public platform::ui::Form {
    Q_OBJECT
public:
    ListingPatientsRDV();
    platform::ui::Label *Label1{}, *Label2{};
    platform::ui::CommandButton *Moins{}, *Plus{}, *btn_Imprimer{}, *btn_sortie{};
    platform::ui::MaskEdit* DateJour{};
    platform::ui::FlexGrid* ListingPatient{};
    void DateJour_Change();
    void Moins_Click() { decale(-1); }
    void Plus_Click() { decale(1); }
    void btn_Imprimer_Click();
    void ListingPatient_DblClick();
    // The day loaded last and its rows, as the grid shows and the print takes them.
    const QDate& jourCharge() const { return jour_; }
    const std::vector<LigneRDVJour>& lignes() const { return lignes_; }

protected:
    void onLoad() override;

private:
    void decale(int jours);
    QDate jour_;
    std::vector<LigneRDVJour> lignes_;
};

}  // namespace patient
