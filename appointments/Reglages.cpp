/*
 * Pure calculations on hours and day boxes, with no state kept between calls. Hours are turned
 * into minutes from midnight and walked in steps of the interval, once to check them and once to
 * propose the nearest later boundary. The day functions convert between the boxes and the codes of
 * a Configuration, in both directions.
 */
#include "appointments/Reglages.h"

namespace appointments {

namespace carnet {

namespace {
int minutesDuJourReglages(const QTime& t) { return t.hour() * 60 + t.minute(); }
QString hhmmReglages(int minutes) {
    return QStringLiteral("%1:%2")
        .arg((minutes / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

// One counter walks through all three bounds without restarting. From 08:00 by 25 minutes it goes
// from 480 to 730 and misses 12:00 (720), so the result is 1. A bound equal to the previous one
// passes; an earlier one fails.
int VerifieCoherence(const Configuration& c) {
    const int pas = c.IntervalleMinutes;
    if (pas <= 0) return 1;
    // Counted in minutes from midnight, so that a step past midnight cannot wrap round.
    int t = minutesDuJourReglages(c.HeureMatinDebut);
    const int bornes[3] = {minutesDuJourReglages(c.HeureMatinFin), minutesDuJourReglages(c.HeureApresMidiDebut),
                           minutesDuJourReglages(c.HeureApresMidiFin)};
    for (int k = 0; k < 3; ++k) {
        while (t < bornes[k]) t += pas;
        if (t != bornes[k]) return k + 1;
    }
    return 0;
}

QString MessageCoherence(int code) {
    switch (code) {
        case 1: return QStringLiteral("Incohérence entre l'intervalle et l'heure de fin du matin.");
        case 2: return QStringLiteral("Incohérence entre l'intervalle et l'heure de début de l'après-midi.");
        case 3: return QStringLiteral("Incohérence entre l'intervalle et l'heure de fin de l'après-midi.");
        default: return QString();
    }
}

std::array<QString, 3> CalculeBulles(const QTime& debut1, const QTime& fin1, const QTime& debut2, const QTime& fin2,
                                     int pas) {
    std::array<QString, 3> bulles;
    // A step of 0 or less would never reach a later bound and the loop below would not end.
    if (pas <= 0) return bulles;
    int t = minutesDuJourReglages(debut1);
    const QTime bornes[3] = {fin1, debut2, fin2};
    for (int k = 0; k < 3; ++k) {
        while (t < minutesDuJourReglages(bornes[k])) t += pas;
        // The count goes on from the boundary found, not from the time typed: with 08:00, 12:00,
        // 14:00, 18:00 and 25 minutes, the hints are "12:10", "14:15" and "18:00".
        bulles[std::size_t(k)] = hhmmReglages(t);
    }
    return bulles;
}

int MinutesOption(int option) {
    if (option < 1 || option > 12) return 0;
    return option * 5;
}

int OptionDeMinutes(int minutes) {
    for (int k = 1; k <= 12; ++k)
        if (MinutesOption(k) == minutes) return k;
    return 0;
}

// Times are compared as text, which follows the clock only while hours have two digits: "09:00"
// sorts before "10:00", but "9:00" would sort after it.
bool FlecheAutorisee(int boite, bool monte, const std::array<QString, 4>& textes) {
    const auto t = [&](int k) { return textes[std::size_t(k - 1)]; };
    if (boite < 1 || boite > 4) return false;
    const QString& moi = t(boite);
    if (monte) {
        if (boite == 4) return moi < QStringLiteral("23:00");
        return moi < t(boite + 1);
    }
    if (boite == 1) return moi > QStringLiteral("00:00") && moi != t(4);
    return moi > t(boite - 1);
}

JoursCalcules CalculeJours(const CasesJours& cases) {
    JoursCalcules j;
    for (std::size_t i = 0; i < 7; ++i) {
        j.JoursAffiches[i] = cases.masque[i] ? 0 : int(i) + 1;
        if (!cases.masque[i]) ++j.NbJoursAffiches;
        // Morning counts 1 and afternoon 2, so a day greyed throughout gives 3.
        // CasesDeConfiguration reads the same two bits back.
        j.JoursGrises[i] = (cases.matin[i] ? 1 : 0) + (cases.apresMidi[i] ? 2 : 0);
    }
    return j;
}

CasesJours CasesDeConfiguration(const Configuration& c) {
    CasesJours cases;
    for (std::size_t i = 0; i < 7; ++i) {
        // A day is shown only when its slot holds its own number, 1 for Monday to 7 for Sunday;
        // any other value ticks the hide box.
        cases.masque[i] = c.JoursAffiches[i] != int(i) + 1;
        const int g = c.JoursGrises[i];
        if (g >= 0 && g <= 3) {
            cases.matin[i] = g & 1;
            cases.apresMidi[i] = g & 2;
        }
    }
    return cases;
}

}  // namespace carnet

}  // namespace appointments
