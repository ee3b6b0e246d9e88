#pragma once
// The states of the practitioner's claims over a period, and the automatic payments of the claims the
// insurers paid directly to the practitioner.
//
// MajEtat_FSE sends "consulter_FSE.xml" (national number, first and last day "yyyymmdd", claims-
// service code) and reads one Fse element per claim. A claim updates the histo row of its NumFSE
// whose practitioner is the current one (the practitioner whose national number was asked), never
// another practitioner's claim: Etat, NumLot, DateLot, and CodeRejet / LibelleRejet when the reply
// gives a text. A claim reported "PAY" is posted into the patient's account when the practitioner
// has a direct-payment account (NumCompteCMU, not "00"), the claim was not posted yet (ReglementCMU
// not "oui") and the claim was paid directly (cmu "oui" with TiersPayant "3", cmu "non" with "2" or
// "3"): a receipt and a payment labelled "automatique" (mode "3", place "1", account NumCompteCMU)
// of MontantRembourse / 100 euros, the balance moved by that same amount (so the balance stays the
// sum of the history's lines), the reminder reset when the balance reaches 0, and ReglementCMU "oui".
//
// The whole reply is written in one unit of work over the claims, receipts, payments, patients and
// reminders files, each claim a step of its own: a claim whose rows cannot be stored (an account the
// payments cannot hold...) is passed over alone and named, the others are written. A failure of the
// unit itself keeps nothing, tells the user, and the next request finds every claim as it was (so
// nothing is ever posted twice). A claim whose Fse lacks one of its nodes, whose patient number is no
// number, or that must be posted with a refund that is no whole number of cents, is negative, lies
// beyond what an amount holds or beyond what the claim's insurers owe the practitioner for its direct
// payment (CalculeMontantRemboursableFSE), is passed over and named with its reason; nothing is posted
// for it and its state is not recorded.
//
// When a payment was posted for the main window's current patient, the main window refreshes its
// history: lines, totals and running balance as a fresh opening of the patient shows them.
//
// Result code: the library's result. Only a library failure (a non-zero result) and a reply that
// cannot be read or whose Code is not 0 are failures; each is told. Flag: true when the reply was
// accepted and every claim of it handled.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace claims {

bool MajEtat_FSE(const QString& debut, const QString& fin, const QString& nossordre, const QString& codeWebFSE,
                 long long& codeRetour);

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

// What the last MajEtat_FSE did (for the transmission's trace and the tests).
struct BilanEtats {
    int misesAJour = 0;  // claim rows written
    int reglements = 0;  // payments posted
    platform::Currency total;
    QStringList ignorees;  // claim numbers passed over
};
const BilanEtats& DernierBilanEtats();

}  // namespace claims
