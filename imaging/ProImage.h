#pragma once
// ProImage (imaging choice 17): Text3 links with "Proimage|Image" (ProImage started when it does not
// answer) and has it execute "Image," and the patient record that Text1 holds.
#include "imaging/Lancement.h"
#include <QString>

namespace imaging {

inline const QString SujetProImage = QStringLiteral("Proimage|Image");
inline const QString ArticleProImage = QStringLiteral("GetPatient");

// «000000123,Luc,BERNARD,1/1/97,F,a,a,a,10523»: the number in nine digits at least, the names as shown.
QString EnregistrementProImage(long long numero, const QString& nom, const QString& prenom);
QString CommandeProImage(const QString& enregistrement);

// The branch of choice 17.
void BrancheProImage(const ContexteLancement& c);

}  // namespace imaging
