#pragma once
// The word-processor templates of the orthodontic agreement requests and statistics:
//   Fichiers\FeuilleOrtho.doc (program folder): the request's front page, its 72 bookmarks;
//   Fichiers\FeuilleOrthoVerso.doc (program folder): the back page, its 26 bookmarks;
//   Fichiers\StatOrtho.doc (data root): the bookmark "noprat" (the day's date) and a table of eight
//     columns ("État/Semestre", the six semesters, "Total") whose first line cell holds "Début".
// A box's bookmark stands between brackets and holds a blank, that a print replaces by its mark.
#include <QString>

namespace schema {

bool writeOrthoRequestFrontTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeOrthoRequestBackTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeOrthoStatisticsTemplate(const QString& windowsPath, QString* error = nullptr);

}  // namespace schema
