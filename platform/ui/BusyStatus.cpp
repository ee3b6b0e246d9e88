/*
 * Keeps a stack of activity texts shared by the nested BusyStatus objects and shows the last one
 * in a single label at the foot of a window. The constructor pushes a text and the destructor pops
 * it, each then calling showLine, which creates, moves, updates or deletes the label to match the
 * stack.
 */
#include "platform/ui/BusyStatus.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <vector>

namespace platform::ui {

namespace {

struct BusyLine {
    std::vector<QString> texts;
    // The label is a child of the window it lies on and dies with it; the QPointer then reads null
    // and showLine makes another.
    QPointer<QLabel> label;
};

BusyLine& busyLine() {
    static BusyLine l;
    return l;
}

QWidget* windowForTheLine() {
    if (Form* f = forms().activeForm(); f && f->isVisible()) return f;
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (Form* f : forms().forms())
        if (f->isVisible()) return f;
    return nullptr;
}

void showLine() {
    BusyLine& l = busyLine();
    if (l.texts.empty()) {
        delete l.label.data();
        return;
    }
    // Without a QApplication no widget may be made; the text stays on the stack, and current()
    // still gives it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QWidget* window = windowForTheLine();
    if (l.label && l.label->window() != window) delete l.label.data();
    if (!window) return;
    if (!l.label) {
        l.label = new QLabel(window);
        l.label->setObjectName(QStringLiteral("LigneActivite"));
        l.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l.label->setAutoFillBackground(true);
        l.label->setMargin(2);
    }
    l.label->setText(l.texts.back());
    const int h = l.label->sizeHint().height();
    l.label->setGeometry(0, window->height() - h, window->width(), h);
    l.label->raise();
    l.label->show();
    l.label->repaint();  // seen at once, before the wait lets the event loop turn
}

}  // namespace

BusyStatus::BusyStatus(const QString& text) : pointerBefore_(screenMousePointer()) {
    if (pointerBefore_ == vbDefault) setScreenMousePointer(vbHourglass);
    busyLine().texts.push_back(text);
    showLine();
}

BusyStatus::~BusyStatus() {
    // Removes the last text, whoever pushed it: objects must end in the reverse order of their
    // creation, as nested scopes do.
    busyLine().texts.pop_back();
    showLine();
    setScreenMousePointer(pointerBefore_);
}

QString BusyStatus::current() { return busyLine().texts.empty() ? QString() : busyLine().texts.back(); }

}  // namespace platform::ui
