#pragma once
// The chart's patient sheet.
//
// The sheet: the template "FichePatient.doc" of the program's Fichiers folder filled at its text
// bookmarks (every one of common::SignetsFichePatient, checked before anything is written), the chart's picture put in place of its bookmark "PLANBOUCHE" when it has one, printed once
// and saved in the program's Word folder as "FichePatient<ddmmyyyy><hhmmss>.docx" (the template itself
// stays as it is).
#include <QDateTime>
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

namespace chart {

// Fills the sheet, prints it and files it as "Word\FichePatient<ddmmyyyy><hhmmss>.doc" of the program folder.
// False with *erreur (French) when the template, a bookmark, the picture or the save failed; *erreur empty
// when only the print failed (the print has told the user).
bool ImprimeFichePlanBouche(const std::vector<std::pair<QString, QString>>& textes, const QImage& image,
                            QString* erreur);

}  // namespace chart
