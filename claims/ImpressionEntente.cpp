/*
 * Answers false, the result for no printed copy, without reading the window.
 */
#include "claims/ImpressionEntente.h"

bool ImprimeEntenteExecutee(EntExeN&) { return false; }
