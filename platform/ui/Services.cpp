#include "platform/ui/Services.h"

#include "platform/ui/Form.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/ShowFile.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

namespace platform::ui {

namespace {
Services* g_services = nullptr;
std::unique_ptr<Services> g_default;
}  // namespace

void Services::runModal(Form& form) { form.runModalLoop(); }

void Services::beep() { QApplication::beep(); }

ShowingMeans Services::showingMeans(const QString& mimeType) const { return workstationShowingMeans(mimeType); }

void Services::runInBackground(QObject* context, std::function<void()> work, std::function<void()> done) {
    // The watcher lives with the context: destroyed with it, it never calls `done`.
    // Work that throws all the same has its exception raised on the interface thread in place of `done`,
    // where the program's edge tells it (platform/ui/Application.h): it never ends the program.
    auto promise = std::make_shared<QPromise<void>>();
    auto error = std::make_shared<std::exception_ptr>();
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, error, done = std::move(done)] {
        watcher->deleteLater();
        if (*error) std::rethrow_exception(*error);
        done();
    });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, error, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            *error = std::current_exception();
        }
        promise->finish();
    });
}

void waitInBackground(std::function<void()> work) {
    Services::WaitOpen open(services());
    QObject context;
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;  // what the work threw goes on here, on the caller's thread
    services().runInBackground(
        &context,
        [&error, work = std::move(work)] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
        },
        [&] {
            done = true;
            loop.quit();
        });
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (error) std::rethrow_exception(error);
}

Services& services() {
    if (g_services) return *g_services;
    if (!g_default) g_default = std::make_unique<QtServices>();
    return *g_default;
}

void setServices(Services* s) {
    g_services = s;
    platform::setClock(s);
}

}  // namespace platform::ui
