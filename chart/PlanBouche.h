#pragma once
// The dental chart (caption "Plan Bouche"): the current patient's mouth as 32 tooth pictures in two
// arches, with one of three views drawn on them and listed below: the performed acts ("ACTES"), the
// initial state of the mouth ("INITIALISATION") and the treatment plan ("PLAN DE TRAITEMENT").
//
// Modeless, one instance. Showing a view reloads the 32 plain pictures, then draws the initial state and,
// over it, the performed acts or the plan (the initial state alone in its own view); the grid lists the
// view's own lines. Opening the chart again while it is open draws the initial state and the performed
// acts over what the pictures show. A click on a tooth lists the view's lines of that tooth only; a click
// on a line of the initial state or the plan marks it in yellow (again: unmarks it) and "Supp." deletes
// the marked lines. "Acte" opens the act window of the view; a double click on a plan line turns it into
// an act of today. "&Imprimer" fills the patient sheet with the chart's picture.
//
// Each act of a view is drawn by the painter of its kind and tooth (chart/painters), given the hidden
// fields NumeroDent and VarCouleur. An act that cannot be drawn (no tooth of the chart, a colour that is no
// colour) is listed, not drawn, and the trace file says so; the later acts are drawn. A tooth picture that
// is missing or unreadable leaves its box white, told once per file in the trace file.
#include "common/passerelles/ReglesPlanBouche.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <memory>

namespace chart {

class PlanBouche : public platform::ui::Form {
public:
    PlanBouche();
    ~PlanBouche() override;

    platform::ui::ControlArray<platform::ui::PictureBox> Dent;
    platform::ui::TextBox* NumeroDent{};
    platform::ui::TextBox* VarCouleur{};
    platform::ui::TextBox* plantritligne{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* NumPrat{};
    platform::ui::Label* Label1{};
    platform::ui::Label* Label3{};
    platform::ui::CommandButton* btn_initialisation{};
    platform::ui::CommandButton* btn_plantraitement{};
    platform::ui::CommandButton* btn_actes{};
    platform::ui::FlexGrid* ListeACTE{};
    platform::ui::FlexGrid* ListeInitialisation{};
    platform::ui::FlexGrid* PlanTraite{};
    platform::ui::CommandButton* Command4{};
    platform::ui::CommandButton* Command6{};
    platform::ui::CommandButton* Command1{};
    platform::ui::CommandButton* cmdSuppression2{};
    platform::ui::CommandButton* cmdSuppression{};
    platform::ui::Menu* menuActe{};
    platform::ui::Menu* menuImprimer{};
    platform::ui::Menu* menupointr{};
    platform::ui::Menu* menuaide{};

    // ---- Views ----
    void Acte_Click();
    void AfficheInitialisation();
    void AffichePlanTraitement();
    // ---- Dispatchers: the painter of their kind for the tooth NumeroDent, in the colour VarCouleur ----
    void Richmond();
    void Tenon();
    void Couronne();
    void Obturation1face();
    void Obturation3face();
    void Composite1faced();
    void Composite1faceg();
    void Composite1facec();
    void Obturation2face();
    // ---- Loaders: load, draw and list one view's lines ----
    void DebutProc();
    void DebutInitialisation();
    void DebutTraitement();

    // ---- Events ----
    void Dent_Click(int index);
    void ListeInitialisation_Click();
    void PlanTraite_Click();
    void PlanTraite_DblClick();
    void Command4_Click();
    void Command6_Click();
    void Command1_Click();
    void cmdSuppression_Click();
    void cmdSuppression2_Click();
    void menuActe_Click();
    void menuImprimer_Click();
    void menuaide_Click();

    // The opening from the main window: shown modeless, the initial state and the performed acts drawn
    // over the pictures as they are, the performed-acts view's controls shown.
    void Ouvre();

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;

private:
    void chargementFenetre();
    void montreVue(common::VuePlanBouche vue);
    void rechargeImages();
    void charge(common::VuePlanBouche vue);
    void remplitGrille(common::VuePlanBouche vue);
    void appelle(const QString& appel);
    void chargeImage(const QString& etat);
    void basculeMarque(platform::ui::FlexGrid* grille, std::initializer_list<int> colonnes);
    void supprimeMarquees(common::VuePlanBouche vue, platform::ui::FlexGrid* grille);
    platform::ui::FlexGrid* grille(common::VuePlanBouche vue) const;

    class Planche;
    class Services;
    std::unique_ptr<Planche> planche_;
    std::unique_ptr<Services> services_;
};

// Btn_PlanBouche of the main window.
void OuvrePlanBouche();

}  // namespace chart
