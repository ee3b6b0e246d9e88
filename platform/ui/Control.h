#pragma once
// Base of every control of a window: the original toolkit's model (name and index, position and size
// in twips, visible, enabled, colours as colour numbers, font by name, tag, tool tip) and its events.
// Each control wraps one Qt widget (none for timers and menus); the control's objectName and the
// widget's objectName are the control's name.
//
// Events are Qt signals named after the original events. A key's release is the control's only when
// its press reached the control too: a key pressed in a message box and released once the box has
// closed raises no KeyUp. Validate and LostFocus run when the focus moves to another control of the
// program, not when another window (a message box) takes it for a while. Handlers that may change or cancel what
// the user did take a reference: keyPress(int& keyAscii) (0 swallows the key, another code replaces
// it), keyDown(int& keyCode, int shift), validate(bool& cancel).
#include "platform/ui/Colors.h"
#include "platform/ui/MousePointer.h"

#include <QImage>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

class Form;

// Mouse buttons and shift states as the events give them.
enum MouseButtonMask : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

class Control : public QObject {
    Q_OBJECT
public:
    // widget may be null (timers, menus). The control belongs to the form.
    Control(Form* form, QWidget* widget, const QString& name, int index = -1);
    ~Control() override;

    QString name() const { return objectName(); }
    int index() const { return index_; }  // -1 when not part of a control array
    Form* form() const { return form_; }
    QWidget* widget() const { return widget_; }
    // Where child controls go when this control is their container (frame, panel, picture).
    virtual QWidget* childArea() const { return nullptr; }

    // Position and size in twips, relative to the container.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void move(int left, int top, int width = -1, int height = -1);

    // The control's own flag: a visible control of a hidden window reads visible.
    bool visible() const;
    virtual void setVisible(bool v);
    bool enabled() const;
    virtual void setEnabled(bool e);

    QString tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }
    QString toolTipText() const;
    void setToolTipText(const QString& t);

    ColorNumber backColor() const { return back_.value_or(defaultBackColor()); }
    void setBackColor(ColorNumber c);
    ColorNumber foreColor() const { return fore_.value_or(defaultForeColor()); }
    void setForeColor(ColorNumber c);

    QString fontName() const { return fontName_; }
    void setFontName(const QString& name);
    double fontSize() const;
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool b);
    bool fontItalic() const;
    void setFontItalic(bool b);
    bool fontUnderline() const;
    void setFontUnderline(bool b);

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

    // The caption or text of the control, whichever it has (used when an array element is loaded).
    virtual QString captionText() const { return {}; }
    virtual void setCaptionText(const QString&) {}

    void setFocus();
    // Whether the focus moving onto this control runs the Validate event of the control that loses
    // it (true by default; a Cancel button sets it false, so that it works whatever the field holds).
    bool causesValidation() const { return causesValidation_; }
    void setCausesValidation(bool c) { causesValidation_ = c; }
    void refresh();
    void zOrder(int position = 0);  // 0 brings to the front, 1 sends to the back

    // Makes a new element of this control's array (set by the form's builder).
    std::function<Control*(int index)> cloner;
    // Copies what a newly loaded array element takes from the first element.
    virtual void copyFrom(const Control& other);

signals:
    void click();
    void dblClick();
    void gotFocus();
    void lostFocus();
    void validate(bool& cancel);
    void mouseDown(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void keyDown(int& keyCode, int shift);
    void keyUp(int& keyCode, int shift);
    void keyPress(int& keyAscii);

protected:
    // The control's events from its widget's: an exception their handlers throw goes to the program's
    // edge from here (platform/ui/Application.h, handleAtEdge), and the event is taken as handled.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool filterEvent(QObject* watched, QEvent* event);
    // Raises Click from the widget's own signal (a button pressed, a menu chosen), through the edge.
    void raiseClick();
    // Controls whose Click is a mouse click on them (labels, pictures, frames, grids).
    virtual bool clickOnMouseRelease() const { return false; }
    virtual ColorNumber defaultBackColor() const { return vbButtonFace; }
    virtual ColorNumber defaultForeColor() const { return vbButtonText; }
    virtual QPalette::ColorRole backRole() const { return QPalette::Window; }
    virtual QPalette::ColorRole foreRole() const { return QPalette::WindowText; }
    // Whether the back colour fills the control (a transparent label does not).
    virtual bool fillsBackground() const { return true; }
    void applyColors();
    // Replaces the wrapped widget (a text box turning multi-line), keeping geometry and visibility.
    void replaceWidget(QWidget* w);
    void watch(QWidget* w);
    // Whether the control the focus is moving to runs Validate (true when it is no control of this window).
    bool focusTargetValidates() const;

    Form* form_;
    QPointer<QWidget> widget_;

private:
    int index_;
    QString tag_;
    std::optional<ColorNumber> back_, fore_;
    QString fontName_ = QStringLiteral("MS Sans Serif");
    int mousePointer_ = vbDefault;
    int geom_[4] = {0, 0, 0, 0};  // for controls without a widget
    bool visible_ = true, enabled_ = true;
    bool pressed_ = false;
    bool replaying_ = false;
    bool causesValidation_ = true;
    std::vector<int> pressedKeys_;  // keys whose press this control received, not yet released
};

// The original key codes (vbKeyReturn 13, vbKeyF1 112...) of a Qt key, and back.
int vbKeyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers m);

// The picture of a Windows path text, for windows and picture boxes: the empty text gives no
// picture (true); a file that cannot be read gives false and leaves *image untouched.
bool loadPicture(const QString& windowsPath, QImage* image);

}  // namespace platform::ui
