#include "claims/historique/ListingFSE.h"

#include "claims/socle/DocumentsFSE.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

using namespace platform::ui;

namespace claims {

using common::EtatChemins;
using common::EtatPraticien;

std::vector<QStringList> LitLignesSurlignees(const FlexGrid& grille) {
    std::vector<QStringList> lignes;
    FlexGridModel* m = grille.model();
    for (int r = grille.fixedRows(); r < grille.rows(); ++r) {
        if (m->cell(r, 0).back != vbYellow) continue;
        QStringList l;
        for (int c : ColonnesListingFSE) l << grille.textMatrix(r, c);
        lignes.push_back(l);
    }
    return lignes;
}

bool ImprimeListingFSE(const FlexGrid& grille, const QString& noprat) {
    const std::vector<QStringList> lignes = LitLignesSurlignees(grille);
    if (lignes.empty()) {
        services().msgBox(QStringLiteral("Vous devez sélectionner au moins une FSE  pour imprimer la liste"), vbOKOnly);
        return false;
    }
    const QString quoi = QStringLiteral("la liste des FSE");
    if (!EtatPraticien.PratWord) {
        services().msgBox(QStringLiteral("La liste des FSE s'imprime par le traitement de texte, que le praticien en "
                                         "cours n'utilise pas pour ses documents.\nRien n'a été imprimé."),
                          vbOKOnly | vbInformation);
        return false;
    }
    setScreenMousePointer(vbHourglass);
    platform::word::WordDocument doc;
    if (!doc.open(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\LISTINGFSE.doc")))
        return EchecDocumentFSE(quoi, doc.error());
    for (const char* signet : {"Début", "noprat"})
        if (!doc.bookmarkExists(QString::fromUtf8(signet)))
            return EchecDocumentFSE(
                quoi,
                QStringLiteral("le signet « %1 » manque au modèle « %2 ».").arg(QString::fromUtf8(signet), doc.path()));
    if (!doc.selectBookmark(QStringLiteral("Début"))) return EchecDocumentFSE(quoi, doc.error());
    for (const QStringList& l : lignes)
        for (const QString& c : l)
            if (!doc.typeText(c) || !doc.moveRightCell()) return EchecDocumentFSE(quoi, doc.error());
    if (!doc.selectBookmark(QStringLiteral("noprat")) || !doc.typeText(noprat))
        return EchecDocumentFSE(quoi, doc.error());
    return TermineDocumentFSE(doc, QStringLiteral("ListingIMP"), quoi);
}

}  // namespace claims
