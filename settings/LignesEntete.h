#pragma once
// A practitioner's personalised letterhead: thirty free lines, one row a line in Parametres of
// ParamImpression.mdb (CodePrat the practitioner's number, NumLigne 1 to 30, LgPerso the text). The
// documents print the first of them; the letterhead window edits all thirty.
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

// Replaces the practitioner's rows by thirty rows, line k holding item k - 1 exactly as typed (""
// past the list), mode "000" and every position 0. The deletion and the thirty rows are one write
// transaction: a failure leaves the former lines, and a reader on another workstation finds either
// the former thirty or the new ones. Database errors go to the caller.
void EnregistreLignesEntete(long long praticien, const QStringList& lignes);

}  // namespace settings
