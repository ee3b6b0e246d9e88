#include "common/documents/TexteExterieur.h"
#include "common/programme/Globals.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

namespace documentstest {

namespace {

// The outside text program is started with its one argument, from the program folder, each time it is
// asked for; a start that fails is told in one box that names the program as the practice writes it, says
// why and names the box that sends the practitioner's documents to the word processor instead.
TEST(TexteExterieur, EachRunStartsTheProgramWithItsOneArgumentAndAFailedStartIsTold) {
    testsupport::TestServices services;
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EXPECT_TRUE(common::LanceTexteExterieur(QStringLiteral("0")));
    EXPECT_TRUE(common::LanceTexteExterieur(QStringLiteral("0")));
    ASSERT_EQ(services.starts().size(), 2u);
    for (const auto& s : services.starts()) {
        EXPECT_EQ(s.program, QStringLiteral("C:\\Molvex\\TTexte.exe"));
        EXPECT_EQ(s.arguments, QStringList{QStringLiteral("0")});
    }

    const struct {
        platform::ui::StartResult resultat;
        const char* pourquoi;
    } echecs[] = {{platform::ui::StartResult::FileNotFound, "le fichier est introuvable"},
                  {platform::ui::StartResult::PathNotFound, "son dossier est introuvable"},
                  {platform::ui::StartResult::Other, "le poste a refusé de le démarrer"}};
    for (const auto& e : echecs) {
        services.setStartResultHandler([&](const auto&) { return e.resultat; });
        services.expectMsgBox(
            QStringLiteral("Le programme de traitement de texte « C:\\Molvex\\TTexte.exe » n'a pas pu être lancé : ") +
            QString::fromUtf8(e.pourquoi) + QStringLiteral(".\nRien n'a été fait."));
        EXPECT_FALSE(common::LanceTexteExterieur(QStringLiteral("6")));
        EXPECT_EQ(services.starts().back().arguments, QStringList{QStringLiteral("6")});
        // The way out: the practitioner's box that sends his documents to the word processor, and where it is.
        EXPECT_TRUE(services.shownBoxes().back().text.endsWith(
            QStringLiteral("cochez « Le Praticien possède Word 97 au minimum » dans Utilitaires > Paramètrage "
                           "Praticien > Standard.")));
        EXPECT_TRUE(services.verify());
    }
    common::EtatChemins.CheminProgramme.clear();
}

}  // namespace

}  // namespace documentstest
