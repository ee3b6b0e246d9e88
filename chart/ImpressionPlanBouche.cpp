#include "chart/ImpressionPlanBouche.h"
#include "common/documents/FichePatientTextes.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"

#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/word/WordDocument.h"

#include <QTemporaryDir>

namespace chart {

using common::EtatChemins;

using platform::word::WordDocument;

namespace {
QString dossierFiches() { return EtatChemins.CheminProgramme + QStringLiteral("\\Word"); }
}  // namespace

bool ImprimeFichePlanBouche(const std::vector<std::pair<QString, QString>>& textes, const QImage& image,
                            QString* erreur) {
    WordDocument doc;
    auto echec = [&](const QString& pourquoi) {
        if (erreur) *erreur = pourquoi;
        doc.close();
        return false;
    };
    // The text bookmarks must all be there; the chart's picture goes where the template has room for it.
    QString refus;
    if (!common::OuvreFormeModele(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\FichePatient.doc"),
                                  {common::SignetsFichePatient()}, &refus))
        return echec(refus);
    for (const auto& [signet, texte] : textes)
        if (!doc.selectBookmark(signet) || !doc.typeText(texte)) return echec(doc.error());
    if (doc.bookmarkExists(QStringLiteral("PLANBOUCHE"))) {
        QTemporaryDir dossier;
        const QString png = dossier.filePath(QStringLiteral("planbouche.png"));
        if (image.isNull() || !dossier.isValid() || !image.save(png, "PNG"))
            return echec(QStringLiteral("L'image du plan bouche n'a pas pu être préparée."));
        // The picture at most 16 cm wide (9070 twips), its proportions kept.
        const double largeur = qMin(9070.0, image.width() * 15.0);
        const double hauteur = largeur * image.height() / qMax(1, image.width());
        if (!doc.selectBookmark(QStringLiteral("PLANBOUCHE")) || !doc.pastePicture(png, largeur, hauteur))
            return echec(doc.error());
    }
    if (!doc.printOut(1)) {
        // The print tells the user itself why it could not be done; the sheet is still kept.
        common::EnregistreDocumentDate(doc, dossierFiches(), QStringLiteral("FichePatient"), nullptr);
        if (erreur) erreur->clear();
        doc.close();
        return false;
    }
    QString pourquoi;
    if (common::EnregistreDocumentDate(doc, dossierFiches(), QStringLiteral("FichePatient"), &pourquoi).isEmpty())
        return echec(pourquoi);
    doc.close();
    return true;
}


}  // namespace chart
