#pragma once
// The application object of the programs with windows (and of the test programs). Every event the
// program receives is delivered through its notify(): every slot, event handler, timer and queued call
// runs under it, in the modal windows' nested loops too. It is the one edge of the program's
// exceptions: one that no handler caught ends there, once its stack is unwound (so that the units of
// work and write transactions it crossed were rolled back by their destructors, nothing half-written),
// and the event counts as handled: the program goes on.
//
// Each exception that reaches the edge is traced (platform/core/Trace.h) with its type, its text and
// where it arose (the receiver's class and name, the event's type), then handed to the program's
// handler, which tells the user. One that arises on another thread's event loop is traced there and
// handed to the handler on the application's thread. While the handler tells one (its box open), a
// further one is traced only: a window that fails at every repaint cannot stack boxes.
#include "platform/ui/EventEdge.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace platform::ui {

// Tells the user of an exception that reached the edge (on the application's thread).
using UncaughtHandler = std::function<void(std::exception_ptr error)>;

class Application : public QApplication {
public:
    Application(int& argc, char** argv, UncaughtHandler handler);
    bool notify(QObject* receiver, QEvent* event) override;
    // What notify does with the exception being handled (call it inside a catch block): traced with
    // `where`, then told. For the program's own edges outside the event loop (its start).
    void handleCurrentException(const QString& where);

private:
    void tell(std::exception_ptr error);
    UncaughtHandler handler_;
    int telling_ = 0;
};

// "<type> : <text>" of the exception being handled, the type as the source names it
// ("std::invalid_argument : ...", "platform::db::DbError : ..."); call it inside a catch block.
QString describeCurrentException();
// Where an event arose: the receiver's class and object name, the event's type
// ("platform::ui::CommandButton « Command1 », événement MouseButtonRelease").
QString describeEvent(const char* className, const QString& objectName, int eventType);

}  // namespace platform::ui
