#pragma once
// The help a practice receives with the program, written from one text:
//   Fichiers\DocUtilisateurMolvex.doc      the user guide (a .docx whose bookmark "debut" stands at the top,
//                                          where reading starts), its contents first, then its chapters;
//   Fichiers\DocUtilisateurPlanBouche.doc  the dental chart's guide, made the same way;
//   Aide\Molvex.html                       the help contents: one page holding both guides, their contents
//                                          first, each chapter reached from it; what a desktop's viewer shows.
#include <QString>

namespace schema {

// The guides and the help contents, written to any path (Windows path text); false with *error when it
// cannot.
bool writeUserGuide(const QString& windowsPath, QString* error = nullptr);
bool writeChartGuide(const QString& windowsPath, QString* error = nullptr);
bool writeHelpContents(const QString& windowsPath, QString* error = nullptr);

// The help contents' page itself (UTF-8 HTML).
QByteArray helpContentsPage();

}  // namespace schema
