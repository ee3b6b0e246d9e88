/*
 * Three controls wrap Qt widgets and turn their signals into a form's own events. The calendar and
 * the date box are set to French day and month names. Each control filters what Qt reports: the
 * calendar is silent while code sets its value, the date box drops a repeat of the last date, and
 * the arrow buttons hand whatever a handler throws to the program's edge. The click methods raise
 * the same events without a mouse.
 */
#include "platform/ui/DateControls.h"

#include "platform/ui/EventEdge.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

QLocale french() { return QLocale(QLocale::French, QLocale::France); }

QCalendarWidget* frenchCalendar(QWidget* parent) {
    auto* c = new QCalendarWidget(parent);
    c->setLocale(french());
    c->setFirstDayOfWeek(Qt::Monday);
    c->setGridVisible(true);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    return c;
}

// The original's letters for Qt's: "mmm" (month in the original's date formats) reads as "MMM".
QString qtFormat(QString f) {
    // The longer run goes first: replacing "mmm" first would turn "mmmm" into "MMMm". A plain "mm"
    // is left alone, which Qt reads as minutes.
    f.replace(QStringLiteral("mmmm"), QStringLiteral("MMMM"));
    f.replace(QStringLiteral("mmm"), QStringLiteral("MMM"));
    return f;
}

}  // namespace

// ---------------------------------------------------------------- MonthView

MonthView::MonthView(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, frenchCalendar(parent), name, index) {
    connect(calendar(), &QCalendarWidget::clicked, this, [this](QDate d) {
        if (!quiet_) emit dateClick(d);
    });
    connect(calendar(), &QCalendarWidget::activated, this, [this](QDate d) {
        if (!quiet_) emit dateDblClick(d);
    });
}

QCalendarWidget* MonthView::calendar() const { return static_cast<QCalendarWidget*>(widget()); }
QDate MonthView::value() const { return calendar()->selectedDate(); }
void MonthView::setValue(const QDate& d) {
    // While quiet_ is up, the two handlers connected in the constructor emit nothing, whatever the
    // calendar signals during these calls.
    quiet_ = true;
    calendar()->setSelectedDate(d);
    calendar()->setCurrentPage(d.year(), d.month());
    quiet_ = false;
}
int MonthView::month() const { return calendar()->monthShown(); }
int MonthView::year() const { return calendar()->yearShown(); }
void MonthView::clickDate(const QDate& d) {
    setValue(d);
    emit dateClick(d);
}
void MonthView::dblClickDate(const QDate& d) {
    setValue(d);
    emit dateClick(d);
    emit dateDblClick(d);
}

// ---------------------------------------------------------------- DTPicker

DTPicker::DTPicker(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QDateEdit(parent), name, index) {
    edit()->setLocale(french());
    edit()->setCalendarPopup(true);
    if (QCalendarWidget* c = edit()->calendarWidget()) {
        c->setLocale(french());
        c->setFirstDayOfWeek(Qt::Monday);
    }
    // The date, last_ and the format are set before the signal is connected, so building the box
    // raises no change().
    edit()->setDate(QDate::currentDate());
    last_ = edit()->date();
    setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    connect(edit(), &QDateEdit::dateChanged, this, [this](QDate d) {
        if (d == last_) return;
        // last_ takes the new date before change() goes out, so a handler that sets the date again
        // is compared with the current one.
        last_ = d;
        emit change();
    });
}

QDateEdit* DTPicker::edit() const { return static_cast<QDateEdit*>(widget()); }
QDate DTPicker::value() const { return edit()->date(); }
// An invalid date is ignored and the box keeps its day. A different valid one raises change(), as
// a user's choice does.
void DTPicker::setValue(const QDate& d) {
    if (d.isValid()) edit()->setDate(d);
}
void DTPicker::setCustomFormat(const QString& f) {
    // Kept as given, since customFormat() returns it; the conversion is done anew for the box and
    // in text().
    format_ = f;
    edit()->setDisplayFormat(qtFormat(f));
}
QString DTPicker::text() const { return french().toString(value(), qtFormat(format_)); }

// ---------------------------------------------------------------- UpDown

UpDown::UpDown(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QWidget(parent), name, index) {
    auto* l = new QVBoxLayout(widget());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    up_ = new QToolButton(widget());
    down_ = new QToolButton(widget());
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this,
            [this] { raiseAtEdge(this, QStringLiteral("clic"), [this] { emit upClick(); }); });
    connect(down_, &QToolButton::clicked, this,
            [this] { raiseAtEdge(this, QStringLiteral("clic"), [this] { emit downClick(); }); });
}

// Emits directly, without raiseAtEdge(), so what a handler throws reaches the caller. A disabled
// control emits nothing.
void UpDown::clickUp() {
    if (enabled()) emit upClick();
}
void UpDown::clickDown() {
    if (enabled()) emit downClick();
}

}  // namespace platform::ui
