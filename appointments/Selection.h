#pragma once
// The rules of a grid selection: its times, the day of its week column, the appointment under it,
// the patient menu that follows and the status-bar texts; the appointment in hand as a value, which
// the book owns and hands to its dialogs.
#include "appointments/RendezVous.h"

#include <optional>
#include <utility>

namespace appointments {

namespace carnet {

// The patient Molvex handed over, offered for new appointments (no Num: none, or the user picked or
// typed another since).
struct PatientTransmis {
    std::optional<common::NumeroPatient> Num;  // nothing: none offered
    QString Nom, Prenom;
};

// The appointment in hand is a carnet::RendezVous: the one under the selection as its row holds it, or,
// not stored, the free slot selected (the day shown, the selection's range, the practitioner and chair
// on view, the patient offered for it). The book recomputes it on every change of view, day,
// practitioner, configuration and refresh; a dialog gets a copy and never the book itself.
//
// The free slot debut..fin of day `jour`: no texts, the patient `numPatientOffert` (nothing: nobody).
RendezVous SelectionLibre(const QDate& jour, const QTime& debut, const QTime& fin, const QString& numPraticien,
                          int fauteuil, const std::optional<common::NumeroPatient>& numPatientOffert);

// Start and end of rows haut..bas of a grid whose row 1 starts at `origine`.
std::pair<QTime, QTime> HeuresSelection(const QTime& origine, int intervalle, int haut, int bas);
// The day of week-grid column `colonne` in the week of `jour`; nullopt when no shown day has it.
std::optional<QDate> JourDeColonne(const QDate& jour, const Configuration& c, int colonne);
// The first appointment (in start order) not clear of the range debut..fin, to the minute: one
// ending when the range starts, or starting when it ends, is clear of it. -1 when none.
int RDVSousSelection(const std::vector<RendezVous>& rdvs, const QTime& debut, const QTime& fin);

// The patient menu after a selection.
struct MenusSelection {
    bool presentActif = false, presentCoche = false;
    bool editer = false, supprimer = false, lettre = false, ajouter = false;
    bool operator==(const MenusSelection&) const = default;
};
// `rdv` the appointment under the selection (null: an empty slot).
MenusSelection CalculeMenus(const RendezVous* rdv, bool configPraticienTrouvee);

// Status-bar panel 1: "NOM Prénom", then "   [ desc ]" unless the description is empty or one blank.
QString TextePanneau1(const QString& nom, const QString& prenom, const QString& description);
// Status-bar panel 3: "hh:mm  /  hh:mm".
QString TextePanneau3(const QTime& debut, const QTime& fin);
// The week grid's tool tip over an appointment.
QString InfoBulleRDV(const QTime& debut, const QTime& fin, const QString& nom, const QString& prenom,
                     const QString& description);

}  // namespace carnet

}  // namespace appointments
