#pragma once
// A menu item of a window's menu bar: caption (with "&" before the key letter; "-" makes a
// separator), visible, enabled, checked, shortcut; Click when chosen. An item with sub-items opens
// them; its Click fires just before.
#include "platform/ui/Control.h"

#include <QKeySequence>

class QAction;
class QMenu;

namespace platform::ui {

class Menu : public Control {
    Q_OBJECT
public:
    // Made by the form's builder: an action in the parent menu (or the bar), with a sub-menu when
    // the item has sub-items.
    Menu(Form* form, QAction* action, QMenu* subMenu, const QString& name, int index = -1);
    ~Menu() override;

    QString caption() const { return caption_; }
    void setCaption(const QString& c);
    void setVisible(bool v) override;
    void setEnabled(bool e) override;
    bool checked() const;
    void setChecked(bool c);
    QKeySequence shortcut() const;
    void setShortcut(const QKeySequence& k);
    QAction* action() const { return action_; }
    QMenu* subMenu() const { return subMenu_; }
    // Shows the sub-menu at the mouse as a pop-up (PopupMenu).
    void popup();
    QString captionText() const override { return caption_; }
    void setCaptionText(const QString& t) override { setCaption(t); }
    void copyFrom(const Control& other) override;

private:
    QAction* action_;
    QMenu* subMenu_;
    QString caption_;
};

}  // namespace platform::ui
