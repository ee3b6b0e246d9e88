#pragma once
// Positional printing of the pre-printed forms: every value is placed as text at a row and a column
// of a character grid laid over the page (columns of 144 twips, rows of 240 twips), on the program's
// printer (platform::print::printer()). The print state below is program-wide and serves one form at
// a time; positions are computed in 32 bits, so no field is dropped for a large offset: a form
// printer checks its offset against the page before it prints anything.
#include "claims/socle/Etat.h"

#include <QString>

namespace claims {

// The printing's state (Impression, an EtatImpressionPosition) and the copies held by the (never shown)
// print dialog (CopiesDialogueImpression, 1 unless a caller changes it) are members of
// EtatDesFeuillesSoins (claims/socle/Etat.h).

// Prints the text at that row and column, lowered by `decalagePage` twips. False, printing nothing,
// when the position leaves the 32-bit range.
bool ImprimeEnPosition(int ligne, int colonne, const QString& texte, int decalagePage);
// How many leading characters fit within `largeur` columns in the printer's current font; the length
// plus 1 when the whole text fits.
int CompteCaracteresTenant(const QString& texte, int largeur);
// The text broken into lines of `largeur` columns, justified by blanks added between words, each line
// followed by a carriage return. On return `texte` holds the last line. A width where not even one
// character fits puts the rest of the text on one line (nothing lost, no error).
QString DecoupeEnLignes(QString& texte, int largeur);
// The next line of the text from PositionLecture (line feeds removed in place); "" once used up.
QString ExtraitLigneSuivante(QString& texte);
// NombreCopies := the dialog's copies, at least 1.
void LitNombreCopies();
// The form's rows `premiere` to `derniere` (plus `decalageBas` twips), lowered by `decalage` twips, must
// lie on the page: otherwise the user is told why (`forme` names the form, "de la feuille de soins";
// `marge` is its top margin in rows) and nothing is printed.
bool FormeSurLaPage(const QString& forme, int marge, int decalage, int premiere, int derniere, int decalageBas = 0);
// Ends the copy: the page goes to the printer as the document `titre` ("Feuille de soins") and the
// vertical offset goes back to 0. A printer that refuses it is told with why and where the page is kept
// (the sink's refusal), in the word processor's words: "Erreur d'imprimante ! Le document « Feuille de
// soins » n'a pas été imprimé : …", followed, for a sheet printed before its validation
// (`avantValidation`), by the sentence that it was not validated.
bool TermineCopie(const QString& titre, bool avantValidation = false);
// That sentence.
QString TexteFeuilleNonValidee();

}  // namespace claims
