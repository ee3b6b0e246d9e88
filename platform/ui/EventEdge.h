#pragma once
// What the controls do with an exception that their event's handler throws (call it inside a catch
// block): handed at once to the program's edge (platform/ui/Application.h), as its notify() would hand
// it, before the exception crosses Qt's widget code on its way there. That code is built without the
// cleanups an exception needs on its way, and would leave the event's own copies behind at every
// failure. `what` names the event ("clic"). Without the programs' application object (a test program of
// its own), the exception goes on.
#include <QString>

class QObject;

namespace platform::ui {

void handleAtEdge(const QObject* receiver, const QString& what);

// Raises an event of `receiver` (`raise` emits its signal): what its handlers throw is handed to the edge
// as above.
template <class Raise>
void raiseAtEdge(const QObject* receiver, const QString& what, Raise&& raise) {
    try {
        raise();
    } catch (...) {
        handleAtEdge(receiver, what);
    }
}

}  // namespace platform::ui
