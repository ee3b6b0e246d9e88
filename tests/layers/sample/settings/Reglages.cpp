// Refused: an area includes the main window.
#include "mainwindow/Fenetre.h"  // <- refused
