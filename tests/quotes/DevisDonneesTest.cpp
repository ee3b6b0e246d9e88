// The quotes' data: numbers, lines and their numbering, sub-totals, the reopened line, the header,
// the refund estimate and the stock comments.
#include "tests/support/Construction.h"
#include "DevisFixture.h"
#include "common/textes/Montants.h"
#include "quotes/OuvertureDevis.h"

#include <QProcess>

namespace Bases = common::Bases;
using quotes::AjouteLigneDevis;
using quotes::ContenuDevis;
using quotes::EnregistreEnTeteDevis;
using quotes::FormateNumDevis;
using quotes::InsereLigneDevis;
using quotes::InsereSousTotalDevis;
using quotes::LigneDevis;
using quotes::LitCommentaireDevis;
using quotes::LitDevis;
using quotes::LitEnTeteDevis;
using quotes::LitNumerosDevis;
using quotes::ModifieLigneDevis;
using quotes::NumeroDevisDuCommentaire;
using quotes::SaisieLigneDevis;
using quotes::SupprimeLigneDevis;

using namespace quotestest;

namespace {
// Whole euros only. Amounts with cents go through Currency::fromRaw, whose unit is a
// ten-thousandth of a euro: fromRaw(125000) is 12,50.
platform::Currency euros(long long unites) { return platform::Currency::fromUnits(unites); }
}  // namespace

// The rounding works on the decimal value as written, not on its binary approximation. 2.675 is
// held as slightly less than 2.675 and must still give "2,68", and 0.125 and -0.125 both move away
// from zero. A value that rounds to nothing loses its minus sign: -0.001 gives "0,00". No
// thousands separator is written.
TEST(DevisMontants, TwoDecimalsWithTheCommaHalvesAwayFromZero) {
    const std::vector<std::pair<double, QString>> cas{{12.5, "12,50"},       {0.125, "0,13"},  {2.675, "2,68"},
                                                      {-0.125, "-0,13"},     {-0.001, "0,00"}, {19.75, "19,75"},
                                                      {1e6 / 3, "333333,33"}};
    for (const auto& [v, attendu] : cas) EXPECT_EQ(quotes::FormateMontantDevis(v), attendu) << v;
    // Two digits at least, padded with a zero, and no truncation from 100 on. The padded text is
    // what the number list and the header row hold.
    EXPECT_EQ(FormateNumDevis(1), "01");
    EXPECT_EQ(FormateNumDevis(12), "12");
    EXPECT_EQ(FormateNumDevis(100), "100");
}

// The fee is unit amount times quantity, the base is unit base times refunded quantity, and the
// patient keeps the fee less 70 % of the base. First row: 2 x 50 = 100, 1 x 30 = 30, then 100 - 21
// = 79. Only that last figure is rounded to the cent, and it may be negative: fee 0 with base 30
// gives -21.
TEST(DevisMontants, LineValuesAreExactAndWhatThePatientKeepsIsToTheCent) {
    using platform::Currency;
    // The expected values are text, so that a stray digit in an exact amount shows up. In "49.995"
    // the half cent must survive, which a comparison rounded to the cent would hide.
    struct Cas {
        double qf, qr;
        long long montant, base;  // cents
        const char *h, *b, *r;
    };
    const std::vector<Cas> cas{
        {2, 1, 5000, 3000, "100", "30", "79"},              // Nb 2, 1 refunded: base 30, not 60
        {2, 2, 5000, 3000, "100", "60", "58"},
        {1, 1, 0, 3000, "0", "30", "-21"},                  // no unit amount: fee 0
        {1, 1, 1250, 1050, "12.5", "10.5", "5.15"},
        {1.5, 1, 3333, 0, "49.995", "0", "50"},             // the fee kept exact, the rest to the cent
        {1, 1, 100, 5, "1", "0.05", "0.97"},                // 0,965: halves away from zero
        {1, 1, 0, 5, "0", "0.05", "-0.04"},                 // -0,035
        {999, 999, 9999999, 9999999, "99899990.01", "99899990.01", "29969997"},
    };
    for (const Cas& c : cas) {
        // The table is in cents and the raw unit is a hundredth of a cent, hence the factor 100:
        // 5000 cents become raw 500000, which is 50 euros.
        const quotes::ValeursLigneDevis v =
            quotes::CalculeLigneDevis(c.qf, c.qr, Currency::fromRaw(c.montant * 100), Currency::fromRaw(c.base * 100));
        EXPECT_EQ(v.honoraire.toPlainText(), c.h) << c.qf << " x " << c.montant;
        EXPECT_EQ(v.basess.toPlainText(), c.b) << c.qf << " x " << c.montant;
        EXPECT_EQ(v.restacharg.toPlainText(), c.r) << c.qf << " x " << c.montant;
    }
}

// The text must be a quote's creation comment as well as hold a number: "Contrôle n°12" gives
// nothing although digits follow the sign. Leading zeros are dropped, so "n°07" is quote 7, and
// three digits are read whole.
TEST(DevisMontants, CreationCommentGivesTheDigitsAfterTheNumberSign) {
    EXPECT_EQ(NumeroDevisDuCommentaire("Création DEVIS n°100"), 100);
    EXPECT_EQ(NumeroDevisDuCommentaire("Création DEVIS n°07"), 7);
    EXPECT_EQ(NumeroDevisDuCommentaire("Création DEVIS n°3"), 3);
    EXPECT_FALSE(NumeroDevisDuCommentaire("Création DEVIS"));
    EXPECT_FALSE(NumeroDevisDuCommentaire("Contrôle n°12"));
}

TEST_F(DevisDonnees, NumberListHoldsTheQuotesThenTheProposal) {
    // A patient without any quote line is still offered "01", so the list is not empty and a first
    // quote can be opened.
    EXPECT_EQ(LitNumerosDevis(7).liste, QStringList{"01"});
    ligne(7, 1, 2, "a", 1, 0);
    ligne(7, 2, 2, "a", 1, 0);
    ligne(7, 5, 2, "a", 1, 0);
    ligne(7, 5, 3, "b", 1, 0);
    ligne(8, 9, 2, "other patient", 1, 0);
    // The proposal is the largest number plus one, 5 + 1 = 6. The gaps 3 and 4 are not offered
    // again, quote 5 appears once despite its two lines, and quote 9 of patient 8 has no effect.
    const quotes::NumerosDevis n = LitNumerosDevis(7);
    EXPECT_EQ(n.liste, (QStringList{"01", "02", "05", "06"}));
    EXPECT_EQ(n.proposition, "06");
    // A typed number is accepted only as the exact text of a list entry: "05" passes while "5"
    // does not, even though both name the same quote.
    for (const auto& [t, ok] : std::vector<std::pair<QString, bool>>{{"3", false},
                                                                     {"03", false},
                                                                     {"5", false},
                                                                     {"05", true},
                                                                     {"06", true},
                                                                     {"07", false},
                                                                     {"abc", false},
                                                                     {"", false}})
        EXPECT_EQ(quotes::NumeroDevisAccepte(t, n.liste), ok) << t.toStdString();
    // Past 99 the maximum must be taken on the numbers and not on the padded texts, and the
    // proposal widens to three digits.
    ligne(7, 99, 2, "a", 1, 0);
    EXPECT_EQ(LitNumerosDevis(7).proposition, "100");
}

TEST_F(DevisDonnees, LinesAreNumberedFromTheTableAndInsertionRenumbers) {
    // In order: code, label, key letter, coefficient, quantity as text, quantity billed, quantity
    // refunded, unit fee and unit base.
    SaisieLigneDevis s{"HBLD", "Couronne", "SPR", "50", "1", 1, 1, euros(100), euros(60)};
    // An empty quote counts 1 as its largest line number, so the first line added is numbered 2.
    // The returned value is the number really given.
    EXPECT_EQ(AjouteLigneDevis(testsupport::NumeroPatientTest(7), 1, s, "20240315"), 2);
    EXPECT_EQ(AjouteLigneDevis(testsupport::NumeroPatientTest(7), 1, s, "20240315"), 3);
    // Another workstation added line 4 meanwhile: the next one is 5, never a second 4.
    ligne(7, 1, 4, "autre poste", 10, 0);
    EXPECT_EQ(AjouteLigneDevis(testsupport::NumeroPatientTest(7), 1, s, "20240315"), 5);
    s.libelle = "Inséré";
    // The new line takes the number of the line it is put before, and that line and the ones after
    // it move up by one. Here old 3, 4 and 5 become 4, 5 and 6, so "autre poste" is found at 5.
    ASSERT_TRUE(InsereLigneDevis(testsupport::NumeroPatientTest(7), 1, lue(7, 1, 3), s, "20240315"));
    const ContenuDevis c = LitDevis(7, 1);
    ASSERT_EQ(c.lignes.size(), 5u);
    EXPECT_EQ(numeros(7, 1), (std::vector<long long>{2, 3, 4, 5, 6}));
    EXPECT_EQ(c.lignes[1].Nature2, "Inséré");
    EXPECT_EQ(c.lignes[2].Nature2, "Couronne");
    EXPECT_EQ(c.lignes[3].Nature2, "autre poste");
    EXPECT_EQ(c.NumDevMax, 6);
    // A line deleted meanwhile: nothing written, no renumbering.
    const LigneDevis quatre = lue(7, 1, 4);
    ASSERT_TRUE(SupprimeLigneDevis(testsupport::NumeroPatientTest(7), 1, quatre));
    EXPECT_FALSE(InsereLigneDevis(testsupport::NumeroPatientTest(7), 1, quatre, s, "20240315"));
    EXPECT_FALSE(ModifieLigneDevis(testsupport::NumeroPatientTest(7), 1, quatre, s, "20240315"));
    EXPECT_FALSE(InsereSousTotalDevis(testsupport::NumeroPatientTest(7), 1, quatre, "20240315"));
    EXPECT_FALSE(SupprimeLigneDevis(testsupport::NumeroPatientTest(7), 1, quatre));
    EXPECT_EQ(numeros(7, 1), (std::vector<long long>{2, 3, 5, 6}));
}

// Each operation on an existing line receives the line as it was read and works only if the table
// still holds it unchanged at that number. Two ways to go stale are tried: b keeps its number but
// its fee changes from 20 to 25, and c keeps its content but its number goes from 4 to 5.
TEST_F(DevisDonnees, ALineChangedOrMovedSinceItWasReadIsNeitherWrittenNorDeleted) {
    ligne(7, 1, 2, "a", 10, 0);
    ligne(7, 1, 3, "b", 20, 0);
    ligne(7, 1, 4, "c", 30, 0);
    SaisieLigneDevis s{"HBLD", "Ici", "SPR", "50", "1", 1, 1, euros(100), euros(60)};
    // Both copies are taken before the changes below. Reading them later would give current lines,
    // and the refusals would not be exercised.
    const LigneDevis b = lue(7, 1, 3), c = lue(7, 1, 4);
    // Another workstation rewrites b and inserts before c (c moves to 5).
    executeSql(Bases::Devis(), "update Devis set honoraire = 25 where NumLigneDevis = 3");
    // This insertion succeeds because c itself is still unchanged at 4; the rewritten b above it
    // does not matter. Afterwards number 4 holds "Ici", so the old copy of c no longer matches
    // what is stored there.
    ASSERT_TRUE(InsereLigneDevis(testsupport::NumeroPatientTest(7), 1, c, s, "20240315"));
    const auto stockees = [] {
        QStringList l;
        for (const LigneDevis& x : LitDevis(7, 1).lignes) l << x.Nature2 + '|' + x.honoraire;
        return l;
    };
    // Taken after the other workstation's changes and before the refused calls, so that the
    // comparison after the loop proves that none of the eight calls left a partial write or a
    // renumbering.
    const QStringList avant = stockees();
    for (const LigneDevis& perimee : {b, c}) {
        EXPECT_FALSE(ModifieLigneDevis(testsupport::NumeroPatientTest(7), 1, perimee, s, "20240316"));
        EXPECT_FALSE(InsereLigneDevis(testsupport::NumeroPatientTest(7), 1, perimee, s, "20240316"));
        EXPECT_FALSE(InsereSousTotalDevis(testsupport::NumeroPatientTest(7), 1, perimee, "20240316"));
        EXPECT_FALSE(SupprimeLigneDevis(testsupport::NumeroPatientTest(7), 1, perimee));
    }
    EXPECT_EQ(stockees(), avant);
    EXPECT_EQ(avant, (QStringList{"a|10", "b|25", "Ici|100", "c|30"}));
    // Read again, the moved line is written by its key, at its new place.
    ASSERT_TRUE(ModifieLigneDevis(testsupport::NumeroPatientTest(7), 1, lue(7, 1, 5), s, "20240316"));
    EXPECT_EQ(stockees(), (QStringList{"a|10", "b|25", "Ici|100", "Ici|100"}));
    EXPECT_EQ(numeros(7, 1), (std::vector<long long>{2, 3, 4, 5}));
}

TEST_F(DevisDonnees, SubTotalsHoldTheLinesSinceThePreviousOne) {
    ligne(7, 1, 2, "a", 12.5, 0);
    ligne(7, 1, 3, "b", 7.25, 0);
    // The sum is written when the sub-total is made: 12,5 + 7,25 = 19,75, stored as an ordinary
    // line numbered 4. The next one starts after it and holds 10, not 29,75.
    EXPECT_EQ(quotes::AjouteSousTotalDevis(testsupport::NumeroPatientTest(7), 1, "20240315"), 4);
    ligne(7, 1, 5, "c", 10, 0);
    EXPECT_EQ(quotes::AjouteSousTotalDevis(testsupport::NumeroPatientTest(7), 1, "20240315"), 6);
    const ContenuDevis c = LitDevis(7, 1);
    // An appended sub-total carries its title in Nature2 and leaves Nature empty, whereas the one
    // inserted before a line, further down, carries it in Nature. Code that looks for sub-totals
    // has to consider both columns.
    EXPECT_EQ(c.lignes[2].Nature2, "Sous Total");
    EXPECT_EQ(c.lignes[2].Nature, "");
    EXPECT_EQ(c.lignes[2].honoraire, "19,75");
    EXPECT_EQ(c.lignes[4].honoraire, "10");
    // check1 is false as soon as the quote holds a sub-total, and the quote's totals then count
    // just the lines after the last one. Here the last line is a sub-total, so the total is 0.
    EXPECT_FALSE(c.check1);
    EXPECT_DOUBLE_EQ(c.totalhonoraires, 0);

    // The window's S. Total before line 3 of another quote: the sums of line 2 only.
    ligne(7, 2, 2, "a", 100, 60);
    ligne(7, 2, 3, "b", 50, 40);
    ASSERT_TRUE(InsereSousTotalDevis(testsupport::NumeroPatientTest(7), 2, lue(7, 2, 3), "20240315"));
    const ContenuDevis d = LitDevis(7, 2);
    ASSERT_EQ(d.lignes.size(), 3u);
    EXPECT_EQ(d.lignes[1].NumLigneDevis, 3);
    EXPECT_EQ(d.lignes[1].Nature, "Sous Total");
    EXPECT_EQ(d.lignes[1].honoraire, "100");
    EXPECT_EQ(d.lignes[2].NumLigneDevis, 4);
    EXPECT_FALSE(d.check1);
    EXPECT_EQ(quotes::FormateMontantDevis(d.totalhonoraires), "50,00");
    // Deleting a line above a sub-total leaves its sums.
    ASSERT_TRUE(SupprimeLigneDevis(testsupport::NumeroPatientTest(7), 2, lue(7, 2, 2)));
    EXPECT_EQ(LitDevis(7, 2).lignes[0].honoraire, "100");
    // The lines as read are passed in, as with the operations on one line. Once the quote is empty
    // its largest number is 1 again, so its next line would be numbered 2.
    EXPECT_TRUE(quotes::SupprimeToutDevis(testsupport::NumeroPatientTest(7), 2, LitDevis(7, 2).lignes));
    EXPECT_TRUE(LitDevis(7, 2).lignes.empty());
    EXPECT_EQ(LitDevis(7, 2).NumDevMax, 1);
}

// Reopening undoes the line calculation: the stored fee is divided by the quantity, and the
// refunded quantity is found by dividing the stored base by the national one. With quantity 2, fee
// 100, base 60 and national base 30, the boxes show 50,00, two refunded and 30,00. Calculating
// again must give the stored amounts back.
TEST_F(DevisDonnees, AReopenedLineWritesTheSameAmountsBack) {
    struct Cas {
        const char* quoi;
        QString element;
        double h, b;
        std::optional<double> national;
        QString qf, qr, montant, base;
    };
    // Without a national base the whole stored base counts as one refunded act: 107,50 x 1. A
    // quantity that is no number stays as typed and divides nothing, so 80 remains 80,00. For 100
    // over 3, showing 33,33 would bring back 99,99, hence the full decimals.
    const std::vector<Cas> cas{
        {"national tariff line", "1", 43.0, 43.0, 43.0, "1", "1", "43,00", "43,00"},
        {"Nb 2 with 1 refunded", "2", 100, 30, 30.0, "2", "1", "50,00", "30,00"},
        {"Nb 2 both refunded", "2", 100, 60, 30.0, "2", "2", "50,00", "30,00"},
        {"code gone from the catalogue", "1", 250, 107.5, std::nullopt, "1", "1", "250,00", "107,50"},
        {"fee that two decimals cannot split", "3", 100, 0, std::nullopt, "3", "1", "33,3333333333333", "0,00"},
        {"quantity that is no number", "x", 80, 20, 7.0, "x", "1", "80,00", "20,00"},
    };
    for (const Cas& c : cas) {
        LigneDevis l;
        l.element = c.element;
        l.honoraire = QString::number(c.h);
        l.basess = QString::number(c.b);
        const quotes::ReouvertureLigne r = quotes::CalculeReouverture(l, c.national);
        EXPECT_EQ(r.dqfacture, c.qf) << c.quoi;
        EXPECT_EQ(r.dqremboursee, c.qr) << c.quoi;
        EXPECT_EQ(r.dmontant, c.montant) << c.quoi;
        EXPECT_EQ(r.mrembourse, c.base) << c.quoi;
        // Read back as the line form reads its boxes (a quantity that is no number counting 1 here).
        const auto montant = common::LitMontantSaisi(r.dmontant), base = common::LitMontantSaisi(r.mrembourse);
        ASSERT_TRUE(base) << c.quoi;
        if (!montant) {
            // A fee that two decimals cannot split is shown in full, which the form does not take as typed.
            EXPECT_EQ(r.dmontant, QStringLiteral("33,3333333333333")) << c.quoi;
            continue;
        }
        // The round trip itself: the boxes are read and calculated as the form does, then compared
        // with the stored fee and base.
        const quotes::ValeursLigneDevis v =
            quotes::CalculeLigneDevis(quotes::LitQuantiteDevis(r.dqfacture).value_or(1),
                                      quotes::LitQuantiteDevis(r.dqremboursee).value_or(1), *montant, *base);
        EXPECT_NEAR(v.honoraire.toDouble(), c.h, 1e-9) << c.quoi;
        EXPECT_NEAR(v.basess.toDouble(), c.b, 1e-9) << c.quoi;
    }
}

TEST_F(DevisDonnees, HeaderIsOneRowPerQuoteHoldingTheLastValues) {
    quotes::EnTeteDevis e;
    // Contradictory boxes are ticked on purpose. One text column holds each pair, so one box must
    // win: XAutre over XFixe gives "Autre", and XNon over XOui gives "Non".
    e.XFixe = e.XAutre = true;
    e.XOui = e.XNon = true;
    e.AccepteDevis1 = true;
    // The array counts from 0 and the columns from 1: index 5 is stored in "Matériaux6" as the
    // material's full label. Index 0 goes to "Matériaux", without a number, and an unticked
    // material is stored as "0".
    e.materiaux[5] = true;
    e.RSS = true;
    // More than 300 characters, with an apostrophe, double quotes, accents and a dash, to prove
    // that the comment is neither cut nor altered on its way to the table and back.
    e.commglobal = "L'inlay \"céramique\" — très long " + QString(300, QLatin1Char('x'));
    e.TauxMut = "100";
    e.mesdevmont0 = "70,00";
    EnregistreEnTeteDevis(testsupport::NumeroPatientTest(7), "03", e);
    EXPECT_EQ(quotes::CompteEnTetesDevis(7, 3), 1);
    // The marker tells a column that does not exist from one that is empty; the checks on ""
    // further down rely on that difference.
    auto champ = [](const QString& n) {
        for (const auto& [k, v] : quotes::LitChampsEnTeteDevis(7, 3))
            if (k == n) return v;
        return QStringLiteral("<absent>");
    };
    EXPECT_EQ(champ("Désignation"), "Autre");
    EXPECT_EQ(champ("Transitoire"), "Non");
    EXPECT_EQ(champ("Matériaux6"), "Résine dent NF EN ISO 3336 1996");
    EXPECT_EQ(champ("Matériaux"), "0");
    EXPECT_EQ(champ("Accepte"), "Avant");
    EXPECT_EQ(champ("BaseRembMut"), "RSS");
    EXPECT_EQ(champ("NumDevis"), "03");

    // A later preview: neither acceptance box keeps "Avant"; designation and base are cleared.
    quotes::EnTeteDevis f;
    f.commglobal = e.commglobal;
    // An existing header is saved against the row as it was read. "3" and "03" name the same
    // quote, so the count stays at one row.
    const common::LigneSuivie lue = quotes::LitLigneEnTeteDevis(7, 3);  // as the quote window reads it
    EnregistreEnTeteDevis(testsupport::NumeroPatientTest(7), "3", f, &lue);
    EXPECT_EQ(quotes::CompteEnTetesDevis(7, 3), 1);
    // With neither acceptance box ticked the stored acceptance is kept, unlike the designation and
    // the refund base, which are cleared when their boxes are empty.
    EXPECT_EQ(champ("Accepte"), "Avant");
    EXPECT_EQ(champ("Désignation"), "");
    EXPECT_EQ(champ("BaseRembMut"), "");
    const auto lu = LitEnTeteDevis(7, 3);
    ASSERT_TRUE(lu);
    EXPECT_TRUE(lu->AccepteDevis1);
    EXPECT_FALSE(lu->XAutre);
    EXPECT_EQ(lu->commglobal, e.commglobal);
    EXPECT_FALSE(LitEnTeteDevis(7, 4));
    // Both acceptance boxes: "Après", read back as the second box.
    f.AccepteDevis1 = f.AccepteDevis2 = true;
    // The save above changed the row, so it has to be read again before the next save; `lue` no
    // longer describes what is stored.
    const common::LigneSuivie relue = quotes::LitLigneEnTeteDevis(7, 3);
    EnregistreEnTeteDevis(testsupport::NumeroPatientTest(7), "03", f, &relue);
    EXPECT_EQ(champ("Accepte"), "Après");
    EXPECT_TRUE(LitEnTeteDevis(7, 3)->AccepteDevis2);
    EXPECT_FALSE(LitEnTeteDevis(7, 3)->AccepteDevis1);
}

// The sub-total line is left out and unreadable amounts count 0, so the fees are 150 and the bases
// 100. At 70 % the refund is 70 and 80 remains. A mutual rate of 100 % then gives 70 on that
// refund or 100 on the base, leaving 10 or -20: the result is not held at zero.
TEST(DevisEstimation, RefundsAtTheRatesOnTheChosenBase) {
    const std::vector<quotes::LigneEstimation> lignes{
        {"Couronne", "100", "60"}, {"Inlay", "50,00", "40"}, {"sous total", "150", "100"}, {"x", "abc", ""}};
    struct Cas {
        const char* quoi;
        QString tauxSS, tauxMut;
        bool rss, brss;
        quotes::Estimation e;
    };
    // Without a chosen base, or with a mutual rate that is no number, the mutual part is 0. An
    // empty first rate gives 0,00 in both of the first two amounts, while the last one is still
    // worked out from the fees: 150 - 100 = 50.
    const std::vector<Cas> cas{
        {"mutual on the refund", "70", "100", true, false, {"70,00", "80,00", "70,00", "140,00", "10,00"}},
        {"mutual on the base", "70", "100", false, true, {"70,00", "80,00", "100,00", "170,00", "-20,00"}},
        {"no base chosen", "70", "100", false, false, {"70,00", "80,00", "0,00", "70,00", "80,00"}},
        {"empty rate, mutual on the base", "", "100", false, true, {"0,00", "0,00", "100,00", "100,00", "50,00"}},
        {"mutual rate no number", "70", "abc", true, false, {"70,00", "80,00", "0,00", "70,00", "80,00"}},
        {"half cents", "33,333", "", false, false, {"33,33", "116,67", "0,00", "33,33", "116,67"}},
    };
    for (const Cas& c : cas) {
        const quotes::Estimation e = quotes::CalculeEstimation(lignes, c.tauxSS, c.tauxMut, c.rss, c.brss);
        EXPECT_EQ(e.mesdevmont0, c.e.mesdevmont0) << c.quoi;
        EXPECT_EQ(e.mesdevmont1, c.e.mesdevmont1) << c.quoi;
        EXPECT_EQ(e.RembMutMont, c.e.RembMutMont) << c.quoi;
        EXPECT_EQ(e.TotRemb, c.e.TotRemb) << c.quoi;
        EXPECT_EQ(e.ChargePatMont, c.e.ChargePatMont) << c.quoi;
    }
}

TEST_F(DevisDonnees, StockCommentsListAllButType1AndKeepApostrophes) {
    executeSql(Bases::Comm(), "insert into TabComm (NomComm, Commentaire, Type) values ('Interne', 'x', 1)");
    executeSql(Bases::Comm(), "insert into TabComm (NomComm, Commentaire, Type) values ('Ancien', 'vieux', 2)");
    const QString nom = QStringLiteral("L'implant d'Élise");
    // For a name not yet stored, the copy read beforehand stands for "no such comment", and the
    // save creates the row with type 3.
    EXPECT_TRUE(quotes::EnregistreCommentaireDevis(nom, "Texte avec ' et \"", quotes::LitCommentaireDevisLu(nom)));
    EXPECT_EQ(quotes::LitNomsCommentairesDevis(), (QStringList{"Ancien", "L'implant d'Élise"}));
    EXPECT_EQ(LitCommentaireDevis(nom), "Texte avec ' et \"");
    EXPECT_EQ(valeur(Bases::Comm(), "select Type from TabComm where NomComm = ?", {nom}).toLong(), 3);
    const common::LigneSuivie lue = quotes::LitCommentaireDevisLu(nom);
    EXPECT_EQ(quotes::TexteCommentaireDevisLu(lue), "Texte avec ' et \"");
    EXPECT_TRUE(quotes::EnregistreCommentaireDevis(nom, "Nouveau", lue));
    // Two rows inserted directly and one through the save: replacing the text updated the row
    // instead of adding a fourth.
    EXPECT_EQ(compte(Bases::Comm(), "select count(*) from TabComm"), 3);
    EXPECT_EQ(LitCommentaireDevis(nom), "Nouveau");
    EXPECT_FALSE(LitCommentaireDevis("Inconnu"));
    EXPECT_FALSE(quotes::TexteCommentaireDevisLu(quotes::LitCommentaireDevisLu("Inconnu")));
}

// A stock comment is replaced only as the window read it before its question: none, or the text the
// question showed. Another workstation's comment created, changed or deleted under that name since is
// refused whole, its text kept.
TEST_F(DevisDonnees, AStockCommentIsReplacedOnlyAsReadBeforeTheQuestion) {
    const QString nom = QStringLiteral("Garantie");
    // Sets what is stored under the name. The text must be a null QString, not merely an empty
    // one, to mean that no row exists.
    auto ecrit = [&](const QString& texte) {
        executeSql(Bases::Comm(), "delete from TabComm where NomComm = ?", {nom});
        if (!texte.isNull())
            executeSql(Bases::Comm(), "insert into TabComm (NomComm, Commentaire, Type) values (?, ?, 3)", {nom, texte});
    };
    struct Cas {
        const char* quoi;
        QString lu, ailleurs;  // null: no such comment
        bool remplace;
    };
    const Cas cas[] = {
        {"unchanged", "5 ans", "5 ans", true},
        {"absent and still absent", QString(), QString(), true},
        {"created elsewhere since", QString(), "Autre poste", false},
        {"changed elsewhere since", "5 ans", "10 ans", false},
        {"deleted elsewhere since", "5 ans", QString(), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ecrit(c.lu);
        // Read between the two writes, as the window does before asking its question. The save
        // compares this copy with what `ailleurs` has left in the table.
        const common::LigneSuivie lue = quotes::LitCommentaireDevisLu(nom);
        ecrit(c.ailleurs);
        EXPECT_EQ(quotes::EnregistreCommentaireDevis(nom, "De ce poste", lue), c.remplace);
        EXPECT_EQ(LitCommentaireDevis(nom), c.remplace ? std::optional<QString>("De ce poste")
                                                       : (c.ailleurs.isNull() ? std::nullopt : std::optional(c.ailleurs)));
        // After a refusal the table holds what the other workstation left: one row, or none if it
        // deleted the comment. The save must not bring a deleted comment back.
        EXPECT_EQ(compte(Bases::Comm(), "select count(*) from TabComm"), c.remplace || !c.ailleurs.isNull() ? 1 : 0);
    }
}

TEST_F(DevisDonnees, LongLabelsWithApostrophesAndAccentsStoreAndReadBack) {
    const QString libelle =
        QStringLiteral("Couronne d'usage céramo-métallique « provisoire » ") + QString(200, QChar(0x00E9));
    // The label is cut here to 255 characters, so the test covers the longest one it expects to be
    // stored whole.
    const QString label = libelle.left(255);
    SaisieLigneDevis s{"HBLD'1", label, "SPR", "50", "2", 2, 1, platform::Currency::fromRaw(125000), euros(10)};
    ASSERT_EQ(AjouteLigneDevis(testsupport::NumeroPatientTest(7), 1, s, "20240315"), 2);
    const LigneDevis l = LitDevis(7, 1).lignes.at(0);
    EXPECT_EQ(l.Nature2, label);
    EXPECT_EQ(l.Code, "HBLD'1");
    // 2 x 12,50 = 25 and 1 x 10 = 10, stored without padding, while the patient's share, 25 - 7 =
    // 18, is stored with two decimals. Readers of these columns must accept both forms.
    EXPECT_EQ(l.honoraire, "25");
    EXPECT_EQ(l.basess, "10");
    EXPECT_EQ(l.restacharg, "18,00");
}

// A second process writes to the same quote while this one appends and inserts. Reading the
// largest number and writing the line must act as one step, or both could give the same number.
TEST_F(DevisDonnees, TwoWorkstationsNeverGiveOneLineNumberTwice) {
    SaisieLigneDevis s{"HBLD", "Ici", "SPR", "50", "1", 1, 1, euros(10), euros(5)};
    ASSERT_EQ(AjouteLigneDevis(testsupport::NumeroPatientTest(7), 1, s, "20240315"), 2);
    QProcess autre;
    autre.start(testsupport::programme(QUOTES_WORKER), {"7", "1", "20"});
    ASSERT_TRUE(autre.waitForStarted(10000));
    for (int i = 0; i < 20; ++i) {
        AjouteLigneDevis(testsupport::NumeroPatientTest(7), 1, s, "20240315");
        // Line 2 as read: refused when the other workstation moved it meanwhile, then read again.
        int essais = 0;
        while (!InsereLigneDevis(testsupport::NumeroPatientTest(7), 1, lue(7, 1, 2), s, "20240315"))
            ASSERT_LT(++essais, 100);
    }
    ASSERT_TRUE(autre.waitForFinished(60000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    const std::vector<long long> n = [] {
        std::vector<long long> v;
        for (const LigneDevis& l : LitDevis(7, 1).lignes) v.push_back(l.NumLigneDevis);
        return v;
    }();
    // This process writes 1 + 20 x 2 = 41 lines and the other one the remaining 40. Numbered from
    // 2 without hole or duplicate, the last is 82.
    ASSERT_EQ(n.size(), 81u);
    for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i], static_cast<long long>(i) + 2) << i;
}
