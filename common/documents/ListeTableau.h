#pragma once
// A table of a word-processor document filled row after row, and a list printed through a template.
//
// The rows go into the table from its selected cell: each cell's text in turn, the selection moved to
// the next cell before each cell but the first (from the table's last cell a row is added), so that the
// table ends with the last row written, never an empty one after it. A cell without a text keeps what
// it holds.
//
// The list: its template opened with every bookmark it writes through (the table's first cell and each
// further bookmark), refused before anything is placed when it lost one; the table takes the rows, each
// further bookmark its text; the filled document is saved under a dated name of its own in the program
// folder's Word folder (never replacing another), then printed.
//
// A failure of the template, a bookmark or the save raises a DbError whose description says it in
// French; a print that fails has told its reason in a box already and gives false. The template is
// only read.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace platform::word {
class WordDocument;
}

namespace common {

// One row's cells; nothing: the cell keeps what it holds.
using CellulesLigne = std::vector<std::optional<QString>>;

// Writes the rows from the selected cell of `doc`; false, with doc.error(), when a cell could not be
// written or reached (what was written before stays).
bool EcritLignesTableau(platform::word::WordDocument& doc, const std::vector<CellulesLigne>& lignes);
bool EcritLignesTableau(platform::word::WordDocument& doc, const std::vector<QStringList>& lignes);

// A listing's template opened at `chemin` (Windows path) with every bookmark it writes through, `signets`,
// the first of them its table's first cell (one that lost any is refused before anything is written), and
// `lignes` written into that table; false, with *erreur (French) and the document closed, otherwise.
bool OuvreEtRemplitTableau(platform::word::WordDocument& doc, const QString& chemin, const QStringList& signets,
                           const std::vector<QStringList>& lignes, QString* erreur);

struct ListeTableau {
    QString modele;        // full Windows path of the template
    QString signetDebut;   // the table's first cell
    std::vector<QStringList> lignes;
    std::vector<std::pair<QString, QString>> signets;  // bookmark, text; the template must have each
    QString prefixe;       // the saved copy: <program>\Word\<prefixe><ddmmyyyyhhmmss>.doc
};

// The bookmarks the list writes through: its table's first cell, then its further bookmarks.
QStringList SignetsListeTableau(const ListeTableau& liste);

// Fills, saves and prints; true once printed. *copie: the saved copy's path.
bool ImprimeListeTableau(const ListeTableau& liste, QString* copie = nullptr);

}  // namespace common
