#include "appointments/ModelesCarnet.h"

#include "platform/fs/Paths.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"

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
    b.table({700, 1800, 1800, 900, 800, 800, 1600},
            {QStringLiteral("N° Prat."), QStringLiteral("Nom Patient"), QStringLiteral("Prénom Patient"),
             QStringLiteral("N° Pat."), QStringLiteral("De"), QStringLiteral("A"), QStringLiteral("Tel")},
            1, QStringLiteral("Début"));
    return b.save(chemin, erreur);
}

// Ten rows of three cells: letterhead lines 1 to 10, the appointment day, the model's own wording
// (12 to 15), the addressee (16 to 22), the practitioner (23 to 25), the town and the date (26, 27).
void enTete(DocxBuilder& b) {
    std::vector<QStringList> cellules(10, QStringList{QString(), QString(), QString()});
    const QStringList propres = CellulesModeleEnTete();
    for (int k = 12; k <= 15; ++k) cellules[std::size_t((k - 1) / 3)][(k - 1) % 3] = propres[k - 12];
    b.setTableBorders(false);
    b.table({3100, 3100, 3100}, {}, 10, QStringLiteral("Début"), cellules);
    b.setTableBorders(true);
}

bool modeleEnTete(const QString& chemin, QString* erreur) {
    DocxBuilder b;
    enTete(b);
    return b.save(chemin, erreur);
}

bool lettre(const QString& chemin, QString* erreur, const QStringList& corps) {
    DocxBuilder b;
    enTete(b);
    b.paragraph(QString());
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

QStringList CellulesModeleEnTete() {
    return {QStringLiteral("Objet : votre rendez-vous"), QString(), QString(), QStringLiteral("À l'attention de :")};
}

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
        if (m.fait(chemin, &erreur))
            rapport << QStringLiteral("Fichier créé : %1").arg(chemin);
        else
            rapport << QStringLiteral("Impossible d'écrire le fichier « %1 » : %2").arg(chemin, erreur);
    }
    return rapport;
}


}  // namespace carnet

}  // namespace appointments
