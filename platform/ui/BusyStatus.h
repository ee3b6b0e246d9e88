#pragma once
// What the program is busy with while the user waits for it (a document on its way to the printer):
// for the life of the object, the hourglass over the whole program (unless a pointer of the caller's is
// there already) and a line at the foot of the program's active window saying what is going on. The
// pointer and the line that were there before come back afterwards; nested ones show the latest line.
// Use it on the window's thread, around a wait that keeps the windows drawing (waitInBackground).
#include <QString>

namespace platform::ui {

class BusyStatus {
public:
    explicit BusyStatus(const QString& text);
    ~BusyStatus();
    BusyStatus(const BusyStatus&) = delete;
    BusyStatus& operator=(const BusyStatus&) = delete;

    // The line shown now; empty when the program is busy with nothing.
    static QString current();

private:
    int pointerBefore_;
};

}  // namespace platform::ui
