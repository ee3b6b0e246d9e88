#pragma once
// What the chart settings window writes in paramplanbouche.mdb (the rules and material colours the
// chart reads through common/passerelles/ReglesPlanBouche.h), and the codes it offers.
//
// One row per key: a rule by (code, practitioner), a material colour by (material code,
// practitioner), the practitioner compared as a number ("01" and "1" are one). An existing row is
// updated, else one is added; the look-up and the writes of one save are one write transaction, so
// that two workstations saving one rule at once make one row, and a failure leaves every table as
// it was. Values go in bound. Failures of the database layer go to the caller as DbError.
#include "common/donnees/LigneLue.h"
#include "common/passerelles/ReglesPlanBouche.h"

#include <QString>
#include <QStringList>

namespace acts {

enum class ReglePlanBoucheRefusee {
    Aucune,
    // "Vous devez sélectionner un type d'acte et un code acte dans les listes correspondantes": no
    // code, or no kind of drawing (a kind typed outside the list is stored as typed).
    CodeOuType,
    // The practitioner's rule of that code was saved on another workstation since the window showed it.
    ChangeeAilleurs,
};

// Saves the rule of `code` for the practitioner `codePraticien` ("01", stored as given) in the
// view's table. In the performed-acts view the same rule is also given, where the code has none
// yet, to the initial state and the treatment plan; there, `tous` gives it to every practitioner of
// the practice (their codes as the practice holds them). `tous` is ignored in the two other views.
// Given the rule as the window showed it (LitLigneReglePlanBouche), nothing is written when it no
// longer holds that (ChangeeAilleurs).
ReglePlanBoucheRefusee EnregistreReglePlanBouche(common::VuePlanBouche vue, const QString& codePraticien,
                                                 const QString& code, const QString& typeActe, long long couleur,
                                                 bool tous, const common::LigneSuivie* lue = nullptr);
// The practitioner's rule of `code` in the view's table (its kind and colour), as now stored.
common::LigneSuivie LitLigneReglePlanBouche(common::VuePlanBouche vue, const QString& codePraticien,
                                            const QString& code);
// Saves the colour of a material for the practitioner in the view's material table: its code
// ("Ac") and caption ("Acier"), both from the list of materials. False (nothing written) for a
// caption that is no material of the list, or the empty one.
bool EnregistreMatierePlanBouche(common::VuePlanBouche vue, const QString& codePraticien, const QString& libelle,
                                 long long couleur);
// The distinct codes of the practitioner's catalogue, in the order read.
QStringList LitCodesPlanBouche(const QString& codePraticien);

}  // namespace acts
