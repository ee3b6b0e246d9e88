#pragma once
// A status bar of text panels (numbered from 1), each with its text and tool tip. A panel may show
// the clock instead: it then shows the services' time as "hh:mm" and follows it every second.
#include "platform/ui/Control.h"

#include <QLabel>
#include <QStringList>
#include <vector>

class QTimer;

namespace platform::ui {

class StatusBar : public Control {
    Q_OBJECT
public:
    StatusBar(Form* form, QWidget* parent, const QString& name, int index = -1);

    int panelCount() const { return int(panels_.size()); }
    // Makes n panels (texts kept for the ones already there).
    void setPanelCount(int n);
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QString panelToolTip(int panel) const;
    void setPanelToolTip(int panel, const QString& tip);
    // Relative widths of the panels (a stretch factor each).
    void setPanelStretch(int panel, int stretch);
    // The panel shows the clock; 0 shows no clock.
    void setClockPanel(int panel);
    int clockPanel() const { return clockPanel_; }
    // Writes the clock's panel from the services' time now (the timer calls it every second).
    void updateClock();

private:
    QLabel* label(int panel) const;
    std::vector<QLabel*> panels_;
    QTimer* clock_;
    int clockPanel_ = 0;
};

}  // namespace platform::ui
