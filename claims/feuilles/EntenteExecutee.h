#pragma once
// The data of the executed-agreement care sheet (EntExeN) and of its duplicate (Duplfentn): the acts
// that may go on a sheet, the key-letter table of the sheet, the over-tariff mark and the acts that
// a sheet validated under a letter.
//
// The Calcule... functions are pure. The Lit... functions read and raise DbError when a file cannot
// be read. Values are always bound: a letter or a code holding an apostrophe is a plain value. The
// validation of the sheet is the care sheet's own (EnregistreValidationFeuille, claims/socle/ValidationActes.h).
#include "claims/feuilles/FeuilleSoins.h"
#include "platform/core/Currency.h"

#include <QString>
#include <optional>
#include <vector>

namespace claims {

// One act of the sheet's list, as stored (the date already as "dd/mm/yyyy"), its amount read once.
struct ActeEntente {
    long long numActe = 0;
    QString date, codeSoin, dent, codeSecu, coefficient, montant, famille;
    platform::Currency montantEuros;  // the amount as stored, read as a number (the acts listed have one)
};

// The patient's acts that no sheet has validated yet, of column class 3 (family 17) and of a positive
// amount: of every practitioner when `salarie`, else of `praticien`; earlier dates first, and within a
// date by act number downwards.
std::vector<ActeEntente> LitActesEntente(long long patient, long long praticien, bool salarie);

// The list's row: date, code, teeth, key letter, coefficient, amount, the family's three-letter code
// and the act number, tab-separated.
QString CalculeLigneListeEntente(const ActeEntente& a);

// Rows 1 to 19 emptied: key letter the empty text, total 0.
void VideTotauxCoefficientsEntente(TableLettresCles& t);
// Counts one act in rows 1 to 19: the first free row takes the key letter and the coefficient (0 when
// the coefficient is blank); the row of the same key letter adds the coefficient, both rounded to
// whole numbers (halves to even); a stored total that is no number counts 0, a coefficient that is no
// number adds nothing. A twentieth key letter is not counted.
void AjouteTotalLettreCleEntente(TableLettresCles& t, const QString& codeSecu, const QString& coefficient);
// " TO135 SC12": for each row from 1 up to the first free one, a blank, the key letter and its total.
QString CalculeResumeEntente(const TableLettresCles& t);

// The act's over-tariff mark: its fee above its tariff (DepasseTarif). A coefficient that is no number
// and a key letter whose tariff is not set (nothing) mark nothing.
bool CalculeDepassement(const ActeEntente& acte, std::optional<platform::Currency> valeurLettre);

// The amount of an act as stored, read as a number (blanks ignored, decimal comma or point); nothing
// when it is none.
std::optional<platform::Currency> MontantEntente(const QString& montant);

// The duplicate: the acts of the patient and of `praticien` validated under `lettre` (compared in
// capitals), of column class 4, 3 or 2 (families 16, 17 and 19) and of a positive amount, at most nine,
// by date then act number. `trouve` says whether any act of the patient and practitioner carries the
// letter at all.
struct CollecteDuplicataEntente {
    bool trouve = false;
    std::vector<ActeEntente> actes;
};
CollecteDuplicataEntente LitActesDuplicataEntente(long long patient, long long praticien, const QString& lettre);

}  // namespace claims
