/*
 * The update check returns at once and changes nothing.
 */
#include "claims/MiseAJour.h"

void VerifieMiseAJour() {}
