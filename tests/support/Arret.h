#pragma once
// Stopping a process at any moment, for the tests that show what a crash (kill -9) leaves behind: a
// function run in a child process of the test (fork), killed after a delay, or killing itself at a step
// it chooses. The child starts with no database open (the parent's handles are released first, as SQLite
// asks) and ends without running the parent's destructors.
#include "platform/db/Database.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs `f` in a child process, killed (SIGKILL) after `delaiUs` microseconds when that is not negative.
// True when the child ended by SIGKILL, from the parent or from itself; a child that fails otherwise
// (an exception, a non-zero end) fails the test.
inline bool DansUnProcessus(const std::function<void()>& f, long delaiUs = -1) {
    platform::db::Database::releaseAll();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            f();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    if (delaiUs >= 0) {
        ::usleep(static_cast<useconds_t>(delaiUs));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the child process failed: " << WEXITSTATUS(status);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The microseconds a child process takes to run `f` whole: the span to draw the moments of the kills from.
inline long DureeDansUnProcessus(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(DansUnProcessus(f));
    return static_cast<long>(t.nsecsElapsed() / 1000);
}

}  // namespace testsupport
