#pragma once
// The one check of a command that writes into a type document: before anything is placed there, the
// document must hold every bookmark the command writes through (the header's "Entete", the first cell
// of a line table, the fields, the heading's cells "Cellule<n>"). A type document may come in several
// shapes (one the practice receives now, others made before), each the list of its bookmarks; the
// document is of the first shape it holds whole. One that holds none is refused, the refusal naming what
// it lacks of the shape it comes nearest to (the fewest bookmarks missing; the earlier in the list among
// equals, so the current shape first): "Le signet « X » n'existe pas dans le document « Y.docx » : le
// document n'a pas été fait." (several: "Les signets « X », « Z » n'existent pas ..."). One that holds a
// bookmark of its shape more than once (the first would be written, the others keep their text in the
// letter) is refused the same way, naming it: "Le signet « X » figure plus d'une fois dans le document
// « Y.docx » : le document n'a pas été fait." (several: "Les signets « X », « Z » figurent ...").
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::word {
class WordDocument;
}

namespace common {

// The index of the document's shape among `formes`; nothing, with *refus (French), when it holds none
// whole. An empty list of shapes, or a shape without bookmarks, asks nothing.
std::optional<int> FormeModele(const platform::word::WordDocument& doc, const std::vector<QStringList>& formes,
                               QString* refus = nullptr);

// Opens the type document at `chemin` (Windows path) in `doc` and gives its shape as FormeModele does;
// nothing, with *refus (French), when it cannot be opened (the document's own error) or holds no shape
// whole, and the document is then closed: nothing of it can be filed, printed or shown.
std::optional<int> OuvreFormeModele(platform::word::WordDocument& doc, const QString& chemin,
                                    const std::vector<QStringList>& formes, QString* refus = nullptr);

}  // namespace common
