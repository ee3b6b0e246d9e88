// Refused: a window file opens a database itself.
#include "mainwindow/Fenetre.h"
#include "platform/db/Database.h"  // <- refused
void Fenetre::Charge() {}
