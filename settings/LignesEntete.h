#pragma once
// A practitioner's personalised letterhead: thirty free lines, one row a line in Parametres of
// ParamImpression.mdb (CodePrat the practitioner's number, NumLigne 1 to 30, LgPerso the text). The
// documents print the first of them; the letterhead window edits all thirty.
#include "common/donnees/LigneLue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

inline constexpr int NbLignesEntete = 30;

// The practitioner's number from his code as the main window shows it ("01" gives 1); nothing for a
// blank or unreadable code.
std::optional<long long> NumeroPraticien(const QString& code);

// The practitioner's thirty lines (item 0 is line 1): a line without a row, with a Null text or
// numbered outside 1 to 30 reads empty; of two rows for one line the later one counts.
QStringList LitLignesEntete(long long praticien);

// The thirty lines as the letterhead window read them, the token of its save; made only by reading.
class LignesEnteteLues {
public:
    long long praticien() const { return praticien_; }
    const QStringList& lignes() const { return lignes_; }

private:
    friend LignesEnteteLues LitLignesEnteteAModifier(long long praticien);
    long long praticien_ = 0;
    QStringList lignes_;  // none: nothing read, never saved
};
LignesEnteteLues LitLignesEnteteAModifier(long long praticien);

// Stores the lines typed in the window that read `lues`, in one write transaction that first reads
// the thirty lines again: when one of them differs from what the window read (another workstation
// saved them since), nothing is written and the result is LigneChangeeAilleurs. Otherwise only the
// lines that differ from what was read are written (line k holding item k - 1 exactly as typed, ""
// past the list): their rows' texts changed; a line that has no row gets one (mode "000", every
// position 0), so that a reader on another workstation finds the thirty lines, old or new. Database errors go to the caller; nothing is then written.
common::EtatLigneLue EnregistreLignesEntete(const LignesEnteteLues& lues, const QStringList& lignes);

}  // namespace settings
