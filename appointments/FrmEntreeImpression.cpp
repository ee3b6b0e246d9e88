// FrmEntree: printing (the day sheet and the cancellation letter of the appointment in hand).
#include "appointments/FrmEntree.h"

#include "appointments/Absents.h"
#include "appointments/Creneaux.h"
#include "appointments/dialogues/FrmDateImpression.h"

#include "common/programme/Session.h"
#include "platform/ui/Services.h"

namespace appointments {

using namespace platform::ui;

void FrmEntree::mnuImprimer_Click() {
    ouvreBoite<FrmDateImpression>(services().now().date(), NumPraticienRDV, FauteuilEnCours().toInt(),
                                  StatusBar1->panelText(2), etat.PratWordRDV);
}

void FrmEntree::mnuLettre_Click() {
    if (!menusSelection.lettre) return;
    // The appointment's own day and patient, read by its key: never the day on screen.
    const std::optional<carnet::RendezVous> rdv = selection_.RefRDV ? carnet::LitRDV(*selection_.RefRDV) : std::nullopt;
    if (!rdv) {
        rdvToujoursLa();
        return;
    }
    QString erreur;
    QString fait;
    {
        HourglassGuard sablier;
        fait = carnet::EditeLettreRDV(carnet::Lettre::Annulation, common::LitCodePraticien(NumPraticienRDV),
                                      rdv->NumPatient, rdv->Date1.toString(QStringLiteral("dd/MM/yyyy")), &erreur);
    }
    if (fait.isEmpty())
        msgBox(QStringLiteral("La lettre d'annulation n'a pas pu être écrite : ") + erreur, vbOKOnly | vbExclamation,
               QStringLiteral("Lettre d'Annulation"));
}

}  // namespace appointments
