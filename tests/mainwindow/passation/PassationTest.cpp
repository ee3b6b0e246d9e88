// The appointment book's hand-over rows, its start, the hand-back of a patient (from the fake clock
// and from another process) and the 1-second timer.
#include "tests/support/Modele.h"
#include "tests/support/Construction.h"
#include "PassationFixture.h"

#include "mainwindow/Passation.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"

#include <QProcess>

using common::EtatChemins;
using mainwindow::HistoBase;
using mainwindow::RemetPatientRenduAZero;

using namespace passationtest;
using namespace platform::ui;

namespace {

// A window opened over the main window, modeless.
class Fenetre : public Form {
public:
    // The name given here is what expectModal matches in the modal test, while form<Fenetre>() and
    // isLoaded<Fenetre>() find the window by its type.
    Fenetre() : Form(QStringLiteral("FenetreOuverte"), QStringLiteral("Ouverte"), 3000, 2000) {}
};

// The act as it lies in the history table after a rebuild.
long long ajouteActe(long long patient, const QString& libelle) {
    // The act is inserted as not planned (AFaire 0), with its amount as the text '20,00'. The row
    // id is read from the same Database object that ran the insert; the deletion test uses it as
    // the act's NumActe.
    Database db(fichiers(QStringLiteral("Actes.mdb")));
    db.execute(QStringLiteral(
                   "insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantEuros, NumPatient, "
                   "NumPraticien, Validé, AFaire) values ('20260301', '100000', ?, 'SC', '1', '20,00', ?, '01', 0, 0)"),
               {libelle, patient});
    return db.lastInsertRowId();
}

// The history table lies in the program folder. With distinct, several lines of one patient give
// one entry, and lines left over from the previous patient would show up as a second entry.
QStringList patientsHisto() {
    Database db(QStringLiteral("C:\\Molvex\\Fichiers\\ActesEffectues.mdb"));
    Recordset rs = db.openRecordset(QStringLiteral("select distinct NumPatient from AffichageHisto"));
    QStringList l;
    for (; !rs.eof(); rs.moveNext()) l << rs.field(0).toText();
    return l;
}

}  // namespace

using HandOver = MainWindow;

// The practitioner goes out as a number without its leading zero: the new practice's gives "1",
// and "07" typed in the window gives "7".
TEST_F(HandOver, RowsFollowEveryChangeOfPatientAndPractitionerAsANumber) {
    HistoBase& h = ouvre();
    Passation p = passation();
    EXPECT_EQ(p.nom, "DURAND");
    EXPECT_EQ(p.numPatient, QString::number(patientA));
    EXPECT_EQ(p.numPraticien, "1");

    // The text is set before the change of patient because that change is what writes both rows;
    // setting the text does not write them by itself.
    h.PratEnCours->setText(QStringLiteral("07"));
    h.ChangePatientEnCours(testsupport::NumeroPatientTest(patientB));
    p = passation();
    EXPECT_EQ(p.nom, "MARTIN");
    EXPECT_EQ(p.prenom, "Léa");
    EXPECT_EQ(p.numPatient, QString::number(patientB));
    EXPECT_EQ(p.numPraticien, "7");
}

// The rows are read inside the start handler, at the moment the book would start, so the expected
// "3" proves that they were written before the start and not merely by the end of the click.
TEST_F(HandOver, AppointmentButtonWritesTheRowsThenStartsTheBookByItsPath) {
    HistoBase& h = ouvre();
    // The practitioner changed since the last change of patient: only the button's write has it.
    h.PratEnCours->setText(QStringLiteral("03"));
    Passation auLancement;
    // Returning true reports a successful start. The handler runs at both presses, so auLancement
    // keeps what the second one found.
    services.setStartHandler([&](const ScriptedServices::Start&) {
        auLancement = passation();
        return true;
    });
    h.Btn_RDV->click();
    h.Btn_RDV->click();  // no book runs on this workstation: each press starts one

    ASSERT_EQ(services.starts().size(), 2u);
    EXPECT_EQ(services.starts()[0].program, "C:\\Molvex\\Tolvario.exe");
    EXPECT_TRUE(services.starts()[0].arguments.isEmpty());
    EXPECT_EQ(auLancement.numPatient, QString::number(patientA));
    EXPECT_EQ(auLancement.numPraticien, "3");
}

// A helper process plays the running book. It prints "pret" once it holds its presence on the data
// root and "appele" when it is called forward, and the two lines are read in that order.
TEST_F(HandOver, AppointmentButtonBringsTheRunningBookForwardInsteadOfStartingAnother) {
    HistoBase& h = ouvre();
    QProcess carnet;
    carnet.start(testsupport::programme(PASSATION_CARNET_PRESENT), {EtatChemins.CheminDonnees});
    // The press has to wait for "pret": before that the helper may not hold its presence yet, and
    // the button would start a second book.
    ASSERT_TRUE(carnet.waitForReadyRead(20000)) << carnet.readAllStandardError().toStdString();
    ASSERT_EQ(carnet.readLine().trimmed(), "pret");
    h.PratEnCours->setText(QStringLiteral("03"));
    h.Btn_RDV->click();
    ASSERT_TRUE(carnet.waitForFinished(20000));
    // Exit code 0 means that the helper was called forward; it ends with 3 when nobody calls it
    // within 30 seconds. "pret" was already taken by readLine, so "appele" is what remains of the
    // output.
    EXPECT_EQ(carnet.exitCode(), 0);
    EXPECT_EQ(carnet.readAllStandardOutput().trimmed(), "appele");
    EXPECT_TRUE(services.starts().empty());
    EXPECT_EQ(passation().numPraticien, "3");  // the rows it takes the patient from, written first
    // The book has ended: the next press starts one.
    h.Btn_RDV->click();
    EXPECT_EQ(services.starts().size(), 1u);
}

TEST_F(HandOver, AppointmentBookNotStartedWhenTheRowsCannotBeWrittenAndTheUserDeclines) {
    HistoBase& h = ouvre();
    // The databases are released before the file is removed, so that no connection kept from
    // opening the window still holds it.
    Database::releaseAll();
    ASSERT_TRUE(platform::fs::removeFile(QStringLiteral("C:\\Molvex\\Fichiers\\PatientCarnetRDV.mdb")));
    // The hand-over failure is put to the user as a question, and No gives up the start: no entry
    // may appear among the starts.
    services.expectMsgBox(QStringLiteral("n'a pas pu être transmis au carnet de rendez-vous"), vbNo);
    h.LanceCarnetRDV();
    EXPECT_TRUE(services.starts().empty());

    // A change of patient goes on without the rows.
    h.ChangePatientEnCours(testsupport::NumeroPatientTest(patientB));
    EXPECT_EQ(h.txtNomPatient->text(), "MARTIN");
}

using HandBack = MainWindow;

// The number is written by a separate process, as in real use, and then taken by the timer. The
// helper runs in real time while the fake clock stands still, so the tick falls exactly 4000 ms
// after the opening, however long the process took.
TEST_F(HandBack, PatientWrittenByAnotherProcessIsTakenAtTheNextFourSecondTick) {
    ajouteActe(patientB, QStringLiteral("Détartrage"));
    // B has a contra-indication only: the hand-back does not read them, so the label stays empty.
    execute(QStringLiteral("Ordonnances.mdb"),
            QStringLiteral("insert into ContreIndication (NumPatient, ContreIndication, ContreIndication2, "
                           "ContreIndication3, ContreIndication4) values (?, 'Grossesse', ' ', ' ', ' ')"),
            {patientB});
    // The spaces around the text are deliberate: the label must show "Diabète" without them.
    execute(QStringLiteral("Ordonnances.mdb"),
            QStringLiteral("insert into Divers (NumPatient, Divers) values (?, '  Diabète ')"), {patientB});
    HistoBase& h = ouvre();
    h.show();
    // A modeless window is left open over the main one, so that the test can check that the
    // hand-back closes it.
    form<Fenetre>().show();

    QProcess ecrivain;
    ecrivain.start(testsupport::programme(PASSATION_ECRIT_CARNET), {QStringLiteral("C:\\Molvex"), QString::number(patientB)});
    ASSERT_TRUE(ecrivain.waitForFinished(30000));
    ASSERT_EQ(ecrivain.exitCode(), 0) << ecrivain.readAllStandardError().toStdString();
    EXPECT_EQ(patientRendu(), QString::number(patientB));

    // The two steps pin the limit: at 3999 ms DURAND is still current, and one millisecond later,
    // at 4000, MARTIN is.
    services.advance(3999);
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientA));
    services.advance(1);
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientB));
    EXPECT_EQ(h.txtNomPatient->text(), "MARTIN");
    EXPECT_TRUE(h.lblPatient->caption().startsWith(QStringLiteral("MARTIN  Léa  Age : ")));
    EXPECT_EQ(valeur(QStringLiteral("Param.MDB"), QStringLiteral("select retienpatient from Cabinet")).toText(),
              QString::number(patientB));
    // Taking a patient back is a full change of patient: the number kept for the next start, the
    // hand-over row and the history all follow, not just the window's fields.
    EXPECT_EQ(passation().numPatient, QString::number(patientB));
    EXPECT_EQ(patientsHisto(), QStringList{QString::number(patientB)});
    EXPECT_EQ(h.HistoCiAm(1)->caption(), "Diabète");
    EXPECT_EQ(h.Antecedants->caption(), "Voir antécédents divers");
    // The row goes back to 0 once its number is taken, otherwise the next tick would find the same
    // number again.
    EXPECT_EQ(patientRendu(), "0");
    EXPECT_FALSE(registre->isLoaded<Fenetre>());
    EXPECT_EQ(h.windowState(), 2);
}

// One window serves the whole table, which works because DURAND stays current after every case.
// The unknown number 9999 is the one that is used up: its row returns to 0 and the open window
// closes, yet the patient does not change.
TEST_F(HandBack, NumbersThatAreNotTakenBack) {
    struct Cas {
        const char* nom;
        Variant numero;
        bool remisAZero;
        bool fenetresFermees;
    };
    HistoBase& h = ouvre();
    h.show();
    const Cas cas[] = {
        {"nothing handed back", 0, false, false},
        {"empty field", Variant::null(), false, false},
        {"the patient in hand stays for later", patientA, false, false},
        {"unknown patient: reset, windows closed", 9999, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        form<Fenetre>().show();
        rendPatient(c.numero);
        // 8000 ms covers two ticks, so a number that the first one leaves alone must also be left
        // alone by the second.
        services.advance(8000);
        EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientA));
        EXPECT_EQ(h.txtNomPatient->text(), "DURAND");
        EXPECT_EQ(patientRendu(), c.remisAZero ? QStringLiteral("0") : c.numero.toText());
        EXPECT_EQ(registre->isLoaded<Fenetre>(), !c.fenetresFermees);
    }
    // The patient in hand's number is taken once another patient is current.
    rendPatient(patientA);
    h.ChangePatientEnCours(testsupport::NumeroPatientTest(patientB));
    services.advance(4000);
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientA));
}

// The callback runs while the modal window is up and moves the clock from inside it. The flag
// fermee stays false if the callback is not reached, so the check after show() covers that as
// well.
TEST_F(HandBack, AModalWindowOpenAtTheTickClosesAndTheHistoryIsRedrawnBehindIt) {
    HistoBase& h = ouvre();
    h.show();
    rendPatient(patientB);
    bool fermee = false;
    services.expectModal(QStringLiteral("FenetreOuverte"), [&](Form& f) {
        services.advance(4000);
        fermee = !f.isLoaded();
    });
    form<Fenetre>().show(vbModal);
    EXPECT_TRUE(fermee);
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientB));
}

// The user asks to delete DURAND's act; while "Confirmer la suppression ?" is on screen the appointment
// book hands MARTIN back from another process. Yes deletes the act that was selected, and MARTIN is
// taken at the first tick after the box is closed.
TEST_F(HandBack, AHandBackUnderAQuestionWaitsForTheAnswer) {
    const long long acteA = ajouteActe(patientA, QStringLiteral("Détartrage"));
    const long long acteB = ajouteActe(patientB, QStringLiteral("Extraction"));
    HistoBase& h = ouvre();
    h.show();
    int ligne = -1;
    // The search starts below row 0 and wants the act's number in column 7 together with "1" in
    // column 8. When no row matches, ligne stays at -1 and the assertion stops the test before a
    // row is selected.
    for (int r = 1; r < h.HistoGrid->rows(); ++r)
        if (h.HistoGrid->textMatrix(r, 7).trimmed() == QString::number(acteA) &&
            h.HistoGrid->textMatrix(r, 8).trimmed() == QLatin1String("1"))
            ligne = r;
    ASSERT_GT(ligne, 0);
    h.HistoGrid->setRow(ligne);

    // The callback stands for the time the question is on screen: the other process writes
    // MARTIN's number, two ticks pass, and DURAND must still be current when Yes is returned.
    services.expectMsgBox(QStringLiteral("Confirmer la suppression ?"), [&] {
        QProcess ecrivain;
        ecrivain.start(testsupport::programme(PASSATION_ECRIT_CARNET),
                       {QStringLiteral("C:\\Molvex"), QString::number(patientB)});
        EXPECT_TRUE(ecrivain.waitForFinished(30000));
        EXPECT_EQ(ecrivain.exitCode(), 0);
        services.advance(8000);  // two hand-back ticks under the box
        EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientA));
        return int(vbYes);
    });
    h.DemandeSuppressionLigne();

    const auto actes = [](long long numero) {
        return valeur(QStringLiteral("Actes.mdb"), QStringLiteral("select count(*) from Actes where NumActe = ?"),
                      {numero})
            .toLong();
    };
    EXPECT_EQ(actes(acteA), 0);
    EXPECT_EQ(actes(acteB), 1);
    // The number is still in the row after the answer: the ticks under the box put the hand-back
    // off without losing it.
    EXPECT_EQ(patientRendu(), QString::number(patientB));

    services.advance(4000);
    EXPECT_EQ(h.NumPatientEnCours->text(), QString::number(patientB));
    EXPECT_EQ(actes(acteB), 1);
}

// The reset takes the text that was read and clears the row only if it still holds that text. Here
// 12 is read and 13 written, so a reset for "12" leaves 13 in place, and a reset for "13" gives 0.
// It returns true in both cases: true means that the row could be handled, not that it was
// cleared.
TEST(HandBackRow, ResetKeepsANumberWrittenMeanwhile) {
    testsupport::TempRoot root;
    testsupport::CreePratique(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    rendPatient(12);
    const QString lu = mainwindow::LitPatientRendu().texte;
    EXPECT_EQ(lu, "12");
    rendPatient(13);  // the appointment book hands back another patient in between
    EXPECT_TRUE(RemetPatientRenduAZero(lu));
    EXPECT_EQ(patientRendu(), "13");
    EXPECT_TRUE(RemetPatientRenduAZero(QStringLiteral("13")));
    EXPECT_EQ(patientRendu(), "0");

    // With the file gone, reading gives an empty text, the same as nothing handed back, while the
    // reset reports the failure with false.
    Database::releaseAll();
    ASSERT_TRUE(platform::fs::removeFile(QStringLiteral("C:\\Molvex\\Fichiers\\ChangePatient.mdb")));
    EXPECT_EQ(mainwindow::LitPatientRendu().texte, "");
    EXPECT_FALSE(RemetPatientRenduAZero(QStringLiteral("13")));
    Database::releaseAll();
}

class Clock : public MainWindow {
protected:
    // Two ticks make one full blink: the first inverts the labels, the second restores them. The
    // starting visibility is read instead of assumed, and the captions expect a clock at 09:00:00
    // on entry.
    void verifie(HistoBase& h) {
        // The light gets a known colour first. In the large window it then goes 33023, 192, 33023
        // over the two ticks.
        h.akLED2->Color(33023);
        const bool visible = h.HistoCiAm(0)->visible();
        services.advance(1000);
        EXPECT_EQ(h.Heuredujour->caption(), "09:00:01");
        EXPECT_NE(h.HistoCiAm(0)->visible(), visible);
        EXPECT_NE(h.HistoCiAm(1)->visible(), visible);
        // The 800x600 window's alarm light keeps its colour.
        EXPECT_EQ(h.akLED2->Color(), h.estEcran800() ? 33023 : 192);
        services.advance(1000);
        EXPECT_EQ(h.Heuredujour->caption(), "09:00:02");
        EXPECT_EQ(h.HistoCiAm(0)->visible(), visible);
        EXPECT_EQ(h.akLED2->Color(), 33023);
    }
};

TEST_F(Clock, EverySecondTheClockTicksAndTheMedicalLabelsAndAlarmLightBlink) { verifie(ouvre(QSize(1024, 768))); }

TEST_F(Clock, The800x600WindowBlinksItsLabelsOnly) { verifie(ouvre(QSize(800, 600))); }
