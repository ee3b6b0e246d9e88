#pragma once
// The main window's ways into the quotes: its quote button (the number dialog, then the quote window
// on the accepted number) and the change of a history comment "Création DEVIS n°NN" (the quote
// window on that number).
#include <QString>
#include <optional>

namespace quotes {

// The quote button: Fnumdev, then Fdevis unless the dialog was cancelled or closed. The number opened,
// or nothing.
std::optional<QString> OuvreDevisDepuisHisto();
// The quote number of a creation comment: the digits after "n°" ("Création DEVIS n°100" gives 100);
// nothing when the text is no such comment.
std::optional<long long> NumeroDevisDuCommentaire(const QString& libelle);
// Opens the quote of that comment; false (nothing opened) when the text is no such comment.
bool OuvreDevisDuCommentaire(const QString& libelle);

}  // namespace quotes
