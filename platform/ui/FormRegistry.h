#pragma once
// The loaded windows of one program. A window is loaded on its first touch (form<T>()), which runs
// its Load before handing it out; unloading it (closing it, or unload()) destroys it, and the next
// touch loads a fresh one. The registry keeps the loaded windows in load order, tracks the program's
// active window (Activate fires only when that window changes, not when another application gives
// the focus back), and can end the program without any Unload event.
#include <QList>
#include <QObject>
#include <functional>
#include <map>
#include <typeindex>

namespace platform::ui {

class Form;

class FormRegistry : public QObject {
    Q_OBJECT
public:
    FormRegistry();
    ~FormRegistry() override;

    // The window of that class, loaded on first use.
    template <class F>
    F& get() {
        if (Form* f = find(typeid(F))) return static_cast<F&>(*f);
        F* made = new F();
        byType_[std::type_index(typeid(F))] = made;
        load(made);
        return *made;
    }
    // The window of that class when it is loaded, else null (does not load it).
    template <class F>
    F* loaded() const {
        return static_cast<F*>(find(typeid(F)));
    }
    template <class F>
    bool isLoaded() const {
        return find(typeid(F)) != nullptr;
    }
    template <class F>
    bool unload() {
        F* f = loaded<F>();
        return !f || unload(f, 1);
    }

    // Takes a window made elsewhere into the registry and runs its Load (once).
    void load(Form* form);
    // QueryUnload, Unload, then the window goes; false when one of them cancelled.
    bool unload(Form* form, int unloadMode);
    // The loaded windows, in load order.
    QList<Form*> forms() const { return loaded_; }
    Form* findByName(const QString& name) const;
    // The program's active window (null before any window was shown).
    Form* activeForm() const { return active_; }
    // The most recently active window still loaded and shown, other than `form` (null when none).
    Form* shownBefore(const Form* form) const;

    // Ends the program at once: every window goes without QueryUnload or Unload, modal loops end,
    // and programEnded() is emitted (the program quits its event loop on it).
    void endProgram(int exitCode = 0);
    bool ended() const { return ended_; }

    // Called by the windows.
    void activate(Form* form);
    void formHidden(Form* form);

signals:
    // No window is loaded any more.
    void allUnloaded();
    void programEnded(int exitCode);

private:
    Form* find(const std::type_info& t) const;
    void forget(Form* form);
    friend class Form;

    QList<Form*> loaded_;
    QList<Form*> activation_;  // least recently active first
    std::map<std::type_index, Form*> byType_;
    Form* active_ = nullptr;
    bool ended_ = false;
};

// The registry of the running program; each program (and each test) installs its own.
FormRegistry& forms();
void setForms(FormRegistry* registry);  // not owned; nullptr restores a default one

// The window of that class in the program's registry, loaded on first touch.
template <class F>
F& form() {
    return forms().get<F>();
}

}  // namespace platform::ui
