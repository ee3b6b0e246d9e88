#pragma once
// The program's trace: where the platform's layers say what the user is not told in words (a program
// that does not answer, the conversion service's restarts, a printer's own text). The program installs
// one handler at its start (the trace file); with none, Qt's log. A line said on another thread is
// delivered on the thread of the application object, in the order said.
#include <QString>
#include <functional>

namespace platform {

void setTrace(std::function<void(const QString&)> handler);
void trace(const QString& line);

}  // namespace platform
