#pragma once
// The journal of acts and receipts: every act of `Actes` performed and every payment of `TabRecet` over
// a period of whole days, for one practitioner or all, the acts optionally of one act code; their totals
// and the quantities and amounts of the 13 key letters. A planned act (AFaire) is in none of them until
// it is done (common::ActeCompte, the balance's rule).
//
// The run stages its rows in memory (the window keeps the last run), never in the shared
// ActesRecettes.MDB: the listings print this window's last run, whatever another workstation runs.
// Rows are told apart by their type (acte / reg), so an act without amount stays an act.
//
// Amounts are read exactly (decimal comma or point) and rounded to the cent halves away from zero;
// a coefficient is rounded to a whole number the same way. A text that is no number adds 0.
// Criteria are bound values. A database that cannot be read raises DbError (caught at the window).
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace followup {

// The 13 key letters of the summary, in their fixed order.
const QStringList& LettresClefsJournee();

struct CriteresJournee {
    QString debut;                       // "yyyymmdd", included
    QString fin;                         // "yyyymmdd", included
    std::optional<long long> praticien;  // none: every practitioner
    QString codeActe;                    // empty: every act code (acts only)
};

struct LigneJournee {
    bool acte = true;     // "acte" row, else "reg" row
    QString dateTriee;    // "yyyymmdd"
    QString date;         // "dd/mm/yyyy"
    QString nom, prenom;  // of the patient; empty when the patient row is gone
    QString libelle;      // trimmed
    QString typeActe;     // "<CodeSecu> <Coefficient>" for an act, the bank account for a payment
    QString debit;        // act amount "##,##0.00"; empty for a payment or an act without amount
    QString credit;       // payment amount "##,##0.00"; empty for an act
};

struct LettreJournee {
    QString lettre;
    long long quantite = 0;
    platform::Currency montant;
};

struct Journee {
    std::vector<LigneJournee> lignes;    // by name, first name, date, type (acts before payments)
    std::vector<LettreJournee> lettres;  // the 13 key letters, always
    platform::Currency totalActes, totalReglements;
    int nombreActes() const;
    int nombreReglements() const;
};

// An amount or coefficient text rounded as the journal rounds it; nothing when it is no number.
std::optional<platform::Currency> LitMontantJournee(const QString& texte);
platform::Currency ArrondiCentimesJournee(platform::Currency montant);  // halves away from zero
long long ArrondiEntierJournee(platform::Currency valeur);              // halves away from zero

// Reads and computes one run of the journal.
Journee LitJournee(const CriteresJournee& criteres);

// The practitioners' codes as stored, in the order read; the act codes of one practitioner
// (all practitioners when none), distinct, in the order read.
QStringList LitCodesPraticiensJournee();
QStringList LitCodesActesJournee(std::optional<long long> praticien);
// "<Titre> <Nom> <Prenom>" of the practitioner whose code is that number; nothing when none.
std::optional<QString> LitNomPraticienJournee(long long praticien);

// The patient payments listing: the payments of one patient number, by date.
struct ReglementOstrel {
    QString date;     // "dd/mm/yy"
    QString prat;     // as stored
    QString libelle;  // trimmed
    QString compte;   // "0" + account
    QString montant;  // "###0.00"
};
std::vector<ReglementOstrel> LitReglementsOstrel(long long numPatient);

}  // namespace followup
