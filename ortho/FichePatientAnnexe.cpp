/*
 * Shows one patient's annex record in two grids and a few fields, and writes the whole of it back
 * on Valider. Cells are edited through a text box laid over the current cell: placeEditeur copies
 * the cell into the box, and the box's change handler copies each change back, with placement_
 * keeping the two from echoing. onLoad fixes the patient number and reads the row into lue_, which
 * btn_Valider_Click passes to the save so that a change made elsewhere is noticed.
 */
#include "ortho/FichePatientAnnexe.h"

#include "common/donnees/ErreurBase.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "ortho/FichesOrtho.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <functional>

namespace ortho {

using namespace platform::ui;
using platform::db::DbError;

namespace {

const QString TitreAnnexe = QStringLiteral("Message");
// Sizes the plan's grid and also bounds the numbered lines PlanTraite and Appareil read from and
// written to the record.
constexpr int LignesPlan = 26;

// The arrow keys move the current cell within the grid, never past its edges.
void toucheEditeur(FlexGrid* grille, int code, const std::function<void()>& place) {
    // 37, 38, 39 and 40 are the left, up, right and down arrows. place() runs when the cell has
    // moved; at an edge, or for another key, the box stays where it is.
    switch (code) {
        case 37:
            if (grille->col() != 0) {
                grille->setCol(grille->col() - 1);
                place();
            }
            break;
        case 38:
            if (grille->row() != 0) {
                grille->setRow(grille->row() - 1);
                place();
            }
            break;
        case 39:
            if (grille->col() + 1 != grille->cols()) {
                grille->setCol(grille->col() + 1);
                place();
            }
            break;
        case 40:
            if (grille->row() + 1 != grille->rows()) {
                grille->setRow(grille->row() + 1);
                place();
            }
            break;
        default: break;
    }
}

// setText writes to the current cell, so row and column are set first. The cell stays current
// afterwards, so the grid's position moves for the caller too.
void poseCellule(FlexGrid* grille, int r, int c, const QString& texte) {
    grille->setRow(r);
    grille->setCol(c);
    grille->setText(texte);
}

}  // namespace

// Column names of the record, one line per grid row, matching the labels beside and above the
// grid. Affiche and btn_Valider_Click both go through this table, so a value is shown and saved
// under the same name; a name the record does not have makes ColonneFiche throw.
const char* const FichePatientAnnexe::ColonnesObjectifs[5][2] = {
    {"RepiPlus", "RepiMoins"}, {"SpeePlus", "SpeeMoins"}, {"DDMPlus", "DDMMoins"},
    {"ExtPlus", "ExtMoins"},   {"CroissPlus", "CroissMoins"},
};

FichePatientAnnexe::FichePatientAnnexe()
    : Form(QStringLiteral("FichePatientAnnexe"), QStringLiteral("Fiche Patient Annexe"), 11880, 8490) {
    build({
        {Libelle, "Libelle", 0, QStringLiteral("Diagnostic"), 240, 0, 3000, 330},
        {Diagnostic, "Diagnostic", QString(), 360, 360, 5055, 855},
        {Libelle, "Libelle", 1, QStringLiteral("Bilan dentaire"), 6240, 0, 3000, 330},
        {Bilan, "Bilan", QString(), 6360, 360, 5055, 855},
        {Libelle, "Libelle", 2, QStringLiteral("Objectifs de traitement"), 360, 1320, 3500, 330},
        {Libelle, "Libelle", 3, QStringLiteral("Plus"), 1320, 1920, 700, 255},
        {Libelle, "Libelle", 4, QStringLiteral("Moins"), 2160, 1920, 700, 255},
        {Libelle, "Libelle", 5, QStringLiteral("Rep i"), 360, 2175, 600, 236},
        {Libelle, "Libelle", 6, QStringLiteral("Spee"), 360, 2411, 600, 236},
        {Libelle, "Libelle", 7, QStringLiteral("DDM"), 360, 2647, 600, 236},
        {Libelle, "Libelle", 8, QStringLiteral("Ext"), 360, 2883, 600, 236},
        {Libelle, "Libelle", 9, QStringLiteral("Croiss"), 360, 3119, 600, 236},
        {MSFlexEditor2, "MSFlexEditor2", QString(), 960, 2160, 1935, 1215},
        {txtEditor2, "txtEditor2", QString(), 960, 2160, 960, 240},
        {Libelle, "Libelle", 10, QStringLiteral("Durée du traitement"), 360, 3960, 3000, 330},
        {DureeTraite, "DureeTraite", QString(), 360, 4440, 2415, 315},
        {Libelle, "Libelle", 11, QStringLiteral("Plan de traitement"), 4800, 1320, 3000, 330},
        {Libelle, "Libelle", 12, QStringLiteral("Appareillage"), 8760, 1320, 2500, 330},
        {MSFlexEditor, "MSFlexEditor", QString(), 4320, 1680, 7020, 6255},
        {txtEditor, "txtEditor", QString(), 4320, 1680, 3510, 240},
        {btn_Valider, "btn_Valider", QStringLiteral("Valider"), 1560, 5400, 1095, 975},
        {btn_annuler, "btn_annuler", QStringLiteral("Annuler"), 1560, 6720, 1095, 975},
        {Separation, "Separation", QString(), 0, 0, 0, 0},
    });
    Separation->setPoints(3960, 1800, 3960, 7800);
    for (int i = 0; i <= 12; ++i) Libelle(i)->setBackStyle(0);
    for (int i : {0, 1, 2, 10, 11, 12}) {
        Libelle(i)->setFontName(QStringLiteral("MS Sans Serif"));
        Libelle(i)->setFontSize(12);
        Libelle(i)->setFontBold(true);
    }
    for (TextBox* t : {Diagnostic, Bilan, txtEditor, txtEditor2}) t->setMultiLine(true);
    txtEditor->setMaxLength(30);
    txtEditor2->setMaxLength(9);
    MSFlexEditor2->setFixedRows(0);
    MSFlexEditor2->setFixedCols(0);
    MSFlexEditor2->setRows(5);
    MSFlexEditor2->setCols(2);
    MSFlexEditor->setFixedRows(0);
    MSFlexEditor->setFixedCols(0);
    MSFlexEditor->setRows(LignesPlan);
    MSFlexEditor->setCols(2);
    // Every line of the plan and every objective in sight, without scrolling.
    for (int r = 0; r < LignesPlan; ++r) MSFlexEditor->setRowHeight(r, 236);
    // At 236 each, 5 rows take 1180 of this grid's 1215 in height, and the plan's 26 rows take
    // 6136 of 6255. Much taller rows would push the last ones out of sight, as the scroll bars are
    // off.
    for (int r = 0; r < 5; ++r) MSFlexEditor2->setRowHeight(r, 236);
    MSFlexEditor2->setColWidth(0, 945);
    MSFlexEditor2->setColWidth(1, 945);
    for (FlexGrid* g : {MSFlexEditor, MSFlexEditor2}) g->setScrollBars(0);
    for (TextBox* t : {txtEditor, txtEditor2}) t->setScrollBars(0);
    DureeTraite->setStyle(0);
    btn_Valider->setToolTipText(QStringLiteral("Valider"));
    btn_annuler->setToolTipText(QStringLiteral("Annuler"));

    connect(MSFlexEditor, &Control::click, this, [this] {
        PositionneEditeurPlan();
        txtEditor->setFocus();
    });
    connect(MSFlexEditor2, &Control::click, this, [this] {
        PositionneEditeurObjectifs();
        txtEditor2->setFocus();
    });
    connect(txtEditor, &TextBox::change, this, [this] {
        if (!placement_) MSFlexEditor->setText(txtEditor->text());
    });
    connect(txtEditor2, &TextBox::change, this, [this] {
        if (!placement_) MSFlexEditor2->setText(txtEditor2->text());
    });
    connect(txtEditor, &Control::keyDown, this, [this](int& code, int) {
        toucheEditeur(MSFlexEditor, code, [this] { PositionneEditeurPlan(); });
        txtEditor->setFocus();
    });
    connect(txtEditor2, &Control::keyDown, this, [this](int& code, int) {
        toucheEditeur(MSFlexEditor2, code, [this] { PositionneEditeurObjectifs(); });
        txtEditor2->setFocus();
    });
    connect(btn_Valider, &Control::click, this, [this] { btn_Valider_Click(); });
    connect(btn_annuler, &Control::click, this, [this] { unload(); });
}

// The box over the grid's current cell, holding its text.
void FichePatientAnnexe::placeEditeur(FlexGrid* grille, TextBox* editeur) {
    // cellLeft and cellTop count from the grid's corner, so the grid's own position is added: with
    // the plan at left 4320, a cellLeft of 3510 puts the box at 7830.
    editeur->move(grille->left() + grille->cellLeft(), grille->top() + grille->cellTop());
    // setText can raise the box's change handler, which would write the text straight back into
    // the grid; the flag makes it skip that while the box is being filled from the cell.
    placement_ = true;
    editeur->setText(grille->text());
    placement_ = false;
}

void FichePatientAnnexe::onActivate() {
    PositionneEditeurPlan();
    PositionneEditeurObjectifs();
}

void FichePatientAnnexe::PositionneEditeurPlan() { placeEditeur(MSFlexEditor, txtEditor); }

void FichePatientAnnexe::PositionneEditeurObjectifs() { placeEditeur(MSFlexEditor2, txtEditor2); }

void FichePatientAnnexe::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\patannexe.jpg"));
    MSFlexEditor->setColWidth(0, 3510);
    MSFlexEditor->setColWidth(1, 3510);
    // Cell (0, 0) is made current before the boxes are sized below, because cellWidth and
    // cellHeight describe the current cell. It is also where the boxes sit when no row is stored.
    MSFlexEditor->setRow(0);
    MSFlexEditor->setCol(0);
    MSFlexEditor2->setRow(0);
    MSFlexEditor2->setCol(0);
    txtEditor->move(txtEditor->left(), txtEditor->top(), MSFlexEditor->cellWidth(), MSFlexEditor->cellHeight());
    txtEditor2->move(txtEditor2->left(), txtEditor2->top(), MSFlexEditor2->cellWidth(), MSFlexEditor2->cellHeight());
    for (const char* d : {"6 mois", "12 mois", "18 mois", "24 mois", "30 mois", "36 mois"})
        DureeTraite->addItem(QString::fromUtf8(d));
    // Without a current patient numPatient() gives 0, for which the read returns no row instead of
    // failing.
    numPatient_ = common::session().patient.numero();
    charge_ = true;
    try {
        ChargeFiche();
    } catch (const DbError& e) {
        charge_ = false;
        services().msgBox(QStringLiteral("La fiche patient annexe n'a pas pu être lue : ") + e.description(),
                          vbOKOnly | vbExclamation, TitreAnnexe);
        return;
    }
    PositionneEditeurPlan();
    PositionneEditeurObjectifs();
}

// Replaces lue_ with a fresh read, which becomes the reference for the next save. The controls are
// left untouched when no row exists, so a caller that needs them empty must clear them itself.
void FichePatientAnnexe::ChargeFiche() {
    lue_ = LitFichePatientAnnexe(numPatient());
    NouvelleFiche = !lue_.fiche();
    if (lue_.fiche()) Affiche(*lue_.fiche());
}

void FichePatientAnnexe::Affiche(const clsFichePatientAnnexe& f) {
    Diagnostic->setText(f.Diagnostic());
    Bilan->setText(f.BilanDentaire());
    DureeTraite->setText(f.DureeTraite());
    const auto& e = f.enregistrement();
    // Each cell is written as the current one: the last written stays current.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) poseCellule(MSFlexEditor2, r, c, ColonneFiche(e, ColonnesObjectifs[r][c]));
    // Grid rows count from 0 and the record's lines from 1: row 0 shows PlanTraite(1) and row 25
    // shows PlanTraite(26).
    for (int r = 0; r < LignesPlan; ++r) {
        poseCellule(MSFlexEditor, r, 0, f.PlanTraite(r + 1));
        poseCellule(MSFlexEditor, r, 1, f.Appareil(r + 1));
    }
}

void FichePatientAnnexe::btn_Valider_Click() {
    // A new record takes the values on screen, and lue_ stays as it was read: the save compares
    // lue_ with the stored row, so writing into it would make the user's own typing look like a
    // change made elsewhere.
    clsFichePatientAnnexe f;
    f.Diagnostic(Diagnostic->text());
    f.BilanDentaire(Bilan->text());
    f.DureeTraite(DureeTraite->text());
    auto& e = f.enregistrement();
    // textMatrix reads a cell by its position, so the current cell and the box over it do not move
    // during the save.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) PoseColonneFiche(e, ColonnesObjectifs[r][c], MSFlexEditor2->textMatrix(r, c));
    for (int r = 0; r < LignesPlan; ++r) {
        f.PlanTraite(r + 1, MSFlexEditor->textMatrix(r, 0));
        f.Appareil(r + 1, MSFlexEditor->textMatrix(r, 1));
    }
    try {
        HourglassGuard sablier;
        if (EnregistreFichePatientAnnexe(f, common::NumeroPatientPourEcrire(numPatient_), lue_) ==
            IssueFiche::FicheModifieeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("La fiche patient annexe de ce patient a été modifiée"));
            // The row as now stored, every cell (a row removed meanwhile shows empty).
            ChargeFiche();
            // ChargeFiche shows nothing for a missing row, so an empty record is displayed to wipe
            // the old values.
            if (!lue_.fiche()) Affiche(clsFichePatientAnnexe());
            PositionneEditeurPlan();
            PositionneEditeurObjectifs();
            // lue_ now holds the row just shown, so a second Valider is compared with that one and
            // can go through.
            return;
        }
        NouvelleFiche = false;
    } catch (const DbError& err) {
        // A patient who no longer exists is recognised first and ends the click here; the general
        // message is for the other failures.
        if (common::SignaleSiPatientDisparu(err)) return;
        services().msgBox(QStringLiteral("La fiche patient annexe n'a pas été enregistrée : ") + err.description(),
                          vbOKOnly | vbExclamation, TitreAnnexe);
        return;
    }
    services().msgBox(QStringLiteral("Enregistrement réalisé avec succès."), vbOKOnly, TitreAnnexe);
    unload();
}

}  // namespace ortho
