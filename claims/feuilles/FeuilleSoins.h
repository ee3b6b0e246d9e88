#pragma once
// The paper care sheet's rules and data: the column class of an act family, the next sheet letter,
// the designation and key-letter totals of a line, the collection of the acts that no sheet has
// validated yet, the reads of the line toggle and of "Ent. Pré", and the validation that letters a
// sheet.
//
// The Calcule... functions are pure. The Lit... functions read and raise DbError when a file cannot
// be read. The validation that letters a sheet is the claims' own (claims/socle/ValidationActes.h),
// shared with the electronic claims.
#include "claims/socle/Etat.h"
#include "claims/socle/MontantsFeuille.h"
#include "claims/socle/ValidationActes.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace platform::db {
class UnitOfWork;
}

namespace claims {

// ---- The care sheets' program-wide values are members of EtatDesFeuillesSoins (claims/socle/Etat.h) ----
// A key-letter table (TableLettresCles, claims/socle/Etat.h): the collections, the line toggle and the
// window's activation fill the sheet's; rows 1 to 19 of the executed-agreement sheet's are used.

// ---- Rules ----
// The column class of an act family: 0 to 15 give 1, 16 gives 4, 17 gives 3, 18 gives 5, 19 gives 2,
// anything else 0. The value is read as the number its text begins with (blanks skipped, an optional
// sign, digits and at most one period; no number reads 0). A Null family gives 0.
short ClasseColonneFamille(const platform::Variant& famille);
// The designation of a line: the key letter and the coefficient, each padded with blanks to three
// characters, followed by " (Inlay Core à Clavette)" for SPR 67 and " (Inlay Core)" for SPR 57.
QString CalculeDesignation(const QString& codeSecu, const QString& coefficient);
// Empties rows 0 to 19 (both columns the empty text; `totalZero`: the total 0, as the activation).
void VideTotauxLettresCles(TableLettresCles& t, bool totalZero = false);
// Counts one act: the first free row takes its letter and coefficient as stored; the row of the same
// letter adds the coefficient rounded to a whole number (halves to even) to its total rounded the same
// way (a total that is no number counts 0); a coefficient that is no number adds nothing.
void AjouteTotalLettreCle(TableLettresCles& t, const QString& codeSecu, const platform::Variant& coefficient);
// " SC17 D3": for each row up to the first free one, a blank, the letter and its total.
QString CalculeResumeLettresCles(const TableLettresCles& t);
// The amount as FormateMontant writes it (width 9, 2 decimals), for the words.
QString MontantPourLettres(platform::Currency montant);
QString MontantPourLettres(double montant);
// A sheet's total in words, as the sheets show and print it: in euros, and in its francs
// (common::FrancsDe).
QString TotalEnLettresEuros(platform::Currency total);
QString TotalEnLettresFrancs(platform::Currency total);

// ---- Collection ----
struct LigneFeuilleSoins {
    long long numLigne = 0;  // NumLigneHisto, the act's NumActe
    QString famille, montant, coefficient, date, dent, designation, praticien;
    bool ordonnance = false;  // a prescription of the practitioner that day (first line of a day only)
    bool depassement = false;
    platform::Currency montantEuros;
};
struct CollecteFeuilleSoins {
    std::vector<LigneFeuilleSoins> lignes;
    QStringList codesInconnus;  // in the order met, before the count stopped
    // The key letters of lines whose tariff is not set (no "ED" can be marked on them), in the order met.
    QStringList lettresSansTarif;
    // The acts read but left out for want of a key letter or an amount, one text each ("18/12/2026, « CCM » :
    // acte d'un montant nul"); orthodontic and "Assimilation" acts are not sheet acts and are not named.
    QStringList laissesDeCote;
    bool tropDActes = false;    // a 21st act counted: the lines hold the first 20 counted ones
    platform::Currency total;
    TableLettresCles totaux{};
};
// The current patient's acts of AffichageHisto that are neither validated nor planned, of every
// practitioner when `salarie`, else of `praticien`, in date then line order; codes looked up in
// `praticien`'s catalogue.
CollecteFeuilleSoins LitActesFeuilleSoins(long long praticien, bool salarie);
// What a sheet left empty tells: each act left out and why, and how an act gets onto a sheet.
QString CalculeMessageFeuilleVide(const QStringList& laissesDeCote);
// What a sheet tells when lines of these key letters have no tariff: their "ED" cannot be marked.
QString CalculeMessageSansTarif(const QStringList& lettres);
// noradio and noradiopano of the practitioner; nothing when it has no row.
std::optional<std::array<QString, 2>> LitRadiosPraticien(long long praticien);

// ---- Duplicate ----
// The duplicate's key-letter update: a new row takes the coefficient when it is a number and 0
// otherwise; the row of the same letter adds the coefficient (when a number) to its total, both
// rounded to whole numbers (halves to even).
void AjouteTotalLettreCleDuplicata(TableLettresCles& t, const QString& codeSecu, const platform::Variant& coefficient);
struct CollecteDuplicata {
    std::vector<LigneFeuilleSoins> lignes;  // at most 20
    bool tropDActes = false;                // more than 20 acts under the letter: the first 20 kept
    platform::Currency total;
    TableLettresCles totaux{};
    QString derniereDate = QStringLiteral("00010101");  // "yyyymmdd" of the latest act kept
};
// The acts of AffichageHisto that `praticien` validated under `lettre` (compared in capitals), in
// date order, of this calendar year and the two before (`annee` is this year); acts whose code is not
// in the practitioner's catalogue, or of column class 2, are passed over.
CollecteDuplicata LitActesDuplicata(long long praticien, const QString& lettre, int annee);

// ---- Line toggle ----
struct LigneHistoActe {
    platform::Variant montantEuros, codeSecu, coefficient, codeSoin;
};
// The act row (typeligne 1) of AffichageHisto of that number.
std::optional<LigneHistoActe> LitLigneHistoActe(long long numero);
// famindex of the practitioner's catalogue code; nothing when the code is not there.
std::optional<platform::Variant> LitFamilleCode(long long praticien, const QString& code);
// The same for several codes read together, each code as given (a code not there: nothing).
std::map<QString, std::optional<platform::Variant>> LitFamillesCodes(long long praticien, const QStringList& codesSoins);

// ---- "Ent. Pré" ----
struct IdentitePatientEntente {
    QString nom, prenom, dateNais, numeroSS;
};
std::optional<IdentitePatientEntente> LitIdentitePatientEntente(long long patient);
// The name line of the request: the name upper-cased, two blanks, the first name's initial upper-cased
// and its characters 2 to 21 without trailing blanks.
QString CalculeNomPrenomEntente(const IdentitePatientEntente& p);
// Record 1 of the practitioner's default key-letter file ("Fichlc." and the code's first two characters);
// the empty text when the file is unreadable. A missing file is created empty.
QString LitDerniereLettreCle(const QString& pratEnCours);
// Writes the trimmed text into record 1 (its length on two bytes, then the text). A text of more than 6
// characters is refused and the file keeps its record; other errors are ignored. False when nothing
// was written.
bool EcritDerniereLettreCle(const QString& pratEnCours, const QString& texte);


}  // namespace claims
