#pragma once
// What the claims history window reads: the claims of `histo` (FSE.mdb) of a list of practitioners
// sent within a date range, grouped by state, and the lines of one claim in `detail`; the state of a
// claim in words; the window's default start date. Every value that a user can type (the
// practitioner code of the editable box) goes into the queries as a bound value: a code with an
// apostrophe simply finds nothing.
//
// A claim is (NumFSE, CodePrat): its lines are those of `detail` with its number and its
// practitioner. Lines written before `detail` had a practitioner column (CodePrat empty) are taken
// by number alone, since nothing else tells whose they are.
//
// Failures: the database layer's DbError (FSE.mdb or Param.mdb missing or locked) goes to the caller.
#include "common/programme/Session.h"
#include "platform/core/Variant.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace claims {

// The four options of the window: every state, the claims waiting to be sent ("Sécurisée" or
// "Dégradée"), every other state, the claims paid to the practitioner ("PAY").
enum class TypeFSE { Toutes, Securisees, Retour, Payees };

// The state of a claim in words, from its stored `Etat`, `DateEnvoi`, `cmu` and `TiersPayant` on the
// day `aujourdhui`. "EXP" reads "Patient Payé" when today's key yyyymmdd minus DateEnvoi, both as
// numbers, is above 6, cmu is "non" and TiersPayant "1"; otherwise "Envoyée". A Null or unreadable
// field makes that rule false; a state outside the known codes reads "Erreur".
QString CalculeEtatFSE(const platform::Variant& etat, const platform::Variant& dateEnvoi, const platform::Variant& cmu,
                       const platform::Variant& tiersPayant, const QDate& aujourdhui);

// The window's start date on opening: the first of January in January, otherwise 30 days back.
QDate CalculeDateDebutHistoFSE(const QDate& aujourdhui);

// An amount as the list shows it: "##0.00" with the decimal comma, then " €"; Null or no number
// gives " €" alone.
QString FormateMontantGrilleFSE(const platform::Variant& montant);

// One claim of the list: the 13 cells of the grid, in column order.
struct LigneGrilleHistoFSE {
    std::array<QString, 13> cellules;
};

struct CriteresHistoFSE {
    QStringList codes;  // practitioner codes, compared as texts ("Tous" matches no claim)
    QString debut;      // "yyyymmdd", both ends included
    QString fin;
    TypeFSE type = TypeFSE::Toutes;
    // Only that patient's claims (the patient record's list); none: every patient.
    std::optional<common::NumeroPatient> numPatient;
};

// The claims matching, by claim number, highest first.
std::vector<LigneGrilleHistoFSE> LitHistoFSE(const CriteresHistoFSE& criteres, const QDate& aujourdhui);

// The practitioner codes of Param.mdb's Praticien, in table order.
QStringList LitCodesPraticiensFSE();

// One line of a claim, the 7 cells of the detail grid.
struct LigneGrilleDetailFSE {
    std::array<QString, 7> cellules;
};

// The lines of claim (numFSE, codePrat), in table order.
std::vector<LigneGrilleDetailFSE> LitDetailFSE(const QString& numFSE, const QString& codePrat);

}  // namespace claims
