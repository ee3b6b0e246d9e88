#pragma once
// Text and entry-field helpers: fixed widths, inserting and removing characters, phone numbers,
// letterhead style codes, DOS accents, sentences of a text, length-limited entry fields.
// Positions count from 1. Bad positions or widths throw std::invalid_argument.
#include "platform/core/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace common {

// The first n characters of the text, or the text followed by spaces up to n characters.
QString AjusteLongueur(const QString& texte, int n);

// The text preceded by "0" up to n characters; a text longer than n throws std::invalid_argument.
QString CompleteZerosGauche(const QString& texte, int n);

// The text with `insere` put in at position p (1 to length + 1).
QString InsereTexte(const QString& texte, int p, const QString& insere);

// The text without the k characters that start at position p (p + k - 1 at most the length).
QString RetireTexte(const QString& texte, int p, int k);

// The digits of the first 14 characters in pairs: "01.23.45.67.89" for ten digits, else the first
// eight digits in four pairs ("..." when there is none).
QString FormateTelephone(const QString& texte);

// A letterhead style code: position 1 (italic) and 2 (bold) give a Bool, true for "1"; position 3
// and beyond give the font size in points as a Double ("0" 6.75, "1" 6, "2" 8.25, else 6.75).
platform::Variant DecodeStylePolice(const QString& code, int position);

// Names read from a file written under a DOS code page (437/850): the French letters among the
// codes 128 to 151 become themselves (130 -> é, 138 -> è, ...), every other character is kept.
// The text holds one character per byte, as Latin-1 reads it; the result has no surrounding spaces.
QString ConvertitAccentsOem(const QString& texte);
QString ConvertitAccentsOem(const QByteArray& octets);

// Sentences of a text, shared with the contra-indication search: DecoupeTexte splits
// TexteADecouper, upper-cased, after each "."; slots 1 to NbMorceaux of MorceauxTexte hold the
// sentences (each ending with its ".", without surrounding spaces or a leading line break),
// slot 0 stays empty, and the text after the last "." is not kept. The table has at least the
// slots 0 to 10 and grows when a text holds more sentences. The three are members of EtatDuCommun
// (common/programme/EtatCommun.h).
void DecoupeTexte();
// The same sentences, from the text given, in order (the pure form: no shared table is touched).
QStringList DecoupeTexte(const QString& texte);

// Keeps an entry field within `maximum` characters (surrounding spaces not counted). Called from the
// field's change handler with its text: a text too long is replaced by the text the field held
// before (TexteChampPrecedent) and a Tab keystroke moves the user on to the next field. The result,
// also left in `texte`, goes back into the field. The focus handlers of such fields set
// TexteChampPrecedent to the field's text (a member of EtatDuCommun, common/programme/EtatCommun.h).
QString LimiteLongueurChamp(QString& texte, int maximum);

// A digit as the practice writes its numbers: 0 to 9 and nothing else (QChar::isDigit and digitValue
// also take the digits of other scripts, Arabic-Indic or full-width, that a keyboard layout or an input
// method may type).
inline bool EstChiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The text without its leading and trailing spaces (spaces only, as the entry fields trim).
QString trimSpaces(const QString& texte);
// The text without its trailing spaces.
QString rtrimSpaces(const QString& texte);
// A stored value as text: blank for a null or empty one (the one reading the windows and records share).
QString TexteValeur(const platform::Variant& v);

}  // namespace common
