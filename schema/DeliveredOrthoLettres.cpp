/*
 * Builds the French orthodontic letters as Word documents and offers each one, as a path and a
 * maker function, to a writer the caller supplies. A letter body comes from a constant table: its
 * entry gives the subject, the paragraphs and the kind of addressee, and that kind decides which
 * heading cells appear in the envelope window and below it. Three further letters are laid out by
 * functions of their own. The texts stay fixed, while names, addresses and dates are left as
 * bookmarks to be filled later. Each maker uses a fresh builder, adds content from top to bottom
 * and saves last, so the order of calls is the order on the page.
 */
#include "schema/DeliveredOrthoLettres.h"

#include "platform/word/DocxBuilder.h"

#include <vector>

namespace schema {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::DocxRun;
using platform::word::ParagraphAlign;

namespace {

// Returned by value, so a caller may alter its copy, as the subject line does with bold, without
// touching the other paragraphs.
DocxParagraphStyle texteOrtho() {
    DocxParagraphStyle s;
    s.spaceAfter = 200;
    return s;
}

// Whom a letter is addressed to, and so what an envelope's window shows of its heading.
enum class AdresseOrtho {
    Patient,   // the patient (cells 16 to 22)
    Parent,    // the first family link (cells 11 to 14), the patient named under the window
    Confrere,  // the treating doctor (cell 12), the patient named and the diagnosis (cell 11) under it
};

// One letter body as data. The pointers refer to string literals, which live as long as the
// program, and the texts hold accents, so they must be read as UTF-8.
struct CorpsOrtho {
    // Also the file name: "RenouvAdulte" becomes Documents\RenouvAdulte.doc, so renaming an entry
    // changes which document is delivered.
    const char* nom;
    const char* objet;
    AdresseOrtho adresse;
    bool appel;  // a salutation from the addressee's title ("Appel"); otherwise the first paragraph greets
    std::vector<const char*> paragraphes;
};

const std::vector<CorpsOrtho>& corpsOrtho() {
    // Built on the first call and kept until the program ends; the makers hold references to its
    // entries, so it must not become a local copy. The wide runs of spaces in some texts, as after
    // "semestre n°", are blanks on the page that no bookmark fills.
    static const std::vector<CorpsOrtho> corps{
        {"ConsentementEnfant", "Consentement au traitement orthodontique de votre enfant", AdresseOrtho::Parent, true,
         {"Vous trouverez ci-joint le plan de traitement orthodontique proposé pour votre enfant, dont le nom figure "
          "ci-dessus.",
          "Je vous remercie de bien vouloir nous retourner ce courrier daté et signé, précédé de la mention « lu et "
          "approuvé », afin que le traitement puisse commencer.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"ConsentementAdulte", "Consentement au traitement orthodontique", AdresseOrtho::Patient, true,
         {"Vous trouverez ci-joint le plan de traitement orthodontique qui vous est proposé.",
          "Je vous remercie de bien vouloir nous retourner ce courrier daté et signé, précédé de la mention « lu et "
          "approuvé », afin que le traitement puisse commencer.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RenouvEnfant", "Renouvellement de la demande d'entente préalable", AdresseOrtho::Parent, true,
         {"Le traitement orthodontique de votre enfant se poursuit : une nouvelle demande d'entente préalable doit "
          "être adressée à votre caisse d'assurance maladie pour le semestre à venir.",
          "Je vous remercie de nous faire parvenir l'accord de votre caisse dès réception.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RenouvAdulte", "Renouvellement de la demande d'entente préalable", AdresseOrtho::Patient, true,
         {"Votre traitement orthodontique se poursuit : une nouvelle demande d'entente préalable doit être adressée "
          "à votre caisse d'assurance maladie pour le semestre à venir.",
          "Je vous remercie de nous faire parvenir l'accord de votre caisse dès réception.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RecontactEnfant", "Rendez-vous de contrôle", AdresseOrtho::Parent, true,
         {"Le moment est venu de revoir votre enfant pour un contrôle orthodontique.",
          "Je vous remercie de bien vouloir prendre rendez-vous au cabinet.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RecontactAdulte", "Rendez-vous de contrôle", AdresseOrtho::Patient, true,
         {"Le moment est venu de vous revoir pour un contrôle orthodontique.",
          "Je vous remercie de bien vouloir prendre rendez-vous au cabinet.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"HonoraireEnfant", "Honoraires du traitement orthodontique", AdresseOrtho::Parent, true,
         {"Je vous prie de trouver ci-dessous le montant des honoraires du semestre n°      du traitement "
          "orthodontique de votre enfant : ",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"HonoraireAdulte", "Honoraires du traitement orthodontique", AdresseOrtho::Patient, true,
         {"Je vous prie de trouver ci-dessous le montant des honoraires du semestre n°      de votre traitement "
          "orthodontique : ",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"Remerciement1", "Votre patient", AdresseOrtho::Confrere, false,
         {"Cher Confrère,",
          "Je vous remercie de m'avoir adressé votre patient, dont le nom figure ci-dessus avec le diagnostic "
          "orthodontique que j'ai posé.",
          "Je ne manquerai pas de vous tenir informé de l'évolution du traitement.",
          "Bien confraternellement."}},
        {"Remerciement2", "Votre patient", AdresseOrtho::Confrere, false,
         {"Cher Confrère,",
          "Je vous remercie de votre confiance. Votre patient, dont le nom figure ci-dessus avec le diagnostic, a "
          "commencé son traitement orthodontique.",
          "Bien confraternellement."}},
        {"ExcuseAbsence", "Attestation de présence", AdresseOrtho::Patient, false,
         {"Je soussigné, praticien, certifie que le patient dont le nom figure ci-dessus a été reçu au cabinet le "
          "          pour des soins orthodontiques.",
          "Attestation remise en main propre pour servir et valoir ce que de droit."}},
    };
    return corps;
}

// The bookmark of a body that shows cell n of the filled heading.
QString cellule(int n) { return QStringLiteral("Cellule%1").arg(n); }

// The patient's title, first name and name (cells 16, 18 and 17) as one line of a letter, the name bold.
std::vector<DocxRun> nomPatient() {
    // A run is its text, its bookmark and then its bold flag. The spaces are runs of their own,
    // outside the bookmarks, so filling a cell cannot remove them.
    return {{QString(), cellule(16)},
            {QStringLiteral(" "), QString()},
            {QString(), cellule(18)},
            {QStringLiteral(" "), QString()},
            {QString(), cellule(17), true}};
}

// The top of a letter, at fixed heights on the page: the letterhead's ten lines at the left (rows of
// exact height), the addressee in an envelope's window (from 5.2 cm to 8.1 cm from the page's top, 11 cm
// from its left edge; an empty address line takes no room; a longer address makes its row grow and the
// rows below move down, never a line lost), nothing else beside them, then the room down to where the
// window ends. A name is set as a letter's line: "<title> <first name> <NAME>".
void enTeteCorps(DocxBuilder& b, AdresseOrtho adresse) {
    using platform::word::DocxCell;
    using platform::word::DocxRun;
    // The window row has three columns: 4400 for the letterhead, a gap of 5100 - 4400 = 700, and
    // 9638 - 5100 = 4538 for the address. Each row's widths must add up to 9638.
    const int largeur = 9638, gauche = 4400, bloc = 5100;
    std::vector<std::vector<DocxCell>> lignes;
    // Six rows of 250 and the seventh of 300 put 1800 above the address row. Changing a height
    // here shifts the address against the envelope's window.
    for (int n = 1; n <= 6; ++n)
        lignes.push_back({{.width = largeur, .bold = n == 1, .fontSize = 9, .bookmark = cellule(n), .rowHeight = 250}});
    // The seventh line keeps to the left column; the empty cell beside it fills the remaining 5238
    // of the width.
    lignes.push_back({{.width = gauche, .fontSize = 9, .bookmark = cellule(7), .rowHeight = 300},
                      {.width = largeur - gauche, .rowHeight = 300}});
    // An address line made of one bookmarked cell and no fixed text.
    const auto seule = [](int n) { return std::vector<DocxRun>{{QString(), cellule(n)}}; };
    std::vector<std::vector<DocxRun>> vitre;
    switch (adresse) {
        case AdresseOrtho::Patient:
            // Four lines: the full name, cells 19 and 20 each alone, then cells 21 and 22 joined
            // by a space on the last one.
            vitre = {nomPatient(),
                     seule(19),
                     seule(20),
                     {{QString(), cellule(21)}, {QStringLiteral(" "), QString()}, {QString(), cellule(22)}}};
            break;
        // Cells 11 and 12 depend on the letter: here they are the first two address lines, while
        // in a letter to the treating doctor cell 12 is the whole address and cell 11 the
        // diagnosis. The heading has to be filled to match the addressee.
        case AdresseOrtho::Parent: vitre = {seule(11), seule(12), seule(13), seule(14)}; break;
        case AdresseOrtho::Confrere: vitre = {seule(12)}; break;
    }
    lignes.push_back(
        {{.width = gauche, .fontSize = 9, .lines = {seule(8), seule(9), seule(10)}, .rowHeight = 1680},
         {.width = bloc - gauche, .rowHeight = 1680},
         {.width = largeur - bloc, .lines = vitre, .rowHeight = 1680, .rowGrows = true}});
    // An empty row that keeps the date and the lines after it clear of the window.
    lignes.push_back({{.width = largeur, .rowHeight = 800}});
    b.layoutTable(lignes);

    DocxParagraphStyle date;
    date.align = ParagraphAlign::Right;
    date.spaceAfter = 240;
    // Reads as the town, then ", le ", then the date, on one line at the right.
    b.paragraph({{QString(), cellule(26)}, {QStringLiteral(", le "), QString()}, {QString(), cellule(27)}}, date);
    DocxParagraphStyle ref;
    ref.spaceAfter = 60;
    // A letter to the patient already shows this name in the window, so the line is added only for
    // a parent or a doctor.
    if (adresse != AdresseOrtho::Patient) {
        std::vector<DocxRun> patient{{QStringLiteral("Patient : "), QString(), true}};
        // The loop keeps the temporary vector alive until it ends, so its runs can be moved out
        // instead of copied.
        for (DocxRun& r : nomPatient()) patient.push_back(std::move(r));
        b.paragraph(patient, ref);
    }
    if (adresse == AdresseOrtho::Confrere)
        b.paragraph({{QStringLiteral("Diagnostic : "), QString(), true}, {QString(), cellule(11)}}, ref);
}

// Makes one body: heading, subject, optional salutation, paragraphs, signature. Nothing is saved
// before the last line, whose result and error text go back to the caller unchanged.
bool writeOrthoBody(const CorpsOrtho& c, const QString& windowsPath, QString* error) {
    DocxBuilder b;
    enTeteCorps(b, c.adresse);
    DocxParagraphStyle objet = texteOrtho();
    objet.bold = true;
    b.paragraph(QStringLiteral("Objet : ") + QString::fromUtf8(c.objet), objet);
    // The general greeting is the text of the "Appel" run, so the letter has a salutation even
    // before a title replaces it. When appel is false nothing is added, and the entry's first
    // paragraph opens the letter.
    if (c.appel) b.paragraph({{QStringLiteral("Madame, Monsieur,"), QStringLiteral("Appel")}}, texteOrtho());
    for (const char* p : c.paragraphes) b.paragraph(QString::fromUtf8(p), texteOrtho());
    DocxParagraphStyle signature;
    signature.align = ParagraphAlign::Right;
    signature.spaceAfter = 0;
    b.paragraph(QStringLiteral("Le praticien,"), signature);
    // The same style serves twice: 0 keeps the name directly under "Le praticien,", and 1400 after
    // the name leaves room to sign. The name's cells run 23, 25, 24, title and first name before
    // the surname.
    signature.spaceAfter = 1400;
    b.paragraph({{QString(), cellule(23)},
                 {QStringLiteral(" "), QString()},
                 {QString(), cellule(25)},
                 {QStringLiteral(" "), QString()},
                 {QString(), cellule(24)}},
                signature);
    return b.save(windowsPath, error);
}

// A paragraph of texts and bookmarks, in order.
void paragrapheSignets(DocxBuilder& b, const std::vector<DocxRun>& runs) { b.paragraph(runs, texteOrtho()); }

// Plain text between bookmarks. Any space or punctuation around a name has to be written here,
// since s() adds none.
DocxRun t(const char* texte) { return {QString::fromUtf8(texte), QString()}; }
// A bookmarked run in bold; place is the text it shows until it is filled, empty by default.
DocxRun s(const char* signet, const char* place = "") {
    return {QString::fromUtf8(place), QString::fromUtf8(signet), true};
}

// Makes the quote. Only the patient's name is bookmarked; the other headings end in a colon with
// nothing after it, to be completed in the document.
bool writeQuoteLetter(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    DocxParagraphStyle titre;
    titre.fontSize = 16;
    titre.bold = true;
    titre.align = ParagraphAlign::Center;
    titre.spaceAfter = 240;
    b.paragraph(QStringLiteral("DEVIS DE TRAITEMENT ORTHODONTIQUE"), titre);
    // The accent belongs to the bookmark's name here, whereas the child's obligations use
    // "PrenomPat" without one. Code that fills these letters must use each spelling exactly.
    paragrapheSignets(b, {t("Patient : "), s("NomPatient"), t(" "), s("PrénomPatient")});
    b.paragraph(QStringLiteral("Traitement proposé : "), texteOrtho());
    b.paragraph(QStringLiteral("Durée prévue : "), texteOrtho());
    b.paragraph(QStringLiteral("Honoraires par semestre : "), texteOrtho());
    b.paragraph(QStringLiteral("Part prise en charge par l'assurance maladie : "), texteOrtho());
    b.paragraph(QStringLiteral("Date et signature du patient ou de son représentant légal :"), texteOrtho());
    return b.save(windowsPath, error);
}

// The adult's version addresses the patient directly, so it needs only three bookmarks: the
// practitioner's name and the patient's title and name.
bool writeObligationsAdult(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    paragrapheSignets(b, {t("Le Docteur "), s("NomPrat"), t(" rappelle à "), s("TitrePat"), t(" "), s("NomPat"),
                          t(" les obligations du traitement orthodontique :")});
    // The dashes are part of the text, not a list style. The child's letter repeats these four
    // rules in its own copy, so a change of wording has to be made in both.
    for (const char* p : {"- porter les appareils comme il a été prescrit ;", "- se présenter aux rendez-vous fixés ;",
                          "- maintenir une hygiène bucco-dentaire rigoureuse ;",
                          "- signaler sans délai tout appareil décollé ou cassé."})
        b.paragraph(QString::fromUtf8(p), texteOrtho());
    b.paragraph(QStringLiteral("Lu et approuvé, le                    Signature :"), texteOrtho());
    return b.save(windowsPath, error);
}

// The child's version speaks to the parent and names the child as the one treated, so both sets of
// name bookmarks appear in its first sentence.
bool writeObligationsChild(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    paragrapheSignets(b, {t("Le Docteur "), s("NomPrat"), t(" rappelle à "), s("TitreParent"), t(" "),
                          s("NomParent"), t(" les obligations du traitement orthodontique de "), s("TitrePat"), t(" "),
                          s("PrenomPat"), t(" "), s("NomPat"), t(" :")});
    for (const char* p : {"- porter les appareils comme il a été prescrit ;", "- se présenter aux rendez-vous fixés ;",
                          "- maintenir une hygiène bucco-dentaire rigoureuse ;",
                          "- signaler sans délai tout appareil décollé ou cassé."})
        b.paragraph(QString::fromUtf8(p), texteOrtho());
    // A bookmark name can stand only once in a Word document, so the second mention of the parent
    // and the practitioner uses names ending in 2. Whatever fills the letter must give both the
    // same values.
    paragrapheSignets(b, {s("TitreParent2"), t(" "), s("NomParent2"), t(" s'engage à les faire respecter. Le Docteur "),
                          s("NomPrat2"), t(" reste à votre disposition.")});
    b.paragraph(QStringLiteral("Lu et approuvé, le                    Signature :"), texteOrtho());
    return b.save(windowsPath, error);
}

}  // namespace

// Makes fourteen offers, the eleven bodies and then the three ready letters. It builds no document
// itself: write decides whether to run a maker, and it alone receives the maker's result and error
// text. programFolder is expected without a trailing backslash, since each path adds its own.
void writeOrthoDocuments(const QString& programFolder, const OrthoDocumentWriter& write) {
    for (const CorpsOrtho& c : corpsOrtho())
        write(programFolder + QStringLiteral("\\Documents\\") + QString::fromUtf8(c.nom) + QStringLiteral(".doc"),
              [&c](const QString& p, QString* e) { return writeOrthoBody(c, p, e); });
    // These three functions already have the maker's signature, so they are passed as they are;
    // the bodies need a lambda to carry their table entry.
    write(programFolder + QStringLiteral("\\Fichiers\\DevisOrtho.doc"), &writeQuoteLetter);
    write(programFolder + QStringLiteral("\\Fichiers\\ObligationsAdulte.doc"), &writeObligationsAdult);
    write(programFolder + QStringLiteral("\\Fichiers\\ObligationsEnfant.doc"), &writeObligationsChild);
}

}  // namespace schema
