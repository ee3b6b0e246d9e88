/*
 * Wraps a Qt widget as a form's control: properties in twips, colour numbers and points are
 * applied to the widget, and its events come back as the control's signals. An event filter set by
 * watch feeds eventFilter, which guards filterEvent against exceptions; filterEvent translates
 * mouse, focus and key events, and its result decides whether the widget still receives them.
 * widget_ may be null, for a control without a widget or after its widget is gone, so the methods
 * test it and some answer from the control's own fields.
 */
#include "platform/ui/Control.h"

#include "platform/fs/Paths.h"
#include "platform/ui/EventEdge.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace platform::ui {

// The form is the QObject parent, so it deletes the control with itself.
Control::Control(Form* form, QWidget* widget, const QString& name, int index)
    : QObject(form), form_(form), widget_(widget), index_(index) {
    setObjectName(name);
    if (widget_) {
        widget_->setObjectName(name);
        watch(widget_);
    }
}

Control::~Control() {
    if (widget_) widget_->removeEventFilter(this);
}

// In a scroll area the mouse events arrive at the viewport, the focus and keys at the area itself;
// both are watched, and filterEvent sorts them by the watched object.
void Control::watch(QWidget* w) {
    w->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->installEventFilter(this);
}

// Puts w in the old widget's place with its geometry, state, font, palette and tool tip. The
// filter leaves the old widget before it is hidden, so the focus that hiding may take from it is
// not reported as the user leaving the control.
void Control::replaceWidget(QWidget* w) {
    QWidget* old = widget_;
    if (old) {
        w->setParent(old->parentWidget());
        w->setGeometry(old->geometry());
        w->setVisible(!old->isHidden());
        w->setEnabled(old->isEnabled());
        w->setFont(old->font());
        w->setPalette(old->palette());
        w->setAutoFillBackground(old->autoFillBackground());
        w->setToolTip(old->toolTip());
        old->removeEventFilter(this);
        // Gone from the window at once: it is deleted only when the event loop next runs.
        old->hide();
        old->deleteLater();
    }
    widget_ = w;
    w->setObjectName(objectName());
    watch(w);
}

int Control::left() const { return widget_ ? pixelsToTwips(widget_->x()) : geom_[0]; }
int Control::top() const { return widget_ ? pixelsToTwips(widget_->y()) : geom_[1]; }
int Control::width() const { return widget_ ? pixelsToTwips(widget_->width()) : geom_[2]; }
int Control::height() const { return widget_ ? pixelsToTwips(widget_->height()) : geom_[3]; }

// A negative width or height keeps the present one, so setWidth(-1) changes nothing. With a widget
// the geometry is held in whole pixels: the twips read back may differ slightly from those set.
void Control::move(int l, int t, int w, int h) {
    if (w < 0) w = width();
    if (h < 0) h = height();
    if (widget_) {
        widget_->setGeometry(twipsToPixels(l, t, qMax(0, w), qMax(0, h)));
    } else {
        geom_[0] = l;
        geom_[1] = t;
        geom_[2] = w;
        geom_[3] = h;
    }
}
void Control::setLeft(int v) { move(v, top()); }
void Control::setTop(int v) { move(left(), v); }
void Control::setWidth(int v) { move(left(), top(), v, height()); }
void Control::setHeight(int v) { move(left(), top(), width(), v); }

// isHidden tells the widget's own state; isVisible would also be false whenever the form is not on
// screen.
bool Control::visible() const { return widget_ ? !widget_->isHidden() : visible_; }
void Control::setVisible(bool v) {
    visible_ = v;
    if (widget_) widget_->setVisible(v);
}
// The control's own setting: the widget's isEnabled would also be false under a disabled parent.
bool Control::enabled() const { return enabled_; }
void Control::setEnabled(bool e) {
    enabled_ = e;
    if (widget_) widget_->setEnabled(e);
}

QString Control::toolTipText() const { return widget_ ? widget_->toolTip() : QString(); }
void Control::setToolTipText(const QString& t) {
    if (widget_) widget_->setToolTip(t);
}

// Rebuilds the widget's look from back_ and fore_. A colour never set leaves the palette's entries
// as they are, so the system's appearance remains until the program chooses one.
void Control::applyColors() {
    if (!widget_) return;
    QPalette pal = widget_->palette();
    if (back_) {
        pal.setColor(backRole(), toQColor(*back_));
        // Window is the role an automatic background fill uses by default, so it follows the back
        // colour even when the control's own role is another.
        if (backRole() != QPalette::Window) pal.setColor(QPalette::Window, toQColor(*back_));
    }
    if (fore_) {
        pal.setColor(foreRole(), toQColor(*fore_));
        pal.setColor(QPalette::Text, toQColor(*fore_));
        pal.setColor(QPalette::ButtonText, toQColor(*fore_));
    }
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(back_.has_value() && fillsBackground());
    if (auto* bouton = qobject_cast<QPushButton*>(widget_.data())) {
        // The style paints a push button's face as a gradient lighter than its Button colour: a face
        // colour of its own is painted flat, as the practice chose it; the system's face keeps the style.
        QString feuille;
        if (back_ && *back_ != vbButtonFace) {
            const QColor face = toQColor(*back_);
            // darker(150) divides the brightness by 1.5: a face of value 240 gets a border and a
            // pressed face of value 160.
            feuille = QStringLiteral("QPushButton{background-color:%1;border:1px solid %2;border-radius:3px;"
                                     "padding:1px 4px;}QPushButton:pressed{background-color:%2;}")
                          .arg(face.name(), face.darker(150).name());
            if (fore_) feuille += QStringLiteral("QPushButton{color:%1;}").arg(toQColor(*fore_).name());
        }
        // Setting a style sheet makes Qt restyle the widget, even for the same text, so it is done
        // only on a change. An empty text returns the button to the system's style.
        if (bouton->styleSheet() != feuille) bouton->setStyleSheet(feuille);
    }
    widget_->update();
}

void Control::setBackColor(ColorNumber c) {
    back_ = c;
    applyColors();
}
void Control::setForeColor(ColorNumber c) {
    fore_ = c;
    applyColors();
}

// The name asked for is kept in fontName_ while the widget gets the family that fontFamilyFor
// gives for it, so the two may differ.
void Control::setFontName(const QString& name) {
    fontName_ = name;
    if (!widget_) return;
    QFont f = widget_->font();
    f.setFamily(fontFamilyFor(name));
    widget_->setFont(f);
}
double Control::fontSize() const { return widget_ ? widget_->font().pointSizeF() : 8; }
void Control::setFontSize(double points) {
    // QFont does not accept a size of zero or less: the font is then left as it is.
    if (!widget_ || points <= 0) return;
    QFont f = widget_->font();
    f.setPointSizeF(points);
    widget_->setFont(f);
}
bool Control::fontBold() const { return widget_ && widget_->font().bold(); }
void Control::setFontBold(bool b) {
    if (!widget_) return;
    QFont f = widget_->font();
    f.setBold(b);
    widget_->setFont(f);
}
bool Control::fontItalic() const { return widget_ && widget_->font().italic(); }
void Control::setFontItalic(bool b) {
    if (!widget_) return;
    QFont f = widget_->font();
    f.setItalic(b);
    widget_->setFont(f);
}
bool Control::fontUnderline() const { return widget_ && widget_->font().underline(); }
void Control::setFontUnderline(bool b) {
    if (!widget_) return;
    QFont f = widget_->font();
    f.setUnderline(b);
    widget_->setFont(f);
}

// The number is kept as given, even one that has no case below and shows the arrow. vbDefault
// removes the widget's own cursor, so its parent's shows through.
void Control::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    if (!widget_) return;
    switch (pointer) {
        case vbDefault: widget_->unsetCursor(); break;
        case vbCrosshair: widget_->setCursor(Qt::CrossCursor); break;
        case vbIbeam: widget_->setCursor(Qt::IBeamCursor); break;
        case vbHourglass: widget_->setCursor(Qt::WaitCursor); break;
        case vbArrowHourglass: widget_->setCursor(Qt::BusyCursor); break;
        case vbCustom: widget_->setCursor(Qt::PointingHandCursor); break;
        default: widget_->setCursor(Qt::ArrowCursor); break;
    }
}

void Control::setFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}
void Control::refresh() {
    // repaint draws at once; update() would wait for the event loop, which a long computation may
    // hold up.
    if (widget_) widget_->repaint();
}
// 0 brings the control to the front; any other position sends it to the back.
void Control::zOrder(int position) {
    if (!widget_) return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

// Works through the setters, so that the widget follows. Colours are copied only where the source
// has its own, and a colour already set here otherwise stays. Visibility is not copied: the caller
// decides when to show the copy.
void Control::copyFrom(const Control& o) {
    move(o.left(), o.top(), o.width(), o.height());
    setEnabled(o.enabled());
    if (o.back_) setBackColor(*o.back_);
    if (o.fore_) setForeColor(*o.fore_);
    if (widget_ && o.widget_) widget_->setFont(o.widget_->font());
    fontName_ = o.fontName_;
    setTag(o.tag());
    setToolTipText(o.toolTipText());
    setMousePointer(o.mousePointer());
    setCaptionText(o.captionText());
}

int shiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

// Turns a Qt key into the key number that the keyDown and keyUp handlers expect. F5 gives 112 + 4
// = 116.
int vbKeyCode(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same codes as the letters
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab; both give 9, and the shift state tells them apart.
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return k & 0xFFFF;
    }
}

namespace {
// One button, for a press or a release; buttonsOf combines those held during a move. Buttons other
// than these three give 0.
int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return vbLeftButton;
        case Qt::RightButton: return vbRightButton;
        case Qt::MiddleButton: return vbMiddleButton;
        default: return 0;
    }
}
int buttonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= vbLeftButton;
    if (b & Qt::RightButton) r |= vbRightButton;
    if (b & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}
}  // namespace

// Stops a handler's exception before it crosses Qt's delivery code. Returning true afterwards
// keeps the event from the widget, whose state the interrupted handler may have left halfway.
// Without an Application, handleAtEdge raises it again from here.
bool Control::eventFilter(QObject* watched, QEvent* event) {
    try {
        return filterEvent(watched, event);
    } catch (...) {
        const char* nom = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        handleAtEdge(this, QStringLiteral("événement ") + QString::fromLatin1(nom ? nom : "?"));
        return true;
    }
}

void Control::raiseClick() {
    raiseAtEdge(this, QStringLiteral("clic"), [this] { emit click(); });
}

// Raises the control's signals for one event. True means the event ends here; false lets the
// widget act on it as usual, after the handlers have run.
bool Control::filterEvent(QObject* watched, QEvent* event) {
    if (!widget_) return false;
    // Mouse positions are given in twips relative to the control, whatever child got the event.
    auto position = [&](QMouseEvent* me) {
        // The event's local position would be relative to the viewport when that received it, so
        // the global one is mapped back to the control's widget.
        const QPoint p = widget_->mapFromGlobal(me->globalPosition().toPoint());
        return std::pair<double, double>(pixelsToTwipsF(p.x()), pixelsToTwipsF(p.y()));
    };
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            auto [x, y] = position(me);
            pressed_ = true;
            emit mouseDown(buttonOf(me->button()), shiftState(me->modifiers()), x, y);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            auto [x, y] = position(me);
            // The mouseUp handler may close the form and delete this control: self tells so before
            // any member is read again.
            QPointer<Control> self(this);
            emit mouseUp(buttonOf(me->button()), shiftState(me->modifiers()), x, y);
            if (!self || !widget_) return true;
            const bool inside = widget_->rect().contains(widget_->mapFromGlobal(me->globalPosition().toPoint()));
            // A click needs the left button pressed and released on the control. Pressing inside
            // and releasing outside gives mouseDown and mouseUp but no click; a kind whose
            // clickOnMouseRelease is false gets none here.
            if (clickOnMouseRelease() && pressed_ && inside && me->button() == Qt::LeftButton) {
                pressed_ = false;
                emit click();
            }
            pressed_ = false;
            break;
        }
        case QEvent::MouseButtonDblClick: emit dblClick(); break;
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            auto [x, y] = position(me);
            emit mouseMove(buttonsOf(me->buttons()), shiftState(me->modifiers()), x, y);
            break;
        }
        case QEvent::FocusIn:
            if (watched == widget_) emit gotFocus();
            break;
        case QEvent::FocusOut:
            if (watched == widget_) {
                // Keys held as the focus leaves are forgotten, even when only another window takes
                // it, so their release after a return raises no keyUp.
                pressedKeys_.clear();
                // Another window taking the focus for a while (a message box, a menu) is no leaving.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
                // A target that does not cause validation, a Cancel button for example, skips
                // validate but still raises lostFocus.
                if (!focusTargetValidates()) {
                    emit lostFocus();
                    break;
                }
                bool cancel = false;
                emit validate(cancel);
                // A handler that refuses the value sets cancel: the focus is asked back and
                // lostFocus is not raised. The widget still gets its own FocusOut, since the
                // filter returns false.
                if (cancel) {
                    widget_->setFocus(Qt::OtherFocusReason);
                    return false;
                }
                emit lostFocus();
            }
            break;
        case QEvent::KeyPress: {
            // The replacement key sent below passes through this filter again; without replaying_
            // its keyDown and keyPress would be raised a second time.
            if (replaying_ || watched != widget_) break;
            auto* ke = static_cast<QKeyEvent*>(event);
            // A held key repeats its press, so it is noted only once and one erase at its release
            // is enough.
            if (std::find(pressedKeys_.begin(), pressedKeys_.end(), ke->key()) == pressedKeys_.end())
                pressedKeys_.push_back(ke->key());
            int code = vbKeyCode(ke->key());
            QPointer<Control> self(this);
            emit keyDown(code, shiftState(ke->modifiers()));
            if (!self) return true;
            // A handler that sets the code to 0 swallows the key: no keyPress follows and the
            // widget never sees it.
            if (code == 0) return true;
            const QString text = ke->text();
            // Arrows and function keys carry no text, so they raise keyDown without keyPress.
            if (text.size() != 1) break;
            int ascii = text[0].unicode();
            const int original = ascii;
            emit keyPress(ascii);
            if (!self) return true;
            if (ascii == 0) return true;
            if (ascii != original) {
                // The handler changed the key (upper-casing, say): type the new one instead.
                const QString replaced(QChar(static_cast<char16_t>(ascii)));
                // If "a" (97) was changed to 65, the widget receives a key press with the text "A"
                // and no key code. 13 keeps Key_Return, because widgets recognise Enter by its key
                // and not by its text.
                QKeyEvent again(QEvent::KeyPress, ascii == 13 ? Qt::Key_Return : 0, ke->modifiers(), replaced);
                replaying_ = true;
                QApplication::sendEvent(widget_, &again);
                replaying_ = false;
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            if (watched != widget_) break;
            auto* ke = static_cast<QKeyEvent*>(event);
            const auto pressed = std::find(pressedKeys_.begin(), pressedKeys_.end(), ke->key());
            if (pressed == pressedKeys_.end()) break;  // pressed elsewhere (a message box)
            // Auto-repeat sends releases while the key is still down. They raise keyUp but leave
            // the key noted until its real release.
            if (!ke->isAutoRepeat()) pressedKeys_.erase(pressed);
            int code = vbKeyCode(ke->key());
            emit keyUp(code, shiftState(ke->modifiers()));
            break;
        }
        default: break;
    }
    return false;
}

// Whether the widget receiving the focus asks for validation, according to its control's
// causesValidation_. With no target, no form or a target outside the form's other controls, the
// answer is yes, so validation is skipped only when a control says so.
bool Control::focusTargetValidates() const {
    // The focus is already on its new widget while the old one hears it leave.
    const QWidget* target = QApplication::focusWidget();
    if (!target || !form_) return true;
    for (const Control* c : form_->controls())
        if (c != this && c->widget_ && (c->widget_ == target || c->widget_->isAncestorOf(target)))
            return c->causesValidation_;
    return true;
}

// An empty path succeeds with a null image, which is how a picture is removed. The file is loaded
// into a local image first, so a failed load returns false and leaves the caller's image as it
// was.
bool loadPicture(const QString& windowsPath, QImage* image) {
    if (windowsPath.isEmpty()) {
        *image = QImage();
        return true;
    }
    QImage img;
    if (!img.load(platform::fs::nativePath(windowsPath))) return false;
    *image = std::move(img);
    return true;
}

}  // namespace platform::ui
