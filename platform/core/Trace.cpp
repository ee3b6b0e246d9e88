/*
 * Passes trace lines to the installed handler or Qt's log, queueing those said off the
 * application's thread.
 */
#include "platform/core/Trace.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
std::function<void(const QString&)> g_handler;

void deliver(const std::function<void(const QString&)>& handler, const QString& line) {
    if (handler)
        handler(line);
    else
        qInfo().noquote() << line;
}

}  // namespace

void setTrace(std::function<void(const QString&)> handler) {
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

void trace(const QString& line) {
    std::function<void(const QString&)> handler;
    {
        std::lock_guard lock(g_mutex);
        // Copied so that the handler runs with the mutex released and may itself call trace or
        // setTrace without deadlock. A queued line keeps the handler it was said under.
        handler = g_handler;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        deliver(handler, line);
    else
        QMetaObject::invokeMethod(app, [handler, line] { deliver(handler, line); }, Qt::QueuedConnection);
}

}  // namespace platform
