#pragma once
// The rules of a grid selection: its times, the day of its week column, the appointment under it,
// the patient menu that follows and the status-bar texts.
#include "appointments/RendezVous.h"

#include <optional>
#include <utility>

namespace appointments {

namespace carnet {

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
