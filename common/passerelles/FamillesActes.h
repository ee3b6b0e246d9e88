#pragma once
// The 20 act families by number (0 "Radios" to 19 "Assimilation"), as the act code editor lists them
// and the statistics name them.

#include <QStringList>

namespace common {

const QStringList& LibellesFamillesActes();
// Their three-letter codes ("RAD" to "ASS"), as the act windows and the agreement sheet list them.
const QStringList& CodesTroisLettresFamilles();

}  // namespace common
