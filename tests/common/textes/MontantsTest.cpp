#include "common/textes/Montants.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

using common::ArrondiDemiPair;
using common::FrancsVersEuros;

using platform::Currency;
using platform::Variant;

namespace {
Currency euros(double d) { return Currency::fromDouble(d); }
}  // namespace

TEST(Montants, ConversionsBetweenEurosAndFrancs) {
    testsupport::TestServices services;
    struct Case {
        Variant in;
        Variant francs;
    };
    const Case versFrancs[] = {
        {Variant("10"), Variant(65.6)},     {Variant(1), Variant(6.56)},
        {Variant("12,50"), Variant(81.99)}, {Variant("12.5"), Variant(81.99)},
        {Variant(-1.0), Variant(-6.56)},    {Variant(Currency::fromUnits(2)), Variant(13.12)},
        {Variant(500), Variant(3279.78)},   // 3279.785: the half goes to the even neighbour
        {Variant(1500), Variant(9839.36)},  // 9839.355
        {Variant(""), Variant("")},         {Variant(), Variant("")},
    };
    for (const auto& c : versFrancs) EXPECT_EQ(common::EurosVersFrancs(c.in), c.francs) << c.in.toText().toStdString();
    EXPECT_EQ(FrancsVersEuros(Variant("100")), Variant(15.24));
    EXPECT_EQ(FrancsVersEuros(Variant(6.55957)), Variant(1.0));
    EXPECT_EQ(FrancsVersEuros(Variant("")), Variant(""));
    EXPECT_TRUE(services.shownBoxes().empty());

    // Not a number: the message, and no value.
    for (const Variant& bad : {Variant("abc"), Variant::null(), Variant("12a")}) {
        services.expectMsgBox("Ce n'est pas un chiffre");
        services.expectMsgBox("Ce n'est pas un chiffre");
        EXPECT_TRUE(common::EurosVersFrancs(bad).isEmpty());
        EXPECT_TRUE(FrancsVersEuros(bad).isEmpty());
        EXPECT_TRUE(services.verify());
    }
    ASSERT_EQ(services.shownBoxes().size(), 6u);
    for (const auto& box : services.shownBoxes()) {
        EXPECT_EQ(box.text, "Ce n'est pas un chiffre");
        EXPECT_EQ(box.style, platform::ui::vbOKOnly);
        EXPECT_TRUE(box.title.isEmpty());  // the program's title
    }
}

TEST(Montants, HalvesGoToTheEvenNeighbour) {
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(0.135, 2), 0.14);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(-0.125, 2), -0.12);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(1.006, 2), 1.01);
}

TEST(Montants, TexteVersDoubleReadsTypedAmounts) {
    struct Case {
        QString text;
        double value;
    };
    const Case cases[] = {
        {"12,50", 12.5},     {"1,5,5", 1.5}, {"abc", 0},  {"", 0},        {"7 5", 75},   {"12.5", 12.5},
        {" -3,25 €", -3.25}, {"\t1\n2", 12}, {",5", 0.5}, {"-", 0},       {"12abc", 12}, {"1e3", 1000},
        {"1e", 1},           {"2D2", 200},   {"+4", 4},   {"1.2.3", 1.2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(common::TexteVersDouble(c.text), c.value) << c.text.toStdString();
}

TEST(Montants, FormateMontantWritesFixedWidths) {
    struct Case {
        Currency amount;
        int width;
        int decimals;
        QString text;
    };
    const Case cases[] = {
        {euros(2056.5), 9, 2, "  2056,50"}, {euros(1000000), 9, 2, "000000,00"}, {euros(5), 4, 0, "   5"},
        {euros(-12.5), 8, 2, "  -12,50"},   {euros(0.125), 5, 2, " 0,13"},       {euros(-0.125), 5, 2, "-0,13"},
        {euros(2.5), 3, 0, "  3"},          {euros(0.004), 4, 2, "0,00"},        {euros(-0.004), 5, 2, " 0,00"},
        {euros(12.3456), 8, 4, " 12,3456"}, {euros(1.5), 8, 6, "1,500000"},      {euros(3), 0, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::FormateMontant(c.amount, c.width, c.decimals), c.text)
            << c.amount.toPlainText().toStdString();
    EXPECT_THROW(common::FormateMontant(euros(1), -1, 2), std::invalid_argument);
}

TEST(Montants, FormateCentimesGivesHundredths) {
    struct Case {
        int n;
        QString text;
    };
    const Case cases[] = {{5, "0,05"},   {45, "0,45"}, {0, "0,00"},  {99, "0,99"},
                          {123, "0,12"}, {-5, "0,00"}, {-45, "0,00"}};
    for (const auto& c : cases) EXPECT_EQ(common::FormateCentimes(c.n), c.text) << c.n;
}

TEST(LitMontantSaisi, OneAmountWithinTheStoredFormsOrNothing) {
    const struct {
        const char* texte;
        std::optional<long long> centimes;
    } cas[] = {{"28,92", 2892},          {"28.92", 2892},         {" 1 234,5 ", 123450},  {"12,", 1200},
               {",5", 50},               {"-12,50", -1250},       {"99999,99", 9999999},  {"-15244,90", -1524490},
               {"", std::nullopt},       {"-", std::nullopt},     {"abc", std::nullopt},  {"12a", std::nullopt},
               {"1e308", std::nullopt},  {"12,34,56", std::nullopt}, {"31/02/2026", std::nullopt},
               {"28,9235,00", std::nullopt}, {"28,925", std::nullopt}, {"100000", std::nullopt},
               {"-15244,91", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& c : cas) {
        const auto m = common::LitMontantSaisi(QString::fromUtf8(c.texte));
        EXPECT_EQ(m ? std::optional<long long>(m->raw() / 100) : std::nullopt, c.centimes) << c.texte;
    }
}
