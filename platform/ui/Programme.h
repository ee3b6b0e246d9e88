#pragma once
// The life of a desktop program of the practice: the French locale, the program's services and
// window registry, its first window, and its end when its last window is unloaded or when it ends
// itself.
#include <QString>
#include <functional>

namespace platform::ui {

// Runs a program: `start` opens its first window (it may end the program already).
// Returns the program's exit code.
int runProgram(int argc, char** argv, const QString& name, const std::function<void()>& start);

}  // namespace platform::ui
