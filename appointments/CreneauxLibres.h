#pragma once
// The free-slot search: from a day on, the first day whose working hours (by the day's grey state)
// still hold room for an appointment of a given duration on the practitioner's chair, with every
// start time of that day at which the duration fits. The step is the interval of the chair's saved
// configuration; the duration counts as that many steps, rounded up. Reads only.
#include "appointments/Carnet.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <utility>
#include <vector>

namespace appointments {

namespace carnet {

// The first day from `jour` whose grey state is not 3 (a rest day); nullopt when every weekday is.
std::optional<QDate> JourSansRepos(const QDate& jour, const std::array<int, 7>& joursGrises);

// The free starts of one day: candidates every `intervalle` minutes over the day's range (whole day,
// afternoon only or morning only by `codeGris`), the lunch break jumped over, each kept when its
// steps (one interval apart, as many as NbCreneauxDuree counts, rounded up) lie inside no booked
// range [debut, fin).
std::vector<QTime> CreneauxLibresJour(const Configuration& c, int codeGris, int intervalle, int minutesDuree,
                                      const std::vector<std::pair<QTime, QTime>>& occupes);

struct CreneauxTrouves {
    QDate jour;
    std::vector<QTime> debuts;
};
// Searches day after day from `depuis`, for at most `joursMax` days; no start before the clock's
// current minute is offered (days before today offer none). nullopt with *message empty
// when the chair has no saved configuration (nothing to search with); nullopt with a French
// *message when no day of the period offers a slot, or every weekday is a rest day.
std::optional<CreneauxTrouves> RechercheCreneauLibre(const Configuration& c, const QString& numPraticien, int fauteuil,
                                                     const QDate& depuis, int minutesDuree, QString* message,
                                                     int joursMax = 366);

// The line of a found start: "Horaire Libre le dd/mm/yyyy à hh:mm:ss".
QString LigneCreneau(const QDate& jour, const QTime& debut);
// The day and time a line holds (characters 18 to 27, the last 8).
std::pair<QDate, QTime> LitLigneCreneau(const QString& ligne);

}  // namespace carnet

}  // namespace appointments
