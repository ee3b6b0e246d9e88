#pragma once
// How the care sheets and the claims write an amount, and tell a fee above its tariff.
#include "platform/core/Currency.h"

#include <QString>

namespace claims {

// An amount as "#0.00" with the workstation's decimal separator.
QString FormateMontantFeuille(platform::Currency montant);

// The cents of an amount, halves away from zero, as "#0.00" writes it (28,925 gives 2893).
long long CentimesDe(platform::Currency montant);

// The fee of an act is above its tariff: the fee, to the cent as it is written, exceeds the
// coefficient times the key letter's unit value, to the cent as the act window writes it
// (common::CalculeTarifActe). The one rule of the claims' expense qualifier, of the care sheet's and
// of the executed agreement's over-tariff mark "ED"; the caller has a tariff set (a positive value).
bool DepasseTarif(platform::Currency honoraires, platform::Currency coefficient, platform::Currency valeurLettre);

}  // namespace claims
