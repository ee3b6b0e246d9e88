// The current patient's reminder letter, through the main window's "Se&crétariat" menu.
#include "DocumentsFixture.h"

#include "common/regles/Historique.h"
#include "followup/LettresRelance.h"
#include "common/programme/FenetrePrincipale.h"

namespace documentstest {
namespace {

using mainwindow::HistoBase;

// Fixture for the reminder of the patient on screen. Its helpers set the scene in the practice's
// bases (how many level letters exist, whether the note option is on) and read back what a click
// on the menu left: the letters filed for the patient and his rows in Relances. The tests compare
// these with what was printed, so a reminder half done shows up in one place or the other.
class RelancePatient : public DocumentsMolvex {
protected:
    const QString relances = kDonnees + QStringLiteral("\\Fichiers\\RelancesKorsa.mdb");
    const QString commentaires = kDonnees + QStringLiteral("\\Fichiers\\Commentaires.mdb");

    // The level letters 1 to `n`: the first comes with the practice, the others are made as the reminder
    // levels window makes them.
    void niveaux(int n) {
        // The loop starts at 2, so niveaux(1) makes nothing and niveaux(4) makes 2, 3 and 4.
        // CreeNiveauRelance must return the number expected at each turn, which also proves that
        // no extra level was there before.
        for (int i = 2; i <= n; ++i) ASSERT_EQ(followup::CreeNiveauRelance(), i);
    }
    // Inserts a row rather than changing one, so call it at most once per test. A test that
    // doesn't call it leaves the option without a row for practitioner 01 and expects no note.
    void option(bool note) {
        Database db(kDonnees + QStringLiteral("\\Fichiers\\PreferencesKORSA.mdb"));
        db.execute(QStringLiteral("insert into ImpressionLigneCommentaire2 (CodePraticien, ValeurBoolean) values "
                                  "('01', ?)"),
                   {note});
    }
    QStringList lettres(long long p) const {
        return platform::fs::listFolder(kDonnees + QStringLiteral("\\Word\\") + QString::number(p) +
                                        QStringLiteral("\\Relance"));
    }
    // NumRelance and DateRelance of the patient's rows.
    QStringList niveau(long long p) const {
        // Gives one string per row, such as "1 20260310". Comparing the result with a list of one
        // string therefore also checks that the patient has a single row.
        QStringList r;
        Database db(relances);
        db.forEachRow(QStringLiteral("select NumRelance, DateRelance from Relances where NumPatient = ?"), {p},
                      [&](const platform::db::Row& row) { r << row.text(0) + QLatin1Char(' ') + row.text(1); });
        return r;
    }
};

TEST_F(RelancePatient, FirstReminderIsPrintedFiledThenRecordedWithItsNote) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    niveaux(1);
    option(true);
    // 2817.4 is chosen to exercise the formatting: the letter must show a thousands separator, a
    // decimal comma and two decimals, "2 817,40".
    const long long p = patient(*h, QStringLiteral("DURAND"), 2817.4);
    ASSERT_TRUE(h->menuRelancePatient->enabled());

    emit h->menuRelancePatient->click();

    // The level letter printed as filled, then filed under its dated name.
    ASSERT_EQ(imprimes.size(), 1u);
    EXPECT_EQ(imprimes[0].nom, QStringLiteral("Relance1"));
    // The same moment appears in three forms in this test: 10032026090000 in the file name (day,
    // month, year, then 09:00:00), 10/03/2026 in the letter and 20260310 in the Relances row.
    EXPECT_EQ(lettres(p), QStringList{"Num1_10032026090000.docx"});
    // The filled header: the balance without its sign, the letter's number; the letter shows the same.
    const QStringList entete = cellules(document(QStringLiteral("ModèleRelance1.doc")));
    // The highest index read below is 28, so at least 29 cells are needed; the assertion stops the
    // test before a read past the end.
    ASSERT_GE(entete.size(), 29);
    EXPECT_TRUE(entete[27].endsWith(QStringLiteral("2 817,40"))) << entete[27].toStdString();
    EXPECT_EQ(entete[28], QStringLiteral("1"));
    // The level the practice shipped with: the addressee on his line, the amount and the date.
    ASSERT_GE(imprimes[0].cellules.size(), 29);
    EXPECT_EQ(imprimes[0].cellules[15], QStringLiteral("M. Luc DURAND"));
    EXPECT_EQ(imprimes[0].cellules[20], QStringLiteral("69003 Lyon"));
    EXPECT_EQ(imprimes[0].cellules[26], QStringLiteral("10/03/2026"));
    EXPECT_TRUE(imprimes[0].cellules[27].endsWith(QStringLiteral("2 817,40")));
    EXPECT_EQ(niveau(p), QStringList{"1 20260310"});
    // The note, its history line under the comment's own key, shown in the grid.
    const long long cle = entier(commentaires, QStringLiteral("select NumCommentaire from Commentaires where "
                                                              "NumPatient = ? and Libellé = 'Création Relance n°1'"),
                                 {p});
    // Without a positive key the history line below would be compared with a comment that doesn't
    // exist, so the test stops here.
    ASSERT_GT(cle, 0);
    // Set when a line of type 2 is met. The checks sit inside the loop, and a history without such
    // a line would otherwise pass unnoticed.
    bool vu = false;
    for (const common::LigneHisto& l : common::LitAffichageHisto())
        if (l.typeligne == QStringLiteral("2")) {
            EXPECT_EQ(l.NumLigneHisto, QString::number(cle));
            EXPECT_EQ(l.Libelle, QStringLiteral("Création Relance n°1"));
            vu = true;
        }
    EXPECT_TRUE(vu);
    bool affiche = false;
    for (int r = 1; r < h->HistoGrid->rows(); ++r)
        for (int c = 0; c < h->HistoGrid->cols(); ++c)
            affiche = affiche || h->HistoGrid->textMatrix(r, c) == QStringLiteral("Création Relance n°1");
    EXPECT_TRUE(affiche);
    // The word processor of the command is gone.
    EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours(), nullptr);
}

TEST_F(RelancePatient, TheLevelFollowsTheStoredOneAndTheNoteOnlyWithTheOption) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // Level 4 has to exist, since the stored level 3 asks for the next one.
    niveaux(4);
    const long long p = patient(*h, QStringLiteral("MARTIN"));
    {
        Database db(relances);
        // Level 3 with an old date. After the click the patient must still have one row, now "4
        // 20260310": level and date are both replaced, and no second row is added.
        db.execute(QStringLiteral("insert into Relances (NumPatient, NumRelance, DateRelance) values (?, 3, "
                                  "'20250101')"),
                   {p});
    }
    emit h->menuRelancePatient->click();
    ASSERT_EQ(imprimes.size(), 1u);
    EXPECT_EQ(imprimes[0].nom, QStringLiteral("Relance4"));
    EXPECT_EQ(lettres(p), QStringList{"Num4_10032026090000.docx"});
    const QStringList entete = cellules(document(QStringLiteral("ModèleRelance1.doc")));
    EXPECT_TRUE(entete[27].endsWith(QStringLiteral("0,00")));
    EXPECT_EQ(entete[28], QStringLiteral("4"));
    EXPECT_EQ(niveau(p), QStringList{"4 20260310"});
    EXPECT_EQ(entier(commentaires, QStringLiteral("select count(*) from Commentaires")), 0);
}

TEST_F(RelancePatient, AMissingLetterOrModelIsToldAndNothingIsRecorded) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    niveaux(1);
    option(true);
    const long long p = patient(*h, QStringLiteral("PETIT"), 50);
    emit h->menuRelancePatient->click();
    // The rest of the test relies on level 1 being recorded, because that is what makes the next
    // click ask for level 2. The prints are then cleared so that the later check counts those of
    // the refused clicks alone.
    ASSERT_EQ(niveau(p), QStringList{"1 20260310"});
    imprimes.clear();
    // No second level: asked again each time, nothing printed, filed or recorded.
    for (int i = 0; i < 2; ++i) {
        services.expectMsgBox(QStringLiteral("La lettre de Relance n°2 n'existe pas !\nVeuillez la créer par Divers > "
                                             "Gestion Lettres de Relance avant d'effectuer les relances !!!"));
        emit h->menuRelancePatient->click();
        EXPECT_TRUE(services.verify());
    }
    EXPECT_TRUE(imprimes.empty());
    // One letter, one row and one comment remain, all from the first click. A refusal that moved
    // the level on would also have changed the second box to name level 3.
    EXPECT_EQ(lettres(p).size(), 1);
    EXPECT_EQ(niveau(p), QStringList{"1 20260310"});
    EXPECT_EQ(entier(commentaires, QStringLiteral("select count(*) from Commentaires")), 1);
    // No header model: a message of its own.
    ASSERT_TRUE(QFile::remove(natif(kProgramme + QStringLiteral("\\Fichiers\\ModèleRelance.docx"))));
    niveaux(0);
    // Level 2 still has no letter here, yet the box expected is the one naming the header model:
    // its absence is told before that of the level letter.
    services.expectMsgBox(QStringLiteral("ModèleRelance.doc"));
    emit h->menuRelancePatient->click();
    EXPECT_TRUE(services.verify());
    EXPECT_EQ(niveau(p), QStringList{"1 20260310"});
}

TEST_F(RelancePatient, ALetterThatCouldNotBePrintedLeavesNoCopyAndNoRecord) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    niveaux(1);
    option(true);
    const long long p = patient(*h, QStringLiteral("BLANC"), 80);
    // Makes printing fail without a printer: the converter fills in its error text and returns
    // false, as a real failure would.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString&, QString* erreur) {
        *erreur = QStringLiteral("aucune imprimante");
        return false;
    });
    // Told by the word processor, which names no copy to look for, then that nothing was kept.
    services.expectMsgBox(QStringLiteral("n'a pas été imprimé"));
    services.expectMsgBox(
        QStringLiteral("La lettre de relance n'a pas été imprimée ; rien n'a été enregistré (ni copie, ni relance)."));
    emit h->menuRelancePatient->click();
    // A copy taken before verify(), so the loop below doesn't depend on what verify() does with
    // the list of boxes.
    const auto boites = services.shownBoxes();
    EXPECT_TRUE(services.verify());
    // The fragment needs both words: the expected second box itself says "rien n'a été
    // enregistré", and only "enregistré sous" would announce a saved copy.
    for (const auto& b : boites) EXPECT_FALSE(b.text.contains(QStringLiteral("enregistré sous"))) << b.text.toStdString();
    EXPECT_TRUE(lettres(p).isEmpty());
    EXPECT_TRUE(niveau(p).isEmpty());
    EXPECT_EQ(entier(commentaires, QStringLiteral("select count(*) from Commentaires")), 0);
}

TEST_F(RelancePatient, WithoutTheWordProcessorNothingButTheRedraw) {
    HistoBase* h = demarre(false);
    ASSERT_NE(h, nullptr);
    // The same level letter that prints in the first test, so what differs here is the word
    // processor.
    niveaux(1);
    const long long p = patient(*h, QStringLiteral("LEROY"), 10);
    common::FenetrePrincipale->NouvelleApplicationWord();
    emit h->menuRelancePatient->click();
    EXPECT_TRUE(imprimes.empty());
    EXPECT_TRUE(niveau(p).isEmpty());
    EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours(), nullptr);
}

// The reminder's history comment written, the history keeps its complete view in the 1024x768 window;
// the 800x600 one comes back to its last lines.
TEST_F(RelancePatient, TheHistoryIsRedrawnInTheViewOfEachLayout) {
    // Set once, before the loop, because the row stays in the base for both layouts.
    option(true);
    for (const QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        // Each layout starts the program again on a new registry of windows, so `h` from the
        // earlier pass must not be used. The practice's data isn't reset between passes.
        registre = std::make_unique<platform::ui::FormRegistry>();
        platform::ui::setForms(registre.get());
        HistoBase* h = demarre(true, ecran);
        ASSERT_NE(h, nullptr);
        // Made in the first pass only: the data is kept, and niveaux expects the next level
        // created to be exactly 2.
        if (ecran.width() == 1024) niveaux(2);
        const long long p = patient(*h, QStringLiteral("ROUX") + QString::number(ecran.width()), 10);
        {
            Database db(commentaires);
            // Twenty notes dated 20240101 to 20240120, the day padded to two digits. Twenty is
            // also the threshold of the row count checked after the click.
            for (int i = 1; i <= 20; ++i)
                db.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Heure, Libellé, NumDent, "
                                          "NumPatient, NumPraticien) values (?, '100000', ?, '', ?, 1)"),
                           {QStringLiteral("202401%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Note %1").arg(i), p});
        }
        // The notes were written straight into the base, so the history must be read again before
        // the complete view is asked for. Both layouts are then known to start from that view.
        h->RafraichitHisto();
        h->menuHistoCompletClick();
        ASSERT_TRUE(common::EtatFenetre.HistoComplet);
        emit h->menuRelancePatient->click();
        EXPECT_EQ(lettres(p).size(), 1) << ecran.width();
        EXPECT_EQ(common::EtatFenetre.HistoComplet, ecran.width() == 1024) << ecran.width();
        // Fixed heading rows are taken off first. The complete view must hold at least the twenty
        // notes, and the shortened one fewer than twenty.
        EXPECT_EQ(h->HistoGrid->rows() - h->HistoGrid->fixedRows() >= 20, ecran.width() == 1024) << ecran.width();
        registre->endProgram();
    }
}

}  // namespace
}  // namespace documentstest
