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
#include "platform/core/Currency.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace acts {

inline constexpr int kNombreLettresCles = 20;

struct SlotLettreCle {
    QString Code;  // the key letter
    // The standard amount and the practice's own amount: none for a value not stored (Null, or no
    // number) or a box left empty, which a save stores as 0.
    std::optional<platform::Currency> Montant;
    std::optional<platform::Currency> MontantSaisi;
};

struct LettresCles {
    std::array<SlotLettreCle, kNombreLettresCles> cases;
    // The stored rows with a key letter beyond the twentieth, as read.
    std::vector<SlotLettreCle> enSurplus;
    // The table as read (LitLettresCles): a save writes nothing when another workstation saved
    // meanwhile. Nothing: not checked.
    std::optional<common::LigneSuivie> lue;
};

LettresCles LitLettresCles();

// The amount a box of the window holds: nothing for an empty box, the amount when it reads as one
// (common::LitMontantSaisi), and, when the box still shows what was read (`lu`, as TexteMontantLettreCle
// writes it), that value as stored, so that a tariff nobody touched is written back as it was. No value
// when the text is no amount.
std::optional<std::optional<platform::Currency>> LitMontantLettreCle(const QString& texte,
                                                                     const std::optional<platform::Currency>& lu);
// An amount as the window shows it ("12,5"); the empty text for none.
QString TexteMontantLettreCle(const std::optional<platform::Currency>& montant);
// The message of an amount that is no amount, in slot `slot` (0 to 19).
QString MessageMontantLettreCle(const QString& texte, int slot);

// Why a save is refused (nothing written).
struct RefusLettresCles {
    // ChangeeAilleurs: the table was saved on another workstation since it was read.
    enum Raison { MemeLettre, ChangeeAilleurs } raison;
    int slot = 0;        // the slot to correct
    int autreSlot = -1;  // MemeLettre: the slot that has the letter first (-1 for a letter kept beyond twenty)
    QString texte;       // the letter at fault
};
// The check of a save: a key letter (trimmed, compared in capitals as readers compare) in two cases.
std::optional<RefusLettresCles> VerifieLettresCles(const LettresCles& l);
// Checks, then saves; the key letters stored trimmed, an amount of none stored 0.
std::optional<RefusLettresCles> EnregistreLettresCles(const LettresCles& l);
// The French message of a key letter in two cases.
QString MessageRefusLettresCles(const RefusLettresCles& r);

}  // namespace acts
