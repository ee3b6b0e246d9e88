/*
 * Checks the calculations behind a selection in the appointment grid, without any window or
 * database. They turn rows into times and a column into a date, find the appointment under a time
 * range, decide which menu entries are enabled and build the texts for the status bar and tool
 * tip.
 */
#include "appointments/Selection.h"

#include <gtest/gtest.h>

namespace carnet = appointments::carnet;

using namespace carnet;

namespace {
QTime tSelection(const char* s) { return QTime::fromString(QString::fromLatin1(s), QStringLiteral("hh:mm")); }
// Sets just the fields that the overlap search and the menu rules are tested on.
RendezVous rdvSelection(const char* debut, const char* fin, bool present = false) {
    RendezVous r;
    r.HeureDebut = tSelection(debut);
    r.HeureFin = tSelection(fin);
    r.Present = present;
    return r;
}
}  // namespace

TEST(Selection, TimesFromTheGridOrigin) {
    // Rows count from 1. The start is the origin plus (first row - 1) steps, the end is the origin
    // plus (last row) steps: rows 5 to 6 at 15 minutes give 08:00 + 60 and 08:00 + 90. With 35
    // minutes, rows 3 to 8 give 08:00 + 70 and 08:00 + 280.
    EXPECT_EQ(HeuresSelection(tSelection("08:00"), 15, 5, 6), std::make_pair(tSelection("09:00"), tSelection("09:30")));
    EXPECT_EQ(HeuresSelection(tSelection("14:00"), 15, 1, 1), std::make_pair(tSelection("14:00"), tSelection("14:15")));
    EXPECT_EQ(HeuresSelection(tSelection("08:00"), 35, 3, 8), std::make_pair(tSelection("09:10"), tSelection("12:40")));
}

TEST(Selection, DayOfAWeekColumnSkipsHiddenDays) {
    Configuration c = ConfigurationUsine();
    c.JoursAffiches = {1, 2, 0, 4, 5, 0, 0};
    const QDate mercredi(2003, 1, 15);
    // The four days shown are Monday, Tuesday, Thursday and Friday, so column 3 is Thursday. A
    // Sunday belongs to the week that began six days before. Column 0 and columns past the last
    // day shown have no date.
    EXPECT_EQ(JourDeColonne(mercredi, c, 1), QDate(2003, 1, 13));
    EXPECT_EQ(JourDeColonne(mercredi, c, 3), QDate(2003, 1, 16));            // Thursday: Wednesday is hidden
    EXPECT_EQ(JourDeColonne(QDate(2003, 1, 19), c, 4), QDate(2003, 1, 17));  // from a Sunday
    EXPECT_EQ(JourDeColonne(mercredi, c, 5), std::nullopt);
    EXPECT_EQ(JourDeColonne(mercredi, c, 0), std::nullopt);
}

TEST(Selection, AppointmentUnderTheSelectionByCase) {
    const std::vector<RendezVous> jour = {rdvSelection("10:00", "10:30"), rdvSelection("10:30", "11:00"), rdvSelection("14:00", "15:00")};
    struct Cas {
        const char* debut;
        const char* fin;
        int attendu;
    };
    const Cas cas[] = {
        {"09:45", "10:00", -1},  // ends when the first starts
        {"11:00", "11:15", -1},  // starts when the second ends
        {"10:30", "10:45", 1},   // starts when the first ends: the second
        {"09:45", "10:45", 0},   // covers two: the earlier
        {"10:15", "10:30", 0},   // inside
        {"10:00", "10:30", 0},   // exactly
        {"13:00", "16:00", 2},   // around
        {"12:00", "13:00", -1},
    };
    // Ranges that merely touch do not overlap. The result is an index into the list, the earliest
    // match winning, or -1.
    for (const Cas& k : cas)
        EXPECT_EQ(RDVSousSelection(jour, tSelection(k.debut), tSelection(k.fin)), k.attendu) << k.debut << "-" << k.fin;
    EXPECT_EQ(RDVSousSelection({}, tSelection("10:00"), tSelection("10:15")), -1);
}

TEST(Selection, PatientMenuFollowsTheSlot) {
    const RendezVous absent = rdvSelection("10:00", "10:30"), present = rdvSelection("10:00", "10:30", true);
    struct Cas {
        const RendezVous* r;
        bool config;
        MenusSelection attendu;
    };
    // A null pointer stands for an empty slot. The last flag is on for an empty slot with a
    // configuration; the second follows Present.
    const Cas cas[] = {
        {nullptr, true, {false, false, false, false, false, true}},
        {nullptr, false, {false, false, false, false, false, false}},
        {&absent, true, {true, false, true, true, true, false}},
        {&present, false, {true, true, true, true, true, false}},
    };
    for (const Cas& k : cas) EXPECT_EQ(CalculeMenus(k.r, k.config), k.attendu);
}

TEST(Selection, StatusBarAndToolTipTexts) {
    // Parts are trimmed before joining. With nothing to show the text is one space, not empty, and
    // the brackets appear only around a description that is not blank.
    EXPECT_EQ(TextePanneau1("", "", ""), " ");
    EXPECT_EQ(TextePanneau1(" DUPONT ", " Émile ", " "), "DUPONT Émile");
    EXPECT_EQ(TextePanneau1("DUPONT", "Émile", "détartrage"), "DUPONT Émile   [ détartrage ]");
    EXPECT_EQ(TextePanneau3(tSelection("09:00"), tSelection("09:30")), "09:00  /  09:30");
    EXPECT_EQ(InfoBulleRDV(tSelection("10:00"), tSelection("10:45"), "DUPONT", "Émile", "contrôle"),
              "RDV: 10:00 à 10:45 pour DUPONT Émile, descripif : contrôle");
}
