/*
 * Opens the act windows on behalf of the dental chart, which reaches them through an interface
 * object installed in the shared state. Each opener writes the origin into Viensde, sets
 * SaisieActeActive, then calls prepare and shows the window. InstalleOuverturesPlanBouche must run
 * before the chart can use the object.
 */
#include "acts/OuverturesPlanBouche.h"

#include "acts/ActeInitialisation.h"
#include "acts/LgActe.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;

namespace acts {

using common::EtatModesLignes;
using common::FenetrePrincipale;

namespace {

// Steps common to every opener, after Viensde and SaisieActeActive.
void prepare(LgActe& w, bool initialisation) {
    if (FenetrePrincipale && common::session().vueActes == common::VueActes::EnCours)
        FenetrePrincipale->cmdActesEncoursClick();
    EtatModesLignes.CibleRechercheCode = 1;
    const QString prat = LgActe::pratEnCours();
    // The box takes two characters at most, so "123" would give "12"; an empty code gives "01".
    w.LACP->setText(common::EstVide(platform::Variant(prat)) ? QStringLiteral("01") : prat.left(2));
    if (FenetrePrincipale) {
        if (initialisation)
            FenetrePrincipale->ChListeDentsini();
        else
            FenetrePrincipale->ChListeDents();
    }
    w.AutreM->setVisible(EtatModesLignes.AutreMontantPermis);
    EtatModesLignes.RegleDentsSurCode = true;
    // An emptied line number keeps a number left from an earlier change out of this new entry.
    w.txtNumLigneActe->setText(QString());
}

class Ouvertures final : public common::OuverturesActesPlanBouche {
public:
    void OuvreActe() override {
        LgActe& w = form<LgActe>();
        w.Viensde->setText(QStringLiteral("PB"));
        EtatModesLignes.SaisieActeActive = true;
        prepare(w, false);
        w.show(vbModeless);
    }
    void OuvreLignePlan(const QString& mode) override { OuvreActeInitialisation(mode); }
    // Opens the act window as OuvreActe does, but with the origin "PT", then fills in the code and
    // teeth of the plan line. The fields are filled after prepare and show, and the change
    // handlers are called explicitly once their field holds its value.
    void OuvreActeDuPlan(const QString& codeSoin, const QString& dents) override {
        LgActe& w = form<LgActe>();
        w.Viensde->setText(QStringLiteral("PT"));
        EtatModesLignes.SaisieActeActive = true;
        prepare(w, false);
        w.show(vbModeless);
        // The act is of today, whatever the plan line's date.
        w.LADateSoin->setText(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
        w.LACodeSoin->setText(codeSoin);
        w.LACodeSoin_Change();
        // A hyphen marks several teeth: "11-12" goes into the list box, while "16" goes into the
        // single tooth box.
        if (dents.contains(QLatin1Char('-')))
            w.ListeDents->setText(dents);
        else
            w.ladent->setText(dents);
        w.ladent_Change();
        w.show(vbModeless);
    }
};

}  // namespace

void OuvreActeInitialisation(const QString& mode) {
    ActeInitialisation& w = form<ActeInitialisation>();
    w.Viensde->setText(mode);
    EtatModesLignes.SaisieActeActive = true;
    prepare(w, true);
    // "PB" holds the caller until the window closes; with any other mode the call returns while
    // the window is still open.
    w.show(mode == QLatin1String("PB") ? vbModal : vbModeless);
}

void InstalleOuverturesPlanBouche() {
    // Being static, the object outlives this call, which the pointer stored below depends on.
    static Ouvertures ouvertures;  // sans remise : it holds nothing, it opens the act windows
    common::EtatDuCommun.ActesPourPlanBouche = &ouvertures;
}

}  // namespace acts
