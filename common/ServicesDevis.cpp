#include "common/ServicesDevis.h"

ServicesActesDevis* ActesPourDevis = nullptr;
