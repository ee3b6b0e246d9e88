#pragma once
// The listing of the claims highlighted (yellow) in the claims history grid, printed through the
// practice's template LISTINGFSE.doc (program folder's Fichiers): one row of nine cells per claim, in
// grid order (number, batch, date, surname, first name, social-security number, invoiced amount,
// reimbursable amount, state label), and the current practitioner's caption at "noprat". Saved as
// Word\ListingIMP<ddmmyyyy><hhmmss>.doc, then printed.
//
// No highlighted claim: "Vous devez sélectionner au moins une FSE  pour imprimer la liste". A
// practitioner who does not print through the word processor is told that the listing goes through
// it only. A missing template or bookmark is named; no success message then.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui {
class FlexGrid;
}

namespace claims {

// The grid columns the listing prints, in order.
inline constexpr int ColonnesListingFSE[9] = {0, 2, 4, 6, 7, 8, 9, 10, 12};

// The highlighted data rows of the grid (cell of column 0 yellow), each as its nine printed cells.
std::vector<QStringList> LitLignesSurlignees(const platform::ui::FlexGrid& grille);

// True once saved and printed.
bool ImprimeListingFSE(const platform::ui::FlexGrid& grille, const QString& noprat);
// The listing of those rows: the template must hold every one of SignetsListingFSE (one that lost any is
// refused, named, before anything is written); the table ends with the last claim's row.
QStringList SignetsListingFSE();
bool ImprimeLignesListingFSE(const std::vector<QStringList>& lignes, const QString& noprat);

}  // namespace claims
