#pragma once
// The word processor as a command drives it: started for the command, documents opened by their full
// path (the last opened is the active one), the active document's bookmarks tested and selected, text
// written over the selection, the selection moved to the next table cell (from the table's last cell a
// row of the same cells is added first), the active document saved under a name, closed without
// saving, printed or shown; quitting closes every document it holds, never what the desktop shows.
//
// A text written through a bookmark that this document has already had written to goes after the
// earlier text, on a line of its own (a line break between them): several texts at one bookmark all
// land, in order.
//
// A command that writes into a type document opens it with the bookmarks it writes through
// (OuvreModele): "Entete" where the header goes, the first cell of its line table, its fields, the cells
// of the heading it lays out ("Cellule<n>"). Every one must be there before anything is placed: a type
// document that lost one is refused with the error naming what it lacks, and is not kept open, so that
// nothing of it is filed, printed or shown. A command that takes type documents of several shapes (a
// document of an earlier kind) gives each shape's list, the current one first; the document's shape is
// the first it has whole.
//
// A document made from a type document shows the letterhead block at its bookmark "Entete": the filled
// header copy that this word processor saved last (EnregistreModeleEntete) goes there, in place of the
// bookmark's paragraph (PlaceEnTete). A type document opened to be edited keeps its bookmark. The
// bookmarks the command writes through are the type document's own: none of those names comes in with
// the header (a type document's "Début" would otherwise have its lines written into the header's cells).
//
// Every failing operation raises a DbError (Erreurs::AppelProcedureIncorrect) whose description says
// in French what could not be done.
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform::word {
class WordDocument;
}

namespace common {

class ApplicationWord {
public:
    // Starts a word processor that holds no document.
    ApplicationWord();
    ~ApplicationWord();
    ApplicationWord(const ApplicationWord&) = delete;
    ApplicationWord& operator=(const ApplicationWord&) = delete;

    // Opens the document at a full path; it becomes the active document.
    void Ouvre(const QString& chemin);
    // Opens the type document at a full path, which must hold every bookmark of one of `formes` (each the
    // list of bookmarks the command writes through in a document of that shape, the current shape first);
    // it becomes the active document. Returns the index of the first shape it has whole; otherwise raises
    // the error naming what it lacks of the first shape, and leaves it closed.
    int OuvreModele(const QString& chemin, const std::vector<QStringList>& formes);
    void OuvreModele(const QString& chemin, const QStringList& signets) { OuvreModele(chemin, std::vector{signets}); }
    bool SignetExiste(const QString& nom) const;
    void SelectionneSignet(const QString& nom);
    void Ecrit(const QString& texte);
    void PasseCelluleSuivante();
    // Rows written into the table from the selected cell (common/documents/ListeTableau.h: a move before
    // each cell but the first, so the table ends with the last row; a cell without text keeps its own).
    void EcritLignes(const std::vector<QStringList>& lignes);
    void EcritLignes(const std::vector<std::vector<std::optional<QString>>>& lignes);
    // Saves the active document under a full path; it bears that name from then on.
    void EnregistreSous(const QString& chemin);
    // Saves the active document as a new dated document of `dossier` (common/documents/NomsDates.h) and
    // returns its path.
    QString EnregistreSousDate(const QString& dossier, const QString& prefixe);
    // Closes the active document; its file stays as last saved. The document opened before it, if still
    // open, becomes the active one.
    void FermeSansEnregistrer();
    // The header copy saved last, at the active document's bookmark "Entete"; false, and nothing done,
    // when either is missing. `signetsEcrits`: the bookmarks the command writes through afterwards, besides
    // those it opened the type document with; one missing from the active document raises the error before
    // anything is placed, and the header's bookmarks of those names stay out of it.
    bool PlaceEnTete(const QStringList& signetsEcrits = {});
    void RetientEnTete(const QString& chemin) { enTete_ = chemin; }
    const QString& EnTeteRetenu() const { return enTete_; }
    void Imprime();
    void Montre();
    // Shows the active document (`montre`) or prints it; false when that failed: the word processor or
    // the printer has told why in its own box.
    bool ImprimeOuMontre(bool montre = false);
    // Closes every document held, without saving.
    void Quitte();

    int NombreDocuments() const { return static_cast<int>(documents_.size()); }
    // The active document; raises the error when none is open.
    platform::word::WordDocument& DocumentActif() const;

    // What separates two texts written through one bookmark.
    static const QString SeparateurTextes;

private:
    struct Document;
    Document& actif() const;
    std::vector<std::unique_ptr<Document>> documents_;
    QString enTete_;
};

}  // namespace common
