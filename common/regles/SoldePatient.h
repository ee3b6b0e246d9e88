#pragma once
// The balance rule: a patient's balance (MontantHis of TabPat) is his payments minus his acts performed.
// An act planned for a later visit (AFaire) counts nowhere until it is marked done, and an amount that
// is no number counts for nothing.
//
// Everything that makes or moves a balance is here:
// - what an act takes off it (PartActeDansSolde), which the history's display, its running balances
//   and totals take too, and whether an act counts at all for money (ActeCompte: the fee note, the
//   journal of acts, the statistics);
// - the one posting (AjouteAuSolde), for acts and payments alike: an act recorded, changed, marked done
//   or deleted, a payment recorded, changed or deleted, a family's shares, the automatic payments of the
//   claims. When the balance is then 0 or more, the patient's reminder level goes back to 0;
// - the recomputation of every patient's balance from the stored lines ("Calcul des Soldes Patients").
// Nothing else writes MontantHis (a patient's row created empty aside); the history's display shows the
// balance of the lines and writes nothing.
//
// The balance is stored as text with two decimals (FormateSolde, common/regles/Historique.h); a stored
// value that is no number reads as 0. Database failures go to the caller as DbError.
#include "common/programme/Session.h"
#include "platform/core/Currency.h"

#include <QHash>
#include <optional>

namespace platform::db {
class Database;
}

namespace common {

// What an act takes off its patient's balance: its amount once performed; nothing while it is planned,
// nor when its amount is no number.
platform::Currency PartActeDansSolde(std::optional<platform::Currency> montant, bool aFaire);
// Whether an act counts at all, by the same rule: once performed. A planned act is on no fee note, in no
// journal, statistic or total, and counts in no number of acts, until it is marked done.
bool ActeCompte(bool aFaire);

// Moves the patient's balance by `montant` (a payment adds, an act performed takes off its part), on the
// databases Patient.mdb and RelancesKorsa.mdb of the caller's unit of work, so that the posting is
// written with the line it posts or not at all; when the balance is then 0 or more, resets his reminder
// level. Returns the new balance; nothing (and nothing written) when the patient has no TabPat row.
std::optional<platform::Currency> AjouteAuSolde(platform::db::Database& patients, platform::db::Database& relances,
                                                NumeroPatient patient, platform::Currency montant);

// Every patient's balance from the stored lines of Actes and Règlements, read on the databases given:
// the payments minus the acts performed (PartActeDansSolde). Only the patients who have a line appear.
QHash<long long, platform::Currency> CalculeSoldesDesLignes(platform::db::Database& actes,
                                                            platform::db::Database& reglements);
// "Calcul des Soldes Patients": recomputes MontantHis of every patient of TabPat from Actes and Règlements
// (CalculeSoldesDesLignes; a patient without any line gets 0), stored with two decimals. Patients are
// saved in batches of `lotPatients` rows, each batch committed before the next starts, so that a run
// stopped early keeps the balances already written. Returns the number of patients written.
long long RecalculeSoldesPatients(int lotPatients = 500);
// The same for the patients who have a planned act (the only balances that a count of every act and
// this rule tell apart), on the databases of the caller's unit of work (platform/db/UnitOfWork.h), so
// that the lines summed and the balances written are seen in one transaction. Only the balances that
// differ from the recount are written; every other patient keeps his. Returns the number written.
long long RecalculeSoldesPatients(platform::db::Database& actes, platform::db::Database& reglements,
                                  platform::db::Database& patients);

}  // namespace common
