/*
 * Finds, among a patient's validated acts, the latest run bearing a given letter, with its act
 * numbers and its first and last day. LitActesValides supplies the acts oldest first, and
 * CalculeFeuilleADevalider depends on that order because it searches from the end.
 */
#include "acts/Devalidation.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"

namespace acts {

using platform::db::Database;
using platform::db::Row;

FeuilleADevalider CalculeFeuilleADevalider(const std::vector<ActeLettre>& actes, const QString& lettre,
                                           const QDate& jour) {
    // The last run of that letter: from the end, the acts bearing it up to the first act of another letter.
    std::vector<const ActeLettre*> run;
    for (auto it = actes.rbegin(); it != actes.rend(); ++it) {
        if (it->lettre == lettre)
            run.push_back(&*it);
        else if (!run.empty())
            break;
    }
    FeuilleADevalider f;
    // The run was gathered newest first; walking it backwards restores date order, so the first
    // act kept gives premierJour.
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        const int annee = (*it)->date.left(4).toInt();
        // Only the years count: in 2024 an act of 20211231 is dropped (2024 - 2021 = 3), and one
        // of 20220101 is kept until the year ends.
        if (jour.year() - annee >= 3) continue;
        f.actes.push_back((*it)->numero);
        if (f.premierJour.isEmpty()) f.premierJour = (*it)->date;
        f.dernierJour = (*it)->date;
    }
    return f;
}

std::vector<ActeLettre> LitActesValides() {
    std::vector<ActeLettre> actes;
    Database db(common::BasesPoste::ActesEffectues());
    db.forEachRow(QStringLiteral("select NumLigneHisto, DateActe, retienlettress from AffichageHisto where typeligne = "
                                 "'1' and Validé <> 0 order by DateActe, Heure, clng(NumLigneHisto)"),
                  {}, [&](const Row& r) {
                      actes.push_back({r.text(0).toLongLong(), r.text(1), r.text(2).trimmed()});
                  });
    return actes;
}

}  // namespace acts
