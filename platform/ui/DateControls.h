#pragma once
// The date controls of the original toolkit: the month view (a month calendar to pick a day), the
// date picker (a date box with a drop-down calendar, shown in a custom format) and the up-down (two
// arrow buttons that only report their clicks). Day and month names are French and weeks start on
// Monday, whatever the machine's locale.
#include "platform/ui/Control.h"

#include <QDate>

class QCalendarWidget;
class QDateEdit;
class QToolButton;

namespace platform::ui {

// A month calendar. Value is the selected day; setting it shows that day's month. DateClick fires
// when the user picks a day, DateDblClick when the user double-clicks one (or presses Enter on it).
class MonthView : public Control {
    Q_OBJECT
public:
    MonthView(Form* form, QWidget* parent, const QString& name, int index = -1);
    QDate value() const;
    void setValue(const QDate& d);  // fires nothing
    // The month and year shown.
    int month() const;
    int year() const;
    // As the user would: picks the day (DateClick), or double-clicks it (DateDblClick).
    void clickDate(const QDate& d);
    void dblClickDate(const QDate& d);
    QCalendarWidget* calendar() const;

signals:
    void dateClick(const QDate& d);
    void dateDblClick(const QDate& d);

private:
    bool quiet_ = false;
};

// A date box with a drop-down calendar. Its custom format uses the original's letters ("dddd dd MMM
// yyyy": weekday name, day, short month name, year). Change fires on a real change of the date.
class DTPicker : public Control {
    Q_OBJECT
public:
    DTPicker(Form* form, QWidget* parent, const QString& name, int index = -1);
    QDate value() const;
    void setValue(const QDate& d);
    QString customFormat() const { return format_; }
    void setCustomFormat(const QString& f);
    // The date as the box shows it.
    QString text() const;
    QDateEdit* edit() const;

signals:
    void change();

private:
    QString format_;
    QDate last_;
};

// Two arrow buttons, up above down, that report their clicks (UpClick, DownClick); the caller moves
// whatever value they drive.
class UpDown : public Control {
    Q_OBJECT
public:
    UpDown(Form* form, QWidget* parent, const QString& name, int index = -1);
    void clickUp();
    void clickDown();

signals:
    void upClick();
    void downClick();

private:
    QToolButton *up_, *down_;
};

}  // namespace platform::ui
