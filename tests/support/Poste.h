#pragma once
// A second workstation for the tests that need two processes on one data folder: a command of the
// database tests' worker (tests/platform/db/worker/DbWorker.cpp) run as a process of its own. The
// test target defines DB_TEST_WORKER as the worker's path (tests/support/Construction.h).
#include "tests/support/Construction.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>

namespace dbtest {

// A workstation started with a command of the worker; wait() gives its exit code.
class Poste {
public:
    explicit Poste(const QStringList& args, bool attendPret = false) {
        p_.setProgram(testsupport::programme(DB_TEST_WORKER));
        p_.setArguments(args);
        p_.start();
        EXPECT_TRUE(p_.waitForStarted(10000));
        if (attendPret) {
            EXPECT_TRUE(p_.waitForReadyRead(20000)) << args.join(u' ').toStdString();
            EXPECT_EQ(p_.readLine().trimmed(), "pret");
        }
    }
    ~Poste() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    int wait() {
        EXPECT_TRUE(p_.waitForFinished(60000));
        const QByteArray err = p_.readAllStandardError();
        if (!err.isEmpty()) ADD_FAILURE() << err.toStdString();
        return p_.exitCode();
    }
    QByteArray output() { return p_.readAllStandardOutput(); }
    qint64 processus() const { return p_.processId(); }
    // Ends it as a crash does (kill -9): true once it has ended so.
    bool tue() {
        p_.kill();
        return p_.waitForFinished(10000) && p_.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess p_;
};

inline int runWorker(const QStringList& args) { return Poste(args).wait(); }

}  // namespace dbtest
