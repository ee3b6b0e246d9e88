#pragma once
// How the care sheets and the claims write an amount.
#include "platform/core/Currency.h"

#include <QString>

namespace claims {

// An amount as "#0.00" with the workstation's decimal separator.
QString FormateMontantFeuille(platform::Currency montant);

}  // namespace claims
