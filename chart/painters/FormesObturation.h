#pragma once
// The shapes of the root-canal fillings, as constant data: text files built into the program as resources
// (":/formes/*.txt"), read once by one parser.
//
// A file holds canals and entries, one a line; blank lines and lines starting with '#' are skipped.
//
//   canal 26a: y 25-33 x 24-26; y 34 x 23-25; line (14,31)-(16,34)
//   canal 36a Dent(36): 51–82: 16–18; 83: 17–19
//   entree Obturation2faceDent26: 26a, 26b
//   entree Obturation3faceDent13: appelle Obturation1faceDent13
//
// A canal is named by its tooth and a letter or more ("26a", "27b"); it is a list of items separated by
// semicolons, drawn in that order:
//   - "y a-b x c-d": one horizontal line from (c, y) to (d, y) for each y from a to b, top to bottom;
//     "y a x c-d" for one row;
//   - "a-b: c-d" the same row set written rows first, "a: c-d" for one row;
//   - "line (x1,y1)-(x2,y2)": one straight line between two points.
// A dash may be a hyphen or an en dash. "Dent(NN)" after the label, when given, must be the label's tooth.
//
// An entry is a painter entry, which draws canals of its own tooth in the order listed, or an alias entry
// ("appelle"), which draws what another entry of the same tooth draws. Entries are named
// ObturationKfaceDentNN, K the canal count (1, 2 or 3) and NN the tooth.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace peintres {

// One line of a shape, in pixels of its tooth picture; a horizontal line when y1 == y2.
struct Trait {
    int x1, y1, x2, y2;
    bool operator==(const Trait&) const = default;
};

struct CanalObturation {
    QString etiquette;  // "26a"
    int dent = 0;
    std::vector<Trait> traits;
};

struct EntreeObturation {
    QString nom;  // "Obturation2faceDent26"
    int canaux = 0;
    int dent = 0;
    QStringList dessine;  // labels of the canals drawn, for a painter entry
    QString appelle;      // the entry called, for an alias entry
};

class FormesObturation {
public:
    // Reads the text of one file into these shapes; `source` names the file in messages. Throws
    // std::runtime_error with a French message naming the file and line of the first fault.
    void lit(const QString& texte, const QString& source);
    // Checks that every label and every alias resolves on its own tooth. Throws as lit() does.
    void verifie() const;

    const std::map<QString, CanalObturation>& canaux() const { return canaux_; }
    const std::map<QString, EntreeObturation>& entrees() const { return entrees_; }
    // The lines that an entry draws, through its alias if it is one; empty for an unknown name.
    std::vector<Trait> traits(const QString& entree) const;

private:
    std::map<QString, CanalObturation> canaux_;
    std::map<QString, EntreeObturation> entrees_;
};

// The shapes built into the program, read once on first use. Throws std::runtime_error when the built-in
// data are faulty (a fault of the program, caught by its tests).
const FormesObturation& FormesLivrees();

}  // namespace peintres
