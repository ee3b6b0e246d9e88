#pragma once
// The data side of the history's line actions: deleting an act, comment, prescription, agreement
// request or payment with what goes with it, devalidating an act and marking a planned act as done.
//
// Each action is started from the patient the history shows and writes every file it changes in one
// unit of work made for him (common::UnitePatient, common/programme/PatientOuvert.h): the source
// database, the receipts and family files, the patients' balances and the workstation's history
// table are written together or not at all, and TabPat is read for him inside the unit. The refusals
// that depend on stored marks (a validated act, a receipt transferred to the accounts or deposited,
// a closed request) are decided inside the unit and told once it is over. When the patient is no
// longer in TabPat (deleted on another workstation, even after the window's own check), PatientDisparu
// is thrown, nothing written. When another workstation keeps one of the files busy past the wait,
// BaseOccupee is thrown with the one sentence to show: nothing was written. Other database errors go
// to the caller as DbError. What an action wrote it announces once committed (common/programme/
// Changements.h): the history table's own rows (the history drawn again), or the shared files alone
// (the table rebuilt); the main window follows.
#include "common/donnees/LigneLue.h"
#include "common/donnees/Refus.h"
#include "common/programme/Session.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace common {

// The history line selected in the grid: its kind (typeligne 1 to 4; 0 for no line, the heading or an
// unknown kind), its source key, its label and tooth.
struct LigneChoisie {
    int type = 0;
    long long numero = 0;
    QString libelle, dent;
};

// A unit of work that could not be written because another workstation keeps one of its files
// busy: nothing was written, and the user is told so in one sentence.
struct BaseOccupee {
    QString texte;
};
// The patient the action was started from is no longer in TabPat, as read inside the action's unit:
// nothing was written. The caller tells it as the buttons do (common::SignalePatientDisparu).
struct PatientDisparu {
    NumeroPatient numero;
};

// The label that marks an orthodontic agreement request's history comment.
extern const QString DemandeEntente;
// The request number of a request's history comment: the whole number between the first "(" and the
// next ")"; nothing when there is none.
std::optional<long long> NumeroDemandeEntente(const QString& libelle);

// True when a reminder's description is the one about request `suivante`: "Avez-vous créé la demande
// d'entente n°2 pour ..." is about request 2, never about 20 to 29.
bool EstRappelDeDemande(const QString& description, long long suivante);
// The key (IdAlarme) of the patient's first reminder about request `suivante` in Alarme of the open
// Alarmes.mdb; nothing when there is none.
std::optional<long long> PremierRappelDeDemande(platform::db::Database& alarmes, NumeroPatient numPatient,
                                                long long suivante);

// An act, comment or prescription (l.type 1 to 3): its source row (an act only when it is not
// validated) and its history row; an act done gives its amount back to its patient's balance, a
// planned one moves nothing. False when the deletion was refused (nothing changed).
bool SupprimeLigneSimple(const LigneChoisie& l, NumeroPatient patient);
// An orthodontic agreement request as the window that deletes it read it: its first row of Feuille
// (every column but its key) and its history comment, each found again by its key. Made only by
// LitDemandeEntenteASupprimer.
class DemandeEntenteLue {
public:
    NumeroPatient patient() const { return patient_; }

private:
    friend DemandeEntenteLue LitDemandeEntenteASupprimer(NumeroPatient, long long, long long, long long,
                                                          const LigneLue*);
    friend bool SupprimeDemandeEntente(const DemandeEntenteLue&);
    explicit DemandeEntenteLue(NumeroPatient p) : patient_(p) {}
    NumeroPatient patient_;
    long long demande_ = 0;
    std::vector<LigneSuivie> lignes_;  // the request's row and its comment's; empty: either was missing
};
// The columns of a request's row that its windows compare (every column of Feuille but Id).
QStringList ColonnesDemandeEntente();
// Reads request `demande` of group `groupe` of the patient, with its history comment `commentaire`, as
// the deletion compares them: the history's Sup reads it before its question; the request window gives
// its row as it showed it (`montree`, read on ColonnesDemandeEntente by its Id), so that a save made
// elsewhere since it opened is seen.
DemandeEntenteLue LitDemandeEntenteASupprimer(NumeroPatient numPatient, long long groupe, long long demande,
                                              long long commentaire, const LigneLue* montree = nullptr);
// The history comment of an orthodontic agreement request: the request goes with its comment and the
// reminder about the next request, when it is still open and both still hold what was read (compared
// inside the deletion's unit); the patient's history is then announced changed (rebuilt). A request that is not open ("N", "C")
// is refused with "Vous ne pouvez pas effacer cette demande d'entente."; one that has no row any more
// (deleted on another workstation) is told; one changed on another workstation since it was read is
// told as common::AnnonceLigneChangeeAilleurs tells it, the history showing what is stored: in each,
// nothing is deleted. True when the request was deleted.
bool SupprimeDemandeEntente(const DemandeEntenteLue& lue);
// A payment: the whole receipt it was made from (every payment row of the receipt, the family split,
// the receipts-journal row) with the balances of the patients concerned, and its history row, after
// the family questions. False when refused or not confirmed.
bool SupprimeReglement(long long numero, NumeroPatient patient);
// The act goes back to the open acts: not validated, no sheet letter, in Actes and in the history.
// An act recorded in an electronic claim is refused, checked inside the write: nothing changes, and
// the refusal names the claim and where to delete it first.
Resultat<void> DevalideActe(long long numero, NumeroPatient patient);

// The acts of one care sheet freed together, as DevalideActe frees one, in one unit of work: all or
// nothing. Refused, nothing written, when an act is recorded in an electronic claim, when the patient's
// claims (histo of FSE.mdb) carry the sheet's letter from the sheet's first day on, or when an act no
// longer bears the letter as validated (changed on another workstation).
Resultat<void> DevalideFeuille(const std::vector<long long>& actes, const QString& lettre, NumeroPatient patient,
                               const QString& premierJour);
// A planned act marked as done (AFaire cleared), dated `aujourdhui` (yyyymmdd) when dateDuJour; its
// amount then leaves its patient's balance, in the same unit. An act already done moves nothing.
void MarqueActeFait(long long numero, NumeroPatient patient, bool dateDuJour, const QString& aujourdhui);

}  // namespace common
