// The command-line splitter and the bounded retry.
#include "imaging/LigneCommande.h"
#include "imaging/Relance.h"

#include <gtest/gtest.h>

namespace {

using imaging::DecoupeLigneCommande;

TEST(LigneCommandeTest, ProgramUpToExeThenArgumentsByTheWindowsRules) {
    struct Cas {
        const char* ligne;
        const char* programme;
        QStringList arguments;
    };
    const Cas cas[] = {
        {"c:\\Dexis\\Dexis.exe 123", "c:\\Dexis\\Dexis.exe", {"123"}},
        {"c:\\Dexis\\Dexis.exe ", "c:\\Dexis\\Dexis.exe", {}},
        {"C:\\TW\\TW.exe -Pc:\\TW\\00000123 -NLE GALL MARIE ANNE",
         "C:\\TW\\TW.exe",
         {"-Pc:\\TW\\00000123", "-NLE", "GALL", "MARIE", "ANNE"}},
        // The program's folder may hold blanks: it runs up to ".exe".
        {"C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe 123 \\\"BERNARD\" \\\"Luc\"",
         "C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe",
         {"123", "\"BERNARD \"Luc"}},
        {"C:\\Mediadent\\\\Mediadent.exe /PBERNARD Luc/DDr  ROUX  Anne /Fc:\\Mediadent\\Patients\\123 /B07031961",
         "C:\\Mediadent\\\\Mediadent.exe",
         {"/PBERNARD", "Luc/DDr", "ROUX", "Anne", "/Fc:\\Mediadent\\Patients\\123", "/B07031961"}},
        {"C:\\Molvex\\DxStart.exe \"123\" \"BERNARD\" \"Luc\" \"\"", "C:\\Molvex\\DxStart.exe", {"123", "BERNARD", "Luc", ""}},
        // Quotes group; "" inside quotes is one quote; backslashes count only before a quote.
        {"a.EXE \"x y\" \"say \"\"hi\"\"\" a\\\\\\\"b c\\\\\"d e\" f\\g", "a.EXE", {"x y", "say \"hi\"", "a\\\"b", "c\\d e", "f\\g"}},
        // ".exe" inside a word is not the end of the program.
        {"c:\\x.exe.old\\p.exe 1", "c:\\x.exe.old\\p.exe", {"1"}},
        {"  prog arg1\targ2", "prog", {"arg1", "arg2"}},
        {"", "", {}},
    };
    for (const Cas& c : cas) {
        const auto d = DecoupeLigneCommande(QString::fromUtf8(c.ligne));
        EXPECT_EQ(d.programme, QString::fromUtf8(c.programme)) << c.ligne;
        EXPECT_EQ(d.arguments, c.arguments) << c.ligne;
    }
}

TEST(LigneCommandeTest, AHostileNameStaysInTheWordsTheLineGives) {
    const auto d = DecoupeLigneCommande(QStringLiteral("c:\\Dexis\\Dexis.exe -NO'Neil; rm -f x $(id) & y"));
    EXPECT_EQ(d.programme, QStringLiteral("c:\\Dexis\\Dexis.exe"));
    EXPECT_EQ(d.arguments, (QStringList{"-NO'Neil;", "rm", "-f", "x", "$(id)", "&", "y"}));
}

TEST(RelanceTest, TriesAgainWithinTheBoundThenStops) {
    using imaging::Essai;
    using namespace std::chrono_literals;
    int n = 0;
    // Done at the third attempt.
    EXPECT_EQ(imaging::Relance({10, 2000ms, 1ms}, [&] { return ++n < 3 ? Essai::Occupe : Essai::Reussi; }), Essai::Reussi);
    EXPECT_EQ(n, 3);
    // A failure for good is not tried again.
    n = 0;
    EXPECT_EQ(imaging::Relance({10, 2000ms, 1ms}, [&] { return ++n, Essai::Echoue; }), Essai::Echoue);
    EXPECT_EQ(n, 1);
    // The number of attempts bounds it...
    n = 0;
    EXPECT_EQ(imaging::Relance({4, 2000ms, 1ms}, [&] { return ++n, Essai::Occupe; }), Essai::Occupe);
    EXPECT_EQ(n, 4);
    // ...and so does the time.
    n = 0;
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(imaging::Relance({1000, 150ms, 20ms}, [&] { return ++n, Essai::Occupe; }), Essai::Occupe);
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_GE(duree, 140ms);
    EXPECT_LT(duree, 1000ms);
    EXPECT_LE(n, 10);
    EXPECT_EQ(imaging::TextePatientNonTransmis(QStringLiteral("Dexis"), QStringLiteral("le fichier XPATINF.0 reste occupé")),
              QStringLiteral("Le patient n'a pas été transmis à Dexis : le fichier XPATINF.0 reste occupé."));
}

}  // namespace
