// FrmEntree: the window built and started, its buttons, practitioner, chair and presence menus, and Molvex's calls.
#include "appointments/FrmEntree.h"

#include "appointments/Creneaux.h"
#include "appointments/Etat.h"

#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::EtatChemins;
using common::ExecuteSansArret;

using namespace platform::ui;
using carnet::Configuration;

// Runs the appointment book's main window. The constructor lays out the controls, disables the
// commands that need data and connects the events; onLoad then runs Demarre, which checks folders,
// server and databases, settles practitioner and configuration, and draws the book. The week and
// day views share the current date, kept as text in a hidden box, and the members etat, config and
// NumPraticienRDV. Clicks, the timer and VientDevant change that state first and redraw
// afterwards. The flag demarre turns true only when start-up succeeds, and handlers that change
// week, practitioner or chair do nothing before that.
FrmEntree* FrmEntreeCourante() { return EtatDuCarnet.CarnetOuvert; }

FrmEntree::~FrmEntree() {
    // The pointer is cleared only if it still designates this window; had a later FrmEntree
    // replaced it, clearing it here would lose the newer one.
    if (EtatDuCarnet.CarnetOuvert == this) EtatDuCarnet.CarnetOuvert = nullptr;
}

FrmEntree::FrmEntree() : Form(QStringLiteral("FrmEntree"), QStringLiteral("Carnet de rendez-vous"), 15360, 11520) {
    EtatDuCarnet.CarnetOuvert = this;
    // Frame1 and Frame4 share one rectangle, as do the week buttons and their counterparts ending
    // in 2: visibility alone decides which set is seen. This call must come before any line that
    // uses the control pointers.
    build({{GrilleRDV, "GrilleRDV", QString(), 0, 0, 15360, 9900},
           {GrilleRDV02, "GrilleRDV02", QString(), 0, 0, 7620, 9900},
           {GrilleRDV03, "GrilleRDV03", QString(), 7740, 0, 7620, 9900},
           {Frame1, "Frame1", QStringLiteral("Semaine"), 50, 9980, 6647, 735},
           {Frame4, "Frame4", QStringLiteral("Jour"), 50, 9980, 6647, 735},
           {Frame2, "Frame2", QStringLiteral("Affichage"), 6747, 9980, 5468, 735},
           {Frame3, "Frame3", QString(), 12415, 9980, 2380, 735},
           {BtnPrecedent, "BtnPrecedent", QStringLiteral("<< Précédente"), 150, 10220, 2073, 375},
           {BtnAujourdhui, "BtnAujourdhui", QStringLiteral("Aujourd'hui"), 2323, 10220, 2073, 375},
           {BtnSuivant, "BtnSuivant", QStringLiteral("Suivante >>"), 4496, 10220, 2073, 375},
           {BtnPrecedent2, "BtnPrecedent2", QStringLiteral("<< Précédent"), 150, 10220, 2073, 375},
           {BtnAujourdhui2, "BtnAujourdhui2", QStringLiteral("Aujourd'hui"), 2323, 10220, 2073, 375},
           {BtnSuivant2, "BtnSuivant2", QStringLiteral("Suivant >>"), 4496, 10220, 2073, 375},
           {BtnRafraichir, "BtnRafraichir", QStringLiteral("Rafraichir"), 6847, 10220, 2611, 375},
           {BtnMois, "BtnMois", QStringLiteral("Mois"), 9558, 10220, 2611, 375},
           {BtnQuitter, "BtnQuitter", QStringLiteral("&Quitter"), 12515, 10220, 2073, 375},
           {txtNumJourEnCours, "txtNumJourEnCours", QString(), 0, 0, 1200, 285},
           {txtUnPatientMolvex, "txtUnPatientMolvex", QString(), 0, 0, 1200, 285},
           {StatusBar1, "StatusBar1", QString(), 0, 11145, 15360, 375},
           {Timer1, "Timer1", QString(), 0, 0, 0, 0}});
    // The number after each caption is the menu depth: mnuConfig at 1 holds mnuSauver at 2, and
    // the next entry at 0 opens a new top menu, so the order of entries matters. mnuDocteur and
    // mnuFauteuil carry an index 0 because they are arrays that grow later.
    buildMenus(
        {{mnupatient, "mnupatient", QStringLiteral("&Patient"), 0},
         {mnuPresent, "mnuPresent", QStringLiteral("&Présent"), 1},
         {mnurechercher, "mnurechercher", QStringLiteral("&Rechercher..."), 1},
         {mnuEditer, "mnuEditer", QStringLiteral("&Editer"), 1},
         {mnuAjouter, "mnuAjouter", QStringLiteral("&Ajouter..."), 1},
         {mnuSupprimer, "mnuSupprimer", QStringLiteral("&Supprimer..."), 1},
         {mnuReporter, "mnuReporter", QStringLiteral("Re&porter"), 1, QKeySequence(), false},
         {mnuLettre, "mnuLettre", QStringLiteral("Lettre d'Annulation"), 1},
         {mnuRDVlibre, "mnuRDVlibre", QStringLiteral("Re&cherche d'un créneau libre"), 1},
         {mnuListAbs, "mnuListAbs", QStringLiteral("&Listing des Absents"), 1},
         {mnuImprimer, "mnuImprimer", QStringLiteral("&Imprimer..."), 1, QKeySequence(QStringLiteral("Ctrl+P"))},
         {menuAllerHisto, "menuAllerHisto", QStringLiteral("Aller &Historique Patient"), 1},
         {mnuquitter, "mnuquitter", QStringLiteral("&Quitter"), 1, QKeySequence(QStringLiteral("Ctrl+Q"))},
         {mnuPraticien, "mnuPraticien", QStringLiteral("P&raticien"), 0},
         {mnuDocteur, "mnuDocteur", 0, QStringLiteral("docteur"), 1},
         {menuFaut, "menuFaut", QStringLiteral("&Fauteuil"), 0},
         {mnuFauteuil, "mnuFauteuil", 0, QStringLiteral("Fauteuil"), 1},
         {mnuoptions, "mnuoptions", QStringLiteral("&Options"), 0},
         {mnutranche, "mnutranche", QStringLiteral("&Tranche Horaire..."), 1},
         {mnuexclure, "mnuexclure", QStringLiteral("&Jours à exclure..."), 1},
         {mnuPurger, "mnuPurger", QStringLiteral("&Purger..."), 1},
         {mnuConfig, "mnuConfig", QStringLiteral("&Configuration"), 1},
         {mnuSauver, "mnuSauver", QStringLiteral("&Sauver..."), 2},
         {menuSuppConfig, "menuSuppConfig", QStringLiteral("Supprimer"), 2},
         {mnuaffichage, "mnuaffichage", QStringLiteral("&Affichage"), 0},
         {mnuRafraichir, "mnuRafraichir", QStringLiteral("&Rafraichir"), 1, QKeySequence(QStringLiteral("Ctrl+R"))},
         {mnuJour, "mnuJour", QStringLiteral("Par &jour"), 1, QKeySequence(QStringLiteral("Ctrl+J"))},
         {mnusemaine, "mnusemaine", QStringLiteral("Par &semaine"), 1, QKeySequence(QStringLiteral("Ctrl+S"))},
         {mnuZoom, "mnuZoom", QStringLiteral("&Zoom"), 1, QKeySequence(QStringLiteral("Ctrl+Z")), false},
         {mnuAide, "mnuAide", QStringLiteral("&?"), 0},
         {mnuRubrique, "mnuRubrique", QStringLiteral("R&ubriques d'aide..."), 1},
         {mnuAPropos, "mnuAPropos", QStringLiteral("À propos du Carnet de rendez-vous"), 1}});

    // This hidden box is the store of the current date, read by jourEnCours and written by
    // setJourEnCours, so it must stay even though nobody sees it.
    txtNumJourEnCours->setVisible(false);
    txtUnPatientMolvex->setVisible(false);
    // The window opens in the week view, so the two day grids and the day band start hidden.
    GrilleRDV02->setVisible(false);
    GrilleRDV03->setVisible(false);
    Frame4->setVisible(false);
    BtnPrecedent2->setVisible(false);
    BtnAujourdhui2->setVisible(false);
    BtnSuivant2->setVisible(false);
    BtnMois->setEnabled(false);
    BtnPrecedent->setToolTipText(QStringLiteral("Aller à la semaine précédente"));
    BtnAujourdhui->setToolTipText(QStringLiteral("Aller à la semaine contenant le jour d'aujourd'hui"));
    BtnSuivant->setToolTipText(QStringLiteral("Aller à la semaine suivante"));
    // Row 0 and column 0 hold headings, which is why the first selectable slot is row 1, column 1.
    for (FlexGrid* g : {GrilleRDV, GrilleRDV02, GrilleRDV03}) {
        g->setFixedRows(1);
        g->setFixedCols(1);
    }
    StatusBar1->setPanelCount(5);
    StatusBar1->setPanelStretch(1, 4);
    StatusBar1->setPanelStretch(2, 3);
    StatusBar1->setPanelStretch(3, 2);
    StatusBar1->setPanelStretch(4, 2);
    StatusBar1->setPanelStretch(5, 1);
    StatusBar1->setPanelText(1, QStringLiteral(" "));
    StatusBar1->setPanelToolTip(1, QStringLiteral("Personne sélectionnée"));
    StatusBar1->setPanelToolTip(2, QStringLiteral("Docteur sélectionné"));
    StatusBar1->setPanelToolTip(3, QStringLiteral("Tranche horaire sélectionnée"));
    StatusBar1->setPanelToolTip(4, QStringLiteral("Date sélectionnée"));
    StatusBar1->setPanelToolTip(5, QStringLiteral("Heure actuelle"));
    StatusBar1->setClockPanel(5);

    // Until the commands come, only "&Quitter" acts.
    for (Menu* m : {mnuPresent, mnurechercher, mnuEditer,   mnuAjouter,     mnuSupprimer,   mnuReporter,
                    mnuLettre,  mnuRDVlibre,   mnuListAbs,  mnuImprimer,    menuAllerHisto, mnutranche,
                    mnuexclure, mnuPurger,     mnuSauver,   menuSuppConfig, mnuRafraichir,  mnuJour,
                    mnusemaine, mnuZoom,       mnuRubrique, mnuAPropos})
        m->setEnabled(false);
    // The chair menu stays hidden until appliqueMenusPraticien applies the visibility computed for
    // the practitioner.
    menuFaut->setVisible(false);

    // Handlers that reach the databases go through ExecuteSansArret, as onLoad does, so that a
    // database error is reported and the window stays open. A new handler that reads or writes
    // data needs the same wrapping.
    connect(BtnSuivant, &Control::click, this, [this] { ExecuteSansArret([this] { BtnSuivant_Click(); }); });
    connect(BtnPrecedent, &Control::click, this, [this] { ExecuteSansArret([this] { BtnPrecedent_Click(); }); });
    connect(BtnAujourdhui, &Control::click, this, [this] { ExecuteSansArret([this] { BtnAujourdhui_Click(); }); });
    connect(BtnRafraichir, &Control::click, this, [this] { ExecuteSansArret([this] { BtnRafraichir_Click(); }); });
    connect(GrilleRDV, &FlexGrid::selChange, this, [this] { GrilleRDV_SelChange(); });
    connect(GrilleRDV, &Control::click, this, [this] { GrilleRDV_Click(); });
    connect(GrilleRDV, &Control::mouseUp, this, [this](int button, int, double, double) {
        if (button == 2) mnupatient->popup();
    });
    // Both day grids share their handlers, which receive the grid concerned. The pointer g is
    // captured by value because the loop variable is gone when the event arrives.
    for (FlexGrid* g : {GrilleRDV02, GrilleRDV03}) {
        connect(g, &FlexGrid::selChange, this, [this, g] { GrilleJour_SelChange(g); });
        connect(g, &Control::mouseUp, this, [this, g](int button, int, double, double) {
            ExecuteSansArret([&] { GrilleJour_MouseUp(g, button); });
        });
    }
    connect(BtnSuivant2, &Control::click, this, [this] { ExecuteSansArret([this] { BtnSuivant2_Click(); }); });
    connect(BtnPrecedent2, &Control::click, this, [this] { ExecuteSansArret([this] { BtnPrecedent2_Click(); }); });
    connect(BtnAujourdhui2, &Control::click, this, [this] { ExecuteSansArret([this] { BtnAujourdhui2_Click(); }); });
    connect(mnuRafraichir, &Control::click, this, [this] { ExecuteSansArret([this] { RedessineVue(); }); });
    connect(mnuJour, &Control::click, this, [this] { ExecuteSansArret([this] { BtnJour_Click(); }); });
    connect(mnusemaine, &Control::click, this, [this] { ExecuteSansArret([this] { BtnSemaine_Click(); }); });
    // The array passes the index of the clicked item, and the handler finds the practitioner or
    // chair through that item's tag.
    mnuDocteur.on(&Control::click, this, [this](int i) { ExecuteSansArret([this, i] { mnuDocteur_Click(i); }); });
    mnuFauteuil.on(&Control::click, this, [this](int i) { ExecuteSansArret([this, i] { mnuFauteuil_Click(i); }); });
    connect(mnuPresent, &Control::click, this, [this] { ExecuteSansArret([this] { mnuPresent_Click(); }); });
    Timer1->setInterval(65535);
    // The timer stays stopped until Demarre has finished its checks; otherwise a periodic redraw
    // could run with no configuration loaded.
    Timer1->setEnabled(false);
    connect(Timer1, &Timer::timer, this, [this] { ExecuteSansArret([this] { Timer1_Timer(); }); });
    connect(menuAllerHisto, &Control::click, this, [this] { ExecuteSansArret([this] { menuAllerHisto_Click(); }); });
    connect(BtnQuitter, &Control::click, this, [this] { BtnQuitter_Click(); });
    ouvreDialogues();
    connect(mnuquitter, &Control::click, this, [this] { BtnQuitter_Click(); });
    connect(BtnMois, &Control::click, this, [this] { ExecuteSansArret([this] { BtnMois_Click(); }); });
    connect(mnuAPropos, &Control::click, this, [this] { ExecuteSansArret([this] { mnuAPropos_Click(); }); });
    connect(mnuReporter, &Control::click, this, [this] { ExecuteSansArret([this] { mnuReporter_Click(); }); });
    connect(mnuRubrique, &Control::click, this, [this] { mnuRubrique_Click(); });
    connect(mnuAjouter, &Control::click, this, [this] { ExecuteSansArret([this] { mnuAjouter_Click(); }); });
    connect(mnuEditer, &Control::click, this, [this] { ExecuteSansArret([this] { mnuEditer_Click(); }); });
    connect(mnuSupprimer, &Control::click, this, [this] { ExecuteSansArret([this] { mnuSupprimer_Click(); }); });
}

// Parses the hidden box with the same format setJourEnCours writes: "05/03/2024" is 5 March. An
// empty or unreadable text gives an invalid QDate, which is what callers get before start-up has
// set a date.
QDate FrmEntree::jourEnCours() const {
    return QDate::fromString(txtNumJourEnCours->text(), QStringLiteral("dd/MM/yyyy"));
}

void FrmEntree::setJourEnCours(const QDate& d) { txtNumJourEnCours->setText(d.toString(QStringLiteral("dd/MM/yyyy"))); }

void FrmEntree::onLoad() {
    // A database that fails during the start-up is told; the window stays, empty, and only
    // "&Quitter" acts.
    ExecuteSansArret([this] { Demarre(); });
}

// Copies etat into the menus, caption and status bar, without reading the databases. Chair items
// are unloaded from the highest index down, so that removals don't shift those still to be
// examined, and item 0 always stays. Going from four items to two chairs unloads 3 and 2, then
// rewrites 0 and 1.
void FrmEntree::appliqueMenusPraticien() {
    for (std::size_t k = 0; k < etat.mnuDocteur.size(); ++k) {
        Menu* m = mnuDocteur.load(int(k));
        m->setCaption(etat.mnuDocteur[k].caption);
        // The tag links the item to its practitioner: mnuDocteur_Click and VientDevant read the
        // code from it, not from the index or caption.
        m->setTag(etat.mnuDocteur[k].codeprat);
        m->setChecked(etat.mnuDocteur[k].checked);
        m->setVisible(true);
    }
    // The chair menu is rebuilt: items of another practitioner's chairs go.
    for (int k = mnuFauteuil.count() - 1; k >= 1; --k)
        if (k >= int(etat.mnuFauteuil.size())) mnuFauteuil.unload(k);
    for (std::size_t k = 0; k < etat.mnuFauteuil.size(); ++k) {
        Menu* m = mnuFauteuil.load(int(k));
        m->setCaption(etat.mnuFauteuil[k].caption);
        // mnuFauteuil_Click converts this tag back to an integer to find the chair's
        // configuration, so it must remain a plain number.
        m->setTag(QString::number(etat.mnuFauteuil[k].fauteuil));
        m->setChecked(etat.mnuFauteuil[k].checked);
        m->setVisible(true);
    }
    menuFaut->setVisible(etat.menuFautVisible);
    setCaption(etat.caption);
    StatusBar1->setPanelText(2, etat.panneau2);
}

// Goes from the most basic need to the most specific: folders, server, database files, update,
// then practitioner and drawing. Each failed check returns early and leaves demarre false. Missing
// folders or a silent server also end the program, while a missing database or a refused update
// leaves the empty window open.
void FrmEntree::Demarre() {
    // Folders: without a folder setting the book has nothing to open and ends without a word.
    const std::optional<common::ReglageChemins> reglage = carnet::LitCheminsCarnet();
    // An absent setting and a blank folder are treated alike: the program ends with code 0,
    // whereas the unreachable server below ends it with code 1.
    if (!reglage || reglage->LeChemin.trimmed().isEmpty()) {
        (registry() ? *registry() : forms()).endProgram(0);
        return;
    }
    EtatChemins.CheminProgramme = reglage->LeChemin;
    EtatChemins.CheminDonnees = reglage->CheminBase;
    EtatChemins.CheminFichiers = reglage->CheminBase + QStringLiteral("\\Fichiers");
    // The server from the setting is put in force before ServeurSansReponse is asked about it, and
    // before the first use of a database.
    common::ServeBasesDuCabinet(reglage->Serveur);
    if (const auto muet = common::ServeurSansReponse()) {
        services().msgBox(QStringLiteral("Le carnet de rendez-vous ne peut pas s'ouvrir.\n%1\nRien n'a été ouvert. Les "
                                         "paramètres du serveur se changent dans Molvex (menu « Source de données »).")
                              .arg(muet->raison),
                          vbCritical, QStringLiteral("Serveur injoignable"));
        (registry() ? *registry() : forms()).endProgram(1);
        return;
    }
    // A document the printer refused is kept in the program folder's Impression, and its refusal says where.
    platform::print::setKeptPrintsFolder(reglage->LeChemin + QStringLiteral("\\Impression"));

    // Both databases are checked before MetAJourCarnet runs, so that a missing one is named to the
    // user instead of failing in the middle of the update.
    for (const QString& base : {common::Bases::CarnetRDV(), common::Bases::Param()}) {
        if (!common::BaseExiste(base)) {
            services().msgBox(
                QStringLiteral("Le fichier « %1 » est introuvable : le carnet de rendez-vous ne peut pas s'ouvrir.")
                    .arg(base),
                vbCritical, QStringLiteral("Erreur"));
            return;
        }
    }
    // The update answers with text: empty means it went through, anything else is the message to
    // show, and start-up stops there.
    const QString refus = carnet::MetAJourCarnet();
    if (!refus.isEmpty()) {
        services().msgBox(refus, vbCritical, QStringLiteral("Erreur"));
        return;
    }

    passation = carnet::LitPassation();
    // With a patient number in the hand-over, that patient is kept as transmitted and becomes the
    // current selection; without one, both keep their initial values.
    if (passation.NumPatient) {
        transmis_ = {passation.NumPatient, passation.NomPatient, passation.PrenomPatient};
        selection_.NumPatient = passation.NumPatient;
        posePassation(passation.NumPatient);
    }
    const auto praticiens = carnet::LitPraticiens();
    std::optional<QString> num = passation.NumPraticien;
    std::vector<carnet::ConfigEnregistree> configs;
    // The practitioner is settled first (a number without a practitioner gives the first one).
    etat = carnet::CalculeDemarrage(praticiens, num, {}, std::nullopt, QDate::currentDate());
    // Configurations are stored by practitioner, so they can be read only once the first
    // CalculeDemarrage has settled the number. The second call then recomputes the whole of etat
    // with them.
    configs = carnet::LitConfigsPraticien(etat.NumPraticienRDV);
    Configuration usine;
    std::optional<Configuration> usineLue;
    // usineLue is filled only if the "Défaut" configuration was really loaded, so that
    // CalculeDemarrage can tell a loaded one from an untouched Configuration.
    if (carnet::ChargeConfiguration(QStringLiteral("Défaut"), -2, etat.NumPraticienRDV, usine)) usineLue = usine;
    etat = carnet::CalculeDemarrage(praticiens, num, configs, usineLue, services().now().date());
    NumPraticienRDV = etat.NumPraticienRDV;
    config = etat.config;

    appliqueMenusPraticien();
    // The window takes the screen (the program then shows it maximised): the whole week, both time
    // columns and the status bar fit an 800x600 screen as they fit a 1024x768 one.
    if (const QSize ecran = services().screenSize(); !ecran.isEmpty()) resize(ecran);
    VueSemaine = true;
    setJourEnCours(etat.jourEnCours);
    // The book opens with the first slot of the current day selected.
    GrilleRDV->setRows(carnet::NbLignes(config));
    // The two extra columns are the time columns at either end: five displayed days give seven
    // columns, with days in 1 to 5 and times in 0 and 6.
    GrilleRDV->setCols(config.NbJoursAffiches + 2);
    // The lower bound of 1 keeps the selection out of the fixed time column when ColonneJour gives
    // no day column for the date.
    GrilleRDV->setCol(std::max(1, carnet::ColonneJour(config, carnet::Jour(etat.jourEnCours))));
    GrilleRDV->setRow(1);
    // From here the guarded handlers act. The week buttons were never disabled, so before this
    // point it is the test of demarre in deplaceSemaine that makes them do nothing.
    demarre = true;
    for (Menu* m : {mnuRafraichir, mnuJour, mnusemaine, menuAllerHisto, mnuAPropos, mnuRubrique}) m->setEnabled(true);
    BtnMois->setEnabled(true);
    activeDialogues();
    Timer1->setEnabled(true);
    if (etat.configParDefaut)
        services().msgBox(carnet::MessageAucuneConfiguration(), vbExclamation, QStringLiteral("Configuration"));
    // Drawing comes last because it depends on the configuration, date, grid size and practitioner
    // settled above.
    Trace();
}

// ---------------------------------------------------------------- buttons and layout

void FrmEntree::deplaceSemaine(const QDate& d) {
    // Before start-up ends the date box is empty, so the dates computed from it would be invalid.
    if (!demarre) return;
    setScreenMousePointer(vbHourglass);
    setJourEnCours(d);
    // Redrawing is suspended while headings, old blocks and new appointments are replaced, so that
    // the half-built week isn't shown. The date is set first because the steps that follow draw
    // the week it designates.
    GrilleRDV->setRedraw(false);
    AfficheDate();
    ErazeGrilleRDV();
    AfficheRDV();
    GrilleRDV->setRedraw(true);
    termineTrace();
    setScreenMousePointer(vbDefault);
}

// A shift of seven days keeps the same weekday: from Tuesday 5 March 2024, the next week opens on
// Tuesday 12 March.
void FrmEntree::BtnSuivant_Click() { deplaceSemaine(jourEnCours().addDays(7)); }
void FrmEntree::BtnPrecedent_Click() { deplaceSemaine(jourEnCours().addDays(-7)); }
void FrmEntree::BtnAujourdhui_Click() { deplaceSemaine(services().now().date()); }

void FrmEntree::BtnRafraichir_Click() {
    // Redraws the week in force (rows other workstations wrote meanwhile included).
    Trace();
}

void FrmEntree::BtnQuitter_Click() { (registry() ? *registry() : forms()).endProgram(0); }

void FrmEntree::onResize() { placeBande(); }

void FrmEntree::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    for (const Bloc& b : blocs) RepartitTexte(b);
}

// Lays out both views for the current window size, in proportion to its width. Several positions
// are computed from the widths of controls moved just before, so the order of the moves matters.
void FrmEntree::placeBande() {
    const double SW = scaleWidth(), SH = scaleHeight();
    // The 1200 units kept under the grid hold the band and the status bar: frames run from H + 80
    // to H + 815, and the bar starts at H + 825. In a shorter window the grid keeps its size,
    // which avoids a zero or negative height.
    if (SH > 1200) {
        GrilleRDV->move(0, 0, int(SW), int(SH - 1200));
        const int C = GrilleRDV->cols();
        if (C > 1) {
            const std::vector<int> l = carnet::LargeursSemaine(GrilleRDV->width(), C);
            for (int c = 0; c < C; ++c) GrilleRDV->setColWidth(c, l[std::size_t(c)]);
        }
    }
    const int H = GrilleRDV->height();
    // With SW at 15360, b is 2073 after truncation; the second button then starts at 2073 + 250 =
    // 2323 and the third at 2 x 2073 + 350 = 4496.
    const int b = int(SW * 13.5 / 100);
    Frame1->move(50, H + 80, int(SW * 41 / 100 + 350), 735);
    Frame4->move(50, H + 80, int(SW * 41 / 100 + 350), 735);
    BtnPrecedent->move(150, H + 320, b, 375);
    BtnAujourdhui->move(BtnPrecedent->width() + 250, H + 320, b, 375);
    BtnSuivant->move(BtnAujourdhui->width() + BtnPrecedent->width() + 350, H + 320, b, 375);
    // The day buttons take exactly the places of the week buttons, so switching views needs no new
    // layout.
    BtnPrecedent2->move(150, H + 320, b, 375);
    BtnAujourdhui2->move(BtnPrecedent->width() + 250, H + 320, b, 375);
    BtnSuivant2->move(BtnAujourdhui->width() + BtnPrecedent->width() + 350, H + 320, b, 375);
    Frame2->move(Frame1->width() + 100, H + 80, int(SW * 33 / 100 + 400), 735);
    BtnRafraichir->move(Frame1->width() + 200, H + 320, int(SW * 17 / 100), 375);
    BtnMois->move(BtnRafraichir->width() + Frame1->width() + 300, H + 320, int(SW * 17 / 100), 375);
    Frame3->move(Frame2->width() + Frame1->width() + 200, H + 80, int(SW * 15.5 / 100), 735);
    BtnQuitter->move(Frame2->width() + Frame1->width() + 300, H + 320, b, 375);
    StatusBar1->move(0, int(SH - 375), int(SW), 375);
    if (SH > 1200) {
        // The day grids share the width with a gap of 120: at 15360 each gets 7620 and the second
        // starts at 7740. Having equal widths, they can use the same column widths.
        const int w2g = int((SW - 120) / 2);
        GrilleRDV02->move(0, 0, w2g, int(SH - 1200));
        GrilleRDV03->move(GrilleRDV02->width() + 120, 0, w2g, int(SH - 1200));
        const std::array<int, 2> l = carnet::LargeursJour(GrilleRDV02->width());
        for (FlexGrid* g : {GrilleRDV02, GrilleRDV03}) {
            g->setColWidth(0, l[0]);
            g->setColWidth(1, l[1]);
        }
    }
    // The buttons lie over the frames without being their children, so they are brought to the
    // front or the frames could cover them. The casts give the list a single element type, which
    // the loop needs.
    for (Control* c :
         {static_cast<Control*>(BtnPrecedent), static_cast<Control*>(BtnAujourdhui), static_cast<Control*>(BtnSuivant),
          static_cast<Control*>(BtnPrecedent2), static_cast<Control*>(BtnAujourdhui2),
          static_cast<Control*>(BtnSuivant2), static_cast<Control*>(BtnRafraichir), static_cast<Control*>(BtnMois),
          static_cast<Control*>(BtnQuitter)})
        c->zOrder(0);
    // New column widths: the blocks' texts laid again over their rows.
    for (const Bloc& b : blocs) RepartitTexte(b);
}

// ---------------------------------------------------------------- practitioner and chair

void FrmEntree::mnuDocteur_Click(int index) {
    Menu* item = mnuDocteur(index);
    // The index may have no item, and before start-up there is no state to switch from.
    if (!item || !demarre) return;
    // The item stands for the practitioner whose code it keeps.
    const QString code = item->tag();
    // Practitioners and configurations are read again at each switch, so changes saved since
    // start-up are taken into account.
    const auto praticiens = carnet::LitPraticiens();
    const auto configs = carnet::LitConfigsPraticien(code);
    Configuration usine;
    std::optional<Configuration> usineLue;
    if (carnet::ChargeConfiguration(QStringLiteral("Défaut"), -2, code, usine)) usineLue = usine;
    carnet::EtatDemarrage nouveau = carnet::CalculeDemarrage(praticiens, code, configs, usineLue, jourEnCours());
    // Whatever date the calculation returns, the one on display is kept: changing practitioner
    // doesn't move the book to another day.
    nouveau.jourEnCours = jourEnCours();
    const Configuration precedente = config;
    // The old state is kept because the day view takes ConfigPraticienTrouvee back from it; menus,
    // caption and practitioner number still come from the new one.
    const carnet::EtatDemarrage ancien = etat;
    etat = nouveau;
    NumPraticienRDV = etat.NumPraticienRDV;
    appliqueMenusPraticien();
    if (!VueSemaine) {
        // In the day view the configuration and the enabled commands stay those of the
        // previous practitioner until the next switch in the week view.
        config = precedente;
        etat.ConfigPraticienTrouvee = ancien.ConfigPraticienTrouvee;
        RechargerConfigJour = -1;
        AffichageJournee();
        return;
    }
    config = etat.config;
    // The grid is hidden while Trace rebuilds it, so that the user doesn't see the intermediate
    // stages.
    GrilleRDV->setVisible(false);
    Trace();
    GrilleRDV->setVisible(true);
}

void FrmEntree::mnuFauteuil_Click(int index) {
    if (!demarre || !mnuFauteuil(index)) return;
    // Ticks behave like a single choice: the clicked chair is checked and the others are cleared,
    // before either view is redrawn.
    for (int k = 0; k < mnuFauteuil.count(); ++k)
        if (mnuFauteuil(k)) mnuFauteuil(k)->setChecked(k == index);
    if (!VueSemaine) {
        RechargerConfigJour = -1;
        AffichageJournee();
        return;
    }
    const int fauteuil = mnuFauteuil(index)->tag().toInt();
    // Loading works on a copy, so a failed or unusable load leaves the configuration in force
    // untouched.
    Configuration c = config;
    bool charge = false;
    // The first saved configuration for this chair is the one tried; the loop stops there even if
    // it fails to load, and the default is tried next.
    for (const carnet::ConfigEnregistree& e : carnet::LitConfigsPraticien(NumPraticienRDV))
        if (e.Fauteuil == fauteuil) {
            charge = carnet::ChargeConfiguration(e.NomConfig, fauteuil, NumPraticienRDV, c);
            break;
        }
    if (!charge) charge = carnet::ChargeConfiguration(QStringLiteral("Défaut"), -2, NumPraticienRDV, c);
    // Without a usable result, config stays as it was although the new chair is ticked. For chair
    // 3 with nothing saved, "Défaut" is used; if that can't be loaded either, the week keeps its
    // previous configuration.
    if (charge && carnet::ConfigurationUtilisable(c)) config = c;
    GrilleRDV->setVisible(false);
    Trace();
    GrilleRDV->setVisible(true);
}

// ---------------------------------------------------------------- hand-back to Molvex

void FrmEntree::menuAllerHisto_Click() {
    // The number is that of the appointment under the selection, read by its key at the click.
    std::optional<common::NumeroPatient> numero;
    if (menusSelection.presentActif && selection_.RefRDV)
        if (const auto rdv = carnet::LitRDV(*selection_.RefRDV)) numero = rdv->NumPatient;
    // No active appointment, a record that is gone and a record without a patient number all end
    // here, with nothing written.
    if (!numero) {
        msgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !\nActin Impossible à exécuter."), vbCritical,
               QStringLiteral("Action Impossible"));
        return;
    }
    // A refusal and a database error while writing lead to the same warning, which names the file.
    // Errors from the earlier read aren't caught here and go to ExecuteSansArret.
    bool envoye = false;
    try {
        envoye = carnet::EcritPatientRendu(*numero);
    } catch (const platform::db::DbError&) {
        envoye = false;
    }
    if (!envoye) {
        msgBox(QStringLiteral("Le patient n'a pas pu être transmis à Molvex : le fichier « %1 » ne peut pas "
                              "recevoir son numéro.")
                   .arg(common::BasesPoste::ChangePatient()),
               vbExclamation, QStringLiteral("Aller Historique Patient"));
        return;
    }
    // The window is minimised only once the number has been written, so a failure leaves the book
    // in front of the user. VientDevant recognises this state 1 and restores the window to 2.
    setWindowState(1);
}

// ---------------------------------------------------------------- presence

void FrmEntree::mnuPresent_Click() {
    if (!menusSelection.presentActif) return;
    // What the menu showed: the appointment in hand, its presence as ticked.
    carnet::RendezVous attendu = selection_;
    attendu.Present = menusSelection.presentCoche;
    // The expected appointment goes with the request so that a change made on another workstation
    // is detected. The result is the new presence, or empty when nothing was saved.
    const std::optional<bool> present = carnet::BasculePresent(attendu);
    if (!present) {
        msgBox(QStringLiteral("Ce rendez-vous a été supprimé ou modifié sur un autre poste : rien n'a été "
                              "enregistré. Le carnet est mis à jour."),
               vbExclamation, QStringLiteral("Présent"));
    } else {
        mnuPresent->setChecked(*present);
    }
    // Redraws in both cases: the new presence must appear, and after a refusal the book must show
    // what the other workstation wrote.
    RedessineVue();
}

// ---------------------------------------------------------------- refresh

int FrmEntree::msgBox(const QString& texte, int style, const QString& titre) {
    // A count rather than a flag, since one box can open over another. Timer events still arrive
    // while a box is open, and this count tells Timer1_Timer and VientDevant to leave the
    // selection alone.
    ++boitesOuvertes;
    // The destructor lowers the count after the answer is obtained, and also if an exception
    // leaves the function; a count left too high would keep VientDevant from taking in later
    // hand-overs.
    struct Ferme {
        int& n;
        ~Ferme() { --n; }
    } ferme{boitesOuvertes};
    return services().msgBox(texte, style, titre);
}

// Takes everything a redraw may change about the selection. The date is saved as the box's raw
// text, so it comes back identical even when it is empty.
FrmEntree::EtatSelection FrmEntree::sauveSelection() const {
    return {SelectionGrille, selection_, horaire_, txtNumJourEnCours->text(), ColonneJourTrace, menusSelection};
}

void FrmEntree::restaureSelection(const EtatSelection& e) {
    SelectionGrille = e.SelectionGrille;
    selection_ = e.selection;
    horaire_ = e.horaire;
    txtNumJourEnCours->setText(e.jour);
    ColonneJourTrace = e.ColonneJourTrace;
    // The menu state is put back before it is applied, so that the enabled commands match the
    // restored appointment and not the redrawn one.
    menusSelection = e.menus;
    appliqueMenusSelection();
}

void FrmEntree::Timer1_Timer() {
    if (boitesOuvertes == 0) {
        RedessineVue();
        return;
    }
    // With a box open, the code waiting for its answer still relies on the selected appointment.
    // The redraw refreshes the book, then the saved selection returns, so the answer applies to
    // the appointment the user was asked about.
    const EtatSelection e = sauveSelection();
    RedessineVue();
    restaureSelection(e);
}

// ---------------------------------------------------------------- called forward by Molvex

void FrmEntree::VientDevant() {
    // Before start-up succeeds there is nothing to bring up to date, and Demarre reads the
    // hand-over itself.
    if (!demarre) return;
    if (windowState() == 1) setWindowState(2);
    show();
    raise();
    activateWindow();
    // Under an open dialog nothing changes behind it (the add dialog reads the hand-over itself).
    if (boitesOuvertes > 0) return;
    ExecuteSansArret([this] {
        passation = carnet::LitPassation();
        // A hand-over without a patient clears the previous one; otherwise the patient from an
        // earlier call would still be proposed for the next appointment.
        transmis_ = passation.NumPatient
                        ? carnet::PatientTransmis{passation.NumPatient, passation.NomPatient, passation.PrenomPatient}
                        : carnet::PatientTransmis{};
        posePassation(passation.NumPatient);
        // The practitioner handed over is shown, as at the start.
        if (passation.NumPraticien) {
            // Codes are compared as numbers, so a difference in writing such as "07" and "7"
            // doesn't prevent the match.
            const qint64 voulu = passation.NumPraticien->toLongLong();
            for (int k = 0; k < mnuDocteur.count(); ++k)
                if (mnuDocteur(k) && mnuDocteur(k)->tag().toLongLong() == voulu) {
                    if (!mnuDocteur(k)->checked()) {
                        // Switching practitioner already redraws the view, so the return leaves
                        // the lambda at once. If the practitioner is already ticked, the break
                        // goes on to the empty-slot step instead.
                        mnuDocteur_Click(k);
                        return;
                    }
                    break;
                }
        }
        // An empty slot under the selection proposes the patient now handed over.
        if (!menusSelection.editer) OublieRDVSelection();
    });
}

}  // namespace appointments
