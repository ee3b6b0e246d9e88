#pragma once
// The practitioner's act catalogue (fisoinparprat of Fisoin.mdb): the rows the catalogue window
// shows (whole, by code prefix, by family; each with its row as read), the code editor's writes, the delete, and the copy of
// practitioner 1's catalogue for a new practitioner.
//
// Practitioners are known by the number of their two-digit code ("02" is 2). Every typed value goes
// in bound; a code prefix matches as typed, its wildcard characters included. Failures of the
// database layer go to the caller as DbError.
#include "acts/ActesSoins.h"
#include "common/passerelles/CopieCatalogue.h"  // CopieFichierActes

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace acts {

// The widths of the catalogue's text columns that the editor fills.
inline constexpr int kLongueurCodeCatalogue = 30;
inline constexpr int kLongueurLibelleCatalogue = 30;

// The catalogue rows of a practitioner, ordered by code: every row (identical rows each time they
// occur) when `prefixe` is nothing, else the distinct rows whose code begins with it (an empty
// prefix matches every code).
std::vector<LigneCatalogue> LitCatalogue(const QString& codePraticien, const std::optional<QString>& prefixe);
// The codes of one family of a practitioner, ordered by code.
std::vector<LigneCatalogue> LitFamilleCatalogue(const QString& codePraticien, int famindex);

// One code as the editor gives it, its amount read by the editor (nothing: no fee of its own).
struct FicheCatalogue {
    QString code, Libelle, complet2, codess, quantite;
    std::optional<platform::Currency> Montant;
    int famindex = 0;
    QString Matiere;
};

enum class EcritureCatalogue {
    Enregistree,
    CodeVide,         // "Vous devez saisir un Code !" (blanks only count as empty)
    CodeExistant,     // the practitioner already has the code
    CodeTropLong,     // longer than the code column
    LibelleTropLong,  // longer than the label column
    Introuvable,      // the row to change is no longer there
    ChangeeAilleurs,  // the row to change was changed on another workstation since the editor read it
};
struct ResultatCatalogue {
    EcritureCatalogue etat = EcritureCatalogue::Enregistree;
    // An add for every practitioner: the practitioners ("02") who had the code already and kept
    // their own row.
    QStringList dejaPresents;
};
// The checks of the editor that need no database, in its order.
EcritureCatalogue VerifieFicheCatalogue(const FicheCatalogue& fiche);
// Adds the code (codeModifie empty) to the practitioner, or, with `tous`, to every practitioner of
// the practice who lacks it; or rewrites the practitioner's first row whose code is `codeModifie`.
// An add for one practitioner stores an empty full label as one blank; an add for all stores it as
// it is. The duplicate test (the practitioner's own catalogue, skipped by a change that keeps its
// code) and the writes are one write transaction: nothing is written unless it returns Enregistree,
// and two workstations adding one code at once make one row.
// Given the row as the editor read it (LitLigneCatalogueLue), a change writes nothing when it no longer
// holds that (ChangeeAilleurs).
ResultatCatalogue EnregistreCodeCatalogue(const QString& codePraticien, const FicheCatalogue& fiche, bool tous,
                                          const QString& codeModifie, const common::LigneSuivie* lue = nullptr);
// The practitioner's row of that code, the columns a change writes back, as now stored.
common::LigneSuivie LitLigneCatalogueLue(const QString& codePraticien, const QString& code);
// Deletes the practitioner's catalogue row a list shows (LigneCatalogue::lue), only while it still holds
// what the list read: a code is a name, given again once deleted, so that the row of that code may be
// another workstation's new one. LigneInchangee: deleted; LigneAbsente: gone, and no row bears its
// code; LigneChangeeAilleurs (nothing deleted): changed, or gone and its code borne by another row.
common::EtatLigneLue SupprimeCodeCatalogue(const QString& codePraticien, const common::LigneSuivie& lue);

// The practitioners' codes of the practice ("01", "02"...), each once.
QStringList LitCodesPraticiens();

}  // namespace acts
