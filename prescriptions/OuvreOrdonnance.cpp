#include "prescriptions/OuvreOrdonnance.h"

// The prescription window comes in prescriptions/Lmedic.cpp; until then the opener shows nothing.
void OuvreOrdonnance() {}
