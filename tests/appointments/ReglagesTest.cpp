/*
 * Checks the rules on opening hours and the two settings dialogs that change them. The first tests
 * call the rule functions directly with times and steps. The fixture tests register a handler with
 * services.expectModal and then click a menu of the main window; the handler plays the user while
 * the dialog is open, so it must be registered before the click. Results are read from the
 * window's live configuration and its grid, while a snapshot of the stored Config table shows that
 * the dialogs leave the database alone.
 */
#include "tests/appointments/DialoguesFixture.h"
#include "appointments/dialogues/FrmJourExclure.h"
#include "appointments/dialogues/FrmTrancheHoraire.h"
#include "appointments/Reglages.h"

namespace carnet = appointments::carnet;
using appointments::FrmEntree;
using appointments::FrmJourExclure;
using appointments::FrmTrancheHoraire;

using carnettest::DialoguesCarnet;
using platform::db::Database;
using namespace platform::ui;

namespace {

// The texts must be written hh:mm, since QTime::fromString gives an invalid time for anything
// else. Fields not set here keep what a new Configuration starts with.
carnet::Configuration heuresReglages(int pas, const char* a, const char* b, const char* c, const char* d) {
    carnet::Configuration cfg;
    cfg.IntervalleMinutes = pas;
    cfg.HeureMatinDebut = QTime::fromString(QString::fromLatin1(a), QStringLiteral("hh:mm"));
    cfg.HeureMatinFin = QTime::fromString(QString::fromLatin1(b), QStringLiteral("hh:mm"));
    cfg.HeureApresMidiDebut = QTime::fromString(QString::fromLatin1(c), QStringLiteral("hh:mm"));
    cfg.HeureApresMidiFin = QTime::fromString(QString::fromLatin1(d), QStringLiteral("hh:mm"));
    return cfg;
}

// Flattens the whole Config table into one string, so that comparing two calls reveals a change in
// any row or column. The fixed order keeps equal tables equal, and the bar after each value keeps
// "1","23" apart from "12","3".
QString configStockee() {
    Database db(common::Bases::CarnetRDV());
    QString s;
    db.forEachRow(QStringLiteral("select * from Config order by NomConfig"), {}, [&](const platform::db::Row& r) {
        for (int k = 0; k < r.columnCount(); ++k) s += r.text(k) + QLatin1Char('|');
    });
    db.close();
    return s;
}

}  // namespace

// Code 0 means coherent; 1, 2 and 3 point to the morning end, the afternoon start and the
// afternoon end. The first mismatch wins: with 30 minutes and 13:45, the break (105 / 30 = 3.5)
// and the afternoon (255 / 30 = 8.5) are both off, yet the code is 2. The fourth case fails on 250
// / 30 alone.
TEST(Reglages, CoherenceOfTheHoursWithTheSlotLength) {
    struct Cas {
        int pas;
        const char *a, *b, *c, *d;
        int code;
    } cas[] = {
        {15, "08:00", "12:00", "14:00", "18:00", 0},
        {25, "08:00", "12:00", "14:00", "18:00", 1},  // 240 minutes are no whole number of 25
        {30, "08:00", "12:00", "13:45", "18:00", 2},  // a lunch break of 105 minutes
        {30, "08:00", "12:00", "14:00", "18:10", 3},
        {15, "08:00", "12:00", "12:00", "18:00", 0},  // no lunch break
        {15, "12:00", "08:00", "14:00", "18:00", 1},  // out of order
        {0, "08:00", "12:00", "14:00", "18:00", 1},   // no step: never coherent, never a loop
    };
    for (const Cas& k : cas)
        EXPECT_EQ(carnet::VerifieCoherence(heuresReglages(k.pas, k.a, k.b, k.c, k.d)), k.code) << k.pas << " " << k.c;
    EXPECT_EQ(carnet::MessageCoherence(2), QStringLiteral("Incohérence entre l'intervalle et l'heure de début de "
                                                          "l'après-midi."));
}

TEST(Reglages, HintsAndArrowLimits) {
    // The steps of 20 minutes after 12:00 pass 13:40 and reach 14:00, so 13:45 is rounded up
    // although 13:40 is nearer. The last hint follows from that corrected start: 14:00 plus 12
    // steps is 18:00, whereas 13:45 plus 13 steps would give 18:05.
    const auto b = carnet::CalculeBulles(QTime(8, 0), QTime(12, 0), QTime(13, 45), QTime(18, 0), 20);
    EXPECT_EQ(b[0], QStringLiteral("12:00"));
    EXPECT_EQ(b[1], QStringLiteral("14:00"));
    EXPECT_EQ(b[2], QStringLiteral("18:00"));
    EXPECT_EQ(carnet::CalculeBulles(QTime(8, 0), QTime(12, 0), QTime(14, 0), QTime(18, 0), 0)[0], QString());
    // Both midday limits are equal here, so neither may cross the other: box 2 cannot go up and
    // box 3 cannot go down.
    const std::array<QString, 4> t{QStringLiteral("00:00"), QStringLiteral("12:00"), QStringLiteral("12:00"),
                                   QStringLiteral("23:00")};
    EXPECT_FALSE(carnet::FlecheAutorisee(1, false, t));  // not below 00:00
    EXPECT_TRUE(carnet::FlecheAutorisee(1, true, t));
    EXPECT_FALSE(carnet::FlecheAutorisee(2, true, t));  // not past the afternoon start
    EXPECT_FALSE(carnet::FlecheAutorisee(3, false, t));
    EXPECT_FALSE(carnet::FlecheAutorisee(4, true, t));  // not beyond 23:00
    // Options go by five minutes, so 60 / 5 gives option 12; a length without an option gives 0.
    EXPECT_EQ(carnet::OptionDeMinutes(60), 12);
    EXPECT_EQ(carnet::OptionDeMinutes(7), 0);
}

TEST_F(DialoguesCarnet, TimeSlotsRefusedAreUndoneAndAcceptedOnesRedrawTheGrid) {
    FrmEntree& f = entree();
    const QString avant = configStockee();
    EXPECT_EQ(f.selection().HeureFin, QTime(8, 15));  // the first slot of the day
    services.expectModal(QStringLiteral("FrmTrancheHoraire"), [&](Form& w) {
        auto& d = static_cast<FrmTrancheHoraire&>(w);
        capture(d, QStringLiteral("FrmTrancheHoraire"));
        EXPECT_TRUE(d.Option3->value());
        // One hour with a morning 08:00-09:00: three rows.
        d.Option12->setValue(true);
        // An arrow click moves the time by 5 minutes: 36 clicks take the morning end from 12:00
        // back to 09:00.
        for (int k = 0; k < 36; ++k) d.UpDown2->clickDown();
        EXPECT_EQ(d.Text2->text(), QStringLiteral("09:00"));
        services.expectMsgBox(QStringLiteral("Les horaires sont trop rapprochés ou l'intervalle est trop grand."));
        d.BtnOK->setValue(true);
        EXPECT_EQ(d.Text2->text(), QStringLiteral("12:00"));
        EXPECT_TRUE(d.Option3->value());
        EXPECT_EQ(f.config.IntervalleMinutes, 15);
        EXPECT_EQ(f.config.HeureMatinFin, QTime(12, 0));
        // 25 minutes: the morning end is off the grid.
        d.Option5->setValue(true);
        services.expectMsgBox(QStringLiteral("Incohérence entre l'intervalle et l'heure de fin du matin."));
        d.BtnOK->setValue(true);
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur de cohérence."));
        EXPECT_EQ(f.config.IntervalleMinutes, 15);
        // 20 minutes, afternoon end 18:00: accepted.
        d.Option4->setValue(true);
        for (int k = 0; k < 12; ++k) d.UpDown4->clickDown();
        d.BtnOK->setValue(true);
    });
    f.mnutranche->click();
    EXPECT_FALSE(registre.isLoaded<FrmTrancheHoraire>());
    EXPECT_EQ(f.config.IntervalleMinutes, 20);
    EXPECT_EQ(f.config.HeureApresMidiFin, QTime(18, 0));
    // Row 1 is the 08:00 slot, so row 2 starts one new step later.
    EXPECT_EQ(f.GrilleRDV->textMatrix(2, 0), QStringLiteral("08:20"));
    EXPECT_EQ(f.selection().HeureFin, QTime(8, 20));  // found again on the new grid
    EXPECT_EQ(configStockee(), avant);  // only "Sauver" writes
}

TEST_F(DialoguesCarnet, TimeSlotsWithAnIntervalOfNoOptionSelectNoneAndComputeNoHints) {
    FrmEntree& f = entree();
    f.config.IntervalleMinutes = 7;
    services.expectModal(QStringLiteral("FrmTrancheHoraire"), [&](Form& w) {
        auto& d = static_cast<FrmTrancheHoraire&>(w);
        // Seven minutes matches no option, so none may be picked by default; otherwise the dialog
        // would display a length that is not the configured one.
        for (int k = 1; k <= 12; ++k) EXPECT_FALSE(d.option(k)->value());
        EXPECT_EQ(d.Text2->toolTipText(), QString());
        d.BtnAnnuler->setValue(true);
    });
    f.mnutranche->click();
    EXPECT_EQ(f.config.IntervalleMinutes, 7);
}

TEST_F(DialoguesCarnet, DaysNeedTwoShownAndARestDayDropsItsColumn) {
    FrmEntree& f = entree();
    const QString avant = configStockee();
    services.expectModal(QStringLiteral("FrmJourExclure"), [&](Form& w) {
        auto& d = static_cast<FrmJourExclure&>(w);
        // A checked Check3 box hides its day. Sunday is hidden already as the rest day, so
        // checking the six others would leave no day at all.
        for (int i = 0; i < 6; ++i) d.Check3(i)->setValue(1);
        services.expectMsgBox(QStringLiteral("Vous devez permettre l'affichage d'au moins deux jours."));
        d.BtnOK->setValue(true);
        EXPECT_TRUE(d.Option7->value());
        EXPECT_EQ(d.Check3(6)->value(), 1);
        EXPECT_FALSE(d.Check3(6)->enabled());
        EXPECT_EQ(d.Check3(0)->value(), 0);
        EXPECT_EQ(f.config.NbJoursAffiches, 6);
        // Wednesday as rest day: not shown, greyed all day, one column fewer.
        d.Option3->setValue(true);
        EXPECT_EQ(d.Check1(2)->value(), 1);
        capture(d, QStringLiteral("FrmJourExclure"));
        d.BtnOK->setValue(true);
    });
    f.mnuexclure->click();
    // Position i holds i + 1 for a day shown and 0 for a hidden one. Sunday, no longer the rest
    // day, is back, so the count stays at 6.
    EXPECT_EQ(f.config.JoursAffiches, (std::array<int, 7>{1, 2, 0, 4, 5, 6, 7}));
    EXPECT_EQ(f.config.JoursGrises[2], 3);
    EXPECT_EQ(f.config.NbJoursAffiches, 6);
    EXPECT_EQ(f.config.JourRepos, 3);
    // Two columns come on top of the day columns: 6 + 2 here, and 2 + 2 once Monday and Tuesday
    // alone remain.
    EXPECT_EQ(f.GrilleRDV->cols(), 8);
    // Two days shown: two day columns.
    services.expectModal(QStringLiteral("FrmJourExclure"), [&](Form& w) {
        auto& e = static_cast<FrmJourExclure&>(w);
        for (int i = 2; i < 7; ++i) e.Check3(i)->setValue(1);
        e.BtnOK->setValue(true);
    });
    f.mnuexclure->click();
    EXPECT_EQ(f.GrilleRDV->cols(), 4);
    // A rest day chosen stays even when the dialog is cancelled; the days shown do not.
    services.expectModal(QStringLiteral("FrmJourExclure"), [&](Form& w) {
        auto& e = static_cast<FrmJourExclure&>(w);
        e.Option5->setValue(true);
        e.BtnAnnuler->setValue(true);
    });
    f.mnuexclure->click();
    EXPECT_EQ(f.config.JourRepos, 5);
    EXPECT_EQ(f.GrilleRDV->cols(), 4);
    EXPECT_EQ(configStockee(), avant);
}
