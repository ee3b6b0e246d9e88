// Version texts and the update's version file, as the start-up check and the download read them.
#include "common/donnees/VersionLogiciel.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using common::InstalleurMiseAJour;
using common::VersionVersNombre;

namespace {

TEST(VersionVersNombre, ReadsAVersionAsADecimalNumber) {
    for (auto [texte, nombre] :
         {std::pair{"6.2", 6.2}, {"6.10", 6.1}, {"7", 7.0}, {"6.9", 6.9}, {" 6.3 ", 6.3}, {"12.05", 12.05}, {"0", 0.0}})
        EXPECT_DOUBLE_EQ(VersionVersNombre(QString::fromUtf8(texte)), nombre) << texte;
    EXPECT_LT(VersionVersNombre(QStringLiteral("6.10")), VersionVersNombre(QStringLiteral("6.9")));
}

TEST(VersionVersNombre, RefusesWhatIsNotDigitsWithOnePoint) {
    for (const char* faux :
         {"", " ", "../6.3", "6.3.1", "6;3", "6,3", "+6", "-6", "6.", ".6", "1e3", "6.3\n7", "v6", "６"}) {
        EXPECT_FALSE(common::EstNumeroVersion(QString::fromUtf8(faux))) << faux;
        try {
            VersionVersNombre(QString::fromUtf8(faux));
            ADD_FAILURE() << faux;
        } catch (const platform::db::DbError& e) {
            EXPECT_EQ(e.number(), 13) << faux;
        }
    }
}

TEST(InstalleurMiseAJour, NamesTheInstallerInItsFolderOnly) {
    EXPECT_EQ(InstalleurMiseAJour(QStringLiteral("C:\\Cabinet\\Impression"), QStringLiteral("6.3")),
              QStringLiteral("C:\\Cabinet\\Impression\\MAJ Molvex 6.3.exe"));
    for (const char* faux : {"../x", "6.3\\..\\..\\y", "", "6.3.1"})
        EXPECT_TRUE(InstalleurMiseAJour(QStringLiteral("C:\\Cabinet\\Impression"), QString::fromUtf8(faux)).isEmpty())
            << faux;
}

TEST(LitFichierVersion, TakesTheVersionAndTheInstallersDigest) {
    const QByteArray empreinte(64, 'a');
    struct Cas {
        QByteArray contenu;
        bool valide;
    };
    for (const Cas& c : std::vector<Cas>{
             {"6.3\n" + empreinte + "\n", true},
             {"6.3\r\n" + empreinte.toUpper() + "  MAJ Molvex 6.3.exe\r\n", true},
             {"6.3\n" + empreinte, true},
             {"6.3\n", false},
             {"6.3", false},
             {"\n" + empreinte + "\n", false},
             {"../x\n" + empreinte + "\n", false},
             {"6.3.1\n" + empreinte + "\n", false},
             {" 6.3\n" + empreinte + "\n", false},
             {"6.3\n" + empreinte.left(63) + "\n", false},
             {"6.3\n" + empreinte.left(63) + "g\n", false},
             {"", false},
         }) {
        const std::optional<common::FichierVersion> f = common::LitFichierVersion(c.contenu);
        EXPECT_EQ(f.has_value(), c.valide) << c.contenu.toStdString();
        if (f) {
            EXPECT_EQ(f->version, QStringLiteral("6.3"));
            EXPECT_EQ(f->sha256, empreinte);
        }
    }
}

}  // namespace
