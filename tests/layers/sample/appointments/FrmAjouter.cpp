// Refused: a dialog of the appointment book reaches its main window.
#include "appointments/FrmEntree.h"  // <- refused
