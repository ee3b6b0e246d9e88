// The care sheet, the executed-agreement sheet and the prior-agreement request printed from their data
// alone: no window, no database, the settings given. The pages are those the windows print
// (ImpressionFeuilleTest, ImpressionEntenteTest): every field at the same row and column.
#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/ScriptedServices.h"
#include "claims/socle/Etat.h"
#include "claims/feuilles/FeuilleSoins.h"

#include <gtest/gtest.h>
#include <set>

using claims::EurosEnLettres;
using claims::MontantPourLettres;
using common::EtatFenetre;

using namespace platform::print;

namespace impressiondonnees {

// Feeds hand-filled structures and settings to the four print functions and reads back what a
// recording sink kept. Positions are in twips: a row is 240, a column 144, and the vertical offset
// passed in the settings is taken off before a row is compared. The printer, the interface
// services, EtatFenetre and EtatDesFeuillesSoins are shared by the whole program, so SetUp puts
// them in a known state and TearDown detaches what belongs to the test. A test that prints twice
// must empty sink.documents in between, because the lookups read the first document.
class ImpressionDonnees : public ::testing::Test {
protected:
    RecordingSink sink;
    FixedFontMetrics fixe;
    platform::ui::ScriptedServices services;
    void SetUp() override {
        // Turns a failure reported by the scripted services into a test failure instead of leaving
        // it unnoticed.
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        // Fixes the clock, since a print can fill in the day's date: the second care sheet below
        // expects 15/03/2024 from here.
        services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        platform::ui::setServices(&services);
        // Drops any document an earlier test left open before the new sink is attached, so that
        // its items cannot end up in this test's recording.
        printer().killDoc();
        printer().setSink(&sink);
        printer().setFontMetrics(&fixe);
        EtatFenetre.MargesImpression = {};
        EtatFenetre.MargesImpression[15] = 10;  // taillenormalFSS
        EtatFenetre.MargesImpression[16] = 7;   // tailleCondenseFSS
        claims::EtatDesFeuillesSoins.DuplicataEnCours = 0;
    }
    // The sink, the metrics and the services are members of the fixture, so the shared printer and
    // services must let go of them before they are destroyed. Orientation goes back to portrait
    // because the Monaco form leaves a landscape job behind.
    void TearDown() override {
        printer().killDoc();
        printer().setSink(nullptr);
        printer().setFontMetrics(nullptr);
        printer().setOrientation(vbPRORPortrait);
        EtatFenetre.MargesImpression = {};
        platform::ui::setServices(nullptr);
    }
    // The care sheets' settings: MargeHSS 2 and the position file's 30 twips, the message, the X-ray numbers.
    static claims::ReglagesImpressionFeuille reglages(bool message) {
        claims::ReglagesImpressionFeuille r;
        // Gives 510 twips, the same sum as the tests' d. A field on row 11 is therefore expected
        // at 510 + 11 * 240 = 3150.
        r.decalage = 2 * 240 + 30;
        r.message = message;
        r.praticienTrouve = true;
        r.message6 = QStringLiteral("Dr Martin\r\nChirurgien-dentiste");
        r.noradio = QStringLiteral("R-1234");
        r.noradiopano = QStringLiteral("P-5678");
        r.titre = QStringLiteral("Dr");
        r.nom = QStringLiteral("MARTIN");
        r.prenom = QStringLiteral("Jean");
        return r;
    }
    // The defaults are chosen to add up: 28,92 here plus the 6,00 of the second act make the 34,92
    // given as the total of the care sheet.
    static claims::LigneFeuilleImprimee ligne(const char* date, const char* designation, const char* famille = "4",
                                              const char* montant = "28,92", const char* coef = "12") {
        claims::LigneFeuilleImprimee l;
        l.date = QString::fromUtf8(date);
        l.dent = QStringLiteral("16");
        l.designation = QString::fromUtf8(designation);
        l.famille = QString::fromUtf8(famille);
        // The amount is dereferenced without a check, so it must be a text that reads as a
        // currency, with a decimal comma as in "28,92".
        l.montant = *platform::Variant(QString::fromUtf8(montant)).tryCurrency();
        l.coefficient = QString::fromUtf8(coef);
        return l;
    }
    // First page of a job, or an empty list when nothing was printed, so that a lookup fails its
    // comparison rather than reading out of range. The reference points into sink.documents and
    // dies when that is cleared.
    const std::vector<PrintItem>& items(std::size_t doc = 0) {
        static const std::vector<PrintItem> vide;
        if (sink.documents.size() <= doc || sink.documents[doc].pages.empty()) return vide;
        return sink.documents[doc].pages[0].items;
    }
    // Row and column of the first item whose text is exactly t, {-1, -1} when there is none. With
    // d = 510, y = 4590 gives (4590 - 510) / 240 = row 17. Rounding goes to the nearest row, so a
    // difference under 120 twips does not show here.
    std::pair<int, int> ou(const QString& t, int d) {
        for (const auto& i : items())
            if (i.text == t) return {int(std::lround((i.y - d) / 240.0)), int(std::lround(i.x / 144.0))};
        return {-1, -1};
    }
    // Returns a pointer into the recorded page, null when the text is absent. It must not be kept
    // across sink.documents.clear().
    const PrintItem* item(const QString& t) {
        for (const auto& i : items())
            if (i.text == t) return &i;
        return nullptr;
    }
};

TEST_F(ImpressionDonnees, TheCareSheetFromItsDataPlacesEveryFieldAsTheWindowDoes) {
    const int d = 2 * 240 + 30;
    claims::FeuilleSoinsImprimee f;
    f.lignes = {ligne("10/01/2024", "SC 12 "), ligne("11/01/2024", "D 3 ", "0", "6,00", "3")};
    // This mark is what puts the "X" at row 18, column 49; the first act has none, so a single X
    // is expected.
    f.lignes[1].rno = true;
    f.lignes[1].depassement = QStringLiteral("DE");
    f.nomPatient = QStringLiteral("DURAND Paul");
    f.totalCoefficients = QStringLiteral(" SC12 D3");
    // Raw currency counts ten-thousandths: 349200 is 34,92.
    f.total = platform::Currency::fromRaw(349200);
    f.datePaie = QStringLiteral("20/03/2024");
    ASSERT_TRUE(claims::ImprimeFeuilleSoins(f, reglages(true)));
    ASSERT_EQ(sink.documents.size(), 1u);
    const struct {
        const char* texte;
        int ligne, colonne;
    } attendus[] = {{"Dr Martin", 2, 38},    {"Chirurgien-dentiste", 3, 38},
                    {"R-1234", 11, 12},      {"P-5678", 11, 37},
                    {"DURAND Paul", 13, 35}, {"10/01/2024", 17, 3},
                    {"11/01/2024", 18, 3},   {"SC 12 ", 17, 30},
                    {"X", 18, 49},           {"DE", 18, 72},
                    {" SC12 D3", 37, 27},    {"34,92", 38, 64},
                    {"20/03/2024", 58, 23}};
    // Texts are compared whole, spaces included: "SC 12 " keeps its trailing space and " SC12 D3"
    // its leading one on this sheet.
    for (const auto& a : attendus)
        EXPECT_EQ(ou(QString::fromUtf8(a.texte), d), std::make_pair(a.ligne, a.colonne)) << a.texte;
    EXPECT_EQ(ou(EurosEnLettres(MontantPourLettres(34.92)), d), std::make_pair(40, 31));
    // The practitioner's message uses the condensed size, MargesImpression[16], and the numbers
    // the normal one, MargesImpression[15].
    EXPECT_DOUBLE_EQ(item(QStringLiteral("Dr Martin"))->font.size, 7);
    EXPECT_DOUBLE_EQ(item(QStringLiteral("R-1234"))->font.size, 10);

    // A line taken out: the others pack from row 17 at column 1, the date and words are refreshed for
    // the caller; "only the acts" leaves out the numbers, the name and the date.
    sink.documents.clear();
    // Inserted between the two acts rather than at the end, so that the act of 11/01 would land on
    // row 19 if the struck line kept its place. It is expected on row 18.
    f.lignes.insert(f.lignes.begin() + 1, ligne("12/01/2024", "SC 12 "));
    f.lignes[1].barree = true;
    f.actesSeuls = true;
    ASSERT_TRUE(claims::ImprimeFeuilleSoins(f, reglages(false)));
    EXPECT_EQ(ou(QStringLiteral("10/01/2024"), d), std::make_pair(17, 1));
    EXPECT_EQ(ou(QStringLiteral("11/01/2024"), d), std::make_pair(18, 1));
    EXPECT_EQ(item(QStringLiteral("12/01/2024")), nullptr);
    // The sheet still held 20/03/2024 from the first print; the call replaces it in the caller's
    // structure with the clock's date, although "only the acts" keeps it off the page.
    EXPECT_EQ(f.datePaie, "15/03/2024");
    EXPECT_EQ(f.totalLettresEuro, EurosEnLettres(MontantPourLettres(34.92)).trimmed());
    // 34.92 * 6.55957 = 229.06 francs, the amount whose words are expected.
    EXPECT_EQ(f.totalLettresFrancs, claims::FrancsEnLettres(MontantPourLettres(229.06)).trimmed());  // 34,92 EUR
    // The message is missing because the settings ask for none, the other three because of
    // actesSeuls.
    for (const char* t : {"R-1234", "DURAND Paul", "15/03/2024", "Dr Martin"}) EXPECT_EQ(item(t), nullptr) << t;
}

TEST_F(ImpressionDonnees, TheMonacoFormFromItsDataTotalsByFamilyGroupInLandscape) {
    const int d = 2 * 240 + 30;
    claims::FeuilleSoinsImprimee f;
    // Families 0 and 3 fall in one group, 10 + 20 = 30,00 at column 19, and family 7 in another,
    // 100,00 at column 42. The last act, 28,92 by default, is struck out below and enters neither
    // the lines nor the sums.
    f.lignes = {ligne("10/01/2024", "D 1 ", "0", "10,00", "1"), ligne("11/01/2024", "SC 2 ", "3", "20,00", "2"),
                ligne("12/01/2024", "SPR 50 ", "7", "100", "50"), ligne("13/01/2024", "SC 12 ")};
    f.lignes[3].barree = true;
    f.total = platform::Currency::fromUnits(130);
    ASSERT_TRUE(claims::ImprimeFeuilleSoinsMonaco(f, reglages(false)));
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].orientation, vbPRORLandscape);
    const struct {
        // Title and name are joined by two spaces. Coefficients are padded to two digits: the 2 of
        // family 3 becomes "02" on row 33 and the 1 of family 0 "01" on row 34.
        const char* texte;
        int ligne, colonne;
    } attendus[] = {{"Dr  MARTIN", 0, 32}, {"Jean", 1, 32},   {"10/01/2024", 10, 5},
                    {"12/01/2024", 12, 5}, {"30,00", 30, 19}, {"100,00", 30, 42},
                    {"02", 33, 22},        {"01", 34, 22},    {"50", 33, 43}};
    for (const auto& a : attendus)
        EXPECT_EQ(ou(QString::fromUtf8(a.texte), d), std::make_pair(a.ligne, a.colonne)) << a.texte;
    EXPECT_EQ(item(QStringLiteral("13/01/2024")), nullptr);
}

TEST_F(ImpressionDonnees, TheExecutedAgreementFromItsDataPacksItsLinesFromRow44) {
    const int d = 2 * 240 + 30;
    EtatFenetre.MargesImpression[6] = 2;
    claims::EntenteExecuteeImprimee f;
    f.nomPrenom = QStringLiteral("DURAND  Paul");
    // Nine lines of which 0, 3 and 8 are filled: the gaps must be closed, giving rows 44, 45 and
    // 46 and not 44, 47 and 52.
    f.lignes.resize(9);
    auto remplit = [&](int i, const char* date, const char* designation) {
        f.lignes[std::size_t(i)].date = QString::fromUtf8(date);
        // The tooth follows the line's index, not its printed row: index 3 gives "34", found on
        // row 45.
        f.lignes[std::size_t(i)].dent = QStringLiteral("3%1").arg(i + 1);
        f.lignes[std::size_t(i)].designation = QString::fromUtf8(designation);
    };
    remplit(0, "10/01/2024", "TO90");
    remplit(3, "11/01/2024", "TO45");
    remplit(8, "12/01/2024", "SC12");
    f.lignes[3].rno = true;
    f.lignes[3].at = QStringLiteral("O");
    f.lignes[8].ald = QStringLiteral("O");
    f.lignes[0].depassement = QStringLiteral("ED");
    // The leading space is trimmed on this sheet, unlike on the care sheet: "TO135 SC12" is looked
    // up below.
    f.totalCoefficients = QStringLiteral(" TO135 SC12");
    f.total = platform::Currency::fromUnits(320);
    f.datePaie = QStringLiteral("20/03/2024");
    ASSERT_TRUE(claims::ImprimeEntenteExecutee(f, reglages(true)));
    ASSERT_EQ(sink.documents.size(), 1u);
    // The header unshifted, the lines and totals 100 twips lower.
    EXPECT_EQ(ou(QStringLiteral("Dr Martin"), d), std::make_pair(2, 38));
    EXPECT_EQ(ou(QStringLiteral("R-1234"), d), std::make_pair(11, 12));
    EXPECT_EQ(ou(QStringLiteral("DURAND  Paul"), d), std::make_pair(13, 35));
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
        EXPECT_EQ(ou(QString::fromUtf8(a.texte), d + 100), std::make_pair(a.ligne, a.colonne)) << a.texte;
    EXPECT_EQ(ou(EurosEnLettres(MontantPourLettres(320)).trimmed(), d + 100), std::make_pair(56, 31));
    // The shift is shared state that outlives the call; left at 100 it would carry over into
    // whatever is printed next.
    EXPECT_EQ(claims::EtatDesFeuillesSoins.Impression.DecalageVertical, 0);

    // A duplicate's untouched date and "only the acts": no date, no numbers, no name.
    sink.documents.clear();
    f.datePaie.clear();
    f.actesSeuls = true;
    ASSERT_TRUE(claims::ImprimeEntenteExecutee(f, reglages(false)));
    for (const char* t : {"R-1234", "DURAND  Paul", "20/03/2024"}) EXPECT_EQ(item(t), nullptr) << t;
    EXPECT_EQ(ou(QStringLiteral("10/01/2024"), d + 100), std::make_pair(44, 2));
}

TEST_F(ImpressionDonnees, ThePriorAgreementFromItsDataPlacesItsBoxesAndRecordsItsProsthesisTexts) {
    EtatFenetre.MargesImpression[9] = 3;  // MargeHPth
    const int d = 3 * 240 + 120;
    claims::ReglagesImpressionEntente r;
    r.decalage = d;
    // Moves the date at the foot by two rows: 58, plus one for the single observation line, plus
    // 2, gives row 61.
    r.decalageDate = 2;
    claims::EntentePrealableImprimee f;
    f.NbrDemande = QStringLiteral("1");
    f.CotTotal = QStringLiteral("SPR 50 ");
    f.DateProp = QStringLiteral("15/03/2024");
    f.nompren = QStringLiteral("DURAND  Paul");
    f.DateNais = QStringLiteral("15/06/1980");
    f.XR = f.XAld = f.X1 = f.XHaut = f.XBas = true;
    f.FormulePth = {QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")};
    // The spaces around the teeth are there to be trimmed, both on the page ("11 12" at row 41)
    // and in the returned DentsPRH.
    f.Dent1 = QStringLiteral(" 11 12 ");
    f.Coeff1 = QStringLiteral("60");
    f.Dent4 = QStringLiteral("14");
    f.Motif1 = {QStringLiteral("fracture"), QString()};
    f.Nature = QStringLiteral("inlay");
    f.observation = QStringLiteral("Une ligne");
    const auto textes = claims::ImprimeEntentePrealable(f, r);
    // The result is tested before it is dereferenced: it is empty when the print fails, and
    // otherwise carries texts for the caller to record.
    ASSERT_TRUE(textes);
    ASSERT_EQ(sink.documents.size(), 1u);
    const struct {
        const char* texte;
        int ligne, colonne;
    } attendus[] = {{"1", 9, 2},       {"SPR 50", 16, 20},  {"DURAND  Paul", 31, 28}, {"15/06/1980", 32, 18},
                    {"11 12", 41, 25}, {"60", 41, 67},      {"14", 44, 34},           {"fracture", 47, 15},
                    {"inlay", 52, 8},  {"Une ligne", 58, 3}};
    for (const auto& a : attendus)
        EXPECT_EQ(ou(QString::fromUtf8(a.texte), d), std::make_pair(a.ligne, a.colonne)) << a.texte;
    // The proposal date at row 18, today's date below the observation lowered by the date offset.
    std::set<std::pair<int, int>> dates;
    // The same date is printed twice, so ou would find just one of them. Column 58 identifies the
    // lower one, whose extra 50 twips are taken off before its row is worked out.
    for (const auto& i : items())
        if (i.text == QLatin1String("15/03/2024"))
            dates.insert({int(std::lround((i.y - d - (i.x == 58 * 144 ? 50 : 0)) / 240.0)), int(i.x / 144)});
    EXPECT_EQ(dates, (std::set<std::pair<int, int>>{{18, 20}, {61, 58}}));
    std::set<std::pair<int, int>> croix;
    for (const auto& i : items())
        if (i.text == QLatin1String("X")) croix.insert({int(std::lround((i.y - d) / 240.0)), int(i.x / 144)});
    // Five boxes are set and five places expected; comparing the whole set also catches a cross
    // printed for a box left unset.
    EXPECT_EQ(croix, (std::set<std::pair<int, int>>{{12, 53}, {14, 68}, {41, 21}, {43, 41}, {43, 51}}));
    EXPECT_EQ(item(QStringLiteral("f0"))->font.name, "symbol");
    EXPECT_EQ(ou(QStringLiteral("f3"), d + 100), std::make_pair(37, 30));
    EXPECT_EQ(textes->DentsPRH, "11 12");
    // Built from the two arch boxes, upper then lower, joined without a space.
    EXPECT_EQ(textes->ArcadesPBM, "HautBas");
    EXPECT_EQ(textes->DentsCPouDM, "14");

    // Preference 1: no dental formula.
    sink.documents.clear();
    r.sansFormule = true;
    ASSERT_TRUE(claims::ImprimeEntentePrealable(f, r));
    EXPECT_EQ(item(QStringLiteral("f0")), nullptr);
}

}  // namespace impressiondonnees
