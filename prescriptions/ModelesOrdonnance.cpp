/*
 * Builds two Word documents from code with DocxBuilder and creates them in the program folder when
 * they are absent. EcritModelesOrdonnance pairs each path with its writer function, passes over a
 * document that is already there, and has the writer save to a temporary path handed out by
 * createWhole. The layout is written strictly from top to bottom: each paragraph call adds the
 * next paragraph, with the style as it stands at that moment.
 */
#include "prescriptions/ModelesOrdonnance.h"

#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/ImpressionOrdonnance.h"

namespace prescriptions {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::DocxRun;
using platform::word::ParagraphAlign;

// The row count comes from NomsCellulesOrdonnance, so a name added to that list gives new
// templates one more row. A template already on disk keeps its old number of rows, since
// EcritModelesOrdonnance leaves existing files alone.
bool EcritModeleOrdonnance(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("Valeurs de l'ordonnance"));
    b.table({9000}, {}, int(NomsCellulesOrdonnance().size()), QStringLiteral("Début"));
    return b.save(windowsPath, error);
}

bool EcritMiseEnPageOrdonnance(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 11);
    DocxParagraphStyle entete;
    entete.fontSize = 9;
    entete.spaceAfter = 0;
    // Copied once the size and spacing are set: the first letterhead line keeps the zero spacing
    // of the others and differs only in being bold and 11 instead of 9.
    DocxParagraphStyle premiere = entete;
    premiere.bold = true;
    premiere.fontSize = 11;
    for (int i = 1; i <= 15; ++i)
        b.paragraph({{QString(), QStringLiteral("Entete%1").arg(i)}}, i == 1 ? premiere : entete);

    DocxParagraphStyle droite;
    droite.align = ParagraphAlign::Right;
    droite.spaceAfter = 60;
    // A run holds either fixed text or an empty text with a bookmark name. The print fills
    // bookmarks by name, so renaming one here leaves its value out of newly created layouts.
    b.paragraph({{QStringLiteral("A "), {}},
                 {QString(), QStringLiteral("Ville")},
                 {QStringLiteral(", le "), {}},
                 {QString(), QStringLiteral("Date")}},
                droite);
    DocxParagraphStyle titre;
    titre.fontSize = 18;
    titre.bold = true;
    titre.align = ParagraphAlign::Center;
    titre.spaceAfter = 60;
    b.paragraph(QStringLiteral("ORDONNANCE"), titre);
    // Starts from the title's style, so the mark stays bold and centred under it; only its size
    // and the space below change.
    DocxParagraphStyle duplicata = titre;
    duplicata.fontSize = 12;
    duplicata.spaceAfter = 240;
    b.paragraph({{QString(), QStringLiteral("Duplicata")}}, duplicata);

    DocxParagraphStyle patient;
    patient.spaceAfter = 0;
    patient.align = ParagraphAlign::Right;
    patient.bold = true;
    const QString blanc = QStringLiteral(" ");
    b.paragraph({{QString(), QStringLiteral("PatientTitre")},
                 {blanc, {}},
                 {QString(), QStringLiteral("PatientNom")},
                 {blanc, {}},
                 {QString(), QStringLiteral("PatientPrenom")}},
                patient);
    // The same style object serves the whole patient block and is changed between calls: bold for
    // the name, plain for the address, then a wide space after the last line only.
    patient.bold = false;
    b.paragraph({{QString(), QStringLiteral("PatientAdresse1")}}, patient);
    b.paragraph({{QString(), QStringLiteral("PatientAdresse2")}}, patient);
    patient.spaceAfter = 360;
    b.paragraph(
        {{QString(), QStringLiteral("PatientCodePostal")}, {blanc, {}}, {QString(), QStringLiteral("PatientVille")}},
        patient);

    DocxParagraphStyle medicament;
    medicament.spaceAfter = 0;
    medicament.tabStop = 6800;
    DocxParagraphStyle posologie;
    posologie.spaceAfter = 160;
    posologie.fontSize = 10;
    posologie.tabStop = 400;
    posologie.hanging = 400;
    // Two paragraphs for each prescription line. With i = 3 the first holds NumLigne3, a blank,
    // Medicament3, a tab to position 6800 and Quantite3; the second holds Posologie3.
    for (int i = 1; i <= 7; ++i) {
        b.paragraph({{QString(), QStringLiteral("NumLigne%1").arg(i), true},
                     {blanc, {}},
                     {QString(), QStringLiteral("Medicament%1").arg(i), true},
                     {QStringLiteral("\t"), {}},
                     {QString(), QStringLiteral("Quantite%1").arg(i)}},
                    medicament);
        // The tab stop and the hanging indent are both 400 and have to stay equal, so that a
        // posology running over several lines stays aligned with its first one.
        b.paragraph({{QStringLiteral("\t"), {}}, {QString(), QStringLiteral("Posologie%1").arg(i)}}, posologie);
    }

    DocxParagraphStyle praticien;
    praticien.align = ParagraphAlign::Right;
    praticien.bold = true;
    b.paragraph({{QString(), QStringLiteral("PraticienTitre")},
                 {blanc, {}},
                 {QString(), QStringLiteral("PraticienNom")},
                 {blanc, {}},
                 {QString(), QStringLiteral("PraticienPrenom")}},
                praticien);
    return b.save(windowsPath, error);
}

// Stops at the first document that fails: one created before it stays on disk and in cree, and a
// later call makes only what is still absent. Returns true as well when there was nothing to
// create.
bool EcritModelesOrdonnance(const QString& dossierProgramme, QStringList* cree, QString* error) {
    const struct {
        QString chemin;
        bool (*ecrit)(const QString&, QString*);
    } documents[] = {
        {dossierProgramme + QStringLiteral("\\Fichiers\\ModèleOrdonnance.doc"), &EcritModeleOrdonnance},
        {dossierProgramme + QStringLiteral("\\Documents\\OrdonnanceType.doc"), &EcritMiseEnPageOrdonnance},
    };
    for (const auto& d : documents) {
        // The name is converted before the existence test, so that the test, the write and the
        // reported line all concern the same file.
        const QString chemin = platform::word::docxName(d.chemin);
        if (platform::fs::fileExists(chemin)) continue;
        if (!platform::fs::createWhole(chemin, [&](const QString& temporaire) { return d.ecrit(temporaire, error); }))
            return false;
        if (cree) *cree << QStringLiteral("Fichier créé : %1").arg(chemin);
    }
    return true;
}

}  // namespace prescriptions
