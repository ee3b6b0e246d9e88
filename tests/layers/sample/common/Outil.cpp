// Refused: common includes an area.
#include "patient/Fiche.h"
// Refused: common reaches the forms layer.
#include "platform/ui/Form.h"
