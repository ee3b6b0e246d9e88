/*
 * Checks the calculations behind the appointment book: weekday codes, grid rows and labels, greyed
 * rows, block pieces and text, usable configurations and column widths. The tests run without the
 * practice fixture and compare returned values, mostly over tables of cases with the input first
 * and the expected result last. Configurations come from the factory one with a few fields
 * replaced. Rows are counted from 1 for the slot at the start of the day, and the layout, greying
 * and block tests rest on that numbering.
 */
#include "appointments/Carnet.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QLocale>
#include <numeric>

namespace carnet = appointments::carnet;

using namespace carnet;

namespace {
// Text that is not in the form "hh:mm" gives an invalid QTime rather than a failure here, so a
// mistyped case shows up only in the comparison that uses it.
QTime t(const char* s) { return QTime::fromString(QString::fromLatin1(s), QStringLiteral("hh:mm")); }

// Morning start and end, then afternoon start and end, then the step in minutes. The shown and
// greyed days stay as the factory configuration sets them, so a test that depends on them must set
// them itself.
Configuration heures(const char* md, const char* mf, const char* ad, const char* af, int intervalle) {
    Configuration c = ConfigurationUsine();
    c.HeureMatinDebut = t(md);
    c.HeureMatinFin = t(mf);
    c.HeureApresMidiDebut = t(ad);
    c.HeureApresMidiFin = t(af);
    c.IntervalleMinutes = intervalle;
    return c;
}
}  // namespace

TEST(Weekdays, IsoWeekdayWhateverTheLanguageNamesInFrench) {
    // With English as the default locale, French day names below can only come from the code's own
    // choice of language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Jour(QDate(2003, 1, 13)), 1);  // a Monday
    EXPECT_EQ(Jour(QDate(2003, 1, 15)), 3);
    EXPECT_EQ(Jour(QDate(2003, 1, 19)), 7);
    EXPECT_EQ(NomJour(3), "mercredi");
    EXPECT_EQ(NomJour(7), "dimanche");
    // The default locale belongs to the whole process, so English must not stay in force for the
    // tests that follow.
    QLocale::setDefault(QLocale::c());
    // A zero in the list stands for a day left out: 6 is not found in a Monday to Friday week.
    EXPECT_FALSE(Dans(6, {1, 2, 3, 4, 5, 0, 0}));
    EXPECT_TRUE(Dans(5, {1, 2, 3, 4, 5, 0, 0}));
    EXPECT_EQ(CouleurJour(1), 0xFF8000);
    EXPECT_EQ(CouleurJour(3), 0x0080FF);
    EXPECT_EQ(CouleurJour(7), 0x800000);
    // A code past Sunday gives 0 instead of reading beyond the seven colours.
    EXPECT_EQ(CouleurJour(8), 0);
    // Sunday closes its week: the 19th goes six days back to Monday the 13th, not forward to the
    // 20th.
    EXPECT_EQ(LundiDe(QDate(2003, 1, 19)), QDate(2003, 1, 13));
}

TEST(Rounding, MaxIntRoundsPositiveUpOthersDown) {
    // Whole numbers stay as they are. The case -0.5 separates this from a plain ceiling, which
    // would give 0 instead of -1.
    const std::pair<double, double> cas[] = {{2, 2}, {2.1, 3}, {0, 0}, {-0.5, -1}, {-2, -2}};
    for (auto [x, attendu] : cas) EXPECT_EQ(MaxInt(x), attendu) << x;
}

TEST(Rows, AppointmentRowsTouchEverySlot) {
    struct Cas {
        const char* debut;
        const char* fin;
        int intervalle;
        int premiere;
        int derniere;
    };
    // The first row rounds down and the last one up. From 08:00 in steps of 15, 10:05 is 125
    // minutes, 8.3 steps, so row 9; 10:20 is 140 minutes, 9.3 steps, so row 10. An end exactly on
    // a step does not take the next row: 10:30 is 10 steps and stays on row 10. A start before the
    // day gives a row below 1: 07:30 is -2 steps, row -1.
    const Cas cas[] = {{"10:00", "10:30", 15, 9, 10}, {"10:05", "10:20", 15, 9, 10}, {"07:30", "08:30", 15, -1, 2},
                       {"08:00", "08:30", 15, 1, 2},  {"08:10", "08:20", 15, 1, 2},  {"09:00", "09:40", 20, 4, 5},
                       {"12:00", "12:15", 15, 17, 17}};
    for (const Cas& c : cas) {
        EXPECT_EQ(PremiereLigne(t("08:00"), c.intervalle, t(c.debut)), c.premiere) << c.debut;
        EXPECT_EQ(DerniereLigne(t("08:00"), c.intervalle, t(c.fin)), c.derniere) << c.fin;
    }
}

TEST(Layout, RowCountsLunchRowsAndGreyedHalfDays) {
    struct Cas {
        Configuration c;
        int R, L1, L2, matin, apresMidi;
        int grisMatinFin, grisApresDebut;
        QString dernierLibelle;
    };
    // The row count fits the day's length over the step, rounded up, plus two: 600 / 35 is 17.1,
    // so 18 + 2 = 20. Its last row is then labelled 08:00 + 18 x 35 minutes = 18:30, past the
    // closing time. In the last case there is no break, and the first lunch row (11) lies after
    // the last one (10), which makes the range empty.
    const Cas cas[] = {
        {heures("08:00", "12:00", "14:00", "18:00", 15), 42, 17, 24, 18, 18, 17, 25, "18:00"},
        {heures("08:00", "12:00", "14:00", "18:00", 35), 20, 8, 11, 9, 9, 8, 12, "18:30"},
        {heures("08:00", "12:10", "13:50", "18:00", 20), 32, 14, 18, 15, 15, 14, 19, "18:00"},
        {heures("08:00", "13:00", "13:00", "18:00", 30), 22, 11, 10, 12, 12, 11, 11, "18:00"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.c.IntervalleMinutes);
        EXPECT_EQ(NbLignes(k.c), k.R);
        EXPECT_EQ(LigneDejeuner1(k.c), k.L1);
        EXPECT_EQ(LigneDejeuner2(k.c), k.L2);
        EXPECT_EQ(NbLignes02(k.c), k.matin);
        EXPECT_EQ(NbLignes03(k.c), k.apresMidi);
        EXPECT_EQ(LibelleLigne(k.c.HeureMatinDebut, k.c.IntervalleMinutes, k.R - 1), k.dernierLibelle);
        // The second argument is the day's greying code: 1 for the morning, 2 for the afternoon, 3
        // for the whole day, 0 for none.
        const auto matin = LignesGrisees(k.c, 1);
        // Reading the front or back of an empty vector is undefined, so the test must stop here if
        // nothing is greyed.
        ASSERT_FALSE(matin.empty());
        EXPECT_EQ(matin.front(), 1);
        EXPECT_EQ(matin.back(), k.grisMatinFin);
        const auto apres = LignesGrisees(k.c, 2);
        EXPECT_EQ(apres.front(), k.grisApresDebut);
        EXPECT_EQ(apres.back(), k.R - 1);
        // The whole day greys the lunch rows too, which neither half covers completely: R - 1
        // rows, all but row 0.
        EXPECT_EQ(int(LignesGrisees(k.c, 3).size()), k.R - 1);
        EXPECT_TRUE(LignesGrisees(k.c, 0).empty());
    }
    // The 20-minute case keeps its 12:00 row white: it is not a lunch row.
    const Configuration c = heures("08:00", "12:10", "13:50", "18:00", 20);
    // 12:10 is 250 minutes after 08:00, 12.5 steps of 20, rounded up to 13, so lunch starts on row
    // 14. The 12:00 slot is row 13, just above it.
    EXPECT_EQ(LibelleLigne(c.HeureMatinDebut, 20, LigneDejeuner1(c)), "12:20");
}

TEST(Layout, ColumnsFollowTheShownDays) {
    Configuration c = ConfigurationUsine();
    // Columns number only the days shown, from 1. With Wednesday hidden, Thursday moves up to
    // column 3; a hidden day answers 0, which is no column.
    c.JoursAffiches = {1, 2, 0, 4, 5, 6, 0};
    EXPECT_EQ(ColonneJour(c, 1), 1);
    EXPECT_EQ(ColonneJour(c, 2), 2);
    EXPECT_EQ(ColonneJour(c, 3), 0);
    EXPECT_EQ(ColonneJour(c, 4), 3);
    EXPECT_EQ(ColonneJour(c, 6), 5);
    EXPECT_EQ(ColonneJour(c, 7), 0);
}

TEST(WorkingHours, HoraireProfByDayCode) {
    Configuration c = heures("08:00", "12:00", "14:00", "18:00", 15);
    c.JoursAffiches = {1, 2, 3, 4, 0, 0, 0};
    // One greying code for each day tested: Monday none, Tuesday the morning, Wednesday the
    // afternoon, Thursday the whole day. Friday is not shown at all.
    c.JoursGrises = {0, 1, 2, 3, 0, 0, 0};
    struct Cas {
        int jour;
        const char* debut;
        const char* fin;
        Horaire attendu;
    };
    constexpr Horaire P = Horaire::Professionnel, X = Horaire::ExtraProfessionnel, D = Horaire::AChevalSurLesDeux;
    // On an ungreyed day only the lunch break is outside working hours, so 07:00 to 07:30 still
    // counts as professional. On Tuesday the time outside lasts until 14:00, so 13:00 to 15:00
    // straddles both. A hidden day, or a day code of 0, is wholly outside.
    const Cas cas[] = {
        {1, "09:00", "10:00", P}, {1, "07:00", "07:30", P}, {1, "18:30", "19:00", P}, {1, "12:30", "13:30", X},
        {1, "12:00", "14:00", X}, {1, "11:00", "15:00", D}, {1, "13:30", "14:30", D}, {2, "09:00", "10:00", X},
        {2, "12:30", "13:30", X}, {2, "15:00", "16:00", P}, {2, "13:00", "15:00", D}, {3, "09:00", "10:00", P},
        {3, "12:30", "13:30", X}, {3, "15:00", "16:00", X}, {3, "11:00", "13:00", D}, {4, "09:00", "10:00", X},
        {5, "09:00", "10:00", X}, {0, "09:00", "10:00", X},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(HoraireProf(c, k.jour, t(k.debut), t(k.fin)), k.attendu) << k.jour << " " << k.debut << "-" << k.fin;
}

TEST(Blocks, PiecesByCase) {
    using V = std::vector<Piece>;
    const Piece top{9, "Top"}, mid{10, "Mid"}, low{11, "Low"};
    struct Cas {
        int f, l, g;
        V attendu;
    };
    // Rows 1 to g - 1 can be drawn. "Top" and "Low" appear only where the block's real start and
    // end are in view, and a cut side gets "Mid": from 38 to 45 with g = 41, rows 38 to 40 are
    // Top, Mid, Mid. "Dbl" needs both ends on one row, so a block cut down to a single row is
    // "Mid" instead.
    const Cas cas[] = {
        {9, 11, 41, {top, mid, low}},                                   // inside
        {9, 9, 41, {{9, "Dbl"}}},                                       // one row
        {-1, 2, 41, {{1, "Mid"}, {2, "Low"}}},                          // starts above
        {38, 45, 41, {{38, "Top"}, {39, "Mid"}, {40, "Mid"}}},          // runs past the end: row G empty
        {38, 41, 41, {{38, "Top"}, {39, "Mid"}, {40, "Mid"}}},          // ends on row G: drawn to G - 1
        {-3, 50, 5, {{1, "Mid"}, {2, "Mid"}, {3, "Mid"}, {4, "Mid"}}},  // both ends outside
        {-1, 1, 41, {{1, "Mid"}}},                                      // cut, keeps one row
        {40, 45, 41, {{40, "Mid"}}},                                    // cut at the end, keeps one row
        {41, 45, 41, {}},                                               // starts on row G
        {-3, 0, 41, {}},                                                // wholly above
        {42, 45, 41, {}},                                               // wholly below
        {10, 9, 41, {}},                                                // last row above the first
    };
    for (const Cas& k : cas) EXPECT_EQ(PiecesBloc(k.f, k.l, k.g), k.attendu) << k.f << ".." << k.l;
}

TEST(Blocks, TextAndLateness) {
    EXPECT_EQ(TexteBloc(" DUPONT ", " Émile ", "  contrôle "), "  DUPONT Émile  [contrôle]");
    // A description made of blanks counts as empty and leaves no brackets.
    EXPECT_EQ(TexteBloc("DUPONT", "Émile", "   "), "  DUPONT Émile");
    EXPECT_EQ(TexteBloc("DUPONT", "Émile", ""), "  DUPONT Émile");
    const QDate jour(2004, 3, 15);
    // Lateness is counted in whole minutes: 10:00:59 is still 10:00, and the appointment is late
    // from 10:01.
    EXPECT_FALSE(EnRetard(jour, "10:00", QDateTime(jour, QTime(10, 0, 59))));
    EXPECT_TRUE(EnRetard(jour, "10:00", QDateTime(jour, QTime(10, 1))));
    // An appointment of the day before is not late, although its time has passed.
    EXPECT_FALSE(EnRetard(jour.addDays(-1), "10:00", QDateTime(jour, QTime(10, 1))));
    EXPECT_EQ(FichierPiece("C:\\Molvex", "Top", 3), "C:\\Molvex\\Images\\TopOrange.bmp");
    EXPECT_EQ(FichierPiece("C:\\Molvex", "Dbl", 7), "C:\\Molvex\\Images\\DblBleuF.bmp");
}

TEST(Blocks, TextTakesTheBlocksRowsWhenOneIsTooShort) {
    // Measuring by number of characters makes the widths below independent of fonts: 15 means
    // fifteen letters, indent included.
    const auto lettres = [](const QString& t) { return int(t.size()); };
    const QString texte = QStringLiteral("  BERNARD Lucie  [Détartrage complet]");
    struct Cas {
        int lignes, largeur;
        QStringList attendu;
    };
    // "  BERNARD Lucie" is exactly 15 characters and fills its row. At width 5 the indent leaves
    // three letters a row, hence "BER" and "NAR", and the last row allowed takes the rest whatever
    // its width. Once the text is split, the double blank before the bracket becomes a single one.
    const Cas cas[] = {
        {4, 60, {texte}},  // fits: one row, as it is
        {1, 10, {texte}},  // one row only: the row shows what fits
        {4, 15, {"  BERNARD Lucie", "  [Détartrage", "  complet]"}},
        {2, 15, {"  BERNARD Lucie", "  [Détartrage complet]"}},  // the last row takes the rest
        // A word wider than a row is cut where the row is full and goes on over the next.
        {3, 5, {"  BER", "  NAR", "  D Lucie [Détartrage complet]"}},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(RepartitTexteBloc(texte, k.lignes, k.largeur, lettres), k.attendu) << k.lignes << " " << k.largeur;

    // A compound name goes on over the next row after its hyphen, as a long name does after a blank; it
    // stays whole where the row holds it.
    const QString compose = QStringLiteral("  MONTGOLFIER-DESCHAMPS Jean-Pierre  [Contrôle]");
    // At width 16 "  DESCHAMPS" holds 11 characters; even " Jean-" would make 17, so the first
    // name moves down whole. At 24 the compound name, 23 characters with its indent, stays on one
    // row.
    const Cas composes[] = {
        {4, 16, {"  MONTGOLFIER-", "  DESCHAMPS", "  Jean-Pierre", "  [Contrôle]"}},
        {2, 16, {"  MONTGOLFIER-", "  DESCHAMPS Jean-Pierre [Contrôle]"}},
        {3, 24, {"  MONTGOLFIER-DESCHAMPS", "  Jean-Pierre [Contrôle]"}},
        {3, 8, {"  MONTGO", "  LFIER-", "  DESCHAMPS Jean-Pierre [Contrôle]"}},  // a part wider than a row
    };
    for (const Cas& k : composes)
        EXPECT_EQ(RepartitTexteBloc(compose, k.lignes, k.largeur, lettres), k.attendu) << k.lignes << " " << k.largeur;
}

TEST(Configurations, UsableAndFirstShownDay) {
    EXPECT_TRUE(ConfigurationUtilisable(ConfigurationUsine()));
    // Each refusal starts again from the factory configuration, so that a single change decides
    // it. A step of 0 and one of 61 minutes are both refused.
    Configuration c = ConfigurationUsine();
    c.IntervalleMinutes = 0;
    EXPECT_FALSE(ConfigurationUtilisable(c));
    c = ConfigurationUsine();
    c.IntervalleMinutes = 61;
    EXPECT_FALSE(ConfigurationUtilisable(c));
    c = ConfigurationUsine();
    c.JoursAffiches = {0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(ConfigurationUtilisable(c));
    c = ConfigurationUsine();
    c.HeureApresMidiFin = QTime(7, 0);
    EXPECT_FALSE(ConfigurationUtilisable(c));

    c = ConfigurationUsine();
    // The walk goes forward: Saturday the 18th and Sunday the 19th are hidden, so it stops on
    // Monday the 20th. A date already shown is returned unchanged.
    c.JoursAffiches = {1, 2, 3, 4, 5, 0, 0};
    EXPECT_EQ(PremierJourAffiche(QDate(2003, 1, 18), c), QDate(2003, 1, 20));  // Saturday -> Monday
    EXPECT_EQ(PremierJourAffiche(QDate(2003, 1, 15), c), QDate(2003, 1, 15));
    c.JoursAffiches = {0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PremierJourAffiche(QDate(2003, 1, 18), c), QDate(2003, 1, 18));  // no endless walk
}

TEST(Sizing, ColumnWidthsByCase) {
    using V = std::vector<int>;
    struct Cas {
        int largeur, colonnes;
        V attendu;
    };
    // A margin of 300 comes off first, and the two outer columns are half as wide as the others.
    // Seven columns make six shares: 15060 / 6 = 2510, with 1255 at each end. Nine make eight:
    // 1882.5 goes to the even 1882, and 941.25 to 941.
    const Cas cas[] = {
        {15360, 7, {1255, 2510, 2510, 2510, 2510, 2510, 1255}},            // five days fill w = 15060
        {15360, 9, {941, 1882, 1882, 1882, 1882, 1882, 1882, 1882, 941}},  // seven days: 4 twips short
        {1306, 3, {252, 503, 252}},                                        // 251.5: halves to even
        {1302, 3, {250, 501, 250}},                                        // 250.5: halves to even
        {300, 4, {0, 0, 0, 0}},                                            // nothing left after the margin
        {120, 4, {0, 0, 0, 0}},                                            // narrower than the margin: zero
    };
    for (const Cas& k : cas) {
        const V l = LargeursSemaine(k.largeur, k.colonnes);
        EXPECT_EQ(l, k.attendu) << k.largeur << " x " << k.colonnes;
    }
    const V neuf = LargeursSemaine(15360, 9);
    // The missing 4 are the roundings added up: seven times 0.5 and twice 0.25.
    EXPECT_EQ(15060 - std::accumulate(neuf.begin(), neuf.end(), 0), 4);

    // Day grids: a client area 15360 wide gives grids 7620 wide.
    EXPECT_EQ(LargeursJour(7620), (std::array<int, 2>{1220, 6100}));
    // The same margin of 300 comes off a day grid, then the first column takes a sixth: 7320 / 6 =
    // 1220. At 300 or less nothing remains, and the widths stop at zero instead of going negative.
    EXPECT_EQ(LargeursJour(300), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(LargeursJour(100), (std::array<int, 2>{0, 0}));
}
