#pragma once
// The history of the current patient (module TransFihisto).
//
// Each workstation keeps the lines of its current patient in the table AffichageHisto of its own
// ActesEffectues.mdb (CheminProgramme + "\Fichiers"): the patient's acts (typeligne 1), comments
// (2), prescriptions (3) and payments (4), copied from the shared databases of CheminFichiers.
// Every reader sorts the lines by DateActe, Heure, typeligne and NumLigneHisto, all as texts.
// The table is rebuilt at every display: its file is a scratch file of the database layer
// (Database::setScratch), whose commits do not wait for the disk.
//
// The rebuild selects the patient's rows of each shared database through its one-row TEST table
// and its saved query, the write and the read in one write transaction, so that two workstations
// rebuilding at the same moment each get their own patient's lines.
//
// Amounts are summed as four-decimal fixed-point values and shown with two decimals, halves away
// from zero, in the workstation's regional style ("-12,50", "1 234,50").
//
// The balance of a patient (MontantHis of TabPat) is his payments minus his acts performed: an act
// planned for a later visit (AFaire) counts nowhere until it is marked done. Every code that posts,
// shows or recomputes a balance takes an act's part through PartActeDansSolde: the act line's
// recording and change, its deletion, its marking as done, the history's display (its totals by
// category too), running balances and partial totals, and the recomputation of every patient. What
// lists or counts acts for money (the fee note, the journal of acts, the statistics) takes the same
// rule through ActeCompte. Only the postings and the recomputation write MontantHis: the history's
// display shows the balance of the lines and writes nothing.
#include "platform/core/Currency.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace common {

// ---- The balance rule ----
// What an act takes off its patient's balance: its amount once performed; nothing while it is planned,
// nor when its amount is no number.
platform::Currency PartActeDansSolde(std::optional<platform::Currency> montant, bool aFaire);
// Whether an act counts at all, by the same rule: once performed. A planned act is on no fee note, in no
// journal, statistic or total, and counts in no number of acts, until it is marked done.
bool ActeCompte(bool aFaire);

// ---- Places ----
// The workstation's history database: CheminProgramme + "\Fichiers\ActesEffectues.mdb".
QString CheminActesEffectues();

// ---- Formats ----
// "##0.00": at least one integer digit, two decimals, no thousands separator ("0,00", "-12,50").
QString FormateSolde(platform::Currency montant);
// "##,##0.00": the same with the thousands grouped ("1 234,50").
QString FormateTotal(platform::Currency montant);
// An amount text as the history reads it (decimal comma or point); nothing when it is no number or
// past the currency's range ("1e15").
std::optional<platform::Currency> LitMontant(const QString& texte);

// ---- The table ----
// Empties AffichageHisto and fills it again with every line of the patient (acts performed or
// planned, validated or not; comments; prescriptions; payments). Errors of the database layer go to
// the caller; the lines already copied then stay in the table.
void RemplitAffichageHisto(long long numPatient);
// The same for the current patient of the main window (FenetrePrincipale).
void RemplitAffichageHisto();

// Writes into Solde of every act and payment line the patient's running balance after that line,
// in history order: acts performed subtract MontantEuros (a planned act leaves the balance as it
// was), payments add it; an amount that is no number changes nothing but the line's Solde is still
// written. The last such line thus shows the patient's balance. Comments and prescriptions are left
// as they are.
void CalculeSoldesHisto();

// One line of AffichageHisto as read back.
struct LigneHisto {
    QString NumLigneHisto, DateActe, Heure, typeligne, Libelle, CodeSecu, CodeSoin, Coefficient;
    QString MontantFrancs, MontantEuros, NumerosDent, NumPraticien, NumPatient, retienlettress;
    QString Codefamille, Solde;
    bool Valide = false;
    bool AFaire = false;
};
// Every line of AffichageHisto in history order.
std::vector<LigneHisto> LitAffichageHisto();
// CalculeSoldesHisto, then every line as LitAffichageHisto gives it, in one reading of the table.
std::vector<LigneHisto> CalculeSoldesEtLitHisto();
// The line numbers (NumLigneHisto, as stored) of the planned acts of AffichageHisto.
QSet<QString> LitActesPrevusHisto();

// ---- All patients ----
// Every patient's balance from the stored lines of Actes and Règlements, read on the databases given:
// the payments minus the acts performed (PartActeDansSolde). Only the patients who have a line appear.
QHash<long long, platform::Currency> CalculeSoldesDesLignes(platform::db::Database& actes,
                                                            platform::db::Database& reglements);
// Recomputes MontantHis of every patient of TabPat from Actes and Règlements (CalculeSoldesDesLignes;
// a patient without any line gets 0), stored with two decimals. Patients are saved in batches of
// `lotPatients` rows, each batch committed before the next starts, so that a run stopped early keeps
// the balances already written. Returns the number of patients written.
long long RecalculeSoldesPatients(int lotPatients = 500);
// The same for the patients who have a planned act (the only balances that a count of every act and
// this rule tell apart), on the databases of the caller's unit of work (platform/db/UnitOfWork.h), so
// that the lines summed and the balances written are seen in one transaction. Only the balances that
// differ from the recount are written; every other patient keeps his. Returns the number written.
long long RecalculeSoldesPatients(platform::db::Database& actes, platform::db::Database& reglements,
                                  platform::db::Database& patients);

}  // namespace common
