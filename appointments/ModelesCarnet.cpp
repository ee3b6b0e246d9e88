#include "appointments/ModelesCarnet.h"

#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredFiles.h"

#include <functional>

namespace appointments {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::ParagraphAlign;

namespace carnet {

namespace {

DocxParagraphStyle titre() {
    DocxParagraphStyle s;
    s.fontSize = 16;
    s.bold = true;
    s.align = ParagraphAlign::Center;
    s.spaceAfter = 240;
    return s;
}

bool jourImprime(const QString& chemin, QString* erreur) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    b.paragraph(QStringLiteral("CARNET DE RENDEZ-VOUS"), titre());
    DocxParagraphStyle centre;
    centre.align = ParagraphAlign::Center;
    centre.bold = true;
    b.paragraph({{QString(), QStringLiteral("NomDocteur")}}, centre);
    b.paragraph({{QString(), QStringLiteral("DateJourImprimé")}}, centre);
    b.table({800, 2300, 1700, 800, 2300, 1700},
            {QStringLiteral("Heure"), QStringLiteral("Patient"), QStringLiteral("Description"), QStringLiteral("Heure"),
             QStringLiteral("Patient"), QStringLiteral("Description")},
            1, QStringLiteral("DebTableau"));
    return b.save(chemin, erreur);
}

bool listingAbsents(const QString& chemin, QString* erreur) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    b.paragraph(QStringLiteral("Listing des absents"), titre());
    DocxParagraphStyle centre;
    centre.align = ParagraphAlign::Center;
    b.paragraph({{QStringLiteral("Journée du "), {}, true}, {QString(), QStringLiteral("noprat")}}, centre);
    // The names' columns hold a long name in capitals on its line, "N° Prat." its heading whole.
    b.table({1000, 2300, 1900, 900, 800, 800, 1600},
            {QStringLiteral("N° Prat."), QStringLiteral("Nom Patient"), QStringLiteral("Prénom Patient"),
             QStringLiteral("N° Pat."), QStringLiteral("De"), QStringLiteral("A"), QStringLiteral("Tel")},
            1, QStringLiteral("Début"));
    return b.save(chemin, erreur);
}

// The heading of a letter, in a table without ruling whose cells are filled in reading order from
// "Début": letterhead lines 1 to 10 (one a row; unused ones fold away), cell 11 on a line of its own at
// the left, outside an envelope's window (in the book's letters the appointment day after "Rendez-vous
// du "; an orthodontic letter's addressee or diagnosis), cells 12 to 15 kept in the document but not shown
// (what a letter writes there is its body's to show, and a letter that passes over them shows nothing),
// then the patient's address block where an envelope's window shows it (16 to 22); the practitioner (23
// to 25), "<town>, le <date>" (26, 27), then one row that takes no room, where a walk past the date ends.
// The book's letters (`lettre`) show the patient on a letter's lines (schema::addresseeRows: "<title>
// <first name> <name>" on one line, the address, "<post code> <town>"); the master, whose cells the
// orthodontic letters read back one by one, keeps title, name and first name in cells of their own on one
// row, the post code and the town beside each other.
void enTete(DocxBuilder& b, bool lettre) {
    const QString libelleJour = lettre ? QStringLiteral("Rendez-vous du ") : QString();
    using platform::word::DocxCell;
    const int largeur = 9638;  // the page's text width
    const int bloc = 5100;     // where the address block starts: 11 cm from the page's edge
    const QStringList propres = CellulesModeleEnTete();
    std::vector<std::vector<DocxCell>> lignes;
    for (int i = 0; i < 10; ++i)
        lignes.push_back(
            {{.width = largeur, .bold = i == 0, .fontSize = 9, .spaceAfter = i == 9 ? 600 : 0, .folds = true}});
    // A label is drawn at the size of the paragraph's mark: a labelled cell does not fold.
    lignes.push_back(
        {{.width = largeur, .bold = true, .label = libelleJour, .spaceAfter = 240, .folds = libelleJour.isEmpty()}});
    for (int k = 12; k <= 15; ++k)
        lignes.push_back({{.width = largeur, .text = propres[k - 12], .hidden = true, .folds = true}});
    if (lettre) {
        for (auto& r : schema::addresseeRows(600)) lignes.push_back(std::move(r));
    } else {
        lignes.push_back({{.width = bloc + 600, .indent = bloc}, {.width = 2400, .bold = true}, {.width = 1538}});
        lignes.push_back({{.width = largeur, .indent = bloc, .folds = true}});
        lignes.push_back({{.width = largeur, .indent = bloc, .folds = true}});
        lignes.push_back(
            {{.width = bloc + 700, .indent = bloc, .spaceAfter = 600}, {.width = 3838, .spaceAfter = 600}});
    }
    lignes.push_back({{.width = 1900, .fontSize = 9, .label = QStringLiteral("Praticien : "), .spaceAfter = 240},
                      {.width = 1700, .fontSize = 9},
                      {.width = 6038, .fontSize = 9}});
    lignes.push_back({{.width = 7200, .align = ParagraphAlign::Right, .spaceAfter = 240},
                      {.width = 2438, .label = QStringLiteral(", le "), .spaceAfter = 240}});
    lignes.push_back({{.width = largeur, .folds = true}});
    b.layoutTable(lignes, QStringLiteral("Début"));
}

bool modeleEnTete(const QString& chemin, QString* erreur) {
    DocxBuilder b;
    enTete(b, false);
    return b.save(chemin, erreur);
}

bool lettre(const QString& chemin, QString* erreur, const QStringList& corps) {
    DocxBuilder b;
    enTete(b, true);
    DocxParagraphStyle objet;
    objet.bold = true;
    objet.spaceAfter = 240;
    b.paragraph(QStringLiteral("Objet : votre rendez-vous"), objet);
    for (const QString& p : corps) b.paragraph(p);
    return b.save(chemin, erreur);
}

bool lettreAbsence(const QString& chemin, QString* erreur) {
    return lettre(chemin, erreur,
                  {QStringLiteral("Madame, Monsieur,"),
                   QStringLiteral("Vous ne vous êtes pas présenté(e) au rendez-vous prévu au cabinet à la date "
                                  "indiquée ci-dessus, sans nous avoir prévenus."),
                   QStringLiteral("Nous vous remercions de bien vouloir nous contacter afin de fixer un nouveau "
                                  "rendez-vous, et de nous prévenir au moins 48 heures à l'avance en cas "
                                  "d'empêchement."),
                   QStringLiteral("Veuillez agréer, Madame, Monsieur, l'expression de nos salutations distinguées.")});
}

bool lettreAnnulation(const QString& chemin, QString* erreur) {
    return lettre(chemin, erreur,
                  {QStringLiteral("Madame, Monsieur,"),
                   QStringLiteral("Nous sommes au regret de devoir annuler le rendez-vous prévu au cabinet à la date "
                                  "indiquée ci-dessus."),
                   QStringLiteral("Nous vous prions de nous en excuser et vous remercions de bien vouloir nous "
                                  "contacter afin de fixer un nouveau rendez-vous."),
                   QStringLiteral("Veuillez agréer, Madame, Monsieur, l'expression de nos salutations distinguées.")});
}

}  // namespace

QStringList CellulesModeleEnTete() { return {QString(), QString(), QString(), QString()}; }

QStringList EcritModelesCarnet(const QString& cheminProgramme, const QString& cheminFichiers) {
    QStringList rapport;
    const struct {
        QString chemin;
        std::function<bool(const QString&, QString*)> fait;
    } modeles[] = {
        {cheminProgramme + QStringLiteral("\\Documents\\ImpCarnetRDV.doc"), &jourImprime},
        {cheminFichiers + QStringLiteral("\\LISTINGABSENT.doc"), &listingAbsents},
        {cheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc"), &modeleEnTete},
        {cheminProgramme + QStringLiteral("\\Documents\\AbsenceType.doc"), &lettreAbsence},
        {cheminProgramme + QStringLiteral("\\Documents\\AnnulRDV.doc"), &lettreAnnulation},
    };
    for (const auto& m : modeles) {
        const QString chemin = platform::word::docxName(m.chemin);
        if (platform::fs::fileExists(chemin)) continue;
        QString erreur;
        if (platform::fs::createWhole(chemin, [&](const QString& temporaire) { return m.fait(temporaire, &erreur); }))
            rapport << QStringLiteral("Fichier créé : %1").arg(chemin);
        else
            rapport << QStringLiteral("Impossible d'écrire le fichier « %1 » : %2").arg(chemin, erreur);
    }
    return rapport;
}


}  // namespace carnet

}  // namespace appointments
