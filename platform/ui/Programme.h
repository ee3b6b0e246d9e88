#pragma once
// The life of a desktop program of the practice: the French locale and Qt's French texts, the
// program's services and
// window registry, its first window, and its end when its last window is unloaded or when it ends
// itself.
#include "platform/ui/Application.h"

#include <QString>
#include <functional>

namespace platform::ui {

// Puts the program in French: the locale, and Qt's own French texts (file dialogs, standard buttons,
// context menus) from Qt's translations folder. Call once the application object exists. False when
// the translations are not installed (the program then runs with Qt's English texts).
bool installFrench();

// Whether a program with windows can open them in this session. Qt's own platform, when it cannot, ends
// the program from inside the application object's making, in English, with an abort; so the display is
// asked first, as Qt's X platform will ask it (libxcb's connection to DISPLAY), and a program that cannot
// open says why on its error output, in French, under its name, and gives false:
//   - no display at all (neither DISPLAY nor WAYLAND_DISPLAY);
//   - a DISPLAY that does not answer (its server gone, as after a lost remote desktop session).
// A platform named for the run (QT_QPA_PLATFORM, offscreen for the tests) is Qt's to open, but for "xcb",
// which is asked the same way. A Wayland session without DISPLAY is left to Qt.
bool displayAnswers(const QString& programName);

// Runs a program: `start` opens its first window (it may end the program already). The program's
// application object (platform/ui/Application.h) hands every exception that no handler caught, in any
// event, timer or slot and in `start` itself, to `tell`, and the program goes on (a start that fails
// before any window is open ends it, with 1). Returns the program's exit code.
int runProgram(int argc, char** argv, const QString& name, const std::function<void()>& start, UncaughtHandler tell);

}  // namespace platform::ui
