#include "appointments/FrmEntree.h"

#include "appointments/Absents.h"
#include "appointments/Creneaux.h"
#include "appointments/Etat.h"
#include "appointments/dialogues/FrmAPropos.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/dialogues/FrmDateImpression.h"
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

#include "common/Bases.h"
#include "common/ErreurBase.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

#include <QLocale>
#include <QFontMetrics>
#include <QSet>
#include <QTableView>
#include <cmath>

namespace appointments {

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;
using common::ExecuteSansArret;

using namespace platform::ui;
using carnet::Configuration;

namespace {

// The day view shows one selection: that of the grid last selected in; the other grid keeps its own
// selection unshown.
void MontreSelectionJour(FlexGrid* active, FlexGrid* autre) {
    active->setHighLight(flexHighlightAlways);
    autre->setHighLight(flexHighlightNever);
}

constexpr ColorNumber kGris = 0xA0A0A0;       // RGB(160, 160, 160): out of hours and time labels
constexpr ColorNumber kGrisClair = 0xF0F0F0;  // RGB(240, 240, 240): text of the time labels
constexpr ColorNumber kBlanc = 0xFFFFFF;
constexpr ColorNumber kRouge = 0x0000FF;

QLocale francais() { return QLocale(QLocale::French, QLocale::France); }

}  // namespace

FrmEntree* FrmEntreeCourante() { return EtatDuCarnet.CarnetOuvert; }

FrmEntree::~FrmEntree() {
    if (EtatDuCarnet.CarnetOuvert == this) EtatDuCarnet.CarnetOuvert = nullptr;
}

FrmEntree::FrmEntree() : Form(QStringLiteral("FrmEntree"), QStringLiteral("Carnet de rendez-vous"), 15360, 11520) {
    EtatDuCarnet.CarnetOuvert = this;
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

    txtNumJourEnCours->setVisible(false);
    txtUnPatientMolvex->setVisible(false);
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
    menuFaut->setVisible(false);

    connect(BtnSuivant, &Control::click, this, [this] { ExecuteSansArret([this] { BtnSuivant_Click(); }); });
    connect(BtnPrecedent, &Control::click, this, [this] { ExecuteSansArret([this] { BtnPrecedent_Click(); }); });
    connect(BtnAujourdhui, &Control::click, this, [this] { ExecuteSansArret([this] { BtnAujourdhui_Click(); }); });
    connect(BtnRafraichir, &Control::click, this, [this] { ExecuteSansArret([this] { BtnRafraichir_Click(); }); });
    connect(GrilleRDV, &FlexGrid::selChange, this, [this] { GrilleRDV_SelChange(); });
    connect(GrilleRDV, &Control::click, this, [this] { GrilleRDV_Click(); });
    connect(GrilleRDV, &Control::mouseUp, this, [this](int button, int, double, double) {
        if (button == 2) mnupatient->popup();
    });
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
    mnuDocteur.on(&Control::click, this, [this](int i) { ExecuteSansArret([this, i] { mnuDocteur_Click(i); }); });
    mnuFauteuil.on(&Control::click, this, [this](int i) { ExecuteSansArret([this, i] { mnuFauteuil_Click(i); }); });
    connect(mnuPresent, &Control::click, this, [this] { ExecuteSansArret([this] { mnuPresent_Click(); }); });
    Timer1->setInterval(65535);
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

QDate FrmEntree::jourEnCours() const {
    return QDate::fromString(txtNumJourEnCours->text(), QStringLiteral("dd/MM/yyyy"));
}

void FrmEntree::setJourEnCours(const QDate& d) { txtNumJourEnCours->setText(d.toString(QStringLiteral("dd/MM/yyyy"))); }

void FrmEntree::onLoad() {
    // A database that fails during the start-up is told; the window stays, empty, and only
    // "&Quitter" acts.
    ExecuteSansArret([this] { Demarre(); });
}

void FrmEntree::appliqueMenusPraticien() {
    for (std::size_t k = 0; k < etat.mnuDocteur.size(); ++k) {
        Menu* m = mnuDocteur.load(int(k));
        m->setCaption(etat.mnuDocteur[k].caption);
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
        m->setTag(QString::number(etat.mnuFauteuil[k].fauteuil));
        m->setChecked(etat.mnuFauteuil[k].checked);
        m->setVisible(true);
    }
    menuFaut->setVisible(etat.menuFautVisible);
    setCaption(etat.caption);
    StatusBar1->setPanelText(2, etat.panneau2);
}

void FrmEntree::Demarre() {
    // Folders: without a folder setting the book has nothing to open and ends without a word.
    const std::optional<common::ReglageChemins> reglage = carnet::LitCheminsCarnet();
    if (!reglage || reglage->LeChemin.trimmed().isEmpty()) {
        (registry() ? *registry() : forms()).endProgram(0);
        return;
    }
    CheminProgramme = reglage->LeChemin;
    CheminDonnees = reglage->CheminBase;
    CheminFichiers = reglage->CheminBase + QStringLiteral("\\Fichiers");

    for (const QString& base : {common::Bases::CarnetRDV(), common::Bases::Param()}) {
        if (!platform::fs::fileExists(base)) {
            services().msgBox(
                QStringLiteral("Le fichier « %1 » est introuvable : le carnet de rendez-vous ne peut pas s'ouvrir.")
                    .arg(base),
                vbCritical, QStringLiteral("Erreur"));
            return;
        }
    }
    const QString refus = carnet::MetAJourCarnet();
    if (!refus.isEmpty()) {
        services().msgBox(refus, vbCritical, QStringLiteral("Erreur"));
        return;
    }

    passation = carnet::LitPassation();
    if (passation.patient) {
        transmis_ = {passation.NumPatient, passation.NomPatient, passation.PrenomPatient};
        selection_.NumPatient = QString::number(passation.NumPatient);
        txtUnPatientMolvex->setText(QString::number(passation.NumPatient));
    }
    const auto praticiens = carnet::LitPraticiens();
    std::optional<QString> num = passation.NumPraticien;
    std::vector<carnet::ConfigEnregistree> configs;
    // The practitioner is settled first (a number without a practitioner gives the first one).
    etat = carnet::CalculeDemarrage(praticiens, num, {}, std::nullopt, QDate::currentDate());
    configs = carnet::LitConfigsPraticien(etat.NumPraticienRDV);
    Configuration usine;
    std::optional<Configuration> usineLue;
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
    GrilleRDV->setCols(config.NbJoursAffiches + 2);
    GrilleRDV->setCol(std::max(1, carnet::ColonneJour(config, carnet::Jour(etat.jourEnCours))));
    GrilleRDV->setRow(1);
    demarre = true;
    for (Menu* m : {mnuRafraichir, mnuJour, mnusemaine, menuAllerHisto, mnuAPropos, mnuRubrique}) m->setEnabled(true);
    BtnMois->setEnabled(true);
    activeDialogues();
    Timer1->setEnabled(true);
    if (etat.configParDefaut)
        services().msgBox(carnet::MessageAucuneConfiguration(), vbExclamation, QStringLiteral("Configuration"));
    Trace();
}

// ---------------------------------------------------------------- week grid

void FrmEntree::Trace() {
    if (!demarre) return;
    setScreenMousePointer(vbHourglass);
    FlexGridModel* m = GrilleRDV->model();
    GrilleRDV->setRedraw(false);
    m->clear();
    OublieBlocs(GrilleRDV);
    const int R = carnet::NbLignes(config);
    const int C = config.NbJoursAffiches + 2;
    GrilleRDV->setRows(R);
    GrilleRDV->setCols(C);
    for (int c : {0, C - 1}) {
        m->setAlign(0, c, flexAlignCenterCenter);
        m->setBack(0, c, kGris);
        m->setFore(0, c, kGrisClair);
        m->setText(0, c, QStringLiteral("Heure"));
    }
    AfficheDate();
    for (int r = 1; r < R; ++r) {
        const QString t = carnet::LibelleLigne(config.HeureMatinDebut, config.IntervalleMinutes, r);
        for (int c : {0, C - 1}) {
            m->setAlign(r, c, flexAlignCenterCenter);
            m->setBack(r, c, kGris);
            m->setFore(r, c, kGrisClair);
            m->setText(r, c, t);
        }
    }
    for (int r = carnet::LigneDejeuner1(config); r <= carnet::LigneDejeuner2(config); ++r)
        for (int c = 1; c <= config.NbJoursAffiches && c < C - 1; ++c) m->setBack(r, c, kGris);
    JourSemaineCourant[0] = carnet::Jour(jourEnCours());
    for (int d = 1; d <= 7; ++d) {
        const int k = carnet::ColonneJour(config, d);
        if (k <= 0 || k >= C - 1) continue;
        for (int r : carnet::LignesGrisees(config, config.JoursGrises[std::size_t(d - 1)])) m->setBack(r, k, kGris);
    }
    AfficheRDV();
    placeBande();
    GrilleRDV->setRedraw(true);
    termineTrace();
    setScreenMousePointer(vbDefault);
}

void FrmEntree::termineTrace() {
    // The user's selection stays as it was: what lies under it in the week drawn is found again.
    // A selection the new grid no longer holds goes back to the first cell.
    if (!VueSemaine) return;
    GrilleRDV_SelChange();
}

void FrmEntree::AfficheDate() {
    const QDate jour = jourEnCours();
    JourSemaineCourant[0] = carnet::Jour(jour);
    const QDate lundi = carnet::LundiDe(jour);
    FlexGridModel* m = GrilleRDV->model();
    for (int w = 1; w <= 7; ++w) {
        const int c = carnet::ColonneJour(config, w);
        if (c <= 0 || c >= GrilleRDV->cols() - 1) continue;
        m->setBack(0, c, carnet::CouleurJour(w));
        m->setFore(0, c, kBlanc);
        m->setAlign(0, c, flexAlignCenterCenter);
        m->setText(0, c, francais().toString(lundi.addDays(w - 1), QStringLiteral("dddd dd MMM")));
    }
    StatusBar1->setPanelText(4, francais().toString(jour, QStringLiteral("dd MMM yyyy")));
}

void FrmEntree::ErazeGrilleRDV() {
    OublieBlocs(GrilleRDV);
    FlexGridModel* m = GrilleRDV->model();
    for (int c = 1; c <= GrilleRDV->cols() - 2; ++c)
        for (int r = 1; r <= GrilleRDV->rows() - 2; ++r) {
            m->setText(r, c, QString());
            if (m->cell(r, c).back != kGris) {
                m->setBack(r, c, -1);
                m->setFore(r, c, -1);
            }
            m->setPicture(r, c, QImage());
        }
}

void FrmEntree::AfficheRDV() {
    const QDate lundi = carnet::LundiDe(jourEnCours());
    const auto rdvs = carnet::LitRendezVous(lundi, lundi.addDays(6), NumPraticienRDV, config.FauteuilEnCours.toInt());
    for (const carnet::RendezVous& r : rdvs) {
        const int a = carnet::Jour(r.Date1);
        const int col = carnet::ColonneJour(config, a);
        if (col <= 0) continue;
        ColonneJourTrace = col;
        AfficheFourchette(GrilleRDV, r.Date1, col,
                          carnet::PremiereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureDebut),
                          carnet::DerniereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureFin), a, r);
    }
}

QImage FrmEntree::piece(const QString& morceau, int jour) {
    static QHash<QString, QImage> cache;  // sans remise : the program's picture files, as read
    QSet<QString>& signales = EtatDuCarnet.PiecesSignalees;
    const QString fichier = carnet::FichierPiece(CheminProgramme, morceau, jour);
    if (auto it = cache.find(fichier); it != cache.end()) return *it;
    QImage img(platform::fs::nativePath(fichier));
    if (img.isNull()) {
        if (!signales.contains(fichier)) {
            signales.insert(fichier);
            qWarning("Image de rendez-vous introuvable : %s", qUtf8Printable(fichier));
        }
        return img;  // not cached: a picture installed meanwhile shows at the next redraw
    }
    cache.insert(fichier, img);
    return img;
}

void FrmEntree::AfficheFourchette(FlexGrid* g, const QDate& jourBloc, int colonne, int premiere, int derniere, int jour,
                                  const carnet::RendezVous& rdv) {
    const auto pieces = carnet::PiecesBloc(premiere, derniere, g->rows() - 1);
    if (pieces.empty()) return;
    FlexGridModel* m = g->model();
    for (const carnet::Piece& p : pieces) {
        m->cellRef(p.ligne, colonne).pictureAlign = 1;
        m->setPicture(p.ligne, colonne, piece(p.morceau, jour));
    }
    const int premiereDessinee = pieces.front().ligne;
    Bloc b{g, colonne, {}, carnet::TexteBloc(rdv.Nom, rdv.Prenom, rdv.Description), false};
    for (const carnet::Piece& p : pieces) b.lignes.push_back(p.ligne);
    if (rdv.Present) {
        for (const carnet::Piece& p : pieces) {
            m->setBack(p.ligne, colonne, carnet::CouleurJour(jour));
            m->setFore(p.ligne, colonne, kBlanc);
        }
    } else {
        b.enRetard = carnet::EnRetard(jourBloc, m->text(premiereDessinee, 0), services().now());
    }
    blocs.push_back(std::move(b));
    RepartitTexte(blocs.back());
}

void FrmEntree::RepartitTexte(const Bloc& b) {
    // The text over the block's rows when one row is too narrow for it; a late appointment's text is
    // red wherever it lies. Until the window is on screen its columns have no width of their own: the
    // text stays whole on the first row, and is laid out when the window shows.
    FlexGridModel* m = b.grille->model();
    for (int r : b.lignes)
        if (!m->valid(r, b.colonne)) return;  // a grid laid out anew since
    QTableView* v = b.grille->view();
    const int vc = b.colonne - b.grille->fixedCols();
    const QFontMetrics fm(v->font());
    const CellPicture& image = b.grille->model()->cell(b.lignes.front(), b.colonne).picture;
    const int largeur = (vc >= 0 ? v->columnWidth(vc) : 0) - (image.isNull() ? 0 : image.image().width()) - 12;
    const QStringList textes =
        isVisible() ? carnet::RepartitTexteBloc(b.texte, int(b.lignes.size()), largeur,
                                                [&](const QString& t) { return fm.horizontalAdvance(t); })
                    : QStringList{b.texte};
    for (std::size_t k = 0; k < b.lignes.size(); ++k) {
        const bool porte = k < std::size_t(textes.size());
        m->setText(b.lignes[k], b.colonne, porte ? textes[qsizetype(k)] : QString());
        if (b.enRetard) m->setFore(b.lignes[k], b.colonne, porte ? kRouge : -1);
    }
}

void FrmEntree::OublieBlocs(FlexGrid* g) {
    std::erase_if(blocs, [g](const Bloc& b) { return b.grille == g; });
}

// ---------------------------------------------------------------- chair day view

void FrmEntree::TraceGrilleChaise(FlexGrid* g, const Configuration& c) {
    FlexGridModel* m = g->model();
    m->clear();
    OublieBlocs(g);
    g->setCols(2);
    g->setRows(
        int(carnet::MaxInt(double(carnet::Minutes(c.HeureMatinDebut, c.HeureApresMidiFin)) / c.IntervalleMinutes)) + 2);
    m->setAlign(0, 0, flexAlignCenterCenter);
    m->setText(0, 0, QStringLiteral("Heure"));
    for (int r = 1; r < g->rows(); ++r) {
        m->setAlign(r, 0, flexAlignCenterCenter);
        m->setText(r, 0, carnet::LibelleLigne(c.HeureMatinDebut, c.IntervalleMinutes, r));
    }
}

QString FrmEntree::EnTeteJour() const {
    return francais().toString(jourEnCours(), QStringLiteral("dddd dd MMMM")) + QString(7, QLatin1Char(' '));
}

void FrmEntree::AfficheDate2Et3(const QString& gauche, const QString& droite) {
    const QString jour = EnTeteJour();
    GrilleRDV02->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV02->model()->setText(0, 1, gauche.isEmpty() ? QString() : jour + QStringLiteral("Fauteuil ") + gauche);
    GrilleRDV03->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV03->model()->setText(0, 1, droite.isEmpty() ? QString() : jour + QStringLiteral("Fauteuil ") + droite);
    StatusBar1->setPanelText(4, francais().toString(jourEnCours(), QStringLiteral("dd MMM yyyy")));
}

void FrmEntree::AfficheRDV_2(const Configuration& c, FlexGrid* g) {
    const QDate jour = jourEnCours();
    for (const carnet::RendezVous& r : carnet::LitRendezVous(jour, jour, NumPraticienRDV, c.FauteuilEnCours.toInt()))
        AfficheFourchette(g, r.Date1, 1, carnet::PremiereLigne(c.HeureMatinDebut, c.IntervalleMinutes, r.HeureDebut),
                          carnet::DerniereLigne(c.HeureMatinDebut, c.IntervalleMinutes, r.HeureFin),
                          carnet::Jour(r.Date1), r);
}

void FrmEntree::AffichageParJour(int position) {
    setScreenMousePointer(vbHourglass);
    GrilleRDV02->setVisible(false);
    GrilleRDV03->setVisible(false);
    const auto configs = carnet::LitConfigsPraticien(NumPraticienRDV);
    const int n = int(configs.size());
    if (n >= 1) {
        int premier = n == 2 ? 0 : qBound(0, position, n - 1);
        int second = n == 2 ? 1 : (premier < n - 1 ? premier + 1 : 0);
        const Configuration& gauche = configs[std::size_t(premier)].config;
        TraceGrilleChaise(GrilleRDV02, gauche);
        if (n == 1) {
            // One chair: it alone, on the left; the right grid stays empty.
            GrilleRDV03->model()->clear();
            OublieBlocs(GrilleRDV03);
            GrilleRDV03->setRows(2);
            GrilleRDV03->setCols(2);
            AfficheDate2Et3(gauche.FauteuilEnCours, QString());
            AfficheRDV_2(gauche, GrilleRDV02);
        } else {
            const Configuration& droite = configs[std::size_t(second)].config;
            TraceGrilleChaise(GrilleRDV03, droite);
            AfficheDate2Et3(gauche.FauteuilEnCours, droite.FauteuilEnCours);
            AfficheRDV_2(gauche, GrilleRDV02);
            AfficheRDV_2(droite, GrilleRDV03);
        }
    }
    GrilleRDV02->setVisible(true);
    GrilleRDV03->setVisible(true);
    setScreenMousePointer(vbDefault);
}

// ---------------------------------------------------------------- buttons and layout

void FrmEntree::deplaceSemaine(const QDate& d) {
    if (!demarre) return;
    setScreenMousePointer(vbHourglass);
    setJourEnCours(d);
    GrilleRDV->setRedraw(false);
    AfficheDate();
    ErazeGrilleRDV();
    AfficheRDV();
    GrilleRDV->setRedraw(true);
    termineTrace();
    setScreenMousePointer(vbDefault);
}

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

void FrmEntree::placeBande() {
    const double SW = scaleWidth(), SH = scaleHeight();
    if (SH > 1200) {
        GrilleRDV->move(0, 0, int(SW), int(SH - 1200));
        const int C = GrilleRDV->cols();
        if (C > 1) {
            const std::vector<int> l = carnet::LargeursSemaine(GrilleRDV->width(), C);
            for (int c = 0; c < C; ++c) GrilleRDV->setColWidth(c, l[std::size_t(c)]);
        }
    }
    const int H = GrilleRDV->height();
    const int b = int(SW * 13.5 / 100);
    Frame1->move(50, H + 80, int(SW * 41 / 100 + 350), 735);
    Frame4->move(50, H + 80, int(SW * 41 / 100 + 350), 735);
    BtnPrecedent->move(150, H + 320, b, 375);
    BtnAujourdhui->move(BtnPrecedent->width() + 250, H + 320, b, 375);
    BtnSuivant->move(BtnAujourdhui->width() + BtnPrecedent->width() + 350, H + 320, b, 375);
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
        const int w2g = int((SW - 120) / 2);
        GrilleRDV02->move(0, 0, w2g, int(SH - 1200));
        GrilleRDV03->move(GrilleRDV02->width() + 120, 0, w2g, int(SH - 1200));
        const std::array<int, 2> l = carnet::LargeursJour(GrilleRDV02->width());
        for (FlexGrid* g : {GrilleRDV02, GrilleRDV03}) {
            g->setColWidth(0, l[0]);
            g->setColWidth(1, l[1]);
        }
    }
    for (Control* c :
         {static_cast<Control*>(BtnPrecedent), static_cast<Control*>(BtnAujourdhui), static_cast<Control*>(BtnSuivant),
          static_cast<Control*>(BtnPrecedent2), static_cast<Control*>(BtnAujourdhui2),
          static_cast<Control*>(BtnSuivant2), static_cast<Control*>(BtnRafraichir), static_cast<Control*>(BtnMois),
          static_cast<Control*>(BtnQuitter)})
        c->zOrder(0);
    // New column widths: the blocks' texts laid again over their rows.
    for (const Bloc& b : blocs) RepartitTexte(b);
}

// ---------------------------------------------------------------- selection

int FrmEntree::PremiereLigneSelection(const FlexGrid* g) { return std::min(g->row(), g->rowSel()); }
int FrmEntree::DerniereLigneSelection(const FlexGrid* g) { return std::max(g->row(), g->rowSel()); }
int FrmEntree::PremiereColonneSelection(const FlexGrid* g) { return std::min(g->col(), g->colSel()); }
int FrmEntree::DerniereColonneSelection(const FlexGrid* g) { return std::max(g->col(), g->colSel()); }

void FrmEntree::CalculeSelection() {
    std::tie(selection_.HeureDebut, selection_.HeureFin) = carnet::HeuresSelection(
        config.HeureMatinDebut, config.IntervalleMinutes, SelectionGrille[0], SelectionGrille[1]);
    JourSemaineCourant[0] = carnet::Jour(jourEnCours());
    if (!VueSemaine) return;
    if (const auto jour = carnet::JourDeColonne(jourEnCours(), config, SelectionGrille[2])) {
        ColonneJourTrace = SelectionGrille[2];
        setJourEnCours(*jour);
    }
}

void FrmEntree::CalculeSelectionApresMidi() {
    std::tie(selection_.HeureDebut, selection_.HeureFin) = carnet::HeuresSelection(
        config.HeureApresMidiDebut, config.IntervalleMinutes, SelectionGrille[0], SelectionGrille[1]);
}

void FrmEntree::ChercheRDVSelection() {
    std::vector<carnet::RendezVous> rdvs;
    try {
        const QDate jour = jourEnCours();
        rdvs = carnet::LitRendezVous(jour, jour, NumPraticienRDV, config.FauteuilEnCours.toInt());
    } catch (const platform::db::DbError& e) {
        // Told once; the slot is then taken as empty.
        common::AfficheErreurBase(e);
        rdvs.clear();
    }
    const QTime S = QTime(selection_.HeureDebut.hour(), selection_.HeureDebut.minute());
    const QTime E = QTime(selection_.HeureFin.hour(), selection_.HeureFin.minute());
    const int i = carnet::RDVSousSelection(rdvs, S, E);
    const carnet::RendezVous* rdv = i >= 0 ? &rdvs[std::size_t(i)] : nullptr;
    if (!rdv) {
        OublieRDVSelection();
        return;
    }
    menusSelection = carnet::CalculeMenus(rdv, etat.ConfigPraticienTrouvee);
    appliqueMenusSelection();
    const carnet::RendezVous r = *rdv;
    selection_ =
        carnet::SelectionDeRDV(r, NumPraticienRDV, config.FauteuilEnCours.toInt(), selection_.HoraireProfessionnel);
    if (r.HeureDebut == S && r.HeureFin == E) return;
    if (!VueSemaine) return;  // the day grids never move their selection
    const int premiere = carnet::PremiereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureDebut);
    const int derniere = carnet::DerniereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureFin);
    // Reaching beyond the grid, or onto its closing row, which no selection may hold: the
    // selection stays as made.
    if (premiere < 1 || derniere > GrilleRDV->rows() - 2) return;
    // Onto the whole appointment; each move runs the selection rules again.
    GrilleRDV->setColSel(ColonneJourTrace);
    GrilleRDV->setRow(premiere);
    GrilleRDV->setRowSel(derniere);
}

void FrmEntree::OublieRDVSelection() {
    menusSelection = carnet::CalculeMenus(nullptr, etat.ConfigPraticienTrouvee);
    appliqueMenusSelection();
    // An empty slot proposes the patient handed over by Molvex, while one is pending, and never the
    // patient of the appointment selected before.
    selection_ = carnet::SelectionLibre(jourEnCours(), selection_.HeureDebut, selection_.HeureFin, NumPraticienRDV,
                                        config.FauteuilEnCours.toInt(), selection_.HoraireProfessionnel,
                                        txtUnPatientMolvex->text());
}

void FrmEntree::AfficheSelection() {
    const carnet::RDVSelectionne& s = selection_;
    StatusBar1->setPanelText(3, carnet::TextePanneau3(s.HeureDebut, s.HeureFin));
    StatusBar1->setPanelText(4, francais().toString(jourEnCours(), QStringLiteral("dd MMM yyyy")));
    StatusBar1->setPanelText(1, carnet::TextePanneau1(s.Nom, s.Prenom, s.Description));
    mnuLettre->setEnabled(menusSelection.lettre);
}

void FrmEntree::resetSelection(FlexGrid* g) {
    g->setCol(1);
    g->setRow(1);
    g->setColSel(1);
    g->setRowSel(1);
    SelectionGrille = {PremiereLigneSelection(g), DerniereLigneSelection(g), PremiereColonneSelection(g),
                       DerniereColonneSelection(g)};
    CalculeSelection();
    ChercheRDVSelection();
    AfficheSelection();
}

void FrmEntree::GrilleRDV_SelChange() {
    if (!VueSemaine || !demarre) return;
    FlexGrid* g = GrilleRDV;
    SelectionGrille = {PremiereLigneSelection(g), DerniereLigneSelection(g), PremiereColonneSelection(g),
                       DerniereColonneSelection(g)};
    const auto [haut, bas, gauche, droite] = SelectionGrille;
    if (gauche != droite) {
        resetSelection(g);
        msgBox(QStringLiteral("Vous ne pouvez pas sélectionner plusieurs colonnes !"), vbOKOnly,
               QStringLiteral("Erreur de sélection !"));
        return;
    }
    if (haut == 0 || gauche == 0 || gauche == g->cols() - 1) {
        resetSelection(g);
        return;
    }
    if (bas == g->rows() - 1) {
        // The closing row cannot be booked: the selection is pulled up one row (the anchor too
        // when it lies on that row).
        if (g->row() == g->rows() - 1) {
            const int fin = g->rowSel();
            g->setRow(g->rows() - 2);
            if (fin < g->rows() - 2) g->setRowSel(fin);
        } else
            g->setRowSel(g->rowSel() - 1);
        return;  // the move ran the rules on the new selection
    }
    ExecuteSansArret([this] {
        CalculeSelection();
        selection_.HoraireProfessionnel =
            carnet::HoraireProf(config, carnet::Jour(jourEnCours()), selection_.HeureDebut, selection_.HeureFin);
        ChercheRDVSelection();
        AfficheSelection();
    });
}

void FrmEntree::GrilleRDV_Click() {
    const carnet::RDVSelectionne& s = selection_;
    if (!s.Nom.isEmpty())
        GrilleRDV->setToolTipText(carnet::InfoBulleRDV(s.HeureDebut, s.HeureFin, s.Nom, s.Prenom, s.Description));
}

// ---------------------------------------------------------------- morning and afternoon day view

std::optional<Configuration> FrmEntree::configJour() const {
    const auto configs = carnet::LitConfigsPraticien(NumPraticienRDV);
    if (configs.empty()) return std::nullopt;
    return configs.front().config;
}

namespace {
void traceDemiJournee(FlexGrid* g, const QTime& debut, const QTime& fin, int intervalle) {
    g->setCols(2);
    g->setRows(int(carnet::MaxInt(double(carnet::Minutes(debut, fin)) / intervalle)) + 2);
    FlexGridModel* m = g->model();
    m->setAlign(0, 0, flexAlignCenterCenter);
    m->setText(0, 0, QStringLiteral("Heure"));
    for (int r = 1; r < g->rows(); ++r) {
        m->setAlign(r, 0, flexAlignCenterCenter);
        m->setText(r, 0, carnet::LibelleLigne(debut, intervalle, r));
    }
}
}  // namespace

void FrmEntree::TraceGrille2Et3Jour() {
    setScreenMousePointer(vbHourglass);
    GrilleRDV02->model()->clear();
    GrilleRDV03->model()->clear();
    OublieBlocs(GrilleRDV02);
    OublieBlocs(GrilleRDV03);
    // A practitioner without a configuration of his own gets the grids of the configuration in
    // force, as his appointments are placed with it.
    const Configuration c = configJour().value_or(config);
    traceDemiJournee(GrilleRDV02, c.HeureMatinDebut, c.HeureMatinFin, c.IntervalleMinutes);
    traceDemiJournee(GrilleRDV03, c.HeureApresMidiDebut, c.HeureApresMidiFin, c.IntervalleMinutes);
    setScreenMousePointer(vbDefault);
}

void FrmEntree::AfficheDate2_3() {
    const QString jour = EnTeteJour();
    GrilleRDV02->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV02->model()->setText(0, 1, jour + QStringLiteral("Matin"));
    GrilleRDV03->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV03->model()->setText(0, 1, jour + QStringLiteral("Après-midi"));
    StatusBar1->setPanelText(4, francais().toString(jourEnCours(), QStringLiteral("dd MMM yyyy")));
}

void FrmEntree::AfficheRDVJourMatin() {
    // Every chair's appointments of the day; a practitioner without a configuration of his own
    // places them with the configuration in force.
    const Configuration c = configJour().value_or(config);
    const QDate jour = jourEnCours();
    for (const carnet::RendezVous& r : carnet::LitRendezVous(jour, jour, NumPraticienRDV, carnet::kTousFauteuils))
        AfficheFourchette(
            GrilleRDV02, r.Date1, 1, carnet::PremiereLigne(c.HeureMatinDebut, c.IntervalleMinutes, r.HeureDebut),
            carnet::DerniereLigne(c.HeureMatinDebut, c.IntervalleMinutes, r.HeureFin), carnet::Jour(r.Date1), r);
}

void FrmEntree::AfficheRDVJourApresMidi() {
    const Configuration c = configJour().value_or(config);
    const QDate jour = jourEnCours();
    for (const carnet::RendezVous& r : carnet::LitRendezVous(jour, jour, NumPraticienRDV, carnet::kTousFauteuils))
        AfficheFourchette(
            GrilleRDV03, r.Date1, 1, carnet::PremiereLigne(c.HeureApresMidiDebut, c.IntervalleMinutes, r.HeureDebut),
            carnet::DerniereLigne(c.HeureApresMidiDebut, c.IntervalleMinutes, r.HeureFin), carnet::Jour(r.Date1), r);
}

void FrmEntree::AffichageJournee() {
    GrilleRDV->setVisible(false);
    GrilleRDV02->model()->clear();
    GrilleRDV03->model()->clear();
    OublieBlocs(GrilleRDV02);
    OublieBlocs(GrilleRDV03);
    GrilleRDV02->setVisible(true);
    GrilleRDV03->setVisible(true);
    Frame4->setVisible(true);
    for (Control* b : {static_cast<Control*>(BtnPrecedent2), static_cast<Control*>(BtnSuivant2),
                       static_cast<Control*>(BtnAujourdhui2)})
        b->setVisible(true);
    Frame1->setVisible(false);
    for (Control* b :
         {static_cast<Control*>(BtnPrecedent), static_cast<Control*>(BtnSuivant), static_cast<Control*>(BtnAujourdhui)})
        b->setVisible(false);
    if (!menuFaut->visible()) {
        TraceGrille2Et3Jour();
        AfficheDate2_3();
        AfficheRDVJourMatin();
        AfficheRDVJourApresMidi();
    } else {
        for (int k = 0; k < mnuFauteuil.count(); ++k)
            if (mnuFauteuil(k) && mnuFauteuil(k)->checked()) {
                AffichageParJour(k);
                break;
            }
    }
    placeBande();
    RecalculeSelectionJour();
}

void FrmEntree::RecalculeSelectionJour() {
    // Whatever brought the day view (the view switched, another day, another practitioner, a redraw),
    // the appointment in hand is the one under the selection on the day shown, never one of the view
    // left: the patient menu, the status bar and the dialogs follow.
    FlexGrid* g = grilleJour ? grilleJour : GrilleRDV02;
    MontreSelectionJour(g, g == GrilleRDV02 ? GrilleRDV03 : GrilleRDV02);
    if (g->rows() < 3) {
        OublieRDVSelection();
        AfficheSelection();
        return;
    }
    const int dernier = g->rows() - 2;
    const int haut = qBound(1, PremiereLigneSelection(g), dernier);
    SelectionGrille[0] = haut;
    SelectionGrille[1] = qBound(haut, DerniereLigneSelection(g), dernier);
    ExecuteSansArret([this, g] {
        if (menuFaut->visible()) ChargeConfigChaise(g);
        TraiteSelectionJour(g);
    });
}

void FrmEntree::TraiteSelectionJour(FlexGrid* g) {
    if (g == GrilleRDV02 || menuFaut->visible())
        CalculeSelection();
    else
        CalculeSelectionApresMidi();
    ChercheRDVSelection();
    AfficheSelection();
}

void FrmEntree::RedessineVue() {
    if (!demarre) return;
    if (VueSemaine) {
        GrilleRDV->setVisible(false);
        Trace();
        GrilleRDV->setVisible(true);
    } else {
        GrilleRDV02->setVisible(false);
        GrilleRDV03->setVisible(false);
        AffichageJournee();
        GrilleRDV02->setVisible(true);
        GrilleRDV03->setVisible(true);
    }
}

void FrmEntree::BtnJour_Click() {
    if (!demarre) return;
    VueSemaine = false;
    setJourEnCours(services().now().date());
    RechargerConfigJour = -1;
    AffichageJournee();
}

void FrmEntree::BtnSemaine_Click() {
    if (!demarre) return;
    setScreenMousePointer(vbHourglass);
    VueSemaine = true;
    GrilleRDV02->setVisible(false);
    GrilleRDV03->setVisible(false);
    GrilleRDV->setVisible(true);
    Frame1->setVisible(true);
    for (Control* b :
         {static_cast<Control*>(BtnPrecedent), static_cast<Control*>(BtnSuivant), static_cast<Control*>(BtnAujourdhui)})
        b->setVisible(true);
    Frame4->setVisible(false);
    for (Control* b : {static_cast<Control*>(BtnPrecedent2), static_cast<Control*>(BtnSuivant2),
                       static_cast<Control*>(BtnAujourdhui2)})
        b->setVisible(false);
    // Back with the practitioner's default configuration.
    for (int k = 0; k < mnuDocteur.count(); ++k)
        if (mnuDocteur(k) && mnuDocteur(k)->checked()) {
            mnuDocteur_Click(k);
            break;
        }
    setScreenMousePointer(vbDefault);
}

void FrmEntree::BtnSuivant2_Click() {
    setJourEnCours(jourEnCours().addDays(1));
    AffichageJournee();
}

void FrmEntree::BtnPrecedent2_Click() {
    setJourEnCours(jourEnCours().addDays(-1));
    AffichageJournee();
}

void FrmEntree::BtnAujourdhui2_Click() {
    setJourEnCours(services().now().date());
    AffichageJournee();
}

// ---------------------------------------------------------------- practitioner and chair

void FrmEntree::mnuDocteur_Click(int index) {
    Menu* item = mnuDocteur(index);
    if (!item || !demarre) return;
    // The item stands for the practitioner whose code it keeps.
    const QString code = item->tag();
    const auto praticiens = carnet::LitPraticiens();
    const auto configs = carnet::LitConfigsPraticien(code);
    Configuration usine;
    std::optional<Configuration> usineLue;
    if (carnet::ChargeConfiguration(QStringLiteral("Défaut"), -2, code, usine)) usineLue = usine;
    carnet::EtatDemarrage nouveau = carnet::CalculeDemarrage(praticiens, code, configs, usineLue, jourEnCours());
    nouveau.jourEnCours = jourEnCours();
    const Configuration precedente = config;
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
    GrilleRDV->setVisible(false);
    Trace();
    GrilleRDV->setVisible(true);
}

void FrmEntree::mnuFauteuil_Click(int index) {
    if (!demarre || !mnuFauteuil(index)) return;
    for (int k = 0; k < mnuFauteuil.count(); ++k)
        if (mnuFauteuil(k)) mnuFauteuil(k)->setChecked(k == index);
    if (!VueSemaine) {
        RechargerConfigJour = -1;
        AffichageJournee();
        return;
    }
    const int fauteuil = mnuFauteuil(index)->tag().toInt();
    Configuration c = config;
    bool charge = false;
    for (const carnet::ConfigEnregistree& e : carnet::LitConfigsPraticien(NumPraticienRDV))
        if (e.Fauteuil == fauteuil) {
            charge = carnet::ChargeConfiguration(e.NomConfig, fauteuil, NumPraticienRDV, c);
            break;
        }
    if (!charge) charge = carnet::ChargeConfiguration(QStringLiteral("Défaut"), -2, NumPraticienRDV, c);
    if (charge && carnet::ConfigurationUtilisable(c)) config = c;
    GrilleRDV->setVisible(false);
    Trace();
    GrilleRDV->setVisible(true);
}

// ---------------------------------------------------------------- hand-back to Molvex

void FrmEntree::menuAllerHisto_Click() {
    // The number is that of the appointment under the selection, read by its key at the click.
    std::optional<qint64> numero;
    if (menusSelection.presentActif && selection_.RefRDV > 0) numero = carnet::LitNumPatientRDV(selection_.RefRDV);
    if (!numero || *numero == 0) {
        msgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !\nActin Impossible à exécuter."), vbCritical,
               QStringLiteral("Action Impossible"));
        return;
    }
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
    setWindowState(1);
}

// ---------------------------------------------------------------- presence

void FrmEntree::mnuPresent_Click() {
    if (!menusSelection.presentActif) return;
    carnet::RendezVous attendu;
    attendu.RefRDV = selection_.RefRDV;
    attendu.Nom = selection_.Nom;
    attendu.Prenom = selection_.Prenom;
    attendu.HeureDebut = selection_.HeureDebut;
    attendu.HeureFin = selection_.HeureFin;
    attendu.Present = menusSelection.presentCoche;
    const std::optional<bool> present = carnet::BasculePresent(attendu);
    if (!present) {
        msgBox(QStringLiteral("Ce rendez-vous a été supprimé ou modifié sur un autre poste : rien n'a été "
                              "enregistré. Le carnet est mis à jour."),
               vbExclamation, QStringLiteral("Présent"));
    } else {
        mnuPresent->setChecked(*present);
    }
    RedessineVue();
}

// ---------------------------------------------------------------- refresh

int FrmEntree::msgBox(const QString& texte, int style, const QString& titre) {
    ++boitesOuvertes;
    struct Ferme {
        int& n;
        ~Ferme() { --n; }
    } ferme{boitesOuvertes};
    return services().msgBox(texte, style, titre);
}

FrmEntree::EtatSelection FrmEntree::sauveSelection() const {
    return {SelectionGrille, selection_, txtNumJourEnCours->text(), ColonneJourTrace, menusSelection};
}

void FrmEntree::restaureSelection(const EtatSelection& e) {
    SelectionGrille = e.SelectionGrille;
    selection_ = e.selection;
    txtNumJourEnCours->setText(e.jour);
    ColonneJourTrace = e.ColonneJourTrace;
    menusSelection = e.menus;
    appliqueMenusSelection();
}

void FrmEntree::Timer1_Timer() {
    if (boitesOuvertes == 0) {
        RedessineVue();
        return;
    }
    const EtatSelection e = sauveSelection();
    RedessineVue();
    restaureSelection(e);
}

// ---------------------------------------------------------------- day grids' selection

void FrmEntree::GrilleJour_SelChange(FlexGrid* g) {
    if (VueSemaine || !demarre || g->rows() < 3) return;
    SelectionGrille[0] = PremiereLigneSelection(g);
    SelectionGrille[1] = DerniereLigneSelection(g);
    grilleJour = g;
    MontreSelectionJour(g, g == GrilleRDV02 ? GrilleRDV03 : GrilleRDV02);
    if (g == GrilleRDV02 && g->row() == 1) return;
    if (SelectionGrille[1] == g->rows() - 1) {
        // The closing row cannot be booked: pulled up one row (the anchor too when it lies there).
        if (g->row() == g->rows() - 1) {
            const int fin = g->rowSel();
            g->setRow(g->rows() - 2);
            if (fin < g->rows() - 2) g->setRowSel(fin);
        } else if (g->rowSel() != 0) {
            g->setRowSel(g->rowSel() - 1);
        }
        AfficheSelection();
        return;
    }
    ExecuteSansArret([this, g] { TraiteSelectionJour(g); });
}

void FrmEntree::ChargeConfigChaise(FlexGrid* g) {
    const int valeur = g == GrilleRDV02 ? 0 : 1;
    if (!menuFaut->visible() || RechargerConfigJour == valeur) return;
    // The grid's chair is the last character of its header.
    const QString entete = g->model()->text(0, 1);
    if (!entete.isEmpty()) {
        const int fauteuil = entete.right(1).toInt();
        for (const carnet::ConfigEnregistree& e : carnet::LitConfigsPraticien(NumPraticienRDV))
            if (e.Fauteuil == fauteuil) {
                Configuration c = config;
                if (carnet::ChargeConfiguration(e.NomConfig, fauteuil, NumPraticienRDV, c) &&
                    carnet::ConfigurationUtilisable(c))
                    config = c;
                break;
            }
    }
    RechargerConfigJour = valeur;
}

void FrmEntree::GrilleJour_MouseUp(FlexGrid* g, int button) {
    ChargeConfigChaise(g);
    if (button == 2) mnupatient->popup();
}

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
    if (selection_.HoraireProfessionnel == 2) {
        const auto choix = ouvreBoite<FrmQuelHoraire>(this);
        selection_.HoraireProfessionnel = choix->horaire;
        if (!choix->ok) return;
    }
    if (!ouvreAjout(selection_)) return;
    HourglassGuard sablier;
    RedessineVue();
}

bool FrmEntree::ouvreAjout(carnet::RDVSelectionne s) {
    FrmAjouter::Ouverture o;
    // The patient current in Molvex now is offered, and goes to the row unless another is chosen.
    ExecuteSansArret([&] {
        const carnet::Passation p = carnet::LitPassation();
        if (!p.patient) return;
        transmis_ = {p.NumPatient, p.NomPatient, p.PrenomPatient};
        s.NumPatient = QString::number(p.NumPatient);
        o.transmisCourant = true;
    });
    o.selection = s;
    o.intervalle = config.IntervalleMinutes;
    o.transmis = transmis_;
    const auto r = ouvreBoite<FrmAjouter>(o, this);
    transmis_.Num = r->numTransmis;
    if (r->passationUtilisee) oubliePassation();
    return r->ajoute;
}

void FrmEntree::oubliePassation() { txtUnPatientMolvex->setText(QString()); }

// The appointment under the selection still exists; told and redrawn when it is gone.
bool FrmEntree::rdvToujoursLa() {
    if (carnet::LitRDV(selection_.RefRDV)) return true;
    msgBox(QStringLiteral("Ce rendez-vous n'existe plus : il a été supprimé sur un autre poste. Le carnet est "
                          "mis à jour."),
           vbExclamation, QStringLiteral("Rendez-vous introuvable"));
    RedessineVue();
    return false;
}

void FrmEntree::mnuEditer_Click() {
    if (!demarre || !menusSelection.editer || !rdvToujoursLa()) return;
    const auto r = ouvreBoite<FrmEditer>(selection_, config.IntervalleMinutes, this);
    if (r->transmisOublie) transmis_.Num = 0;
    if (r->passationUtilisee) oubliePassation();
    if (!r->redessine) return;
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
        if (*patientChoisi) transmis_.Num = 0;
    });
    sur(mnuRDVlibre, [this] { mnuRDVlibre_Click(); });
    sur(mnuImprimer, [this] { mnuImprimer_Click(); });
}

void FrmEntree::mnuImprimer_Click() {
    ouvreBoite<FrmDateImpression>(services().now().date(), NumPraticienRDV, FauteuilEnCours().toInt(),
                                  StatusBar1->panelText(2), etat.PratWordRDV);
}

void FrmEntree::mnuRDVlibre_Click() {
    const auto creneau = ouvreBoite<FrmRDVlibre>(config, NumPraticienRDV, FauteuilEnCours().toInt());
    if (!creneau->has_value()) return;
    const FrmRDVlibre::Creneau& c = **creneau;
    // The add dialog on that day and range: a found slot lies in the working hours and belongs to
    // nobody yet. The book then shows that day, whether the add was made or not.
    setJourEnCours(c.jour);
    transmis_.Num = 0;
    ouvreAjout(carnet::SelectionLibre(c.jour, c.debut, c.fin, NumPraticienRDV, FauteuilEnCours().toInt(), 1,
                                      QStringLiteral("0")));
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

void FrmEntree::mnuLettre_Click() {
    if (!menusSelection.lettre) return;
    // The appointment's own day and patient, read by its key: never the day on screen.
    const std::optional<carnet::RDVLu> rdv = carnet::LitRDV(selection_.RefRDV);
    if (!rdv) {
        rdvToujoursLa();
        return;
    }
    QString erreur;
    QString fait;
    {
        HourglassGuard sablier;
        fait = carnet::EditeLettreRDV(carnet::Lettre::Annulation, NumPraticienRDV.trimmed().toLongLong(),
                                      common::LitNumeroPatient(rdv->NumPatient).value_or(0),
                                      rdv->Date1.toString(QStringLiteral("dd/MM/yyyy")), &erreur);
    }
    if (fait.isEmpty())
        msgBox(QStringLiteral("La lettre d'annulation n'a pas pu être écrite : ") + erreur, vbOKOnly | vbExclamation,
               QStringLiteral("Lettre d'Annulation"));
}

// ---------------------------------------------------------------- called forward by Molvex

void FrmEntree::VientDevant() {
    if (!demarre) return;
    if (windowState() == 1) setWindowState(2);
    show();
    raise();
    activateWindow();
    // Under an open dialog nothing changes behind it (the add dialog reads the hand-over itself).
    if (boitesOuvertes > 0) return;
    ExecuteSansArret([this] {
        passation = carnet::LitPassation();
        transmis_ = passation.patient
                        ? carnet::PatientTransmis{passation.NumPatient, passation.NomPatient, passation.PrenomPatient}
                        : carnet::PatientTransmis{};
        txtUnPatientMolvex->setText(passation.patient ? QString::number(passation.NumPatient) : QString());
        // The practitioner handed over is shown, as at the start.
        if (passation.NumPraticien) {
            const qint64 voulu = passation.NumPraticien->toLongLong();
            for (int k = 0; k < mnuDocteur.count(); ++k)
                if (mnuDocteur(k) && mnuDocteur(k)->tag().toLongLong() == voulu) {
                    if (!mnuDocteur(k)->checked()) {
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
