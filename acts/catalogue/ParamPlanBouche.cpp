/*
 * Edits, for one of three views, the drawing kind and colour attached to an act code and the
 * colour attached to a material. vue_ selects the view, and ChangeMode() empties the entry fields
 * when it is set. The code box drives AfficheRegle(), which shows the rule and keeps its stored
 * line in regleLue_, with the code it was read for in codeLu_; btn_go_Click() hands that line to
 * the save. The material half has its own pair, Matieres_Click() to show and btn_go2_Click() to
 * save. Until a save, the colours exist only as the background of their boxes.
 */
#include "acts/catalogue/ParamPlanBouche.h"

#include "acts/catalogue/ParamPlanBoucheRegles.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace acts {

using common::EtatChemins;
using common::ExecuteSansArret;
using common::VuePlanBouche;

namespace {
// Stands for a code or material without a stored rule; both colour boxes start with it and return
// to it after a save.
constexpr ColorNumber kRouge = common::kCouleurAucunePlanBouche;
}  // namespace

// Actes leaves the switch and shares the final return, so the function gives a title for a value
// outside the three cases too.
QString LibelleModePlanBouche(VuePlanBouche vue) {
    switch (vue) {
        case VuePlanBouche::Initialisation: return QStringLiteral("INITIALISATION");
        case VuePlanBouche::Traitement: return QStringLiteral("PLAN DE TRAITEMENT");
        case VuePlanBouche::Actes: break;
    }
    return QStringLiteral("ACTES");
}

ParamPlanBouche::ParamPlanBouche()
    : Form(QStringLiteral("ParamPlanBouche"), QStringLiteral("Paramétrage Plan Bouche"), 9480, 7785) {
    build({{Label18, "Label18", QStringLiteral("Paramétrage des Actes"), 240, 120, 8880, 375},
           {Label17, "Label17", QStringLiteral("ACTES"), 240, 600, 8880, 495},
           {Btn_Acte, "Btn_Acte", QStringLiteral("Actes"), 480, 1260, 2520, 480},
           {btn_iniyialisation, "btn_iniyialisation", QStringLiteral("Initialisation"), 3480, 1260, 2520, 480},
           {btn_plandetraitement, "btn_plandetraitement", QStringLiteral("Plan de traitement"), 6480, 1260, 2520, 480},
           {Label1, "Label1", QStringLiteral("Code Acte :"), 480, 2100, 2400, 285},
           {ListActe, "ListActe", QString(), 2940, 2040, 2520, 315},
           {Label3, "Label3", QStringLiteral("Type d'actes :"), 480, 2580, 2400, 285},
           {TypeActe, "TypeActe", QString(), 2940, 2520, 2520, 315},
           {Label2, "Label2", QStringLiteral("Couleur Sélectionnée : :"), 480, 3060, 2400, 285},
           {CouleurChoisie, "CouleurChoisie", QString(), 2940, 3000, 1200, 375},
           {btn_changecoul1, "btn_changecoul1", QStringLiteral("Couleur..."), 4320, 3000, 1140, 375},
           {TousPrat, "TousPrat", QString(), 480, 3600, 255, 255},
           {Label16, "Label16", QStringLiteral("Appliquez à tous les praticiens"), 840, 3600, 3600, 285},
           {btn_go, "btn_go", QStringLiteral("Enregistrer l'acte"), 6300, 2520, 2760, 600},
           {Label4, "Label4", QStringLiteral("Matières : "), 480, 4620, 2400, 285},
           {Matieres, "Matières", QString(), 2940, 4560, 2520, 315},
           {CodeMat, "CodeMat", QString(), 5580, 4560, 540, 315},
           {Label5, "Label5", QStringLiteral("Couleur Sélectionnée :"), 480, 5100, 2400, 285},
           {CouleurChoisie2, "CouleurChoisie2", QString(), 2940, 5040, 1200, 375},
           {btn_changecoul2, "btn_changecoul2", QStringLiteral("Couleur..."), 4320, 5040, 1140, 375},
           {btn_go2, "btn_go2", QStringLiteral("Enregistrer la matière"), 6300, 4560, 2760, 600},
           {Label19, "Label19", QStringLiteral("Fermer"), 3840, 6480, 1800, 600}});
    setBackColor(0x008080FF);
    setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    for (Label* l : {Label18, Label17, Label1, Label2, Label3, Label4, Label5, Label16}) l->setBackStyle(0);
    Label17->setFontSize(18);
    Label17->setFontBold(true);
    Label17->setAlignment(vbCenter);
    Label18->setAlignment(vbCenter);
    for (Label* b : {Btn_Acte, btn_iniyialisation, btn_plandetraitement, btn_changecoul1, btn_changecoul2, btn_go,
                     btn_go2, Label19}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    // These boxes only display: the colours come from the colour dialog or a stored rule, the
    // material code from Matieres_Click().
    for (TextBox* s : {CouleurChoisie, CouleurChoisie2, CodeMat}) s->setLocked(true);
    // Style 0 accepts typing, so a code that is not in the list can be looked up as well.
    ListActe->setStyle(0);
    // A kind of drawing may also be typed: it is stored as typed. The material is chosen, never typed.
    TypeActe->setStyle(0);
    Matieres->setStyle(2);
    for (const QString& t : common::TypesActesPlanBouche()) TypeActe->addItem(t);
    for (const QString& m : common::LibellesMatieresPlanBouche()) Matieres->addItem(m);
    CouleurChoisie->setBackColor(kRouge);
    CouleurChoisie2->setBackColor(kRouge);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The connection keeps its own copy of f, because the parameter no longer exists when the
    // click comes.
    auto clic = [this](Control* c, std::function<void()> f) {
        connect(c, &Control::click, this, [f] { ExecuteSansArret(f); });
    };
    clic(Btn_Acte, [this] { ChangeMode(VuePlanBouche::Actes); });
    clic(btn_iniyialisation, [this] { ChangeMode(VuePlanBouche::Initialisation); });
    clic(btn_plandetraitement, [this] { ChangeMode(VuePlanBouche::Traitement); });
    clic(btn_changecoul1, [this] { btn_changecoul1_Click(); });
    clic(btn_changecoul2, [this] { btn_changecoul2_Click(); });
    clic(btn_go, [this] { btn_go_Click(); });
    clic(btn_go2, [this] { btn_go2_Click(); });
    clic(Matieres, [this] { Matieres_Click(); });
    // A click on the list counts as a pick, without comparing the text.
    clic(ListActe, [this] { AfficheRegle(true); });
    // Each change of the text looks the code up again, so regleLue_ and codeLu_ follow the box
    // while a code is being typed.
    connect(ListActe, &ComboBox::change, this, [this] {
        // Picking a code changes the text too: the text of the selected entry is a pick.
        const int i = ListActe->listIndex();
        // If the selected entry reads "A1" and the box "A12", the two differ, so the change is
        // taken as typing even though an index is still set.
        const bool choisi = i >= 0 && ListActe->list(i) == ListActe->text();
        ExecuteSansArret([&] { AfficheRegle(choisi); });
    });
    connect(Label19, &Control::click, this, [this] { unload(); });
}

void ParamPlanBouche::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\param_plan_bouche.jpg"));
    // The blank entry lets the user return to no code by picking. It is added outside the guarded
    // read, so it is there even if reading the codes fails.
    ListActe->addItem(QString());
    ExecuteSansArret([&] {
        for (const QString& c : LitCodesPlanBouche(common::CodePratEnCours())) ListActe->addItem(c);
    });
}

void ParamPlanBouche::ChangeMode(VuePlanBouche vue) {
    // Set before the code box is emptied, because that change can run AfficheRegle(), which must
    // already use the new view.
    vue_ = vue;
    Label17->setCaption(LibelleModePlanBouche(vue));
    ListActe->setText(QString());
    ListActe->setFocus();
    CouleurChoisie->setBackColor(kRouge);
    // The material fields are reset here because AfficheRegle() deals with the act code's kind and
    // colour alone.
    CouleurChoisie2->setBackColor(kRouge);
    TypeActe->setListIndex(-1);
    Matieres->setListIndex(-1);
    CodeMat->setText(QString());
}

// Shows the rule of the code in the box for the current view and practitioner. choisi tells a
// picked code from typed text: in Initialisation or Traitement, picking one code without a rule
// after another keeps the kind already chosen, while typing such a code clears it.
void ParamPlanBouche::AfficheRegle(bool choisi) {
    const QString code = ListActe->text();
    // Dropped before the read, so that a read that fails cannot leave the line of another code for
    // btn_go_Click().
    regleLue_.reset();
    codeLu_ = code;
    // Read before the rule that is shown: a change made by someone else between the two reads then
    // differs from this line and can be noticed at the save.
    if (!code.trimmed().isEmpty()) regleLue_ = LitLigneReglePlanBouche(vue_, common::CodePratEnCours(), code);
    const auto regle = code.trimmed().isEmpty() ? std::nullopt : common::LitReglePlanBouche(vue_, code, common::CodePratEnCours());
    if (regle) {
        // When setText() returns false the selection is cleared, so the kind of the former code
        // does not stay beside this one.
        if (!TypeActe->setText(regle->TypeActe)) TypeActe->setListIndex(-1);
        CouleurChoisie->setBackColor(regle->couleur);
        return;
    }
    // Reached without a rule or with a blank code. The former colour must go, since btn_go_Click()
    // saves whatever colour the box shows.
    CouleurChoisie->setBackColor(kRouge);
    // A code picked without a rule keeps the kind shown, except for the performed acts.
    if (!choisi || vue_ == VuePlanBouche::Actes) TypeActe->setListIndex(-1);
}

void ParamPlanBouche::btn_changecoul1_Click() {
    // When the dialog gives back no colour, the box keeps the one it has.
    if (const auto c = services().chooseColor(QStringLiteral("choose a color"), long(CouleurChoisie->backColor())))
        CouleurChoisie->setBackColor(*c);
}

void ParamPlanBouche::btn_changecoul2_Click() {
    if (const auto c = services().chooseColor(QStringLiteral("choose a color"), long(CouleurChoisie2->backColor())))
        CouleurChoisie2->setBackColor(*c);
}

void ParamPlanBouche::btn_go_Click() {
    ReglePlanBoucheRefusee r;
    try {
        // The stored line is passed only while the box still holds the code it was read for.
        // Otherwise nullptr is passed, so the line of one code is not compared on behalf of
        // another.
        r = EnregistreReglePlanBouche(vue_, common::CodePratEnCours(), ListActe->text(), TypeActe->text(),
                                      CouleurChoisie->backColor(), TousPrat->value() == 1,
                                      regleLue_ && codeLu_ == ListActe->text() ? &*regleLue_ : nullptr);
    } catch (const platform::db::DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La règle n'a pas été enregistrée.\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur"));
        return;
    }
    if (r == ReglePlanBoucheRefusee::ChangeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("La règle de ce code a été modifiée"));
        // Shows the rule as now stored and renews regleLue_, so a second click compares with the
        // new line. The entries made for this code are replaced when a rule is found.
        ExecuteSansArret([&] { AfficheRegle(true); });
        return;
    }
    // The remaining refusals share one message; the entries stay in place for correction.
    if (r != ReglePlanBoucheRefusee::Aucune) {
        services().msgBox(
            QStringLiteral("Vous devez sélectionner un type d'acte et un code acte dans les listes correspondantes"),
            vbOKOnly, QStringLiteral("Erreur"));
        ListActe->setFocus();
        return;
    }
    // The view and TousPrat are kept, so several codes can be entered in a row with the same
    // settings.
    ListActe->setText(QString());
    TypeActe->setListIndex(-1);
    CouleurChoisie->setBackColor(kRouge);
}

void ParamPlanBouche::Matieres_Click() {
    const QString libelle = Matieres->text();
    const auto m = common::LitMatiereParLibellePlanBouche(vue_, libelle, common::CodePratEnCours());
    if (m) {
        CodeMat->setText(m->Matieres);
        CouleurChoisie2->setBackColor(m->couleur);
    } else {
        CouleurChoisie2->setBackColor(kRouge);
    }
    // Runs after the stored rule has been shown, so the code known for the label takes precedence
    // over the one in the table.
    if (const auto code = common::CodeMatiereDuLibelle(libelle); code && !code->isEmpty()) CodeMat->setText(*code);
}

// Saves the colour under the label chosen in Matieres; CodeMat is for display and is not passed
// on.
void ParamPlanBouche::btn_go2_Click() {
    if (Matieres->text().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez saisir une matière dans la liste!"), vbCritical,
                          QStringLiteral("Erreur"));
        Matieres->setFocus();
        return;
    }
    // On a database error the function returns before the reset below, so the choice and its
    // colour stay ready for another try.
    try {
        EnregistreMatierePlanBouche(vue_, common::CodePratEnCours(), Matieres->text(), CouleurChoisie2->backColor());
    } catch (const platform::db::DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La couleur de la matière n'a pas été enregistrée.\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur"));
        return;
    }
    // Clearing the selection means that another click on the button is refused until a material is
    // chosen again.
    Matieres->setListIndex(-1);
    CodeMat->setText(QString());
    CouleurChoisie2->setBackColor(kRouge);
}

}  // namespace acts
