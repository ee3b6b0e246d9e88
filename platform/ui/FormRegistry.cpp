/*
 * Keeps three views of the loaded windows in step: load order, activation order and a map by
 * class. Loading registers a window before running its onLoad. Unloading asks the window first,
 * then drops it from every container before another window is activated. unload() and endProgram()
 * destroy windows through deferred deletion, so a window may be unloaded from inside its own
 * handler. All containers hold raw pointers, so none may keep a window that is about to be
 * deleted.
 */
#include "platform/ui/FormRegistry.h"

#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>

namespace platform::ui {

FormRegistry::FormRegistry() = default;

FormRegistry::~FormRegistry() {
    // The loop runs on a copy with the members already emptied, so a lookup made while windows are
    // being deleted finds none.
    const QList<Form*> left = loaded_;
    loaded_.clear();
    activation_.clear();
    byType_.clear();
    active_ = nullptr;
    for (Form* f : left) {
        f->loaded_ = false;
        f->registry_ = nullptr;
        delete f;
    }
    // Windows unloaded earlier may still be waiting in deleteLater(); this destroys them now
    // instead of relying on an event loop that may not run again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Form* FormRegistry::find(const std::type_info& t) const {
    auto it = byType_.find(std::type_index(t));
    return it == byType_.end() ? nullptr : it->second;
}

Form* FormRegistry::findByName(const QString& name) const {
    for (Form* f : loaded_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

void FormRegistry::load(Form* f) {
    if (f->loaded_) return;
    f->registry_ = this;
    // Set before onLoad runs, so a nested load() of the same window returns at once.
    f->loaded_ = true;
    loaded_.append(f);
    f->onLoad();
}

void FormRegistry::forget(Form* f) {
    loaded_.removeAll(f);
    activation_.removeAll(f);
    for (auto it = byType_.begin(); it != byType_.end();) {
        if (it->second == f)
            it = byType_.erase(it);
        else
            ++it;
    }
}

bool FormRegistry::unload(Form* f, int unloadMode) {
    // The unloading_ test makes a nested unload() from the window's own handlers a harmless
    // success.
    if (!f || !f->loaded_ || f->unloading_) return true;
    f->unloading_ = true;
    int cancel = 0;
    f->onQueryUnload(cancel, unloadMode);
    // A handler may call endProgram(), which clears loaded_; onUnload and the teardown below are
    // then skipped, since endProgram() has already done that teardown.
    if (!cancel && f->loaded_) f->onUnload(cancel);
    if (cancel) {
        f->unloading_ = false;
        return false;
    }
    if (!f->loaded_) return true;  // ended meanwhile
    f->loaded_ = false;
    for (Control* c : f->controls_)
        if (auto* t = qobject_cast<Timer*>(c)) t->stop();
    if (f->loop_) f->loop_->exit();
    forget(f);
    f->silentHide_ = true;
    f->QMainWindow::hide();
    if (active_ == f) {
        // Cleared first so that activate() has no previous window and sends no onDeactivate to the
        // one leaving.
        active_ = nullptr;
        for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
            if ((*it)->loaded_ && (*it)->isVisible()) {
                activate(*it);
                break;
            }
    }
    emit f->unloaded();
    f->deleteLater();
    if (loaded_.isEmpty()) emit allUnloaded();
    return true;
}

void FormRegistry::activate(Form* f) {
    if (!f || !f->loaded_ || active_ == f) return;
    Form* previous = active_;
    active_ = f;
    activation_.removeAll(f);
    activation_.append(f);
    if (previous && previous->loaded_) previous->onDeactivate();
    // onDeactivate may itself have activated or unloaded a window, so the target is checked again.
    if (active_ == f && f->loaded_) f->onActivate();
}

Form* FormRegistry::shownBefore(const Form* f) const {
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if (*it != f && (*it)->loaded_ && (*it)->isVisible()) return *it;
    return nullptr;
}

void FormRegistry::formHidden(Form* f) {
    if (active_ != f) return;
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it) {
        Form* g = *it;
        if (g != f && g->loaded_ && g->isVisible()) {
            activate(g);
            return;
        }
    }
    active_ = nullptr;
}

void FormRegistry::endProgram(int exitCode) {
    ended_ = true;
    const QList<Form*> all = loaded_;
    loaded_.clear();
    activation_.clear();
    byType_.clear();
    active_ = nullptr;
    for (Form* f : all) {
        f->loaded_ = false;
        for (Control* c : f->controls_)
            if (auto* t = qobject_cast<Timer*>(c)) t->stop();
        if (f->loop_) f->loop_->exit();
        f->silentHide_ = true;
        f->QMainWindow::hide();
        f->deleteLater();
    }
    emit programEnded(exitCode);
}

namespace {
FormRegistry* g_registry = nullptr;
std::unique_ptr<FormRegistry> g_defaultRegistry;
}  // namespace

FormRegistry& forms() {
    if (g_registry) return *g_registry;
    if (!g_defaultRegistry) g_defaultRegistry = std::make_unique<FormRegistry>();
    return *g_defaultRegistry;
}

void setForms(FormRegistry* registry) { g_registry = registry; }

}  // namespace platform::ui
