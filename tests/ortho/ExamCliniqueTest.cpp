// The clinical examination as a user works it: a patient without a row, the first save and the
// next, the pairs of boxes, the limits of the boxes, cancelling, the patient of the opening, a second
// workstation that saved meanwhile, a database that refuses the write.
#include "tests/ortho/FichesFixture.h"
#include "platform/db/Faults.h"
#include "common/programme/Globals.h"
#include "tests/ortho/FichesFixture.h"
#include "tests/support/Scenario.h"

#include <QProcess>

namespace orthotest {
namespace {

using ortho::ExamClinique;
using platform::Variant;
using platform::db::Database;

// A click of the user on a box: its value turns, then its Click runs.
void clique(platform::ui::CheckBox* c) { c->setValue(c->value() == 1 ? 0 : 1); }

// The expected message is registered before the click, since the save shows it while the click
// runs. Tests that end on a successful save call nothing more, whereas those that save nothing, or
// whose save fails, close the window themselves.
void enregistre(platform::ui::ScriptedServices* s, ExamClinique& f) {
    s->expectMsgBox(Succes);
    f.btn_enregistrer->click();
}

TEST_F(FichesOrtho, AnExaminationWithoutRowOpensEmptyAndItsFirstSaveInsertsEmptyTexts) {
    examen([&](ExamClinique& f) {
        EXPECT_TRUE(f.NouvelleFiche);
        // Each item holds pointers to members, two boxes and a note, so `f.*it.premiere` picks
        // that box on this very window. An item added to the table is tested without a change
        // here.
        for (const auto& it : ExamClinique::Items()) {
            EXPECT_EQ((f.*it.premiere)->value(), 0) << it.nomPremiere;
            EXPECT_EQ((f.*it.seconde)->value(), 0) << it.nomSeconde;
            EXPECT_TRUE((f.*it.note)->text().isEmpty());
        }
        for (auto* t : {f.Antecedent, f.EtatActu, f.Sagittal, f.Transversal, f.Vertical}) EXPECT_TRUE(t->text().isEmpty());
        enregistre(services, f);
    });
    // A successful save also closes the window, so it must no longer be registered.
    EXPECT_FALSE(registre().isLoaded<ExamClinique>());
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique")), 1);
    // The columns come from the record's own definition, so a new column is checked too.
    // NumPatient is left out because it carries the patient's number and cannot be empty.
    for (const auto& c : ortho::clsFicheClinique::definition().colonnes)
        if (QString::fromUtf8(c.nom) != QLatin1String("NumPatient")) {
            EXPECT_EQ(clinique(QString::fromUtf8(c.nom)), "") << c.nom;
        }
}

TEST_F(FichesOrtho, AnExaminationSavedIsShownAgainAndASecondSaveUpdatesTheOneRow) {
    examen([&](ExamClinique& f) {
        // Blanks at both ends are dropped on saving, while those inside stay: the two spaces after
        // the line break in Sagittal come back. A note of three spaces is stored as an empty text.
        f.Antecedent->setText(QStringLiteral("  l'appendicite  "));
        f.Sagittal->setText(QStringLiteral(" classe II,\r\n  rétrognathie "));
        f.InfoATM->setText(QStringLiteral("   "));
        f.InfoBrux->setText(QStringLiteral(" la nuit d'après "));
        clique(f.ATMPatho);
        clique(f.BruxOui);
        enregistre(services, f);
    });
    EXPECT_EQ(clinique(QStringLiteral("Antecedent")), "l'appendicite");
    EXPECT_EQ(clinique(QStringLiteral("ExamSagittal")), QStringLiteral("classe II,\r\n  rétrognathie"));
    EXPECT_EQ(clinique(QStringLiteral("InfoATM")), "");
    // A pair is stored as one letter in one column: P for ATMPatho, O for BruxOui. Tonus, never
    // clicked, stays empty.
    EXPECT_EQ(clinique(QStringLiteral("ATM")), "P");
    EXPECT_EQ(clinique(QStringLiteral("Bruxisme")), "O");
    EXPECT_EQ(clinique(QStringLiteral("Tonus")), "");
    examen([&](ExamClinique& f) {
        EXPECT_FALSE(f.NouvelleFiche);
        EXPECT_EQ(f.Antecedent->text(), "l'appendicite");
        EXPECT_EQ(f.Sagittal->text(), QStringLiteral("classe II,\r\n  rétrognathie"));
        EXPECT_EQ(f.InfoBrux->text(), "la nuit d'après");
        EXPECT_EQ(f.ATMPatho->value(), 1);
        EXPECT_EQ(f.ATMNormal->value(), 0);
        EXPECT_EQ(f.BruxOui->value(), 1);
        f.EtatActu->setText(QStringLiteral("Encombrement"));
        // The row held P, so this click must both tick N and untick the partner. The save then has
        // to replace the letter in the same row, which the count of 1 below confirms, and leave
        // Antecedent as it was.
        clique(f.ATMNormal);
        enregistre(services, f);
    });
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique")), 1);
    EXPECT_EQ(clinique(QStringLiteral("ATM")), "N");
    EXPECT_EQ(clinique(QStringLiteral("EtatActuel")), "Encombrement");
    EXPECT_EQ(clinique(QStringLiteral("Antecedent")), "l'appendicite");
}

TEST_F(FichesOrtho, AStoredCodeTicksItsBoxByAnExactComparison) {
    struct Cas {
        const char *atm, *succion;
        int atmNormal, atmPatho, succionOui, succionNon;
    };
    // N and P are the codes of ATM, O and N those of Succion. A letter valid for one pair means
    // nothing to the other, so "O" in ATM or "P" in Succion ticks no box, and neither does a
    // lowercase "n" or "o".
    for (const Cas& c : {Cas{"N", "O", 1, 0, 1, 0}, Cas{"P", "N", 0, 1, 0, 1}, Cas{"n", "P", 0, 0, 0, 0},
                         Cas{"O", "", 0, 0, 0, 0}, Cas{"", "o", 0, 0, 0, 0}}) {
        // Each case inserts its own row for the same patient, so the row of the case before has to
        // go first.
        testsupport::enScenario(
            [&] { Database(common::Bases::ExamClinique()).execute(QStringLiteral("delete from FicheClinique")); });
        Database(common::Bases::ExamClinique()).execute(QStringLiteral("insert into FicheClinique (NumPatient, ATM, Succion) values (?, ?, ?)"),
                                         {Variant(patient), Variant(QString::fromUtf8(c.atm)), Variant(QString::fromUtf8(c.succion))});
        examen([&](ExamClinique& f) {
            EXPECT_EQ(f.ATMNormal->value(), c.atmNormal) << c.atm;
            EXPECT_EQ(f.ATMPatho->value(), c.atmPatho) << c.atm;
            EXPECT_EQ(f.SuccionOui->value(), c.succionOui) << c.succion;
            EXPECT_EQ(f.SuccionNon->value(), c.succionNon) << c.succion;
            // A pair nobody clicked writes an empty text.
            if (c.atmNormal + c.atmPatho == 0) {
                enregistre(services, f);
            } else {
                f.unload();
            }
        });
        // An unknown code does not survive a save: "n" ticks nothing on opening, so the column is
        // written from two empty boxes and becomes empty.
        if (c.atmNormal + c.atmPatho == 0) {
            EXPECT_EQ(clinique(QStringLiteral("ATM")), "") << c.atm;
        }
    }
}

TEST_F(FichesOrtho, AfterAnyClickExactlyOneBoxOfThePairIsTicked) {
    examen([&](ExamClinique& f) {
        for (const auto& it : ExamClinique::Items()) {
            auto* a = f.*it.premiere;
            auto* b = f.*it.seconde;
            // Traced on one pair, as (a, b): it starts at (0, 0), the first click gives (1, 0),
            // the second (0, 1), and the click on b gives (1, 0) again. Once clicked, a pair does
            // not go back to both empty.
            clique(a);
            EXPECT_EQ(a->value() + b->value(), 1) << it.nomPremiere;
            EXPECT_EQ(a->value(), 1);
            clique(a);  // the tick moves to the partner
            EXPECT_EQ(a->value(), 0);
            EXPECT_EQ(b->value(), 1);
            clique(b);
            EXPECT_EQ(a->value(), 1);
            EXPECT_EQ(b->value(), 0);
        }
        f.unload();
    });
}

TEST_F(FichesOrtho, TheBoxesRefuseThe256thAndThe81stCharacter) {
    examen([&](ExamClinique& f) {
        for (auto* t : {f.Antecedent, f.EtatActu, f.Sagittal, f.Transversal, f.Vertical}) {
            // A text that is too long is cut, not refused whole: 256 characters go in and the
            // first 255 are expected to remain in number. The limit holds for text set by code as
            // well.
            t->setText(QString(256, QLatin1Char('a')));
            EXPECT_EQ(t->text().size(), 255);
        }
        for (const auto& it : ExamClinique::Items()) {
            (f.*it.note)->setText(QString(81, QLatin1Char('b')));
            EXPECT_EQ((f.*it.note)->text().size(), 80);
        }
        f.unload();
    });
}

TEST_F(FichesOrtho, CancelOrTheCloseBoxWritesNothing) {
    examen([&](ExamClinique& f) {
        f.Antecedent->setText(QStringLiteral("rien"));
        f.btn_annuler->click();
    });
    examen([&](ExamClinique& f) {
        f.Antecedent->setText(QStringLiteral("rien"));
        f.close();
    });
    // One count after both closings is enough, since either of them, had it saved, would have
    // inserted a row.
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique")), 0);
}

TEST_F(FichesOrtho, WithoutACurrentPatientNothingOpens) {
    testsupport::RendPatientCourant(std::nullopt);
    // Each opening shows its own message, so one is expected before each call.
    services->expectMsgBox(QStringLiteral("Il n'y a de patient sélectionné !"));
    ortho::OuvreExamenClinique();
    services->expectMsgBox(QStringLiteral("Il n'y a de patient sélectionné !"));
    ortho::OuvreFichePatientAnnexe();
    EXPECT_FALSE(registre().isLoaded<ExamClinique>());
    EXPECT_FALSE(registre().isLoaded<ortho::FichePatientAnnexe>());
}

TEST_F(FichesOrtho, TheExaminationIsSavedOntoThePatientOfItsOpening) {
    testsupport::LignePatient autre;
    autre.nom = QStringLiteral("Autre");
    const long long second = testsupport::ajoutePatient(autre);
    examen([&](ExamClinique& f) {
        f.Antecedent->setText(QStringLiteral("pour Anne"));
        // The current patient changes while the window is open. A save that read the current
        // patient again at the click would put Anne's text on the second patient's row.
        testsupport::RendPatientCourant(second);
        enregistre(services, f);
    });
    EXPECT_EQ(clinique(QStringLiteral("Antecedent")), "pour Anne");
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique where NumPatient = ?"),
                     {Variant(second)}),
              0);
}

// Another workstation saves the examination of the same patient while this one's window, opened on no
// row, is still open: this save is refused, the window shows the other's row, and nothing is written.
TEST_F(FichesOrtho, ASaveAfterAnotherWorkstationSavedThePatientsRowIsRefusedAndShowsThatRow) {
    examen([&](ExamClinique& f) {
        EXPECT_TRUE(f.NouvelleFiche);
        QProcess poste;
        poste.start(testsupport::programme(FICHE_WORKER), {common::EtatChemins.CheminFichiers, QString::number(patient),
                                                           QStringLiteral("1"), QStringLiteral("clinique")});
        // Waiting here fixes the order: the other process has written its row before this window
        // tries to save. A failed ASSERT leaves only the lambda, so the checks after `examen`
        // still run.
        ASSERT_TRUE(poste.waitForFinished(60000));
        ASSERT_EQ(poste.exitCode(), 0) << poste.readAllStandardError().toStdString();
        f.Antecedent->setText(QStringLiteral("le dernier"));
        // The value is set without running Click. The other's row has no ATM code, so the sum of 0
        // below shows that this tick was dropped along with the typed text.
        f.ATMPatho->setValue(1);
        services->expectMsgBox(QStringLiteral("modifiée sur un autre poste depuis son affichage : rien n'a été enregistré"));
        f.btn_enregistrer->click();
        EXPECT_TRUE(f.isVisible());
        // The window now stands on an existing row, so the next save updates it instead of
        // inserting a second one.
        EXPECT_FALSE(f.NouvelleFiche);
        EXPECT_EQ(f.Antecedent->text(), "là-bas 0");
        EXPECT_EQ(f.ATMNormal->value() + f.ATMPatho->value(), 0);
        // Saved again, over the row it now shows.
        f.Antecedent->setText(QStringLiteral("le dernier"));
        enregistre(services, f);
    });
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique")), 1);
    EXPECT_EQ(clinique(QStringLiteral("Antecedent")), "le dernier");
}

TEST_F(FichesOrtho, TwoWorkstationsSavingBothRecordsOfAPatientWithoutRowsLeaveOneRowEach) {
    QProcess poste;
    poste.start(testsupport::programme(FICHE_WORKER), {common::EtatChemins.CheminFichiers, QString::number(patient),
                                                       QStringLiteral("30"), QStringLiteral("les deux")});
    // The worker is not waited for yet, so both processes save at the same time.
    for (int i = 0; i < 30; ++i) {
        ortho::clsFicheClinique c;
        c.Antecedent(QStringLiteral("ici %1").arg(i));
        // The row is read just before the save and handed over as the state the save starts from.
        // The other process may write between the two; no single outcome is checked, only that one
        // row per table is left at the end.
        ortho::EnregistreFicheClinique(c, testsupport::NumeroPatientTest(patient), ortho::LitFicheClinique(patient));
        ortho::clsFichePatientAnnexe a;
        a.Diagnostic(QStringLiteral("ici %1").arg(i));
        ortho::EnregistreFichePatientAnnexe(a, testsupport::NumeroPatientTest(patient),
                                            ortho::LitFichePatientAnnexe(patient));
    }
    ASSERT_TRUE(poste.waitForFinished(120000));
    EXPECT_EQ(poste.exitCode(), 0) << poste.readAllStandardError().toStdString();
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique")), 1);
    EXPECT_EQ(compte(common::Bases::FichePatientOrtho(), QStringLiteral("select count(*) from FichePatientAnnexe")), 1);
}

TEST_F(FichesOrtho, ADatabaseThatRefusesTheWriteIsToldAndTheWindowKeepsItsValues) {
    examen([&](ExamClinique& f) {
        {
            // The inner block releases this connection before the window saves. The planted fault
            // stays in the database and targets inserts, which is what the save of a patient
            // without a row performs.
            Database db(common::Bases::ExamClinique());
            platform::db::faults::plant(db, {QStringLiteral("FicheClinique"), platform::db::faults::Write::Insert});
        }
        f.Antecedent->setText(QStringLiteral("à garder"));
        services->expectMsgBox(QStringLiteral("La fiche d'examen clinique n'a pas été enregistrée"));
        f.btn_enregistrer->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Antecedent->text(), "à garder");
        // A refused write leaves the window open, so the test has to unload it.
        f.unload();
    });
    EXPECT_EQ(compte(common::Bases::ExamClinique(), QStringLiteral("select count(*) from FicheClinique")), 0);
}

TEST_F(FichesOrtho, ApostrophesAndLineBreaksOfEveryTextRoundTrip) {
    // The text holds a lone apostrophe, a doubled one and a line break. Pasted unescaped into SQL,
    // the first would end the literal and the second would come back as one.
    const QString t = QStringLiteral("l'a\r\nl''b");
    examen([&](ExamClinique& f) {
        for (auto* b : {f.Antecedent, f.EtatActu, f.Sagittal, f.Transversal, f.Vertical}) b->setText(t);
        for (const auto& it : ExamClinique::Items()) (f.*it.note)->setText(QStringLiteral("d'un"));
        enregistre(services, f);
    });
    examen([&](ExamClinique& f) {
        // The single-line boxes keep what a line holds.
        for (auto* b : {f.Sagittal, f.Transversal, f.Vertical}) EXPECT_EQ(b->text(), t);
        for (const auto& it : ExamClinique::Items()) EXPECT_EQ((f.*it.note)->text(), "d'un");
        f.unload();
    });
    // Reading the column itself shows that the stored text is intact, not only what the box
    // displays.
    EXPECT_EQ(clinique(QStringLiteral("ExamVertical")), t);
}

}  // namespace
}  // namespace orthotest
