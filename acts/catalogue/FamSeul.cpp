/*
 * Filters the grid of the loaded GestActes window by act family. Each click on the list stores its
 * index in EtatDesActes.FamilleActeChoisie and sends that family's lines to the grid, for the
 * practitioner given by CodePratEnCours(). OK only closes, so the grid stays filtered, while
 * cancel closes and sends the catalogue read without a family. The list index is itself the family
 * number, so entries must stay in the order of NomsFamillesActes().
 */
#include "acts/catalogue/FamSeul.h"

#include "acts/catalogue/Catalogue.h"
#include "acts/EcritSoin.h"
#include "acts/GestActes.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/FormRegistry.h"
#include "acts/Etat.h"

using namespace platform::ui;

namespace acts {

using common::EtatChemins;

namespace {
}  // namespace

FamSeul::FamSeul() : Form(QStringLiteral("FamSeul"), QStringLiteral("Familles"), 3375, 2655) {
    build({{SelectCType, "SelectCType", QString(), 120, 120, 3135, 1260},
           {BTN_OK, "BTN_OK", QStringLiteral("OK"), 480, 1500, 975, 975},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 1920, 1500, 975, 975}});
    setBackColor(0x00ACA940);
    SelectCType->setBackColor(0x00C0FFFF);
    SelectCType->setFontName(QStringLiteral("Comic Sans MS"));
    SelectCType->setFontSize(9.75);
    BTN_OK->setToolTipText(QStringLiteral("Valider"));
    for (Label* b : {BTN_OK, btn_annul}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    // The families a code can be shown by: "Radios" to "Libre", each at its index.
    for (int i = 0; i <= 18; ++i) SelectCType->addItem(NomsFamillesActes().at(i));
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(SelectCType, &Control::click, this, [this] { common::ExecuteSansArret([&] { SelectCType_Click(); }); });
    connect(BTN_OK, &Control::click, this, [this] { BTN_OK_Click(); });
    connect(btn_annul, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_annul_Click(); }); });
}

void FamSeul::onLoad() { setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg")); }

void FamSeul::SelectCType_Click() {
    const int i = SelectCType->listIndex();
    // With no entry selected the index is negative; the recorded family and the grid then stay as
    // they are.
    if (i < 0) return;
    EtatDesActes.FamilleActeChoisie = i;
    // When GestActes is not loaded the family is still recorded, and only the refresh is skipped.
    if (GestActes* g = forms().loaded<GestActes>()) g->AfficheLignes(LitFamilleCatalogue(common::CodePratEnCours(), i));
}

void FamSeul::BTN_OK_Click() { unload(); }

// Cancel restores the view alone: FamilleActeChoisie keeps the last family clicked.
void FamSeul::btn_annul_Click() {
    unload();
    if (GestActes* g = forms().loaded<GestActes>()) g->AfficheLignes(LitCatalogue(common::CodePratEnCours(), std::nullopt));
}

}  // namespace acts
