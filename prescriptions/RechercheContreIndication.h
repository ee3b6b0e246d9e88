#pragma once
// The contra-indication text search of the prescription line's print: whether a sentence of a
// contra-indication text occurs in a stored text of up to 101 lines.
//
// The text is cut into sentences as DecoupeTexte (common/textes/Texte.h) cuts it: upper-cased, each sentence
// ending with its "." (text after the last "." makes none), without surrounding spaces or a leading
// line break; only the first MaxMorceauxContreIndication sentences are looked for, the rest of the
// text is ignored. The lines are joined from line 0 up to the first blank one (spaces or NUL
// characters only), each without its surrounding spaces, with no separator, and never past line
// DerniereLigneTexte. The result is the 1-based position, in the joined text, of the first
// occurrence of the lowest-numbered sentence found (case ignored; accents, punctuation and spaces
// count), or 0 when none is found. Pure: nothing is shared between calls.
#include <QString>
#include <QStringList>

namespace prescriptions {

inline constexpr int MaxMorceauxContreIndication = 10;
inline constexpr int DerniereLigneTexte = 100;

// The joined text of the lines, as the search reads it.
QString JointLignesTexte(const QStringList& lignesTexte);
// The sentences looked for (at most MaxMorceauxContreIndication).
QStringList MorceauxContreIndication(const QString& texteContreIndication);
// The position of the first sentence found, or 0.
int ChercheContreIndication(const QString& texteContreIndication, const QStringList& lignesTexte);

}  // namespace prescriptions
