/*
 * Exercises the booking rules against the test databases: which ranges are free, how a duration
 * turns into steps, and what an add, a move or a delete answers and leaves in the RDV table. The
 * fixture's small helpers seed or count rows through connections of their own, closed before they
 * return, and the tests then call the booking functions and compare both the result and the stored
 * rows. The last test runs two worker processes at once, because a free-range test and its insert
 * must hold together across workstations as well as inside one program.
 */
#include "appointments/Creneaux.h"
#include "tests/appointments/CarnetFixture.h"
#include "tests/support/Construction.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/Scenario.h"

#include <QProcess>

namespace carnet = appointments::carnet;

namespace Bases = common::Bases;

using carnettest::Carnet;
using platform::db::Database;
using namespace carnet;

namespace {

// The practitioner and chair most tests ask about. Bookings made by ajoute without a practitioner
// or chair have to land on this same pair, otherwise the refusals expected below would not occur.
const Poste kPoste{QStringLiteral("01"), 0};

// Adds row counting and the seeding of acts and patients to the common fixture. Nothing is kept
// between calls, so a test may mix these helpers with connections of its own.
class Creneaux : public Carnet {
protected:
    // Counts the RDV rows matching a condition, the default 1 = 1 matching the whole table. The
    // condition is joined to the SQL text as it stands, so a caller must pass a complete and valid
    // expression.
    static int lignes(const QString& where = QStringLiteral("1 = 1")) {
        Database db(Bases::CarnetRDV());
        const int n = int(db.scalar(QStringLiteral("select count(*) from RDV where ") + where).toLong());
        db.close();
        return n;
    }
    // The values are bound in the order of the column list, which is not the order of the
    // parameters: the patient comes first here but fourth in the insert. An empty code may be
    // passed, as the default-description test does.
    static void acte(qint64 patient, const QString& libelle, const QString& code, const QString& coef, bool aFaire) {
        Database db(Bases::Actes());
        db.execute(QStringLiteral("insert into Actes (Libellé, CodeSecu, Coefficient, NumPatient, AFaire) "
                                  "values (?, ?, ?, ?, ?)"),
                   {libelle, code, coef, static_cast<long long>(patient), aFaire});
        db.close();
    }
    // Only the number varies; the name is fixed. A booking that names a patient is answered
    // PatientDisparu when TabPat has no such number, so a test calls this before it expects such a
    // booking to succeed.
    static void patient(long long cptid) {
        Database db(Bases::Patient());
        db.execute(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom) values (?, 'MARTIN', 'Zoé')"), {cptid});
        db.close();
    }
};

}  // namespace

// Ranges are half-open: two collide when each starts before the other ends. Against 09:00-09:30,
// 09:30-10:00 passes because it starts exactly at the end, while 09:15-09:45 fails since 09:15 <
// 09:30 and 09:45 > 09:00.
TEST_F(Creneaux, OverlapIsRefusedAndTouchingRangesPass) {
    ajoute(QStringLiteral("DUPRE"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    struct Cas {
        const char *debut, *fin;
        bool libre;
    };
    // The two free cases touch the booked range on either side. The refused ones overlap its end,
    // overlap its start, equal it, lie inside it and enclose it.
    for (const Cas& c : {Cas{"09:30", "10:00", true}, Cas{"08:30", "09:00", true}, Cas{"09:15", "09:45", false},
                         Cas{"08:45", "09:15", false}, Cas{"09:00", "09:30", false}, Cas{"09:10", "09:20", false},
                         Cas{"08:00", "10:00", false}}) {
        const QString d = QString::fromLatin1(c.debut), f = QString::fromLatin1(c.fin);
        // The query takes its times as hh:mm text and its day as yyyymmdd, whereas the RendezVous
        // below carries QDate and QTime; both forms must lead to the same answer.
        EXPECT_EQ(CreneauLibre(d, f, QStringLiteral("20030115"), kPoste), c.libre) << c.debut << "-" << c.fin;
        // The add writes exactly when the range is free, the test and the insert as one.
        RendezVous r;
        r.Nom = QStringLiteral("ESSAI");
        r.Date1 = QDate(2003, 1, 15);
        r.HeureDebut = QTime::fromString(d, QStringLiteral("hh:mm"));
        r.HeureFin = QTime::fromString(f, QStringLiteral("hh:mm"));
        // The chair is left at its initial value, which has to be the chair of kPoste for the
        // occupied cases to be refused. No patient number is set either, so the TabPat check plays
        // no part.
        r.NumPraticien = QStringLiteral("01");
        const AjoutRDV ajout = AjouteRDV(r);
        EXPECT_EQ(ajout.resultat, c.libre ? AjoutRDV::Ajoute : AjoutRDV::Occupe) << c.debut << "-" << c.fin;
        // The row just added is taken out again so that later cases meet the first booking alone.
        // If 09:30-10:00 stayed, 09:15-09:45 would be refused on its account too and the case
        // would prove less.
        if (ajout.resultat == AjoutRDV::Ajoute) SupprimeRDV(ajout.RefRDV.value());
    }
    // Another chair, another practitioner (by value: "1" and "01" are one), another day.
    EXPECT_TRUE(CreneauLibre(QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("20030115"),
                             {QStringLiteral("01"), 2}));
    EXPECT_TRUE(CreneauLibre(QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("20030115"),
                             {QStringLiteral("02"), 0}));
    EXPECT_FALSE(CreneauLibre(QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("20030115"),
                              {QStringLiteral("1"), 0}));
    EXPECT_TRUE(CreneauLibre(QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("20030116"), kPoste));
}

TEST_F(Creneaux, TheAppointmentLeftOutNeverCollidesWithItself) {
    ajoute(QStringLiteral("SEUL"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    Database db(Bases::CarnetRDV());
    // The table holds a single row at this point, so the query needs no condition to find its
    // number.
    const qint64 ref = db.scalar(QStringLiteral("select RefRDV from RDV")).toLong();
    db.close();
    for (const char* d : {"09:00", "09:15", "08:45"}) {
        const QString debut = QString::fromLatin1(d);
        // Half an hour is added, giving 09:00-09:30, 09:15-09:45 and 08:45-09:15. The three
        // overlap the stored range, so they are free only if the row itself is left out.
        const QString fin = QTime::fromString(debut, QStringLiteral("hh:mm")).addSecs(1800).toString("hh:mm");
        EXPECT_TRUE(CreneauLibreSauf(ref, debut, fin, QStringLiteral("20030115"), kPoste)) << d;
        // ref + 1 belongs to no row. Leaving it out changes nothing, and the stored appointment
        // blocks the range again.
        EXPECT_FALSE(CreneauLibreSauf(ref + 1, debut, fin, QStringLiteral("20030115"), kPoste)) << d;
    }
}

// A started step counts as a whole one: 20 minutes at 15 give 2, and 5 minutes at 60 give 1.
// Seconds are dropped before the division, so 00:30:59 at 15 gives 2 and not 3. An interval of 0
// gives 0 steps instead of a division by zero.
TEST_F(Creneaux, StepsOfADurationRoundUp) {
    struct Cas {
        QTime duree;
        int intervalle, pas;
    };
    for (const Cas& c :
         {Cas{QTime(0, 0), 15, 0}, Cas{QTime(1, 0), 15, 4}, Cas{QTime(0, 45), 15, 3}, Cas{QTime(1, 0), 20, 3},
          Cas{QTime(0, 20), 15, 2}, Cas{QTime(0, 30, 59), 15, 2}, Cas{QTime(0, 5), 60, 1}, Cas{QTime(0, 30), 0, 0}})
        EXPECT_EQ(NbCreneauxDuree(c.duree, c.intervalle), c.pas)
            << c.duree.toString().toStdString() << " / " << c.intervalle;
}

TEST_F(Creneaux, FollowingStepsAreTestedAtEachInstant) {
    ajoute(QStringLiteral("DIX"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    // This booking lies strictly between the instants 09:30 and 09:45. The first expectation below
    // is still true, which shows that the function looks at the instants and not at the stretch
    // between them.
    ajoute(QStringLiteral("COURT"), QStringLiteral("15/01/2003"), QStringLiteral("09:35"), QStringLiteral("09:40"));
    // Chair 3 is covered for the whole morning. If the chair were left out of the lookup, the free
    // answers at 09:30 and 10:30 would turn false.
    ajoute(QStringLiteral("AUTRE"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("12:00"), 1,
           3);
    Database db(Bases::CarnetRDV());
    const QDate j(2003, 1, 15);
    EXPECT_TRUE(CreneauxSuivantsLibres(db, j, QTime(9, 30), 15, 2, kPoste));   // 09:30, 09:45
    EXPECT_FALSE(CreneauxSuivantsLibres(db, j, QTime(9, 45), 15, 2, kPoste));  // 10:00 is taken
    EXPECT_FALSE(CreneauxSuivantsLibres(db, j, QTime(10, 0), 15, 1, kPoste));  // one starting there blocks
    EXPECT_TRUE(CreneauxSuivantsLibres(db, j, QTime(10, 30), 15, 3, kPoste));  // one ending there does not
    // 10:15 falls inside the 10:00-10:30 booking, yet zero steps are free: there is no instant to
    // test.
    EXPECT_TRUE(CreneauxSuivantsLibres(db, j, QTime(10, 15), 15, 0, kPoste));
    EXPECT_TRUE(db.isOpen());  // the caller's database stays open
    db.close();
    // n = 0 reads nothing: it answers even without a database.
    Database fermee;
    EXPECT_TRUE(CreneauxSuivantsLibres(fermee, j, QTime(10, 15), 15, 0, kPoste));
}

TEST_F(Creneaux, DefaultDescriptionIsTheLatestActStillToDo) {
    // A patient without acts gives an empty text.
    EXPECT_EQ(DernierActeAFaire(7), "");
    acte(7, QStringLiteral("Détartrage"), QStringLiteral("SC"), QStringLiteral("12"), true);
    // The act already done is stored after the one still to do, so taking simply the latest row
    // would return the wrong one. The act of patient 8 checks the patient condition in the same
    // way.
    acte(7, QStringLiteral("Fait"), QStringLiteral("SC"), QStringLiteral("4"), false);
    acte(8, QStringLiteral("Autre patient"), QStringLiteral("SC"), QStringLiteral("8"), true);
    EXPECT_EQ(DernierActeAFaire(7), "Détartrage (SC 12)");
    acte(7, QStringLiteral("Couronne"), QString(), QStringLiteral("50"), true);
    // The missing code leaves its place empty but the separating space remains, hence "( 50)".
    EXPECT_EQ(DernierActeAFaire(7), "Couronne ( 50)");
}

// Follows one row through the answers of ModifieRDV: occupied, modified, changed elsewhere, gone.
// The second argument is the reading the user started from; it is compared with the stored row
// before anything is written.
TEST_F(Creneaux, AnUpdateMovesOntoFreeRangesOnlyAndKeepsPractitionerAndChair) {
    ajoute(QStringLiteral("UN"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 2);
    ajoute(QStringLiteral("DEUX"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"), 1,
           2);
    Database db(Bases::CarnetRDV());
    const qint64 ref = db.scalar(QStringLiteral("select RefRDV from RDV where Nom = 'UN'")).toLong();
    db.close();
    const RendezVous ouvert = *LitRDV(ref);
    // The practitioner and chair of the value are not the row's: the row keeps its own and is tested in
    // its own chair.
    RendezVous m = ouvert;
    m.NumPraticien = QStringLiteral("02");
    m.Fauteuil = 0;
    m.Nom = QStringLiteral("UN BIS");
    // The new value names patient 42, who must exist by then, or the update would be refused for
    // the patient and not for the range.
    patient(42);
    m.NumPatient = testsupport::LitNumeroPatientTest(QStringLiteral("42"));
    m.Date1 = QDate(2003, 1, 15);
    // 09:45-10:15 runs into the other booking, which starts at 10:00 in chair 2. The value says
    // chair 0, where nothing is booked, so the refusal proves that the row's own chair is the one
    // tested.
    m.HeureDebut = QTime(9, 45);
    m.HeureFin = QTime(10, 15);
    EXPECT_EQ(ModifieRDV(m, ouvert), ResultatModif::Occupe);
    // 09:15-09:45 overlaps the row's own former 09:00-09:30. It is accepted because the row being
    // moved does not count against itself.
    m.HeureDebut = QTime(9, 15);
    m.HeureFin = QTime(9, 45);
    EXPECT_EQ(ModifieRDV(m, ouvert), ResultatModif::Modifie);
    m.Date1 = QDate(2003, 1, 17);
    // A reading taken before the last write is stale: nothing is written over it.
    EXPECT_EQ(ModifieRDV(m, ouvert), ResultatModif::ChangeAilleurs);
    // The same value passes once it comes with a fresh reading: only the outdated reading stood in
    // the way.
    EXPECT_EQ(ModifieRDV(m, *LitRDV(ref)), ResultatModif::Modifie);
    const auto lu = LitRDV(ref);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Nom, "UN BIS");
    EXPECT_EQ(lu->NumPatient, 42);
    EXPECT_EQ(lu->Date1, QDate(2003, 1, 17));
    EXPECT_EQ(lu->HeureDebut, QTime(9, 15));
    EXPECT_EQ(lu->Fauteuil, 2);
    EXPECT_EQ(lu->NumPraticien, "1");
    // DateInv holds the day as yyyymmdd beside Date1 and has to follow it when an appointment
    // changes day.
    EXPECT_EQ(lignes(QStringLiteral("RefRDV = ") + QString::number(ref) + QStringLiteral(" and DateInv = '20030117'")),
              1);
    EXPECT_TRUE(SupprimeRDV(ref));
    EXPECT_EQ(ModifieRDV(m, *lu), ResultatModif::Disparu);
    RendezVous nouveau = *lu;
    nouveau.RefRDV.reset();
    EXPECT_EQ(ModifieRDV(m, nouveau), ResultatModif::Disparu);  // not stored: nothing to rewrite
    EXPECT_FALSE(SupprimeRDV(ref));
    // The second delete found nothing to remove, and the other booking is the one row left.
    EXPECT_EQ(lignes(), 1);
}

TEST_F(Creneaux, APatientGoneFromTabPatGetsNoAppointmentAndNoRowIsRewrittenNamingHim) {
    patient(42);
    RendezVous r;
    r.Nom = QStringLiteral("MARTIN");
    r.NumPatient = testsupport::LitNumeroPatientTest(QStringLiteral("42"));
    r.Date1 = QDate(2003, 1, 15);
    r.HeureDebut = QTime(9, 0);
    r.HeureFin = QTime(9, 30);
    r.NumPraticien = QStringLiteral("01");
    const AjoutRDV ajout = AjouteRDV(r);
    ASSERT_EQ(ajout.resultat, AjoutRDV::Ajoute);
    // Deleted on another workstation.
    Database patients(Bases::Patient());
    testsupport::enScenario([&] { patients.execute(QStringLiteral("delete from TabPat where Cptid = 42")); });
    patients.close();
    // The first booking still holds 09:00-09:30. Moving to 11:00 leaves the deleted patient as the
    // one possible cause of refusal.
    r.HeureDebut = QTime(11, 0);
    r.HeureFin = QTime(11, 30);
    EXPECT_EQ(AjouteRDV(r).resultat, AjoutRDV::PatientDisparu);
    EXPECT_EQ(lignes(), 1);

    // Its own patient gone, or another that nobody has: a move is refused, the row as it was.
    const RendezVous lu = *LitRDV(ajout.RefRDV.value());
    RendezVous m = lu;
    m.HeureDebut = QTime(10, 0);
    m.HeureFin = QTime(10, 30);
    // 42 had a record that was deleted and 43 never had one; both must be answered alike. The
    // stored row keeps 42 even so, because a refused move leaves it untouched.
    for (const char* numero : {"42", "43"}) {
        SCOPED_TRACE(numero);
        m.NumPatient = testsupport::LitNumeroPatientTest(QString::fromUtf8(numero));
        EXPECT_EQ(ModifieRDV(m, lu), ResultatModif::PatientDisparu);
        const RendezVous apres = *LitRDV(*ajout.RefRDV);
        EXPECT_TRUE(MemeRDV(apres, lu));
        EXPECT_EQ(apres.NumPatient, 42);
    }
    // Tied to no record, it moves.
    m.NumPatient.reset();
    EXPECT_EQ(ModifieRDV(m, lu), ResultatModif::Modifie);
    const RendezVous deplace = *LitRDV(*ajout.RefRDV);
    EXPECT_EQ(deplace.HeureDebut, QTime(10, 0));
    EXPECT_FALSE(deplace.NumPatient);
}

TEST_F(Creneaux, TwoWorkstationsBookingTheSameRangesAtOnceGetOneRowEach) {
    // Each worker books the same 30 ranges of 10 minutes; every range ends with exactly one row.
    QList<QProcess*> postes;
    // Both processes are started before either is waited for, otherwise they would run one after
    // the other and never compete for a range.
    for (int k = 0; k < 2; ++k) {
        auto* p = new QProcess;
        p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p->start(testsupport::programme(CARNET_WORKER), {QStringLiteral("ajoute"), QStringLiteral("30")});
        postes << p;
    }
    int ajoutes = 0, occupes = 0;
    for (QProcess* p : postes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // A worker prints its added and refused counts separated by a space. A missing field reads
        // as 0, so short output shows up in the totals below.
        const QStringList l = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char(' '));
        ajoutes += l.value(0).toInt();
        occupes += l.value(1).toInt();
        delete p;
    }
    // Two workers trying 30 ranges make 60 attempts: 30 succeed and 30 find the range taken,
    // however the attempts interleave.
    EXPECT_EQ(ajoutes, 30);
    EXPECT_EQ(occupes, 30);
    EXPECT_EQ(lignes(), 30);
    Database db(Bases::CarnetRDV());
    // Pairs the table with itself; the condition on RefRDV keeps a row from matching itself and
    // counts a pair once. A result of 0 means that no start time was booked twice.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from RDV a, RDV b where a.RefRDV < b.RefRDV and "
                                       "a.HeureDebut = b.HeureDebut"))
                  .toLong(),
              0);
    db.close();
}
