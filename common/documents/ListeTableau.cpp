/*
 * Fills a table cell by cell and, for a whole list, carries a template through to the saved and
 * printed copy. OuvreEtRemplitTableau works on a bare WordDocument and reports failures by false
 * and a text, while ImprimeListeTableau goes through ApplicationWord, whose failures raise.
 */
#include "common/documents/ListeTableau.h"

#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"
#include "platform/db/DbError.h"
#include "platform/word/WordDocument.h"

namespace common {

bool EcritLignesTableau(platform::word::WordDocument& doc, const std::vector<CellulesLigne>& lignes) {
    bool premiere = true;
    for (const CellulesLigne& ligne : lignes)
        for (const std::optional<QString>& cellule : ligne) {
            // The flag spans the rows: two rows of three cells make five moves. A cell without
            // text still gets its move, so later cells keep their column.
            if (!premiere && !doc.moveRightCell()) return false;
            premiere = false;
            if (cellule && !doc.typeText(*cellule)) return false;
        }
    return true;
}

bool EcritLignesTableau(platform::word::WordDocument& doc, const std::vector<QStringList>& lignes) {
    std::vector<CellulesLigne> l;
    l.reserve(lignes.size());
    // Every cell becomes a present text, so an empty string is typed, not passed over.
    for (const QStringList& ligne : lignes) l.emplace_back(ligne.begin(), ligne.end());
    return EcritLignesTableau(doc, l);
}

bool OuvreEtRemplitTableau(platform::word::WordDocument& doc, const QString& chemin, const QStringList& signets,
                           const std::vector<QStringList>& lignes, QString* erreur) {
    if (!OuvreFormeModele(doc, chemin, {signets}, erreur)) return false;
    if (doc.selectBookmark(signets.front()) && EcritLignesTableau(doc, lignes)) return true;
    // The error is read before the document is closed. signets must not be empty, since its first
    // entry is selected above.
    if (erreur) *erreur = doc.error();
    doc.close();
    return false;
}

QStringList SignetsListeTableau(const ListeTableau& liste) {
    QStringList l{liste.signetDebut};
    for (const auto& [signet, texte] : liste.signets) l << signet;
    return l;
}

bool ImprimeListeTableau(const ListeTableau& liste, QString* copie) {
    ApplicationWord word;
    word.OuvreModele(liste.modele, SignetsListeTableau(liste));
    word.SelectionneSignet(liste.signetDebut);
    word.EcritLignes(liste.lignes);
    for (const auto& [signet, texte] : liste.signets) {
        word.SelectionneSignet(signet);
        word.Ecrit(texte);
    }
    const QString nom =
        CreeFichierDate(EtatChemins.CheminProgramme + QStringLiteral("\\Word"), liste.prefixe, QStringLiteral(".doc"));
    word.EnregistreSous(nom);
    // Set before printing, so the caller has the path even when the print fails.
    if (copie) *copie = nom;
    return word.ImprimeOuMontre();
}

}  // namespace common
