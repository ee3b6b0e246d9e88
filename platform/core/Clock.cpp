/*
 * Answers the time from one installed clock, or the system's when none is.
 */
#include "platform/core/Clock.h"

namespace platform {

namespace {
const Clock* g_clock = nullptr;
}  // namespace

QDateTime now() { return g_clock ? g_clock->now() : QDateTime::currentDateTime(); }

void setClock(const Clock* clock) { g_clock = clock; }

}  // namespace platform
