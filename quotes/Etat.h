#pragma once
// What the quote windows keep between calls, in one object (EtatDesDevis), put back as at program start
// by the program's reset (common/Remises.h). The names the windows read and write are bound to its
// members in ldevis.h and Fnumdev.h.
#include <QString>

namespace quotes {

struct EtatDevis {
    // 1 while "Insérer" has the line form open, 0 otherwise.
    int ModeLigneDevis = 0;
    // True while "Modifier" has the line form open on an existing line.
    bool LigneDevisEnModification = false;
    // The next save adds a line at the end (not the rewrite of the line being changed).
    bool NouvelleLigneDevis = false;
    // The number last accepted by the quote number dialog ("#00"), emptied each time it loads.
    QString NumeroDevisChoisi;
};
extern EtatDevis EtatDesDevis;

}  // namespace quotes
