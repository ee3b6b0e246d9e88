/*
 * Lays out a row of sunken text labels in a frame and can keep the time in one of them. Panel
 * numbers go through label(), which gives null for a number without a panel, so setters then do
 * nothing and getters return an empty text. The timer runs only once setClockPanel has been given
 * an existing panel.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/Services.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>

namespace platform::ui {

StatusBar::StatusBar(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QFrame(parent), name, index), clock_(new QTimer(this)) {
    auto* layout = new QHBoxLayout(widget());
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(3);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &StatusBar::updateClock);
    // Needs the layout installed above, since setPanelCount fetches it back from the widget.
    setPanelCount(1);
}

void StatusBar::setPanelCount(int n) {
    n = qMax(0, n);
    auto* layout = static_cast<QHBoxLayout*>(widget()->layout());
    // Panels go from the end, so the remaining ones keep their numbers; deleting a label also
    // takes it out of the layout.
    while (int(panels_.size()) > n) {
        delete panels_.back();
        panels_.pop_back();
    }
    while (int(panels_.size()) < n) {
        auto* l = new QLabel(widget());
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l, 1);
        panels_.push_back(l);
    }
}

QLabel* StatusBar::label(int panel) const {
    // With three panels, 3 gives panels_[2], while 0 and 4 give null.
    return panel >= 1 && panel <= int(panels_.size()) ? panels_[std::size_t(panel - 1)] : nullptr;
}

QString StatusBar::panelText(int panel) const {
    const QLabel* l = label(panel);
    return l ? l->text() : QString();
}
void StatusBar::setPanelText(int panel, const QString& text) {
    if (QLabel* l = label(panel)) l->setText(text);
}
QString StatusBar::panelToolTip(int panel) const {
    const QLabel* l = label(panel);
    return l ? l->toolTip() : QString();
}
void StatusBar::setPanelToolTip(int panel, const QString& tip) {
    if (QLabel* l = label(panel)) l->setToolTip(tip);
}
void StatusBar::setPanelStretch(int panel, int stretch) {
    if (QLabel* l = label(panel)) static_cast<QHBoxLayout*>(widget()->layout())->setStretchFactor(l, stretch);
}

void StatusBar::setClockPanel(int panel) {
    clockPanel_ = label(panel) ? panel : 0;
    if (clockPanel_) {
        // Written at once, as the first tick comes a second later.
        updateClock();
        clock_->start();
    } else {
        clock_->stop();
    }
}

void StatusBar::updateClock() {
    if (QLabel* l = label(clockPanel_)) l->setText(services().now().toString(QStringLiteral("HH:mm")));
}

}  // namespace platform::ui
