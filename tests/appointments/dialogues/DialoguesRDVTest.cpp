// Adding, editing and deleting appointments from the book's main window.
#include "appointments/CodesRapidesDescription.h"
#include "appointments/Creneaux.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/dialogues/FrmEditer.h"
#include "appointments/dialogues/FrmQuelHoraire.h"
#include "appointments/dialogues/FrmRecherche.h"
#include "appointments/dialogues/FrmSupprimer.h"
#include "tests/appointments/FenetreFixture.h"
#include "tests/support/Poste.h"
#include "tests/support/Scenario.h"

#include <QApplication>

using appointments::FrmRecherche;

namespace carnet = appointments::carnet;
using appointments::CodesRapidesDescription;
using appointments::FrmAjouter;
using appointments::FrmEditer;
using appointments::FrmEntree;
using appointments::FrmQuelHoraire;
using appointments::FrmSupprimer;

namespace Bases = common::Bases;

using carnettest::Fenetre;
using platform::Variant;
using platform::db::Database;
using namespace platform::ui;

namespace {

// Sets up practitioner 1 with a configuration and four patients to look up, and offers helpers to
// select slots, pick patients and read the stored rows. The helpers open their own connection and
// close it again, so they can also run from a handler while a dialog is open.
class Dialogues : public Fenetre {
protected:
    void SetUp() override {
        Fenetre::SetUp();
        // Practitioner 1 needs a configuration of his own, since without one the add menu stays
        // disabled. The grid starts at 08:00 in steps of 15 minutes, which the row numbers used in
        // the tests rely on.
        config(QStringLiteral("Cabinet"), 1, 0, true, 15);
        Database db(Bases::Patient());
        const auto patient = [&](long long num, const char* nom, const char* prenom, const char* nonHonore) {
            db.execute(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, RDVNonHonoré) "
                                      "values (?, ?, ?, '01/01/1970', ?)"),
                       {num, QString::fromUtf8(nom), QString::fromUtf8(prenom), QString::fromUtf8(nonHonore)});
        };
        // "O" marks a patient who does not honour appointments, which turns his name red or raises
        // an alert. DUPRE and Dupuis share their first letters so that one search finds both, and
        // D'ARC brings an apostrophe into the queries.
        patient(123, "MARTIN", "Zoé", "O");
        patient(124, "DUPRE", "Anne", "N");
        patient(125, "Dupuis", "Marc", "O");
        patient(126, "D'ARC", "Jeanne", "N");
        db.close();
    }
    // Rows haut..bas of a week column selected.
    static void selectionne(FrmEntree& f, int colonne, int haut, int bas) {
        // Column 3 is Wednesday 15/01/2003. Rows 5 to 6 stand for 09:00-09:30: four steps of 15
        // minutes after 08:00 for the start, six for the end.
        f.GrilleRDV->setCol(colonne);
        f.GrilleRDV->setRow(haut);
        f.GrilleRDV->setRowSel(bas);
    }
    // The first patient the edit dialog's lookup finds for `tape`, picked.
    static void choisitPatient(FrmEditer& e, const QString& tape) {
        // The line break at the end plays the Enter key that starts the search. Row 0 is the
        // header, so the first patient found is in row 1; the click is emitted by hand because
        // setting the row does not by itself pick the patient.
        e.TxtPatient1->setText(tape + QStringLiteral("\r\n"));
        e.Grille1->setRow(1);
        emit e.Grille1->click();
    }
    // Gives the patient a treatment still to be done, from which a new appointment takes its
    // description: "Détartrage (SC 12)", made of label, code and coefficient.
    static void acteAFaire(long long patient) {
        Database db(Bases::Actes());
        db.execute(QStringLiteral("insert into Actes (Libellé, CodeSecu, Coefficient, NumPatient, AFaire) "
                                  "values ('Détartrage', 'SC', '12', ?, true)"),
                   {patient});
        db.close();
    }
    struct Ligne {
        QStringList valeurs;
    };
    // The RDV rows as "Nom|Prenom|Telephone|Description|NumPatient|Date1|HeureDebut|HeureFin|NumPraticien|
    // Professionnel|Fauteuil|DateInv|Present", by RefRDV.
    static QStringList rdvs() {
        // Reads the table afresh at each call, so a test sees what is stored and not what a window
        // holds. Sorting by key gives the rows a steady order, which lets the tests address them
        // by index.
        QStringList l;
        Database db(Bases::CarnetRDV());
        db.forEachRow(QStringLiteral("select Nom, Prenom, Telephone, Description, NumPatient, Date1, HeureDebut, "
                                     "HeureFin, NumPraticien, Professionnel, Fauteuil, DateInv, Present from RDV "
                                     "order by RefRDV"),
                      {}, [&](const platform::db::Row& r) {
                          QStringList c;
                          // Columns 9 and 12, Professionnel and Present, are booleans; they are
                          // turned into 0 or 1 so that the expected strings do not depend on how
                          // the database writes true.
                          for (int i = 0; i < 13; ++i)
                              c << (i == 9 || i == 12 ? QString::number(r.value(i).toBool()) : r.text(i));
                          l << c.join(QLatin1Char('|'));
                      });
        db.close();
        return l;
    }
    // The name must be unique in the table, because the query takes a single value and says
    // nothing of further matches.
    static qint64 ref(const QString& nom) {
        Database db(Bases::CarnetRDV());
        const qint64 r = db.scalar(QStringLiteral("select RefRDV from RDV where Nom = ?"), {nom}).toLong();
        db.close();
        return r;
    }
    // Changes the book behind the window's back, mostly to play another workstation. The window
    // does not learn of it until it redraws.
    static void sql(const QString& texte, const platform::db::Params& p = {}) {
        Database db(Bases::CarnetRDV());
        testsupport::enScenario([&] { db.execute(texte, p); });
        db.close();
    }
};

}  // namespace

TEST_F(Dialogues, AddOnAnEmptySlotOffersTheHandedOverPatientAndWritesTheRow) {
    // The patient is handed over before the main window is created, and the add dialog then offers
    // him.
    passe(QStringLiteral("MARTIN"), 123, 1);
    acteAFaire(123);
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    ASSERT_TRUE(f.mnuAjouter->enabled());
    // An empty slot within the working hours allows adding and nothing else, as there is no
    // appointment to edit or delete.
    EXPECT_FALSE(f.mnuEditer->enabled());
    EXPECT_FALSE(f.mnuSupprimer->enabled());
    EXPECT_EQ(f.horaireSelection(), carnet::Horaire::Professionnel);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        EXPECT_EQ(a.caption(), " Ajouter un rendez-vous");
        EXPECT_EQ(a.TextHeureDebut->text(), "09:00");
        EXPECT_EQ(a.TextHeureFin->text(), "09:30");
        EXPECT_EQ(a.DTPicker1->value(), QDate(2003, 1, 15));
        EXPECT_EQ(a.DTPicker1->text(), "mercredi 15 janv. 2003");
        EXPECT_EQ(a.Text1->text(), "MARTIN");
        EXPECT_EQ(a.Text2->text(), "Zoé");
        EXPECT_EQ(a.Text3->text(), "");
        // The description box is still empty here, yet the stored row carries the treatment to be
        // done: it is filled in when the row is written, for an appointment tied to that patient.
        EXPECT_EQ(a.Text4->text(), "");
        EXPECT_EQ(a.Text1->foreColor(), 0x0000FF);  // marked as not honouring appointments
        EXPECT_EQ(a.Text4->foreColor(), 0x0000FF);
        EXPECT_FALSE(a.Check1->enabled());
        EXPECT_FALSE(a.BtnPatient->enabled());
        EXPECT_TRUE(a.NouveauPatient->enabled());
        captureBoite(a, QStringLiteral("FrmAjouter"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    EXPECT_FALSE(registre.isLoaded<FrmAjouter>());
    EXPECT_EQ(rdvs(),
              QStringList({"MARTIN|Zoé||Détartrage (SC 12)|123|15/01/2003|09:00:00|09:30:00|1|1|0|20030115|0"}));
    // Once booked, the handed-over patient is used up, so the next add does not offer him again.
    EXPECT_EQ(f.txtUnPatientMolvex->text(), "");
    // Row 5 is where the appointment starts, at 09:00; the cell text begins with two spaces and
    // puts the description in brackets.
    EXPECT_EQ(f.GrilleRDV->model()->text(5, 3), "  MARTIN Zoé  [Détartrage (SC 12)]");
    // The selection now lies on the new appointment.
    EXPECT_TRUE(f.mnuEditer->enabled());
    EXPECT_FALSE(f.mnuAjouter->enabled());
}

TEST_F(Dialogues, ANameTypedOverTheHandedOverPatientBooksNobodysRecordAndBlancUnlinksToo) {
    passe(QStringLiteral("MARTIN"), 124, 1);
    // This treatment belongs to patient 124. Were the link kept after the name is changed, his
    // description would show up in the stored rows, where the checks below expect none.
    acteAFaire(124);
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        EXPECT_EQ(a.Text1->foreColor(), vbWindowText);
        int touche = 'X';
        // The keystroke is emitted separately because setting the text is not typing. The later
        // case that changes the first name sends no keystroke and must lose the link as well, so
        // the link cannot hang on the key event alone.
        emit a.Text1->keyDown(touche, 0);
        a.Text1->setText(QStringLiteral("MARTINEZ"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    // Somebody else than patient 124: "Aller Historique Patient" has no record to open.
    services.expectMsgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !"));
    // The selection lies on the row just written, whose patient number is 0.
    f.menuAllerHisto->click();
    // A first name changed alone books somebody else too.
    selectionne(f, 3, 13, 13);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        // The dialog still offered MARTIN, since the booking for MARTINEZ did not use up the
        // handed-over patient. Row 13 is 11:00, clear of the first appointment.
        a.Text2->setText(QStringLiteral("Paul"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    selectionne(f, 3, 9, 9);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        // Empties the names and drops the link; what is typed afterwards is a plain name without a
        // patient. Row 9 makes this one 10:00-10:15.
        a.BtnInit->click();
        EXPECT_EQ(a.Text1->text(), "");
        int touche = 'L';
        emit a.Text1->keyDown(touche, 0);
        a.Text1->setText(QStringLiteral("LIBRE"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    const QStringList l = rdvs();
    ASSERT_EQ(l.size(), 3);
    // The 0 in the fifth place is the missing patient link, and the empty fourth place shows that
    // the treatment of patient 124 was not copied.
    EXPECT_TRUE(l[0].startsWith("MARTINEZ|Zoé|||0|")) << l[0].toStdString();
    EXPECT_TRUE(l[1].startsWith("MARTIN|Paul|||0|")) << l[1].toStdString();
    EXPECT_TRUE(l[2].startsWith("LIBRE||||0|15/01/2003|10:00:00|10:15:00|")) << l[2].toStdString();
}

TEST_F(Dialogues, AnOverlappingRangeIsRefusedAndABlankNameToo) {
    ajoute(QStringLiteral("OCCUPE"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    FrmEntree& f = registre.get<FrmEntree>();
    // The appointment ends at 09:30 and the range begins there. A shared limit is no overlap, so
    // the dialog opens and the last attempt below can succeed.
    selectionne(f, 3, 7, 8);  // 09:30-10:00, touching: free
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        // In Qt a widget has the focus only while its window is active, so the focus check below
        // would fail without this.
        QApplication::setActiveWindow(&a);
        // Spaces alone count as no name: the box is emptied and gets the focus back for another
        // try.
        a.Text1->setText(QStringLiteral("   "));
        services.expectMsgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."));
        a.BtnAjouter->click();
        EXPECT_EQ(services.shownBoxes().back().title, "Erreur de case vide");
        EXPECT_EQ(a.Text1->text(), "");
        EXPECT_TRUE(a.Text1->widget()->hasFocus());
        a.Text1->setText(QStringLiteral("NOUVEAU"));
        // One step down moves the start from 09:30 to 09:15 and leaves the end, so the range runs
        // into the existing appointment. The dialog must stay open after the refusal, because the
        // click back up and the second attempt happen in the same dialog.
        a.UpDown1->clickDown();  // 09:15-10:00 overlaps 09:00-09:30
        EXPECT_EQ(a.TextHeureDebut->text(), "09:15");
        services.expectMsgBox(
            QStringLiteral("Vous ne pouvez ajouter de rendez-vous à cet endroit.\nUn rendez-vous "
                           "s'y trouve déjà. Veuillez rafraichir l'affichage."));
        a.BtnAjouter->click();
        EXPECT_EQ(services.shownBoxes().back().title, "Horaire occupé");
        EXPECT_TRUE(a.isVisible());
        a.UpDown1->clickUp();
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    EXPECT_EQ(rdvs().size(), 2);
    EXPECT_TRUE(rdvs().value(1).startsWith("NOUVEAU||||0|15/01/2003|09:30:00|10:00:00|"));
}

TEST_F(Dialogues, APickInTheLookupAddsAtOnceWithThatPatientAfterTheAlert) {
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        a.TxtPatient1->setText(QStringLiteral("dup\r\n"));
        // Two patients match whatever the case, DUPRE and Dupuis, plus the header row.
        ASSERT_EQ(a.Grille1->rows(), 3);
        a.Grille1->setRow(0);
        emit a.Grille1->click();  // the header: nothing
        EXPECT_TRUE(a.isVisible());
        a.Grille1->setRow(2);  // Dupuis, marked
        // Must be expected before the click: the pick shows the alert and then adds at once,
        // without the add button being used.
        services.expectMsgBox(QStringLiteral("Le patient est inscrit comme n'honorant pas ses rendez-vous !!!"));
        emit a.Grille1->click();
        EXPECT_EQ(services.shownBoxes().back().title, "MESSAGE ALERTE");
        EXPECT_EQ(services.shownBoxes().back().style, vbCritical);
    });
    f.mnuAjouter->click();
    EXPECT_EQ(rdvs(), QStringList({"Dupuis|Marc|||125|15/01/2003|09:00:00|09:30:00|1|1|0|20030115|0"}));
    EXPECT_FALSE(f.patientTransmis().Num.has_value());
}

TEST_F(Dialogues, ARangeStraddlingTheHoursAsksWhichKindItIs) {
    FrmEntree& f = registre.get<FrmEntree>();
    // Rows 16 to 17 run from 08:00 + 225 minutes to 08:00 + 255 minutes, across the end of the
    // morning at 12:00. Such a range is partly in the working hours and partly outside, so the
    // user has to say which it is.
    selectionne(f, 3, 16, 17);  // 11:45-12:15
    EXPECT_EQ(f.horaireSelection(), carnet::Horaire::AChevalSurLesDeux);
    services.expectModal(QStringLiteral("FrmQuelHoraire"), [&](Form& w) {
        auto& q = static_cast<FrmQuelHoraire&>(w);
        EXPECT_EQ(q.caption(), " Choix de l'horaire");
        EXPECT_TRUE(q.Option1->value());
        captureBoite(q, QStringLiteral("FrmQuelHoraire"));
        // The second option books the range as outside working hours, which shows as the 0 in the
        // Professionnel column of the row, between practitioner 1 and chair 0.
        q.Option2->setValue(true);
        q.BtnOK->click();
    });
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        a.Text1->setText(QStringLiteral("SOIR"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    EXPECT_TRUE(rdvs().value(0).startsWith("SOIR||||0|15/01/2003|11:45:00|12:15:00|1|0|0|"))
        << rdvs().value(0).toStdString();
    // "Annuler" opens nothing and leaves 1: the next "&Ajouter..." opens the add dialog directly.
    selectionne(f, 4, 16, 17);
    services.expectModal(QStringLiteral("FrmQuelHoraire"),
                         [&](Form& w) { static_cast<FrmQuelHoraire&>(w).BtnAnnuler->click(); });
    f.mnuAjouter->click();
    // After the cancel the kind is no longer undecided, which is why the next click expects the
    // add dialog and not the question again.
    EXPECT_EQ(f.horaireSelection(), carnet::Horaire::Professionnel);
    services.expectModal(QStringLiteral("FrmAjouter"),
                         [&](Form& w) { static_cast<FrmAjouter&>(w).BtnAnnuler->click(); });
    f.mnuAjouter->click();
    EXPECT_EQ(rdvs().size(), 1);
}

TEST_F(Dialogues, QuickDescriptionOkSetsItAnnulerEmptiesIt) {
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        a.Text1->setText(QStringLiteral("D'[%_"));  // never a problem in a name
        // A dialog opened from within a dialog: its handler is registered inside the outer one,
        // just before the click that opens it, and the outer handler goes on after the inner
        // dialog closes.
        services.expectModal(QStringLiteral("CodesRapidesDescription"), [&](Form& d) {
            auto& c = static_cast<CodesRapidesDescription&>(d);
            EXPECT_EQ(c.caption(), "Sasise de la description du Rendez-Vous");
            EXPECT_EQ(c.LaDescription->text(), "");
            for (int i = 0; i < 24; ++i) c.CodesRapides(i)->click();  // blank buttons: nothing
            EXPECT_TRUE(c.isVisible());
            captureBoite(c, QStringLiteral("CodesRapidesDescription"));
            c.LaDescription->setText(QStringLiteral("Contrôle"));
            c.BtnOK->click();
        });
        a.PlusDeDesciption->click();
        EXPECT_EQ(a.Text4->text(), "Contrôle");
        services.expectModal(QStringLiteral("CodesRapidesDescription"), [&](Form& d) {
            auto& c = static_cast<CodesRapidesDescription&>(d);
            // The box starts empty even though the add dialog already holds "Contrôle". Cancelling
            // then does not restore that text but clears it, so the third round is needed to have
            // a description to store.
            EXPECT_EQ(c.LaDescription->text(), "");
            c.LaDescription->setText(QStringLiteral("Oublié"));
            c.BtnAnnuler->click();
        });
        a.PlusDeDesciption->click();
        EXPECT_EQ(a.Text4->text(), "");
        services.expectModal(QStringLiteral("CodesRapidesDescription"), [&](Form& d) {
            auto& c = static_cast<CodesRapidesDescription&>(d);
            c.LaDescription->setText(QStringLiteral("Gardée"));
            c.BtnOK->click();
        });
        a.PlusDeDesciption->click();
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    // The quote, bracket, percent sign and underscore have a meaning in SQL; they must come back
    // from the table exactly as typed.
    EXPECT_TRUE(rdvs().value(0).startsWith("D'[%_|||Gardée|0|")) << rdvs().value(0).toStdString();
}

// Moving one limit changes the length but never below one step; moving both keeps it. An arrow
// that would overshoot goes as far as the limit: 22:50 + 15 gives 23:05 and stops at 23:00, and a
// 15-minute appointment pushed up from 22:35 moves 10 minutes to 22:45-23:00. For 09:05-09:25 the
// start can rise only to 09:10, since 09:20 would leave 5 minutes.
TEST_F(Dialogues, UpDownLimitsAreNumeric) {
    using B = carnet::BorneRDV;
    struct Cas {
        B quoi;
        bool haut;
        int pas;
        const char *debut, *fin, *debutApres, *finApres;
    };
    for (const Cas& c : {
             Cas{B::Debut, true, 15, "09:00", "09:15", "09:00", "09:15"},  // one step is the least
             Cas{B::Debut, true, 15, "09:00", "10:00", "09:15", "10:00"},
             Cas{B::Fin, false, 15, "09:00", "09:15", "09:00", "09:15"},
             Cas{B::Fin, true, 15, "22:45", "23:00", "22:45", "23:00"}, Cas{B::LesDeux, true, 15, "22:45", "23:00", "22:45", "23:00"},
             Cas{B::Debut, false, 15, "00:00", "00:30", "00:00", "00:30"},
             Cas{B::LesDeux, false, 15, "00:00", "00:30", "00:00", "00:30"},
             Cas{B::LesDeux, true, 15, "10:00", "10:30", "10:15", "10:45"},
             // Off the step grid (booked at 5 minutes, edited at 15): stopped at the limits.
             Cas{B::Fin, true, 15, "22:35", "22:50", "22:35", "23:00"}, Cas{B::LesDeux, true, 15, "22:35", "22:50", "22:45", "23:00"},
             Cas{B::Debut, false, 15, "00:05", "00:20", "00:00", "00:20"},
             Cas{B::LesDeux, false, 15, "00:05", "00:20", "00:00", "00:15"},
             Cas{B::Debut, true, 15, "09:05", "09:25", "09:10", "09:25"},
             Cas{B::Fin, false, 15, "09:05", "09:25", "09:05", "09:20"},
             Cas{B::Fin, true, 15, "23:10", "23:40", "23:10", "23:40"},  // already past 23:00: never further
         }) {
        QTime d = QTime::fromString(QString::fromLatin1(c.debut), "hh:mm");
        QTime f = QTime::fromString(QString::fromLatin1(c.fin), "hh:mm");
        // Both times are passed in and changed in place, so a limit that must not move is checked
        // along with the one that does.
        carnet::CalculeUpDown(c.quoi, c.haut, c.pas, d, f);
        EXPECT_EQ(d.toString("hh:mm") + "-" + f.toString("hh:mm"),
                  QString::fromLatin1(c.debutApres) + "-" + QString::fromLatin1(c.finApres))
            << int(c.quoi) << (c.haut ? " haut " : " bas ") << c.debut << "-" << c.fin;
    }
}

TEST_F(Dialogues, EditShowsTheAppointmentAndRewritesItByItsKey) {
    ajoute(QStringLiteral("EDIT"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 0,
           true, QStringLiteral("Bilan"), 123);
    ajoute(QStringLiteral("VOISIN"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    ajoute(QStringLiteral("AUTRE"), QStringLiteral("15/01/2003"), QStringLiteral("11:00"), QStringLiteral("11:30"), 1,
           2);
    // Gives the row a value other than the one a new appointment in these hours gets, so the final
    // check shows that editing keeps it.
    sql(QStringLiteral("update RDV set Professionnel = false where Nom = 'EDIT'"));
    FrmEntree& f = registre.get<FrmEntree>();
    // Row 6 alone is 09:15-09:30, the second half of the appointment. The selection grows to the
    // whole of it, which is why the dialog shows 09:00-09:30.
    selectionne(f, 3, 6, 6);  // inside EDIT: snaps onto it
    ASSERT_TRUE(f.mnuEditer->enabled());
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        EXPECT_EQ(e.caption(), " Édition d'un rendez-vous");
        EXPECT_EQ(e.TextHeureDebut->text(), "09:00");
        EXPECT_EQ(e.TextHeureFin->text(), "09:30");
        EXPECT_EQ(e.Text1->text(), "EDIT");
        EXPECT_EQ(e.Text2->text(), "Léa");
        EXPECT_EQ(e.Text4->text(), "Bilan");
        EXPECT_EQ(e.txtNumPatient->text(), "123");
        EXPECT_EQ(e.DTPicker1->value(), QDate(2003, 1, 15));
        captureBoite(e, QStringLiteral("FrmEditer"));
        // Onto VOISIN (same chair): refused; onto its own former place: accepted.
        for (int i = 0; i < 4; ++i) e.UpDown3->clickUp();
        // Four clicks of 15 minutes shift both limits by one hour, exactly onto VOISIN.
        EXPECT_EQ(e.TextHeureDebut->text(), "10:00");
        services.expectMsgBox(QStringLiteral("Le créneau choisit n'est pas libre!"));
        e.BtnMettreAJour->click();
        EXPECT_EQ(services.shownBoxes().back().title, "Message");
        EXPECT_TRUE(e.isVisible());
        // From 10:00, six steps up and two down end at 11:00-11:30. The appointment already at
        // that hour is on another chair and is no obstacle.
        for (int i = 0; i < 6; ++i) e.UpDown3->clickUp();    // 11:30-12:00; AUTRE is on chair 2
        for (int i = 0; i < 2; ++i) e.UpDown3->clickDown();  // 11:00-11:30
        e.Text3->setText(QStringLiteral("0102030405"));
        // The date changes along with the hours, so the row must get a new DateInv too, and the
        // redrawn week shows it one column further, in column 4 at row 13 (11:00).
        e.DTPicker1->setValue(QDate(2003, 1, 16));
        e.BtnMettreAJour->click();
    });
    f.mnuEditer->click();
    EXPECT_EQ(rdvs().value(0), "EDIT|Léa|0102030405|Bilan|123|16/01/2003|11:00:00|11:30:00|1|0|0|20030116|1");
    EXPECT_EQ(f.GrilleRDV->model()->text(13, 4), "  EDIT Léa  [Bilan]");
}

// What the hour boxes say is what is booked, in both dialogs: a box that holds no time, or an end
// that does not follow the start, is told with the focus on that box and nothing is written. A text
// longer than its column is told by the column and how long it may be.
TEST_F(Dialogues, HoursAreReadFromTheirBoxesAndBadOnesOrTooLongTextsAreToldInBothDialogs) {
    const char* debut = "L'heure de début du rendez-vous n'est pas une heure (hh:mm).";
    const char* fin = "L'heure de fin du rendez-vous n'est pas une heure (hh:mm).";
    const char* ordre = "L'heure de fin du rendez-vous doit suivre son heure de début.";
    // The last field says which box must have the focus afterwards. When both hours are valid but
    // in the wrong order, or equal, the end box is the one to correct.
    const struct {
        const char *debut, *fin, *message;
        bool surFin;
    } cas[] = {
        {"9h", "09:30", debut, false},    {"", "09:30", debut, false},     {"24:00", "09:30", debut, false},
        {"09:00", "09:3x", fin, true},    {"09:00", "12:60", fin, true},   {"09:00", "1e3", fin, true},
        {"09:30", "09:00", ordre, true},  {"09:00", "09:00", ordre, true},
    };
    // Shared by both dialogs, which differ only in their boxes and in the button that confirms.
    // The same dialog goes through all the cases, so each refusal has to leave it open and usable.
    const auto essaie = [&](Form& w, TextBox* boiteDebut, TextBox* boiteFin, Control* valide) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.debut) + "-" + c.fin);
            boiteDebut->setText(QString::fromUtf8(c.debut));
            boiteFin->setText(QString::fromUtf8(c.fin));
            services.expectMsgBox(QString::fromUtf8(c.message));
            valide->click();
            // Stops here if no message came; otherwise the next lines would read the box left by
            // the case before.
            ASSERT_TRUE(services.verify());
            EXPECT_EQ(services.shownBoxes().back().title, "Erreur de saisie");
            // Asks the window which child holds its focus, an answer that does not need the window
            // to be the active one.
            EXPECT_EQ(w.focusWidget(), (c.surFin ? boiteFin : boiteDebut)->widget());
            EXPECT_TRUE(w.isVisible());
        }
    };
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        a.show();
        a.Text1->setText(QStringLiteral("NOUVEAU"));
        essaie(a, a.TextHeureDebut, a.TextHeureFin, a.BtnAjouter);
        EXPECT_TRUE(rdvs().isEmpty());
        // Far longer than the name column can hold. The expected message stops before the
        // permitted length, so the test does not depend on that number.
        a.Text1->setText(QString(10000, u'x'));
        a.TextHeureDebut->setText(QStringLiteral("09:00"));
        a.TextHeureFin->setText(QStringLiteral("09:30"));
        services.expectMsgBox(QStringLiteral("Le texte saisi pour « Nom » est trop long : ce champ prend au plus"));
        a.BtnAjouter->click();
        ASSERT_TRUE(services.verify());
        // The length is caught and told in words of its own, not as a raw error number.
        EXPECT_FALSE(services.shownBoxes().back().text.contains(QStringLiteral("Erreur n°")));
        // Hours typed (as the boxes would show them) are the ones booked, not the selection's.
        a.Text1->setText(QStringLiteral("NOUVEAU"));
        // A space with a single digit for the hour is accepted and stored as 09:15:00. The range
        // differs from the 09:00-09:30 selected in the grid, which shows where the booked hours
        // come from.
        a.TextHeureDebut->setText(QStringLiteral(" 9:15"));
        a.TextHeureFin->setText(QStringLiteral("10:00"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    ASSERT_EQ(rdvs().size(), 1);
    EXPECT_TRUE(rdvs().value(0).contains(QStringLiteral("|09:15:00|10:00:00|"))) << rdvs().value(0).toStdString();
    // Row 6 is 09:15, the first slot of the appointment just added.
    selectionne(f, 3, 6, 6);
    ASSERT_TRUE(f.mnuEditer->enabled());
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        e.show();
        essaie(e, e.TextHeureDebut, e.TextHeureFin, e.BtnMettreAJour);
        e.BtnAnnuler->click();
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().value(0).contains(QStringLiteral("|09:15:00|10:00:00|")));
}

TEST_F(Dialogues, EditPickGivesThePatientBlancUnlinksAndAGoneRowWritesNothing) {
    ajoute(QStringLiteral("EDIT"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 0,
           false, Variant::null(), 77);
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        // The search is typed in lower case with an apostrophe and still has to find D'ARC.
        choisitPatient(e, QStringLiteral("d'arc"));
        EXPECT_EQ(e.Text1->text(), "D'ARC");
        EXPECT_EQ(e.txtNumPatient->text(), "126");
        // Nothing written before the update, and the book's appointment in hand is still the row's.
        EXPECT_EQ(f.selection().Nom, "EDIT");
        EXPECT_TRUE(e.isVisible());
        e.BtnMettreAJour->click();
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().value(0).startsWith("D'ARC|Jeanne|||126|")) << rdvs().value(0).toStdString();
    EXPECT_EQ(f.selection().Nom, "D'ARC");  // the redraw found the row again
    EXPECT_EQ(f.selection().NumPatient, 126);
    // "blanc" and a typed name: no patient; a blank name first is refused.
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        // Clearing drops the link to patient 126, so the row ends with number 0. The refusal of
        // the blank name in between must leave the stored row at D'ARC.
        e.BtnInit->click();
        e.Text1->setText(QStringLiteral("  "));
        services.expectMsgBox(QStringLiteral("Vous devez obligatoirement entrer un Nom."));
        e.BtnMettreAJour->click();
        EXPECT_EQ(e.Text1->text(), "");
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(rdvs().value(0).startsWith("D'ARC|"));
        e.Text1->setText(QStringLiteral("ANONYME"));
        e.BtnMettreAJour->click();
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().value(0).startsWith("ANONYME||||0|")) << rdvs().value(0).toStdString();
    // Deleted by another workstation while the dialog is open.
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        // The row disappears after the dialog has loaded it. The update must notice that there is
        // nothing to rewrite and must not bring the appointment back as a new row.
        sql(QStringLiteral("delete from RDV"));
        e.Text1->setText(QStringLiteral("FANTOME"));
        services.expectMsgBox(QStringLiteral("Ce rendez-vous n'existe pas !!!!!"));
        e.BtnMettreAJour->click();
        EXPECT_EQ(services.shownBoxes().back().title, "Erreur !");
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().isEmpty());
    EXPECT_FALSE(f.mnuEditer->enabled());
}

// An appointment whose patient another workstation deleted, before the edit dialog opened or while it
// is open: its update is refused as the add refuses him, nothing written (not moved, its text kept, still
// his until the user decides); the dialog then unlinks the names, and the next update writes the row
// tied to no record.
TEST_F(Dialogues, AnEditOfAnAppointmentWhosePatientIsGoneIsRefusedAsTheAddIs) {
    // Removes the patient record alone; the appointment stays and keeps the number of a patient
    // who is gone.
    const auto supprimePatient = [](long long n) {
        Database db(Bases::Patient());
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from TabPat where Cptid = ?"), {n}); });
        db.close();
    };
    const struct {
        const char* cas;
        long long patient;
        bool pendant;  // deleted while the dialog is open
    } cas[] = {{"deleted before the dialog opened", 123, false}, {"deleted while it is open", 124, true}};
    FrmEntree& f = registre.get<FrmEntree>();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Starts each round with an empty book, so that index 0 is the appointment of the current
        // case.
        sql(QStringLiteral("delete from RDV"));
        ajoute(QStringLiteral("EDIT"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"),
               1, 0, true, QStringLiteral("Bilan"), c.patient);
        // In the first case the dialog opens on a patient already gone, in the second he vanishes
        // under it; both must end the same way.
        if (!c.pendant) supprimePatient(c.patient);
        // The rows were changed directly in the database, so the view has to be redrawn before the
        // new appointment can be selected.
        f.RedessineVue();
        selectionne(f, 3, 5, 6);
        const QStringList avant = rdvs();
        services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
            auto& e = static_cast<FrmEditer&>(w);
            if (c.pendant) supprimePatient(c.patient);
            // Moves the appointment from 09:00 to 10:00 so that the refused update has something
            // it could wrongly write.
            for (int i = 0; i < 4; ++i) e.UpDown3->clickUp();
            e.Text4->setText(QStringLiteral("Contrôle"));
            services.expectMsgBox(QStringLiteral("Ce patient n'existe plus : il a été supprimé sur un autre poste."));
            e.BtnMettreAJour->click();
            EXPECT_EQ(services.shownBoxes().back().title, "Action Impossible");
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(rdvs(), avant) << "nothing written";
            EXPECT_EQ(e.txtNumPatient->text(), "0");
            EXPECT_EQ(e.Text1->text(), "EDIT") << "what was typed stays";
            // The number is now 0, so there is no patient left to check, and the same button
            // writes the new time and description without another message.
            e.BtnMettreAJour->click();
        });
        f.mnuEditer->click();
        EXPECT_TRUE(rdvs().value(0).startsWith("EDIT|Léa||Contrôle|0|15/01/2003|10:00:00|10:30:00|"))
            << rdvs().value(0).toStdString();
    }
}

TEST_F(Dialogues, ACancelledEditLeavesTheBooksAppointmentAsTheRowHoldsIt) {
    // A patient picked in the edit dialog, then "Annuler": the book still holds the appointment as
    // stored, and the search opens on its name, not on the patient picked.
    ajoute(QStringLiteral("EDIT"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 0,
           false, Variant::null(), 77);
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        choisitPatient(e, QStringLiteral("d'arc"));
        ASSERT_EQ(e.Text1->text(), "D'ARC");
        // Leaves after a pick without updating. The pick must leave no trace in the main window,
        // whose selection feeds the search dialog opened next.
        e.BtnAnnuler->click();
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().value(0).startsWith("EDIT|Léa|||77|")) << rdvs().value(0).toStdString();
    EXPECT_EQ(f.selection().Nom, "EDIT");
    EXPECT_EQ(f.selection().NumPatient, 77);
    services.expectModal(QStringLiteral("FrmRecherche"), [&](Form& w) {
        auto& r = static_cast<FrmRecherche&>(w);
        EXPECT_EQ(r.Text1->text(), "EDIT");
        EXPECT_EQ(r.Text2->text(), "Léa");
        r.BtnAnnuler->click();
    });
    f.mnurechercher->click();
}

TEST_F(Dialogues, EditOrDeleteOfARowGoneBeforeOpeningIsToldAndOpensNothing) {
    ajoute(QStringLiteral("PARTI"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    // The order matters: the appointment is selected while it exists and then deleted, so the menu
    // is still enabled for a row that is gone.
    sql(QStringLiteral("delete from RDV"));
    services.expectMsgBox(QStringLiteral("Ce rendez-vous n'existe plus"));
    f.mnuEditer->click();
    EXPECT_FALSE(f.mnuEditer->enabled());  // the view was redrawn
    // The check comes before the dialog is created, so the message is all the user sees.
    EXPECT_TRUE(services.modalsShown().isEmpty());
}

TEST_F(Dialogues, DeleteRemovesExactlyTheSelectedAppointment) {
    // The same start on two chairs and a namesake with an apostrophe: only the selected one goes.
    ajoute(QStringLiteral("O'NEIL"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    ajoute(QStringLiteral("O'NEIL"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1,
           2);
    ajoute(QStringLiteral("O'NEIL"), QStringLiteral("22/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmSupprimer"), [&](Form& w) {
        auto& s = static_cast<FrmSupprimer&>(w);
        EXPECT_EQ(s.Label1->caption(), "Êtes-vous sûr de vouloir supprimer le rendez-vous :");
        EXPECT_EQ(s.LblNom->caption(), "Nom : O'NEIL");
        EXPECT_EQ(s.LblPrenom->caption(), "Prénom : Léa");
        EXPECT_EQ(s.LblHeureDebut->caption(), "09:00");
        EXPECT_EQ(s.LblHeureFin->caption(), "09:30");
        EXPECT_EQ(s.LblJour->caption(), "mercredi 15 janv. 2003");
        captureBoite(s, QStringLiteral("FrmSupprimer"));
        // Cancelling first proves that opening the dialog deletes nothing; the same selection then
        // serves for the real deletion.
        s.BtnAnnuler->click();
    });
    f.mnuSupprimer->click();
    EXPECT_EQ(rdvs().size(), 3);
    services.expectModal(QStringLiteral("FrmSupprimer"),
                         [&](Form& w) { static_cast<FrmSupprimer&>(w).BtnOK->click(); });
    f.mnuSupprimer->click();
    const QStringList l = rdvs();
    ASSERT_EQ(l.size(), 2);
    // The values after the hours are practitioner 1, Professionnel 1 and chair 2: the one on the
    // other chair is still there.
    EXPECT_TRUE(l[0].contains("|15/01/2003|09:00:00|09:30:00|1|1|2|")) << l[0].toStdString();
    EXPECT_TRUE(l[1].contains("|22/01/2003|")) << l[1].toStdString();
    EXPECT_EQ(f.GrilleRDV->model()->text(5, 3), "");
    // Gone meanwhile: told, the view redrawn.
    ajoute(QStringLiteral("BREF"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:15"));
    // BREF was put directly into the table, so the view must be refreshed before it can be
    // selected. Row 9 is 10:00.
    f.BtnRafraichir->click();
    selectionne(f, 3, 9, 9);
    services.expectModal(QStringLiteral("FrmSupprimer"), [&](Form& w) {
        // The deletion happens between opening the dialog and confirming, so the delete finds no
        // row; it has to say so rather than pass silently.
        sql(QStringLiteral("delete from RDV where Nom = 'BREF'"));
        services.expectMsgBox(QStringLiteral("Ce rendez-vous n'existe plus !"));
        static_cast<FrmSupprimer&>(w).BtnOK->click();
        EXPECT_EQ(services.shownBoxes().back().title, "Rendez-vous déjà supprimé");
    });
    f.mnuSupprimer->click();
    EXPECT_EQ(rdvs().size(), 2);
    EXPECT_FALSE(f.mnuSupprimer->enabled());
}

TEST_F(Dialogues, TheRefreshTickUnderAnOpenDialogChangesNothingItActsOn) {
    ajoute(QStringLiteral("CIBLE"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    ajoute(QStringLiteral("AUTRE"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    // The key is read before the swap, to prove afterwards that the selection still means the same
    // row.
    const qint64 cible = ref(QStringLiteral("CIBLE"));
    services.expectModal(QStringLiteral("FrmSupprimer"), [&](Form& w) {
        // Another workstation moves CIBLE away and AUTRE under the selection; the tick redraws.
        sql(QStringLiteral("update RDV set HeureDebut = '11:00:00', HeureFin = '11:30:00' where Nom = 'CIBLE'"));
        sql(QStringLiteral("update RDV set HeureDebut = '09:00:00', HeureFin = '09:30:00' where Nom = 'AUTRE'"));
        // Lets enough time pass for the periodic refresh to run while the dialog is open. The grid
        // takes the new state, but the appointment in hand stays CIBLE; if it followed the grid,
        // OK would delete AUTRE.
        services.advance(65535);
        EXPECT_EQ(f.GrilleRDV->model()->text(5, 3), "  AUTRE Léa");
        EXPECT_EQ(f.selection().Nom, "CIBLE");
        EXPECT_EQ(f.selection().RefRDV, cible);
        static_cast<FrmSupprimer&>(w).BtnOK->click();
    });
    f.mnuSupprimer->click();
    // The row is deleted by its key, although it had moved to 11:00 in the meantime.
    EXPECT_EQ(rdvs().size(), 1);
    EXPECT_TRUE(rdvs().value(0).startsWith("AUTRE|"));
    // The same under the edit dialog: the update rewrites its own appointment.
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        ajoute(QStringLiteral("INTRUS"), QStringLiteral("15/01/2003"), QStringLiteral("14:00"),
               QStringLiteral("14:30"));
        services.advance(65535);
        // The refresh has just redrawn the grid with a further appointment. The text typed now
        // must still go to AUTRE, the one the dialog was opened for.
        e.Text4->setText(QStringLiteral("vu"));
        e.BtnMettreAJour->click();
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().value(0).startsWith("AUTRE|Léa||vu|")) << rdvs().value(0).toStdString();
}

TEST_F(Dialogues, ADatabaseThatCannotBeOpenedIsToldAndTheDialogStays) {
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        a.Text1->setText(QStringLiteral("PERDU"));
        // Connections are released before the file is hidden, so that the add has to open it anew
        // and fails.
        Database::releaseAll();
        const QString fichier = QStringLiteral("C:\\Molvex\\Fichiers\\CarnetRDV.mdb");
        platform::db::faults::hide(fichier);
        services.expectMsgBox(QStringLiteral("CarnetRDV.mdb"));
        a.BtnAjouter->click();
        EXPECT_TRUE(a.isVisible());
        // The file must be back before the end, since rdvs() below opens the same database.
        platform::db::faults::unhide(fichier);
        a.BtnAnnuler->click();
    });
    f.mnuAjouter->click();
    EXPECT_TRUE(rdvs().isEmpty());
}

TEST_F(Dialogues, APractitionerWithoutConfigurationCannotAddAndTheTenthShowsHisRows) {
    Database p(Bases::Param());
    // Adds practitioners 2 to 10 with two-digit codes, "02" to "10".
    for (int k = 2; k <= 10; ++k)
        p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values (?, ?, 'X')"),
                  {QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(k)});
    p.close();
    ajoute(QStringLiteral("DIXIEME"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:15"),
           10);
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 5, 6);
    EXPECT_TRUE(f.mnuAjouter->enabled());
    // Menu entries count from 0, so entry 9 is the tenth practitioner. His number has two digits
    // and must be kept whole: the rows of practitioner 10 are not those of practitioner 1.
    f.mnuDocteur(9)->click();
    EXPECT_EQ(f.NumPraticienRDV.toInt(), 10);
    EXPECT_EQ(f.StatusBar1->panelText(2), "docteur P10 X");
    // Without a configuration of his own he gets the factory one for display, which is enough to
    // show his rows but not to add any.
    EXPECT_EQ(f.config.NomConfig, "Défaut");
    EXPECT_EQ(f.GrilleRDV->model()->text(9, 3), "  DIXIEME Léa");
    EXPECT_FALSE(f.etat.mnuPurger);
    selectionne(f, 3, 20, 21);
    EXPECT_FALSE(f.mnuAjouter->enabled());
    // Calls the handler directly, past the disabled menu. No dialog is expected here, so the
    // handler itself has to refuse.
    f.mnuAjouter_Click();  // disabled: opens nothing
    // Going back to a practitioner with a configuration must enable the add menu again for the
    // same rows.
    f.mnuDocteur(0)->click();
    selectionne(f, 3, 20, 21);
    EXPECT_TRUE(f.mnuAjouter->enabled());
}

TEST_F(Dialogues, TheDayViewActsOnTheAppointmentItShowsNeverOnTheWeeksSelection) {
    ajoute(QStringLiteral("VENDREDI"), QStringLiteral("17/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    ajoute(QStringLiteral("MERCREDI"), QStringLiteral("15/01/2003"), QStringLiteral("08:00"), QStringLiteral("08:15"));
    FrmEntree& f = registre.get<FrmEntree>();
    // Column 5 is Friday and row 9 is 10:00.
    selectionne(f, 5, 9, 9);  // Friday's appointment
    ASSERT_EQ(f.selection().Nom, "VENDREDI");
    // "Par jour" shows today, Wednesday: what the menus and the status bar act on lies on screen.
    f.mnuJour->click();
    // The day grid has its own selection, here the 08:00 slot, and changing the view moves the
    // current appointment to it. Otherwise the delete below would hit an appointment that is not
    // on screen.
    EXPECT_EQ(f.selection().Nom, "MERCREDI");
    EXPECT_EQ(f.StatusBar1->panelText(1), "MERCREDI Léa");
    EXPECT_EQ(f.StatusBar1->panelText(3), "08:00  /  08:15");
    services.expectModal(QStringLiteral("FrmSupprimer"), [&](Form& w) {
        auto& d = static_cast<FrmSupprimer&>(w);
        EXPECT_EQ(d.LblNom->caption(), "Nom : MERCREDI");
        EXPECT_EQ(d.LblJour->caption(), "mercredi 15 janv. 2003");
        d.BtnOK->click();
    });
    f.mnuSupprimer->click();
    ASSERT_EQ(rdvs().size(), 1);
    EXPECT_TRUE(rdvs().value(0).startsWith("VENDREDI|")) << rdvs().value(0).toStdString();
    // An empty slot of the day shown: nothing to edit, delete or mark.
    EXPECT_EQ(f.selection().Nom, "");
    EXPECT_FALSE(f.mnuEditer->enabled());
    EXPECT_FALSE(f.mnuSupprimer->enabled());
    EXPECT_FALSE(f.mnuPresent->enabled());
    EXPECT_FALSE(f.mnuLettre->enabled());
    // Another day shown: the selection is found again on it.
    f.BtnSuivant2->click();
    f.BtnSuivant2->click();
    f.GrilleRDV02->setCol(1);
    f.GrilleRDV02->setRow(9);
    EXPECT_EQ(f.selection().Nom, "VENDREDI");
    f.BtnPrecedent2->click();
    EXPECT_EQ(f.selection().Nom, "");
    EXPECT_FALSE(f.mnuEditer->enabled());

    // The edit dialog shows and keeps the appointment's own day and times, whatever day is current.
    f.mnusemaine->click();
    selectionne(f, 5, 9, 9);
    ASSERT_EQ(f.selection().Nom, "VENDREDI");
    // Sets the current day to another date than the appointment's on purpose; a dialog that took
    // its date from there would move the appointment to Wednesday.
    f.txtNumJourEnCours->setText(QStringLiteral("15/01/2003"));
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        EXPECT_EQ(e.DTPicker1->value(), QDate(2003, 1, 17));
        EXPECT_EQ(e.TextHeureDebut->text(), "10:00");
        // Updating without a change must write back the same day and hours.
        e.BtnMettreAJour->click();
    });
    f.mnuEditer->click();
    EXPECT_TRUE(rdvs().value(0).startsWith("VENDREDI|Léa|||0|17/01/2003|10:00:00|10:30:00|")) << rdvs().value(0).toStdString();
}

TEST_F(Dialogues, AnUpdateOverAChangeMadeOnAnotherWorkstationWritesNothing) {
    ajoute(QStringLiteral("PARTAGE"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"), 1,
           0, false, QStringLiteral("contrôle"), 124);
    FrmEntree& f = registre.get<FrmEntree>();
    selectionne(f, 3, 9, 9);
    ASSERT_TRUE(f.mnuEditer->enabled());
    services.expectModal(QStringLiteral("FrmEditer"), [&](Form& w) {
        auto& e = static_cast<FrmEditer&>(w);
        // Workstation B moves the appointment and changes its description meanwhile.
        EXPECT_EQ(dbtest::runWorker({QStringLiteral("exec"), Bases::CarnetRDV(),
                                     QStringLiteral("update RDV set HeureDebut = '11:00:00', HeureFin = '11:30:00', "
                                                    "Description = 'détartrage' where Nom = 'PARTAGE'")}),
                  0);
        // The row no longer matches what the dialog read when it opened, so the update is refused.
        // Unlike the other refusals, this one closes the dialog, as its contents are out of date.
        services.expectMsgBox(QStringLiteral("modifié sur un autre poste"));
        e.BtnMettreAJour->click();  // unchanged: would put back 10:00 and "contrôle"
    });
    f.mnuEditer->click();
    EXPECT_FALSE(registre.isLoaded<FrmEditer>());
    EXPECT_EQ(rdvs(), QStringList({"PARTAGE|Léa||détartrage|124|15/01/2003|11:00:00|11:30:00|1|1|0|20030115|0"}));
    // The view shows B's change.
    EXPECT_EQ(f.GrilleRDV->model()->text(13, 3), "  PARTAGE Léa  [détartrage]");
    // Row 9 is the former place at 10:00, empty after the redraw; the appointment now stands in
    // row 13, at 11:00.
    EXPECT_EQ(f.GrilleRDV->model()->text(9, 3), "");
}
