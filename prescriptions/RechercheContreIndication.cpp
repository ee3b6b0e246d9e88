/*
 * Searches the joined text of stored lines for each sentence of a contra-indication text in turn,
 * and the first sentence that matches decides the result.
 */
#include "prescriptions/RechercheContreIndication.h"

#include "common/textes/Dates.h"
#include "common/textes/Texte.h"

namespace prescriptions {

QString JointLignesTexte(const QStringList& lignesTexte) {
    QString joint;
    const qsizetype n = std::min<qsizetype>(lignesTexte.size(), DerniereLigneTexte + 1);
    for (qsizetype i = 0; i < n; ++i) {
        const QString& ligne = lignesTexte.at(i);
        // The first blank line ends the text: "AB ", "CD", "", "EF" join as "ABCD".
        if (common::EstVide(ligne)) break;
        joint += common::trimSpaces(ligne);
        joint = common::rtrimSpaces(joint);
    }
    return joint;
}

QStringList MorceauxContreIndication(const QString& texteContreIndication) {
    return common::DecoupeTexte(texteContreIndication).mid(0, MaxMorceauxContreIndication);
}

int ChercheContreIndication(const QString& texteContreIndication, const QStringList& lignesTexte) {
    const QString joint = JointLignesTexte(lignesTexte).toUpper();
    if (joint.isEmpty()) return 0;
    for (const QString& morceau : MorceauxContreIndication(texteContreIndication)) {
        const qsizetype p = joint.indexOf(morceau.toUpper(), 0, Qt::CaseInsensitive);
        // indexOf counts from 0, so one is added: a match at the very start gives 1 and stays
        // distinct from 0, not found.
        if (p >= 0) return int(p) + 1;
    }
    return 0;
}

}  // namespace prescriptions
