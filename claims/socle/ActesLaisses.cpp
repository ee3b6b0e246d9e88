/*
 * Builds the texts that explain why an act was left out: a Raison function words the reason and
 * NommeActeLaisse puts it after the act's date and name.
 */
#include "claims/socle/ActesLaisses.h"

#include "common/regles/LettresCles.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "platform/core/Variant.h"

namespace claims {

QString NommeActeLaisse(const QString& dateActe, const QString& codeSoin, const QString& libelle,
                        const QString& raison) {
    const QString code = common::trimSpaces(codeSoin);
    const QString nom = code.isEmpty() ? common::trimSpaces(libelle) : code;
    // The three texts go in through one arg call, so a "%1" inside a label is not taken for a
    // placeholder. The date "20240312" shows as 12/03/2024.
    return QStringLiteral("%1, « %2 » : %3").arg(common::InverseeVersDate(dateActe), nom, raison);
}

QString RaisonSansLettreCle(const QString& codeSoin) {
    return common::EstVide(platform::Variant(codeSoin))
               ? QStringLiteral("acte saisi sans code du fichier des actes, donc sans lettre clé")
               : QStringLiteral("acte sans lettre clé");
}

QString RaisonMontantNul(const QString& lettre, bool lettreSansTarif) {
    // The letter is used only when its tariff is missing.
    return lettreSansTarif
               ? QStringLiteral("montant nul, car ") + common::RaisonLettresClesSansTarif({common::trimSpaces(lettre)})
               : QStringLiteral("acte d'un montant nul");
}

}  // namespace claims
