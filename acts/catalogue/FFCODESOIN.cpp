/*
 * Runs a modal pick list whose result travels through two members. ouvre() stores the caller's
 * target in cible_ and empties choix_, fills the grid, then blocks in show() until a button, a
 * double click or the close box ends it. The click handlers only set or clear choix_ and call
 * unload(); onUnload() tells the target about the closing, and ouvre() then delivers the code. On
 * cancel the target gets annulation() before fermeture().
 */
#include "acts/catalogue/FFCODESOIN.h"

#include "acts/ActesSoins.h"
#include "acts/ReglesActes.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace acts {

using common::EtatChemins;

FFCODESOIN::FFCODESOIN() : Form(QStringLiteral("FFCODESOIN"), QStringLiteral("CODES SOINS"), 3675, 7455) {
    build({{GRIDActe, "GRIDActe", QString(), 120, 120, 3435, 6480},
           {btn_valid, "btn_valid", QStringLiteral("OK"), 240, 6780, 1440, 480},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 1995, 6780, 1440, 480}});
    setBackColor(0x00C0C0C0);
    for (Label* b : {btn_valid, btn_annul}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    GRIDActe->setCols(2);
    GRIDActe->setFixedCols(0);
    GRIDActe->setFixedRows(0);
    GRIDActe->setRows(0);
    GRIDActe->setSelectionMode(1);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(btn_valid, &Control::click, this, [this] { btn_valid_Click(); });
    connect(btn_annul, &Control::click, this, [this] { btn_annul_Click(); });
    connect(GRIDActe, &Control::dblClick, this, [this] { btn_valid_Click(); });
}

void FFCODESOIN::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\lettre_cle.jpg"));
    GRIDActe->setColWidth(0, 700);
    GRIDActe->setColWidth(1, 1500);
}

int FFCODESOIN::nombreCodes() const { return GRIDActe->rows(); }

std::optional<QString> FFCODESOIN::ouvre(CibleCodeSoin& cible) {
    cible_ = &cible;
    choix_.reset();
    const QString prat = common::CodePratEnCours();
    GRIDActe->setRows(0);
    // The tab puts the code in column 0 and the label in column 1; btn_valid_Click() reads column
    // 0 back.
    for (const auto& [code, libelle] : LitCodesCatalogue(prat, cible.codeSaisi()))
        GRIDActe->addItem(code + QLatin1Char('\t') + libelle);
    if (GRIDActe->rows() > 0) GRIDActe->setRow(0);
    cible.ouverture();
    show(vbModal);
    // Whatever closed the picker, the code goes to the window that opened it once the picker is gone.
    if (choix_) cible.recoitCode(*choix_);
    return choix_;
}

void FFCODESOIN::btn_valid_Click() {
    const int r = GRIDActe->row();
    // With an empty list or no current row the picker stays open and choix_ stays empty.
    if (r < 0 || r >= GRIDActe->rows()) return;
    const QString code = GRIDActe->textMatrix(r, 0);
    choix_ = code;
    unload();
}

void FFCODESOIN::btn_annul_Click() {
    // No code is handed back.
    if (cible_) cible_->annulation();
    // annulation() has to run before unload(), because onUnload() clears cible_.
    choix_.reset();
    unload();
}

void FFCODESOIN::onUnload(int& /*cancel*/) {
    CibleCodeSoin* cible = cible_;
    // Cleared before the call, so that a second unload cannot notify the target twice.
    cible_ = nullptr;
    if (cible) cible->fermeture();
}

}  // namespace acts
