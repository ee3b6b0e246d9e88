#pragma once
// The quote's word-processor documents, for a practitioner whose documents go through the word
// processor (PratWord), in the three models of the quote window:
//   "Devis CNSD"                   Documents\DevisType1.doc, an "X" at "materiaux" to "materiaux8";
//   "Ancien Devis"                 Documents\DevisType.doc, the ticked materials' captions at "materiaux";
//   "Bilan et Plan de Traitement"  Documents\NouveauDevis.doc, its own shorter wording at "materiaux" (the
//                                  boxes ALNPNI, XResine2 and XCeram2 are not read), "Céramique" after
//                                  "Autre", the phrases of each quarter of the mouth at "HD", "HG", "BG",
//                                  "BD" (LesDevis, joined by line feeds, emptied when none) and the refunds
//                                  at "RembMutuelle", "RembSecuS", "ResteACharge".
// Every document is made the same way, in a word processor of its own run, kept hidden:
//   the type document opened, checked for every bookmark of its model;
//   the quote header (quotes/EnTeteDevis.h) filled in its master;
//   the grid's rows staged in ImprimeDevis of the workstation's ImpressionMolvex.mdb and read back inside
//     that one write transaction (RemplitImprimeDevis), so that a quote never holds the lines of a quote
//     staged at the same moment on another workstation;
//   the header stored as Documents\ModèleDevis1.doc and placed at the type document's "Entete";
//   the body (RemplitCorpsDevis): the staged lines typed into the line table from "Début", six cells a
//     line, no empty row after the last; when Check1 is ticked the nine totals as the window shows them;
//     "com" always; the acceptance sentences at "texte" ("avant" then "aprés"); "Fixe", "Amovible" at
//     "Désignation";
//   the model's tail: materials, "Autre" at "Désignation", "Oui" then "Non" at "prothese".
// The type document must hold every bookmark of its model (SignetsDevis) before anything is written;
// several texts at one bookmark all land, in order, each on its line.
//
// Then:
//   print (CNSD, older, or the treatment plan from its picker's "IMPRIMER"): filed in the patient's Devis
//     folder under "<ddmmyyyyhhmmss>.docx" (a name taken in that second gets "_2"...), printed once, twice
//     when the practitioner's DevisDouble row (his code as the main window shows it) is True;
//   preview of CNSD and older: saved in the program folder's Word folder (made when missing) as
//     "Devis<ddmmyyyyhhmmss>.docx" and shown; nothing filed for the patient, nothing printed;
//   treatment plan from "VISUALISER": filed as for a print, shown, not printed.
// The word processor is quit at the end.
//
// A failure (a template or the master missing, a bookmark of the model missing, a folder or file that
// cannot be made or written) stops the document: the documents open are closed without saving, a dated
// file already made for it is removed, so that a half-made quote is neither filed nor printed, and the
// user is told with the two boxes of the documents (common::SignaleErreurDocument), once, the pointer
// back to the default. A print or a show that fails was told by the word processor itself; the quote
// stays filed.
#include "quotes/ImpressionDevis.h"

#include <QString>
#include <vector>

namespace common {
class ApplicationWord;
}

namespace quotes {

enum class SortieDevis { Imprime, Visualise };

// A staged line: the six cells of the document's line table.
struct LigneImprimeDevis {
    QString Nature, LcDev, CoeffDev, element, honoraire, basess;
    bool operator==(const LigneImprimeDevis&) const = default;
};
// Empties ImprimeDevis (workstation) and stages the grid's rows, numbered from 1 in grid order (fee and
// base "#0.00", a blank or a text that is no number as it is); returns the rows as stored, read in NumLigne
// order inside the same write transaction.
std::vector<LigneImprimeDevis> RemplitImprimeDevis(const std::vector<std::array<QString, 9>>& grille);

// Writes `texte` at the bookmark when the active document has it; nothing otherwise.
void EcritSignet(common::ApplicationWord& word, const QString& signet, const QString& texte);
// The type document of a model, and every bookmark the document writes through there: a type document
// that lost one is refused before anything is placed, nothing filed, printed or shown.
QString TypeDocumentDevis(ModeleDevis modele);
QStringList SignetsDevis(ModeleDevis modele);
// In the type document opened (the active one): places the header, types the lines and writes the
// common bookmarks.
void RemplitCorpsDevis(common::ApplicationWord& word, const DemandeImpressionDevis& d,
                       const std::vector<LigneImprimeDevis>& lignes);

// Two copies: the practitioner's DevisDouble row is True.
bool DevisDoubleVoulu(const QString& codePraticien);

// What the document came to.
struct ResultatDocumentDevis {
    bool fait = false;  // made to the end (saved, and printed or shown as asked)
    QString classe;     // the file filed in the patient's Devis folder; empty when none
    QString apercu;     // the preview copy in the program folder's Word folder; empty when none
};
// The whole document of the model. The header (DétailDevis) was stored by the caller.
ResultatDocumentDevis FaitDocumentDevis(const DemandeImpressionDevis& d, ModeleDevis modele, SortieDevis sortie);

}  // namespace quotes
