/*
 * Delivers events under a catch-all, so that an exception escaping a handler is described, traced
 * and passed to the handler given at construction instead of unwinding into Qt's event loop.
 * notify catches during delivery, handleAtEdge serves code that has caught one itself, and both
 * end in handleCurrentException. From there tell runs on the application's thread, directly or by
 * a queued call. The description is read from the exception in flight, so these calls belong
 * inside a catch block.
 */
#include "platform/ui/Application.h"

#include "platform/core/Trace.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPointer>
#include <QThread>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform::ui {

Application::Application(int& argc, char** argv, UncaughtHandler handler)
    : QApplication(argc, argv), handler_(std::move(handler)) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // What the trace names, taken before the event runs: its handler may delete the receiver.
    const QPointer<QObject> gardien(receiver);
    const char* classe = receiver ? receiver->metaObject()->className() : "?";
    const QEvent::Type type = event ? event->type() : QEvent::None;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // When the handler deleted the receiver, gardien is null: the class taken beforehand is
        // still named and the object name is left out.
        handleCurrentException(describeEvent(classe, gardien ? gardien->objectName() : QString(), type));
        return true;
    }
}

void Application::handleCurrentException(const QString& where) {
    platform::trace(QStringLiteral("Exception non rattrapée (%1) : %2").arg(where, describeCurrentException()));
    // Holding the exception_ptr keeps the exception alive after the catch block ends, as the
    // queued call needs.
    std::exception_ptr error = std::current_exception();
    if (QThread::currentThread() == thread()) {
        tell(std::move(error));
        return;
    }
    QPointer<Application> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, error] {
            if (self) self->tell(error);
        },
        Qt::QueuedConnection);
}

void Application::tell(std::exception_ptr error) {
    if (telling_ > 0 || !handler_) return;  // traced above: one box at a time
    ++telling_;
    // Lowers the count however the block is left; otherwise one exception would silence all later
    // ones.
    struct Fin {
        int& n;
        ~Fin() { --n; }
    } fin{telling_};
    try {
        handler_(std::move(error));
    } catch (...) {
        // The handler's own failure (its box could not be shown) is traced; the program goes on.
        platform::trace(QStringLiteral("Exception non signalée : ") + describeCurrentException());
    }
}

void handleAtEdge(const QObject* receiver, const QString& what) {
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    // Without an Application to take it, the exception being handled is raised again for the
    // caller's own callers.
    if (!app) throw;
    QString where = QString::fromLatin1(receiver->metaObject()->className());
    if (!receiver->objectName().isEmpty()) where += QStringLiteral(" « %1 »").arg(receiver->objectName());
    app->handleCurrentException(where + QStringLiteral(", ") + what);
}

QString describeCurrentException() {
    QString type = QStringLiteral("exception inconnue");
    if (const std::type_info* t = abi::__cxa_current_exception_type()) {
        int status = 0;
        // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; if it fails,
        // the mangled name is used.
        std::unique_ptr<char, void (*)(void*)> nom(abi::__cxa_demangle(t->name(), nullptr, nullptr, &status),
                                                   std::free);
        type = QString::fromUtf8(status == 0 && nom ? nom.get() : t->name());
    }
    // Raising it again is how its text is reached: an exception not derived from std::exception
    // gives its type alone.
    try {
        throw;
    } catch (const std::exception& e) {
        return type + QStringLiteral(" : ") + QString::fromUtf8(e.what());
    } catch (...) {
        return type;
    }
}

QString describeEvent(const char* className, const QString& objectName, int eventType) {
    QString where = QString::fromLatin1(className);
    if (!objectName.isEmpty()) where += QStringLiteral(" « %1 »").arg(objectName);
    // A type without an enumerator has no key and is shown by its number, "événement 1001" for
    // instance.
    const char* nom = QMetaEnum::fromType<QEvent::Type>().valueToKey(eventType);
    return where + QStringLiteral(", événement ") + (nom ? QString::fromLatin1(nom) : QString::number(eventType));
}

}  // namespace platform::ui
