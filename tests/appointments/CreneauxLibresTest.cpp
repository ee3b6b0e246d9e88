/*
 * Checks the search for free appointment times, from one day's possible starts up to the search
 * across days, then the patient's appointments and the card printed from them. CreneauxLibresJour
 * works on values alone; RechercheCreneauLibre applies such limits day after day to the
 * appointments and configurations stored in the practice. The tests on the database rely on the
 * fixture's clock, Wednesday 15 January 2003 at 10:01, which decides the first start offered
 * today. The card is printed to a recording sink, whose items are then examined.
 */
#include "appointments/CreneauxLibres.h"
#include "appointments/RechercheRDV.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "tests/appointments/DialoguesFixture.h"
#include "tests/support/Scenario.h"

namespace carnet = appointments::carnet;

using carnettest::DialoguesCarnet;
using platform::db::Database;

namespace {

// Only the hours and greyed days are set, the rest being as constructed. The last entry is Sunday,
// and its 3 greys the whole day.
carnet::Configuration cabinet() {
    carnet::Configuration c;
    c.HeureMatinDebut = QTime(8, 0);
    c.HeureMatinFin = QTime(12, 0);
    c.HeureApresMidiDebut = QTime(14, 0);
    c.HeureApresMidiFin = QTime(19, 0);
    c.JoursGrises = {0, 0, 0, 0, 0, 0, 3};
    return c;
}

// Times as text make the lists easy to search and readable when a check fails.
QStringList heuresLibres(const std::vector<QTime>& v) {
    QStringList l;
    for (const QTime& t : v) l << t.toString(QStringLiteral("hh:mm:ss"));
    return l;
}

}  // namespace

TEST(CreneauxLibres, TheStartsOfADayAroundItsAppointmentsAndTheLunchBreak) {
    const carnet::Configuration c = cabinet();
    QStringList l = heuresLibres(carnet::CreneauxLibresJour(c, 0, 15, 30, {}));
    // A 30-minute slot must end within its half-day. From 08:00 to 11:30 in steps of 15 there are
    // 15 starts, and from 14:00 to 18:30 there are 19; 11:45 would run into the break.
    ASSERT_EQ(l.size(), 15 + 19);
    EXPECT_EQ(l.first(), QStringLiteral("08:00:00"));
    EXPECT_EQ(l[14], QStringLiteral("11:30:00"));
    EXPECT_EQ(l[15], QStringLiteral("14:00:00"));
    EXPECT_EQ(l.last(), QStringLiteral("18:30:00"));
    // Touching is allowed, overlapping is not: 08:30 ends as the appointment begins and 10:00
    // starts as it ends, while 08:45 would run fifteen minutes into it.
    l = heuresLibres(carnet::CreneauxLibresJour(c, 0, 15, 30, {{QTime(9, 0), QTime(10, 0)}}));
    EXPECT_TRUE(l.contains(QStringLiteral("08:30:00")));
    EXPECT_TRUE(l.contains(QStringLiteral("10:00:00")));
    for (const char* pris : {"08:45:00", "09:00:00", "09:15:00", "09:30:00", "09:45:00"})
        EXPECT_FALSE(l.contains(QString::fromLatin1(pris))) << pris;
    // Afternoon greyed: the morning only; a duration that is no whole number of steps counts one more.
    l = heuresLibres(carnet::CreneauxLibresJour(c, 2, 15, 20, {{QTime(8, 15), QTime(12, 0)}}));
    // 08:00 is the only start not taken, and twenty minutes from there would run past 08:15.
    EXPECT_TRUE(l.isEmpty());
    // 08:00 free, 08:15 taken: a 20-minute slot needs both steps.
    l = heuresLibres(carnet::CreneauxLibresJour(c, 2, 15, 20, {{QTime(8, 15), QTime(8, 30)}}));
    EXPECT_FALSE(l.contains(QStringLiteral("08:00:00")));
    EXPECT_TRUE(l.contains(QStringLiteral("08:30:00")));
    // Greying code 3 closes the whole day, even with no appointments in it.
    EXPECT_TRUE(carnet::CreneauxLibresJour(c, 3, 15, 30, {}).empty());
    // A duration longer than the afternoon after the break is not offered past the day's end.
    for (const QTime& t : carnet::CreneauxLibresJour(c, 0, 15, 5 * 60 + 30, {}))
        EXPECT_LE(t.addSecs(330 * 60), QTime(19, 0)) << t.toString().toStdString();
    EXPECT_EQ(carnet::LigneCreneau(QDate(2025, 3, 3), QTime(14, 30)),
              QStringLiteral("Horaire Libre le 03/03/2025 à 14:30:00"));
    // The line shown is also the one read back, so both functions must keep to the same wording
    // and date form.
    EXPECT_EQ(carnet::LitLigneCreneau(QStringLiteral("Horaire Libre le 03/03/2025 à 14:30:00")),
              std::make_pair(QDate(2025, 3, 3), QTime(14, 30)));
}

TEST_F(DialoguesCarnet, SearchPassesFullDaysAndRestDaysAndStopsAfterAYear) {
    carnet::Configuration c = cabinet();
    // Wednesday 15/01/2003 full on chair 0, Thursday free.
    ajoute(QStringLiteral("PLEIN"), QStringLiteral("15/01/2003"), QStringLiteral("08:00"), QStringLiteral("12:00"));
    // With the morning above, this leaves only the lunch break, which is never offered.
    ajoute(QStringLiteral("PLEIN"), QStringLiteral("15/01/2003"), QStringLiteral("14:00"), QStringLiteral("19:00"));
    ajoute(QStringLiteral("AILLEURS"), QStringLiteral("16/01/2003"), QStringLiteral("08:00"), QStringLiteral("12:00"),
           1, 1);
    QString message;
    // The practitioner may be given as "01" or as "1"; the calls below use both forms for the same
    // appointments.
    auto r = carnet::RechercheCreneauLibre(c, QStringLiteral("01"), 0, QDate(2003, 1, 15), 30, &message);
    // The result may be empty and is dereferenced below, so the test must stop here without one.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->jour, QDate(2003, 1, 16));
    EXPECT_EQ(r->debuts.front(), QTime(8, 0));  // another chair's appointments do not count
    // Today (10:01) offers its starts from 10:15 on: chair 1 is free on Wednesday.
    config(QStringLiteral("Fauteuil 1"), 1, 1, false, 15);
    // At 10:01 the 10:00 step has already begun, so the first start still offered is 10:15.
    r = carnet::RechercheCreneauLibre(c, QStringLiteral("01"), 1, QDate(2003, 1, 15), 30, &message);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->jour, QDate(2003, 1, 15));
    EXPECT_EQ(r->debuts.front(), QTime(10, 15));
    // Sunday is a rest day: the search starts on Monday.
    r = carnet::RechercheCreneauLibre(c, QStringLiteral("1"), 0, QDate(2003, 1, 19), 30, &message);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->jour, QDate(2003, 1, 20));
    // No room anywhere: a clear message after the period, not an endless search.
    EXPECT_FALSE(carnet::RechercheCreneauLibre(c, QStringLiteral("1"), 0, QDate(2003, 1, 15), 12 * 60, &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Aucun horaire libre de cette durée n'a été trouvé du 15/01/2003")));
    // With every day greyed no date could ever fit, and the message gives that reason instead of
    // the period searched.
    c.JoursGrises.fill(3);
    EXPECT_FALSE(carnet::RechercheCreneauLibre(c, QStringLiteral("1"), 0, QDate(2003, 1, 15), 30, &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Tous les jours de la semaine sont des jours de repos")));
    // A chair without a saved configuration: nothing, silently.
    EXPECT_FALSE(carnet::RechercheCreneauLibre(cabinet(), QStringLiteral("1"), 4, QDate(2003, 1, 15), 30, &message));
    // The variable still held the text of the search before, so the call itself must have emptied
    // it.
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(DialoguesCarnet, PatientSearchFindsProfessionalAppointmentsFromTheDateWhateverTheCase) {
    // The apostrophe must reach the query as part of the name and not end a text in it. This
    // appointment lies a day before the search date and is left out.
    ajoute(QStringLiteral("D'ARTAGNAN"), QStringLiteral("14/01/2003"), QStringLiteral("09:00"),
           QStringLiteral("09:30"));
    // Another practitioner and another chair do not exclude an appointment. It is added before the
    // 09:00 one but must come after it in the result.
    ajoute(QStringLiteral("D'ARTAGNAN"), QStringLiteral("15/01/2003"), QStringLiteral("14:00"), QStringLiteral("14:30"),
           2, 3);
    ajoute(QStringLiteral("D'ARTAGNAN"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"),
           QStringLiteral("09:30"));
    ajoute(QStringLiteral("D'ARTAGNAN"), QStringLiteral("20/01/2003"), QStringLiteral("10:00"),
           QStringLiteral("10:30"));
    Database db(common::Bases::CarnetRDV());
    // The fixture always adds professional appointments, so the one on the 20th is changed
    // afterwards to be passed over.
    testsupport::enScenario(
        [&] { db.execute(QStringLiteral("update RDV set Professionnel = False where Date1 = '20/01/2003'")); });
    db.close();
    const auto r =
        carnet::LitRendezVousPatient(QStringLiteral("d'artagnan"), QStringLiteral("LÉA"), QDate(2003, 1, 15));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(carnet::CellulesResultat(r[0]),
              (QStringList{"mercredi", QStringLiteral("15 janv. 2003"), "09:00", "09:30"}));
    EXPECT_EQ(r[1].HeureDebut, QTime(14, 0));
}

TEST(CarteRDV, TheCardHasItsBoxesGuidesTitleAndAtMostEightLines) {
    platform::print::RecordingSink sink;
    platform::print::Printer p(&sink);
    // Twelve lines for a card that holds eight: the last four are dropped, with a single warning
    // for all of them.
    std::vector<QStringList> lignes(12, QStringList{"mercredi", "15 janv. 2003", "09:00", "09:30"});
    int avertissements = 0;
    ASSERT_TRUE(carnet::ImprimeCarteRDV(p, QStringLiteral(" MARTIN "), QStringLiteral("Léa"), lignes,
                                        [&] { ++avertissements; }));
    EXPECT_EQ(avertissements, 1);
    ASSERT_EQ(sink.documents.size(), 1u);
    const auto& items = sink.documents[0].pages.at(0).items;
    using Item = platform::print::PrintItem;
    int tirets = 0, textes = 0;
    bool fond = false, cadre = false;
    for (const Item& it : items) {
        // Only the box at these exact coordinates counts as the title's background; other filled
        // boxes are ignored.
        if (it.kind == Item::FilledBox && it.x == 0 && it.y == 100 && it.x2 == 4500 && it.y2 == 550)
            fond = it.color == 0xAAFFFF;
        if (it.kind == Item::Box && it.x == 0 && it.y == 600 && it.x2 == 4500 && it.y2 == 2700) cadre = true;
        if (it.kind == Item::Line) {
            ++tirets;
            EXPECT_EQ(it.lineWidth, 3);
        }
        if (it.kind == Item::Text && !it.text.isEmpty()) {
            ++textes;
            EXPECT_EQ(it.font.name, QStringLiteral("Arial"));
            EXPECT_TRUE(it.font.bold);
        }
    }
    EXPECT_TRUE(fond);
    EXPECT_TRUE(cadre);
    // All ruled lines are counted together, so a change to the number of either group of guides
    // shows here.
    EXPECT_EQ(tirets, 15 + 23);
    // One text for the title and one for each appointment line: the four cells of a line are
    // printed as a single text. Empty texts were skipped above.
    EXPECT_EQ(textes, 1 + 8);
    // Takes the first text recorded, so the title has to be printed before the lines. The blanks
    // around the name are removed in it.
    const auto titre = std::find_if(items.begin(), items.end(), [](const Item& it) { return it.kind == Item::Text; });
    EXPECT_EQ(titre->text, QStringLiteral("Rendez-vous de MARTIN Léa"));
    EXPECT_EQ(titre->x, 50);
    EXPECT_EQ(titre->y, 200);
}
