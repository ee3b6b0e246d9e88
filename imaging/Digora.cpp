#include "imaging/Digora.h"

#include "common/textes/Texte.h"
#include "platform/ui/AutresProgrammes.h"

namespace imaging {

namespace {
QString NomDigora(const QString& nom, const QString& prenom) {
    return common::trimSpaces(nom) + QLatin1Char(' ') + common::trimSpaces(prenom);
}
}  // namespace

QString CommandeDigora(bool creation, const QString& nom, const QString& prenom, const QString& numero) {
    return (creation ? QStringLiteral("$$DFWIN$$ CREATE ") : QStringLiteral("$$DFWIN$$ OPEN ")) + QStringLiteral("-n\"") +
           NomDigora(nom, prenom) + QStringLiteral("\" -c") + numero;
}

QString CodeRetourDigora(const QString& reponse) { return reponse.size() <= 10 ? QString() : reponse.mid(10); }

ActionDigora ActionCodeDigora(const QString& code) {
    if (code == QLatin1String("999")) return {QStringLiteral("Commande Incorrecte !!!"), false};
    if (code == QLatin1String("998")) return {QStringLiteral("Erreur Générale !!!"), false};
    if (code == QLatin1String("997")) return {QStringLiteral("Pas de Connexion à la Base de Données !!!"), false};
    if (code == QLatin1String("989")) return {QString(), true};
    return {};
}

SequenceTouches SequenceDigora150(const QString& nom, const QString& prenom, const QString& numero) {
    using platform::ui::literalKeys;
    const Touches n{literalKeys(common::trimSpaces(nom)), false};
    const Touches p{literalKeys(common::trimSpaces(prenom)), false};
    const Touches num{literalKeys(numero), false};
    const Touches blanc{QStringLiteral(" "), false};
    const Touches tab{QStringLiteral("{TAB}"), false};
    const Touches entree{QStringLiteral("{ENTER}"), false};
    const Touches f5{QStringLiteral("{F5}"), false};
    return {f5, {QStringLiteral("{F6}"), false}, {QStringLiteral("{F8}"), false}, n, blanc, p, tab, num, entree, entree,
            f5, tab, n, blanc, p, tab, num};
}

QList<ProprieteDigora> ProprietesDigora21(const QString& nom, const QString& prenom, const QString& numero) {
    return {{QStringLiteral("strWindowName"), QStringLiteral("DfW OLE Automation Interface - TEST")},
            {QStringLiteral("bFocusToDFW"), true},
            {QStringLiteral("strPatientCode"), numero},
            {QStringLiteral("strPatientName"), NomDigora(nom, prenom)}};
}

}  // namespace imaging
