// A letter as the user gets it: the letter header filled, a type document that shows it at its
// bookmark "Entete", converted to PDF through the office suite and read back; with MOLVEX_CAPTURES set,
// its first page goes there as a picture to be looked at.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "documents/EnTeteLettre.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "tests/common/documents/EnTeteFixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

using common::EtatChemins;

using LettreImprimee = entetetest::EnTetePratique;

TEST_F(LettreImprimee, TheFilledHeaderShowsAtTheTopOfTheLetterInItsPdf) {
    // A type document: the header's place, then the letter's own words and a bookmark of its own.
    platform::word::DocxBuilder type;
    type.paragraph({{QString(), QStringLiteral("Entete")}});
    type.paragraph(QStringLiteral("Madame, Monsieur,"));
    type.paragraph({{QStringLiteral("Objet : "), QString()}, {QString(), QStringLiteral("Objet")}});
    const QString chemin = EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\LettreEssai.docx");
    ASSERT_TRUE(type.save(chemin));

    common::ApplicationWord& word = documents::RafraichitEnTeteLettre();
    word.Ouvre(chemin);
    ASSERT_TRUE(word.PlaceEnTete());
    word.SelectionneSignet(QStringLiteral("Objet"));  // the type document's own bookmarks are still there
    word.Ecrit(QStringLiteral("votre traitement"));
    const QString sortie = EtatChemins.CheminProgramme + QStringLiteral("\\Word\\LettreEssai1.docx");
    word.EnregistreSous(sortie);
    word.FermeSansEnregistrer();

    // The saved letter: the header's table first, filled, then the letter; no second "Début" or "Entete".
    const QStringList cellules = entetetest::cellules(sortie);
    ASSERT_GE(cellules.size(), 37);
    EXPECT_EQ(cellules[26], QStringLiteral("DURAND"));
    SavedDocx lettre(platform::fs::nativePath(sortie));
    EXPECT_EQ(lettre.bookmarkCount(QStringLiteral("Entete")), 0);
    EXPECT_EQ(lettre.bookmarkCount(QStringLiteral("Début")), 1);
    EXPECT_EQ(lettre.bookmarkText(QStringLiteral("Objet")), QStringLiteral("votre traitement"));

    if (platform::word::WordDocument::officeProgram().isEmpty())
        GTEST_SKIP() << "Aucune suite bureautique n'est installée (libreoffice-writer-nogui, installé par ./run.sh) : "
                        "la conversion en PDF n'est pas essayée.";
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) n'est pas installé.";
    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("lettre-essai-%1.pdf").arg(QCoreApplication::applicationPid()));
    QString erreur;
    ASSERT_TRUE(platform::word::WordDocument::convertToPdf(platform::fs::nativePath(sortie), pdf, &erreur))
        << erreur.toStdString();
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* attendu : {"Cabinet dentaire du Parc", "DURAND", "3 rue Haute", "69001", "MARTIN",
                                "Madame, Monsieur,", "votre traitement",
                                // the header's own labels come along with its table
                                "Praticien :", "Villeurbanne, le 15/03/2024"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    EXPECT_LT(texte.indexOf(QStringLiteral("DURAND")), texte.indexOf(QStringLiteral("Madame, Monsieur,")));

    const QString captures = qEnvironmentVariable("MOLVEX_CAPTURES");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!captures.isEmpty() && !pdftoppm.isEmpty()) {
        QDir().mkpath(captures);
        QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                     QStringLiteral("-singlefile"), pdf, captures + QStringLiteral("/lettre-entete")});
    }
    QFile::remove(pdf);
}

}  // namespace
