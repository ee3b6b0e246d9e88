// The end of the program: the quit question from the menu and from the close box, the practitioner
// kept for the next start, the copy of the workstation's databases, the last trace line; the refusal
// of a Windows shut-down; the backup and restore items.
#include "PassationFixture.h"

#include "platform/fs/Paths.h"

using mainwindow::HistoBase;

using namespace passationtest;
using namespace platform::ui;

namespace {

// Ends the program by each route the main window offers and checks the traces left behind: the
// registre flag, the stored practitioner, the copied databases and the journal. A question has to
// be announced with its answer before the action that raises it. After a No, the window stays
// loaded and the program goes on. After a Yes, Form_Unload writes its trace line and the databases
// are copied to kCopie. The backup and restore items take another path: they start an external
// program and leave no copies or closing line.
const QString kCopie = QStringLiteral("C:\\MolvexKorsa\\Impression\\");
const QString kQuestionMenu = QStringLiteral("Ok pour quitter? N'oubliez pas de faire votre sauvegarde journalière!!");
// Differs from the menu question only in its spaces, including one at the end. The tests rely on
// this to tell which route asked, so the spaces must be kept.
const QString kQuestionFermeture =
    QStringLiteral("Ok pour quitter ? N'oubliez pas de faire votre sauvegarde journalière !! ");

// Goes through the database rather than the window, and gives the number without its leading zero:
// "03" in the box is read back as "3".
QString praticienRetenu() {
    return valeur(QStringLiteral("Param.MDB"), QStringLiteral("select retienpratencours from Cabinet")).toText();
}

}  // namespace

class Shutdown : public MainWindow {
protected:
    // Files left in the folder by an earlier test would be counted by copies(), so it is emptied
    // after the base set-up.
    void SetUp() override {
        MainWindow::SetUp();
        // The copy folder as a new workstation has it, empty.
        for (const QString& f : platform::fs::listFolder(kCopie, QStringLiteral("*")))
            platform::fs::removeFile(kCopie + f);
    }
    int copies() const { return platform::fs::listFolder(kCopie, QStringLiteral("*.mdb")).size(); }
    // The question asked, by its exact text.
    void attendQuestion(const QString& texte, int reponse) { services.expectMsgBox(texte, reponse); }
};

TEST_F(Shutdown, QuitFromTheMenuAnsweredNoChangesNothing) {
    HistoBase& h = ouvre();
    // Selects another practitioner first, so that finding "1" still stored shows the No stopped
    // the write.
    h.PratEnCours->setText(QStringLiteral("03"));
    attendQuestion(kQuestionMenu, vbNo);
    h.Quitter->click();
    EXPECT_FALSE(registre->ended());
    EXPECT_TRUE(h.isLoaded());
    EXPECT_EQ(praticienRetenu(), "1");
    EXPECT_EQ(copies(), 0);
    EXPECT_FALSE(journal().contains(QStringLiteral("fin de l'application")));
}

TEST_F(Shutdown, QuitFromTheMenuStoresThePractitionerCopiesTheDatabasesLogsTheEndAndEnds) {
    HistoBase& h = ouvre();
    h.PratEnCours->setText(QStringLiteral("03"));
    // Lets go of the databases before one of their files is deleted, since Windows can refuse to
    // remove a file that is still open.
    Database::releaseAll();
    // One source missing: that copy alone is skipped.
    ASSERT_TRUE(platform::fs::removeFile(QStringLiteral("C:\\Molvex\\Fichiers\\ImpRec.mdb")));
    attendQuestion(kQuestionMenu, vbYes);
    h.Quitter->click();

    ASSERT_EQ(services.shownBoxes().size(), 1u);
    EXPECT_EQ(services.shownBoxes()[0].title, "MOLVEX");
    EXPECT_EQ(services.shownBoxes()[0].style, vbYesNo);
    EXPECT_TRUE(registre->ended());
    EXPECT_EQ(praticienRetenu(), "3");
    // One fewer than the 11 copies made when every source is present, as in the close-box test.
    EXPECT_EQ(copies(), 10);
    EXPECT_TRUE(platform::fs::fileExists(kCopie + QStringLiteral("PreferencesKORSA.mdb")));
    EXPECT_FALSE(platform::fs::fileExists(kCopie + QStringLiteral("ImpRec.mdb")));
    EXPECT_TRUE(journal().contains(QStringLiteral(":Form_Unload;fin de l'application;")));
}

// Runs three questions in a row on the same window, so an answer remembered from one attempt would
// show up in the next. The two routes are mixed on purpose: close box, menu, close box.
TEST_F(Shutdown, CloseBoxAsksOnceAndNoKeepsTheWindowUntilTheNextQuestion) {
    HistoBase& h = ouvre();
    attendQuestion(kQuestionFermeture, vbNo);
    h.close();
    EXPECT_TRUE(h.isLoaded());
    EXPECT_FALSE(registre->ended());

    // Answered No once: the menu asks again.
    attendQuestion(kQuestionMenu, vbNo);
    h.Quitter->click();
    EXPECT_TRUE(h.isLoaded());

    attendQuestion(kQuestionFermeture, vbYes);
    h.close();
    EXPECT_TRUE(registre->ended());
    EXPECT_EQ(services.shownBoxes().size(), 3u);  // no second question after the Yes
    // The close box adds the question icon, whereas the menu question has the Yes and No buttons
    // alone.
    EXPECT_EQ(services.shownBoxes().back().style, vbYesNo | vbQuestion);
    EXPECT_EQ(copies(), 11);
    EXPECT_TRUE(journal().contains(QStringLiteral("fin de l'application")));
}

// At this window size the closing trace reads "Exiting", and the usual closing text must be
// missing.
TEST_F(Shutdown, The800x600WindowLogsExiting) {
    HistoBase& h = ouvre(QSize(800, 600));
    attendQuestion(kQuestionMenu, vbYes);
    h.QuitterClick();
    EXPECT_TRUE(registre->ended());
    EXPECT_TRUE(journal().contains(QStringLiteral(":Form_Unload;Exiting;")));
    EXPECT_FALSE(journal().contains(QStringLiteral("fin de l'application")));
}

TEST_F(Shutdown, WindowsShutDownIsRefusedEachTime) {
    HistoBase& h = ouvre();
    // The second pass makes sure that the first refusal leaves nothing behind that would let the
    // next request through.
    for (int i = 0; i < 2; ++i) {
        // Gives only the part of the message that follows the application's name; its beginning is
        // checked separately at the end.
        services.expectMsgBox(QStringLiteral(" est encore active !!! Quittez l'application avant de quitter Windows"),
                              vbOK);
        EXPECT_FALSE(h.unload(vbAppWindows));
    }
    EXPECT_TRUE(h.isLoaded());
    EXPECT_EQ(services.shownBoxes().back().style, vbCritical);
    EXPECT_TRUE(services.shownBoxes().back().text.startsWith(QStringLiteral("L'Application ")));
}

TEST_F(Shutdown, UnloadFromCodeAnsweredNoKeepsTheProgramRunning) {
    HistoBase& h = ouvre();
    // Unloading from code asks the menu's question, not the one of the close box, and the No comes
    // back as a false result.
    attendQuestion(kQuestionMenu, vbNo);
    EXPECT_FALSE(h.unload(vbFormCode));
    EXPECT_TRUE(h.isLoaded());
    EXPECT_FALSE(registre->ended());
}

TEST_F(Shutdown, BackupAndRestoreItems) {
    struct Cas {
        const char* nom;
        // A pointer to a member, not to a menu: each pass opens a window of its own, and the item
        // is looked up in that window when it is clicked.
        Menu* HistoBase::*item;
        int reponse;            // to the restore question; 0: no question
        const char* programme;  // nullptr: none started
        bool dateNotee;
        bool fin;
    };
    // Only the two items that run SauvMolvex.exe note the date. For the restore item the answer
    // decides: No starts nothing and the program stays, Yes starts RestaureMolvex.exe and ends it.
    const Cas cas[] = {
        {"backup", &HistoBase::menuSauvegarde, 0, "SauvMolvex.exe", true, false},
        {"restore into the documents", &HistoBase::menuREstaureMesDoc, 0, "RestaureMolvexMesDoc.exe", false, false},
        {"parameterised backup", &HistoBase::menuSauvParam, 0, "SauvegardeKORSA.exe", false, false},
        {"restore answered No", &HistoBase::menuRestaurer, vbNo, nullptr, false, false},
        {"restore answered Yes", &HistoBase::menuRestaurer, vbYes, "RestaureMolvex.exe", false, true},
        {"quit with backup", &HistoBase::MenuQuitterEnSauvegardant, 0, "SauvMolvex.exe", true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Blanks the date on each pass, so a date noted by an earlier case cannot pass for this
        // one's.
        execute(QStringLiteral("LastSave.mdb"), QStringLiteral("update DerniereSauvegarde set DateDerniereSauv = ''"));
        HistoBase& h = ouvre();
        // Programs started are compared with the count before the click, so one from an earlier
        // pass is not mistaken for a new one. The case answered No expects the count to stay the
        // same.
        const size_t avant = services.starts().size();
        // vbYes and vbNo are both non-zero, so 0 is free to mean that no question is expected.
        if (c.reponse)
            services.expectMsgBox(
                QStringLiteral("Attention vos données actuelles vont être remplacées !\nVoulez-vous continuer ?"),
                c.reponse);
        (h.*c.item)->click();
        ASSERT_EQ(services.starts().size(), avant + (c.programme ? 1 : 0));
        if (c.programme) {
            EXPECT_EQ(services.starts().back().program,
                      QStringLiteral("C:\\Molvex\\") + QString::fromUtf8(c.programme));
        }
        EXPECT_EQ(
            valeur(QStringLiteral("LastSave.mdb"), QStringLiteral("select DateDerniereSauv from DerniereSauvegarde"))
                .toText(),
            c.dateNotee ? QStringLiteral("10/03/2026") : QString());
        EXPECT_EQ(registre->ended(), c.fin);
        // The program ends at once: no question, no copies, no trace line.
        EXPECT_EQ(copies(), 0);
        EXPECT_FALSE(journal().contains(QStringLiteral("fin de l'application")));
        // Some cases end the program, so it is started again before the next one opens its window.
        relance();
    }
}
