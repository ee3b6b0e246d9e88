#pragma once
// The rows of a payment posted into a patient's account, for every code that posts one (the payment
// line window, the automatic payments of the claims): the receipts-journal row of TabRecet
// (Recette.mdb) and the payment row of Règlements (Reglements.mdb). The patient's balance MontantHis
// moves with them through the one posting of common/regles/SoldePatient.h. Each row names its patient
// by his number as read (common::NumeroPatient) and its practitioner by his code as read
// (common::CodePraticien, stored "01").
//
// Each function writes on a Database of the caller's unit of work (platform/db/UnitOfWork.h), so that
// a posting is written whole or not at all. The receipt number RNordre is the largest of TabRecet
// plus one, taken inside that unit (Database::nextNumber): two workstations posting at once get
// distinct numbers. Database failures go to the caller as DbError.
#include "common/programme/Session.h"
#include "common/regles/CodePraticien.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <QString>

namespace common {

// One row of the receipts journal, its columns as stored.
struct LigneRecette {
    LigneRecette(NumeroPatient patient, CodePraticien prat) : numPatient(patient), praticien(prat) {}
    QString date;  // Rdate, "yyyymmdd"
    NumeroPatient numPatient;                       // RNoPat
    platform::Variant montantFrancs, montantEuros;  // Rmontant, MontantEuro
    QString nomPatient, prenomPatient;              // RNomPat, RPrenomPat
    QString nomPayeur, prenomPayeur;                // RNomPayeur, RPrenomPayeur
    QString libelle;                                // Rlibelle
    platform::Variant compte;                       // RCompteBanq
    CodePraticien praticien;                        // Rcodepraticien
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
    LigneReglement(NumeroPatient patient, CodePraticien prat) : numPatient(patient), praticien(prat) {}
    QString date;  // DateReglement, "yyyymmdd"
    QString libelle;
    platform::Variant montantFrancs, montantEuros;
    NumeroPatient numPatient;
    CodePraticien praticien;  // NumPraticien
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

}  // namespace common
