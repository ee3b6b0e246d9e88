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
// The balance of a patient (MontantHis of TabPat), what counts in it, its posting and its
// recomputation are in common/regles/SoldePatient.h; the history's display and its running balances
// take an act's part through its PartActeDansSolde, and write nothing of MontantHis.
#include "common/programme/Session.h"
#include "platform/core/Currency.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace common {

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
void RemplitAffichageHisto(NumeroPatient numPatient);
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

}  // namespace common
