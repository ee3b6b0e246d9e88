#pragma once
// The help the practice receives with the program, in its program folder:
//   Fichiers\DocUtilisateurMolvex.doc      the user guide of Molvex (and of its appointment book),
//   Fichiers\DocUtilisateurPlanBouche.doc  the dental chart's guide,
//   Aide\Molvex.html                       the help contents: both guides on one page, their contents first.
// The guides begin at their bookmark "debut", where reading starts.
//
// OuvreAide is what the help items of the main window and of the chart do. A practitioner who works with
// the word processor (PratWord) gets the guide, opened at its bookmark "debut" in the word processor;
// otherwise the help contents in the desktop's browser, and the guide in the word processor on a
// workstation whose desktop has no browser for the page (never a terminal). Both are shown through the
// services (platform/ui/ShowFile.h). A guide or page that is missing is told in French, named as the
// practice writes its paths; one that nothing can show (no display, no program) is told by the word
// processor layer, or here for the page, naming the file. Nothing is written.
#include <QString>

namespace common {

enum class GuideUtilisateur { Molvex, PlanBouche };

// The guide (Windows path text, as the program folder names it) and the help contents.
QString CheminGuideUtilisateur(GuideUtilisateur guide);
QString CheminAideContenu();

// True when the guide or the help contents was handed to the desktop.
bool OuvreAide(GuideUtilisateur guide);

}  // namespace common
