#pragma once
// What the branches that drive another program keep between launches (a member of EtatImagerie,
// imaging/Etat.h): Flash-dent's connection and the bounds of their waits.
//
// The bounds (decided here, the branches' own descriptions leave them open):
//   the window of a program just started or looked for: 5 s, looked for every 100 ms;
//   a started program's link to answer (Flash-dent, VixWin, CDR for Windows): 10 s, tried every 250 ms;
//   Digora 1.51's reply in the clipboard: 2 s, read every 50 ms.
#include "imaging/Relance.h"

namespace imaging {

struct AttentesAutresProgrammes {
    // Flash-dent's link, opened by a launch that started Flash-dent, serves the next launches.
    bool FlashDentConnecte = false;
    BorneRelance fenetre{51, std::chrono::milliseconds(5000), std::chrono::milliseconds(100)};
    BorneRelance conversation{41, std::chrono::milliseconds(10000), std::chrono::milliseconds(250)};
    BorneRelance reponse{41, std::chrono::milliseconds(2000), std::chrono::milliseconds(50)};
};

}  // namespace imaging
