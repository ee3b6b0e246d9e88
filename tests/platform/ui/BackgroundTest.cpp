// Background work of the Qt services: off the interface thread, its end back on it, and dropped
// with its window.
#include "platform/ui/QtServices.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <atomic>

using namespace platform::ui;

namespace {

void processEventsFor(
    int ms, const std::function<bool()>& until = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !until()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Background, WorkRunsOffTheInterfaceThreadAndItsEndBackOnIt) {
    QtServices services(QStringLiteral("Molvex"));
    QObject fenetre;
    QThread* travail = nullptr;
    QThread* fin = nullptr;
    services.runInBackground(
        &fenetre, [&] { travail = QThread::currentThread(); }, [&] { fin = QThread::currentThread(); });
    EXPECT_EQ(fin, nullptr);  // never within the call: the caller goes on at once
    processEventsFor(10000, [&] { return fin != nullptr; });
    EXPECT_NE(travail, nullptr);
    EXPECT_NE(travail, QThread::currentThread());
    EXPECT_EQ(fin, QThread::currentThread());
}

TEST(Background, TheEndIsDroppedWhenItsWindowIsGone) {
    QtServices services(QStringLiteral("Molvex"));
    auto* fenetre = new QObject;
    std::atomic<bool> libre{false}, fini{false};
    bool fin = false;
    services.runInBackground(
        fenetre,
        [&] {
            while (!libre) QThread::msleep(1);
            fini = true;
        },
        [&] { fin = true; });
    delete fenetre;
    libre = true;
    QThreadPool::globalInstance()->waitForDone();
    processEventsFor(200);
    EXPECT_TRUE(fini);
    EXPECT_FALSE(fin);
}

}  // namespace
