// The patient's medical file from the main window: opening it (the label Antecedants and the toolbar
// button Btn_dOSSIER), the indicators that say the patient has one, and the standard list of
// contra-indications.
#include "mainwindow/HistoBase.h"
#include "mainwindow/Passation.h"
#include "patient/fdossier.h"

#include "common/Erreurs.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace mainwindow {

using patient::fdossier;

void HistoBase::AfficheDossierMedical() {
    if (cmdActesEncours->caption() == QStringLiteral("En cours")) cmdActesEncoursClick();
    patient::DossierMedical dossier;
    try {
        dossier = patient::LitDossierMedical(NumPatientEnCours->text());
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le dossier médical ne peut pas être lu :\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur"));
        return;
    }
    // Loaded here unless the start-up already loaded it (hidden) with the antecedents.
    fdossier& f = form<fdossier>();
    // With no patient in hand (a new practice) the file opens empty and cannot be saved.
    f.NumPatient->setText(dossier.patientExiste ? NumPatientEnCours->text() : QString());
    f.Zantm->setText(dossier.antecedent);
    f.Zdivers->setText(dossier.divers);
    for (int k = 1; k <= 4; ++k) {
        ComboBox* liste = f.liste(k);
        liste->clear();
        for (const QString& texte : dossier.listePratique) liste->addItem(texte);
        liste->addItem(QString());  // sorted: it comes first
        if (!dossier.aContreIndications) continue;
        int choisi = -1, vide = -1;
        for (int i = 0; i < liste->listCount(); ++i) {
            if (liste->list(i) == dossier.contreIndications[k - 1] && !dossier.contreIndications[k - 1].isEmpty())
                choisi = i;
            if (liste->list(i).isEmpty() && vide < 0) vide = i;
        }
        // A blank, an empty field or a text no longer in the practice list shows the empty entry.
        liste->setListIndex(choisi >= 0 ? choisi : vide);
    }
    f.show(vbModal);
}

void HistoBase::MajIndicateursMedicaux(common::VarianteIndicateurs variante) {
    const patient::IndicateursMedicaux ind = patient::LitIndicateursMedicaux(NumPatientEnCours->text(), variante);
    if (Label* l = HistoCiAm(0)) l->setCaption(ind.antecedent);
    if (Label* l = HistoCiAm(1)) l->setCaption(ind.divers);
    Antecedants->setBackColor(ind.fond);
    Antecedants->setForeColor(ind.texte);
    Antecedants->setCaption(ind.legende);
}

void HistoBase::RemplitContreIndic() { RemplitContreIndicStandard(); }

}  // namespace mainwindow
