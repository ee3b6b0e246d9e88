#pragma once
// The bridge to the imaging program ProImage and the workstation facts that the imaging launcher
// uses. The patient goes to ProImage through the link held by the main window's hidden box Text3
// (see LienDde): no exchange service exists on this platform, so opening the link fails as when
// no program answers.
#include "platform/ui/Services.h"

#include <QString>

#include <chrono>

namespace common {

// Opens the link on Text3 (manual mode 2): true when it is open, false when no program answered.
bool OuvreLienProImage();
// What starting ProImage gave: the path started, the start's result, and whether the link opened.
struct LancementProImage {
    QString chemin;
    platform::ui::StartResult demarrage = platform::ui::StartResult::Other;
    bool lienOuvert = false;
};
// Starts ProImage from LitCheminProImage's path, waits (Temporise) and opens the link; no wait and no
// link when the program does not start. Shows nothing: the imaging launch tells the user, in the words
// it uses for every program that does not get the patient.
LancementProImage LanceProImage();
// ProImage's path: the rest of the first line beginning with "MainFile=" after the line
// "[imagemgt]" of "C:\windows\dentx.ini" (exact case, blanks kept), else
// "C:\Program Files\ProImage\Proimage.exe".
QString LitCheminProImage();
// Waits about six seconds (0.00007 of a day) of elapsed time without answering the user.
void Temporise();
// The workstation's name followed by the zero character that ends it (empty when there is none).
QString NomOrdinateur();

}  // namespace common
