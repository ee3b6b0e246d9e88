#pragma once
// The care sheet that a letter names among the current patient's validated acts (the history table),
// for the devalidation window LettreDevalidation.
#include <QDate>
#include <QString>
#include <vector>

namespace acts {

// One act line of the history as the devalidation reads it.
struct ActeLettre {
    long long numero = 0;
    QString date;    // "yyyymmdd"
    QString lettre;  // retienlettress
};
struct FeuilleADevalider {
    std::vector<long long> actes;
    QString premierJour, dernierJour;  // "yyyymmdd"
};
// The latest sheet of that letter among the validated acts (in date order), its acts within the limit.
FeuilleADevalider CalculeFeuilleADevalider(const std::vector<ActeLettre>& actes, const QString& lettre,
                                           const QDate& jour);
// The current patient's validated act lines of the history table, in date order.
std::vector<ActeLettre> LitActesValides();

}  // namespace acts
