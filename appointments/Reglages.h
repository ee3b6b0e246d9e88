#pragma once
// The rules of the time-slot and displayed-days dialogs: the coherence of the hours with the slot
// length, the slot boundaries shown as hints, the limits of the time arrows, and the week that the
// day boxes describe. Nothing here reads or writes a database: the values stay in the configuration
// in force until it is saved.
#include "appointments/Carnet.h"

#include <QString>
#include <QTime>
#include <array>

namespace appointments {

namespace carnet {

// The coherence check of the hours against the interval: 0 coherent; 1 the morning end, 2 the
// afternoon start, 3 the afternoon end is not on the slot grid that starts at the morning start (or
// the times are out of order). An interval of 0 or less is never coherent (1).
int VerifieCoherence(const Configuration& c);
// The message of a failed check (1 to 3); empty for 0.
QString MessageCoherence(int code);

// The hints of the three later boxes: the first slot boundary at or after each box's time, on the
// grid of `pas` minutes that starts at `debut1`, as "hh:mm". All three empty when `pas` is 0 or less.
std::array<QString, 3> CalculeBulles(const QTime& debut1, const QTime& fin1, const QTime& debut2, const QTime& fin2,
                                     int pas);

// The minutes of the interval options Option1..Option12 (5 to 55, then 60).
int MinutesOption(int option);
// The option (1..12) of an interval; 0 when none matches.
int OptionDeMinutes(int minutes);

// Whether a time arrow may move its box (1..4) up or down by 5 minutes, given the four box texts
// ("hh:mm"): a box never passes its neighbour, the first never goes below "00:00" and the last never
// above "23:00".
bool FlecheAutorisee(int boite, bool monte, const std::array<QString, 4>& textes);

// The week that the days dialog's boxes describe, weekday 0 Monday to 6 Sunday.
struct CasesJours {
    std::array<bool, 7> matin{}, apresMidi{}, masque{};
};
struct JoursCalcules {
    std::array<int, 7> JoursAffiches{};
    std::array<int, 7> JoursGrises{};
    int NbJoursAffiches = 0;
};
JoursCalcules CalculeJours(const CasesJours& cases);
// The boxes that show a configuration's days (a grey code outside 0..3 ticks nothing).
CasesJours CasesDeConfiguration(const Configuration& c);

}  // namespace carnet

}  // namespace appointments
