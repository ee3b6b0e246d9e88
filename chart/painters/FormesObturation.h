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
//
// The same files hold the crowns, posts, post-crowns, bridge pieces and X-ray marks, one tooth a line:
//
//   couronne 16: 89: 24-26; 97-98: 6-44; 106: 3-22, 24-28, 29-48
//   tenon 11: x 20-26, y 62-88
//   richmond 28: couronne, tenon sans 4
//   pont 17: droit x 10-100, y 92-93; gauche x 0-46, y 92-93; barre x 0-100, y 92-93
//   radio 18: 38, 20
//
// A crown is given in bands ("rows: runs", a run "first-last", the runs of a row by commas), kept as
// written: rows top to bottom, the runs of a row left to right. A post is one rectangle. A post-crown lists
// its blocks in drawing order: the crown of its tooth, and the post of its tooth less its K rows nearest
// the crown. A bridge line names the pieces the tooth has: on an end tooth whose bridge goes on to its
// right on the chart (droit), to its left (gauche), and across a tooth between the ends (barre). An X-ray
// mark is the centre of its disc.
//
// And the zones of the cavity fillings, one zone of one tooth a line (g left, d right, c centre):
//
//   zone 11g: rangs 112-130, bord 18
//   zone 11c: rangs 124-130, bords 18-37
//   zone 18d: 98: 50-59; 99: 50-59
//
// A zone is either cut from its tooth's crown on the rows given, at its edge (a side zone) or between the
// two edges (the centre), or given as its spans in the crowns' notation (Composites.h cuts them).
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace chart {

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

struct RectangleForme {
    int x1, x2, y1, y2;  // columns x1 to x2 of the rows y1 to y2
    bool operator==(const RectangleForme&) const = default;
};

struct BlocRichmond {
    bool couronne = false;  // the crown of the tooth, else its post
    int sans = 0;           // for the post: its rows left out, nearest the crown
};

struct PiecesPont {
    std::optional<RectangleForme> droit, gauche, barre;
};

struct CentreRadio {
    int x, y;
};

// A zone of a cavity filling as written: its spans, or the rows and edges of the cut of its crown.
struct ZoneCavite {
    int dent = 0;
    char zone = 'g';            // 'g', 'd' or 'c'
    std::vector<Trait> traits;  // the spans given, when not cut
    bool coupee = false;
    int y1 = 0, y2 = 0;         // the rows of the cut
    int bord1 = 0, bord2 = 0;   // the side zone's edge in bord1; the centre's left and right edges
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

    // By tooth number.
    const std::map<int, std::vector<Trait>>& couronnes() const { return couronnes_; }
    const std::map<int, RectangleForme>& tenons() const { return tenons_; }
    const std::map<int, std::vector<BlocRichmond>>& richmonds() const { return richmonds_; }
    const std::map<int, PiecesPont>& ponts() const { return ponts_; }
    const std::map<int, CentreRadio>& radios() const { return radios_; }
    // By tooth number and zone letter.
    const std::map<std::pair<int, char>, ZoneCavite>& zones() const { return zones_; }

private:
    bool litProthese(const QString& ligne, const QString& source, int numero);
    bool litZone(const QString& ligne, const QString& source, int numero);
    std::map<std::pair<int, char>, ZoneCavite> zones_;
    std::map<int, std::vector<Trait>> couronnes_;
    std::map<int, RectangleForme> tenons_;
    std::map<int, std::vector<BlocRichmond>> richmonds_;
    std::map<int, PiecesPont> ponts_;
    std::map<int, CentreRadio> radios_;

    std::map<QString, CanalObturation> canaux_;
    std::map<QString, EntreeObturation> entrees_;
};

// The shapes built into the program, read once on first use. Throws std::runtime_error when the built-in
// data are faulty (a fault of the program, caught by its tests).
const FormesObturation& FormesLivrees();

}  // namespace peintres

}  // namespace chart
