#pragma once
// The rules of act entry that need no database and no window: the act families and their codes,
// the proposed coefficient by family, tooth and age, the faces of a tooth as bits and as letters,
// the materials and shades, tooth ranges, the captions of the 32 tooth buttons, and the amount
// format of the act windows. Shared by the act line, the chart's act window and the quote line.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace acts {

// ---- State shared by the act windows: EtatDesActes (acts/Etat.h), where each value is described ----
// Puts that state back to its program-start value (the family table included); the program's
// reset (common/programme/EtatProgramme.h) runs it.
void ReinitialiseEtatActes();

// ---- Families ----
void ChargeFamillesActes();
// The family code of a family index, read as a value (9, "9", 9.0); empty for anything outside 0-20.
QString CodeFamille(const QString& famindex);
// Families 9 (bridges) and 10 (partial prostheses) take a range or a list of teeth.
bool FamilleMultiDents(const QString& famindex);

// ---- Coefficients ----
// A child for the rules: an age that is known (not 0) and below 13.
bool EstEnfant(int age);
// The coefficient proposed for the family code (EXT, CA1-3, PUL), the tooth text `dent` and the
// coefficient now in the box; nothing when no rule applies and the box stays as it is.
std::optional<QString> CalculeCoefficientPropose(const QString& codeFamille, const QString& dent,
                                                 const QString& coefficient, bool deuxiemeExtraction, int age);
// What the act window says beside the coefficient when the rules propose another value than the box held
// (the catalogue's, the tooth change having just looked the code up): "Dent 46 (enfant de 9 ans) :
// coefficient 30 proposé au lieu de 25." The reason in brackets when the rule has one: the second
// extraction of the day, a deciduous tooth for an extraction, a child's permanent tooth for a filling or a
// pulpectomy. Empty when the proposal is the same value.
QString NoteCoefficientPropose(const QString& codeFamille, const QString& dent, const QString& propose,
                               const QString& avant, bool deuxiemeExtraction, int age);

// ---- Faces ----
// Bits "vomld"-ordered ("01011") to letters ("mod"); nothing for a text that is no bit string of
// the table.
std::optional<QString> LettresDesFaces(const QString& bits);
// Stored letters back to bits ("mod" -> "01011", "ld" -> "01101"); exact and case-sensitive;
// nothing for any other text.
std::optional<QString> BitsDesFaces(const QString& lettres);

// ---- Materials and shades ----
// The entries of the material list and their two-letter codes, by position (index 0 is empty).
const QStringList& EntreesMatieres();
const QStringList& CodesMatieres();
// The index of a material code; nothing for a code outside the ten.
std::optional<int> IndexMatiere(const QString& code);
// The shade guide's entries (index 0 is empty; "A3,5" is one shade).
const QStringList& EntreesTeintes();

// ---- Teeth ----
// A range of teeth expanded into a list ("14-15-16"); each number cut or padded to two characters.
// Nothing when either end is no number; the empty text when the end is below the start.
std::optional<QString> EtendFourchette(const QString& debut, const QString& fin);
// The captions of the 32 tooth buttons: permanent teeth, each with one leading blank, or deciduous
// teeth (the buttons without a deciduous tooth get the empty text).
std::array<QString, 32> CaptionsDents(bool lait);
// The tooth of a button caption: the caption without its leading blanks.
QString DentDuBouton(const QString& caption);

// ---- Amounts ----
// "#0.00" with the workstation's decimal comma ("28,92", "0,00", "-3,50"), halves away from zero.
QString FormateMontantActe(platform::Currency montant);
// A text that reads as a number (decimal comma or point).
bool EstNombre(const QString& texte);

}  // namespace acts
