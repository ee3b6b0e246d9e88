#pragma once
// The data half of the claims' states update: what a reply of the claims service changes in the
// practitioner's claims, and the automatic payments of the claims the insurers paid directly to him.
// The request to the service and what the user is told are the transmission's (MajEtat_FSE,
// claims/transmission/MajEtatFSE.h).
//
// A claim updates the histo row of its NumFSE whose practitioner is the one given (the practitioner
// whose national number was asked), never another practitioner's claim: Etat, NumLot, DateLot, and
// CodeRejet / LibelleRejet when the reply gives a text. A claim reported "PAY" is posted into the
// patient's account when the practitioner has a direct-payment account (NumCompteCMU, not "00"), the
// claim was not posted yet (ReglementCMU not "oui") and the claim was paid directly (cmu "oui" with
// TiersPayant "3", cmu "non" with "2" or "3"): a receipt and a payment labelled "automatique" (mode
// "3", place "1", account NumCompteCMU) of MontantRembourse / 100 euros, the balance moved by that same
// amount (so the balance stays the sum of the history's lines), the reminder reset when the balance
// reaches 0, and ReglementCMU "oui".
//
// The whole reply is written in one unit of work over the claims, receipts, payments, patients and
// reminders files, each claim a step of its own: a claim whose rows cannot be stored (an account the
// payments cannot hold...) is passed over alone and named, the others are written. A failure of the
// unit itself keeps nothing (DbError to the caller), and the next request finds every claim as it was
// (so nothing is ever posted twice). A claim whose patient number is no number, or that must be posted
// with a refund that is no whole number of cents, is negative, lies beyond what an amount holds or
// beyond what the claim's insurers owe the practitioner for its direct payment
// (CalculeMontantRemboursableFSE), is passed over and named with its reason; nothing is posted for it
// and its state is not recorded.
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace claims {

// The refund of a claim's Fse ("MontantRembourse", whole cents) in euros; nothing, with the reason in
// French, when it is no whole number, negative, beyond what an amount holds, or above `plafond` (the
// claim's refundable amount, when known).
std::optional<platform::Currency> CalculeMontantRembourse(const QString& centimes,
                                                          std::optional<platform::Currency> plafond, QString* raison);
// What the insurers owe the practitioner on a recorded claim (its histo texts), by its direct-payment
// code, as the claims service computes it: "2" the mandatory insurer's part (MontantRemboursable), "3"
// both insurers' parts (the invoice less the patient's share, MontantRestant), "4" the complementary
// insurer's part (both parts less the mandatory one), "1" nothing. The invoice when the parts cannot be
// read (or for another code); nothing when the invoice cannot either.
std::optional<platform::Currency> CalculeMontantRemboursableFSE(const QString& tiersPayant, const QString& facture,
                                                                const QString& restant, const QString& remboursable);

// What a claim of the reply needs for the posting test, as stored in its row.
struct FsePourReglement {
    QString etatService;  // the reply's EtatFSE
    bool compteUtilisable = false;
    QString reglementCMU;  // Null reads as the empty text: a claim never posted
    QString cmu, tiersPayant;
};
// True when the claim's direct payment must be posted now.
bool DoitPoster(const FsePourReglement& f);

// One claim of the service's reply, its texts as given.
struct EtatFseLu {
    QString numero, etat, numLot, dateLot, codeRejet, libelleRejet;
    QString rembourse;  // cents
};

// What a states update did.
struct BilanEtats {
    int misesAJour = 0;  // claim rows written
    int reglements = 0;  // payments posted
    platform::Currency total;
    QStringList ignorees;  // claim numbers passed over
    QStringList raisons;   // "n° <claim> : <why>" for each of them
};

// Writes the states of the reply's claims of practitioner `praticien` (his code) and posts their
// automatic payments, dated `maintenant`, in one unit; once it is committed, the history of each
// patient paid is announced changed (common/programme/Changements.h). DbError when the unit fails:
// nothing kept.
BilanEtats EnregistreEtatsFSE(const std::vector<EtatFseLu>& etats, const QString& praticien,
                              const QDateTime& maintenant);

}  // namespace claims
