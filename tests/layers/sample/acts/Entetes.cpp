// Includes read as the compiler resolves them: whatever the spelling, the file reached is checked.
// Refused: another area reached through the include paths, and through "../".
#include <patient/Fiche.h>  // <- refused
#  include "../patient/Fiche.h"  // <- refused
// Refused: a directive over two lines still includes the main window.
#include \
    "mainwindow/Fenetre.h"  // <- refused
// Refused: an include through a macro cannot be checked.
#include ENTETE_CHOISI  // <- refused
// Allowed: the area's own file, by the name its own folder resolves, and an outside header.
#include "Etat.h"
#include <QString>
// Not an include: a commented one, and one in a text.
// #include "patient/Fiche.h"
const char* const exemple = "#include \"patient/Fiche.h\"";
