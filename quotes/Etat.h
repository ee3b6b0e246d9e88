#pragma once
// What the quote windows keep between calls, in one object (EtatDesDevis), put back as at program start
// by the program's reset (common/programme/Remises.h).
#include <QString>

namespace quotes {

struct EtatDevis {
    // 1 while "Insérer" has the line form open, 0 otherwise.
    int ModeLigneDevis = 0;
    // True while "Modifier" has the line form open on an existing line.
    bool LigneDevisEnModification = false;
    // The next save adds a line at the end (not the rewrite of the line being changed).
    bool NouvelleLigneDevis = false;
};
extern EtatDevis EtatDesDevis;

}  // namespace quotes
