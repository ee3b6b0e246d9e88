// Includes resolved with the build's own include paths (compile_commands.json.in gives
// patient/fiche/ as one): by its bare name, the header is still patient/'s.
#include <Fiche.h>  // <- refused
#include "Fiche.h"  // <- refused
// Allowed: the area's own header, found beside the file before any include path.
#include "Lien.h"
