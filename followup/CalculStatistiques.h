#pragma once
// The practice statistics of a period: by key letter, act family, act code and act type, for one
// practitioner or all, validated acts only or all, optionally the patients of one insurance fund. A
// planned act (AFaire) counts in none of them until it is done (common::ActeCompte, the balance's rule).
//
// The acts are read once (values bound); with a fund, its patients are read once beforehand, so an
// act whose patient is missing or of another fund is left out. Any number of key letters and act
// codes is counted. The quantity of a line sums the coefficients, its amount the euro amounts, both
// read by the journal's one rule (decimal comma or point); a value that is no number is left out of
// its sum while the act still counts. A family number that is no whole number from 0 to 19 feeds no
// family row. An act whose key letter is the empty text feeds its family and no shown key-letter row.
// A database that cannot be read raises DbError.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace followup {

struct CriteresStatistiques {
    QString debut, fin;                  // "yyyymmdd", both included
    std::optional<long long> praticien;  // none: all practitioners and every catalogue
    bool validesSeuls = true;            // "Actes Validés": retienlettress not empty
    QString caisse;                      // empty: every patient
};

struct LigneStatistique {
    QString libelle{};
    platform::Currency quantite{};
    long long nombre = 0;
    platform::Currency montant{};
};

struct ResultatStatistiques {
    std::vector<LigneStatistique> lettres;   // in CodesSS order, the blank ones left out
    std::vector<LigneStatistique> familles;  // the 20 families
    std::vector<LigneStatistique> codes;     // the catalogue's codes, in the order read
    std::vector<LigneStatistique> types;     // Soins, Prothèses, ODF, Autres..., Total Global
    // The acts that no family counts (their key letter is not in the key-letter table, or their
    // family is none of the 20): with the families they make up "Total Global".
    LigneStatistique horsFamilles;
    CriteresStatistiques criteres;  // what they were computed for
};

// What a printed statistic was computed for, in one line: the fund (or every fund) and the acts
// taken ("actes validés seulement" or every act).
QString TexteCriteresStats(const CriteresStatistiques& c);
// What the families' table leaves out, so that the families and "Total Global" reconcile on paper.
QString TexteHorsFamillesStats(const ResultatStatistiques& r);

// The 20 family labels, by family number.
const QStringList& LibellesFamillesStats();

ResultatStatistiques CalculeStatistiques(const CriteresStatistiques& criteres);

// The insurance funds of the patients, not blank, distinct, sorted.
QStringList LitCaissesStats();
// "<Nom> <Prenom>" of the practitioner of that number; nothing when none.
std::optional<QString> LitNomPraticienStats(long long praticien);

// The grids' one number format: counts "##0" and amounts "##0.00", halves away from zero, the
// workstation's decimal separator, no grouping.
QString FormateQuantiteStats(platform::Currency quantite);
QString FormateMontantStats(platform::Currency montant);

}  // namespace followup
