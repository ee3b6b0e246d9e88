/*
 * Builds the Word templates and XML files a practice needs and puts the missing ones in its
 * folders. Each template writer composes a page in a DocxBuilder from fixed French text and named
 * bookmarks, saves it to the path it is given, and returns the outcome with any error text.
 * writeDeliveredFiles pairs the writers with file names, skips a file that is already there, hands
 * the writers a temporary path and collects one report line per file made. It stops with a
 * PracticeError at the first failure. The bookmark names and column orders are what later filling
 * relies on, so a change in a layout has to be matched wherever that document is filled.
 */
#include "schema/DeliveredFiles.h"

#include "platform/claims/CardFormats.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredGuides.h"
#include "schema/DeliveredOrtho.h"
#include "schema/DeliveredOrthoLettres.h"
#include "schema/Practice.h"

#include <functional>

namespace schema {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::ParagraphAlign;

namespace {
// The title of a practice document: centred, bold, 16 points.
DocxParagraphStyle titleStyle() {
    DocxParagraphStyle title;
    title.fontSize = 16;
    title.bold = true;
    title.align = ParagraphAlign::Center;
    title.spaceAfter = 240;
    return title;
}
}  // namespace

// Lays the sheet out as labelled lines, one bookmark after each label, and a larger line for the
// patient's name. A bookmark is found by its name, so the uneven spellings ("telbur", "NumSEcu",
// "lienfam") are part of the layout and have to stay as they are.
bool writePatientSheetTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("Fiche patient"), titleStyle());
    b.field(QStringLiteral("Praticien : "), QStringLiteral("Prat"));
    b.field(QStringLiteral("N° de dossier : "), QStringLiteral("Cptid"));
    DocxParagraphStyle name;
    name.fontSize = 13;
    name.bold = true;
    name.spaceAfter = 120;
    // The label "Patient :" ends with a tab, so the bookmarks after it start at this stop,
    // whatever the width of the label.
    name.tabStop = 3200;
    b.paragraph({{QStringLiteral("Patient :\t"), {}, true},
                 {QString(), QStringLiteral("Titre")},
                 {QString(), QStringLiteral("Nom")},
                 {QString(), QStringLiteral("Prenom")}},
                name);
    b.field(QStringLiteral("Adresse : "), QStringLiteral("Adresse1"));
    // The empty label makes this line and the next read as the continuation of "Adresse :", while
    // the three parts of the address keep a bookmark each.
    b.field(QString(), QStringLiteral("Adresse2"));
    b.field(QString(), QStringLiteral("CPVille"));
    b.field(QStringLiteral("Téléphone : "), QStringLiteral("Tel"));
    b.field(QStringLiteral("Profession : "), QStringLiteral("Prof"));
    b.field(QStringLiteral("Téléphone bureau : "), QStringLiteral("telbur"));
    b.field(QStringLiteral("Date de naissance : "), QStringLiteral("datenaiss"));
    b.field(QStringLiteral("Nom de jeune fille : "), QStringLiteral("NomJF"));
    b.field(QStringLiteral("Mutuelle : "), QStringLiteral("Mut"));
    b.field(QStringLiteral("Lien familial : "), QStringLiteral("lienfam"));
    b.field(QStringLiteral("N° de sécurité sociale : "), QStringLiteral("NumSEcu"));
    b.field(QStringLiteral("Assuré social : "), QStringLiteral("NomAssu"));
    b.field(QStringLiteral("Médecin traitant : "), QStringLiteral("Medecin"));
    b.field(QStringLiteral("Observations : "), QStringLiteral("Observation"));
    // The chart's print puts the picture of the chart here.
    b.field(QString(), QStringLiteral("PLANBOUCHE"));
    return b.save(windowsPath, error);
}

// One writer for three listings. Acts and receipts share the six-column table and the total line,
// with other headings in the last two columns; quantities have a table of three columns and no
// total. The kind also decides the bookmark names through the suffix `s`.
bool writeJournalListingTemplate(const QString& windowsPath, JournalListing kind, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 9);
    const bool acts = kind == JournalListing::Acts;
    // The suffix of this listing's bookmarks: empty for the acts, "2" for the receipts and the
    // quantities. The practitioner is thus at "NumPrat" in the first and at "NumPrat2" in the
    // other two, and likewise for "DateDeb2" and "DateFin2".
    const QString s = acts ? QString() : QStringLiteral("2");
    const QString title = kind == JournalListing::Acts       ? QStringLiteral("LISTING DES ACTES")
                          : kind == JournalListing::Receipts ? QStringLiteral("LISTING DES RECETTES")
                                                             : QStringLiteral("QUANTITÉS D'ACTES PAR LETTRE CLÉ");
    b.paragraph(title, titleStyle());
    DocxParagraphStyle centred;
    centred.align = ParagraphAlign::Center;
    centred.bold = true;
    centred.fontSize = 11;
    b.paragraph({{QString(), QStringLiteral("NumPrat") + s}}, centred);
    b.paragraph({{QStringLiteral("du "), {}, true},
                 {QString(), QStringLiteral("DateDeb") + s},
                 {QStringLiteral(" au "), {}, true},
                 {QString(), QStringLiteral("DateFin") + s}},
                centred);
    // The mark of the first body cell follows the same rule as `s`, so "Début2" goes with
    // "NumPrat2". A new kind of listing has to settle both.
    const QString first = acts ? QStringLiteral("Début") : QStringLiteral("Début2");
    // The quantities end with their table: no "TotActe2" bookmark exists in that document, so
    // filling it must not count on one.
    if (kind == JournalListing::Quantities) {
        b.table({2200, 2200, 2200},
                {QStringLiteral("Type Acte"), QStringLiteral("Quantité"), QStringLiteral("Montant (€)")}, 1, first);
    } else {
        // The widths add up to 9150, within the 9638 of an upright page. The first four columns
        // are common to both kinds; the fifth holds the act or the account number, the sixth the
        // debit or the credit.
        b.table({1150, 1700, 1500, 2500, 1100, 1200},
                {QStringLiteral("Date"), QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Libellé"),
                 acts ? QStringLiteral("Acte") : QStringLiteral("N° Cpte"),
                 acts ? QStringLiteral("Débit (€)") : QStringLiteral("Crédit (€)")},
                1, first);
        DocxParagraphStyle total;
        total.bold = true;
        total.fontSize = 11;
        total.align = ParagraphAlign::Right;
        // The amount stands between its label and the euro sign as a bookmark of its own, so
        // filling it leaves both in place. The receipts' total keeps the name of the acts' one
        // with the suffix, "TotActe2", although its label speaks of payments.
        b.paragraph(
            {{acts ? QStringLiteral("Total des actes : ") : QStringLiteral("Total des règlements : "), {}, true},
             {QString(), QStringLiteral("TotActe") + s, true},
             {QStringLiteral(" €"), {}, true}},
            total);
    }
    return b.save(windowsPath, error);
}

// The common layout of the statistics: title, practitioner, period, criteria, table and note. The
// caller's headers alone decide the number of columns, so a new statistic needs a title and a list
// of headers, and no layout of its own.
bool writeStatisticsTemplate(const QString& windowsPath, const QString& title, const QStringList& headers,
                             QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    b.paragraph(title, titleStyle());
    DocxParagraphStyle centred;
    centred.align = ParagraphAlign::Center;
    centred.bold = true;
    centred.fontSize = 11;
    b.paragraph({{QString(), QStringLiteral("NumPrat")}}, centred);
    b.paragraph({{QStringLiteral("du "), {}, true},
                 {QString(), QStringLiteral("DateDeb")},
                 {QStringLiteral(" au "), {}, true},
                 {QString(), QStringLiteral("DateFin")}},
                centred);
    DocxParagraphStyle criteres;
    criteres.align = ParagraphAlign::Center;
    criteres.fontSize = 9;
    // The criteria get a centred line of small type between the period and the table. This
    // bookmark and "Note" below the table are without a label, so the text put there has to
    // explain itself.
    b.paragraph({{QString(), QStringLiteral("Criteres")}}, criteres);
    std::vector<int> widths;
    // The first column, which names what is counted, is wider than the figures. Three headers give
    // 3200 + 2 × 1800 = 6800 and four give 8600; a fifth would make 10400, more than the 9638 of
    // an upright page.
    for (qsizetype i = 0; i < headers.size(); ++i) widths.push_back(i == 0 ? 3200 : 1800);
    b.table(widths, headers, 1, QStringLiteral("Début"));
    DocxParagraphStyle note;
    note.fontSize = 9;
    b.paragraph({{QString(), QStringLiteral("Note")}}, note);
    return b.save(windowsPath, error);
}

// A form to be completed by hand: the names and dates are dotted lines in the text, and no
// bookmark is named here, so nothing in it is prepared for filling from the patient's data.
bool writeQuestionnaireTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("Questionnaire médical"), titleStyle());
    b.paragraph(
        QStringLiteral("Nom : ..................................................   Prénom : "
                       "..........................................."));
    b.paragraph(QStringLiteral(
        "Date de naissance : ...... / ...... / ............   Médecin traitant : ................................."));
    DocxParagraphStyle section;
    section.bold = true;
    section.spaceAfter = 120;
    b.paragraph(QStringLiteral("Avez-vous, ou avez-vous eu :"), section);
    // The questions are plain char literals with accents, hence the conversion with fromUtf8 in
    // the loop; the source has to stay in UTF-8 for the accents to come out right. A question is
    // added or moved by editing the list.
    for (const char* q :
         {"une maladie du cœur, de l'hypertension, un souffle au cœur ?", "une maladie des poumons, de l'asthme ?",
          "du diabète ?", "une maladie du foie, une hépatite ?", "une maladie du sang, des saignements prolongés ?",
          "une maladie des reins ?", "de l'épilepsie ou des malaises ?",
          "une maladie infectieuse (VIH, tuberculose...) ?",
          "une allergie (médicaments, anesthésiques, latex, pénicilline...) ?",
          "une opération ou une hospitalisation récente ?"})
        b.question(QString::fromUtf8(q));
    // The same section style heads the three groups of questions, so its weight and spacing are
    // set once above.
    b.paragraph(QStringLiteral("Prenez-vous actuellement :"), section);
    for (const char* q : {"des anticoagulants ou de l'aspirine ?", "des biphosphonates (traitement de l'ostéoporose) ?",
                          "d'autres médicaments ? Lesquels : .................................................."})
        b.question(QString::fromUtf8(q));
    b.paragraph(QStringLiteral("Pour les patientes :"), section);
    b.question(QStringLiteral("êtes-vous enceinte ou pensez-vous l'être ?"));
    b.question(QStringLiteral("allaitez-vous ?"));
    // An empty paragraph sets the declaration and the signature line apart from the last question.
    b.paragraph(QString());
    b.paragraph(QStringLiteral("Je certifie l'exactitude de ces renseignements."));
    b.paragraph(QStringLiteral("Date : ...... / ...... / ............          Signature :"));
    return b.save(windowsPath, error);
}

// The act catalogue listing: the practitioner, then a table of six columns whose first body cell is
// the bookmark "Début" (the listing adds one row per code).
bool writeActListTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("Liste des actes"), titleStyle());
    b.field(QStringLiteral("Praticien : "), QStringLiteral("PRAT"));
    // Six widths for six headings, in the same order; together they take 9438 of the 9638
    // available. A column added here needs an entry in both lists.
    b.table({1200, 1900, 2488, 1400, 1150, 1300},
            {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Libellé complet"),
             QStringLiteral("Code Sécu"), QStringLiteral("Quantité"), QStringLiteral("Montant")},
            1, QStringLiteral("Début"));
    return b.save(windowsPath, error);
}

// The drug list: a table of three columns (drug, posology, contra-indication) whose first body cell
// is the bookmark "Début" (the list adds one row per drug).
bool writeDrugListTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("Liste des médicaments"), titleStyle());
    // The widths add up to 9300. The posology gets the widest column, since it is the longest text
    // of the three.
    b.table({3400, 3600, 2300},
            {QStringLiteral("Médicament"), QStringLiteral("Posologie"), QStringLiteral("Contre-indication")}, 1,
            QStringLiteral("Début"));
    return b.save(windowsPath, error);
}

// Gives the four rows of the address block, seven cells in all: 3, 1, 1 and 2. The first row and
// the last carry bookmarks, so they can be found by name, while the two between are reached by
// moving from cell to cell. `after` is the space left below the last row. A change in the number
// of cells shifts the cells that follow the block in letterhead.
std::vector<std::vector<platform::word::DocxCell>> addresseeRows(int after) {
    using platform::word::DocxCell;
    // Widths are in twentieths of a point, about 567 to the centimetre: 9638 is 17 cm, an A4 page
    // less two margins of 2 cm. The 5100 of `bloc` is 9 cm, which with the left margin gives the
    // 11 cm from the edge.
    const int largeur = 9638;  // the page's text width
    const int bloc = 5100;     // where the address block starts: 11 cm from the page's edge
    const int cache = 20;      // a hidden cell beside a line
    // Designated initialisers have to name the members in the order DocxCell declares them, here
    // and in the rows below. A member moved in DocxCell can therefore stop these lists from
    // compiling.
    const DocxCell masquee{.width = cache, .hidden = true, .folds = true};
    // Takes the cell by value and returns the marked copy, so `masquee` stays unmarked and can
    // serve for several bookmarks.
    auto signet = [](DocxCell c, const char* nom) {
        c.bookmark = QString::fromUtf8(nom);
        return c;
    };
    // A row that has hidden cells takes their width from its visible one, so all four rows are
    // equally wide: 9598 + 20 + 20 in the first, 9638 in the next two, 9618 + 20 in the last.
    return {{signet({.width = largeur - 2 * cache, .indent = bloc}, "Destinataire"), signet(masquee, "NomDestinataire"),
             signet(masquee, "PrenomDestinataire")},
            {{.width = largeur, .indent = bloc, .folds = true}},
            {{.width = largeur, .indent = bloc, .folds = true}},
            {signet({.width = largeur - cache, .indent = bloc, .spaceAfter = after}, "CodePostalDestinataire"),
             signet(masquee, "VilleDestinataire")}};
}

namespace {
// A letterhead block, laid out as the top of a letter in a table without ruling, filled from the
// bookmark "Début" by moving from cell to cell: the practice's letterhead (one line per row), the
// patient's address block where an envelope's window shows it (addresseeRows), the practitioner
// (title, name, first name), "<town>, le <date>", then the rows of the document's own cells, and last
// a row that takes no room: a walk that moves past the last cell lands there instead of adding a row
// (a copy of the date's row would show its ", le " again).
void letterhead(DocxBuilder& b, int lines, std::vector<std::vector<platform::word::DocxCell>> tail = {}) {
    using platform::word::DocxCell;
    const int largeur = 9638;  // the page's text width
    std::vector<std::vector<DocxCell>> lignes;
    // The first line is bold, the practice's name in usual letterheads, and the last one carries
    // the space of 900 before the address block. With a single line, that line has both; with 0
    // the loop adds nothing and the address comes first.
    for (int i = 0; i < lines; ++i)
        lignes.push_back(
            {{.width = largeur, .bold = i == 0, .fontSize = 9, .spaceAfter = i + 1 == lines ? 900 : 0, .folds = true}});
    // The address rows are fresh for this call, so they can be moved out of the temporary vector,
    // which lives until the loop ends.
    for (auto& r : addresseeRows(900)) lignes.push_back(std::move(r));
    // Three cells across the full width: 1900 + 1700 + 6038 = 9638. The label belongs to the first
    // of them and is no cell of its own, so a walk from cell to cell does not stop on it.
    lignes.push_back({{.width = 1900, .fontSize = 9, .label = QStringLiteral("Praticien : "), .spaceAfter = 240},
                      {.width = 1700, .fontSize = 9},
                      {.width = 6038, .fontSize = 9}});
    // The town is set against the right side of its cell, so that it meets the ", le " which opens
    // the date's cell. With 15 lines the walk meets the letterhead in cells 1 to 15, the address
    // in 16 to 22, the practitioner in 23 to 25, the town in 26 and the date in 27.
    lignes.push_back({{.width = 7200, .align = ParagraphAlign::Right, .spaceAfter = 240},
                      {.width = 2438, .label = QStringLiteral(", le "), .spaceAfter = 240}});
    // The document's own cells come after the date, so they leave the positions of the common
    // cells unchanged, whatever their number.
    for (auto& t : tail) lignes.push_back(std::move(t));
    // This has to remain the last row. In a heading of 15 lines without own cells it is cell 28,
    // the place a walk reaches when it moves on after the date.
    lignes.push_back({{.width = largeur, .folds = true}});
    b.layoutTable(lignes, QStringLiteral("Début"));
}

// The reminder header: the letterhead's 15 lines, then "Montant dû : <amount> €" (the amount's cell,
// the reminder count's cell kept hidden, and a cell that holds the "€"): 29 cells.
void reminderHeading(DocxBuilder& b) {
    // The own cells take one row: 9218 for the amount, 20 for the hidden count and 400 for the
    // euro sign, 9638 together. After the 27 common cells they are numbers 28, 29 and 30. The euro
    // sign has its own cell, so that writing the amount cannot replace it.
    letterhead(b, 15,
               {{{.width = 9638 - 420,
                  .align = ParagraphAlign::Right,
                  .bold = true,
                  .label = QStringLiteral("Montant dû : "),
                  .spaceAfter = 480},
                 {.width = 20, .hidden = true},
                 {.width = 400, .text = QStringLiteral(" €"), .bold = true}}});
}
}  // namespace

// The heading for receipts: the common letterhead of 15 lines with no cells of its own, so its
// fill ends with the date in cell 27.
bool writeReceiptHeadingTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    letterhead(b, 15);
    // The empty paragraph keeps the table apart from the text that follows once the heading has
    // been put into another document.
    b.paragraph(QString());
    return b.save(windowsPath, error);
}

// The receipt: the filled heading goes at "Entete", then the bookmarks "FactureNote" and "Montant".
bool writeReceiptTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    // "Entete" has a paragraph to itself, because what replaces it is a whole table and not a few
    // words. The empty paragraph after it separates that heading from the title.
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    b.paragraph(QString());
    b.paragraph({{QString(), QStringLiteral("FactureNote")}}, titleStyle());
    DocxParagraphStyle amount;
    amount.fontSize = 12;
    // The wide space below the amount sets it well apart from the signature line.
    amount.spaceAfter = 480;
    b.paragraph({{QString(), QStringLiteral("Montant")}}, amount);
    b.paragraph(QStringLiteral("Signature :"));
    return b.save(windowsPath, error);
}

// The fee note opens like the receipt, with the same "Entete" and "FactureNote" bookmarks, then
// goes on with a table of acts and a free comment in place of an amount and a signature.
bool writeFeeNoteTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    b.paragraph(QString());
    b.paragraph({{QString(), QStringLiteral("FactureNote")}}, titleStyle());
    // The tooth column also takes the sections' totals ("Total Prothèses :", "HONORAIRES :").
    b.table({1500, 4300, 2000, 1838}, {QStringLiteral("Date"), QStringLiteral("Acte"), QStringLiteral("N° Dent"),
                                       QStringLiteral("Montant")},
            1, QStringLiteral("Début"));
    // Keeps the comment clear of the table, which grows downwards as rows are added to it.
    b.paragraph(QString());
    b.paragraph({{QString(), QStringLiteral("Commentaire")}});
    return b.save(windowsPath, error);
}

// Prints a patient's history below a filled heading. The title is fixed text, so the bookmarks to
// fill are "Entete" and the first cell of the table.
bool writeHistoryTemplate(const QString& windowsPath, QString* error) {
    // Nine columns on the page's width: 9 points, the day and the amounts each on one line.
    DocxBuilder b(QStringLiteral("Arial"), 9);
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    b.paragraph(QString());
    b.paragraph(QStringLiteral("Historique du patient"), titleStyle());
    // The nine widths add up to exactly 9638, so a wider column has to be paid for by a narrower
    // one or the table leaves the text area.
    b.table({1200, 2288, 950, 750, 700, 700, 1150, 1150, 750},
            {QStringLiteral("Date"), QStringLiteral("Libellé"), QStringLiteral("Code"), QStringLiteral("Coef."),
             QStringLiteral("Dent"), QStringLiteral("Prat."), QStringLiteral("Montant"), QStringLiteral("Solde"),
             QStringLiteral("Lettre")},
            1, QStringLiteral("Début"));
    return b.save(windowsPath, error);
}

// Has the same cells as the receipt heading, but is a file of its own, so a practice can change
// the look of one and keep the other.
bool writeQuoteHeadingTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    // The walk ends one cell past the date, in the heading's last row, which takes no room.
    letterhead(b, 15);
    b.paragraph(QString());
    return b.save(windowsPath, error);
}

namespace {
// The body of a quote type document: the filled header at "Entete", the title, the line table (six
// columns, its first line cell "Début"), the totals and the estimate, the comment, the acceptance
// sentence, the designation; the model's own part (materials, phrases) follows.
void quoteBody(DocxBuilder& b) {
    // The three quote models start with this part and add their materials after it. A bookmark
    // name can stand only once in a Word document, so a model must not use again a name that
    // appears here or in quoteEnd.
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    b.paragraph(QStringLiteral("DEVIS"), titleStyle());
    b.paragraph(QStringLiteral("Je vous prie de trouver ci-dessous, le devis concernant :"));
    // The widths take 9600 of the 9638 available. The description of the work gets nearly half of
    // that, as the other columns hold codes and numbers.
    b.table({4200, 750, 850, 600, 1600, 1600},
            {QStringLiteral("Nature des travaux"), QStringLiteral("Lc"), QStringLiteral("Coeff"), QStringLiteral("Nb"),
             QStringLiteral("Honoraires (€)"), QStringLiteral("Base SS (€)")},
            1, QStringLiteral("Début"));
    b.paragraph(QString());
    // Several names below differ by a few letters. "totremb" is the social security refund,
    // "totremboumut" the mutual insurer's and "totrembour" their total; "racp" is what remains
    // before the mutual insurer and "racpatient" what the patient pays in the end. Fill them by
    // their labels, not by likeness.
    b.field(QStringLiteral("Total des honoraires (€) :"), QStringLiteral("TOTAL"));
    b.field(QStringLiteral("Total base SS (€) :"), QStringLiteral("base"));
    b.field(QStringLiteral("Taux Sécurité Sociale (%) :"), QStringLiteral("rembss"));
    b.field(QStringLiteral("Remboursement SS (€) :"), QStringLiteral("totremb"));
    b.field(QStringLiteral("Reste hors mutuelle (€) :"), QStringLiteral("racp"));
    b.field(QStringLiteral("Taux Mutuelle (%) :"), QStringLiteral("rembmutu"));
    b.field(QStringLiteral("Remb. Mutuelle (€) :"), QStringLiteral("totremboumut"));
    b.field(QStringLiteral("Total remb. (€) :"), QStringLiteral("totrembour"));
    b.field(QStringLiteral("Reste à charge (€) :"), QStringLiteral("racpatient"));
    b.paragraph(QStringLiteral("Soins non compris - Ce devis est valable 6 mois"));
    // The comment and the designation close the common part. The name "Désignation" is written
    // with its accent, and a search for the bookmark has to use the same spelling.
    b.field(QStringLiteral("Commentaire :"), QStringLiteral("com"));
    b.field(QStringLiteral("Désignation :"), QStringLiteral("Désignation"));
}

// The acceptance, the place for the patient's agreement and the practitioner's signature.
void quoteEnd(DocxBuilder& b) {
    // These two bookmarks, "prothese" and "texte", are shared by the three models, whatever each
    // of them places between quoteBody and this end.
    b.field(QStringLiteral("Prothèse transitoire :"), QStringLiteral("prothese"));
    b.paragraph(QString());
    b.paragraph({{QString(), QStringLiteral("texte")}});
    DocxParagraphStyle accord;
    accord.bold = true;
    // The tab in the text below carries "Le praticien" to this stop, past the middle of the page,
    // so the two signatures stand side by side. The 1400 after the line is the room to sign in.
    accord.tabStop = 5600;
    accord.spaceAfter = 1400;
    b.paragraph(QStringLiteral("ACCORD DU PATIENT\tLe praticien"), accord);
}
}  // namespace

// The "Devis CNSD" quote: an "X" before each material used.
bool writeQuoteCnsdTemplate(const QString& windowsPath, QString* error) {
    // The body font is set to 10 points in the three quote models, since totals, materials and
    // acceptance follow the table of works.
    DocxBuilder b(QStringLiteral("Arial"), 10);
    quoteBody(b);
    DocxParagraphStyle titre;
    titre.bold = true;
    b.paragraph(QStringLiteral("Matériaux utilisés"), titre);
    // The place in this array decides the bookmark: the first label belongs to "materiaux", the
    // eighth to "materiaux8". Putting a label elsewhere would move the "X" to another material, so
    // the order has to agree with the code that sets the marks.
    const char* materiaux[8] = {"Alliage précieux NF EN ISO 1562",
                                "Alliage semi-précieux NF EN ISO 8891 2000",
                                "Alliage non précieux CoCr NF EN 6871/1 1997",
                                "Alliage non précieux NiCr NF EN 6871/2 1997",
                                "Résine Base NF EN ISO 1567 2000",
                                "Résine dent NF EN ISO 3336 1996",
                                "Céramo-métallique NF EN ISO 9693 2000",
                                "Céramique dentaire NF EN ISO 6872 1999"};
    DocxParagraphStyle ligne;
    ligne.spaceAfter = 40;
    // The names start without a number and go on from 2: i = 0 gives "materiaux", i = 1 gives
    // "materiaux2" and i = 7 gives "materiaux8". There is no "materiaux1". The mark falls between
    // the brackets, which are fixed text, so an unused material shows an empty pair.
    for (int i = 0; i < 8; ++i)
        b.paragraph({{QStringLiteral("[ "), {}},
                     {QString(), i == 0 ? QStringLiteral("materiaux") : QStringLiteral("materiaux%1").arg(i + 1)},
                     {QStringLiteral(" ]  ") + QString::fromUtf8(materiaux[i]), {}}},
                    ligne);
    quoteEnd(b);
    return b.save(windowsPath, error);
}

// The older quote: the labels of the materials used, one under the other.
bool writeQuoteOlderTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    quoteBody(b);
    // Here "materiaux" takes the whole list of labels, whereas in the CNSD model the same name is
    // the box of the first material. The filling has to know which of the models it has open.
    b.field(QStringLiteral("Matériaux utilisés :"), QStringLiteral("materiaux"));
    quoteEnd(b);
    return b.save(windowsPath, error);
}

// The assessment and treatment plan: the materials, the phrases of each quarter of the mouth and the
// refunds.
bool writeQuoteTreatmentPlanTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    quoteBody(b);
    b.field(QStringLiteral("Matériaux utilisés :"), QStringLiteral("materiaux"));
    DocxParagraphStyle titre;
    titre.bold = true;
    titre.spaceAfter = 60;
    b.paragraph(QStringLiteral("Bilan et Plan de Traitement"), titre);
    // The quarters go round the mouth in order: upper right, upper left, lower left, lower right.
    b.field(QStringLiteral("Haut droite :"), QStringLiteral("HD"));
    b.field(QStringLiteral("Haut gauche :"), QStringLiteral("HG"));
    b.field(QStringLiteral("Bas gauche :"), QStringLiteral("BG"));
    b.field(QStringLiteral("Bas droite :"), QStringLiteral("BD"));
    b.paragraph(QString());
    // These amounts are also in the common part, at "totremb", "totremboumut" and "racpatient".
    // They need other names here because one name cannot mark two places, and both sets have to be
    // filled for the page to agree with itself.
    b.field(QStringLiteral("Remb. Sécurité Sociale (€) :"), QStringLiteral("RembSecuS"));
    b.field(QStringLiteral("Remb. Mutuelle (€) :"), QStringLiteral("RembMutuelle"));
    b.field(QStringLiteral("Reste à charge (€) :"), QStringLiteral("ResteACharge"));
    quoteEnd(b);
    return b.save(windowsPath, error);
}

// The letter heading has 25 letterhead lines where the other headings have 15. The address
// therefore starts at cell 26 instead of 16 and the date is cell 37 instead of 27, so a walk made
// for one heading does not fit the other.
bool writeLetterHeadingTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    letterhead(b, 25);
    b.paragraph(QString());
    return b.save(windowsPath, error);
}

// Differs from the other headings by the row with the amount due, so its walk has more cells after
// the date. The cells themselves are laid out in reminderHeading.
bool writeReminderHeadingTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    reminderHeading(b);
    b.paragraph(QString());
    return b.save(windowsPath, error);
}

// Serves twice: for the model in the program's Documents folder and for the letter of the first
// reminder level in writeFirstReminderLevel. A change of wording reaches both, where the files do
// not exist yet.
bool writeReminderLetterModel(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    // The filled reminder header goes here.
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    DocxParagraphStyle texte;
    texte.spaceAfter = 200;
    b.paragraph(QStringLiteral("Madame, Monsieur,"), texte);
    // The text says the balance is "indiqué ci-dessus": it relies on the amount that the reminder
    // header shows, and the letter has no bookmark of its own for it.
    b.paragraph(QStringLiteral("Sauf erreur de notre part, votre compte présente à ce jour le solde restant dû "
                               "indiqué ci-dessus. Nous vous remercions de bien vouloir procéder à son règlement dans "
                               "les meilleurs délais."),
                texte);
    b.paragraph(QStringLiteral("Si votre règlement a été effectué entre-temps, nous vous prions de ne pas tenir "
                               "compte de ce courrier."),
                texte);
    b.paragraph(QStringLiteral("Veuillez agréer, Madame, Monsieur, l'expression de nos salutations distinguées."),
                texte);
    DocxParagraphStyle signature;
    signature.align = ParagraphAlign::Right;
    signature.spaceAfter = 1400;
    b.paragraph(QStringLiteral("Le praticien,"), signature);
    return b.save(windowsPath, error);
}

// The practice's letter: the filled letter heading goes at "Entete", then the body the user writes.
bool writeLetterModel(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    DocxParagraphStyle texte;
    texte.spaceAfter = 200;
    b.paragraph(QStringLiteral("Objet : "), texte);
    b.paragraph(QStringLiteral("Madame, Monsieur,"), texte);
    // Two empty paragraphs in the style of the body mark the place to write in, so what is typed
    // there gets the same spacing as the sentences around it.
    b.paragraph(QString(), texte);
    b.paragraph(QString(), texte);
    b.paragraph(QStringLiteral("Veuillez agréer, Madame, Monsieur, l'expression de nos salutations distinguées."),
                texte);
    DocxParagraphStyle signature;
    signature.align = ParagraphAlign::Right;
    signature.spaceAfter = 1400;
    b.paragraph(QStringLiteral("Le praticien,"), signature);
    return b.save(windowsPath, error);
}

// Lists the unpaid accounts, with the practitioner above the table and the total below it. The
// bookmark names mix both habits of the journal listings: "NumPrat2" has the suffix, "Début" and
// "TotActe" do not.
bool writeUnpaidListTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("LISTING DES IMPAYES"), titleStyle());
    b.field(QStringLiteral("Praticien :"), QStringLiteral("NumPrat2"));
    b.table({700, 2000, 1450, 1350, 950, 1400, 1400},
            {QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Solde"),
             QStringLiteral("N° Rel."), QStringLiteral("Date Rel."), QStringLiteral("Der. Vis.")},
            1, QStringLiteral("Début"));
    b.field(QStringLiteral("Total des impayés :"), QStringLiteral("TotActe"));
    return b.save(windowsPath, error);
}

// Lists the patients, with their number at "nbre" below the table, so the count can be filled in
// once the rows are known.
bool writePatientListTemplate(const QString& windowsPath, QString* error) {
    // Eight columns, a telephone and a date among them: the page turned to landscape.
    DocxBuilder b(QStringLiteral("Arial"), 10);
    b.setLandscape(true);
    b.paragraph(QStringLiteral("LISTING DES PATIENTS"), titleStyle());
    // Turned to landscape, an A4 page with margins of 2 cm has 25.7 cm for text, which is 14570.
    // The eight widths add up to exactly that, so there is no room left for a wider column.
    b.table({900, 2400, 1800, 1700, 3520, 950, 2000, 1300},
            {QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Téléphone"),
             QStringLiteral("Adresse"), QStringLiteral("Code P."), QStringLiteral("Ville"),
             QStringLiteral("Der. Visite")},
            1, QStringLiteral("Début"));
    b.field(QStringLiteral("Nombre de patients :"), QStringLiteral("nbre"));
    return b.save(windowsPath, error);
}

// Has the same plan as the patient list and the same "nbre" bookmark for the count, with smaller
// type for the two additional columns.
bool writeContactListTemplate(const QString& windowsPath, QString* error) {
    // Ten columns, three telephones among them: landscape, 9 points.
    DocxBuilder b(QStringLiteral("Arial"), 9);
    b.setLandscape(true);
    b.paragraph(QStringLiteral("LISTING DES CONTACTS"), titleStyle());
    // These ten widths also add up to 14570, the full text width of the landscape page.
    b.table({1700, 1300, 1450, 1900, 750, 1700, 1250, 1450, 1620, 1450},
            {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Téléphone"), QStringLiteral("Adresse"),
             QStringLiteral("C.P."), QStringLiteral("Ville"), QStringLiteral("Profession"), QStringLiteral("Tél. 2"),
             QStringLiteral("Email"), QStringLiteral("Fax")},
            1, QStringLiteral("Début"));
    b.field(QStringLiteral("Nombre de contacts :"), QStringLiteral("nbre"));
    return b.save(windowsPath, error);
}

// Prints one day's patients, the day itself being at "LeJour" without a label.
bool writeDayPatientsTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph(QStringLiteral("PATIENTS DU JOUR"), titleStyle());
    b.field(QString(), QStringLiteral("LeJour"));
    // The first cell of the body is marked "SignetDeb" here. "Début" in this table is the heading
    // of the column of starting times and no bookmark, unlike in most of the listings above.
    b.table({900, 800, 2000, 2000, 1400, 2500},
            {QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Commentaire"), QStringLiteral("Nom"),
             QStringLiteral("Prénom"), QStringLiteral("N° SS")},
            1, QStringLiteral("SignetDeb"));
    return b.save(windowsPath, error);
}

// The receipt of an electronic claim, in three parts: who is concerned, the table of the acts,
// then the amounts and the way of payment. The bookmarks come in several styles, such as "NumFSE",
// "NUMINSEE" and "typetierspayant", and are to be used letter for letter.
bool writeClaimReceiptTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 10);
    b.paragraph(QStringLiteral("Reçu de Feuille de Soins Électronique"), titleStyle());
    b.field(QStringLiteral("Praticien : "), QStringLiteral("NomPrenom"));
    b.field(QStringLiteral("N° de facturation : "), QStringLiteral("NumFact"));
    b.field(QStringLiteral("N° de FSE : "), QStringLiteral("NumFSE"));
    b.field(QStringLiteral("Date de la FSE : "), QStringLiteral("DateFSE"));
    b.field(QStringLiteral("Bénéficiaire : "), QStringLiteral("NomPrenomPatient"));
    b.field(QStringLiteral("Né(e) le : "), QStringLiteral("DATENAISSANCE"));
    b.field(QStringLiteral("N° d'immatriculation : "), QStringLiteral("NUMINSEE"));
    b.field(QStringLiteral("Rang : "), QStringLiteral("Rang"));
    b.field(QStringLiteral("Régime, caisse, centre : "), QStringLiteral("Regime"));
    b.field(QStringLiteral("Mutuelle : "), QStringLiteral("IdentMutuelle"));
    b.paragraph(QString());
    // The first body cell is marked "debut", without capital or accent, so the "Début" of the
    // listings does not find it.
    b.table({1300, 600, 1100, 1400, 1400, 2000},
            {QStringLiteral("Date"), QStringLiteral("Qté"), QStringLiteral("Code"), QStringLiteral("Coefficient"),
             QStringLiteral("Montant"), QStringLiteral("N° appareil radio")},
            1, QStringLiteral("debut"));
    b.paragraph(QString());
    b.field(QStringLiteral("Montant total : "), QStringLiteral("MontantTotal"));
    b.field(QStringLiteral("Remb. Sécurité sociale : "), QStringLiteral("MontantRembsecu"));
    b.field(QStringLiteral("Reste à payer : "), QStringLiteral("MontantRestant"));
    b.field(QStringLiteral("Tiers payant : "), QStringLiteral("typetierspayant"));
    b.field(QStringLiteral("Mode de paiement : "), QStringLiteral("TYPEPAIEMENT"));
    return b.save(windowsPath, error);
}

// Lists the claims of the practitioner at "noprat". It has no total below the table: the rows are
// all there is to fill besides that name.
bool writeClaimsListTemplate(const QString& windowsPath, QString* error) {
    // Nine columns, a long name and a social-security number among them: landscape.
    DocxBuilder b(QStringLiteral("Arial"), 8);
    b.setLandscape(true);
    b.paragraph(QStringLiteral("LISTING DES FSE"), titleStyle());
    DocxParagraphStyle centred;
    centred.align = ParagraphAlign::Center;
    centred.bold = true;
    centred.fontSize = 11;
    b.paragraph({{QString(), QStringLiteral("noprat")}}, centred);
    // The widths add up to 13600, leaving 970 of the landscape page's 14570 unused.
    b.table({1100, 600, 1200, 2300, 1900, 1900, 1300, 1300, 2000},
            {QStringLiteral("N° FSE"), QStringLiteral("Lot"), QStringLiteral("Date"), QStringLiteral("Nom"),
             QStringLiteral("Prénom"), QStringLiteral("N° SS"), QStringLiteral("Facturé"),
             QStringLiteral("Remb. sécu"), QStringLiteral("Etat")},
            1, QStringLiteral("Début"));
    return b.save(windowsPath, error);
}

// Lists the automatic payments of a period. Its bookmarks are "DateD", "DateF" and "Total",
// shorter than the "DateDeb", "DateFin" and "TotActe" of the journal listings, although the pages
// look much alike.
bool writeAutomaticPaymentsListTemplate(const QString& windowsPath, QString* error) {
    DocxBuilder b(QStringLiteral("Arial"), 9);
    b.paragraph(QStringLiteral("LISTING DES RÈGLEMENTS AUTOMATIQUES"), titleStyle());
    DocxParagraphStyle centred;
    centred.align = ParagraphAlign::Center;
    centred.bold = true;
    centred.fontSize = 11;
    b.paragraph({{QStringLiteral("du "), {}, true},
                 {QString(), QStringLiteral("DateD")},
                 {QStringLiteral(" au "), {}, true},
                 {QString(), QStringLiteral("DateF")}},
                centred);
    b.table({1200, 900, 2000, 1800, 800, 1300, 1400},
            {QStringLiteral("Date"), QStringLiteral("N° Prat."), QStringLiteral("Nom Patient"),
             QStringLiteral("Prénom Patient"), QStringLiteral("N° Pat."), QStringLiteral("Montant (€)"),
             QStringLiteral("Libellé")},
            1, QStringLiteral("Début"));
    DocxParagraphStyle total;
    total.bold = true;
    total.fontSize = 11;
    total.align = ParagraphAlign::Right;
    // The total is built as in the journal listings: label, bookmark and euro sign in one
    // paragraph, so the fixed parts stay when the amount is written.
    b.paragraph({{QStringLiteral("Total des règlements : "), {}, true},
                 {QString(), QStringLiteral("Total"), true},
                 {QStringLiteral(" €"), {}, true}},
                total);
    return b.save(windowsPath, error);
}

namespace {
// The practice's first reminder level: the letter of level 1 in the data root's Relances folder, where
// every workstation finds the levels, and its row in RelancesWord's Relance (the level's number and the
// path its document was made under), as the reminder levels window makes a level. A practice that has
// a level 1 keeps it: its row, or its document (in the shared folder, or in this program folder's
// Documents where a level was kept before the levels were shared), is never replaced; a document without
// its row (a set-up stopped between the two) gets the row.
void writeFirstReminderLevel(const Folders& folders, const OrthoDocumentWriter& writeDocument, QStringList& report) {
    const DatabaseDef* def = findDatabase(QStringLiteral("RelancesWord.mdb"));
    platform::db::Database db(databasePath(*def, DataFiles, folders));
    // The row stores this path with its ".doc" ending, while the file itself is written under the
    // name docxName gives for it. Whoever reads the path from the table has to convert it in the
    // same way to find the document.
    const QString level = folders.dataRoot + QStringLiteral("\\Relances\\Relance1.doc");
    const QString kept = folders.program + QStringLiteral("\\Documents\\Relance1.doc");
    // The check and the insert share one write transaction, so two set-ups running at once on the
    // shared database cannot both find level 1 missing and add it twice. The table Relance has to
    // exist by then, so the databases are made before the delivered files.
    db.inWriteTransaction([&] {
        // Leaves just the lambda: the transaction ends with nothing changed and the database is
        // still closed below.
        if (db.scalar(QStringLiteral("select count(*) from Relance where NumRelance = 1")).toLong() > 0) return;
        // writeDocument already skips a letter that is in the shared folder, so this test is about
        // the one in the program folder. The letter comes before the row: if it cannot be written,
        // the PracticeError prevents the insert and no row points to a document that was not made.
        if (!platform::fs::fileExists(platform::word::docxName(kept))) writeDocument(level, &writeReminderLetterModel);
        db.execute(QStringLiteral("insert into Relance (NumRelance, CheminRelance) values (1, ?)"), {level});
        report << QStringLiteral("Lettre de relance n° 1 enregistrée : %1").arg(level);
    });
    db.close();
}
}  // namespace

// Can be run again at will: what exists is left alone, so a template the practice has changed
// survives, and a new layout in this code reaches an existing folder only after its old file has
// been removed. A failure throws and leaves the files made so far, and the next run goes on from
// there. With `workstationOnly` the data root is not touched. The report is empty when nothing was
// missing.
QStringList writeDeliveredFiles(const Folders& folders, bool workstationOnly) {
    QStringList report;
    // Each file is made whole under a temporary name, then named (platform/fs/WholeFile.h).
    auto writeBytes = [&](const QString& path, const QByteArray& bytes) {
        if (platform::fs::fileExists(path)) return;
        // A failed write ends the whole run with the path in the message, since an incomplete set
        // of files would show up much later, at the first print.
        if (!platform::fs::writeWholeFile(path, bytes))
            throw PracticeError(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(path));
        report << QStringLiteral("Fichier créé : %1").arg(path);
    };
    auto writeDocument = [&](const QString& docPath, const std::function<bool(const QString&, QString*)>& make) {
        // The callers give names ending in ".doc"; the conversion comes before the test for
        // existence, so it looks for the file that would really be written.
        const QString path = platform::word::docxName(docPath);
        if (platform::fs::fileExists(path)) return;
        QString error;
        // `make` gets the temporary name, not `path`, so a writer must save to its argument and
        // not rely on the final name. Its message comes back through `error`; when that is empty,
        // for example because the finished file could not be given its name, the general message
        // with the path is used instead.
        if (!platform::fs::createWhole(path, [&](const QString& temporary) { return make(temporary, &error); }))
            throw PracticeError(error.isEmpty()
                                    ? QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(path)
                                    : error);
        report << QStringLiteral("Fichier créé : %1").arg(path);
    };

    // The files in the data root are common to the practice, so they are made with the practice
    // itself and not again for an additional workstation.
    if (!workstationOnly) {
        const QString xml = folders.dataRoot + QStringLiteral("\\Xml\\");
        // The names and the contents come from the same claims code, so a request template added
        // there is delivered without a change here.
        for (const QString& name : platform::claims::requestTemplateNames())
            writeBytes(xml + name, platform::claims::requestTemplate(name));
        writeBytes(xml + QStringLiteral("CarteVitaleDegradee.xml"), platform::claims::degradedCardSkeleton());
        writeDocument(folders.dataRoot + QStringLiteral("\\Fichiers\\LISTINGREGLEMENTS.doc"),
                      &writeAutomaticPaymentsListTemplate);
        writeDocument(folders.dataRoot + QStringLiteral("\\Fichiers\\ListingClient.doc"), &writePatientListTemplate);
        writeDocument(folders.dataRoot + QStringLiteral("\\Fichiers\\ListingContact.doc"), &writeContactListTemplate);
        writeDocument(folders.dataRoot + QStringLiteral("\\Fichiers\\StatOrtho.doc"), &writeOrthoStatisticsTemplate);
        platform::claims::StandInClaimsService service(
            platform::claims::StandInClaimsService::folderFor(folders.dataRoot));
        // Made again when it exists: its creation completes what an interrupted one left out.
        const bool existed = platform::fs::folderExists(service.folder());
        QString error;
        // Called whether or not the folder was there. `existed` is read before this call, because
        // afterwards the folder would be found in either case, and it decides just whether the
        // report mentions a new folder.
        if (!service.create(&error)) throw PracticeError(error);
        if (!existed) report << QStringLiteral("Dossier créé : %1").arg(service.folder());
    }
    // From here on the files go to the program folder, which belongs to the workstation, so both
    // kinds of run make them. The first reminder level further down is the exception.
    writeBytes(folders.program + QStringLiteral("\\Xml\\modele_CV.xml"), platform::claims::cardModel());
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\FichePatient.doc"), &writePatientSheetTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\QuestMed.doc"), &writeQuestionnaireTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\ListeActe.doc"), &writeActListTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\DocUtilisateurPlanBouche.doc"), &writeChartGuide);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\DocUtilisateurMolvex.doc"), &writeUserGuide);
    writeDocument(folders.program + QStringLiteral("\\Aide\\Molvex.html"), &writeHelpContents);
    // The headings go to Fichiers and the documents that receive them at "Entete" to Documents.
    // This heading has its counterparts in the receipt and the fee note that follow. The spelling
    // of the file names is part of the agreement with the code that opens them.
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\ModèleHonnoraire.doc"), &writeReceiptHeadingTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\RecuMolvex.doc"), &writeReceiptTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\HonnoraireType.doc"), &writeFeeNoteTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\ImprimeHistorique.doc"), &writeHistoryTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\ImprimeMedicaments.doc"), &writeDrugListTemplate);
    // writeDocument expects a writer with a path and an error, so the small lambdas here supply
    // the kind of listing. The file named for acts and receipts holds the acts' layout; the
    // receipts have their own file below.
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\LISTINGACTEETRECETTE.doc"),
                  [](const QString& p, QString* e) { return writeJournalListingTemplate(p, JournalListing::Acts, e); });
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\LISTINGRECETTE.doc"), [](const QString& p, QString* e) {
        return writeJournalListingTemplate(p, JournalListing::Receipts, e);
    });
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\LISTINGQteActe.doc"), [](const QString& p, QString* e) {
        return writeJournalListingTemplate(p, JournalListing::Quantities, e);
    });
    // A local record for the four statistics, which share one writer and differ in file name,
    // title and headers.
    struct Statistics {
        const char *file, *title;
        QStringList headers;
    };
    const QString qte = QStringLiteral("Quantité"), nb = QStringLiteral("Nb Actes"), eur = QStringLiteral("Montant (€)");
    // The key letters have three columns, as they lack the number of acts; the other three
    // statistics have four. That gives tables 6800 and 8600 wide in writeStatisticsTemplate.
    for (const Statistics& st : {Statistics{"STATSLETTRESCLEFS.doc", "STATISTIQUES PAR LETTRE CLÉ",
                                            {QStringLiteral("Lettre clé"), qte, eur}},
                                 Statistics{"STATSFAMILLES.doc", "STATISTIQUES PAR FAMILLE D'ACTES",
                                            {QStringLiteral("Famille"), qte, nb, eur}},
                                 Statistics{"STATSCODESACTES.doc", "STATISTIQUES PAR CODE ACTE",
                                            {QStringLiteral("Code"), qte, nb, eur}},
                                 Statistics{"STATSTYPESACTES.doc", "STATISTIQUES PAR TYPE D'ACTES",
                                            {QStringLiteral("Type d'acte"), qte, nb, eur}}}) {
        const QString path = platform::word::docxName(folders.program + QStringLiteral("\\Fichiers\\") +
                                                      QString::fromUtf8(st.file));
        // `st` can be captured by reference because writeDocument runs the writer before it
        // returns, while the loop's element still exists.
        writeDocument(path, [&](const QString& p, QString* e) {
            return writeStatisticsTemplate(p, QString::fromUtf8(st.title), st.headers, e);
        });
    }
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\ModèleRelance.doc"), &writeReminderHeadingTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\ModèleDevis.doc"), &writeQuoteHeadingTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\ModèleWord.doc"), &writeLetterHeadingTemplate);
    // The numbering does not follow age: "DevisType1" is the CNSD model with its boxes and
    // "DevisType" the older one with a plain list of materials.
    writeDocument(folders.program + QStringLiteral("\\Documents\\DevisType1.doc"), &writeQuoteCnsdTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\DevisType.doc"), &writeQuoteOlderTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\NouveauDevis.doc"), &writeQuoteTreatmentPlanTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\ModeleLettreRelance.doc"), &writeReminderLetterModel);
    // Left out for a workstation, since the letter and its row are in the shared data. It gets the
    // same writeDocument and report as the other files, so the letter follows the same rule of
    // never replacing a document.
    if (!workstationOnly) writeFirstReminderLevel(folders, writeDocument, report);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\LISTINGIMPAYE.doc"), &writeUnpaidListTemplate);
    writeDocument(folders.program + QStringLiteral("\\Documents\\ModeleDocument.doc"), &writeLetterModel);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\ListingPatientsRDV.doc"), &writeDayPatientsTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\recufse.doc"), &writeClaimReceiptTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\LISTINGFSE.doc"), &writeClaimsListTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\FeuilleOrtho.doc"), &writeOrthoRequestFrontTemplate);
    writeDocument(folders.program + QStringLiteral("\\Fichiers\\FeuilleOrthoVerso.doc"), &writeOrthoRequestBackTemplate);
    // The orthodontic documents are listed elsewhere but pass through this writeDocument too, so
    // they are converted, skipped and reported like the rest. The lambda refers to `report`, hence
    // the return comes after this call.
    writeOrthoDocuments(folders.program, writeDocument);
    return report;
}

}  // namespace schema
