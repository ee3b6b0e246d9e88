#pragma once
// The stock controls of the windows, with the original toolkit's model. Change and Click fire on a
// real change, whether the user or the code made it (setting the same value again fires nothing).
#include "platform/ui/Control.h"

#include <QImage>
#include <QPixmap>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QListWidget;
class QPushButton;
class QGroupBox;
class QTimer;

namespace platform::ui {

// Text alignment of labels and text boxes.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// A label; without caption and with a transparent back style it is a click area laid over a picture.
class Label : public Control {
    Q_OBJECT
public:
    Label(Form* form, QWidget* parent, const QString& name, int index = -1);
    QString caption() const { return caption_; }
    void setCaption(const QString& c);
    int alignment() const { return alignment_; }
    void setAlignment(int a);
    int backStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
    void setBackStyle(int s);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    // True (the default): "&" marks the next letter as the shortcut and "&&" shows one "&". False for a
    // label that shows data (a patient's name), whose text is shown exactly as it is.
    bool useMnemonic() const { return useMnemonic_; }
    void setUseMnemonic(bool u);
    QString captionText() const override { return caption_; }
    void setCaptionText(const QString& t) override { setCaption(t); }

protected:
    bool clickOnMouseRelease() const override { return true; }
    bool fillsBackground() const override { return backStyle_ == 1; }

private:
    QLabel* label() const;
    QString caption_;
    int alignment_ = vbLeftJustify, backStyle_ = 1, borderStyle_ = 0;
    bool autoSize_ = false;
    bool useMnemonic_ = true;
};

// A text box, single-line or multi-line.
class TextBox : public Control {
    Q_OBJECT
public:
    TextBox(Form* form, QWidget* parent, const QString& name, int index = -1);
    QString text() const;
    void setText(const QString& t);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool m);
    // The scroll bars of a multi-line box: 0 none, 1 horizontal, 2 vertical, 3 both (the default
    // shows them as the text needs).
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int s);
    bool locked() const { return locked_; }
    void setLocked(bool l);
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);  // 0: no limit
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);
    int alignment() const { return alignment_; }
    void setAlignment(int a);
    int selStart() const;
    void setSelStart(int s);
    int selLength() const;
    void setSelLength(int n);
    QString selText() const;
    void setSelText(const QString& t);
    QString captionText() const override { return text(); }
    void setCaptionText(const QString& t) override { setText(t); }

signals:
    void change();

protected:
    ColorNumber defaultBackColor() const override { return vbWindowBackground; }
    ColorNumber defaultForeColor() const override { return vbWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    void build();
    QLineEdit* line() const;
    QPlainTextEdit* plain() const;
    bool multiLine_ = false, locked_ = false, quiet_ = false;
    int maxLength_ = 0, alignment_ = vbLeftJustify, scrollBars_ = 3;
    QString passwordChar_, lastText_;
};

// A masked edit box. Its text keeps the literals and the prompt characters: an empty date box with
// the mask "##/##/####" reads "__/__/____". Mask characters: # and 9 digit, ? letter, A and a letter
// or digit, & and C any character, > upper case, < lower case, \ next character literal; every other
// character is a literal.
class MaskEdit : public Control {
    Q_OBJECT
public:
    MaskEdit(Form* form, QWidget* parent, const QString& name, int index = -1);
    QString mask() const { return mask_; }
    void setMask(const QString& m);  // the text becomes the empty template
    QString promptChar() const { return prompt_; }
    void setPromptChar(const QString& c);
    // With a mask: the characters fill the placeholders in order, literals skipped ("01022026" and
    // "01/02/2026" give "01/02/2026"); a character that does not fit its placeholder leaves a prompt.
    QString text() const;
    void setText(const QString& t);
    QString clipText() const;  // the typed characters only, without literals and prompts
    int maxLength() const;
    void setMaxLength(int n);
    int selStart() const;
    void setSelStart(int s);
    int selLength() const;
    void setSelLength(int n);
    QString captionText() const override { return text(); }
    void setCaptionText(const QString& t) override { setText(t); }
    // The display position of the first empty place of the mask; -1 when none (or no mask).
    int firstEmptyPlace() const;

signals:
    void change();

protected:
    ColorNumber defaultBackColor() const override { return vbWindowBackground; }
    ColorNumber defaultForeColor() const override { return vbWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    QLineEdit* line() const;
    void noteChange();
    QString mask_, prompt_ = QStringLiteral("_"), lastText_;
    bool quiet_ = false;
};

// The same mask in Qt's input-mask syntax (exposed for tests).
QString toQtInputMask(const QString& vbMask, QChar prompt);

// A check box: value 0 unchecked, 1 checked, 2 grayed. Click fires whenever the value changes.
class CheckBox : public Control {
    Q_OBJECT
public:
    CheckBox(Form* form, QWidget* parent, const QString& name, int index = -1);
    int value() const { return value_; }
    void setValue(int v);
    QString caption() const;
    void setCaption(const QString& c);
    QString captionText() const override { return caption(); }
    void setCaptionText(const QString& t) override { setCaption(t); }

private:
    QCheckBox* box() const;
    int value_ = 0;
    bool quiet_ = false;
};

// An option button; the option buttons of one container form one group. Setting the value to true
// clears the others of the group and fires Click.
class OptionButton : public Control {
    Q_OBJECT
public:
    OptionButton(Form* form, QWidget* parent, const QString& name, int index = -1);
    bool value() const;
    void setValue(bool v);
    QString caption() const;
    void setCaption(const QString& c);
    QString captionText() const override { return caption(); }
    void setCaptionText(const QString& t) override { setCaption(t); }

private:
    QRadioButton* radio() const;
};

// A command button. Default: Enter anywhere in the window presses it; Cancel: Escape does.
class CommandButton : public Control {
    Q_OBJECT
public:
    CommandButton(Form* form, QWidget* parent, const QString& name, int index = -1);
    QString caption() const;
    void setCaption(const QString& c);
    bool isDefault() const { return default_; }
    void setDefault(bool d);
    bool isCancel() const { return cancel_; }
    void setCancel(bool c) { cancel_ = c; }
    void setValue(bool v);                        // true presses the button
    bool setPicture(const QString& windowsPath);  // an icon beside (or instead of) the caption
    QString captionText() const override { return caption(); }
    void setCaptionText(const QString& t) override { setCaption(t); }

protected:
    // A push button paints its face with the Button role and its caption with ButtonText.
    QPalette::ColorRole backRole() const override { return QPalette::Button; }
    QPalette::ColorRole foreRole() const override { return QPalette::ButtonText; }

private:
    QPushButton* button() const;
    bool default_ = false, cancel_ = false;
};

// What combo and list boxes share: the list, item data, sorted insertion and NewIndex.
class ListControl : public Control {
    Q_OBJECT
public:
    using Control::Control;
    virtual int listCount() const = 0;
    virtual QString list(int i) const = 0;
    virtual void setList(int i, const QString& text) = 0;
    virtual qint64 itemData(int i) const = 0;
    virtual void setItemData(int i, qint64 v) = 0;
    virtual int listIndex() const = 0;
    virtual void setListIndex(int i) = 0;  // -1 none; fires Click on a real change
    virtual void removeItem(int i) = 0;
    virtual void clear() = 0;
    // Adds an item at index (-1: at the end, or at its place when sorted); NewIndex gives where.
    void addItem(const QString& text, int index = -1);
    int newIndex() const { return newIndex_; }
    bool sorted() const { return sorted_; }
    void setSorted(bool s) { sorted_ = s; }

protected:
    virtual void insertItem(int i, const QString& text) = 0;
    int newIndex_ = -1;
    bool sorted_ = false;
    bool quiet_ = false;
};

// A combo box: style 0 drop-down combo (editable), 1 simple combo, 2 drop-down list.
class ComboBox : public ListControl {
    Q_OBJECT
public:
    ComboBox(Form* form, QWidget* parent, const QString& name, int index = -1);
    int style() const { return style_; }
    void setStyle(int s);
    QString text() const;
    // Editable styles take any text; a drop-down list selects the item of that text (case-blind)
    // and returns false, changing nothing, when there is none.
    bool setText(const QString& t);
    bool locked() const { return locked_; }
    void setLocked(bool l);
    int listCount() const override;
    QString list(int i) const override;
    void setList(int i, const QString& text) override;
    qint64 itemData(int i) const override;
    void setItemData(int i, qint64 v) override;
    int listIndex() const override;
    void setListIndex(int i) override;
    void removeItem(int i) override;
    void clear() override;
    QString captionText() const override { return text(); }
    void setCaptionText(const QString& t) override {
        if (!t.isEmpty()) setText(t);
    }

signals:
    void change();
    void dropDown();

protected:
    void insertItem(int i, const QString& text) override;
    ColorNumber defaultBackColor() const override { return vbWindowBackground; }
    ColorNumber defaultForeColor() const override { return vbWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    QComboBox* combo() const;
    int style_ = 0;
    bool locked_ = false;
    int lastIndex_ = -1;
    QString lastText_;
};

// A list box: multiSelect 0 none, 1 simple, 2 extended.
class ListBox : public ListControl {
    Q_OBJECT
public:
    ListBox(Form* form, QWidget* parent, const QString& name, int index = -1);
    int listCount() const override;
    QString list(int i) const override;
    void setList(int i, const QString& text) override;
    qint64 itemData(int i) const override;
    void setItemData(int i, qint64 v) override;
    int listIndex() const override;
    void setListIndex(int i) override;
    void removeItem(int i) override;
    void clear() override;
    QString text() const;  // the text of the selected item
    int multiSelect() const { return multiSelect_; }
    void setMultiSelect(int m);
    bool selected(int i) const;
    void setSelected(int i, bool s);
    int selCount() const;
    int topIndex() const;
    void setTopIndex(int i);

protected:
    void insertItem(int i, const QString& text) override;
    ColorNumber defaultBackColor() const override { return vbWindowBackground; }
    ColorNumber defaultForeColor() const override { return vbWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    QListWidget* listWidget() const;
    int multiSelect_ = 0;
};

class PictureCanvas;

// A picture box: a picture (loaded from a file) under a persistent drawing layer (lines, boxes,
// points, circles, text), coordinates in twips (scale mode 1) or pixels (3). Also a container.
class PictureBox : public Control {
    Q_OBJECT
public:
    PictureBox(Form* form, QWidget* parent, const QString& name, int index = -1);
    QWidget* childArea() const override { return widget(); }

    // Loads the picture of a file (a Windows path text); an empty path removes the picture.
    // Returns false, leaving the picture as it was, when the file cannot be read.
    bool setPicture(const QString& windowsPath);
    void setPicture(const QImage& image);
    QImage picture() const;
    bool hasPicture() const;
    bool stretch() const;
    void setStretch(bool s);
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool a) { autoRedraw_ = a; }
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int m) { scaleMode_ = m; }
    double scaleWidth() const;
    double scaleHeight() const;
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);

    // Drawing, in the scale mode's units. A colour of -1 draws in the fore colour.
    void cls();
    void line(double x1, double y1, double x2, double y2, ColorNumber color = -1, bool box = false,
              bool filled = false);
    void pset(double x, double y, ColorNumber color = -1);
    void circle(double x, double y, double radius, ColorNumber color = -1);
    // Direct writes to the drawing layer, in pixels whatever the scale mode: the pixels x1 to x2 of row y,
    // both ends included (x1 may be the larger), cut to the box, in exactly that colour (a system colour
    // takes its palette colour; no fore colour stands in for a negative number). Nothing is repainted:
    // updateDrawing() shows what was written, once after a batch of spans.
    void writeSpan(int x1, int x2, int y, ColorNumber color);
    void updateDrawing();
    void print(const QString& text);  // at CurrentX, CurrentY, then moves to the next line
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = qMax(1, w); }
    int fillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
    void setFillStyle(int s) { fillStyle_ = s; }
    ColorNumber fillColor() const { return fillColor_; }
    void setFillColor(ColorNumber c) { fillColor_ = c; }
    // The drawing layer as drawn (transparent where nothing was drawn), for checks and printing.
    QImage drawing() const;
    // Colour of the point as shown (picture and drawing), in the scale mode's units.
    ColorNumber point(double x, double y) const;

protected:
    bool clickOnMouseRelease() const override { return true; }
    PictureCanvas* canvas() const;
    double toPixels(double v) const { return scaleMode_ == 3 ? v : v / 15.0; }

private:
    int scaleMode_ = 1, borderStyle_ = 1, drawWidth_ = 1, fillStyle_ = 1;
    ColorNumber fillColor_ = 0;
    double currentX_ = 0, currentY_ = 0;
    bool autoRedraw_ = true;
};

// An image control: a picture, stretched or not, that takes clicks; no border.
class Image : public PictureBox {
    Q_OBJECT
public:
    Image(Form* form, QWidget* parent, const QString& name, int index = -1);
    QWidget* childArea() const override { return nullptr; }
};

// A frame with a caption; the controls placed in it are its children.
class Frame : public Control {
    Q_OBJECT
public:
    Frame(Form* form, QWidget* parent, const QString& name, int index = -1);
    QWidget* childArea() const override { return widget(); }
    QString caption() const;
    void setCaption(const QString& c);
    QString captionText() const override { return caption(); }
    void setCaptionText(const QString& t) override { setCaption(t); }

protected:
    bool clickOnMouseRelease() const override { return true; }
};

// A 3D panel (raised or inset bevel) with a centred caption; also a container.
class Panel3D : public Control {
    Q_OBJECT
public:
    Panel3D(Form* form, QWidget* parent, const QString& name, int index = -1);
    QWidget* childArea() const override { return widget(); }
    QString caption() const { return caption_; }
    void setCaption(const QString& c);
    int bevelOuter() const { return bevelOuter_; }  // 0 none, 1 inset, 2 raised
    void setBevelOuter(int b);
    int alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre (as labels)
    void setAlignment(int a);
    QString captionText() const override { return caption_; }
    void setCaptionText(const QString& t) override { setCaption(t); }

protected:
    bool clickOnMouseRelease() const override { return true; }

private:
    QString caption_;
    int bevelOuter_ = 2, alignment_ = vbCenter;
};

// A line between two points of its container (twips); it takes no mouse events.
class Line : public Control {
    Q_OBJECT
public:
    Line(Form* form, QWidget* parent, const QString& name, int index = -1);
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setPoints(int x1, int y1, int x2, int y2);
    void setX1(int v) { setPoints(v, y1_, x2_, y2_); }
    void setY1(int v) { setPoints(x1_, v, x2_, y2_); }
    void setX2(int v) { setPoints(x1_, y1_, v, y2_); }
    void setY2(int v) { setPoints(x1_, y1_, x2_, v); }
    ColorNumber borderColor() const { return borderColor_; }
    void setBorderColor(ColorNumber c);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);

private:
    friend class LineWidget;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, borderWidth_ = 1;
    ColorNumber borderColor_ = vbWindowText;
};

// A shape: 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
class Shape : public Control {
    Q_OBJECT
public:
    Shape(Form* form, QWidget* parent, const QString& name, int index = -1);
    int shape() const { return shape_; }
    void setShape(int s);
    int fillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
    void setFillStyle(int s);
    ColorNumber fillColor() const { return fillColor_; }
    void setFillColor(ColorNumber c);
    ColorNumber borderColor() const { return borderColor_; }
    void setBorderColor(ColorNumber c);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);

private:
    friend class ShapeWidget;
    int shape_ = 0, fillStyle_ = 1, borderWidth_ = 1;
    ColorNumber fillColor_ = 0, borderColor_ = vbWindowText;
};

// A timer: fires timer() every interval milliseconds while enabled and the interval is not 0. It
// runs on real time, or on the services' own clock when they drive timers (tests).
class Timer : public Control {
    Q_OBJECT
public:
    Timer(Form* form, QWidget* parent, const QString& name, int index = -1);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms);          // restarts the count
    void setEnabled(bool e) override;  // true restarts the count
    // Timers on the services' clock: the next time (ms since the epoch) this one is due, or -1.
    qint64 dueAt() const { return fake_ && running() ? due_ : -1; }
    // Fires the timer as due at `at` and counts the next interval from there.
    void fireAt(qint64 at);
    bool running() const { return enabled() && interval_ > 0 && !stopped_; }
    void stop();  // for good: the window is being unloaded
    static QList<Timer*> all();

signals:
    void timer();

private:
    void restart();
    QTimer* qtimer_;
    int interval_ = 0;
    bool fake_ = false, stopped_ = false;
    qint64 due_ = -1;
};

// Common aliases: the 3D controls behave as the stock ones here.
using SSPanel = Panel3D;
using SSFrame = Frame;
using SSCommand = CommandButton;
using SSOption = OptionButton;
using MaskEdBox = MaskEdit;

// Strips the "&" that marks a key letter ("&&" stands for one "&").
QString withoutMnemonic(const QString& caption);

}  // namespace platform::ui
