/*
 * Checks how two stored imaging settings are read: the choice of program, which may be absent, and
 * the folder, which always ends up usable as a prefix.
 */
#include "imaging/ValeursLancement.h"

#include <gtest/gtest.h>

namespace {

using imaging::LitChoixImagerie;
using imaging::NormaliseDossierImagerie;
using platform::Variant;

// Spaces around the digits are ignored and -1 is kept; null, an unset value, a word or "1.5" gives
// no choice, not 0 or a rounded number.
TEST(ValeursLancementTest, ChoiceReadsAsAWholeNumberFromANumberOrItsText) {
    EXPECT_EQ(LitChoixImagerie(Variant(13)), 13);
    EXPECT_EQ(LitChoixImagerie(Variant(QStringLiteral("13"))), 13);
    EXPECT_EQ(LitChoixImagerie(Variant(QStringLiteral(" 10 "))), 10);
    EXPECT_EQ(LitChoixImagerie(Variant(-1)), -1);
    EXPECT_EQ(LitChoixImagerie(Variant::null()), std::nullopt);
    EXPECT_EQ(LitChoixImagerie(Variant()), std::nullopt);
    EXPECT_EQ(LitChoixImagerie(Variant(QStringLiteral("Dexis"))), std::nullopt);
    EXPECT_EQ(LitChoixImagerie(Variant(QStringLiteral("1.5"))), std::nullopt);
}

TEST(ValeursLancementTest, FolderGetsOneFinalBackslashAndBlankGivesTheDriveRoot) {
    const std::pair<const char*, const char*> cas[] = {
        {"", "c:\\"}, {" ", "c:\\"}, {"   ", "c:\\"}, {"D:\\Img", "D:\\Img\\"}, {"D:\\Img\\", "D:\\Img\\"}};
    for (const auto& [dossier, attendu] : cas)
        EXPECT_EQ(NormaliseDossierImagerie(QString::fromUtf8(dossier)), QString::fromUtf8(attendu)) << dossier;
}

}  // namespace
