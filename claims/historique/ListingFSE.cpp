/*
 * Collects the yellow rows of the claims grid and prints them as a table through a Word template.
 * The grid is read before anything else, so an empty selection, or a practitioner whose documents
 * do not go through the word processor, is answered with a message before any document is opened.
 * After that the order is fixed: table, caption, then TermineDocumentFSE to finish, with refusals
 * in between leaving through EchecDocumentFSE.
 */
#include "claims/historique/ListingFSE.h"

#include "claims/socle/DocumentsFSE.h"
#include "common/documents/ListeTableau.h"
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
        // Column 0 alone decides: a row whose other cells are yellow but not this one is left out.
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
    // Tested after the selection, so an empty selection gets its own message whatever the
    // practitioner's setting.
    if (!EtatPraticien.PratWord) {
        services().msgBox(QStringLiteral("La liste des FSE s'imprime par le traitement de texte, que le praticien en "
                                         "cours n'utilise pas pour ses documents.\nRien n'a été imprimé."),
                          vbOKOnly | vbInformation);
        return false;
    }
    return ImprimeLignesListingFSE(lignes, noprat);
}

QStringList SignetsListingFSE() { return {QStringLiteral("Début"), QStringLiteral("noprat")}; }

bool ImprimeLignesListingFSE(const std::vector<QStringList>& lignes, const QString& noprat) {
    const QString quoi = QStringLiteral("la liste des FSE");
    setScreenMousePointer(vbHourglass);
    platform::word::WordDocument doc;
    // The table ends with the last claim's row.
    QString refus;
    if (!common::OuvreEtRemplitTableau(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\LISTINGFSE.doc"),
                                       SignetsListingFSE(), lignes, &refus))
        return EchecDocumentFSE(quoi, refus);
    // The rows are already in the document here. This step reports through doc.error(), whereas
    // the opening step reports through refus.
    if (!doc.selectBookmark(QStringLiteral("noprat")) || !doc.typeText(noprat))
        return EchecDocumentFSE(quoi, doc.error());
    return TermineDocumentFSE(doc, QStringLiteral("ListingIMP"), quoi);
}

}  // namespace claims
