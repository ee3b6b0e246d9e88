#pragma once
// The practice's key letters and their tariffs (CodesSS of CodeSecuSociale.mdb) as the key-letter
// window shows and saves them: twenty cases, filled in the order read with the rows that carry a
// key letter (rows without one take no slot).
//
// A save rewrites the table as twenty rows, one per slot in slot order (a free slot an empty code
// and both amounts 0), followed by the stored key letters that found no slot (a table of more than
// twenty letters is never cut by a save; they stay, unchanged, after the twenty). The delete and the
// writes are one write transaction: a failure leaves the former table, and a reader on another
// workstation finds the former table or the new one, never an empty or partial one.
#include "common/donnees/LigneLue.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace acts {

inline constexpr int kNombreLettresCles = 20;

struct SlotLettreCle {
    QString Code;          // the key letter
    QString Montant;       // the standard amount as shown ("12,5"); empty for none
    QString MontantSaisi;  // the practice's own amount as shown
};

struct LettresCles {
    std::array<SlotLettreCle, kNombreLettresCles> cases;
    // The stored rows with a key letter beyond the twentieth: Code, Montant, MontantSaisi as read.
    std::vector<SlotLettreCle> enSurplus;
    // The table as read (LitLettresCles): a save writes nothing when another workstation saved
    // meanwhile. Nothing: not checked.
    std::optional<common::LigneSuivie> lue;
};

LettresCles LitLettresCles();

// Why a save is refused (nothing written).
struct RefusLettresCles {
    // ChangeeAilleurs: the table was saved on another workstation since it was read.
    enum Raison { MemeLettre, MontantInvalide, ChangeeAilleurs } raison;
    int slot = 0;        // the slot to correct
    int autreSlot = -1;  // MemeLettre: the slot that has the letter first (-1 for a letter kept beyond twenty)
    bool saisi = false;  // MontantInvalide: the practice's own amount (else the standard one)
    QString texte;       // the letter or the amount at fault
};
// The checks of a save: a key letter (trimmed, compared in capitals as readers compare) in two
// cases, or a non-empty amount that is not a number.
std::optional<RefusLettresCles> VerifieLettresCles(const LettresCles& l);
// Checks, then saves; the key letters stored trimmed, an empty amount stored 0.
std::optional<RefusLettresCles> EnregistreLettresCles(const LettresCles& l);
// The French message of a refusal.
QString MessageRefusLettresCles(const RefusLettresCles& r);

}  // namespace acts
