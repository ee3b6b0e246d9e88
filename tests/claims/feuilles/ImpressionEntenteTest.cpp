// "Imprime" of the prior-agreement request: the front page through a recording printer with
// fixed-pitch metrics, every field at its row and column, the position file's second item, the date
// line's offset, the dental formula and the copies.
#include "tests/claims/FeuilleFixture.h"
#include "claims/feuilles/EntExeN.h"
#include "claims/feuilles/FentN.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "common/textes/Montants.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "tests/support/Captures.h"
#include "common/programme/Globals.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"

#include <QFile>
#include <QtEndian>

using claims::EntenteExecuteeImprimee;
using claims::EntExeN;
using claims::EtatDesFeuillesSoins;
using claims::EurosEnLettres;
using claims::FentN;
using claims::FssN;
using claims::ImprimeEntenteExecutee;
using claims::MontantPourLettres;
using common::EtatChemins;
using common::EtatFenetre;

using namespace feuilletest;
using namespace platform::print;

namespace {

// Drives the agreement windows and their print functions through a recording printer, then checks
// the position, font and number of the items, the history comment, and the outcome when a print
// fails. A test normally writes its files and preferences, opens the window from the care sheet,
// fills it and prints by button or direct call. The margins and sizes in EtatFenetre must be set
// after the main window is open. This sink stands for a printer that breaks down: it refuses the
// job and leaves an error text.
class FailingSink : public RecordingSink {
public:
    bool output(const PrintDocument&) override {
        error_ = QStringLiteral("papier");
        return false;
    }
};

// Opens and fills the prior-agreement request. The sink, the metrics, the scripted services and
// the form registry used by the tests come from the base fixture, and the executed-agreement
// fixture further down reuses the lookups defined here.
class ImpressionEntente : public FeuilleImprimee {
protected:
    // The position file as the print settings write it: two quoted items, one a line.
    static void ecritPosFss(const QString& premier, const QString& second) {
        QFile f(fichierDonnees(QStringLiteral("PosFss.01")));
        // An ASSERT in a helper leaves the helper and not the test: if the file cannot be opened,
        // the test goes on and fails again on its positions.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("\"" + premier + "\"\r\n\"" + second + "\"\r\n").toLatin1());
    }
    // Filidate: record 1 of 128 bytes holding a typed text value (type 8, length, characters).
    static void ecritFilidate(const QString& texte) {
        // Layout for "2": bytes 08 00, then the length 01 00, then the character 32, all numbers
        // little-endian, and zeros up to 128. The text replaces as many bytes as it has, so the
        // record keeps its size up to 124 characters.
        QByteArray r(128, '\0');
        qToLittleEndian<qint16>(8, r.data());
        qToLittleEndian<quint16>(quint16(texte.size()), r.data() + 2);
        r.replace(4, int(texte.size()), texte.toLatin1());
        QFile f(fichierDonnees(QStringLiteral("Filidate")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r);
    }
    // True leaves the dental formula out of the page. The tests write it before the request is
    // opened.
    static void preference1(bool oui) {
        executeSql(QStringLiteral("FiPreference.mdb"),
                   QStringLiteral("update Preference set Prat01 = ? where numero = 1"), {oui});
    }
    // The request opened from the care sheet's "Ent. Pré" (patient DURAND Paul).
    // The print settings of the tests are put after the main window's opening, which loads the practice's.
    FentN& demande() {
        // Opening the care sheet comes first because it loads the practice's margins over whatever
        // was there; the values below would be lost if they were set earlier.
        FssN& f = feuille();
        EtatFenetre.MargesImpression[9] = 3;    // MargeHPth
        EtatFenetre.MargesImpression[15] = 10;  // taillenormalFSS
        EtatFenetre.MargesImpression[16] = 7;   // tailleCondenseFSS
        f.cmdDemandeEntenteP->click();
        return form<FentN>();
    }
    // Every box of the request filled.
    static void remplit(FentN& e) {
        e.Etiquette2->click();
        e.CotTotal->setText(QStringLiteral("SPR 50 "));
        // Fourteen boxes, matched by the fourteen places of croixAttendues. There is no X3 in the
        // list: the third prosthesis line, row 43, has the two arch boxes instead.
        for (CheckBox* b : {e.XR, e.XHr, e.XAtmp, e.XAld, e.XOui, e.XNon, e.ArcadeComp, e.X1, e.X2, e.XHaut, e.XBas,
                            e.X4, e.X5, e.X6})
            b->setValue(1);
        // Written with spaces at both ends; the page and the history comment both show "11 12".
        e.Dent1->setText(QStringLiteral(" 11 12 "));
        e.Coeff1->setText(QStringLiteral("60"));
        e.Dent2->setText(QStringLiteral("31 32"));
        // The coefficients run from 60 to 66 without a repeat, so that two swapped fields cannot
        // pass for one another.
        e.Coeff2->setText(QStringLiteral("61"));
        e.Coeff3->setText(QStringLiteral("62"));
        e.Dent4->setText(QStringLiteral("14"));
        e.Coeff4->setText(QStringLiteral("63"));
        e.Dent5->setText(QStringLiteral("16"));
        e.Coeff5->setText(QStringLiteral("64"));
        e.Dent6->setText(QStringLiteral("21"));
        e.Coeff6->setText(QStringLiteral("65"));
        e.Motif1(0)->setText(QStringLiteral("fracture"));
        e.Motif1(1)->setText(QStringLiteral("usure"));
        e.Nature->setText(QStringLiteral("inlay"));
        e.Siege->setText(QStringLiteral("26"));
        e.Coeff7->setText(QStringLiteral("66"));
        e.Motif2(0)->setText(QStringLiteral("carie"));
        e.Motif2(1)->setText(QStringLiteral("douleur"));
        // Four distinct captions, so that each quarter of the formula can be found by its own
        // text.
        for (int i = 0; i < 4; ++i) e.FormulePth(i)->setCaption(QStringLiteral("f%1").arg(i));
    }
    // First page of the job asked for, empty when there is no such job; doc lets the copies be
    // compared with one another. The reference is lost once sink.documents is cleared.
    const std::vector<PrintItem>& items(std::size_t doc = 0) {
        static const std::vector<PrintItem> vide;
        if (sink.documents.size() <= doc || sink.documents[doc].pages.empty()) return vide;
        return sink.documents[doc].pages[0].items;
    }
    // Row and column of the first text equal to `t` ({-1, -1} when absent), the offset `d` taken off.
    std::pair<int, int> ou(const QString& t, int d, std::size_t doc = 0) {
        for (const auto& i : items(doc))
            if (i.text == t) return {int(std::lround((i.y - d) / 240.0)), int(std::lround(i.x / 144.0))};
        return {-1, -1};
    }
    // The newest comment is the one with the highest NumCommentaire, hence the descending order.
    static QString dernierCommentaire() {
        return actionstest::valeur(QStringLiteral("Commentaires.mdb"),
                                   QStringLiteral("select Libellé from Commentaires order by NumCommentaire desc"))
            .toText();
    }
    // Null when the text was not printed, so a test that reads the font or y without an ASSERT
    // relies on the text being there.
    const PrintItem* item(const QString& t) {
        for (const auto& i : items())
            if (i.text == t) return &i;
        return nullptr;
    }
    // Counts repeats, which ou and item cannot show since they stop at the first match.
    int nombreDe(const QString& t) {
        int n = 0;
        for (const auto& i : items())
            if (i.text == t) ++n;
        return n;
    }
};

TEST_F(ImpressionEntente, EveryFieldOfTheFrontPageLandsAtItsRowAndColumn) {
    // The two items differ so that the offset tells which was read: the request must move by the
    // second, 120 twips, and not by 30. Hence d = 3 * 240 + 120 = 840.
    ecritPosFss(QStringLiteral("30"), QStringLiteral("120"));
    ecritFilidate(QStringLiteral("2"));
    preference1(false);
    const int d = 3 * 240 + 120;
    FentN& e = demande();
    remplit(e);
    // Well over the 148 characters that two lines of 74 columns can hold, so that the text has to
    // be cut.
    e.observation->setText(
        QStringLiteral("Bridge de trois éléments sur 24 26 en remplacement de la 25 absente "
                       "depuis longtemps, piliers sains, occlusion stable, hygiène correcte, "
                       "patient informé du devis et des autres solutions possibles, accord "
                       "donné ce jour après explications détaillées et réflexion."));
    e.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    const struct {
        const char* texte;
        int ligne, colonne;
    } attendus[] = {
        {"1", 9, 2},
        {"SPR 50", 16, 20},
        {"15/03/2024", 18, 20},
        {"DURAND  Paul", 31, 28},
        {"15/06/1980", 32, 18},
        {"11 12", 41, 25},
        {"60", 41, 67},
        {"31 32", 42, 25},
        {"61", 42, 67},
        {"62", 43, 67},
        {"14", 44, 34},
        {"63", 44, 67},
        {"16", 45, 34},
        {"64", 45, 67},
        {"21", 46, 34},
        {"65", 46, 67},
        {"fracture", 47, 15},
        {"usure", 48, 15},
        {"inlay", 52, 8},
        {"26", 52, 38},
        {"66", 52, 68},
        {"carie", 54, 3},
        {"douleur", 55, 3},
    };
    for (const auto& a : attendus)
        EXPECT_EQ(ou(QString::fromUtf8(a.texte), d), std::make_pair(a.ligne, a.colonne)) << a.texte;
    // The boxes ticked: one "X" at each of their places.
    std::set<std::pair<int, int>> croix;
    // Positions go into a set: the comparison shows a missing or stray cross, while two crosses on
    // the same place would count as one.
    for (const auto& i : items())
        if (i.text == QLatin1String("X")) croix.insert({int(std::lround((i.y - d) / 240.0)), int(i.x / 144)});
    const std::set<std::pair<int, int>> croixAttendues{{12, 53}, {12, 68}, {14, 53}, {14, 68}, {19, 41},
                                                       {19, 62}, {39, 70}, {41, 21}, {42, 21}, {43, 41},
                                                       {43, 51}, {44, 21}, {45, 21}, {46, 21}};
    EXPECT_EQ(croix, croixAttendues);
    // The formula in the symbol font, 100 twips lower; the fields after it back in the form's font.
    const PrintItem* f0 = item(QStringLiteral("f0"));
    // Stops here when the formula is missing, as the next lines dereference the pointer.
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(f0->font.name, "symbol");
    EXPECT_DOUBLE_EQ(f0->font.size, 10);
    // Read in exact twips, 840 + 35 * 240 + 100 = 9340, because ou rounds to the row and would
    // hide a shift of 100.
    EXPECT_DOUBLE_EQ(f0->y, d + 35 * 240 + 100);
    EXPECT_EQ(ou(QStringLiteral("f1"), d + 100), std::make_pair(35, 30));
    EXPECT_EQ(ou(QStringLiteral("f2"), d + 100), std::make_pair(37, 4));
    EXPECT_EQ(ou(QStringLiteral("f3"), d + 100), std::make_pair(37, 30));
    // This coefficient is printed after the formula; it would come out in symbols if the font were
    // not put back.
    EXPECT_DOUBLE_EQ(item(QStringLiteral("60"))->font.size, 10);
    EXPECT_NE(item(QStringLiteral("60"))->font.name, "symbol");
    // Two observation lines of 74 columns (10,656 twips) at most at rows 58 and 59, the third left out; the date
    // two rows below row 61, 50 twips lower.
    int lignesObs = 0;
    // Column 3 also holds the second motives, on rows 54 and 55; the test on y keeps them out of
    // the count.
    for (const auto& i : items())
        if (i.x == 3 * 144 && i.y >= d + 58 * 240) {
            ++lignesObs;
            EXPECT_LE(fixe.textWidth(i.font, i.text), 74 * 144);
        }
    EXPECT_EQ(lignesObs, 2);
    // The observation goes out as whole lines, so its first word does not exist as an item of its
    // own.
    EXPECT_EQ(ou(QStringLiteral("Bridge"), d), std::make_pair(-1, -1));
    int dates = 0;
    // The proposal date has the same text at column 20, row 18, so the column tells the two apart.
    // The expected height is 840 + 63 * 240 + 50 = 16010.
    for (const auto& i : items())
        if (i.text == QLatin1String("15/03/2024") && i.x == 58 * 144) {
            ++dates;
            EXPECT_DOUBLE_EQ(i.y, d + 63 * 240 + 50);
        }
    EXPECT_EQ(dates, 1);
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.DecalageVertical, 0);
    // The texts the print handed back went into the request's history comment.
    EXPECT_EQ(dernierCommentaire(), "Entente :  PRH 11 12 SPR60 PRB 31 32 SPR61 COI 16 SPR64 TEN 21 SPR65 PBM HautBas "
                                    "SPR62 CP ou DM 14 SPR63");
    EXPECT_TRUE(claims::EtatDesFeuillesSoins.EntenteImprimee);
    // Writes an image and a PDF for inspection by eye when a capture folder is given; no check
    // depends on them.
    if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("entprint")); !dossier.isEmpty()) {
        pageImage(sink.documents[0], 0, 60).save(dossier + QStringLiteral("/entente-prealable.png"));
        writePdf(sink.documents[0], dossier + QStringLiteral("/entente-prealable.pdf"));
    }
}

TEST_F(ImpressionEntente, TheDateFollowsTheObservationAndTheDateOffset) {
    preference1(false);
    const int d = 3 * 240;
    // The row is 58, plus one for the observation line, plus the offset: 58 + 1 + 2 = 61 and 58 +
    // 1 - 1 = 58. Halves go to the even row, 58.5 to 58 and 59.5 to 60. An empty value counts as
    // no offset, while a text that is not a number suppresses the date but not the page.
    const struct {
        const char* observation;
        const char* filidate;  // nullptr: no file
        int ligne;             // -1: no date
    } cas[] = {
        {"", nullptr, 58},       {"", "", 58},    {"Une ligne", "2", 61},
        {"Une ligne", "-1", 58}, {"", "0,5", 58},  // 58.5: halves to the even row
        {"", "1,5", 60},         {"", "abc", -1},
    };
    FentN& e = demande();
    for (const auto& c : cas) {
        // The window stays open for the seven cases, so the previous file has to go first, or the
        // case without a file would read the offset of the one before.
        QFile::remove(fichierDonnees(QStringLiteral("Filidate")));
        if (c.filidate) ecritFilidate(QString::fromUtf8(c.filidate));
        e.observation->setText(QString::fromUtf8(c.observation));
        sink.documents.clear();
        ASSERT_TRUE(claims::ImprimeEntentePrealable(e.DemandeAImprimer()));
        ASSERT_EQ(sink.documents.size(), 1u);
        int ligne = -1;
        // Column 58 sets this date apart from others with the same text, and the 50 twips it is
        // lowered by are taken off. When no item matches, -1 remains, which is what "abc" expects.
        for (const auto& i : items())
            if (i.x == 58 * 144 && i.text == QLatin1String("15/03/2024"))
                ligne = int(std::lround((i.y - d - 50) / 240.0));
        EXPECT_EQ(ligne, c.ligne) << c.observation << " / " << (c.filidate ? c.filidate : "none");
        if (*c.observation) {
            EXPECT_EQ(ou(QStringLiteral("Une ligne"), d), std::make_pair(58, 3));
        }
    }
}

TEST_F(ImpressionEntente, PreferenceOneLeavesTheFormulaOutAndMovesNothingElse) {
    preference1(true);
    FentN& e = demande();
    remplit(e);
    e.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    const int d = 3 * 240;
    // Looks at the font of the whole page and not just at f0, so that no part of the formula can
    // slip through.
    for (const auto& i : items()) EXPECT_NE(i.font.name, "symbol") << i.text.toStdString();
    EXPECT_EQ(ou(QStringLiteral("f0"), d), std::make_pair(-1, -1));
    // A field below the formula's place and one above it keep their usual rows, which shows that
    // the page does not close up over the gap.
    EXPECT_EQ(ou(QStringLiteral("60"), d), std::make_pair(41, 67));
    EXPECT_EQ(ou(QStringLiteral("DURAND  Paul"), d), std::make_pair(31, 28));
}

TEST_F(ImpressionEntente, CopiesAreSeparateIdenticalJobsAndGreyedOrBlankBoxesPrintNothing) {
    EtatDesFeuillesSoins.CopiesDialogueImpression = 2;
    FentN& e = demande();
    e.XHaut->setValue(1);
    e.XBas->setValue(1);
    // A check box has three states; 2 is the greyed one and must print no cross, unlike 1.
    e.XR->setValue(2);  // greyed
    e.Nature->setText(QStringLiteral("   "));
    e.Dent1->setText(QStringLiteral("   "));
    e.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 2u);
    ASSERT_EQ(sink.documents[0].pages.size(), 1u);
    ASSERT_EQ(items(0).size(), items(1).size());
    // Items are compared index by index, so the copies must agree in the order of printing as well
    // as in text and place.
    for (std::size_t k = 0; k < items(0).size(); ++k) {
        EXPECT_EQ(items(0)[k].text, items(1)[k].text);
        EXPECT_EQ(items(0)[k].x, items(1)[k].x);
        EXPECT_EQ(items(0)[k].y, items(1)[k].y);
    }
    EXPECT_EQ(nombreDe(QStringLiteral("X")), 2);  // the two arches only
    // PBM is kept because its arches are ticked, and SPR stands alone because Coeff3 was left
    // empty. The tooth field holding just spaces adds no PRH part.
    EXPECT_EQ(dernierCommentaire(), "Entente :  PBM HautBas SPR");  // one comment for the two copies
    // The number of copies is shared state and must be back to 0 once the jobs are out.
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.NombreCopies, 0);
    // A count of 0 in the print settings still gives one copy.
    EtatDesFeuillesSoins.CopiesDialogueImpression = 0;
    sink.documents.clear();
    e.cmdImprimer->click();
    EXPECT_EQ(sink.documents.size(), 1u);
}

TEST_F(ImpressionEntente, ThePositionFileGivesItsSecondItemAndTheFontsFallBackToThePrinters) {
    // The number at the start of the second item counts: "12.6cm" gives 12.6, rounded to 13. A
    // missing item, a missing file or a text without a number gives 0. The two items may also
    // stand on one line, separated by a comma.
    const struct {
        const char* contenu;  // nullptr: no file
        int decalage;
    } cas[] = {
        {nullptr, 0},
        {"\"30\"\r\n\"120\"\r\n", 120},
        {"\"30\"\r\n", 0},
        {"\"30\"\r\n\"12.6cm\"\r\n", 13},
        {"\"30\"\r\n\"abc\"\r\n", 0},
        {"\"30\",\"-45\"\r\n", -45},
    };
    for (const auto& c : cas) {
        QFile::remove(fichierDonnees(QStringLiteral("PosFss.01")));
        if (c.contenu) {
            QFile f(fichierDonnees(QStringLiteral("PosFss.01")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenu);
        }
        EXPECT_EQ(claims::LitDecalageEntentePosFss(QStringLiteral("01")), c.decalage)
            << (c.contenu ? c.contenu : "none");
    }
    // The care sheets still read the first item.
    EXPECT_EQ(claims::LitDecalagePosFss(QStringLiteral("01")), 30);

    // Impression.mdb without its table: the page prints in the printer's current font and size.
    {
        Database imp(common::BasesPoste::Impression());
        imp.execute(QStringLiteral("drop table Imprime"));
    }
    FentN& e = demande();
    // Both sizes are cleared after demande, which sets them to 10 and 7. With 0 there, the page is
    // expected in the Courier New 9 given to the printer just below.
    EtatFenetre.MargesImpression[15] = 0;
    EtatFenetre.MargesImpression[16] = 0;
    printer().setFontName(QStringLiteral("Courier New"));
    printer().setFontSize(9);
    e.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    const PrintItem* nom = item(QStringLiteral("DURAND  Paul"));
    ASSERT_NE(nom, nullptr);
    EXPECT_EQ(nom->font.name, "Courier New");
    EXPECT_DOUBLE_EQ(nom->font.size, 9);
    // An offset as small as the -45 of the last case would not change this result: 45 / 240 is
    // less than half a row.
    EXPECT_EQ(ou(QStringLiteral("DURAND  Paul"), 3 * 240), std::make_pair(31, 28));
}

TEST_F(ImpressionEntente, AMarginOffThePageOrAFailingPrinterSaysSoOnceAndPrintsNothing) {
    // Three copies are asked for so that a message repeated for each copy would be noticed.
    EtatDesFeuillesSoins.CopiesDialogueImpression = 3;
    FentN& e = demande();
    // 140 rows of 240 twips make 33600, about twice the height of an A4 page (16838).
    EtatFenetre.MargesImpression[9] = 140;
    services.expectMsgBox(QStringLiteral("place le formulaire hors de la page"));
    e.cmdImprimer->click();
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_FALSE(printer().hasDocument());

    // The margin has to be valid again, otherwise the second attempt would stop at the margin and
    // not reach the printer.
    EtatFenetre.MargesImpression[9] = 3;
    FailingSink panne;
    printer().setSink(&panne);
    services.expectMsgBox(QStringLiteral("Erreur d'imprimante ! "));
    e.cmdImprimer->click();
    // The failing sink is local to the test, so the printer is given the fixture's sink back
    // before it goes out of scope.
    printer().setSink(&sink);
    // A job that failed must not stay open in the shared printer, where the next print would add
    // to it.
    EXPECT_FALSE(printer().hasDocument());
    // One box for the margin and one for the printer, in spite of the three copies.
    EXPECT_EQ(services.shownBoxes().size(), 2u);
}

// ---- The executed-agreement sheet ----

class ImpressionEntenteExe : public ImpressionEntente {
protected:
    // The position file would otherwise stay for the next test and shift its page; several tests
    // here count on an offset made of the margin alone.
    void TearDown() override {
        QFile::remove(fichierDonnees(QStringLiteral("PosFss.01")));
        ImpressionEntente::TearDown();
    }
    // The sheet opened from the care sheet's "Ent (exe)", with the print settings of the tests.
    EntExeN& feuilleEntente() {
        // Same order as for the request: the care sheet is opened first, and the margins are set
        // before the click that opens the agreement.
        FssN& f = feuille();
        EtatFenetre.MargesImpression[6] = 2;    // MargeHSS
        EtatFenetre.MargesImpression[15] = 10;  // taillenormalFSS
        EtatFenetre.MargesImpression[16] = 7;   // tailleCondenseFSS
        f.cmdEntenteExe->click();
        return form<EntExeN>();
    }
    static void ligne(EntExeN& e, int i, const QString& date, const QString& designation) {
        e.EntXNDate(i)->setCaption(date);
        e.EntXNDent(i)->setCaption(QStringLiteral("3%1").arg(i + 1));
        e.EntXNDesignation(i)->setCaption(designation);
    }
    // The lines above are typed into the window; their totals are given here, the total as the amount
    // the window's acts would add up to.
    void totaux(EntExeN& e, const QString& montant) {
        e.EntXTotCoeff->setCaption(QStringLiteral(" TO135 SC12"));
        // Stays empty if the text is not an amount; it is kept aside for aImprimer and not written
        // into the window.
        total = platform::Variant(montant).tryCurrency();
    }
    // Takes the window's data and replaces its total by the one given to totaux, which must
    // therefore be called first.
    EntenteExecuteeImprimee aImprimer(EntExeN& e) const {
        EntenteExecuteeImprimee f = e.FeuilleAImprimer();
        f.total = total;
        return f;
    }
    std::optional<platform::Currency> total;
    // True prints the practitioner's message at the top of the sheet. The tests set it before the
    // window is opened.
    static void preference5(bool oui) {
        executeSql(QStringLiteral("FiPreference.mdb"),
                   QStringLiteral("update Preference set Prat01 = ? where numero = 5"), {oui});
    }
    // Row and column of a text of the act block and totals (100 twips lower than the header).
    std::pair<int, int> ouDecale(const QString& t, int d) { return ou(t, d + 100); }
};

TEST_F(ImpressionEntenteExe, TheHeaderIsUnshiftedAndTheActLinesPackFromRow44WithTheShift) {
    // The message holds a line break: its two parts are expected on rows 2 and 3, at the same
    // column.
    executeSql(QStringLiteral("Param.MDB"), QStringLiteral("update Praticien set message6 = ? where codeprat = '01'"),
               {QStringLiteral("Dr Martin\r\nOrthodontiste")});
    preference5(true);
    // This sheet takes the first item, 30. The second is set to 500, more than two rows, so that
    // reading the wrong one could not be lost in the rounding.
    ecritPosFss(QStringLiteral("30"), QStringLiteral("500"));
    const int d = 2 * 240 + 30;
    EntExeN& e = feuilleEntente();
    ligne(e, 0, QStringLiteral("10/01/2024"), QStringLiteral("TO90"));
    ligne(e, 3, QStringLiteral("11/01/2024"), QStringLiteral("TO45"));
    ligne(e, 8, QStringLiteral("12/01/2024"), QStringLiteral("SC12"));
    e.EntXNRno(3)->setValue(1);
    e.EntXNAt(3)->setCaption(QStringLiteral("O"));
    e.EntXNALd(8)->setCaption(QStringLiteral("O"));
    e.EntXNDep(0)->setCaption(QStringLiteral("ED"));
    totaux(e, QStringLiteral("320,00"));
    e.EntXNDatePaie->setText(QStringLiteral("20/03/2024"));
    ASSERT_TRUE(ImprimeEntenteExecutee(aImprimer(e)));
    ASSERT_EQ(sink.documents.size(), 1u);
    // Header: exact rows, no shift.
    EXPECT_EQ(item(QStringLiteral("Dr Martin"))->y, d + 2 * 240);
    EXPECT_EQ(ou(QStringLiteral("Dr Martin"), d), std::make_pair(2, 38));
    EXPECT_EQ(ou(QStringLiteral("Orthodontiste"), d), std::make_pair(3, 38));
    EXPECT_DOUBLE_EQ(item(QStringLiteral("Dr Martin"))->font.size, 7);
    EXPECT_EQ(item(QStringLiteral("R-1234"))->y, d + 11 * 240);
    EXPECT_EQ(ou(QStringLiteral("R-1234"), d), std::make_pair(11, 12));
    EXPECT_EQ(ou(QStringLiteral("P-5678"), d), std::make_pair(11, 37));
    EXPECT_EQ(ou(QStringLiteral("DURAND  Paul"), d), std::make_pair(13, 35));
    EXPECT_DOUBLE_EQ(item(QStringLiteral("R-1234"))->font.size, 10);
    // Lines 0, 3 and 8 on rows 44, 45 and 46, 100 twips lower.
    EXPECT_EQ(item(QStringLiteral("10/01/2024"))->y, d + 44 * 240 + 100);
    const struct {
        const char* texte;
        int ligne, colonne;
    } attendus[] = {
        {"10/01/2024", 44, 2},  {"31", 44, 15},   {"TO90", 44, 30},       {"ED", 44, 74},
        {"11/01/2024", 45, 2},  {"34", 45, 15},   {"TO45", 45, 30},       {"X", 45, 51},
        {"12/01/2024", 46, 2},  {"SC12", 46, 30}, {"TO135 SC12", 53, 27}, {"320,00", 54, 64},
        {"20/03/2024", 58, 23},
    };
    for (const auto& a : attendus)
        EXPECT_EQ(ouDecale(QString::fromUtf8(a.texte), d), std::make_pair(a.ligne, a.colonne)) << a.texte;
    int marques = 0;
    for (const auto& i : items())
        if (i.text == QLatin1String("O")) {
            ++marques;
            EXPECT_TRUE((i.x == 56 * 144 && i.y == d + 45 * 240 + 100) ||
                        (i.x == 62 * 144 && i.y == d + 46 * 240 + 100));
        }
    EXPECT_EQ(marques, 2);
    const QString mots = EurosEnLettres(MontantPourLettres(320)).trimmed();
    EXPECT_EQ(ouDecale(mots, d), std::make_pair(56, 31));
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.DecalageVertical, 0);
    if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("entprint")); !dossier.isEmpty()) {
        pageImage(sink.documents[0], 0, 60).save(dossier + QStringLiteral("/entente-executee.png"));
        writePdf(sink.documents[0], dossier + QStringLiteral("/entente-executee.pdf"));
    }
}

TEST_F(ImpressionEntenteExe, NineLinesFillRows44To52AndLongWordsEndAtColumn77) {
    preference5(false);
    EntExeN& e = feuilleEntente();
    // Nine different dates, 01/02 to 09/02, so that each row can be tied to its line.
    for (int i = 0; i < EntExeN::NbLignes; ++i) ligne(e, i, QStringLiteral("0%1/02/2024").arg(i + 1), "TO90");
    const int d = 2 * 240;
    // The three amounts give words of different lengths; the same window serves for them, with
    // just the total changed.
    for (const char* total : {"1,00", "77777,77", "1234,56"}) {
        totaux(e, QString::fromUtf8(total));
        sink.documents.clear();
        ASSERT_TRUE(ImprimeEntenteExecutee(aImprimer(e)));
        for (int i = 0; i < EntExeN::NbLignes; ++i)
            EXPECT_EQ(ouDecale(QStringLiteral("0%1/02/2024").arg(i + 1), d), std::make_pair(44 + i, 2));
        EXPECT_EQ(ouDecale(QString::fromUtf8(total), d), std::make_pair(54, 64));
        const QString mots =
            EurosEnLettres(MontantPourLettres(common::TexteVersDouble(QString::fromUtf8(total)))).trimmed();
        const int n = int(mots.size());
        // Words start at column 31 unless they would run past column 77, in which case they are
        // moved left. The two rules meet at 46 characters, where 77 - 46 is 31; 50 characters
        // would start at column 27.
        EXPECT_EQ(ouDecale(mots, d), std::make_pair(56, n > 45 ? 77 - n : 31)) << total << " " << n;
        // Makes sure that at least one amount takes the long branch; without it the test could
        // pass on short words alone.
        if (QLatin1String(total) == QLatin1String("77777,77")) {
            EXPECT_GT(n, 45);
        }
        // Preference 5 not set: nothing above row 11.
        for (const auto& i : items()) EXPECT_GE(i.y, d + 11 * 240) << i.text.toStdString();
    }
}

TEST_F(ImpressionEntenteExe, OnlyTheActsLeavesOutTheNumbersTheNameAndTheDate) {
    executeSql(QStringLiteral("Param.MDB"), QStringLiteral("update Praticien set message6 = ? where codeprat = '01'"),
               {QStringLiteral("Dr Martin")});
    preference5(true);
    EntExeN& e = feuilleEntente();
    ligne(e, 0, QStringLiteral("10/01/2024"), QStringLiteral("TO90"));
    totaux(e, QStringLiteral("200,00"));
    // Ticking this box is what asks for the acts alone. The message is still expected, as it
    // depends on preference 5 and not on this box.
    e.FeuilleImprimee->setValue(1);
    ASSERT_TRUE(ImprimeEntenteExecutee(aImprimer(e)));
    // 15/03/2024 is the day's date, which must be left out along with the numbers and the name.
    for (const char* t : {"R-1234", "P-5678", "DURAND  Paul", "15/03/2024"})
        EXPECT_EQ(item(QString::fromUtf8(t)), nullptr) << t;
    const int d = 2 * 240;
    EXPECT_EQ(ou(QStringLiteral("Dr Martin"), d), std::make_pair(2, 38));
    EXPECT_EQ(ouDecale(QStringLiteral("10/01/2024"), d), std::make_pair(44, 2));
    EXPECT_EQ(ouDecale(QStringLiteral("200,00"), d), std::make_pair(54, 64));
    EXPECT_NE(item(EurosEnLettres(MontantPourLettres(200)).trimmed()), nullptr);
}

TEST_F(ImpressionEntenteExe, ADuplicatePrintsEveryCopyAtOnceAndAnUntouchedDateIsLeftOut) {
    EtatDesFeuillesSoins.CopiesDialogueImpression = 3;
    EntExeN& e = feuilleEntente();
    ligne(e, 0, QStringLiteral("10/01/2024"), QStringLiteral("TO90"));
    totaux(e, QStringLiteral("200,00"));
    e.EntXNValidation->setCaption(QStringLiteral("DUPLICATA"));
    // The empty input mask stands for a date nobody typed; its underscores must not reach the
    // paper.
    e.EntXNDatePaie->setText(QStringLiteral("__/__/____"));
    // The button is enabled directly, so that the click takes effect without going through the
    // steps that would normally allow it.
    e.cmdImprimer->setEnabled(true);
    e.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 3u);
    // The copies are separate jobs, so the line's row and the absence of a mask are checked in
    // each of them.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(ou(QStringLiteral("10/01/2024"), 2 * 240 + 100, k), std::make_pair(44, 2));
        for (const auto& i : items(k)) EXPECT_FALSE(i.text.contains(QLatin1Char('_'))) << i.text.toStdString();
    }
    // Once the copies are out, the sheet closes by itself. The next test checks the opposite when
    // nothing could be printed.
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
}

TEST_F(ImpressionEntenteExe, ACopyThatCannotBePrintedStopsTheOthersWithOneMessage) {
    EtatDesFeuillesSoins.CopiesDialogueImpression = 3;
    EntExeN& e = feuilleEntente();
    ligne(e, 0, QStringLiteral("10/01/2024"), QStringLiteral("TO90"));
    totaux(e, QStringLiteral("200,00"));
    e.EntXNValidation->setCaption(QStringLiteral("DUPLICATA"));
    e.cmdImprimer->setEnabled(true);
    // Set after the window is open, since feuilleEntente puts the margin back to 2.
    EtatFenetre.MargesImpression[6] = 140;
    // A single box is announced for three copies: the first failure must end the loop.
    services.expectMsgBox(QStringLiteral("place le formulaire hors de la page"));
    e.cmdImprimer->click();
    EXPECT_TRUE(sink.documents.empty());
    // The count must return to 0 on failure too, or it would be left over for a later print.
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.NombreCopies, 0);
    // Nothing printed: the sheet stays, to be printed again.
    EXPECT_TRUE(registre->isLoaded<EntExeN>());
}

TEST_F(ImpressionEntenteExe, AMarginOffThePageOrAFailingPrinterPrintsNothingAndSaysSo) {
    EntExeN& e = feuilleEntente();
    ligne(e, 0, QStringLiteral("10/01/2024"), QStringLiteral("TO90"));
    EtatFenetre.MargesImpression[6] = 140;
    services.expectMsgBox(QStringLiteral("place le formulaire hors de la page"));
    // Called directly, without the button, to see the false that tells the caller nothing came
    // out.
    EXPECT_FALSE(ImprimeEntenteExecutee(e.FeuilleAImprimer()));
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_FALSE(printer().hasDocument());
    // Puts a valid margin back so that the second attempt gets as far as the printer.
    EtatFenetre.MargesImpression[6] = 2;
    FailingSink panne;
    printer().setSink(&panne);
    services.expectMsgBox(QStringLiteral("Erreur d'imprimante ! "));
    EXPECT_FALSE(ImprimeEntenteExecutee(e.FeuilleAImprimer()));
    printer().setSink(&sink);
    EXPECT_FALSE(printer().hasDocument());
    // The failure comes at output, after the page has been laid out with its lowered lines, so the
    // shift must be cleared on this path as well.
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.DecalageVertical, 0);
}

}  // namespace
