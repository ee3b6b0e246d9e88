// FrmEntree: opening the book's dialogs with what they work on, and applying the result each hands back.
#include "appointments/FrmEntree.h"

#include "appointments/Creneaux.h"
#include "appointments/dialogues/FrmAPropos.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/dialogues/FrmEditer.h"
#include "appointments/dialogues/FrmJourExclure.h"
#include "appointments/dialogues/FrmJourMois.h"
#include "appointments/dialogues/FrmMois.h"
#include "appointments/dialogues/FrmPurger.h"
#include "appointments/dialogues/FrmQuelHoraire.h"
#include "appointments/dialogues/FrmRDVlibre.h"
#include "appointments/dialogues/FrmRecherche.h"
#include "appointments/dialogues/FrmSauvegarde.h"
#include "appointments/dialogues/FrmSupprimer.h"
#include "appointments/dialogues/FrmTrancheHoraire.h"
#include "appointments/ListingAbsent.h"

#include "common/donnees/ErreurBase.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::ExecuteSansArret;

using namespace platform::ui;

// ---------------------------------------------------------------- small dialogs

void FrmEntree::montreBoite(Form& f) {
    ++boitesOuvertes;
    struct Ferme {
        int& n;
        ~Ferme() { --n; }
    } ferme{boitesOuvertes};
    f.show(vbModal);
}

void FrmEntree::AfficheJour(const QDate& d) {
    if (!demarre || !d.isValid()) return;
    setJourEnCours(d);
    if (VueSemaine) {
        // The selection moves to the day's column, keeping its rows: the day stays the current one.
        const int c = carnet::ColonneJour(config, carnet::Jour(d));
        if (c >= 1 && c < GrilleRDV->cols() - 1 && GrilleRDV->col() != c) {
            const int haut = GrilleRDV->row(), bas = GrilleRDV->rowSel();
            GrilleRDV->setCol(c);
            GrilleRDV->setColSel(c);
            GrilleRDV->setRow(haut);
            GrilleRDV->setRowSel(bas);
        }
        setJourEnCours(d);
    }
    RedessineVue();
}

void FrmEntree::BtnMois_Click() {
    if (!demarre) return;
    const auto choisi = ouvreBoite<FrmMois>(jourEnCours(), this);
    if (!choisi->has_value()) return;
    HourglassGuard sablier;
    AfficheJour(**choisi);
}

void FrmEntree::mnuAPropos_Click() {
    // The first NbPraticiens practitioner items, in menu order.
    QStringList praticiens;
    for (int k = 0; k < mnuDocteur.count() && praticiens.size() < etat.NbPraticiens; ++k)
        if (Menu* m = mnuDocteur(k)) praticiens << m->caption();
    ouvreBoite<FrmAPropos>(praticiens, this);
}

void FrmEntree::mnuReporter_Click() {
    // The command stays hidden and disabled; the calendar has nothing to postpone to.
    if (!mnuReporter->enabled()) return;
    ouvreBoite<FrmJourMois>(this);
}

void FrmEntree::mnuRubrique_Click() { services().sendKeys(QStringLiteral("{F1}")); }

// ---------------------------------------------------------------- adding, editing, deleting

void FrmEntree::appliqueMenusSelection() {
    mnuPresent->setChecked(menusSelection.presentCoche);
    mnuPresent->setEnabled(menusSelection.presentActif);
    mnuEditer->setEnabled(menusSelection.editer);
    mnuSupprimer->setEnabled(menusSelection.supprimer);
    mnuAjouter->setEnabled(menusSelection.ajouter);
}

void FrmEntree::mnuAjouter_Click() {
    if (!demarre || !menusSelection.ajouter) return;
    // A range straddling working and other hours asks which it is first; the answer (1 when the
    // question is cancelled) stays the range's until the next selection.
    if (horaire_ == carnet::Horaire::AChevalSurLesDeux) {
        const auto choix = ouvreBoite<FrmQuelHoraire>(this);
        horaire_ = choix->horaire;
        if (!choix->ok) return;
    }
    carnet::RendezVous s = selection_;
    s.Professionnel = horaire_ != carnet::Horaire::ExtraProfessionnel;
    if (!ouvreAjout(s)) return;
    HourglassGuard sablier;
    RedessineVue();
}

bool FrmEntree::ouvreAjout(carnet::RendezVous s) {
    FrmRendezVous::Ouverture o;
    // The patient current in Molvex now is offered, and goes to the row unless another is chosen.
    ExecuteSansArret([&] {
        const carnet::Passation p = carnet::LitPassation();
        if (!p.NumPatient) return;
        transmis_ = {p.NumPatient, p.NomPatient, p.PrenomPatient};
        s.NumPatient = p.NumPatient;
        o.transmisCourant = true;
    });
    o.selection = s;
    o.intervalle = config.IntervalleMinutes;
    o.transmis = transmis_;
    return appliqueRDV(*ouvreBoite<FrmAjouter>(o, this));
}

bool FrmEntree::appliqueRDV(const FrmRendezVous::Resultat& r) {
    transmis_.Num = r.numTransmis;
    if (r.passationUtilisee) oubliePassation();
    return r.redessine;
}

void FrmEntree::posePassation(const std::optional<common::NumeroPatient>& n) {
    passationEnAttente_ = n;
    txtUnPatientMolvex->setText(n ? n->texte() : QString());
}

void FrmEntree::oubliePassation() { posePassation(std::nullopt); }

// The appointment under the selection still exists; told and redrawn when it is gone.
bool FrmEntree::rdvToujoursLa() {
    if (selection_.RefRDV && carnet::LitRDV(*selection_.RefRDV)) return true;
    msgBox(QStringLiteral("Ce rendez-vous n'existe plus : il a été supprimé sur un autre poste. Le carnet est "
                          "mis à jour."),
           vbExclamation, QStringLiteral("Rendez-vous introuvable"));
    RedessineVue();
    return false;
}

void FrmEntree::mnuEditer_Click() {
    if (!demarre || !menusSelection.editer || !rdvToujoursLa()) return;
    FrmRendezVous::Ouverture o;
    o.selection = selection_;
    o.intervalle = config.IntervalleMinutes;
    o.transmis = transmis_;
    if (!appliqueRDV(*ouvreBoite<FrmEditer>(o, this))) return;
    HourglassGuard sablier;
    RedessineVue();
}

void FrmEntree::mnuSupprimer_Click() {
    if (!demarre || !menusSelection.supprimer || !rdvToujoursLa()) return;
    const auto supprime = ouvreBoite<FrmSupprimer>(selection_, this);
    if (!*supprime) return;
    HourglassGuard sablier;
    RedessineVue();
}

// ---------------------------------------------------------------- dialogs of the book

void FrmEntree::ouvreDialogues() {
    // Each dialog gets what it works on, then shows modally.
    const auto sur = [this](Control* menu, auto action) {
        connect(menu, &Control::click, this, [this, action] { ExecuteSansArret([this, action] { action(); }); });
    };
    sur(mnutranche, [this] {
        const auto tranche = ouvreBoite<FrmTrancheHoraire>(config);
        if (!tranche->has_value()) return;
        const FrmTrancheHoraire::Tranche& t = **tranche;
        config.IntervalleMinutes = t.IntervalleMinutes;
        config.HeureMatinDebut = t.HeureMatinDebut;
        config.HeureMatinFin = t.HeureMatinFin;
        config.HeureApresMidiDebut = t.HeureApresMidiDebut;
        config.HeureApresMidiFin = t.HeureApresMidiFin;
        appliqueConfiguration();
    });
    sur(mnuexclure, [this] {
        const auto r = ouvreBoite<FrmJourExclure>(config);
        if (r->jourRepos) {
            config.JourRepos = *r->jourRepos;
            JourSemaineCourant[1] = *r->jourRepos;
        }
        if (!r->jours) return;
        config.JoursAffiches = r->jours->JoursAffiches;
        config.NbJoursAffiches = r->jours->NbJoursAffiches;
        config.JoursGrises = r->jours->JoursGrises;
        appliqueConfiguration();
    });
    sur(mnuPurger, [this] { ouvreBoite<FrmPurger>(NumPraticienRDV); });
    sur(mnuSauver, [this] { ouvreBoite<FrmSauvegarde>(config, NumPraticienRDV); });
    sur(menuSuppConfig, [this] { ouvreBoite<SuppConfig>(NumPraticienRDV); });
    sur(mnuListAbs, [this] { ouvreBoite<ListingAbsent>(NumPraticienRDV); });
    connect(mnuLettre, &Control::click, this, [this] { ExecuteSansArret([this] { mnuLettre_Click(); }); });
    sur(mnurechercher, [this] {
        const auto patientChoisi = ouvreBoite<FrmRecherche>(selection_.Nom, selection_.Prenom);
        if (*patientChoisi) transmis_.Num.reset();
    });
    sur(mnuRDVlibre, [this] { mnuRDVlibre_Click(); });
    sur(mnuImprimer, [this] { mnuImprimer_Click(); });
}

void FrmEntree::mnuRDVlibre_Click() {
    const auto creneau = ouvreBoite<FrmRDVlibre>(config, NumPraticienRDV, FauteuilEnCours().toInt());
    if (!creneau->has_value()) return;
    const FrmRDVlibre::Creneau& c = **creneau;
    // The add dialog on that day and range: a found slot lies in the working hours and belongs to
    // nobody yet. The book then shows that day, whether the add was made or not.
    setJourEnCours(c.jour);
    transmis_.Num.reset();
    carnet::RendezVous s =
        carnet::SelectionLibre(c.jour, c.debut, c.fin, NumPraticienRDV, FauteuilEnCours().toInt(), std::nullopt);
    s.Professionnel = true;
    ouvreAjout(s);
    HourglassGuard sablier;
    RedessineVue();
}

void FrmEntree::appliqueConfiguration() {
    // The view shown drawn again with it, and the appointment in hand found again on it.
    HourglassGuard sablier;
    RedessineVue();
}

void FrmEntree::activeDialogues() {
    mnutranche->setEnabled(etat.mnutranche);
    mnuexclure->setEnabled(etat.mnuexclure);
    mnuSauver->setEnabled(etat.mnuSauver);
    menuSuppConfig->setEnabled(true);
    mnuPurger->setEnabled(etat.mnuPurger);
    mnuImprimer->setEnabled(true);
    mnuListAbs->setEnabled(true);
    mnurechercher->setEnabled(true);
    mnuRDVlibre->setEnabled(etat.ConfigPraticienTrouvee);
}

}  // namespace appointments
