#pragma once
// FrmEntree, the appointment book's main window: the week grid GrilleRDV (one column per shown
// weekday between two time columns), the two day grids GrilleRDV02/GrilleRDV03, the week and day
// button bands, the status bar (1 appointment, 2 practitioner, 3 selection times, 4 day, 5 clock)
// and the menu bar. Its Load is the book's start-up (see Demarrage.h).
//
// The painters take the appointment's values as arguments and write cells by their coordinates:
// drawing never moves the user's selection, and the loaders never change the appointment in hand.
//
// The appointment in hand is a value (carnet::RendezVous) the window owns and recomputes on every
// change of view, day, practitioner, configuration and refresh. Each dialog of the book gets what it
// needs as arguments (a copy of that value, the configuration, the patient Molvex offers) and hands
// back a result (what it wrote, the day picked, the hours chosen...), which this window applies:
// no dialog reads or writes this window's state.
//
// Its code is split by concern: FrmEntree.cpp (building, start, buttons and menus), FrmEntreeGrille.cpp
// (the grids and the selection), FrmEntreeDialogues.cpp (the dialogs and their results applied) and
// FrmEntreeImpression.cpp (printing).
#include "appointments/Demarrage.h"
#include "appointments/Selection.h"
#include "appointments/dialogues/FrmRendezVous.h"
#include "appointments/dialogues/StyleBoite.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/StatusBar.h"

#include <QDateTime>
#include <type_traits>
#include <utility>

namespace appointments {

class FrmEntree : public platform::ui::Form {
    Q_OBJECT
public:
    FrmEntree();
    ~FrmEntree() override;

    platform::ui::FlexGrid* GrilleRDV{};
    platform::ui::FlexGrid* GrilleRDV02{};
    platform::ui::FlexGrid* GrilleRDV03{};
    platform::ui::Frame* Frame1{};
    platform::ui::CommandButton* BtnPrecedent{};
    platform::ui::CommandButton* BtnAujourdhui{};
    platform::ui::CommandButton* BtnSuivant{};
    platform::ui::Frame* Frame2{};
    platform::ui::CommandButton* BtnRafraichir{};
    platform::ui::CommandButton* BtnMois{};
    platform::ui::Frame* Frame3{};
    platform::ui::CommandButton* BtnQuitter{};
    platform::ui::Frame* Frame4{};
    platform::ui::CommandButton* BtnPrecedent2{};
    platform::ui::CommandButton* BtnAujourdhui2{};
    platform::ui::CommandButton* BtnSuivant2{};
    platform::ui::TextBox* txtNumJourEnCours{};
    platform::ui::TextBox* txtUnPatientMolvex{};  // hidden: shows the pending hand-over, never read
    platform::ui::StatusBar* StatusBar1{};
    platform::ui::Timer* Timer1{};  // 65,535 ms: the view redrawn from the database

    platform::ui::Menu *mnupatient{}, *mnuPresent{}, *mnurechercher{}, *mnuEditer{}, *mnuAjouter{}, *mnuSupprimer{},
        *mnuReporter{}, *mnuLettre{}, *mnuRDVlibre{}, *mnuListAbs{}, *mnuImprimer{}, *menuAllerHisto{}, *mnuquitter{},
        *mnuPraticien{}, *menuFaut{}, *mnuoptions{}, *mnutranche{}, *mnuexclure{}, *mnuPurger{}, *mnuConfig{},
        *mnuSauver{}, *menuSuppConfig{}, *mnuaffichage{}, *mnuRafraichir{}, *mnuJour{}, *mnusemaine{}, *mnuZoom{},
        *mnuAide{}, *mnuRubrique{}, *mnuAPropos{};
    platform::ui::ControlArray<platform::ui::Menu> mnuDocteur{QStringLiteral("mnuDocteur")};
    platform::ui::ControlArray<platform::ui::Menu> mnuFauteuil{QStringLiteral("mnuFauteuil")};

    // State of the book (the process keeps one window).
    carnet::EtatDemarrage etat;
    carnet::Configuration config;  // the configuration in force
    QString NumPraticienRDV;
    QString FauteuilEnCours() const { return config.FauteuilEnCours; }
    bool VueSemaine = true;
    carnet::Passation passation;
    bool demarre = false;  // the start-up went through

    // The appointment in hand (or the free slot selected), as the last selection found it.
    const carnet::RendezVous& selection() const { return selection_; }
    // The hours the selection's range lies in (the add asks which when it straddles both).
    carnet::Horaire horaireSelection() const { return horaire_; }
    // The patient menu's rule after the last selection.
    const carnet::MenusSelection& menus() const { return menusSelection; }
    // The patient offered for new appointments (Molvex's hand-over; none once the user picks or types
    // another).
    const carnet::PatientTransmis& patientTransmis() const { return transmis_; }

    QDate jourEnCours() const;
    void setJourEnCours(const QDate& d);

    // Week grid: layout, headers, eraser, loader.
    void Trace();
    void AfficheDate();
    void ErazeGrilleRDV();
    void AfficheRDV();
    // Chair day view.
    void TraceGrilleChaise(platform::ui::FlexGrid* g, const carnet::Configuration& c);
    // The day of a day grid's header: the current day "dddd dd MMMM" and seven blanks.
    QString EnTeteJour() const;
    void AfficheDate2Et3(const QString& gauche, const QString& droite);
    void AfficheRDV_2(const carnet::Configuration& c, platform::ui::FlexGrid* g);
    void AffichageParJour(int position);
    // Morning and afternoon day view.
    void TraceGrille2Et3Jour();
    void AfficheDate2_3();
    void AfficheRDVJourMatin();
    void AfficheRDVJourApresMidi();
    void AffichageJournee();
    // The selection of the day view (in the grid last selected in) processed again on the day shown.
    void RecalculeSelectionJour();
    // The times of a day grid's selection (from its half-day's start), the appointment under it and
    // the status bar.
    void TraiteSelectionJour(platform::ui::FlexGrid* g);
    void RedessineVue();
    void BtnJour_Click();
    void BtnSemaine_Click();
    void BtnSuivant2_Click();
    void BtnPrecedent2_Click();
    void BtnAujourdhui2_Click();
    int RechargerConfigJour = -1;
    // Practitioner and chair switches.
    void mnuDocteur_Click(int index);
    void mnuFauteuil_Click(int index);
    // Hand-back of the selected appointment's patient to Molvex.
    void menuAllerHisto_Click();
    // Presence of the appointment under the selection.
    void mnuPresent_Click();
    // Refresh tick. While a box of the book is open, the selection and the appointment it acts on
    // stay as the box opened with.
    void Timer1_Timer();
    int msgBox(const QString& texte, int style, const QString& titre);
    // The month picker's choice: the day becomes current and the view shown is redrawn for it (in
    // the week view the selection moves to that day's column when it is shown).
    void AfficheJour(const QDate& d);
    void BtnMois_Click();
    // "&Ajouter...", "&Editer", "&Supprimer...": the dialogs act on the selection's range and on the
    // appointment under it (its key, taken when the dialog opens).
    void mnuAjouter_Click();
    void mnuEditer_Click();
    void mnuSupprimer_Click();
    // The patient menu's items as the last selection's rule says.
    void appliqueMenusSelection();
    void mnuAPropos_Click();
    void mnuReporter_Click();
    void mnuRubrique_Click();

    // A block drawn: its grid, column, rows (top down) and whole text.
    struct Bloc {
        platform::ui::FlexGrid* grille;
        int colonne;
        std::vector<int> lignes;
        QString texte;
        bool enRetard;
    };
    std::vector<Bloc> blocs;
    void RepartitTexte(const Bloc& b);
    void OublieBlocs(platform::ui::FlexGrid* g);
    // Draws one block in column `colonne` of a grid; `jourBloc` the appointment's day.
    void AfficheFourchette(platform::ui::FlexGrid* g, const QDate& jourBloc, int colonne, int premiere, int derniere,
                           int jour, const carnet::RendezVous& rdv);

    // Selection.
    static int PremiereLigneSelection(const platform::ui::FlexGrid* g);
    static int DerniereLigneSelection(const platform::ui::FlexGrid* g);
    static int PremiereColonneSelection(const platform::ui::FlexGrid* g);
    static int DerniereColonneSelection(const platform::ui::FlexGrid* g);
    void CalculeSelection();
    void CalculeSelectionApresMidi();
    void ChercheRDVSelection();
    // No appointment in hand: the patient menu as on an empty slot.
    void OublieRDVSelection();
    void AfficheSelection();
    void GrilleRDV_SelChange();
    void GrilleRDV_Click();
    void GrilleJour_SelChange(platform::ui::FlexGrid* g);
    void GrilleJour_MouseUp(platform::ui::FlexGrid* g, int button);
    // In chair mode, the chair configuration of that day grid becomes the one in force.
    void ChargeConfigChaise(platform::ui::FlexGrid* g);
    platform::ui::FlexGrid* grilleJour = nullptr;  // the day grid last selected in
    // Molvex asked the running book to come forward: the patient (and practitioner) it hands over
    // are taken as at the start, and the window comes up.
    void VientDevant();

    void BtnSuivant_Click();
    void BtnPrecedent_Click();
    void BtnAujourdhui_Click();
    void BtnRafraichir_Click();
    void BtnQuitter_Click();

protected:
    void onLoad() override;
    void onResize() override;
    void showEvent(QShowEvent* e) override;

private:
    // The appointment in hand and the grid selection it comes from (top row, bottom row, left
    // column, right column).
    carnet::RendezVous selection_;
    carnet::Horaire horaire_ = carnet::Horaire::ExtraProfessionnel;
    std::array<int, 4> SelectionGrille{0, 0, 0, 0};
    int ColonneJourTrace = 0;
    std::array<int, 2> JourSemaineCourant{0, 0};
    carnet::MenusSelection menusSelection;
    carnet::PatientTransmis transmis_;
    // The patient Molvex handed over, proposed for an empty slot until an add or a pick uses him up.
    std::optional<common::NumeroPatient> passationEnAttente_;
    int boitesOuvertes = 0;
    // A dialog of the book, from the registry that loaded this window.
    template <class F>
    F& boite() {
        return carnet::BoiteDe<F>(*this);
    }
    // Shows a dialog modally; while it is open the refresh keeps what it acts on.
    void montreBoite(platform::ui::Form& f);
    // Dialog F given `arguments`, shown modally; what its ouvre hands back (the result, filled while
    // it was shown).
    template <class F, class... A>
    auto ouvreBoite(A&&... arguments) {
        F& d = boite<F>();
        if constexpr (std::is_void_v<decltype(d.ouvre(std::forward<A>(arguments)...))>) {
            d.ouvre(std::forward<A>(arguments)...);
            montreBoite(d);
        } else {
            auto resultat = d.ouvre(std::forward<A>(arguments)...);
            montreBoite(d);
            return resultat;
        }
    }
    // The add dialog on the free slot `s` (the patient current in Molvex read again now); true when
    // a row was added.
    bool ouvreAjout(carnet::RendezVous s);
    // What the add or edit dialog did, applied: the patient still offered, the hand-over used up;
    // true when the view is to be redrawn.
    bool appliqueRDV(const FrmRendezVous::Resultat& r);
    // The free-slot search, then the add dialog on the slot picked.
    void mnuRDVlibre_Click();
    void mnuImprimer_Click();
    // A configuration changed by the time-slot or days dialog: the view redrawn with it.
    void appliqueConfiguration();
    // The hand-over pending (nothing: none), shown in the hidden box.
    void posePassation(const std::optional<common::NumeroPatient>& n);
    // The pending hand-over used up by an add or a pick: an empty slot no longer proposes its patient.
    void oubliePassation();
    bool rdvToujoursLa();
    void ouvreDialogues();   // the menu items of the book's dialogs
    void mnuLettre_Click();  // the cancellation letter of the appointment under the selection
    void activeDialogues();  // their enabling once started
    void Demarre();
    void deplaceSemaine(const QDate& d);
    void placeBande();
    void resetSelection(platform::ui::FlexGrid* g);
    void termineTrace();
    void appliqueMenusPraticien();
    struct EtatSelection {
        std::array<int, 4> SelectionGrille;
        carnet::RendezVous selection;
        carnet::Horaire horaire;
        QString jour;
        int ColonneJourTrace;
        carnet::MenusSelection menus;
    };
    EtatSelection sauveSelection() const;
    void restaureSelection(const EtatSelection& e);
    std::optional<carnet::Configuration> configJour() const;
    // The day's appointments on half-day grid `g`, whose first row starts at the configuration's `debut`.
    void afficheRDVDemiJournee(platform::ui::FlexGrid* g, QTime carnet::Configuration::*debut);
    QImage piece(const QString& morceau, int jour);
};

// The book's main window while it exists (the process keeps one); null otherwise. The program's
// start-up calls it forward through it.
FrmEntree* FrmEntreeCourante();

}  // namespace appointments
