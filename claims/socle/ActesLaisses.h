#pragma once
// How the care sheets and the claims name an act they leave out, with why, one line each:
// "12/03/2024, « CCM » : montant nul, car la lettre clé « SPR » n'a pas de tarif. Saisissez son prix en
// euros dans le menu Fichiers --> Lettres clés."
#include <QString>

namespace claims {

// The act by its date ("yyyymmdd", shown "dd/mm/yyyy") and its care code (its label when it has
// none), then why.
QString NommeActeLaisse(const QString& dateActe, const QString& codeSoin, const QString& libelle,
                        const QString& raison);
// An act without key letter: typed without a code of the catalogue, or of a code that has none.
QString RaisonSansLettreCle(const QString& codeSoin);
// An act at 0,00: its key letter's tariff is not set (the letter named, and where its value is set),
// or its fee is nothing.
QString RaisonMontantNul(const QString& lettre, bool lettreSansTarif);

}  // namespace claims
