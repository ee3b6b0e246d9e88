#pragma once
// A control array: controls of one name told apart by a number, possibly sparse (teeth 11 to 48).
// Elements are loaded at build time or at run time with load(index), which copies the first element.
//
//   Dents.on(&Label::click, this, [this](int index) { ... });   // every element, present and future
#include "platform/ui/Control.h"

#include <QObject>
#include <functional>
#include <map>
#include <vector>

namespace platform::ui {

template <class T>
class ControlArray {
public:
    explicit ControlArray(const QString& name = QString()) : name_(name) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    QString name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    // The element of that index, or null when there is none.
    T* operator()(int index) const {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second;
    }
    T* at(int index) const { return (*this)(index); }
    bool exists(int index) const { return items_.count(index) != 0; }
    int count() const { return int(items_.size()); }
    int lBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int uBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& [i, c] : items_) out.push_back(i);
        return out;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // A new element copied from the lowest one, hidden, as the original Load statement makes it.
    // Returns the existing element when the index is taken, null when the array is empty.
    T* load(int index) {
        if (T* existing = (*this)(index)) return existing;
        if (items_.empty() || !items_.begin()->second->cloner) return nullptr;
        T* first = items_.begin()->second;
        T* made = static_cast<T*>(first->cloner(index));
        made->copyFrom(*first);
        made->setVisible(false);
        add(index, made);
        return made;
    }
    // Removes an element loaded at run time (or any element).
    void unload(int index) {
        auto it = items_.find(index);
        if (it == items_.end()) return;
        T* c = it->second;
        items_.erase(it);
        if (c->widget()) c->widget()->deleteLater();
        c->deleteLater();
    }

    // Connects a signal of every element, present and future, to fn(index, signal arguments...).
    template <class Obj, class... Args, class Fn>
    void on(void (Obj::*signal)(Args...), QObject* context, Fn fn) {
        auto connector = [signal, context, fn](T* element) {
            const int index = element->index();
            QObject::connect(element, signal, context, [fn, index](Args... args) { fn(index, args...); });
        };
        connectors_.push_back(connector);
        for (auto& [i, c] : items_) connector(c);
    }

    // Used by the form's builder.
    void add(int index, T* control) {
        items_[index] = control;
        for (auto& connect : connectors_) connect(control);
    }

private:
    QString name_;
    std::map<int, T*> items_;
    std::vector<std::function<void(T*)>> connectors_;
};

}  // namespace platform::ui
