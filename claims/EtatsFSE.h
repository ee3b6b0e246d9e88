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
// reminders files: a failure half-way keeps nothing, tells the user, and the next request finds every
// claim as it was (so nothing is ever posted twice). A claim whose Fse lacks one of its nodes, whose
// patient number is no number, or that must be posted with an amount that is no number, is passed
// over and named to the user; the others are written.
//
// Result code: the library's result. Only a library failure (a non-zero result) and a reply that
// cannot be read or whose Code is not 0 are failures; each is told. Flag: true when the reply was
// accepted and every claim of it handled.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>

namespace claims {

bool MajEtat_FSE(const QString& debut, const QString& fin, const QString& nossordre, const QString& codeWebFSE,
                 long long& codeRetour);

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
