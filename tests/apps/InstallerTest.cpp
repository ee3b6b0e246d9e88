// molvex-install --poste: a further workstation set up on the practice's data, named by its data root or by
// the root the installer printed on the first workstation ("Racine : …"), as the user copies it.
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "tests/apps/Lancement.h"
#include "tests/support/Construction.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using essai_apps::Sortie;

// The installer run on the workstation whose root is `racine`.
Sortie installe(const QString& racine, const QStringList& arguments) {
    return essai_apps::lance(INSTALL_EXE, racine, arguments);
}

TEST(Installer, AFurtherWorkstationTakesTheDataRootOrTheRootTheFirstOnePrinted) {
    const QTemporaryDir premier;
    const Sortie cabinet = installe(premier.path(), {});
    ASSERT_EQ(cabinet.code, 0) << cabinet.dit.toStdString();
    // The line as the first workstation printed it.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Racine : .*$"),
                                                         QRegularExpression::MultilineOption)
                                          .match(cabinet.dit);
    ASSERT_TRUE(m.hasMatch()) << cabinet.dit.toStdString();
    const QString ligne = m.captured(0), racine = ligne.mid(9);
    ASSERT_EQ(racine, premier.path());
    const QString patients =
        QFileInfo(platform::fs::nativePathUnder(racine, QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb"))).canonicalFilePath();
    ASSERT_FALSE(patients.isEmpty());

    for (const QString& donne : {ligne, racine, racine + QLatin1Char('/'), racine + QStringLiteral("\\c\\Molvex"),
                                 racine + QStringLiteral("/c\\Molvex\\"), racine + QStringLiteral("/C/MOLVEX")}) {
        SCOPED_TRACE(donne.toStdString());
        const QTemporaryDir second;
        const Sortie poste = installe(second.path(), {QStringLiteral("--poste"), donne});
        ASSERT_EQ(poste.code, 0) << poste.dit.toStdString();
        // The workstation's folder settings name the first one's data: its patients are the practice's.
        QString cheminBase;
        {
            platform::db::Database db(platform::fs::nativePathUnder(second.path(), QStringLiteral("C:\\CheminMolvex.mdb")));
            cheminBase = db.scalar(QStringLiteral("select CheminBase from Chemin")).toText();
        }
        platform::db::Database::releaseAll();
        EXPECT_EQ(QFileInfo(platform::fs::nativePathUnder(second.path(), cheminBase + QStringLiteral("\\Fichiers\\Patient.mdb")))
                      .canonicalFilePath(),
                  patients)
            << cheminBase.toStdString();
    }

    // A folder that holds no practice is refused, the missing base named as one path.
    const QTemporaryDir vide, second;
    const Sortie refus = installe(second.path(), {QStringLiteral("--poste"), vide.path() + QStringLiteral("\\")});
    EXPECT_EQ(refus.code, 1);
    EXPECT_EQ(refus.dit.toStdString(), QStringLiteral("Erreur : Aucun cabinet n'est installé dans « %1 » : la base "
                                                      "%1/Fichiers/Version.MDB est introuvable.\n")
                                           .arg(vide.path())
                                           .toStdString());
}

}  // namespace
