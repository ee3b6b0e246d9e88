// Refused: common includes an area.
#include "patient/Fiche.h"  // <- refused
// Refused: common reaches the forms layer.
#include "platform/ui/Form.h"  // <- refused
