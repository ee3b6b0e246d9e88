#include "common/documents/ApplicationWord.h"
#include "platform/db/DbError.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/TempRoot.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documentstest {

namespace {

using common::ApplicationWord;
using platform::word::DocxBuilder;

const QString kModele = QStringLiteral("C:\\Molvex\\Fichiers\\Essai.docx");

class ApplicationWordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "Début" in the first cell of a one-row, six-cell table; a bookmark "texte" before it.
        DocxBuilder b;
        b.paragraph({{QStringLiteral("Objet : ")}, {QStringLiteral("...."), QStringLiteral("texte")}});
        b.table({1500, 1500, 1500, 1500, 1500, 1500}, {}, 1, QStringLiteral("Début"));
        QString error;
        ASSERT_TRUE(b.save(kModele, &error)) << error.toStdString();
        QFile f(root_.native(QStringLiteral("c/Molvex/Fichiers/Essai.docx")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        modele_ = f.readAll();
    }
    void TearDown() override {
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
    }
    QString native(const QString& rel) const { return root_.native(rel); }
    // The description of the error that `f` raises, empty when it raises none.
    template <class F>
    static QString erreur(F f) {
        try {
            f();
        } catch (const platform::db::DbError& e) {
            return e.description();
        }
        return {};
    }

    testsupport::TempRoot root_;
    testsupport::TestServices services_;
    QByteArray modele_;
};

TEST_F(ApplicationWordTest, ValuesWalkTheCellsAddingRowsOfTheSameCells) {
    struct Cas {
        int valeurs;
        bool passeApresLaDerniere;
        int lignes;
    };
    // Six cells a row: 13 values take three rows; the move after the 13th stays in the third row. 12 values
    // fill two rows exactly; a move after the 12th, from the table's last cell, adds an empty row.
    const Cas cas[] = {{13, false, 3}, {13, true, 3}, {12, false, 2}, {12, true, 3}, {1, true, 1}};
    for (const Cas& c : cas) {
        ApplicationWord word;
        word.Ouvre(kModele);
        word.SelectionneSignet(QStringLiteral("Début"));
        QStringList attendu;
        for (int i = 1; i <= c.valeurs; ++i) {
            word.Ecrit(QString::number(i));
            attendu << QString::number(i);
            if (i < c.valeurs || c.passeApresLaDerniere) word.PasseCelluleSuivante();
        }
        const QString sortie = QStringLiteral("C:\\Molvex\\Documents\\Sortie.docx");
        word.EnregistreSous(sortie);
        word.FermeSansEnregistrer();
        const std::vector<QStringList> lignes = SavedDocx(native(QStringLiteral("c/Molvex/Documents/Sortie.docx"))).table(0);
        const std::string nom = std::to_string(c.valeurs) + (c.passeApresLaDerniere ? " +passe" : "");
        ASSERT_EQ(int(lignes.size()), c.lignes) << nom;
        QStringList lu;
        for (const QStringList& l : lignes) {
            EXPECT_EQ(l.size(), 6) << nom;
            lu << l;
        }
        while (!lu.isEmpty() && lu.back().isEmpty()) lu.removeLast();
        EXPECT_EQ(lu, attendu) << nom;
    }
}

TEST_F(ApplicationWordTest, TextsThroughOneBookmarkAllLandInOrderAndAbsentBookmarksFail) {
    ApplicationWord word;
    word.Ouvre(kModele);
    // The callers' pattern: a bookmark tested before it is written, an absent one skipped.
    for (const QString& signet : {QStringLiteral("texte"), QStringLiteral("Absent"), QStringLiteral("TEXTE")}) {
        if (!word.SignetExiste(signet)) continue;
        word.SelectionneSignet(signet);
        word.Ecrit(signet == QStringLiteral("texte") ? QStringLiteral("Première phrase.")
                                                     : QStringLiteral("Seconde phrase."));
    }
    EXPECT_EQ(word.DocumentActif().selectionText(), QStringLiteral("Première phrase.\nSeconde phrase."));
    // Selecting an absent bookmark fails with a French description; the document is as it was.
    EXPECT_TRUE(erreur([&] { word.SelectionneSignet(QStringLiteral("Absent")); }).contains(QStringLiteral("Absent")));
    word.EnregistreSous(QStringLiteral("C:\\Molvex\\Documents\\Deux.docx"));
    EXPECT_EQ(SavedDocx(native(QStringLiteral("c/Molvex/Documents/Deux.docx"))).bookmarkText(QStringLiteral("texte")),
              QStringLiteral("Première phrase.\nSeconde phrase."));
    // A second document's bookmark starts afresh: its first write replaces what the bookmark covers.
    word.Ouvre(kModele);
    word.SelectionneSignet(QStringLiteral("texte"));
    word.Ecrit(QStringLiteral("Seule."));
    EXPECT_EQ(word.DocumentActif().selectionText(), QStringLiteral("Seule."));
}

TEST_F(ApplicationWordTest, TheLastOpenedIsActiveAndSaveClosePrintShowComeInOrder) {
    QStringList journal;
    platform::word::WordDocument::setPdfConverter([&](const QString& docx, const QString& pdf, QString*) {
        journal << QStringLiteral("imprime ") + SavedDocx(docx).bookmarkText(QStringLiteral("texte"));
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
    services_.setStartHandler([&](const platform::ui::ScriptedServices::Start& s) {
        journal << s.program + QLatin1Char(' ') + QFileInfo(s.arguments.value(0)).fileName();
        return true;
    });

    ApplicationWord word;
    word.Ouvre(kModele);
    word.SelectionneSignet(QStringLiteral("texte"));
    word.Ecrit(QStringLiteral("Entête"));
    word.EnregistreSous(QStringLiteral("C:\\Molvex\\Documents\\Entete1.docx"));
    journal << QStringLiteral("enregistre");
    word.FermeSansEnregistrer();
    journal << QStringLiteral("ferme");
    EXPECT_EQ(word.NombreDocuments(), 0);

    word.Ouvre(QStringLiteral("C:\\Molvex\\Documents\\Entete1.docx"));
    word.Ouvre(kModele);  // the body, opened last: the active one
    word.SelectionneSignet(QStringLiteral("texte"));
    word.Ecrit(QStringLiteral("Corps"));
    word.Imprime();
    word.Montre();
    EXPECT_EQ(journal, (QStringList{QStringLiteral("enregistre"), QStringLiteral("ferme"), QStringLiteral("imprime Corps"),
                                    QStringLiteral("soffice Essai.docx")}));
    // Closing the body leaves the header active, unchanged.
    word.FermeSansEnregistrer();
    EXPECT_EQ(word.DocumentActif().path(), QStringLiteral("C:\\Molvex\\Documents\\Entete1.docx"));
    word.SelectionneSignet(QStringLiteral("texte"));
    EXPECT_EQ(word.DocumentActif().selectionText(), QStringLiteral("Entête"));

    // Quitting closes what it holds without saving; the master and the saved header stay as they were.
    word.Ecrit(QStringLiteral("Jamais enregistré"));
    word.Quitte();
    EXPECT_EQ(word.NombreDocuments(), 0);
    EXPECT_EQ(SavedDocx(native(QStringLiteral("c/Molvex/Documents/Entete1.docx"))).bookmarkText(QStringLiteral("texte")),
              QStringLiteral("Entête"));
    QFile f(native(QStringLiteral("c/Molvex/Fichiers/Essai.docx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), modele_);
}

TEST_F(ApplicationWordTest, FailuresRaiseAFrenchDescription) {
    ApplicationWord word;
    EXPECT_EQ(erreur([&] { word.Ecrit(QStringLiteral("x")); }),
              QStringLiteral("Aucun document n'est ouvert dans le traitement de texte."));
    EXPECT_TRUE(erreur([&] { word.Ouvre(QStringLiteral("C:\\Molvex\\Fichiers\\Absent.docx")); })
                    .contains(QStringLiteral("Absent.docx")));
    EXPECT_EQ(word.NombreDocuments(), 0);
    word.Ouvre(kModele);
    // Outside a table there is no next cell.
    word.SelectionneSignet(QStringLiteral("texte"));
    EXPECT_FALSE(erreur([&] { word.PasseCelluleSuivante(); }).isEmpty());
    // A save into a file that a folder stands in the way of.
    ASSERT_TRUE(QDir().mkpath(native(QStringLiteral("c/Molvex/Documents/Pris.docx"))));
    EXPECT_FALSE(erreur([&] { word.EnregistreSous(QStringLiteral("C:\\Molvex\\Documents\\Pris.docx")); }).isEmpty());
    EXPECT_EQ(word.NombreDocuments(), 1);
}

}  // namespace

}  // namespace documentstest
