#pragma once
// The 20 act families by number (0 "Radios" to 19 "Assimilation"), from one table: their names as
// the act code editor lists them and the statistics name them, the same accented as the family
// view shows them, and their three-letter codes.

#include <QStringList>

namespace common {

const QStringList& LibellesFamillesActes();
// The same names, accented ("Prothèses Partielles", "Réparations"...).
const QStringList& LibellesAccentuesFamillesActes();
// Their three-letter codes ("RAD" to "ASS"), as the act windows and the agreement sheet list them.
const QStringList& CodesTroisLettresFamilles();

}  // namespace common
