#pragma once
// The rows of a payment posted into a patient's account, for every code that posts one (the payment
// line window, the automatic payments of the claims): the receipts-journal row of TabRecet
// (Recette.mdb), the payment row of Règlements (Reglements.mdb), the patient's balance MontantHis
// (Patient.mdb) and the reminder reset of Relances (RelancesKorsa.mdb).
//
// Each function writes on a Database of the caller's unit of work (platform/db/UnitOfWork.h), so that
// a posting is written whole or not at all. The receipt number RNordre is the largest of TabRecet
// plus one, taken inside that unit (Database::nextNumber): two workstations posting at once get
// distinct numbers. Database failures go to the caller as DbError.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <QString>
#include <optional>

namespace common {

// One row of the receipts journal, its columns as stored.
struct LigneRecette {
    QString date;  // Rdate, "yyyymmdd"
    long long numPatient = 0;
    platform::Variant montantFrancs, montantEuros;  // Rmontant, MontantEuro
    QString nomPatient, prenomPatient;              // RNomPat, RPrenomPat
    QString nomPayeur, prenomPayeur;                // RNomPayeur, RPrenomPayeur
    QString libelle;                                // Rlibelle
    platform::Variant compte;                       // RCompteBanq
    QString praticien;                              // Rcodepraticien
    QString codeLieu;                               // Rcodelieu
    platform::Variant mode;                         // RModepaiement
    QString dateDepot;                              // RDateDepot
    QString devise = QStringLiteral("E");           // Devise
};
// Adds the row under the next receipt number (or under `numero` when the caller took it from
// nextNumber in the same unit, for several receipts in a row) and returns that number.
long long EcritRecette(platform::db::Database& recette, const LigneRecette& l, long long numero = 0);

// One row of the patients' payments, its columns as stored.
struct LigneReglement {
    QString date;  // DateReglement, "yyyymmdd"
    QString libelle;
    platform::Variant montantFrancs, montantEuros;
    long long numPatient = 0;
    QString praticien;
    platform::Variant compte;
    QString nomPayeur, prenomPayeur;
    platform::Variant codeLieu, mode;
    long long recette = 0;  // NumLigneRecette
    QString heure;          // "hhmmss"
    QString solde;
    QString dateDepot;
};
// Adds the row and returns its NumReglement.
long long EcritReglement(platform::db::Database& reglements, const LigneReglement& l);

// Moves the patient's balance by `montant` and, when it is then 0 or more, resets his reminder level.
// Returns the new balance; nothing (and nothing written) when the patient has no TabPat row.
std::optional<platform::Currency> AjouteAuSolde(platform::db::Database& patients, platform::db::Database& relances,
                                                long long numPatient, platform::Currency montant);
// The first Relances row of the patient gets NumRelance 0.
void RemetRelanceAZero(platform::db::Database& relances, long long numPatient);

}  // namespace common
