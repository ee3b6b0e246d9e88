#pragma once
// Flash-dent (imaging choice 14): the label Antecedants holds an automatic link with "GDENT|GIGA 93"
// and executes two commands; Flash-dent is started from "\flash" when it does not answer. Flash-dent
// missing, never answering or refusing the commands: the box of a patient not handed over.
#include "imaging/Lancement.h"
#include <QStringList>

namespace imaging {

inline const QString SujetFlashDent = QStringLiteral("GDENT|GIGA 93");
inline const QString ProgrammeFlashDent = QStringLiteral("\\flash\\Gdent.exe");
inline const QString DossierFlashDent = QStringLiteral("\\flash");
inline const QString MessageFlashDent = QStringLiteral("Connexion avec Flash-dent effectuée(ALT_TAB pour y accéder)");

// «[addrec(BLANC,LUCIE)]», «[chooserec(BLANC,LUCIE)]»: the names trimmed, in capitals.
QStringList CommandesFlashDent(const QString& nom, const QString& prenom);

// The branch of choice 14.
void BrancheFlashDent(const ContexteLancement& c);

}  // namespace imaging
