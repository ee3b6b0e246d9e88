// "Imprime" of the care sheet: the validation question, then the French or the Monaco form through a
// recording printer with fixed-pitch metrics, every field at its row and column of the grid.
#include "tests/claims/FeuilleFixture.h"
#include "claims/feuilles/DuplFssN.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "tests/support/Captures.h"
#include "common/programme/Globals.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"

#include <QElapsedTimer>
#include <QFile>

using claims::DuplFssN;
using claims::FssN;
using claims::LitDecalagePosFss;
using common::EtatChemins;
using common::EtatFenetre;

using namespace feuilletest;
using namespace platform::print;

namespace {

// A sink that refuses the document without calling the base output, so nothing is recorded. The
// text it leaves in error_ comes back at the end of the printer error message expected further
// down.
class FailingSinkFeuille : public RecordingSink {
public:
    bool output(const PrintDocument&) override {
        error_ = QStringLiteral("papier");
        return false;
    }
};

class ImpressionFeuille : public Feuille {
protected:
    RecordingSink sink;
    FixedFontMetrics fixe;
    // Drops any document still pending before the sink is swapped, so that nothing begun earlier
    // lands in this test's recording.
    void SetUp() override {
        Feuille::SetUp();
        printer().killDoc();
        printer().setSink(&sink);
        printer().setFontMetrics(&fixe);
    }
    // The sheet, with the print settings of the tests (the main window loads the practice's at its opening).
    FssN& feuilleReglee() {
        // Slot 6 is a top margin counted in rows of 240 units: the value 2 is the 2 * 240 that the
        // tests take off as page offset. Slots 15 and 16 are the two font sizes checked in the
        // French form test.
        FssN& f = feuille();
        EtatFenetre.MargesImpression[6] = 2;    // MargeHSS
        EtatFenetre.MargesImpression[15] = 10;  // taillenormalFSS
        EtatFenetre.MargesImpression[16] = 7;   // tailleCondenseFSS
        return f;
    }
    // sink and fixe are members of the fixture and die with it, so the printer must let go of both
    // pointers here. The orientation, the position file and the margins would otherwise carry over
    // into the next test.
    void TearDown() override {
        printer().killDoc();
        printer().setSink(nullptr);
        printer().setFontMetrics(nullptr);
        printer().setOrientation(vbPRORPortrait);
        QFile::remove(posFss());
        EtatFenetre.MargesImpression = {};
        Feuille::TearDown();
    }
    // The 01 in the name is the practitioner code that the tests pass to LitDecalagePosFss, so
    // both sides must keep the same one.
    static QString posFss() {
        return platform::fs::nativePath(EtatChemins.CheminFichiers + QStringLiteral("\\PosFss.01"));
    }
    // Writes two quoted lines ending in CRLF; only the first varies, and an empty argument gives a
    // pair of quotes with nothing between. A failed open ends this helper alone: the calling test
    // goes on.
    static void ecritPosFss(const QString& premier) {
        QFile f(posFss());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("\"" + premier + "\"\r\n\"0\"\r\n").toLatin1());
    }
    // With true, the French form test expects the practitioner's message at the top of the page;
    // with false, the struck-lines test expects nothing above row 17.
    static void preference5(bool oui) {
        executeSql(QStringLiteral("FiPreference.mdb"),
                   QStringLiteral("update Preference set Prat01 = ? where numero = 5"), {oui});
    }
    // Reads the first page only. A missing document or an empty one gives a static empty list, so
    // a search fails its expectation instead of indexing out of range, and the returned reference
    // stays valid.
    const std::vector<PrintItem>& items(std::size_t doc = 0) {
        static const std::vector<PrintItem> vide;
        if (sink.documents.size() <= doc || sink.documents[doc].pages.empty()) return vide;
        return sink.documents[doc].pages[0].items;
    }
    // The row and column of the first text equal to `t` (-1, -1 when absent), the page offset `d` taken off.
    std::pair<int, int> ou(const QString& t, int d, std::size_t doc = 0) {
        for (const auto& i : items(doc))
            if (i.text == t) return {int(std::lround((i.y - d) / 240.0)), int(std::lround(i.x / 144.0))};
        return {-1, -1};
    }
    // Only presence matters here, so no page offset is taken off.
    bool imprime(const QString& t, std::size_t doc = 0) { return ou(t, 0, doc).first != -1; }
};

TEST_F(ImpressionFeuille, AnOpenSheetAsksTheValidationFirstAndAValidatedOnePrintsAtOnce) {
    const long long a = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    FssN& f = feuilleReglee();
    services.expectMsgBox(QStringLiteral("Ok pour valider la feuille SS avant son impression!"), vbNo);
    f.cmdImprimer->click();
    // Answering No must leave everything as it was: no document, no caption, the button still
    // enabled and the act not validated. The same sheet can then be asked again below.
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_EQ(f.SSNValidation->caption(), "");
    EXPECT_TRUE(f.cmdValiderActe->enabled());
    EXPECT_FALSE(valideActe(a));

    services.expectMsgBox(QStringLiteral("Ok pour valider la feuille SS avant son impression!"), vbYes);
    f.cmdImprimer->click();
    EXPECT_EQ(f.SSNValidation->caption(), "VALIDATION");
    EXPECT_TRUE(valideActe(a));
    EXPECT_EQ(lettreActe(a), "A");
    ASSERT_EQ(sink.documents.size(), 1u);

    // Pressed again: no question, no other letter.
    f.cmdImprimer->click();
    EXPECT_EQ(sink.documents.size(), 2u);
    EXPECT_EQ(lettreSS(patient), "A");
    // The two boxes are the refused question and the accepted one; the last click added none.
    EXPECT_TRUE(services.shownBoxes().size() == 2u);
}

TEST_F(ImpressionFeuille, TheFrenchFormPlacesEveryFieldAtItsRowAndColumn) {
    acte(de("20240110", "SC", "12", "28,92", "SC12"));
    acte(de("20240111", "D", "3", "6,00", "D3"));
    // The CRLF splits the message into two printed lines, expected on rows 2 and 3 in the same
    // column.
    executeSql(QStringLiteral("Param.MDB"), QStringLiteral("update Praticien set message6 = ? where codeprat = '01'"),
               {QStringLiteral("Dr Martin\r\nChirurgien-dentiste")});
    preference5(true);
    ecritPosFss(QStringLiteral("30"));
    // Two margin rows plus the 30 read from the position file: 2 * 240 + 30 = 510.
    const int d = 2 * 240 + 30;
    FssN& f = feuilleReglee();
    // Index 1 is the second act line, so its mark and its text are expected on row 18, one below
    // the first act's row 17.
    f.SSNRno(1)->setValue(1);
    f.SSNDep(1)->setText(QStringLiteral("DE"));
    services.expectMsgBox(QStringLiteral("Ok pour valider"), vbYes);
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(ou("Dr Martin", d), std::make_pair(2, 38));
    EXPECT_EQ(ou("Chirurgien-dentiste", d), std::make_pair(3, 38));
    // This loop checks only the size, here the 7 of slot 16; that the text is there at all was
    // settled by the position check above.
    for (const auto& i : items()) {
        if (i.text == QLatin1String("Dr Martin")) {
            EXPECT_DOUBLE_EQ(i.font.size, 7);
        }
    }
    EXPECT_EQ(ou("R-1234", d), std::make_pair(11, 12));
    EXPECT_EQ(ou("P-5678", d), std::make_pair(11, 37));
    EXPECT_EQ(ou("DURAND Paul", d), std::make_pair(13, 35));
    EXPECT_EQ(ou("10/01/2024", d), std::make_pair(17, 3));
    EXPECT_EQ(ou("11/01/2024", d), std::make_pair(18, 3));
    // The trailing space belongs to the printed text; without it the exact comparison would find
    // nothing.
    EXPECT_EQ(ou("SC 12 ", d), std::make_pair(17, 30));
    EXPECT_EQ(ou("X", d), std::make_pair(18, 49));
    EXPECT_EQ(ou("DE", d), std::make_pair(18, 72));
    EXPECT_EQ(ou(f.SSTotCoeff->caption(), d), std::make_pair(37, 27));
    // The total of the two acts: 28,92 + 6,00.
    EXPECT_EQ(ou("34,92", d), std::make_pair(38, 64));
    // The words come from the form's own conversion functions, so this checks where they are
    // printed and not how they are spelled.
    const QString mots = claims::EurosEnLettres(claims::MontantPourLettres(34.92));
    EXPECT_EQ(ou(mots, d), std::make_pair(40, 31));
    EXPECT_EQ(ou(f.SSNDatePaie->text(), d), std::make_pair(58, 23));
    for (const auto& i : items()) {
        if (i.text == QLatin1String("R-1234")) {
            EXPECT_DOUBLE_EQ(i.font.size, 10);
        }
    }
    // The shift of 30 used for this page must not remain in the shared state, where it could move
    // a later print.
    EXPECT_EQ(claims::EtatDesFeuillesSoins.Impression.DecalageVertical, 0);
    if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("printing")); !dossier.isEmpty())
        pageImage(sink.documents[0], 0, 60).save(dossier + QStringLiteral("/feuille-france.png"));
}

TEST_F(ImpressionFeuille, StruckLinesPackFromRow17AndOnlyTheActsLeaveTheRestOut) {
    // The loop digit completes the date, giving four acts from 10 to 13 January; index 1, struck
    // below, is the 11th.
    for (int k = 0; k < 4; ++k) acte(de(QStringLiteral("2024011%1").arg(k), "SC", "12", "28,92", "SC12"));
    preference5(false);
    FssN& f = feuilleReglee();
    f.SSNDesignation(1)->click();  // struck out
    f.SSNDatePaie->setText(QStringLiteral("01/01/2024"));
    f.FeuilleImprimee->setValue(1);
    services.expectMsgBox(QStringLiteral("Ok pour valider"), vbYes);
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    const int d = 2 * 240;
    // The struck act leaves no gap: the 12th moves up to row 18 and the 13th to row 19.
    EXPECT_EQ(ou("10/01/2024", d), std::make_pair(17, 1));
    EXPECT_FALSE(imprime("11/01/2024"));
    EXPECT_EQ(ou("12/01/2024", d), std::make_pair(18, 1));
    EXPECT_EQ(ou("13/01/2024", d), std::make_pair(19, 1));
    // The preparation set today's date; "Uniquement les Actes" prints neither it nor the numbers or name.
    EXPECT_EQ(f.SSNDatePaie->text(), "15/03/2024");
    for (const char* t : {"R-1234", "P-5678", "DURAND Paul", "15/03/2024"}) EXPECT_FALSE(imprime(t)) << t;
    for (const auto& i : items()) EXPECT_GE(i.y, d + 17 * 240) << i.text.toStdString();  // no message
    // Three acts remain out of four: 3 * 28,92 = 86,76.
    EXPECT_EQ(ou("86,76", d), std::make_pair(38, 64));
}

// The sheet is validated once printed: a form off the page, a printer that fails, and the print system
// that refuses the page (no default printer, as on a new user's account) each leave its acts without a
// letter and the window open, and say why; the page the print system refused is kept, and named.
TEST_F(ImpressionFeuille, ASheetThatDoesNotPrintIsNotValidatedAndSaysWhyAndWhereItIsKept) {
    const long long a = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    FssN& f = feuilleReglee();
    // Both sinks live only in this test, so the printer is handed back to the fixture's sink
    // before they go out of scope.
    FailingSinkFeuille panne;
    SystemPrinterSink systeme;
    const QString conserves = EtatChemins.CheminProgramme + QStringLiteral("\\Impression");
    // The kept file is named from the test clock to the second, so the path can be worked out
    // before anything is printed.
    const QString garde = conserves + QStringLiteral("\\Feuille de soins ") +
                          services.now().toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".pdf");
    setKeptPrintsFolder(conserves);
    // Stands in for the print system's refusal. This hook and the kept-prints folder are set
    // outside the fixture, so the test resets both itself after the loop.
    setPdfFilePrinter([](const QString&, int, QString* erreur) {
        *erreur = QStringLiteral("Aucune imprimante n'est choisie par défaut sur ce poste.");
        return false;
    });
    // The order of the cases matters: the last one leaves the kept file on disk, so a case
    // expecting no file cannot come after it. A top margin of 140 rows puts the form 33600 units
    // down.
    const struct {
        const char* cas;
        int margeHaute;
        Sink* imprimante;
        QString message;
        bool garde;
    } cas[] = {
        {"off the page", 140, &sink, QStringLiteral("place le formulaire hors de la page"), false},
        {"a printer that fails", 2, &panne,
         QStringLiteral("Erreur d'imprimante ! Le document « Feuille de soins » n'a pas été imprimé : papier\n") +
             claims::TexteFeuilleNonValidee(),
         false},
        {"no default printer", 2, &systeme,
         QStringLiteral("Erreur d'imprimante ! Le document « Feuille de soins » n'a pas été imprimé : Aucune "
                        "imprimante n'est choisie par défaut sur ce poste.\nIl est enregistré sous « ") +
             garde + QStringLiteral(" »."),
         true},
    };
    // One sheet serves the three cases, which works only because a failed print leaves it open and
    // unvalidated; that is why the question is expected again on each turn, followed by the
    // failure message.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        EtatFenetre.MargesImpression[6] = c.margeHaute;
        printer().setSink(c.imprimante);
        services.expectMsgBox(QStringLiteral("Ok pour valider"), vbYes);
        services.expectMsgBox(c.message);
        f.cmdImprimer->click();
        EXPECT_TRUE(services.verify());
        EXPECT_FALSE(printer().hasDocument());
        EXPECT_EQ(lettreActe(a), QString());
        EXPECT_FALSE(valideActe(a));
        EXPECT_EQ(f.SSNValidation->caption(), QString());
        EXPECT_TRUE(f.cmdValiderActe->enabled());
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(QFile::exists(platform::fs::nativePath(garde)), c.garde);
    }
    setPdfFilePrinter({});
    setKeptPrintsFolder(QString());
    // The off-the-page case used this recording sink too, and still no document reached it.
    EXPECT_TRUE(sink.documents.empty());

    // Printed: then validated, once.
    printer().setSink(&sink);
    services.expectMsgBox(QStringLiteral("Ok pour valider"), vbYes);
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(lettreActe(a), QStringLiteral("A"));
    EXPECT_EQ(f.SSNValidation->caption(), QStringLiteral("VALIDATION"));
    // Printed again: no other letter.
    f.cmdImprimer->click();
    EXPECT_EQ(sink.documents.size(), 2u);
    EXPECT_EQ(lettreActe(a), QStringLiteral("A"));

    // No font row: the printer's current font, and the sheet still prints.
    {
        Database imp(common::BasesPoste::Impression());
        imp.execute(QStringLiteral("delete from Imprime"));
    }
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 3u);
    EXPECT_EQ(ou("10/01/2024", 2 * 240, 2), std::make_pair(17, 3));
}

TEST_F(ImpressionFeuille, APositionFileThatCannotBeOpenedIsTriedAFewTimesThenCountsZero) {
    ecritPosFss(QStringLiteral("30"));
    EXPECT_EQ(LitDecalagePosFss(QStringLiteral("01")), 30);
    ecritPosFss(QString());
    // A file that opens but holds an empty value gives no value at all, which is distinct from the
    // 0 returned when the file cannot be opened.
    EXPECT_EQ(LitDecalagePosFss(QStringLiteral("01")), std::nullopt);
    // A name that no read can open (as a file held by another workstation): a few tries, then 0.
    QFile::remove(posFss());
    // A directory under the file's name makes the open fail. The file has to be removed first,
    // since mkpath cannot create a directory where a file stands.
    ASSERT_TRUE(QDir().mkpath(posFss()));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(LitDecalagePosFss(QStringLiteral("01")), 0);
    EXPECT_LT(t.elapsed(), 2000);
    // TearDown removes only a file, so the directory has to go here or it would block the position
    // file of later tests.
    QDir().rmdir(posFss());
}

TEST_F(ImpressionFeuille, TheMonacoFormTotalsByFamilyGroupInLandscape) {
    acte(de("20240110", "D", "1", "10,00", "D3"));      // family 0
    acte(de("20240111", "SC", "2", "20,00", "SC5"));    // family 3: care
    acte(de("20240112", "SPR", "50", "100", "IC67"));   // family 7: prosthesis
    acte(de("20240113", "SC", "12", "28,92", "SC12"));  // struck out
    FssN& f = feuilleReglee();
    f.SSNDesignation(3)->click();
    f.Monaco->setValue(1);
    executeSql(
        QStringLiteral("Param.MDB"),
        QStringLiteral("update Praticien set Titre = 'Dr', Nom = 'MARTIN', Prenom = 'Jean' where codeprat = '01'"));
    services.expectMsgBox(QStringLiteral("Ok pour valider"), vbYes);
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].orientation, vbPRORLandscape);
    const int d = 2 * 240;
    // Two spaces separate the title from the name, and the comparison is exact.
    EXPECT_EQ(ou("Dr  MARTIN", d), std::make_pair(0, 32));
    EXPECT_EQ(ou("Jean", d), std::make_pair(1, 32));
    EXPECT_EQ(ou("10/01/2024", d), std::make_pair(10, 5));
    EXPECT_EQ(ou("12/01/2024", d), std::make_pair(12, 5));
    EXPECT_FALSE(imprime("13/01/2024"));
    // Families 0 and 3 share one total, 10,00 + 20,00, while family 7 has its own column with
    // 100,00. Had the struck act counted, this would read 58,92.
    EXPECT_EQ(ou("30,00", d), std::make_pair(30, 19));
    EXPECT_EQ(ou("100,00", d), std::make_pair(30, 42));
    EXPECT_EQ(ou("02", d), std::make_pair(33, 22));
    EXPECT_EQ(ou("01", d), std::make_pair(34, 22));
    EXPECT_EQ(ou("50", d), std::make_pair(33, 43));

    // The French sheet after it goes back to portrait.
    f.Monaco->setValue(0);
    // No question is expected, the sheet being validated already; the page must not inherit the
    // landscape of the one before.
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 2u);
    EXPECT_EQ(sink.documents[1].orientation, vbPRORPortrait);
}

TEST_F(ImpressionFeuille, ADuplicatePrintsAtOnceWithTheDateOfItsLastAct) {
    // Two validated acts are given the letter C directly in the database, the later date being
    // inserted first; the third act has no letter and stays outside the duplicate.
    ActeFeuille a = de("20240105", "SC", "12", "28,92", "SC12");
    a.valide = true;
    const long long n = acte(a);
    a.date = QStringLiteral("20240104");
    const long long m = acte(a);
    executeSql(QStringLiteral("Actes.mdb"),
               QStringLiteral("update Actes set retienlettress = 'C' where NumActe in (?, ?)"), {n, m});
    acte(de("20240110", "D", "3", "6,00", "D3"));
    FssN& f = feuilleReglee();
    f.cmdDuplicata->click();
    // Typed in lower case while the stored letter is a capital; the duplicate must still be found.
    form<DuplFssN>().LettressN->setText(QStringLiteral("c"));
    ASSERT_EQ(f.SSNValidation->caption(), "DUPLICATA");
    ASSERT_EQ(claims::EtatDesFeuillesSoins.DuplicataEnCours, 1);
    f.SSNDesignation(0)->click();  // struck: the preparation runs, the duplicate keeps its date
    f.cmdImprimer->click();
    ASSERT_EQ(sink.documents.size(), 1u);
    // On an ordinary sheet the preparation puts today's date here, as the struck-lines test shows;
    // a duplicate keeps the date of its last act.
    EXPECT_EQ(f.SSNDatePaie->text(), "05/01/2024");
    EXPECT_EQ(ou("05/01/2024", 2 * 240), std::make_pair(17, 1));
    EXPECT_FALSE(imprime("04/01/2024"));
    // A duplicate takes no new letter, and the flag for a duplicate in progress is back to 0 once
    // the page is printed.
    EXPECT_EQ(lettreSS(patient), "");
    EXPECT_EQ(claims::EtatDesFeuillesSoins.DuplicataEnCours, 0);
    EXPECT_TRUE(services.shownBoxes().empty());
}

}  // namespace
