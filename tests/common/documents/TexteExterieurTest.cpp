#include "common/documents/TexteExterieur.h"
#include "common/Globals.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

namespace documentstest {

namespace {

// The outside text program is started with its one argument, from the program folder, each time it is
// asked for; a start that fails is passed over without a message (a box nobody expected fails the test).
TEST(TexteExterieur, EachRunStartsTheProgramWithItsOneArgumentAndAFailedStartIsSilent) {
    testsupport::TestServices services;
    common::CheminProgramme = QStringLiteral("C:\\Molvex");
    EXPECT_TRUE(common::LanceTexteExterieur(QStringLiteral("0")));
    EXPECT_TRUE(common::LanceTexteExterieur(QStringLiteral("0")));
    ASSERT_EQ(services.starts().size(), 2u);
    for (const auto& s : services.starts()) {
        EXPECT_EQ(s.program, QStringLiteral("C:\\Molvex\\TTexte.exe"));
        EXPECT_EQ(s.arguments, QStringList{QStringLiteral("0")});
    }

    services.setStartHandler([](const auto&) { return false; });
    EXPECT_FALSE(common::LanceTexteExterieur(QStringLiteral("6")));
    EXPECT_EQ(services.starts().back().arguments, QStringList{QStringLiteral("6")});
    EXPECT_TRUE(services.verify());
    common::CheminProgramme.clear();
}

}  // namespace

}  // namespace documentstest
