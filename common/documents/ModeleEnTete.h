#pragma once
// The letterhead block with which the practice's word-processor documents begin. A master in the
// program folder's Fichiers folder holds a table whose first cell carries the bookmark "Début"; from
// there the cells are written in order, the selection moving to the next cell after each:
//   the practitioner's letterhead lines 1 to N (trimmed; an empty cell for a line without a row),
//   the addressee's title, name, first name, two address lines, post code and town (trimmed; seven
//     empty cells without a row),
//   the practitioner's title, name and first name (as stored; three empty cells without a row),
//   the practice's town (first Cabinet row, as stored; empty without one),
//   the day's date "dd/mm/yyyy".
// A master laid out with the addressee on lines of a letter (the bookmarks below in the cells of his
// title, first name, name, post code and town) then shows him composed: "<title> <first name> <name>" in
// the title's cell, "<post code> <town>" in the post code's, each one text that wraps as a line does; the
// cells of the first name, the name and the town are hidden there (ComposeDestinataire, as the filled
// copy is saved). A master of the earlier kind, without any of these bookmarks, shows each cell where it
// lies; one that holds some of them but not all (it lost one) is refused as it is opened, the missing ones
// named, before anything is written (FormesModeleEntete).
// The filled copy is saved in the program folder's Documents folder under the name its command gives,
// replacing the earlier one (a whole save: a failed one leaves the earlier file as it was); the master
// is only read.
//
// The practitioner's code ("01", as the main window shows it) and the patient's number are read once as
// whole numbers and bound to the queries, which compare them with the stored columns as whole numbers:
// "1" and "01" are alike. Of each query only the first row counts.
//
// Two ways to meet a failure, chosen by the command:
//   Arrete  the first failure (word processor, master, bookmark, base, save) raises its error, a DbError
//           whose description says in French what went wrong; the command tells it with
//           SignaleErreurDocument. A field without value is an empty cell; no patient, or a code that is
//           no number, gives the block's empty cells as a missing row does.
//   Passe   each step is tried on its own and a failing one is passed over, so that the later blocks
//           still land in their own cells. A cell whose value cannot be read (no patient, a code that is
//           no number, a base or query that fails, a field without value) is passed over and keeps what
//           the master holds there. A master that cannot be opened, or has no "Début", gets nothing
//           written and no copy saved: the earlier copy stays.
#include "common/programme/Session.h"
#include "common/regles/CodePraticien.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::word {
class WordDocument;
}

namespace common {

class ApplicationWord;

enum class EchecEnTete { Arrete, Passe };

// One cell's value; nothing: the cell is passed over and keeps the master's text.
using CelluleEnTete = std::optional<QString>;
using CellulesEnTete = std::vector<CelluleEnTete>;

// Lines, addressee, practitioner, town, date: lignes + 12 cells, for the practitioner's code as the main
// window shows it and the patient (nothing: no current patient). `jour` invalid: the services' clock.
// `destinataire`: the seven cells of an addressee other than the patient (a contact, a parent).
CellulesEnTete LitCellulesEnTete(const QString& codePraticien, std::optional<NumeroPatient> patient, int lignes,
                                 EchecEnTete echec = EchecEnTete::Arrete, const QDate& jour = QDate(),
                                 const std::optional<CellulesEnTete>& destinataire = std::nullopt);

// The blocks one by one, for headings that lay them out in another order; the practitioner's code as
// LitCodePraticien (common/regles/CodePraticien.h) reads the main window's.
CellulesEnTete LignesEnTete(std::optional<CodePraticien> praticien, int lignes, EchecEnTete echec);
CellulesEnTete AdresseEnTete(std::optional<NumeroPatient> patient, EchecEnTete echec);      // 7 cells
CellulesEnTete PraticienEnTete(std::optional<CodePraticien> praticien, EchecEnTete echec);  // 3 cells
CelluleEnTete VilleEnTete(EchecEnTete echec);
QString DateEnTete(const QDate& jour);  // "dd/mm/yyyy"

// The shapes of a letterhead master: "Début" and the addressee's five bookmarks, or "Début" alone (a
// master of the earlier kind, which then holds none of the five).
std::vector<QStringList> FormesModeleEntete();

// Opens a heading laid out from "Début" (a master, or a letter that carries the heading's table) at
// `chemin` in `doc`, of FormesModeleEntete, its addressee's bookmarks all five or none; nothing, with
// *refus (French), the document closed, when it cannot be opened or lost a bookmark.
std::optional<int> OuvreEnTeteVerifie(platform::word::WordDocument& doc, const QString& chemin, QString* refus);

// Opens `modele` (full Windows path) in `word` as a master of FormesModeleEntete (one that lost a bookmark
// is refused, nothing written: Arrete raises the error, Passe gives false), selects "Début" and writes the cells in order, moving
// to the next cell after each (after the last too when `deplaceApresDerniere`, so that the selection
// stands in the first cell left to the command). Passe: false when nothing could be written.
bool RemplitModeleEntete(ApplicationWord& word, const QString& modele, const CellulesEnTete& cellules,
                         EchecEnTete echec, bool deplaceApresDerniere = true);
// Saves the active document (the filled master), its addressee composed first, as `enregistre` (full
// Windows path) and, when asked, closes it without saving; the word processor goes on. Passe: the save may fail, the close is still
// made. The word processor remembers the saved copy (ApplicationWord::PlaceEnTete).
void EnregistreModeleEntete(ApplicationWord& word, const QString& enregistre, bool ferme,
                            EchecEnTete echec = EchecEnTete::Arrete);

// The bookmarks of a heading laid out with the addressee on lines: his title's cell (where the composed
// line goes), his first name's, his name's, his post code's (where "<post code> <town>" goes) and his
// town's.
struct SignetsDestinataire {
    static const QString Titre, Prenom, Nom, CodePostal, Ville;
    // The five, in that order.
    static QStringList Tous();
};
// Whether `doc` holds the addressee's bookmarks all five or none (a heading of the earlier kind); false,
// with *refus (French, as common::FormeModele says it) naming those it lacks, when it holds some only.
bool VerifieDestinataire(const platform::word::WordDocument& doc, QString* refus = nullptr);
// In a filled heading, once every cell is written, the addressee's lines composed at his bookmarks;
// nothing done in a heading that has none of them. The selection is then no longer where the walk left
// it. False, with *erreur (French), when the heading holds some of the bookmarks only (nothing written) or
// a text could not be written.
bool ComposeDestinataire(platform::word::WordDocument& doc, QString* erreur = nullptr);

// The texts of the first `n` cells of a saved heading from its bookmark "Début", as a letter shows
// them (what a walk wrote, the master's own text where it passed over); nothing, with *erreur (French),
// when the document or its bookmark is missing or the table ends before.
std::optional<QStringList> LitCellulesRemplies(const QString& chemin, int n, QString* erreur = nullptr);
// Writes cell n (from 1) of a filled heading at the active document's bookmark "Cellule<n>", for each such
// name of `signets` (the bookmarks the letter writes through; its other names are not cells): a letter that
// shows the heading's cells where it wants them. Every one must be there, and each n a cell of `cellules`:
// otherwise the error is raised naming what is missing, before anything is written. True when it wrote
// one at least.
bool EcritCellulesAuxSignets(ApplicationWord& word, const QStringList& cellules, const QStringList& signets);

// The two boxes that tell a word-processor failure of a command: "Une erreur s'est produite, fermez Word
// et enregistrez de nouveau!!!" under the program's title, then the failure's description under
// "Description de l'erreur"; the pointer goes back to the default first.
void SignaleErreurDocument(const QString& description);

}  // namespace common
