/*
 * Lets the user narrow the catalogue window's grid to one act family. The window keeps no rows
 * itself: a click in the list reads that family's codes and pushes them into the loaded GestActes,
 * which stays the owner of what is shown. Closing with OK therefore has nothing to apply.
 */
#include "acts/FamSeul.h"

#include "acts/Catalogue.h"
#include "acts/EcritSoin.h"
#include "acts/GestActes.h"
#include "common/ErreurBase.h"
#include "common/FenetrePrincipale.h"
#include "platform/ui/FormRegistry.h"

using namespace platform::ui;

namespace {
QString pratEnCours() { return FenetrePrincipale ? FenetrePrincipale->codePratEnCours() : QString(); }
}  // namespace

FamSeul::FamSeul() : Form(QStringLiteral("FamSeul"), QStringLiteral("Familles"), 3960, 5640) {
    build({{Label1, "Label1", QStringLiteral("Choisissez une famille"), 120, 120, 3600, 285},
           {ListeFamilles, "ListeFamilles", QString(), 120, 480, 3600, 4320},
           {cmdOK, "cmdOK", QStringLiteral("OK"), 240, 4980, 1500, 420},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 2100, 4980, 1500, 420}});
    Label1->setBackStyle(0);
    // The families a code can be shown by: "Radios" to "Libre".
    for (int i = 0; i <= 18; ++i) ListeFamilles->addItem(NomsFamillesActes().at(i));
    // Escape acts as a click on this button, so it also brings the whole catalogue back.
    cmdAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(ListeFamilles, &Control::click, this, [this] { ExecuteSansArret([&] { ListeFamilles_Click(); }); });
    connect(cmdOK, &Control::click, this, [this] { cmdOK_Click(); });
    connect(cmdAnnuler, &Control::click, this, [this] { ExecuteSansArret([&] { cmdAnnuler_Click(); }); });
}

void FamSeul::ListeFamilles_Click() {
    const int i = ListeFamilles->listIndex();
    GestActes* g = forms().loaded<GestActes>();
    // The list is filled in index order from 0, so the position clicked is itself the family
    // index; -1 means no line is selected.
    if (i < 0 || !g) return;
    g->AfficheLignes(LitFamilleCatalogue(pratEnCours(), i));
}

void FamSeul::cmdOK_Click() { unload(); }

void FamSeul::cmdAnnuler_Click() {
    unload();
    if (GestActes* g = forms().loaded<GestActes>()) g->AfficheLignes(LitCatalogue(pratEnCours(), std::nullopt));
}
