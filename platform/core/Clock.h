#pragma once
// The workstation clock. Whatever asks the date or the time of day asks it here, so that a test can
// set the time. The program's services (platform/ui/Services.h) are the clock while they are
// installed; with none, the system clock answers.
#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The time of the installed clock.
QDateTime now();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(const Clock* clock);

}  // namespace platform
