#pragma once
// The practice's numbered yes/no options per practitioner: table Preference of FiPreference.mdb in
// CheminFichiers, one row per option (numero 1 to 23), practitioner n's flag in the column at
// position n + 1 (positions from 0). The preferences window shows one practitioner's 23 options in
// its check boxes CliCmDPreference(1 to 23); the readers of single options take the practitioner
// from the session (common::session().codePraticien), there being none before the main window exists.
#include "common/donnees/LigneLue.h"
#include "common/donnees/Refus.h"
#include "platform/core/Currency.h"

#include <QString>
#include <optional>

namespace common {

inline constexpr int NbPreferences = 23;

// What the transfer routines need of the preferences window.
class FenetrePreferences {
public:
    virtual ~FenetrePreferences() = default;
    // Check box k (1 to 23): 1 checked, 0 clear (2 greyed).
    virtual int CliCmDPreference(int k) const = 0;
    virtual void CliCmDPreference(int k, int valeur) = 0;
    // The caption of the label CPPref: the code of the practitioner whose options are shown.
    virtual QString CPPref() const = 0;
};

// The practitioner's column for a code: its leading number plus 1 ("03" gives 4).
int ColonnePreference(const QString& codePraticien);

// Whether a practitioner's options can be shown and stored: refused for a code outside "01" to "20", a
// table without his column, or one of the 23 rows missing (the phrase says which), in the window's box.
Resultat<void> VerifiePreferences(const QString& codePraticien);

// Fills the boxes from the column of the session's current practitioner: box k from the row whose numero
// is k (checked for yes, clear for no or Null; clear when there is no such row).
// Gives that column as read, for the save's check.
LigneSuivie ChargePreferences(FenetrePreferences& fenetre);
// Writes the boxes into the column of the window's CPPref, the row numbered k from box k (checked
// gives yes, any other state no), in one write transaction. Only that column of the rows 1 to 23
// changes; a missing row or column raises DbError and writes nothing. Given the column as the window read it, nothing
// is written and false returned when another workstation saved that practitioner's options meanwhile.
bool EnregistrePreferences(const FenetrePreferences& fenetre, const LigneSuivie* lue = nullptr);

// Option `numero` for the practitioner (whose code's first two characters give the column): true
// when its field holds yes. A missing row raises error 3021.
bool LitOptionPreference(int numero, const QString& codePraticien);
// The same for the session's current practitioner.
bool LitOptionPreference(int numero);

// A care-sheet amount truncated (option 3) or rounded to the unit (option 4, above half a unit goes
// up: 12.51 gives 13, 12.50 gives 12) as the current practitioner chose; unchanged otherwise. The
// caller's amount receives the result too. A failure (no preference table, no row 3 or 4) is
// raised and leaves the amount unchanged.
platform::Currency ArronditMontant(platform::Currency& montant);

}  // namespace common
