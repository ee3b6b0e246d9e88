/*
 * Mirrors a menu item's caption, visibility and enabled state onto a QAction, and its caption onto
 * the QMenu when it has sub-items. Clicks come back from Qt through one of two signals, chosen in
 * the constructor, and end in raiseClick().
 */
#include "platform/ui/Menu.h"

#include "platform/ui/Form.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace platform::ui {

Menu::Menu(Form* form, QAction* action, QMenu* subMenu, const QString& name, int index)
    : Control(form, nullptr, name, index), action_(action), subMenu_(subMenu) {
    action_->setObjectName(name);
    if (subMenu_) {
        subMenu_->setObjectName(name);
        // Opening a sub-menu does not trigger its action, so aboutToShow, emitted just before
        // display, stands for the click.
        connect(subMenu_, &QMenu::aboutToShow, this, [this] { raiseClick(); });
    } else {
        connect(action_, &QAction::triggered, this, [this] { raiseClick(); });
    }
}

Menu::~Menu() = default;

void Menu::setCaption(const QString& c) {
    caption_ = c;
    const bool separateur = c == QLatin1String("-");
    action_->setSeparator(separateur);
    // A separator with a text is drawn as a titled section by some styles: it keeps none.
    action_->setText(separateur ? QString() : c);
    if (subMenu_) subMenu_->setTitle(c);
}
void Menu::setVisible(bool v) {
    Control::setVisible(v);
    action_->setVisible(v);
}
void Menu::setEnabled(bool e) {
    Control::setEnabled(e);
    action_->setEnabled(e);
}
bool Menu::checked() const { return action_->isChecked(); }
void Menu::setChecked(bool c) {
    // Qt ignores setChecked() on an action that is not checkable. Once made checkable, the action
    // stays so when it is unchecked.
    action_->setCheckable(c || action_->isCheckable());
    action_->setChecked(c);
}
QKeySequence Menu::shortcut() const { return action_->shortcut(); }
void Menu::setShortcut(const QKeySequence& k) { action_->setShortcut(k); }
void Menu::popup() {
    if (subMenu_) subMenu_->exec(QCursor::pos());
}
void Menu::copyFrom(const Control& other) {
    setEnabled(other.enabled());
    setTag(other.tag());
    setCaptionText(other.captionText());
}

}  // namespace platform::ui
