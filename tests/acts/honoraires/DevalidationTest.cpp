// The devalidation of a care sheet by its letter, from the main window's menu: the sheet told apart,
// the question, the acts freed together, the refusals.
#include "acts/LettreDevalidation.h"
#include "common/programme/Globals.h"
#include "tests/acts/honoraires/HonorairesFixture.h"
#include "common/programme/FenetrePrincipale.h"

using namespace honorairestest;
using namespace platform::ui;
using acts::ActeLettre;
using acts::CalculeFeuilleADevalider;
using acts::LettreDevalidation;

// Seen from 2024, the years 2022 to 2024 count, so of the four B acts only 4 and 5 make the sheet.
// The acts come in date order, and the sheet carries the first and last day it covers. A letter
// that is too old or not there gives an empty sheet.
TEST(CalculeFeuilleADevalider, TheLatestRunOfTheLetterWithinThisAndTheTwoYearsBefore) {
    const std::vector<ActeLettre> actes = {{1, "20200105", "B"}, {2, "20200106", "C"}, {3, "20210601", "B"},
                                           {4, "20220102", "B"}, {5, "20240110", "B"}, {6, "20240111", "D"}};
    const QDate jour(2024, 3, 15);
    auto f = CalculeFeuilleADevalider(actes, QStringLiteral("B"), jour);
    EXPECT_EQ(f.actes, (std::vector<long long>{4, 5})) << "2021 is three calendar years back; sheet of 2020 apart";
    EXPECT_EQ(f.premierJour, QStringLiteral("20220102"));
    EXPECT_EQ(f.dernierJour, QStringLiteral("20240110"));
    EXPECT_EQ(CalculeFeuilleADevalider(actes, QStringLiteral("D"), jour).actes, (std::vector<long long>{6}));
    EXPECT_TRUE(CalculeFeuilleADevalider(actes, QStringLiteral("C"), jour).actes.empty()) << "too old";
    EXPECT_TRUE(CalculeFeuilleADevalider(actes, QStringLiteral("E"), jour).actes.empty());
}

namespace {

class Devalidation : public Actions {
protected:
    // Stores an act already validated under a letter, the state a care sheet leaves behind, and
    // returns the number by which the tests read it back.
    long long acteLettre(const QString& date, const QString& lettre) {
        Acte a = acte(QStringLiteral("10"), date);
        a.valide = true;
        a.lettre = lettre;
        return ajouteActe(a);
    }
    struct Etat {
        bool valide;
        QString lettre;
    };
    // Reads the act from the database rather than from a window, so a check made while the letter
    // window is open sees what was really written.
    Etat actes(long long n) {
        Database db(fichiers(QStringLiteral("Actes.mdb")));
        auto rs = db.openRecordset(QStringLiteral("select Validé, retienlettress from Actes where NumActe = ?"), {n});
        return {rs.field(0).toBool(), rs.field(1).toText()};
    }
    // The history keeps its own copy of the two columns. A line number is not unique there: an act
    // is type 1 and a comment type 2, so the type must be part of the search.
    Etat histo(long long n, int type = 1) {
        Database db(common::CheminActesEffectues());
        auto rs = db.openRecordset(
            QStringLiteral(
                "select Validé, retienlettress from AffichageHisto where NumLigneHisto = ? and typeligne = ?"),
            {QString::number(n), QString::number(type)});
        return {rs.field(0).toBool(), rs.field(1).toText()};
    }
    // The script has to be registered before the click, because the window is modal and the script
    // runs inside that click. When this returns, the window is closed.
    void lettre(mainwindow::HistoBase& h, std::function<void(LettreDevalidation&)> script) {
        services.expectModal(QStringLiteral("LettreDevalidation"),
                             [script](Form& f) { script(static_cast<LettreDevalidation&>(f)); });
        h.menuDEvalideLettre->click();
    }
};

}  // namespace

// The 2021 act shares the letter but belongs to an earlier sheet, and the C act lies in the same
// period under another letter. Both must come through untouched, which is why the question counts
// 2 acts and not 3.
TEST_F(Devalidation, ALowerCaseLetterAskedThenConfirmedFreesTheSheetsRecentActsOnly) {
    const long long ancien = acteLettre(QStringLiteral("20210601"), QStringLiteral("B"));
    const long long a1 = acteLettre(QStringLiteral("20220102"), QStringLiteral("B"));
    const long long a2 = acteLettre(QStringLiteral("20240110"), QStringLiteral("B"));
    const long long autre = acteLettre(QStringLiteral("20240111"), QStringLiteral("C"));
    mainwindow::HistoBase& h = ouvre();
    ASSERT_TRUE(h.menuDEvalideLettre->enabled());
    // A comment sharing the act's number, with a letter in its column: never touched.
    {
        Database db(common::CheminActesEffectues());
        db.execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, typeligne, Libellé, Validé, "
                                  "retienlettress) values (?, '20240110', '2', 'Note', 1, 'B')"),
                   {QString::number(a2)});
    }
    lettre(h, [&](LettreDevalidation& w) {
        // An empty entry and a digit are each answered by a message, and the window stays open for
        // the next try.
        for (const char* faux : {"", "1"}) {
            w.LettressN->setText(QString::fromUtf8(faux));
            services.expectMsgBox(QStringLiteral("de A à Z"));
            w.BTN_OK->click();
        }
        // The lower-case letter is taken as its capital: the question below names sheet B.
        w.LettressN->setText(QStringLiteral("b"));
        photo(w, QStringLiteral("LettreDevalidation"));
        EXPECT_TRUE(w.isVisible()) << "no keystroke starts it";
        // The date asked is the last day of the sheet: a1 dates from 2022 and a2 from 10/01/2024.
        services.expectMsgBox(QStringLiteral("Dévalider la feuille B du 10/01/2024 (2 actes) ?"), vbNo);
        w.BTN_OK->click();
        EXPECT_TRUE(actes(a1).valide) << "No changes nothing";
        services.expectMsgBox(QStringLiteral("Dévalider la feuille B du 10/01/2024 (2 actes) ?"), vbYes);
        w.BTN_OK->click();
        EXPECT_FALSE(w.isVisible());
    });
    // Flag and letter are cleared together, in the acts and in their history rows; one cleared
    // without the other would leave the two out of step.
    for (long long n : {a1, a2}) {
        EXPECT_FALSE(actes(n).valide);
        EXPECT_TRUE(actes(n).lettre.isEmpty());
        EXPECT_FALSE(histo(n).valide);
        EXPECT_TRUE(histo(n).lettre.isEmpty());
    }
    EXPECT_TRUE(actes(ancien).valide);
    EXPECT_EQ(actes(autre).lettre, QStringLiteral("C"));
    // Same number as a2 but type 2: an update of the history by number alone would have emptied
    // this letter.
    EXPECT_EQ(histo(a2, 2).lettre, QStringLiteral("B"));
    EXPECT_TRUE(common::EtatFenetre.HistoComplet) << "the complete history is shown";
}

// Three attempts in a row on the same two acts. Each one must leave them validated, since the next
// one starts from that state.
TEST_F(Devalidation, ASheetSentAsAClaimOrChangedElsewhereIsRefusedAndCancelChangesNothing) {
    const long long a1 = acteLettre(QStringLiteral("20240110"), QStringLiteral("B"));
    const long long a2 = acteLettre(QStringLiteral("20240112"), QStringLiteral("B"));
    mainwindow::HistoBase& h = ouvre();
    lettre(h, [](LettreDevalidation& w) {
        w.LettressN->setText(QStringLiteral("B"));
        w.btn_annul->click();
    });
    EXPECT_TRUE(actes(a1).valide);
    // The switch to the complete history comes with a devalidation, not with the mere opening of
    // the window.
    EXPECT_FALSE(common::EtatFenetre.HistoComplet);
    // Another workstation takes one act off the sheet while the question is on screen.
    lettre(h, [&](LettreDevalidation& w) {
        w.LettressN->setText(QStringLiteral("B"));
        // The callback runs while the question is up, after the two acts were counted and before
        // Yes is returned. The sheet must therefore be checked again after the answer, not taken
        // from what was read for the question.
        services.expectMsgBox(QStringLiteral("(2 actes)"), [&] {
            executeSql(QStringLiteral("Actes.mdb"),
                       QStringLiteral("update Actes set retienlettress = 'C' where NumActe = ?"), {a2});
            return vbYes;
        });
        services.expectMsgBox(QStringLiteral("ont changé sur un autre poste : rien n'a été dévalidé"));
        w.BTN_OK->click();
        EXPECT_TRUE(w.isVisible());
        w.btn_annul->click();
    });
    // The act a1 had not changed, yet it is not freed either: the sheet goes as a whole or not at
    // all.
    EXPECT_TRUE(actes(a1).valide);
    EXPECT_EQ(actes(a1).lettre, QStringLiteral("B"));
    // A claim of the patient carrying the letter.
    executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("update Actes set retienlettress = 'B' where NumActe = ?"),
               {a2});
    // The claim is tied to the sheet by the patient and the letter. a2 has its letter back by now,
    // so the refusal can come only from this row.
    executeSql(QStringLiteral("FSE.mdb"),
               QStringLiteral("insert into histo (NumFSE, CodePrat, NumPatient, DateEnvoi, LettreValid) values "
                              "('000123', '01', ?, '20240112', 'B')"),
               {QString::number(patient)});
    lettre(h, [&](LettreDevalidation& w) {
        w.LettressN->setText(QStringLiteral("B"));
        // The claim is told after the user has answered Yes, so the question with its count comes
        // first here too.
        services.expectMsgBox(QStringLiteral("(2 actes)"), vbYes);
        services.expectMsgBox(QStringLiteral("La feuille B a été télétransmise (FSE n° 000123)"));
        w.BTN_OK->click();
        // A refusal leaves the window open, so the script has to close it for the menu click to
        // return.
        w.btn_annul->click();
    });
    EXPECT_TRUE(actes(a1).valide);
    EXPECT_TRUE(actes(a2).valide);
}
