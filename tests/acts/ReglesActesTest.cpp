// The act rules without database or window: proposed coefficients, faces, materials, teeth, amounts.
#include "acts/ReglesActes.h"

#include <gtest/gtest.h>

using acts::BitsDesFaces;
using acts::CodeFamille;
using acts::EntreesMatieres;
using acts::EntreesTeintes;
using acts::EstEnfant;
using acts::EtendFourchette;
using acts::FamilleMultiDents;
using acts::FormateMontantActe;
using acts::IndexMatiere;
using acts::LettresDesFaces;

namespace {

// One row of the coefficient table. The texts are what the boxes would hold, with the decimal
// comma, and the age is in whole years.
struct CasCoefficient {
    const char* famille;
    const char* dent;
    const char* coefficient;
    // Set for the second extraction of the day. The RAD row sets it as well, to show that another
    // family does not react to it.
    bool deuxieme;
    int age;
    const char* attendu;  // nullptr: the box stays as it is
};

TEST(Coefficients, ExtractionsFillingsAndPulpectomiesByToothAgeAndSecondExtraction) {
    // The rows also fix the order of the steps for a permanent tooth: first the minimum of 10,
    // then the halving. So 5 becomes 10, and 5 for the second extraction becomes 5, not 2,5. A
    // text that is no number gives no proposal.
    const CasCoefficient cas[] = {
        // Extractions: permanent teeth keep at least 10, halved for the second of the day.
        {"EXT", "36", "16", false, 40, nullptr},
        {"EXT", "36", "16", true, 40, "8"},
        {"EXT", "36", "15", true, 40, "7,5"},
        {"EXT", "36", "5", false, 40, "10"},
        {"EXT", "36", "5", true, 40, "5"},
        {"EXT", "36", "10,4", false, 40, "10"},
        {"EXT", "36", "abc", false, 40, nullptr},
        {"EXT", "75", "16", false, 8, "8"},
        {"EXT", "75", "16", true, 8, "4"},
        {"EXT", "", "16", false, 40, "8"},
        {"EXT", "", "16", true, 40, "4"},
        // Fillings: permanent teeth (or no tooth) of a child below 13.
        {"CA1", "26", "9", false, 9, "7"},
        {"CA2", "26", "9", false, 9, "11"},
        {"CA3", "26", "9", false, 12, "18"},
        {"CA2", "", "9", false, 9, "11"},
        {"CA2", "26", "9", false, 13, nullptr},
        {"CA2", "26", "9", false, 0, nullptr},
        {"CA2", "64", "9", false, 9, nullptr},
        // Pulpectomies by tooth group, deciduous or not, child or not.
        {"PUL", "46", "1", false, 9, "30"},
        {"PUL", "46", "1", false, 40, "25"},
        {"PUL", "14", "1", false, 9, "19"},
        {"PUL", "14", "1", false, 40, "15"},
        {"PUL", "12", "1", false, 9, "12"},
        {"PUL", "12", "1", false, 40, "10"},
        {"PUL", "53", "1", false, 9, "10"},
        {"PUL", "53", "1", false, 40, "10"},
        {"PUL", "84", "1", false, 9, "25"},
        {"PUL", "84", "1", false, 40, "25"},
        {"PUL", "", "1", false, 9, nullptr},
        {"PUL", "9", "1", false, 9, nullptr},
        // Other families are never touched.
        {"COI", "36", "50", false, 9, nullptr},
        {"RAD", "", "1", true, 9, nullptr},
    };
    for (const auto& c : cas) {
        // Names the row in a failure message, since all rows share the same few assertions.
        SCOPED_TRACE(std::string(c.famille) + " dent " + c.dent + " coef " + c.coefficient +
                     (c.deuxieme ? " second" : "") + " age " + std::to_string(c.age));
        const auto r = acts::CalculeCoefficientPropose(QString::fromLatin1(c.famille), QString::fromLatin1(c.dent),
                                                       QString::fromLatin1(c.coefficient), c.deuxieme, c.age);
        if (c.attendu) {
            // Must stop here when there is no value: the next line dereferences r.
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(*r, QString::fromLatin1(c.attendu));
        } else {
            // The streamed text is built only when the check fails, that is when r holds a value,
            // so the dereference is valid.
            EXPECT_FALSE(r.has_value()) << r->toStdString();
        }
    }
}

TEST(Coefficients, FamiliesAndTheirCodes) {
    acts::ChargeFamillesActes();
    // The family number goes in as text. 1 gives EXT and 19 gives ASS; 20, 21 and an empty text
    // give an empty code rather than an error.
    EXPECT_EQ(CodeFamille("1"), "EXT");
    EXPECT_EQ(CodeFamille("19"), "ASS");
    EXPECT_EQ(CodeFamille("20"), "");
    EXPECT_EQ(CodeFamille("21"), "");
    EXPECT_EQ(CodeFamille(""), "");
    EXPECT_TRUE(FamilleMultiDents("9"));
    EXPECT_TRUE(FamilleMultiDents("10"));
    EXPECT_TRUE(FamilleMultiDents(""));  // no family opens the range, as the stored acts expect
    EXPECT_FALSE(FamilleMultiDents("8"));
    // Age 0 does not count as a child, 12 is still one and 13 no longer is, the same limits as in
    // the filling rows above.
    EXPECT_FALSE(EstEnfant(0));
    EXPECT_TRUE(EstEnfant(12));
    EXPECT_FALSE(EstEnfant(13));
}

TEST(Faces, EveryRowOfBothTables) {
    // The five digits stand for v, o, l, m and d in that order. The letters cannot be built by
    // joining them: 10010 gives mv, not vm, and l is written p in the pairs vp, mp and pd but
    // stays l beside o and in longer texts.
    const char* table[][2] = {{"00000", ""},     {"10000", "v"},    {"01000", "o"},    {"00100", "l"},
                              {"00010", "m"},    {"00001", "d"},    {"11000", "vo"},   {"10100", "vp"},
                              {"10010", "mv"},   {"10001", "vd"},   {"01100", "ol"},   {"01010", "mo"},
                              {"01001", "od"},   {"00110", "mp"},   {"00101", "pd"},   {"00011", "md"},
                              {"11100", "vol"},  {"11010", "mvo"},  {"11001", "vod"},  {"10110", "mvl"},
                              {"10101", "vld"},  {"10011", "mvd"},  {"01110", "mol"},  {"01101", "old"},
                              {"01011", "mod"},  {"00111", "mld"},  {"11110", "mvol"}, {"11101", "vold"},
                              {"11011", "mvod"}, {"10111", "mvld"}, {"01111", "mold"}, {"11111", "mvold"}};
    // Five faces, each on or off, make 2 x 2 x 2 x 2 x 2 = 32 rows, so no combination is left out.
    ASSERT_EQ(std::size(table), 32u);
    for (const auto& r : table) {
        SCOPED_TRACE(r[0]);
        EXPECT_EQ(LettresDesFaces(QString::fromLatin1(r[0])), QString::fromLatin1(r[1]));
        EXPECT_EQ(BitsDesFaces(QString::fromLatin1(r[1])), QString::fromLatin1(r[0]));
    }
    // The one letter form outside the first table, and texts in neither.
    EXPECT_EQ(BitsDesFaces("ld"), QString("01101"));
    // ld is read as 01101, the row of o, l and d, so writing it back gives old. Only the texts of
    // the table survive the round trip unchanged.
    EXPECT_EQ(LettresDesFaces(*BitsDesFaces("ld")), QString("old"));
    // The match is exact: capitals, another letter order, four digits or letters given as digits
    // yield no value, not an empty one.
    EXPECT_FALSE(BitsDesFaces("MOD").has_value());
    EXPECT_FALSE(BitsDesFaces("dom").has_value());
    EXPECT_FALSE(LettresDesFaces("0101").has_value());
    EXPECT_FALSE(LettresDesFaces("mod").has_value());
}

TEST(Materiaux, CodesEntriesAndShades) {
    EXPECT_EQ(EntreesMatieres().size(), 10);
    EXPECT_EQ(EntreesMatieres().at(*IndexMatiere("Ti")), "Titane");
    // Codes and entries are parallel lists: a position found in one is used in the other, so a
    // material must be added to both at the same place.
    EXPECT_EQ(acts::CodesMatieres().at(EntreesMatieres().indexOf("Autre")), "Au");
    EXPECT_EQ(IndexMatiere(""), 0);
    EXPECT_FALSE(IndexMatiere("Xy").has_value());
    EXPECT_EQ(EntreesTeintes().size(), 18);
    EXPECT_EQ(EntreesTeintes().first(), "");
    EXPECT_TRUE(EntreesTeintes().contains("A3,5"));
}

TEST(Dents, RangesAndButtonCaptions) {
    // The range counts whole numbers, not teeth: 18 to 21 passes through 19 and 20.
    EXPECT_EQ(EtendFourchette("14", "16"), QString("14-15-16"));
    EXPECT_EQ(EtendFourchette(" 18", "21"), QString("18-19-20-21"));
    // One-digit numbers are padded with a blank to two characters, which is why the text ends with
    // a space.
    EXPECT_EQ(EtendFourchette("5", "8"), QString("5 -6 -7 -8 "));
    // A reversed range is valid and empty, while a bound that is no number gives no value at all.
    EXPECT_EQ(EtendFourchette("16", "14"), QString(""));
    EXPECT_FALSE(EtendFourchette("a", "14").has_value());
    const auto p = acts::CaptionsDents(false);
    // Captions run along the upper jaw, 18 to 11 then 21 to 28, and along the lower one, 48 to 41
    // then 31 to 38. The leading blank is part of the caption; DentDuBouton removes it.
    EXPECT_EQ(p[0], " 18");
    EXPECT_EQ(p[7], " 11");
    EXPECT_EQ(p[8], " 21");
    EXPECT_EQ(p[15], " 28");
    EXPECT_EQ(p[16], " 48");
    EXPECT_EQ(p[23], " 41");
    EXPECT_EQ(p[24], " 31");
    EXPECT_EQ(p[31], " 38");
    const auto l = acts::CaptionsDents(true);
    // Each half jaw has five deciduous teeth for eight buttons, so the three outer buttons stay
    // empty on each side: 12 empty captions and 20 teeth.
    for (int i : {0, 1, 2, 13, 14, 15, 16, 17, 18, 29, 30, 31}) EXPECT_EQ(l[i], "") << i;
    EXPECT_EQ(l[3], " 55");
    EXPECT_EQ(l[7], " 51");
    EXPECT_EQ(l[8], " 61");
    EXPECT_EQ(l[12], " 65");
    EXPECT_EQ(l[19], " 85");
    EXPECT_EQ(l[23], " 81");
    EXPECT_EQ(l[24], " 71");
    EXPECT_EQ(l[28], " 75");
    EXPECT_EQ(acts::DentDuBouton(" 14"), "14");
}

TEST(Montants, ActAmountsHaveTwoDecimalsAndTheComma) {
    // Raw amounts count ten-thousandths: 289200 is 28,92.
    const auto euros = [](std::int64_t dixMilliemes) { return platform::Currency::fromRaw(dixMilliemes); };
    EXPECT_EQ(FormateMontantActe(euros(289200)), "28,92");
    EXPECT_EQ(FormateMontantActe(euros(450000)), "45,00");
    EXPECT_EQ(FormateMontantActe(euros(0)), "0,00");
    EXPECT_EQ(FormateMontantActe(euros(168700)), "16,87");
    EXPECT_EQ(FormateMontantActe(euros(-35000)), "-3,50");
    // 1250 is 0,125, exactly half way. It goes to 0,13 and its negative to -0,13, so halves move
    // away from zero; rounding to the even digit would give 0,12.
    EXPECT_EQ(FormateMontantActe(euros(1250)), "0,13");
    EXPECT_EQ(FormateMontantActe(euros(-1250)), "-0,13");
}

}  // namespace
