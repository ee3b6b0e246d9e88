#include "common/documents/ListeTableau.h"

#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/NomsDates.h"
#include "platform/db/DbError.h"

namespace common {

bool ImprimeListeTableau(const ListeTableau& liste, QString* copie) {
    ApplicationWord word;
    word.Ouvre(liste.modele);
    word.SelectionneSignet(liste.signetDebut);
    for (const QStringList& ligne : liste.lignes)
        for (const QString& cellule : ligne) {
            word.Ecrit(cellule);
            word.PasseCelluleSuivante();
        }
    for (const auto& [signet, texte] : liste.signets) {
        if (!word.SignetExiste(signet)) continue;
        word.SelectionneSignet(signet);
        word.Ecrit(texte);
    }
    const QString nom =
        CreeFichierDate(EtatChemins.CheminProgramme + QStringLiteral("\\Word"), liste.prefixe, QStringLiteral(".doc"));
    word.EnregistreSous(nom);
    if (copie) *copie = nom;
    try {
        word.Imprime();
    } catch (const platform::db::DbError&) {
        return false;  // the print told its own failure
    }
    return true;
}

}  // namespace common
