#pragma once
// The help the practice receives with the program, in its program folder:
//   Fichiers\DocUtilisateurMolvex.doc      the user guide of Molvex (and of its appointment book),
//   Fichiers\DocUtilisateurPlanBouche.doc  the dental chart's guide,
//   Aide\Molvex.html                       the help contents: both guides on one page, their contents first.
// The guides begin at their bookmark "debut", where reading starts.
//
// OuvreAide is what the help items of the main window and of the chart do. A practitioner who works with
// the word processor (PratWord) gets the guide, opened at its bookmark "debut" and shown with the
// desktop's program for it; otherwise the help contents, opened with the desktop's viewer. Both go
// through the services (xdg-open, by argument list). A guide or page that is missing is told in French,
// named as the practice writes its paths; one that no program of the workstation can show is told by
// the word processor layer, or here for the page. Nothing is written.
#include <QString>

namespace common {

enum class GuideUtilisateur { Molvex, PlanBouche };

// The guide (Windows path text, as the program folder names it) and the help contents.
QString CheminGuideUtilisateur(GuideUtilisateur guide);
QString CheminAideContenu();

// True when the guide or the help contents was handed to the desktop.
bool OuvreAide(GuideUtilisateur guide);

}  // namespace common
