/*
 * Holds one process-wide statement observer behind a mutex, swapped by the setter and copied out
 * for each passing statement.
 */
#include "platform/db/Statements.h"

#include <mutex>

namespace platform::db {

namespace {
std::mutex& observerMutex() {
    static std::mutex m;
    return m;
}
StatementObserver& observer() {
    static StatementObserver o;
    return o;
}
}  // namespace

StatementObserver setStatementObserver(StatementObserver o) {
    std::lock_guard lock(observerMutex());
    std::swap(observer(), o);
    return o;
}

void detail::passes(const PassingStatement& s) {
    StatementObserver o;
    {
        std::lock_guard lock(observerMutex());
        if (!observer()) return;
        o = observer();
    }
    // Runs outside the lock, so an observer that calls setStatementObserver does not deadlock on
    // the non-recursive mutex.
    o(s);
}

}  // namespace platform::db
