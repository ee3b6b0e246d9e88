/*
 * Runs the dental chart window: 32 tooth boxes, three lists sharing one place (acts,
 * initialisation, treatment plan) and the buttons of each. A loader fetches a view's acts, replays
 * their drawing calls on the boxes through the painters, then fills that view's list. The tooth
 * and the colour being drawn travel through the hidden text boxes NumeroDent and VarCouleur, so
 * they must be set before a picture load or a painter call. Drawings pile up on the boxes, so a
 * change of view first puts back the plain pictures, then draws the initialisation, then the acts
 * or the plan over it.
 */
#include "chart/PlanBouche.h"

#include "chart/Etat.h"
#include "chart/ImagesDents.h"
#include "chart/ImpressionPlanBouche.h"
#include "chart/VuesPlanBouche.h"
#include "chart/painters/CanevasBoite.h"
#include "chart/painters/Peintres.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/documents/Aide.h"
#include "common/documents/FichePatientTextes.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "common/programme/clsLogger.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <map>
#include <set>

using namespace platform::ui;
namespace chart {

using common::PatientOuvertOuMessage;

using common::EtatChemins;
using common::EtatDuCommun;
using common::EtatPraticien;
using common::ExecuteSansArret;
using common::FenetrePrincipale;
using common::VuePlanBouche;

using platform::Variant;

namespace {

// The back colour is the only record of a marked row: basculeMarque sets it and supprimeMarquees
// looks for it, so both must go on using this same value.
constexpr ColorNumber kJaune = 65535;
constexpr ColorNumber kBlanc = 16777215;

void trace(const QString& message, std::initializer_list<Variant> valeurs) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("PlanBouche"));
    common::EtatDuCommun.JournalAppli->IUPrint(2, message, valeurs);
}

std::optional<common::NumeroPatient> patientEnCours() { return common::NumeroPatientEnCours(); }

}  // namespace

// The 32 boxes as the painters' canvases.
class PlanBouche::Planche : public peintres::PlancheDents {
public:
    explicit Planche(PlanBouche& f) : f_(f) {}
    // Gives the painters the canvas of a tooth, made at the first request and kept. A number
    // without a box gives null.
    peintres::ToothCanvas* dent(int numero) override {
        PictureBox* b = f_.Dent(numero);
        if (!b) return nullptr;
        auto it = toiles_.find(numero);
        if (it == toiles_.end()) it = toiles_.emplace(numero, peintres::CanevasBoite(b)).first;
        return &it->second;
    }

private:
    PlanBouche& f_;
    // One canvas per tooth already asked for. The map must keep its elements in place when others
    // are added, since dent() hands out pointers into it; std::map does.
    std::map<int, peintres::CanevasBoite> toiles_;
};

// What the act windows reach of the chart while it is loaded.
class PlanBouche::Services : public common::ServicesPlanBouche {
public:
    explicit Services(PlanBouche& f) : f_(f) {}
    bool estOuvert() const override { return f_.isLoaded(); }
    QString plantritligne() const override { return f_.plantritligne->text(); }
    // The window is shown before anything is drawn, and Acte_Click puts the acts view in front
    // whichever view was there.
    void afficheActesEffectues() override {
        f_.show(vbModeless);
        f_.Acte_Click();
        f_.DebutProc();
    }
    void DebutInitialisation() override { f_.DebutInitialisation(); }
    // Adds the plan's drawings to what the boxes already show and refills the plan's list. It
    // neither resets the pictures nor changes the visible view; AffichePlanTraitement does both.
    void DebutTraitement() override {
        f_.show(vbModeless);
        f_.DebutTraitement();
    }

private:
    PlanBouche& f_;
};

// Builds the controls, then wires them. The canvases and the services keep a reference to this
// form, so neither may outlive it.
PlanBouche::PlanBouche()
    : Form(QStringLiteral("PlanBouche"), QStringLiteral("Plan Bouche"), 11760, 7900),
      planche_(std::make_unique<Planche>(*this)),
      services_(std::make_unique<Services>(*this)) {
    // The boxes are indexed by tooth number, not by position: the box of tooth 36 is Dent(36), and
    // the index received by Dent_Click is the tooth itself.
    for (const PlaceDent& p : PlacesDents()) {
        const QByteArray nom = "Dent";
        build({{Dent, nom.constData(), p.dent, QString(), p.left, p.top, p.width, p.height}});
    }
    // The three lists have the same rectangle, and several buttons also lie on one another
    // (Command6 on Command1, cmdSuppression2 on cmdSuppression). Only their visibility tells them
    // apart, so a control added here for one view must also be added to montreVue.
    build({
        {NumeroDent, "NumeroDent", QString(), 0, 0, 300, 285},
        {VarCouleur, "VarCouleur", QString(), 0, 0, 300, 285},
        {plantritligne, "plantritligne", QString(), 0, 0, 300, 285},
        {Label2, "Label2", QStringLiteral("Praticien :"), 9480, 5040, 1400, 255},
        {NumPrat, "NumPrat", QString(), 10920, 5010, 600, 285},
        {btn_initialisation, "btn_initialisation", QStringLiteral("Initialisation"), 480, 5280, 1695, 495},
        {btn_plantraitement, "btn_plantraitement", QStringLiteral("Plan de traitement"), 2880, 5280, 1695, 495},
        {btn_actes, "btn_actes", QStringLiteral("Actes"), 5280, 5280, 1695, 495},
        // Two lines high: a long name goes on to the second line rather than under the list.
        {Label1, "Label1", QString(), 7200, 5400, 4455, 510},
        {Label3, "Label3", QStringLiteral("ACTES"), 360, 6000, 4000, 255},
        {ListeACTE, "ListeACTE", QString(), 360, 6360, 9135, 1335},
        {ListeInitialisation, "ListeInitialisation", QString(), 360, 6360, 9135, 1335},
        {PlanTraite, "PlanTraite", QString(), 360, 6360, 9135, 1335},
        {Command6, "Command6", QStringLiteral("Acte"), 10320, 6120, 1095, 375},
        {Command1, "Command1", QStringLiteral("Acte"), 10320, 6120, 1095, 375},
        {Command4, "Command4", QStringLiteral("Acte"), 10320, 6600, 1095, 375},
        {cmdSuppression2, "cmdSuppression2", QStringLiteral("Supp."), 10320, 7080, 1095, 375},
        {cmdSuppression, "cmdSuppression", QStringLiteral("Supp."), 10320, 7080, 1095, 375},
    });
    buildMenus({
        {menuActe, "menuActe", QStringLiteral("&Quitter"), 0},
        {menuImprimer, "menuImprimer", QStringLiteral("&Imprimer"), 0},
        {menupointr, "menupointr", QStringLiteral("?"), 0},
        {menuaide, "menuaide", QStringLiteral("&Aide Contextuelle"), 1},
    });
    // These three boxes are working variables, not entry fields: the tooth being drawn, the colour
    // being drawn, and the plan line number that the act windows read through Services.
    for (TextBox* t : {NumeroDent, VarCouleur, plantritligne}) t->setVisible(false);
    plantritligne->setText(QStringLiteral("N°Ligne"));
    NumPrat->setEnabled(false);
    Label1->setCaption(QString());
    // Scale mode 3 counts in pixels, the unit of the tooth pictures and of the painters' shapes.
    // chargeImage also relies on it to size its white replacement picture.
    for (auto& [n, b] : Dent) {
        b->setBorderStyle(0);
        b->setScaleMode(3);
    }
    // Without a fixed column, column 0 is an ordinary cell, which basculeMarque can colour like
    // the others.
    for (FlexGrid* g : {ListeACTE, ListeInitialisation, PlanTraite}) {
        g->setFixedCols(0);
        g->setSelectionMode(flexSelectionByRow);
    }
    for (Control* c : std::initializer_list<Control*>{btn_initialisation, btn_plantraitement, btn_actes, Command4,
                                                      Command6, cmdSuppression2})
        c->setMousePointer(vbCustom);

    // Wires a click to a method of the form. Each handler runs inside ExecuteSansArret, as do the
    // two connections below made without this helper.
    auto sur = [this](Control* c, void (PlanBouche::*f)()) {
        connect(c, &Control::click, this, [this, f] { ExecuteSansArret([&] { (this->*f)(); }); });
    };
    sur(btn_actes, &PlanBouche::Acte_Click);
    sur(btn_initialisation, &PlanBouche::AfficheInitialisation);
    sur(btn_plantraitement, &PlanBouche::AffichePlanTraitement);
    sur(ListeInitialisation, &PlanBouche::ListeInitialisation_Click);
    sur(PlanTraite, &PlanBouche::PlanTraite_Click);
    sur(Command4, &PlanBouche::Command4_Click);
    sur(Command6, &PlanBouche::Command6_Click);
    sur(Command1, &PlanBouche::Command1_Click);
    sur(cmdSuppression, &PlanBouche::cmdSuppression_Click);
    sur(cmdSuppression2, &PlanBouche::cmdSuppression2_Click);
    sur(menuActe, &PlanBouche::menuActe_Click);
    sur(menuImprimer, &PlanBouche::menuImprimer_Click);
    sur(menuaide, &PlanBouche::menuaide_Click);
    connect(PlanTraite, &Control::dblClick, this, [this] { ExecuteSansArret([&] { PlanTraite_DblClick(); }); });
    Dent.on(&Control::click, this, [this](int i) { ExecuteSansArret([&] { Dent_Click(i); }); });
}

// The shared pointer is cleared only if it still designates this form's services, so that
// destroying one chart does not cut off another that has registered since.
PlanBouche::~PlanBouche() {
    if (EtatDuCommun.PlanBoucheActes == services_.get()) EtatDuCommun.PlanBoucheActes = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Window and views

void PlanBouche::onLoad() {
    // Each box starts with its plain picture.
    rechargeImages();
    chargementFenetre();
    // Registered last, once the pictures and the controls are in place, so that the act windows do
    // not reach a half-loaded chart.
    EtatDuCommun.PlanBoucheActes = services_.get();
}

// The form object can outlast its window, so the act windows lose their access here and not only
// in the destructor.
void PlanBouche::onUnload(int& /*cancel*/) {
    if (EtatDuCommun.PlanBoucheActes == services_.get()) EtatDuCommun.PlanBoucheActes = nullptr;
}

// Sets the background and the acts view's controls. The initialisation list and its two buttons
// are left as they are; it is montreVue that settles all the controls of the views.
void PlanBouche::chargementFenetre() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\plan_bouche.jpg"));
    ListeACTE->setVisible(true);
    Command4->setVisible(true);
    Label3->setCaption(QStringLiteral("ACTES"));
    for (Control* c : std::initializer_list<Control*>{PlanTraite, Command1, cmdSuppression}) c->setVisible(false);
    setScreenMousePointer(vbDefault);
}

void PlanBouche::montreVue(VuePlanBouche vue) {
    struct Vue {
        const char* titre;
        FlexGrid* grille;
        std::vector<Control*> boutons;
    };
    // The rows are reached by the numeric value of VuePlanBouche, so their order must follow that
    // of the enumeration. A view added there needs its row here.
    const Vue vues[] = {{"ACTES", ListeACTE, {Command4}},
                        {"INITIALISATION", ListeInitialisation, {Command6, cmdSuppression2}},
                        {"PLAN DE TRAITEMENT", PlanTraite, {Command1, cmdSuppression}}};
    const Vue& v = vues[static_cast<int>(vue)];
    Label3->setCaption(QString::fromUtf8(v.titre));
    // Goes through the controls of all three views, so those of the view being left are hidden in
    // the same pass as the new ones are shown.
    for (Control* c : std::initializer_list<Control*>{ListeACTE, ListeInitialisation, PlanTraite, Command4, Command6,
                                                      Command1, cmdSuppression2, cmdSuppression})
        c->setVisible(c == v.grille || std::find(v.boutons.begin(), v.boutons.end(), c) != v.boutons.end());
}

// The order matters: the plain pictures wipe the boxes, the initialisation is drawn first and the
// acts come over it. DebutProc being last, the header also ends up as the acts' own when they have
// one.
void PlanBouche::Acte_Click() {
    setScreenMousePointer(vbHourglass);
    montreVue(VuePlanBouche::Actes);
    chargementFenetre();
    rechargeImages();
    DebutInitialisation();
    DebutProc();
    setScreenMousePointer(vbDefault);
}

// Draws the initialisation alone on plain teeth; the acts carried out do not appear in this view.
void PlanBouche::AfficheInitialisation() {
    HourglassGuard sablier;
    montreVue(VuePlanBouche::Initialisation);
    rechargeImages();
    DebutInitialisation();
}

// The plan is drawn over the initialisation, without the acts carried out. Its list is the visible
// one, although DebutInitialisation refills the hidden initialisation list too.
void PlanBouche::AffichePlanTraitement() {
    HourglassGuard sablier;
    montreVue(VuePlanBouche::Traitement);
    rechargeImages();
    DebutInitialisation();
    DebutTraitement();
}

// Does not put the plain pictures back itself: that is done by onLoad when the form loads. The
// view is chosen after both loaders, which fill their lists whether visible or not.
void PlanBouche::Ouvre() {
    setScreenMousePointer(vbHourglass);
    show(vbModeless);
    DebutInitialisation();
    DebutProc();
    montreVue(VuePlanBouche::Actes);
    setScreenMousePointer(vbDefault);
}

void OuvrePlanBouche() {
    ExecuteSansArret([] { form<PlanBouche>().Ouvre(); });
}

// Builds the tooth numbers from quadrant and rank: q = 3 and k = 6 give 36. NumeroDent is left on
// 48, so a caller that draws afterwards must set its own tooth.
void PlanBouche::rechargeImages() {
    for (int q : {1, 2, 3, 4})
        for (int k = 1; k <= 8; ++k) {
            NumeroDent->setText(QString::number(q * 10 + k));
            chargeImage(QStringLiteral("Dents"));
        }
}

// A picture load: the tooth NumeroDent gets the picture of its state, and loses what was drawn on it.
void PlanBouche::chargeImage(const QString& etat) {
    // A text that is not a tooth number, or a tooth without a box, leaves the chart untouched.
    const auto dent = peintres::DentExacte(NumeroDent->text());
    if (!dent) return;
    PictureBox* boite = Dent(*dent);
    if (!boite) return;
    boite->cls();
    const QString fichier = FichierImageDent(etat, NumeroDent->text());
    // When the picture cannot be loaded, a white one of the box's size (at least 1 by 1 pixel)
    // takes its place, so the picture of the former state does not stay under the new drawings.
    if (!boite->setPicture(fichier)) {
        QImage blanc(qMax(1, int(boite->scaleWidth())), qMax(1, int(boite->scaleHeight())), QImage::Format_RGB32);
        blanc.fill(Qt::white);
        boite->setPicture(blanc);
        // insert().second is true only the first time a file name comes in, so a missing picture
        // is logged once and not at each change of view.
        if (EtatDuPlanBouche.ImagesSignalees.insert(fichier).second)
            trace(QStringLiteral("Image de dent illisible"), {Variant(fichier)});
    }
}

// ---------------------------------------------------------------------------------------------
// Loaders

void PlanBouche::DebutProc() { charge(VuePlanBouche::Actes); }
void PlanBouche::DebutInitialisation() { charge(VuePlanBouche::Initialisation); }
void PlanBouche::DebutTraitement() { charge(VuePlanBouche::Traitement); }

// Common path of the three loaders. It draws over what the boxes hold, so callers wanting a clean
// chart call rechargeImages first. Without a patient, the loading function receives an empty
// optional.
void PlanBouche::charge(VuePlanBouche vue) {
    NumPrat->setText(common::CodePratEnCours());
    const VuePlanBoucheChargee v = ChargeVuePlanBouche(vue, patientEnCours());
    // A view without a header leaves the former caption in place.
    if (v.entete) Label1->setCaption(*v.entete);
    for (const ActePlanBouche& a : v.actes) {
        if (!a.dessins.anomalie.isEmpty())
            trace(QStringLiteral("Acte non dessiné"),
                  {Variant(a.NumActe), Variant(a.TypeActe), Variant(a.NumerosDent), Variant(a.dessins.anomalie)});
        // An act that is not in colour leaves VarCouleur as it was, so its painters receive the
        // colour of an earlier act.
        if (a.dessins.enCouleur) VarCouleur->setText(a.VarCouleur);
        for (const AppelDessin& d : a.dessins.appels) {
            NumeroDent->setText(d.NumeroDent);
            // A picture load wipes the box, so within the list of calls it has to come before the
            // shapes meant to stay on that tooth.
            if (d.appel.startsWith(QLatin1String("ChargeImage"))) {
                appelle(d.appel);
                continue;
            }
            // A name that matches no painter gives an empty entry and the call is passed over
            // without a trace. Of the painters' results, only a refused colour is acted on.
            const peintres::Entree e = peintres::EntreeParNom(d.appel);
            if (e && e(*planche_, NumeroDent->text(), VarCouleur->text()) == peintres::Resultat::CouleurRefusee) {
                // The act is skipped; the next acts are drawn.
                trace(QStringLiteral("Couleur refusée"), {Variant(a.NumActe), Variant(VarCouleur->text())});
                // Leaves the calls of this act only. Shapes it drew before the refusal stay on the
                // chart.
                break;
            }
        }
    }
    // The list is filled once the view is loaded. LitGrillePlanBouche is given the view alone, so
    // the choice of patient or tooth is made by the call that comes before it, here as in
    // Dent_Click.
    remplitGrille(vue);
}

// Turns the name of a picture call into the picture folder of that state. The names must match
// exactly; another name beginning with "ChargeImage" changes nothing.
void PlanBouche::appelle(const QString& appel) {
    static const std::map<QString, QString> etats = {
        {QStringLiteral("ChargeImageBridges"), QStringLiteral("Bridges")},
        {QStringLiteral("ChargeImageExtractions"), QStringLiteral("Extractions")},
        {QStringLiteral("ChargeImageImplants"), QStringLiteral("Implants")},
        {QStringLiteral("ChargeImageAgenesie"), QString::fromUtf8("Agénésie")},
        {QStringLiteral("ChargeImageIncluses"), QStringLiteral("Incluses")}};
    const auto it = etats.find(appel);
    if (it != etats.end()) chargeImage(it->second);
}

// The acts list is also the answer for a value outside the enumeration, so the result is not null.
FlexGrid* PlanBouche::grille(VuePlanBouche vue) const {
    switch (vue) {
        case VuePlanBouche::Initialisation: return ListeInitialisation;
        case VuePlanBouche::Traitement: return PlanTraite;
        case VuePlanBouche::Actes: break;
    }
    return ListeACTE;
}

void PlanBouche::remplitGrille(VuePlanBouche vue) {
    const GrillePlanBouche g = LitGrillePlanBouche(vue);
    FlexGrid* grille = this->grille(vue);
    // The layout first (the view takes the columns' widths as they come), then the texts in one go.
    grille->setRows(1);
    grille->clear();
    grille->setCols(int(g.largeurs.size()));
    grille->setFixedCols(0);
    grille->setRows(1 + int(g.lignes.size()));
    grille->setFormatString(g.format);
    // In a FlexGrid the format string can set column widths along with the headings, so the widths
    // wanted are applied after it.
    for (int c = 0; c < int(g.largeurs.size()); ++c) grille->setColWidth(c, g.largeurs[std::size_t(c)]);
    // Redrawing is held back while the cells are written and must be turned on again afterwards,
    // or the list would not show its new texts.
    grille->setRedraw(false);
    for (int r = 0; r < int(g.lignes.size()); ++r)
        for (int c = 0; c < g.lignes[std::size_t(r)].size() && c < grille->cols(); ++c)
            grille->setTextMatrix(r + 1, c, g.lignes[std::size_t(r)][c]);
    grille->setRedraw(true);
}

// The dispatchers.
#define DISPATCHEUR(nom) \
    void PlanBouche::nom() { peintres::nom(*planche_, NumeroDent->text(), VarCouleur->text()); }
// Each of these methods hands the painter of the same name the tooth and colour held in NumeroDent
// and VarCouleur, so both boxes must be filled before the call. The painter's result is dropped
// here, unlike in charge.
DISPATCHEUR(Richmond)
DISPATCHEUR(Tenon)
DISPATCHEUR(Couronne)
DISPATCHEUR(Obturation1face)
DISPATCHEUR(Obturation3face)
DISPATCHEUR(Composite1faced)
DISPATCHEUR(Composite1faceg)
DISPATCHEUR(Composite1facec)
DISPATCHEUR(Obturation2face)
#undef DISPATCHEUR

// ---------------------------------------------------------------------------------------------
// Tooth filter and marks

void PlanBouche::Dent_Click(int index) {
    // Narrows the visible list to the clicked tooth. The view is deduced from the list on show, so
    // this must be read before the lists are hidden below. With no list on show the click does
    // nothing.
    VuePlanBouche vue;
    if (PlanTraite->visible())
        vue = VuePlanBouche::Traitement;
    else if (ListeInitialisation->visible())
        vue = VuePlanBouche::Initialisation;
    else if (ListeACTE->visible())
        vue = VuePlanBouche::Actes;
    else
        return;
    montreVue(vue);
    // The lists stay hidden while the content is replaced. If there is no patient they remain so,
    // and choosing a view with its button brings one back.
    for (FlexGrid* g : {ListeACTE, ListeInitialisation, PlanTraite}) g->setVisible(false);
    const auto patient = patientEnCours();
    if (!patient) {
        services().msgBox(QStringLiteral("Erreur de récupération du Patient !\nVeuillez relancer Molvex."), vbCritical,
                          QStringLiteral("Erreur"));
        return;
    }
    NumPrat->setText(common::CodePratEnCours());
    // Filters the list only: the teeth keep their drawings. Choosing the view again reloads it for
    // the whole mouth.
    if (const auto entete = FiltreVuePlanBouche(vue, patient, QString::number(index))) Label1->setCaption(*entete);
    remplitGrille(vue);
    grille(vue)->setVisible(true);
}

// Reverses the mark of the current row. Column 0 decides for the whole row: if it is yellow the
// given columns turn white, otherwise they turn yellow, so they cannot get out of step.
void PlanBouche::basculeMarque(FlexGrid* g, std::initializer_list<int> colonnes) {
    const int r = g->row();
    // Refuses the header and a row number past the end: with one fixed row, row 0 is never marked
    // by a click.
    if (r < g->fixedRows() || r >= g->rows()) return;
    const ColorNumber c = g->model()->cell(r, 0).back == kJaune ? kBlanc : kJaune;
    for (int col : colonnes)
        if (col < g->cols()) g->model()->setBack(r, col, c);
}

// Column 0 must stay in these lists, since it is the one read back to know whether a row is
// marked.
void PlanBouche::ListeInitialisation_Click() { basculeMarque(ListeInitialisation, {0, 1, 2, 3, 4}); }
void PlanBouche::PlanTraite_Click() { basculeMarque(PlanTraite, {0, 1, 2, 3, 4, 8}); }

// ---------------------------------------------------------------------------------------------
// Act entry and deletion

// Each "Acte" button writes a line of the current patient: with none open (none chosen, or one deleted
// on another workstation), it is told and nothing opens.
void PlanBouche::Command4_Click() {
    // The service is tested first: when no act window service is registered, the button does
    // nothing and the patient message is not shown either.
    if (!EtatDuCommun.ActesPourPlanBouche || !PatientOuvertOuMessage()) return;
    EtatDuCommun.ActesPourPlanBouche->OuvreActe();
}
void PlanBouche::Command6_Click() {
    if (!EtatDuCommun.ActesPourPlanBouche || !PatientOuvertOuMessage()) return;
    // Same path as Command1_Click; only the code handed over differs, "PB" from the initialisation
    // view and "PT" from the treatment plan.
    EtatDuCommun.ActesPourPlanBouche->OuvreLignePlan(QStringLiteral("PB"));
}
void PlanBouche::Command1_Click() {
    if (!EtatDuCommun.ActesPourPlanBouche || !PatientOuvertOuMessage()) return;
    EtatDuCommun.ActesPourPlanBouche->OuvreLignePlan(QStringLiteral("PT"));
}

void PlanBouche::PlanTraite_DblClick() {
    const int r = PlanTraite->row();
    // An empty plan (the header alone) opens nothing.
    if (r < PlanTraite->fixedRows() || r >= PlanTraite->rows() || !EtatDuCommun.ActesPourPlanBouche) return;
    if (!PatientOuvertOuMessage()) return;
    // Column 7 holds the line number. It is stored before the act window opens, because that
    // window can fetch it through Services::plantritligne.
    plantritligne->setText(PlanTraite->textMatrix(r, 7));
    EtatDuCommun.ActesPourPlanBouche->OuvreActeDuPlan(PlanTraite->textMatrix(r, 1), PlanTraite->textMatrix(r, 4));
}

// Gathers the line numbers of the yellow rows and deletes them in one call. With nothing marked,
// the call is still made with an empty list.
void PlanBouche::supprimeMarquees(VuePlanBouche vue, FlexGrid* g) {
    std::vector<long long> numeros;
    for (int r = 0; r < g->rows(); ++r) {
        if (g->model()->cell(r, 0).back != kJaune) continue;
        // A marked row without a line number (the header) is passed over.
        if (const auto n = Variant(g->textMatrix(r, 7).trimmed()).tryLong();
            n && !g->textMatrix(r, 7).trimmed().isEmpty())
            numeros.push_back(*n);
    }
    SupprimeLignesPlanBouche(vue, numeros);
}

// The view is reloaded after the deletion, from plain pictures, because a shape already drawn
// cannot be taken off a tooth by itself. The reload also refills the list without the deleted
// lines.
void PlanBouche::cmdSuppression_Click() {
    supprimeMarquees(VuePlanBouche::Traitement, PlanTraite);
    AffichePlanTraitement();
}

void PlanBouche::cmdSuppression2_Click() {
    supprimeMarquees(VuePlanBouche::Initialisation, ListeInitialisation);
    AfficheInitialisation();
}

// ---------------------------------------------------------------------------------------------
// Menus

void PlanBouche::menuActe_Click() { unload(); }

// Prints the patient sheet with the chart's picture. Answering no comes back to the acts view
// without printing, which leaves the user time to make the screen capture.
void PlanBouche::menuImprimer_Click() {
    if (services().msgBox(QStringLiteral("Avez vous appuyez sur la touche Imprime Ecran ?"), vbYesNo | vbQuestion,
                          QStringLiteral("Astuce")) != vbYes) {
        Acte_Click();
        return;
    }
    // The sheet is printed for the current patient as stored now.
    if (!PatientOuvertOuMessage()) return;
    const auto patient = patientEnCours();
    // When the current patient cannot be recorded for printing, the record is emptied, so that the
    // sheet does not carry the details of a patient printed earlier.
    if (!patient || !common::EnregistrePatientAImprimer(*patient)) common::VidePatientAImprimer();
    const auto textes = common::LitTextesFichePatient(common::CodePratEnCours());
    if (!EtatPraticien.PratWord) {
        services().msgBox(QStringLiteral("La fiche patient n'a pas été imprimée : le praticien n'utilise pas le "
                                         "traitement de texte."),
                          vbOKOnly | vbInformation, QStringLiteral("Message"));
        // The chart closes on this path as it does after a print, successful or not. Only the
        // answer no and the absence of an open patient leave it on screen.
        unload();
        return;
    }
    // Whatever image is on the clipboard is taken, with no check that it shows the chart.
    QImage image = services().clipboardImage();
    if (image.isNull()) {
        // No capture on the clipboard: the chart as it shows itself.
        image = grab().toImage();
        trace(QStringLiteral("Presse-papiers sans image : image de la fenêtre"), {});
    }
    QString erreur;
    bool imprime;
    {
        // The braces end the hourglass as soon as the printing returns, before the message boxes
        // appear.
        HourglassGuard sablier;
        imprime = ImprimeFichePlanBouche(textes, image, &erreur);
    }
    // Three outcomes: success is announced, a failure with a text shows that text, and a failure
    // with an empty text stays silent because the print has already told the user.
    if (imprime)
        services().msgBox(QStringLiteral("Opération effectuée avec succés !"), vbOKOnly, QStringLiteral("Message"));
    else if (!erreur.isEmpty())
        services().msgBox(QStringLiteral("La fiche patient n'a pas été imprimée.\n") + erreur, vbOKOnly | vbExclamation,
                          QStringLiteral("Erreur"));
    unload();
}

// The chart's guide at its start when the practitioner works with the word processor, the help
// contents otherwise (common/documents/Aide.h).
void PlanBouche::menuaide_Click() { common::OuvreAide(common::GuideUtilisateur::PlanBouche); }

}  // namespace chart
