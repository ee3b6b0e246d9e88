/*
 * Fills a modal grid with the drugs matching a prefix and a family, and passes the one chosen back
 * to the window that opened it. That window and the prefix must be set before the form is shown,
 * because each activation rebuilds the grid from them. Click, Enter and double click all end in
 * one handler, which rereads the drug by its hidden number, delivers it and unloads the form.
 */
#include "prescriptions/FNOMMED.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"
#include "prescriptions/ChoixMedicament.h"
#include "prescriptions/LgMedic.h"

using namespace platform::ui;

namespace prescriptions {

using common::EtatChemins;
using common::EtatFenetre;
using common::ExecuteSansArret;

namespace {
constexpr ColorNumber kFond = 0x00FF8080;
constexpr ColorNumber kGris = 0x00C0C0C0;
constexpr int LargeurAscenseur = 330;  // twips
}  // namespace

FNOMMED::FNOMMED() : Form(QStringLiteral("FNOMMED"), QStringLiteral("MEDICAMENTS"), 6450, 5595) {
    build({{txtNomMedic, "txtNomMedic", QString(), 0, 0, 100, 100},
           {ListeMedicament, "ListeMedicament", QString(), 120, 120, 6210, 4695},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 4950, 4980, 1380, 435}});
    txtNomMedic->setVisible(false);
    setBackColor(kFond);
    ListeMedicament->setFixedRows(1);
    ListeMedicament->setFixedCols(0);
    ListeMedicament->setSelectionMode(1);
    btn_annul->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(ListeMedicament, &Control::click, this, [this] { ExecuteSansArret([this] { ListeMedicament_Click(); }); });
    // Enter on the line reached with the arrows, or a double click, chooses as a click does.
    connect(ListeMedicament, &Control::dblClick, this, [this] {
        if (isLoaded()) ExecuteSansArret([this] { ListeMedicament_Click(); });
    });
    connect(ListeMedicament, &Control::keyPress, this, [this](int& key) {
        if (key != 13) return;
        key = 0;
        ExecuteSansArret([this] { ListeMedicament_Click(); });
    });
    connect(btn_annul, &Control::click, this, [this] { btn_annul_Click(); });
}

void FNOMMED::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_patient.jpg"));
}

void FNOMMED::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(kGris);
    ChargeListe();
}

// With the target cleared, a late click returns at once and a rebuild stops at the empty grid, so
// neither uses a window that may be gone.
void FNOMMED::onUnload(int& /*cancel*/) { cible_ = nullptr; }

void FNOMMED::prepare(LgMedic& cible, const QString& prefixe) {
    cible_ = &cible;
    txtNomMedic->setText(prefixe);
}

void FNOMMED::ouvre(LgMedic& cible, const QString& prefixe) {
    prepare(cible, prefixe);
    show(vbModal);
}

void FNOMMED::ChargeListe() {
    // The header row and one empty line; the empty line goes once a drug is listed. The second,
    // hidden, column keeps each drug's number.
    ListeMedicament->setRows(2);
    ListeMedicament->clear();
    ListeMedicament->setFormatString(QStringLiteral("<Nom Médicament|"));
    // The name takes the grid's width, less its vertical scroll bar and borders.
    ListeMedicament->setColWidth(0, ListeMedicament->width() - LargeurAscenseur);
    ListeMedicament->setColWidth(1, 0);
    if (!cible_) return;
    const auto liste = LitMedicamentsChoix(cible_->ListeFamilles->text(), txtNomMedic->text());
    ListeMedicament->setRedraw(false);
    for (const MedicamentListe& m : liste)
        ListeMedicament->addItem(m.nom + QLatin1Char('\t') + QString::number(m.numpoint));
    // With three drugs the rows are header, blank, then drugs at 2 to 4; removing row 1 brings
    // them to 1 to 3. An empty list keeps the blank, so row 1 exists for the setRow below.
    if (!liste.empty()) ListeMedicament->removeItem(1);
    ListeMedicament->setRedraw(true);
    ListeMedicament->setRow(1);
}

void FNOMMED::ListeMedicament_Click() {
    const int r = ListeMedicament->row();
    if (r < ListeMedicament->fixedRows() || r >= ListeMedicament->rows() || !cible_) return;
    // The blank line has no number in its hidden cell, so it ends in the same message as a drug
    // that can no longer be read.
    const auto numero = platform::Variant(ListeMedicament->textMatrix(r, 1).trimmed()).tryLong();
    const auto d = numero ? LitMedicamentChoisi(*numero) : std::nullopt;
    if (!d) {
        services().msgBox(QStringLiteral("erreur de récupération des données !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        return;
    }
    // The delivery comes before unload(), whose onUnload clears cible_.
    cible_->RecoitMedicament(*d);
    unload();
}

void FNOMMED::btn_annul_Click() { unload(); }

}  // namespace prescriptions
