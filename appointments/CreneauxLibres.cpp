/*
 * Looks for bookable start times by walking the calendar forward from a given day. The search
 * reads the chair's step once, skips rest days, loads the booked ranges of the day reached and
 * hands them to a calculation that needs no database. Starts already past are then removed, and
 * the first day with a start left ends the walk. Inside the calculation times are minutes since
 * midnight. A found start can be written as a line of text and read back from it, so the two
 * formats must change together.
 */
#include "appointments/CreneauxLibres.h"

#include "appointments/Creneaux.h"
#include "appointments/RendezVous.h"
#include "common/donnees/Bases.h"
#include "platform/core/Clock.h"
#include "platform/db/Database.h"

namespace appointments {

using platform::Variant;
using platform::db::Database;

namespace carnet {

namespace {
int mn(const QTime& t) { return t.hour() * 60 + t.minute(); }
// Valid below 1440 minutes only, since QTime has no hour 24; the caller tests that bound first.
QTime heure(int minutes) { return QTime(minutes / 60, minutes % 60); }
}  // namespace

std::optional<QDate> JourSansRepos(const QDate& jour, const std::array<int, 7>& joursGrises) {
    QDate d = jour;
    // Seven tries cover each weekday once. Jour must give 1 to 7, as it indexes the array less
    // one.
    for (int k = 0; k < 7; ++k, d = d.addDays(1))
        if (joursGrises[std::size_t(Jour(d) - 1)] != 3) return d;
    return std::nullopt;
}

std::vector<QTime> CreneauxLibresJour(const Configuration& c, int codeGris, int intervalle, int minutesDuree,
                                      const std::vector<std::pair<QTime, QTime>>& occupes) {
    std::vector<QTime> libres;
    if (intervalle <= 0 || codeGris == 3) return libres;
    const int matinFin = mn(c.HeureMatinFin), pmDebut = mn(c.HeureApresMidiDebut);
    int debut = mn(c.HeureMatinDebut), fin = mn(c.HeureApresMidiFin);
    // Grey state 1 keeps the afternoon and 2 the morning; other values, 3 being already out, keep
    // the whole day.
    if (codeGris == 1) debut = pmDebut;
    if (codeGris == 2) fin = matinFin;
    const int nbPas = NbCreneauxDuree(QTime(0, 0).addSecs(minutesDuree * 60), intervalle);
    // Booked ranges are half-open: one that ends at 10:00 leaves 10:00 free. For 30 minutes at a
    // step of 15, a start at 600 tests 600 and 615, so a booking from 630 does not block it.
    const auto libre = [&](int t) {
        for (int k = 0; k < nbPas; ++k) {
            const int instant = t + k * intervalle;
            for (const auto& [a, b] : occupes)
                if (mn(a) <= instant && mn(b) > instant) return false;
        }
        return true;
    };
    for (int t = debut; t < fin && t + minutesDuree <= fin; t += intervalle) {
        // With a break from 12:00 to 14:00 and 30 minutes at a step of 15, 11:30 ends at 12:00 and
        // stays a candidate, while 11:45 would end at 12:15 and jumps to 14:00. Later steps count
        // from 14:00, not from the morning's grid.
        if ((t >= matinFin && t < pmDebut) || (t + minutesDuree > matinFin && t + minutesDuree <= pmDebut)) {
            t = pmDebut;
            // A start after the lunch break must still end within the day.
            if (t + minutesDuree > fin) break;
        }
        if (t >= 24 * 60) break;
        if (libre(t)) libres.push_back(heure(t));
    }
    return libres;
}

std::optional<CreneauxTrouves> RechercheCreneauLibre(const Configuration& c, const QString& numPraticien, int fauteuil,
                                                     const QDate& depuis, int minutesDuree, QString* message,
                                                     int joursMax) {
    if (message) message->clear();
    Database db(common::Bases::CarnetRDV());
    // The code is turned into a number here and by clng in the queries, so "01" also finds rows
    // stored as "1".
    const Variant praticien(numPraticien.trimmed().toLongLong());
    const Variant intervalleLu =
        db.scalar(QStringLiteral("select Intervalle from Config where clng(NumPraticien) = ? and Fauteuil = ?"),
                  {praticien, Variant(fauteuil)});
    if (intervalleLu.isNull()) return std::nullopt;
    const int intervalle = int(intervalleLu.toLong());
    if (intervalle <= 0) return std::nullopt;
    QDate jour = depuis;
    for (int n = 0; n < joursMax; ++n, jour = jour.addDays(1)) {
        const auto ouvert = JourSansRepos(jour, c.JoursGrises);
        if (!ouvert) {
            if (message)
                *message = QStringLiteral(
                    "Tous les jours de la semaine sont des jours de repos : aucun horaire "
                    "libre ne peut être trouvé.");
            return std::nullopt;
        }
        // n and jour advance together, so skipped rest days use up joursMax: two of them at the
        // start take n from 0 to 2.
        n += int(jour.daysTo(*ouvert));
        jour = *ouvert;
        if (n >= joursMax) break;
        std::vector<std::pair<QTime, QTime>> occupes;
        db.forEachRow(
            QStringLiteral("select HeureDebut, HeureFin from RDV where DateInv = ? and "
                           "clng(NumPraticien) = ? and Fauteuil = ?"),
            {jour.toString(QStringLiteral("yyyyMMdd")), praticien, Variant(fauteuil)},
            [&](const platform::db::Row& r) { occupes.emplace_back(LitHeure(r.text(0)), LitHeure(r.text(1))); });
        std::vector<QTime> libres =
            CreneauxLibresJour(c, c.JoursGrises[std::size_t(Jour(jour) - 1)], intervalle, minutesDuree, occupes);
        // Nothing can be booked in the past: today's starts before the current minute go, and so do the
        // days before today.
        const QDateTime maintenant = platform::now();
        if (jour < maintenant.date())
            libres.clear();
        else if (jour == maintenant.date())
            std::erase_if(libres, [&](const QTime& t) { return mn(t) < mn(maintenant.time()); });
        if (!libres.empty()) return CreneauxTrouves{jour, std::move(libres)};
    }
    // joursMax counts the first day too: with 7, the last day named is six days after depuis.
    if (message)
        *message = QStringLiteral("Aucun horaire libre de cette durée n'a été trouvé du %1 au %2.")
                       .arg(depuis.toString(QStringLiteral("dd/MM/yyyy")),
                            depuis.addDays(joursMax - 1).toString(QStringLiteral("dd/MM/yyyy")));
    return std::nullopt;
}

QString LigneCreneau(const QDate& jour, const QTime& debut) {
    return QStringLiteral("Horaire Libre le ") + jour.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
           debut.toString(QStringLiteral("hh:mm:ss"));
}

std::pair<QDate, QTime> LitLigneCreneau(const QString& ligne) {
    // The fixed text before the date is 17 characters long, so the date starts at index 17;
    // another wording would shift it. Parts that do not match give an invalid QDate or QTime.
    return {QDate::fromString(ligne.mid(17, 10), QStringLiteral("dd/MM/yyyy")),
            QTime::fromString(ligne.right(8), QStringLiteral("hh:mm:ss"))};
}

}  // namespace carnet

}  // namespace appointments
