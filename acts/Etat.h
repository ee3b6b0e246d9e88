#pragma once
// What the act windows keep between calls, in one object (EtatDesActes), put back as at program start
// by the program's reset (common/programme/Remises.h). Each value is read and written through this object only.
#include <QString>
#include <array>

namespace acts {

struct EtatActes {
    // The three-letter code of each act family, indexes 0 to 20 (20 stays empty); filled once by
    // ChargeFamillesActes when the main window loads.
    std::array<QString, 21> CodesFamillesActes;
    // The family code of the act last found by the shared look-up in an act window.
    QString CodeFamilleActe;
    // Second extraction of the day with the act's code.
    bool DeuxiemeExtraction = false;
    // The patient's age in years for the child rules; 0 when none is known.
    int AgePatientActe = 0;
    // The single-tooth field of an act window is the target of the next tooth button.
    bool CibleDent = false;
    // The single-tooth field of the quote line is the target of the next tooth button.
    bool CibleDentDevis = false;
    // Skip the next code look-up (the catalogue window writes the code it was opened for).
    bool IgnoreRechercheCode = false;
    // The family last chosen in the code editor's list or in the family view; 0 when the program starts.
    int FamilleActeChoisie = 0;
    // 1 before the code editor is opened to add a code, 0 before it is opened to change one.
    int CodeActeEnAjout = 0;
};
extern EtatActes EtatDesActes;

// Puts every member back to its program-start value (the family table included).
void ReinitialiseEtatActes();

}  // namespace acts
