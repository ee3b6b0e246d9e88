// The request module's calculations: the next semester, the reminder's date, the class value.
#include "ortho/DemandesEntente.h"
#include "ortho/FeuilleOrtho.h"

#include <gtest/gtest.h>

namespace {

// Blank or unreadable texts count for nothing and the count starts from 1, so an empty list gives
// 2. The comparison is numeric: "9" and "10" give 11, where text order would pick "9" and give 10.
TEST(CalculsDemande, TheNextSemesterIsTheLargestWholeNumberPlusOne) {
    const struct {
        std::vector<QString> semestres;
        std::optional<int> suivant;
    } cas[] = {{{}, 2},
               {{QString(), QString()}, 2},
               {{QString(), QStringLiteral("2"), QStringLiteral("3")}, 4},
               {{QStringLiteral("9"), QStringLiteral("10"), QString()}, 11},
               {{QStringLiteral(" 4 "), QStringLiteral("x")}, 5},
               // A number the three-digit box cannot hold is no semester: never a wrapped -2147483648.
               {{QStringLiteral("3"), QStringLiteral("2147483647")}, 4},
               {{QStringLiteral("2147483647")}, 2},
               {{QStringLiteral("997"), QStringLiteral("998"), QStringLiteral("-5")}, 999},
               // 999 is the last semester the box holds: after it, none.
               {{QStringLiteral("998"), QStringLiteral("999"), QStringLiteral("-5")}, std::nullopt},
               {{QStringLiteral("999"), QStringLiteral("1000")}, std::nullopt}};
    for (const auto& c : cas) EXPECT_EQ(ortho::CalculeSemestreSuivant(c.semestres), c.suivant);
}

// The month ends are the delicate cases: five months after 30 September 2023 is 29 February 2024,
// the month's last day, and fifteen more days give 15 March. From 30 September 2022 the stop is 28
// February, and the result is again 15 March.
TEST(CalculsDemande, TheReminderFallsFiveMonthsAndFifteenDaysAfterTheDocument) {
    const struct {
        QDate document, rappel;
    } cas[] = {{QDate(2024, 8, 31), QDate(2025, 2, 15)},
               {QDate(2023, 9, 30), QDate(2024, 3, 15)},
               {QDate(2022, 9, 30), QDate(2023, 3, 15)},
               {QDate(2024, 3, 15), QDate(2024, 8, 30)}};
    for (const auto& c : cas) EXPECT_EQ(ortho::CalculeDateRappel(c.document), c.rappel) << c.document.toString().toStdString();
}

// A ticked box whose side is empty, blank or unknown means both sides, "GD". An unticked box gives
// an empty value even when a side is named.
TEST(CalculsDemande, AClassValueIsItsSideOrBothSides) {
    const struct {
        bool coche;
        const char* cote;
        const char* valeur;
    } cas[] = {{true, "g", "G"}, {true, "D", "D"}, {true, "", "GD"}, {true, " ", "GD"}, {true, "x", "GD"}, {false, "g", ""}};
    for (const auto& c : cas)
        EXPECT_EQ(ortho::CalculeValeurClasse(c.coche, QString::fromUtf8(c.cote)), QString::fromUtf8(c.valeur)) << c.cote;
}

}  // namespace
