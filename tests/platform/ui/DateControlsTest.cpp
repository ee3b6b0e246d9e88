// The month view, the date picker and the up-down: French names, Monday first, events on the
// user's picks only.
#include "UiFixture.h"
#include "platform/ui/DateControls.h"

#include <QCalendarWidget>
#include <QDateEdit>

using namespace platform::ui;

namespace {

// Checks a month view, a date picker and an up-down placed on one window, with lambdas collecting
// the signals they send. For the month view and the up-down, the click methods stand in for the
// user, while setting the month view's value must stay silent. The picker follows another rule: it
// reports a change even when code makes it, provided the date really differs.
class Calendrier : public Form {
public:
    MonthView* MonthView1{};
    DTPicker* DTPicker1{};
    UpDown* UpDown1{};
    Calendrier() : Form("Calendrier", "Calendrier", 6000, 4000) {
        build({{MonthView1, "MonthView1", "", 0, 0, 2955, 2370},
               {DTPicker1, "DTPicker1", "", 3000, 120, 2800, 315},
               {UpDown1, "UpDown1", "", 3000, 600, 255, 375}});
    }
};

using DateControlsTest = UiTest;

}  // namespace

TEST_F(DateControlsTest, MonthViewIsFrenchStartsOnMondayAndReportsUserPicksOnly) {
    Calendrier& f = reg().get<Calendrier>();
    QCalendarWidget* c = f.MonthView1->calendar();
    EXPECT_EQ(c->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(c->locale().language(), QLocale::French);
    EXPECT_EQ(c->locale().standaloneMonthName(1), "janvier");
    QList<QDate> clics, doubles;
    QObject::connect(f.MonthView1, &MonthView::dateClick, [&](QDate d) { clics << d; });
    QObject::connect(f.MonthView1, &MonthView::dateDblClick, [&](QDate d) { doubles << d; });
    f.MonthView1->setValue(QDate(2003, 1, 15));
    EXPECT_EQ(f.MonthView1->value(), QDate(2003, 1, 15));
    EXPECT_EQ(f.MonthView1->month(), 1);
    EXPECT_EQ(f.MonthView1->year(), 2003);
    EXPECT_TRUE(clics.isEmpty());  // code sets the day silently
    // A pick also turns the view to the picked day's month, here from January to March.
    f.MonthView1->clickDate(QDate(2003, 3, 4));
    EXPECT_EQ(f.MonthView1->month(), 3);
    // A double click reports a plain click first, so 5 March appears in both lists.
    f.MonthView1->dblClickDate(QDate(2003, 3, 5));
    EXPECT_EQ(clics, QList<QDate>({QDate(2003, 3, 4), QDate(2003, 3, 5)}));
    EXPECT_EQ(doubles, QList<QDate>({QDate(2003, 3, 5)}));
    // The calendar's own activation (a double click or Enter on a day) is the double click.
    emit c->activated(QDate(2003, 3, 6));
    EXPECT_EQ(doubles.size(), 2);
}

TEST_F(DateControlsTest, DatePickerShowsItsCustomFormatInFrenchAndChangesOnRealChanges) {
    Calendrier& f = reg().get<Calendrier>();
    int changes = 0;
    QObject::connect(f.DTPicker1, &DTPicker::change, [&] { ++changes; });
    f.DTPicker1->setCustomFormat(QStringLiteral("dddd dd MMM yyyy"));
    f.DTPicker1->setValue(QDate(2003, 1, 15));
    EXPECT_EQ(f.DTPicker1->value(), QDate(2003, 1, 15));
    // The names come from the French locale: "dddd" gives the full day name and "MMM" the short
    // month with its full stop.
    EXPECT_EQ(f.DTPicker1->text(), "mercredi 15 janv. 2003");
    EXPECT_EQ(f.DTPicker1->edit()->text(), "mercredi 15 janv. 2003");
    // The count is taken here so that the checks below do not depend on the date the picker
    // started with.
    const int apres = changes;
    f.DTPicker1->setValue(QDate(2003, 1, 15));
    EXPECT_EQ(changes, apres);
    f.DTPicker1->setValue(QDate(2003, 1, 16));
    EXPECT_EQ(changes, apres + 1);
    // QDateEdit has a calendar widget only when its popup is enabled, so this line needs the popup
    // as well as the Monday start.
    EXPECT_EQ(f.DTPicker1->edit()->calendarWidget()->firstDayOfWeek(), Qt::Monday);
}

TEST_F(DateControlsTest, UpDownReportsItsClicksWhileEnabled) {
    Calendrier& f = reg().get<Calendrier>();
    QStringList clics;
    QObject::connect(f.UpDown1, &UpDown::upClick, [&] { clics << "haut"; });
    QObject::connect(f.UpDown1, &UpDown::downClick, [&] { clics << "bas"; });
    f.UpDown1->clickUp();
    f.UpDown1->clickDown();
    // A disabled control swallows the click: the third call adds nothing, and the list keeps its
    // two entries in order.
    f.UpDown1->setEnabled(false);
    f.UpDown1->clickUp();
    EXPECT_EQ(clics, QStringList({"haut", "bas"}));
}
