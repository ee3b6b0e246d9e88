/*
 * Copies the session's current patient into the main window's hidden boxes and header marks.
 */
#include "mainwindow/ControlesHisto.h"

#include "common/programme/Session.h"

namespace mainwindow {

void MiroirPatientSession(ControlesHisto& f) {
    const common::PatientCourant& p = common::session().patient;
    if (f.NumPatientEnCours) f.NumPatientEnCours->setText(p.numeroTexte());
    if (f.txtNomPatient) f.txtNomPatient->setText(p.nom());
    if (f.txtPrenomPatient) f.txtPrenomPatient->setText(p.prenom());
    // Empty without a patient or a known age; an age of 0 still shows "0".
    if (f.txtAgePatient) f.txtAgePatient->setText(p.present() && p.age ? QString::number(*p.age) : QString());
    if (f.Anniv) f.Anniv->setText(p.anniversaireSouhaite ? QStringLiteral("Anniv") : QString());
    if (f.LabelPatientCMU) f.LabelPatientCMU->setVisible(p.cmu());
    // An empty practitioner clears the caption, so the previous patient's does not remain on
    // screen.
    if (f.LabelPatientDuPraticien)
        f.LabelPatientDuPraticien->setCaption(p.praticienDuPatient().isEmpty()
                                                  ? QString()
                                                  : QStringLiteral("Patient du Praticien n° ") + p.praticienDuPatient());
}

}  // namespace mainwindow
