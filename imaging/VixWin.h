#pragma once
// VixWin (imaging choice 15): the hidden label NomH pokes the patient text into the item "PATIENTS"
// of "VixWin|Basic"; VixWin is started when the poke fails, and once more at the end.
#include "imaging/Lancement.h"
#include <QString>

namespace imaging {

inline const QString SujetVixWin = QStringLiteral("VixWin|Basic");
inline const QString ArticleVixWin = QStringLiteral("PATIENTS");
inline const QString ProgrammeVixWin = QStringLiteral("C:\\vixwin\\VixWin.exe");

// The name and the first name each cut or completed to 30 characters (not trimmed), the number in
// six digits at least, each followed by a blank: 69 characters for a number of up to six digits.
QString TexteVixWin(const QString& nom, const QString& prenom, long long numero);

// The branch of choice 15.
void BrancheVixWin(const ContexteLancement& c);

}  // namespace imaging
