/*
 * Defines one program-wide service pointer, null at start, to be tested before use.
 */
#include "common/ServicesDevis.h"

namespace common {

ServicesActesDevis* ActesPourDevis = nullptr;

}  // namespace common
