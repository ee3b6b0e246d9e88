/*
 * Drives the chart's act window, which adds a line to a planning table and then has the chart
 * reload. Both validating buttons go through ValideActe, which checks the controls, gathers them
 * into a LignePlanSaisie and writes it under the mode held in `Viensde`; one button then closes
 * the window, the other clears it for the next line. The same mode picks the chart's reload at
 * closing, so `Viensde` must keep its value until onUnload has run.
 */
#include "acts/ActeInitialisation.h"

#include "acts/ActesSoins.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "common/textes/Montants.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;
namespace acts {

using common::EtatModesLignes;

using platform::Variant;

ActeInitialisation::ActeInitialisation()
    : LgActe(QStringLiteral("ActeInitialisation"), QStringLiteral("Actes Initialisation/Traitement")) {
    // The chart's line has no "to do" mark.
    AFaire->setVisible(false);
    Label9->setVisible(false);
}

// The shade list is walked from its last entry down, because a removal shifts the entries behind
// it: going up, the entry after a removed one would be skipped.
void ActeInitialisation::onLoad() {
    LgActe::onLoad();
    // This window's shade guide has no "A3,5".
    for (int i = teintier->listCount() - 1; i >= 0; --i)
        if (teintier->list(i) == QLatin1String("A3,5")) teintier->removeItem(i);
}

// True only once the line is written. The callers close or clear the window on that answer alone,
// so after a refusal or a database error the entry stays on screen.
bool ActeInitialisation::ValideActe() {
    platform::Currency montant;
    if (!saisieValide(&montant)) return false;
    LignePlanSaisie l;
    litSaisieCommune(l, montant);
    l.matiere = lateinte->text();
    try {
        EnregistreLignePlan(Viensde->text(), l);
    } catch (const platform::db::DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("L'acte n'a pas été enregistré.\n") + e.description(), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur"));
        return false;
    }
    // A line of the chart always comes new: whatever a history change left set is dropped. The line
    // goes to the chart's own tables, not the history: the history, its totals and the balance stay as
    // they are shown.
    EtatModesLignes.ActeEnModification = false;
    return true;
}

void ActeInitialisation::cmdValiderActe_Click() {
    if (!ValideActe()) return;
    unload();
}

void ActeInitialisation::cmdAutreActe_Click() {
    setScreenMousePointer(vbHourglass);
    if (!ValideActe()) {
        // ValideActe puts the pointer back itself only when the write fails; for a refused entry
        // it is done here.
        setScreenMousePointer(vbDefault);
        return;
    }
    for (CheckBox* b : {Mesiale, Vestibulaire, Occlusale, LingPala, Distale}) b->setValue(0);
    laface->setText(QString());
    ladent->setText(QString());
    videPourAutreActe();
}

void ActeInitialisation::cmdAnnuler_Click() { unload(); }

void ActeInitialisation::ListeDts_Click(int index) { PoseDentDuBouton(index); }

void ActeInitialisation::cmdFichiersActes_Click() { ouvreCatalogue(QStringLiteral("3"), ladent); }

void ActeInitialisation::onQueryUnload(int& /*cancel*/, int /*unloadMode*/) {}

void ActeInitialisation::onUnload(int& /*cancel*/) {
    forms().unload<FFCODESOIN>();
    // With no plan service set, the window closes without a reload; a mode other than "PB" or "PT"
    // runs none either.
    if (common::ServicesPlanBouche* plan = common::EtatDuCommun.PlanBoucheActes) {
        common::ExecuteSansArret([&] {
            if (Viensde->text() == QLatin1String("PB"))
                plan->DebutInitialisation();
            else if (Viensde->text() == QLatin1String("PT"))
                plan->DebutTraitement();
        });
    }
    remetSaisieDents();
}

// CaptionsDents must give at least 32 captions, in the order of the buttons 0 to 31.
void PoseCaptionsDentsIni() {
    ActeInitialisation& w = form<ActeInitialisation>();
    const auto captions = CaptionsDents(false);
    for (int i = 0; i < 32; ++i) w.ListeDts(i)->setCaption(captions[i]);
}

}  // namespace acts
