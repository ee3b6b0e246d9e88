// The patient's medical file from the main window: opening it (the label Antecedants and the toolbar
// button Btn_dOSSIER), the indicators that say the patient has one, and the standard list of
// contra-indications.
#include "mainwindow/HistoBase.h"
#include "mainwindow/Passation.h"
#include "patient/fdossier.h"

#include "common/donnees/Erreurs.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace mainwindow {

using patient::fdossier;

void HistoBase::AfficheDossierMedical() {
    if (common::session().vueActes == common::VueActes::EnCours) cmdActesEncoursClick();
    patient::DossierMedical dossier;
    try {
        dossier = patient::LitDossierMedical(common::session().patient.numero());
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le dossier médical ne peut pas être lu :\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur"));
        return;
    }
    // Loaded here unless the start-up already loaded it (hidden) with the antecedents.
    fdossier& f = form<fdossier>();
    f.affiche(dossier, common::session().patient.numero());
    f.show(vbModal);
}

void HistoBase::MajIndicateursMedicaux(common::VarianteIndicateurs variante) {
    const patient::IndicateursMedicaux ind =
        patient::LitIndicateursMedicaux(common::session().patient.numero(), variante);
    if (Label* l = HistoCiAm(0)) l->setCaption(ind.antecedent);
    if (Label* l = HistoCiAm(1)) l->setCaption(ind.divers);
    Antecedants->setBackColor(ind.fond);
    Antecedants->setForeColor(ind.texte);
    Antecedants->setCaption(ind.legende);
}

void HistoBase::RemplitContreIndic() { RemplitContreIndicStandard(); }

}  // namespace mainwindow
