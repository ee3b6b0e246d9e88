/*
 * Wraps Qt widgets as the toolkit's controls: labels, text and mask boxes, buttons, lists,
 * pictures, panels, lines, shapes and timers. Constructors hand a new widget to Control and
 * connect its signals, which come back out as click, change or timer. Setters store the toolkit's
 * value and push it to the widget. Where a widget also signals changes made by code, quiet_ is
 * raised around them, and lastText_, lastIndex_ or value_ hold what was last reported, so that
 * repeats can be dropped. Pictures, panels, lines and shapes paint themselves from state held by
 * the canvas or the owning control.
 */
#include "platform/ui/Controls.h"

#include "platform/fs/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Services.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace platform::ui {

// A single ampersand is dropped and a doubled one yields one: "R&&D &Save" becomes "R&D Save". The
// extra ++i steps over the second ampersand of a pair, which would otherwise be read as a new
// mark. A lone ampersand at the end of the caption disappears too.
QString withoutMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += QLatin1Char('&'), ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {
// Gives the horizontal part only; callers that need a vertical position add it with a bitwise or.
// An unknown number falls back to left.
Qt::Alignment textAlignment(int a) {
    switch (a) {
        case vbRightJustify: return Qt::AlignRight;
        case vbCenter: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}
}  // namespace

// ---------------------------------------------------------------- Label

Label::Label(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QLabel(parent), name, index) {
    // Word wrap matters to adjustSize as well: an auto-sized label may grow in height instead of
    // widening without end.
    label()->setWordWrap(true);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }
// The caption is stored as given, ampersands included, because setUseMnemonic runs it through here
// again and must be able to show either form. Any auto-sizing comes after the text, since it
// measures what the label then holds.
void Label::setCaption(const QString& c) {
    caption_ = c;
    label()->setText(useMnemonic_ ? withoutMnemonic(c) : c);
    if (autoSize_) label()->adjustSize();
}
void Label::setUseMnemonic(bool u) {
    useMnemonic_ = u;
    if (!u) label()->setTextFormat(Qt::PlainText);  // data, never markup
    setCaption(caption_);
}
void Label::setAlignment(int a) {
    alignment_ = a;
    label()->setAlignment(textAlignment(a) | Qt::AlignTop);
}
void Label::setBackStyle(int s) {
    backStyle_ = s;
    applyColors();
}
void Label::setBorderStyle(int s) {
    borderStyle_ = s;
    label()->setFrameStyle(s ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}
void Label::setAutoSize(bool a) {
    autoSize_ = a;
    if (a) label()->adjustSize();
}

// ---------------------------------------------------------------- TextBox

namespace {
// What a text box holds never carries control characters (NUL, escapes, form feeds...): they break the
// printed forms and the claim files the texts end in. A one-line box turns tabs and line breaks into
// blanks; a multi-line box keeps its line breaks and tabs.
QString sansCaracteresDeControle(const QString& t, bool multiLigne) {
    QString r;
    r.reserve(t.size());
    bool change = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        // Covers codes 0 to 31, then 127 to 159, which are DEL and the second block of control
        // codes. Accented letters start above that range and pass through.
        const bool controle = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        if (!controle) {
            r += c;
            continue;
        }
        change = true;
        // Each character is judged alone, so a CR LF pair in a one-line box becomes two blanks:
        // "a", CR, LF, "b" gives "a", two blanks, "b". A multi-line box keeps both characters.
        const bool blanc = u == '\t' || u == '\r' || u == '\n';
        if (multiLigne && blanc)
            r += c;
        else if (blanc)
            r += QLatin1Char(' ');
    }
    return change ? r : t;
}
}  // namespace

TextBox::TextBox(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QLineEdit(parent), name, index) {
    build();
}
QLineEdit* TextBox::line() const { return qobject_cast<QLineEdit*>(widget()); }
QPlainTextEdit* TextBox::plain() const { return qobject_cast<QPlainTextEdit*>(widget()); }

// Connects and configures whichever widget is current. It runs from the constructor and again
// after setMultiLine swaps the widget, because a new widget has neither the connections nor the
// stored settings; a property that must survive the swap has to be reapplied here or by
// setMultiLine.
void TextBox::build() {
    if (auto* l = line()) {
        connect(l, &QLineEdit::textEdited, this, [this] {
            if (quiet_) return;
            if (const QString brut = line()->text(), net = sansCaracteresDeControle(brut, false); net != brut) {
                // QLineEdit::setText moves the caret to the end, so its place is read first and
                // put back afterwards, held within the text, which may have become shorter.
                const int curseur = line()->cursorPosition();
                quiet_ = true;
                line()->setText(net);
                line()->setCursorPosition(qMin(curseur, int(net.size())));
                quiet_ = false;
            }
            // The comparison with lastText_ keeps an edit that cleaning undid, such as a pasted
            // escape character, from raising change.
            const QString t = text();
            if (t != lastText_) {
                lastText_ = t;
                emit change();
            }
        });
        l->setReadOnly(locked_);
        if (maxLength_ > 0) l->setMaxLength(maxLength_);
        l->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        l->setAlignment(textAlignment(alignment_) | Qt::AlignVCenter);
        l->setFrame(true);
    } else if (auto* p = plain()) {
        // Unlike textEdited, textChanged also fires for setPlainText. Without quiet_ the
        // corrections below would re-enter this handler, and setText would report its change from
        // here as well as from its own end.
        connect(p, &QPlainTextEdit::textChanged, this, [this] {
            if (quiet_) return;
            QString t = text();
            if (const QString net = sansCaracteresDeControle(t, true); net != t) {
                quiet_ = true;
                QString shown = net;
                plain()->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                plain()->moveCursor(QTextCursor::End);
                quiet_ = false;
                t = text();
            }
            // QPlainTextEdit has no length limit of its own, so the excess is cut after the edit.
            // The length is that of text(), where a line break counts as two: with a limit of 5,
            // "ab", CR LF, "cd" has 6 characters and keeps "ab", CR LF, "c". The caret goes to the
            // end.
            if (maxLength_ > 0 && t.size() > maxLength_) {
                quiet_ = true;
                plain()->setPlainText(t.left(maxLength_));
                plain()->moveCursor(QTextCursor::End);
                quiet_ = false;
                t = text();
            }
            if (t != lastText_) {
                lastText_ = t;
                emit change();
            }
        });
        p->setReadOnly(locked_);
    }
}

QString TextBox::text() const {
    if (auto* l = line()) return l->text();
    // Multi-line boxes hold their lines separated by CR LF, as the code expects.
    return plain()->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The value is cleaned and then cut to maxLength_, in that order, so that dropped characters do
// not use up the limit. The result is read back through text() before comparing, because the
// widget may hold the line breaks in another form than the caller gave. Setting the text already
// shown raises no change.
void TextBox::setText(const QString& t) {
    QString value = sansCaracteresDeControle(t, multiLine_);
    if (maxLength_ > 0 && value.size() > maxLength_) value = value.left(maxLength_);
    quiet_ = true;
    if (auto* l = line()) {
        l->setText(value);
    } else {
        QString shown = value;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain()->setPlainText(shown);
    }
    quiet_ = false;
    const QString now = text();
    if (now != lastText_) {
        lastText_ = now;
        emit change();
    }
}

// The two modes need different Qt classes, so the widget itself is replaced. The text and the
// parent are read before the swap, while the old widget is still the current one, and multiLine_
// is set before build runs. Any QLineEdit or QPlainTextEdit pointer taken earlier must not be used
// afterwards; line() and plain() look the widget up afresh.
void TextBox::setMultiLine(bool m) {
    if (m == multiLine_) return;
    const QString keep = text();
    multiLine_ = m;
    QWidget* parent = widget()->parentWidget();
    if (m)
        replaceWidget(new QPlainTextEdit(parent));
    else
        replaceWidget(new QLineEdit(parent));
    build();
    if (m) setScrollBars(scrollBars_);
    // The text is put back under quiet_ and lastText_ is left alone, so the switch does not count
    // as a change of the text.
    quiet_ = true;
    if (auto* l = line())
        l->setText(keep);
    else
        plain()->setPlainText(QString(keep).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    quiet_ = false;
}

// Bit 1 is the horizontal bar and bit 2 the vertical one, so 3 allows both; an allowed bar shows
// only when the text needs it. In one-line mode the value is merely kept, and setMultiLine applies
// it later.
void TextBox::setScrollBars(int s) {
    scrollBars_ = s;
    if (auto* p = plain()) {
        p->setHorizontalScrollBarPolicy((s & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        p->setVerticalScrollBarPolicy((s & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

void TextBox::setLocked(bool l) {
    locked_ = l;
    if (line())
        line()->setReadOnly(l);
    else
        plain()->setReadOnly(l);
}
// Zero or less means no limit, which for a QLineEdit is its default of 32767. A multi-line box
// reads maxLength_ at the next edit or setText, so text it already holds is not cut here.
void TextBox::setMaxLength(int n) {
    maxLength_ = n;
    if (line()) line()->setMaxLength(n > 0 ? n : 32767);
}
void TextBox::setPasswordChar(const QString& c) {
    passwordChar_ = c;
    if (line()) line()->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}
void TextBox::setAlignment(int a) {
    alignment_ = a;
    if (line()) line()->setAlignment(textAlignment(a) | Qt::AlignVCenter);
}
// With a selection the caret may stand at either end of it, so the start is asked for explicitly;
// without one the caret is the answer.
int TextBox::selStart() const {
    if (line()) return line()->hasSelectedText() ? line()->selectionStart() : line()->cursorPosition();
    return plain()->textCursor().selectionStart();
}
void TextBox::setSelStart(int s) {
    if (line())
        line()->setCursorPosition(s);
    else {
        QTextCursor c = plain()->textCursor();
        c.setPosition(s);
        plain()->setTextCursor(c);
    }
}
int TextBox::selLength() const {
    if (line()) return line()->selectedText().size();
    return plain()->textCursor().selectedText().size();
}
void TextBox::setSelLength(int n) {
    if (line())
        line()->setSelection(selStart(), n);
    else {
        // The caret is first collapsed to the start of the old selection, then moved on by n with
        // the anchor kept, so the new selection starts where the old one did.
        QTextCursor c = plain()->textCursor();
        c.setPosition(c.selectionStart());
        c.setPosition(c.position() + n, QTextCursor::KeepAnchor);
        plain()->setTextCursor(c);
    }
}
QString TextBox::selText() const { return line() ? line()->selectedText() : plain()->textCursor().selectedText(); }
void TextBox::setSelText(const QString& t) {
    if (line())
        line()->insert(t);
    else
        plain()->insertPlainText(t);
    // The widget's own signal may already have run its handler and brought lastText_ up to date.
    // The comparison then finds nothing new, so the insertion is reported once.
    const QString now = text();
    if (now != lastText_) {
        lastText_ = now;
        emit change();
    }
}

// ---------------------------------------------------------------- MaskEdit

QString toQtInputMask(const QString& vbMask, QChar prompt) {
    // Placeholders are turned into the Qt mask characters that permit input without requiring it,
    // so a partly filled mask remains acceptable. For example "##/##/####" with the prompt "_"
    // becomes "00/00/0000;_", where the part after the semicolon tells Qt what to show in an empty
    // place.
    QString out;
    for (int i = 0; i < vbMask.size(); ++i) {
        const QChar c = vbMask[i];
        switch (c.unicode()) {
            case '#':
            case '9': out += QLatin1Char('0'); break;
            case '?': out += QLatin1Char('a'); break;
            case 'A':
            case 'a': out += QLatin1Char('n'); break;
            case '&':
            case 'C': out += QLatin1Char('x'); break;
            case '>':
            case '<': out += c; break;
            case '\\':
                // An escaped character keeps its backslash and is copied together with it, so it
                // cannot be taken for a placeholder on the next turn. A backslash that ends the
                // mask has nothing to escape and is dropped.
                if (i + 1 < vbMask.size()) out += QLatin1Char('\\') + vbMask[++i];
                break;
            default:
                // Some characters are plain text in the incoming mask but commands in Qt's. They
                // are escaped: "H#" becomes "\H0", where a bare H would ask for a hexadecimal
                // digit.
                if (QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(c)) out += QLatin1Char('\\');
                out += c;
        }
    }
    return out + QLatin1Char(';') + prompt;
}

namespace {
// Sits in front of the line edit and moves the caret before the key reaches it; the key itself is
// never consumed. It is a child of the mask box, so it lives as long as the control.
class FirstEmptyPlaceTyping : public QObject {
public:
    explicit FirstEmptyPlaceTyping(MaskEdit* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* line = static_cast<QLineEdit*>(watched);
            const auto* k = static_cast<QKeyEvent*>(e);
            // Only keys that produce a printable character count. Arrows, Delete and Ctrl or Alt
            // shortcuts must leave the caret where the user put it.
            const bool typed = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                               !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const int empty = box_->firstEmptyPlace();
            // A selection is left alone because typing replaces it. The caret is only ever moved
            // back: with the first empty place at 3, a caret at 5 goes to 3 while one at 1 stays,
            // so that earlier characters can be corrected.
            if (typed && !line->hasSelectedText() && empty >= 0 && line->cursorPosition() > empty)
                line->setCursorPosition(empty);
        }
        return false;
    }

private:
    MaskEdit* box_;
};
}  // namespace

MaskEdit::MaskEdit(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QLineEdit(parent), name, index) {
    connect(line(), &QLineEdit::textEdited, this, [this] {
        if (quiet_) return;
        // Typed or pasted control characters are dropped, as in a text box.
        if (const QString brut = line()->text(), net = sansCaracteresDeControle(brut, false); net != brut) {
            const int curseur = line()->cursorPosition();
            quiet_ = true;
            line()->setText(net);
            // The length is read back from the widget instead of from net, because an input mask
            // can change what setText was given.
            line()->setCursorPosition(qMin(curseur, int(line()->text().size())));
            quiet_ = false;
        }
        noteChange();
    });
    // Typing goes to the first empty place when the caret stands past it (a click into the middle of
    // an empty or partly typed mask): the box is read from its start. A full mask keeps the caret where
    // it is, for a correction.
    line()->installEventFilter(new FirstEmptyPlaceTyping(this));
}
QLineEdit* MaskEdit::line() const { return static_cast<QLineEdit*>(widget()); }

// Walks the mask and the displayed text side by side and gives the display position of the first
// unfilled placeholder, or -1 when there is none or no mask or prompt is set. With "##/##" showing
// "12/_5" and the prompt "_" the answer is 3. Only placeholder positions are tested, so a literal
// that looks like the prompt is not taken for a gap.
int MaskEdit::firstEmptyPlace() const {
    if (mask_.isEmpty() || prompt_.isEmpty()) return -1;
    const QString shown = line()->displayText();
    int pos = 0;
    for (int i = 0; i < mask_.size() && pos < shown.size(); ++i) {
        const QChar m = mask_[i];
        // Case switches occupy no place in the display, so pos stays put. An escape is the
        // opposite case: two mask characters for one displayed place.
        if (m == QLatin1Char('>') || m == QLatin1Char('<')) continue;
        if (m == QLatin1Char('\\')) {
            ++i;
            ++pos;
            continue;
        }
        if (QStringLiteral("#9?Aa&C").contains(m) && shown[pos] == prompt_.at(0)) return pos;
        ++pos;
    }
    return -1;
}

// Single exit for change events. With a mask, text() includes literals and prompts, so replacing a
// prompt by a digit is a change, while a refused key leaves the text equal and stays silent.
void MaskEdit::noteChange() {
    const QString t = text();
    if (t == lastText_) return;
    lastText_ = t;
    emit change();
}

// A new mask starts empty: the former content is cleared, not refitted. Change can still follow,
// because the displayed text may differ; going from an empty unmasked box to "##/##" with the
// prompt "_" changes text() from nothing to "__/__".
void MaskEdit::setMask(const QString& m) {
    mask_ = m;
    quiet_ = true;
    line()->setInputMask(m.isEmpty() ? QString() : toQtInputMask(m, prompt_.isEmpty() ? QChar(' ') : prompt_[0]));
    line()->setText(QString());
    quiet_ = false;
    noteChange();
}

void MaskEdit::setPromptChar(const QString& c) {
    prompt_ = c.left(1);
    if (!mask_.isEmpty()) {
        const QString keep = clipText();
        setMask(mask_);
        setText(keep);
    }
}

// displayText is used under a mask because QLineEdit::text leaves out the blanks, whereas callers
// here get the text as it looks on screen. clipText gives the bare input instead.
QString MaskEdit::text() const { return mask_.isEmpty() ? line()->text() : line()->displayText(); }

void MaskEdit::setText(const QString& texte) {
    const QString t = sansCaracteresDeControle(texte, false);
    quiet_ = true;
    if (mask_.isEmpty() || prompt_.isEmpty()) {
        line()->setText(t);
    } else {
        // Prompt characters stand for empty places.
        QString v = t;
        v.replace(prompt_[0], QLatin1Char(' '));
        line()->setText(v);
    }
    quiet_ = false;
    noteChange();
}

// Keeps only what stands in placeholder positions, without literals or prompts: "##/##/####"
// showing "12/03/____" gives "1203". Gaps close up, so the result alone does not tell which places
// were empty. The walk must treat case switches and escapes as firstEmptyPlace does, or mask and
// display drift apart.
QString MaskEdit::clipText() const {
    if (mask_.isEmpty()) return line()->text();
    const QString shown = line()->displayText();
    QString out;
    int pos = 0;
    for (int i = 0; i < mask_.size() && pos < shown.size(); ++i) {
        const QChar m = mask_[i];
        if (m == QLatin1Char('>') || m == QLatin1Char('<')) continue;
        if (m == QLatin1Char('\\')) {
            ++i;
            ++pos;
            continue;
        }
        const bool placeholder = QStringLiteral("#9?Aa&C").contains(m);
        if (placeholder && shown[pos] != prompt_.at(0)) out += shown[pos];
        ++pos;
    }
    return out;
}

// Under a mask the length is the number of displayed places, literals included, and setMaxLength
// has no effect, since the mask fixes it.
int MaskEdit::maxLength() const { return mask_.isEmpty() ? line()->maxLength() : int(line()->displayText().size()); }
void MaskEdit::setMaxLength(int n) {
    if (mask_.isEmpty()) line()->setMaxLength(n > 0 ? n : 32767);
}
int MaskEdit::selStart() const {
    return line()->hasSelectedText() ? line()->selectionStart() : line()->cursorPosition();
}
void MaskEdit::setSelStart(int s) { line()->setCursorPosition(s); }
int MaskEdit::selLength() const { return int(line()->selectedText().size()); }
void MaskEdit::setSelLength(int n) { line()->setSelection(selStart(), n); }

// ---------------------------------------------------------------- CheckBox

namespace {
// A check box that the user only switches between checked and unchecked.
class TwoStateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};
}  // namespace

CheckBox::CheckBox(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new TwoStateCheckBox(parent), name, index) {
    // Reports the user's switches. Qt's state is turned into 0 unchecked, 1 checked or 2 grey, and
    // value_ is set before the event so that a handler reads the new value.
    connect(box(), &QCheckBox::stateChanged, this, [this](int state) {
        if (quiet_) return;
        const int v = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        if (v == value_) return;
        value_ = v;
        emit click();
    });
}
QCheckBox* CheckBox::box() const { return static_cast<QCheckBox*>(widget()); }
// Numbers outside 0 to 2 count as true, so -1 becomes 1. A change made by code raises click like
// one made by the user, but once: quiet_ silences the widget's signal and the emit at the end does
// the reporting. Setting the present value does nothing.
void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) v = v ? 1 : 0;
    if (v == value_) return;
    value_ = v;
    quiet_ = true;
    box()->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    quiet_ = false;
    emit click();
}
QString CheckBox::caption() const { return box()->text(); }
void CheckBox::setCaption(const QString& c) { box()->setText(c); }

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QRadioButton(parent), name, index) {
    radio()->setAutoExclusive(true);
    // The clicked signal comes from the user's action and not from setChecked, which is why
    // setValue raises click itself.
    connect(radio(), &QRadioButton::clicked, this, [this] { raiseClick(); });
}
QRadioButton* OptionButton::radio() const { return static_cast<QRadioButton*>(widget()); }
bool OptionButton::value() const { return radio()->isChecked(); }
// Choosing the button raises click, clearing it does not. The buttons that Qt clears in the same
// group raise none either, since setChecked emits no clicked for them.
void OptionButton::setValue(bool v) {
    if (v == value()) return;
    if (!v) {
        // Qt keeps one button of an exclusive group checked; clearing one takes the group apart.
        radio()->setAutoExclusive(false);
        radio()->setChecked(false);
        radio()->setAutoExclusive(true);
        return;
    }
    radio()->setChecked(true);
    emit click();
}
QString OptionButton::caption() const { return radio()->text(); }
void OptionButton::setCaption(const QString& c) { radio()->setText(c); }

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QPushButton(parent), name, index) {
    // Inside a dialog a push button is auto-default unless told otherwise and can take the Enter
    // key. With this off, that role comes from setDefault alone.
    button()->setAutoDefault(false);
    connect(button(), &QPushButton::clicked, this, [this] { raiseClick(); });
}
QPushButton* CommandButton::button() const { return static_cast<QPushButton*>(widget()); }
QString CommandButton::caption() const { return button()->text(); }
void CommandButton::setCaption(const QString& c) { button()->setText(c); }
void CommandButton::setDefault(bool d) {
    default_ = d;
    button()->setDefault(d);
}
// Setting true acts as a press from code and is ignored on a disabled button. No state is kept,
// and false does nothing.
void CommandButton::setValue(bool v) {
    if (v && enabled()) emit click();
}
// An empty path removes the picture and succeeds. A file that does not load returns false before
// anything is touched, so the former icon stays. The icon size is limited to the button's size at
// this moment: a 64 by 64 picture on a 40 by 25 button gets 40 by 25, and a later resize does not
// recompute it.
bool CommandButton::setPicture(const QString& windowsPath) {
    if (windowsPath.isEmpty()) {
        button()->setIcon(QIcon());
        return true;
    }
    QPixmap pm;
    if (!pm.load(platform::fs::nativePath(windowsPath))) return false;
    button()->setIcon(QIcon(pm));
    button()->setIconSize(pm.size().boundedTo(button()->size()));
    return true;
}

// ---------------------------------------------------------------- lists

namespace {
// The place of a new item in a sorted list: after the items that sort before it or equal to it,
// comparing case-blind in the French order.
template <class Get>
int sortedPosition(int count, Get get, const QString& text) {
    // Binary search, so the items must already be in this order; otherwise the place found means
    // nothing. Adding "BRAS" to "Bras", "bras", "Dos" probes item 1, which is equal, so lo becomes
    // 2, then item 2, which sorts after, so the answer is 2, behind its equals.
    const QString key = text.toLower();
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::localeAwareCompare(get(mid).toLower(), key) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
}  // namespace

// A valid index wins even in a sorted list; sorting decides only when the index is negative or
// beyond the end. An index equal to the count is valid and appends. newIndex_ then holds the place
// used, until a later addition or clear.
void ListControl::addItem(const QString& text, int index) {
    int at = index;
    if (at < 0 || at > listCount())
        at = sorted_ ? sortedPosition(
                           listCount(), [this](int i) { return list(i); }, text)
                     : listCount();
    insertItem(at, text);
    newIndex_ = at;
}

ComboBox::ComboBox(Form* form, QWidget* parent, const QString& name, int index)
    : ListControl(form, new QComboBox(parent), name, index) {
    combo()->setEditable(true);
    // Otherwise Qt would add the typed text to the list when the user presses Enter.
    combo()->setInsertPolicy(QComboBox::NoInsert);
    combo()->setMaxVisibleItems(12);
    connect(combo(), &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index already recorded in lastIndex_ is not reported again. Methods that move the
        // index under quiet_ must therefore update lastIndex_ themselves, or the user's next
        // choice could be missed or misreported.
        if (quiet_ || i == lastIndex_) return;
        lastIndex_ = i;
        lastText_ = text();
        emit click();
    });
    connect(combo(), &QComboBox::editTextChanged, this, [this](const QString& brut) {
        if (quiet_) return;
        // Typed or pasted control characters are dropped, as in a text box.
        const QString t = sansCaracteresDeControle(brut, false);
        if (t != brut) {
            QLineEdit* edition = combo()->lineEdit();
            const int curseur = edition ? edition->cursorPosition() : 0;
            quiet_ = true;
            combo()->setEditText(t);
            if (edition) edition->setCursorPosition(qMin(curseur, int(t.size())));
            quiet_ = false;
        }
        if (t == lastText_) return;
        lastText_ = t;
        emit change();
    });
}
QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

// Style 2 is a pure list whose text can only be one of its items; the other styles have an edit
// field. Changing the mode can disturb the shown text, so it is saved first and put back where
// there is a field to hold it, without events.
void ComboBox::setStyle(int s) {
    style_ = s;
    quiet_ = true;
    const QString keep = text();
    combo()->setEditable(s != 2);
    if (s != 2) combo()->setEditText(keep);
    quiet_ = false;
}
QString ComboBox::text() const {
    if (combo()->isEditable()) return combo()->currentText();
    return combo()->currentIndex() >= 0 ? combo()->itemText(combo()->currentIndex()) : QString();
}
// In style 2 the text selects the first item that equals it regardless of case, and the result is
// false when there is none; empty text is accepted only while nothing is selected. The other
// styles accept any text and return true.
bool ComboBox::setText(const QString& texte) {
    const QString t = sansCaracteresDeControle(texte, false);
    if (style_ == 2) {
        for (int i = 0; i < listCount(); ++i)
            if (list(i).compare(t, Qt::CaseInsensitive) == 0) {
                setListIndex(i);
                return true;
            }
        return t.isEmpty() && listIndex() < 0;
    }
    quiet_ = true;
    // The index follows the text when a whole item matches, ignoring case, and is cleared
    // otherwise. The edit text is written last because moving the index overwrites it: with an
    // item "Paris", setting "paris" selects that item yet still reads "paris". This path raises
    // change but no click.
    const int match = combo()->findText(t, Qt::MatchFixedString);
    if (match >= 0 && match != combo()->currentIndex()) {
        combo()->setCurrentIndex(match);
        lastIndex_ = match;
    } else if (match < 0 && combo()->currentIndex() >= 0) {
        combo()->setCurrentIndex(-1);
        lastIndex_ = -1;
    }
    combo()->setEditText(t);
    quiet_ = false;
    if (t != lastText_) {
        lastText_ = t;
        emit change();
    }
    return true;
}
void ComboBox::setLocked(bool l) {
    locked_ = l;
    if (combo()->lineEdit()) combo()->lineEdit()->setReadOnly(l);
    combo()->setFocusPolicy(l ? Qt::NoFocus : Qt::StrongFocus);
}
int ComboBox::listCount() const { return combo()->count(); }
QString ComboBox::list(int i) const { return combo()->itemText(i); }
void ComboBox::setList(int i, const QString& t) {
    if (i >= 0 && i < listCount()) combo()->setItemText(i, t);
}
qint64 ComboBox::itemData(int i) const { return combo()->itemData(i).toLongLong(); }
void ComboBox::setItemData(int i, qint64 v) {
    if (i >= 0 && i < listCount()) combo()->setItemData(i, v);
}
int ComboBox::listIndex() const { return combo()->currentIndex(); }
// Out-of-range numbers and the present index are ignored without an event; -1 clears the
// selection. State is recorded before the emits, so a click handler already sees the new index and
// text. Change follows click, and only if the text differs and the box has an edit field.
void ComboBox::setListIndex(int i) {
    if (i < -1 || i >= listCount() || i == combo()->currentIndex()) return;
    quiet_ = true;
    combo()->setCurrentIndex(i);
    quiet_ = false;
    lastIndex_ = i;
    const QString t = text();
    const bool textChanged = t != lastText_;
    lastText_ = t;
    emit click();
    if (textChanged && style_ != 2) emit change();
}
void ComboBox::insertItem(int i, const QString& t) {
    quiet_ = true;
    // Qt selects the first item put into an empty combo box and shifts the index for items
    // inserted above the selection. Both are settled here without events: with item 2 selected,
    // inserting at 1 must leave 3 selected, and with nothing selected the index returns to -1.
    // Since that clears the edit field, the typed text is written back.
    const int before = combo()->currentIndex();
    const QString keep = combo()->isEditable() ? combo()->currentText() : QString();
    combo()->insertItem(i, t);
    // Adding an item never selects it.
    const int want = before >= i ? before + 1 : before;
    if (before < 0) {
        combo()->setCurrentIndex(-1);
        if (combo()->isEditable()) combo()->setEditText(keep);
    } else if (combo()->currentIndex() != want) {
        combo()->setCurrentIndex(want);
    }
    lastIndex_ = combo()->currentIndex();
    quiet_ = false;
}
void ComboBox::removeItem(int i) {
    if (i < 0 || i >= listCount()) return;
    quiet_ = true;
    const int before = combo()->currentIndex();
    const QString keep = text();
    combo()->removeItem(i);
    // Qt would move the selection to a neighbour when the selected item goes. Here it is cleared
    // instead, and an edit field keeps its text. When an item above the selection goes, Qt lowers
    // the index itself, and lastIndex_ is read back from it.
    if (before == i) {
        combo()->setCurrentIndex(-1);
        if (combo()->isEditable()) combo()->setEditText(style_ == 2 ? QString() : keep);
    }
    lastIndex_ = combo()->currentIndex();
    quiet_ = false;
}
// Empties the list but keeps what stands in the edit field, and raises neither click nor change.
void ComboBox::clear() {
    quiet_ = true;
    const QString keep = text();
    combo()->clear();
    if (combo()->isEditable()) combo()->setEditText(keep);
    lastIndex_ = -1;
    quiet_ = false;
    newIndex_ = -1;
}

ListBox::ListBox(Form* form, QWidget* parent, const QString& name, int index)
    : ListControl(form, new QListWidget(parent), name, index) {
    connect(listWidget(), &QListWidget::currentRowChanged, this, [this] {
        if (!quiet_) emit click();
    });
    // In a multi-select list, clicking the row that is already current switches its selection
    // without changing the current row, so currentRowChanged alone would miss it.
    connect(listWidget(), &QListWidget::itemClicked, this, [this] {
        if (!quiet_ && multiSelect_) emit click();
    });
}
QListWidget* ListBox::listWidget() const { return static_cast<QListWidget*>(widget()); }
int ListBox::listCount() const { return listWidget()->count(); }
QString ListBox::list(int i) const {
    auto* it = listWidget()->item(i);
    return it ? it->text() : QString();
}
void ListBox::setList(int i, const QString& t) {
    if (auto* it = listWidget()->item(i)) it->setText(t);
}
qint64 ListBox::itemData(int i) const {
    auto* it = listWidget()->item(i);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}
void ListBox::setItemData(int i, qint64 v) {
    if (auto* it = listWidget()->item(i)) it->setData(Qt::UserRole, v);
}
int ListBox::listIndex() const { return listWidget()->currentRow(); }
// Passing the row that is already current raises no click, because the widget reports only a
// change of row. The explicit selection below is for single-select lists; with several selectable
// rows the current row and the selected ones are separate matters.
void ListBox::setListIndex(int i) {
    if (i < -1 || i >= listCount()) return;
    listWidget()->setCurrentRow(i);  // Click comes from currentRowChanged
    if (i >= 0 && !multiSelect_) listWidget()->item(i)->setSelected(true);
}
QString ListBox::text() const { return list(listIndex()); }
void ListBox::insertItem(int i, const QString& t) {
    quiet_ = true;
    const int before = listWidget()->currentRow();
    listWidget()->insertItem(i, t);
    if (before < 0) listWidget()->setCurrentRow(-1);
    quiet_ = false;
}
void ListBox::removeItem(int i) {
    if (i < 0 || i >= listCount()) return;
    quiet_ = true;
    // takeItem hands ownership to the caller, so the item has to be deleted here. quiet_ hides the
    // current row moving to a neighbour, which is not a choice by the user.
    delete listWidget()->takeItem(i);
    quiet_ = false;
}
void ListBox::clear() {
    quiet_ = true;
    listWidget()->clear();
    quiet_ = false;
    newIndex_ = -1;
}
void ListBox::setMultiSelect(int m) {
    multiSelect_ = m;
    listWidget()->setSelectionMode(m == 1   ? QAbstractItemView::MultiSelection
                                   : m == 2 ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
}
bool ListBox::selected(int i) const {
    auto* it = listWidget()->item(i);
    return it && it->isSelected();
}
void ListBox::setSelected(int i, bool s) {
    if (auto* it = listWidget()->item(i)) it->setSelected(s);
}
int ListBox::selCount() const { return int(listWidget()->selectedItems().size()); }
// Found by asking which row lies under the top left corner of the visible area; an empty list
// gives 0.
int ListBox::topIndex() const {
    const QModelIndex idx = listWidget()->indexAt(QPoint(1, 1));
    return idx.isValid() ? idx.row() : 0;
}
void ListBox::setTopIndex(int i) {
    if (auto* it = listWidget()->item(i)) listWidget()->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

// ---------------------------------------------------------------- PictureBox

class PictureCanvas : public QFrame {
public:
    using QFrame::QFrame;
    QImage picture;
    QImage layer;
    bool stretch = false;

    QImage& drawingLayer() {
        // The layer takes the larger of old and new size in each direction, so drawings survive a
        // shrinking box: a layer of 80 by 60 on a canvas of 100 by 50 becomes 100 by 60. At least
        // one pixel is kept, because QPainter cannot paint on an empty image. Users of the layer
        // must allow for it being larger than the canvas.
        const QSize want = size().expandedTo(QSize(1, 1));
        if (layer.size() != want) {
            QImage grown(want.expandedTo(layer.size()), QImage::Format_ARGB32_Premultiplied);
            grown.fill(Qt::transparent);
            if (!layer.isNull()) {
                QPainter p(&grown);
                p.drawImage(0, 0, layer);
            }
            layer = grown;
        }
        return layer;
    }
    // Builds what point reads: background, picture, then drawing, in the same order as paintEvent
    // but without the frame. Where the widget does not fill its background, white stands in for
    // it.
    QImage composed() const {
        QImage out(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        out.fill(autoFillBackground() ? palette().color(QPalette::Window) : QColor(Qt::white));
        QPainter p(&out);
        if (!picture.isNull()) {
            if (stretch)
                p.drawImage(out.rect(), picture);
            else
                p.drawImage(0, 0, picture);
        }
        if (!layer.isNull()) p.drawImage(0, 0, layer);
        return out;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter p(this);
        if (!picture.isNull()) {
            if (stretch)
                p.drawImage(rect(), picture);
            else
                p.drawImage(0, 0, picture);
        }
        if (!layer.isNull()) p.drawImage(0, 0, layer);
    }
};

PictureBox::PictureBox(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new PictureCanvas(parent), name, index) {
    setBorderStyle(1);
}
PictureCanvas* PictureBox::canvas() const { return static_cast<PictureCanvas*>(widget()); }

// On failure the present picture stays in place, because the new image is handed on only after
// loadPicture has succeeded.
bool PictureBox::setPicture(const QString& windowsPath) {
    QImage img;
    if (!loadPicture(windowsPath, &img)) return false;
    setPicture(img);
    return true;
}
void PictureBox::setPicture(const QImage& image) {
    canvas()->picture = image;
    canvas()->update();
}
QImage PictureBox::picture() const { return canvas()->picture; }
bool PictureBox::hasPicture() const { return !canvas()->picture.isNull(); }
bool PictureBox::stretch() const { return canvas()->stretch; }
void PictureBox::setStretch(bool s) {
    canvas()->stretch = s;
    canvas()->update();
}
// Scale mode 3 measures in pixels, any other value in twips.
double PictureBox::scaleWidth() const { return scaleMode_ == 3 ? canvas()->width() : pixelsToTwips(canvas()->width()); }
double PictureBox::scaleHeight() const {
    return scaleMode_ == 3 ? canvas()->height() : pixelsToTwips(canvas()->height());
}
void PictureBox::setBorderStyle(int s) {
    borderStyle_ = s;
    canvas()->setFrameStyle(s ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

// Clears the drawing only; the loaded picture stays. The current position returns to the origin,
// so the next print starts at the top left.
void PictureBox::cls() {
    canvas()->drawingLayer().fill(Qt::transparent);
    currentX_ = currentY_ = 0;
    canvas()->update();
}

// A negative colour stands for the foreground colour. With box set, the points are opposite
// corners in any order, which normalized sorts out. A filled box uses the line colour throughout;
// an unfilled one is first painted with fillColor_ when fillStyle_ is 0, then outlined on top. The
// second point becomes the current position.
void PictureBox::line(double x1, double y1, double x2, double y2, ColorNumber color, bool box, bool filled) {
    QImage& layer = canvas()->drawingLayer();
    QPainter p(&layer);
    const QColor c = toQColor(color < 0 ? foreColor() : color);
    p.setPen(QPen(c, drawWidth_));
    const QPointF a(toPixels(x1), toPixels(y1)), b(toPixels(x2), toPixels(y2));
    if (box) {
        const QRectF r = QRectF(a, b).normalized();
        if (filled)
            p.fillRect(r, c);
        else {
            if (fillStyle_ == 0) p.fillRect(r, toQColor(fillColor_));
            p.drawRect(r);
        }
    } else {
        p.drawLine(a, b);
    }
    currentX_ = x2;
    currentY_ = y2;
    canvas()->update();
}

void PictureBox::pset(double x, double y, ColorNumber color) {
    QImage& layer = canvas()->drawingLayer();
    QPainter p(&layer);
    const QColor c = toQColor(color < 0 ? foreColor() : color);
    // A thin point is one exact pixel, tested against the layer because setPixelColor needs a
    // valid position. Wider points are dots whose diameter is drawWidth_.
    if (drawWidth_ <= 1) {
        const QPoint pt(int(toPixels(x)), int(toPixels(y)));
        if (layer.rect().contains(pt)) layer.setPixelColor(pt, c);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(toPixels(x), toPixels(y)), drawWidth_ / 2.0, drawWidth_ / 2.0);
    }
    currentX_ = x;
    currentY_ = y;
    canvas()->update();
}

void PictureBox::circle(double x, double y, double radius, ColorNumber color) {
    QImage& layer = canvas()->drawingLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(color < 0 ? foreColor() : color), drawWidth_));
    // Fill style 0 is solid and other values leave the inside open. The current position moves to
    // the centre, not to the rim.
    p.setBrush(fillStyle_ == 0 ? QBrush(toQColor(fillColor_)) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(toPixels(x), toPixels(y)), toPixels(radius), toPixels(radius));
    currentX_ = x;
    currentY_ = y;
    canvas()->update();
}

void PictureBox::print(const QString& text) {
    QImage& layer = canvas()->drawingLayer();
    QPainter p(&layer);
    p.setFont(canvas()->font());
    p.setPen(toQColor(foreColor()));
    const QFontMetrics fm(canvas()->font());
    // drawText places the baseline, while the current position is the top of the line, hence the
    // ascent. Afterwards x returns to 0 and y moves down one line in the scale's own unit: in
    // pixel mode with a 13-pixel font, from 0 to 13. Empty text advances a line too.
    p.drawText(QPointF(toPixels(currentX_), toPixels(currentY_) + fm.ascent()), text);
    currentX_ = 0;
    currentY_ += scaleMode_ == 3 ? fm.height() : pixelsToTwips(fm.height());
    canvas()->update();
}

// Fills one row quickly, in canvas pixels whatever the scale mode, with both ends included. Ends
// may come in either order and are clipped: on a canvas 100 wide, -5 to 120 becomes 0 to 99. It
// does not ask for a repaint, so that many rows can be written first; call updateDrawing once they
// are done. The colour must be given, as a negative one is not replaced here.
void PictureBox::writeSpan(int x1, int x2, int y, ColorNumber color) {
    QImage& layer = canvas()->drawingLayer();
    if (x1 > x2) std::swap(x1, x2);
    if (y < 0 || y >= std::min(canvas()->height(), layer.height())) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, std::min(canvas()->width(), layer.width()) - 1);
    if (x1 > x2) return;
    // The layer stores premultiplied colours. At full opacity these equal the plain values, so the
    // pixel can be written as it is.
    const QRgb pixel = toQColor(color).rgb() | 0xFF000000u;
    QRgb* ligne = reinterpret_cast<QRgb*>(layer.scanLine(y));
    std::fill(ligne + x1, ligne + x2 + 1, pixel);
}

void PictureBox::updateDrawing() { canvas()->update(); }

QImage PictureBox::drawing() const { return canvas()->layer; }

// Gives -1 outside the canvas. Each call composes the whole canvas anew to read a single pixel,
// which is costly inside a loop.
ColorNumber PictureBox::point(double x, double y) const {
    const QImage img = canvas()->composed();
    const QPoint pt(int(toPixels(x)), int(toPixels(y)));
    if (!img.rect().contains(pt)) return -1;
    return fromQColor(img.pixelColor(pt));
}

Image::Image(Form* form, QWidget* parent, const QString& name, int index) : PictureBox(form, parent, name, index) {
    setBorderStyle(0);
}

// ---------------------------------------------------------------- Frame, Panel3D

Frame::Frame(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QGroupBox(parent), name, index) {}
QString Frame::caption() const { return static_cast<QGroupBox*>(widget())->title(); }
void Frame::setCaption(const QString& c) { static_cast<QGroupBox*>(widget())->setTitle(c); }

namespace {
// Draws the caption over the frame, reading text and alignment from the panel at paint time; the
// panel's setters therefore only need to ask for an update. Ampersand marks are removed by hand,
// because drawText would otherwise print them.
class PanelWidget : public QFrame {
public:
    PanelWidget(QWidget* parent, Panel3D* owner) : QFrame(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        if (owner_->caption().isEmpty()) return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const int a = owner_->alignment();
        const Qt::Alignment al = (a == vbRightJustify ? Qt::AlignRight
                                  : a == vbCenter     ? Qt::AlignHCenter
                                                      : Qt::AlignLeft);
        p.drawText(contentsRect().adjusted(2, 0, -2, 0), int(al | Qt::AlignVCenter | Qt::TextWordWrap),
                   withoutMnemonic(owner_->caption()));
    }

private:
    Panel3D* owner_;
};
}  // namespace

// The widget receives this before the panel is fully built. That works because its constructor
// merely stores the pointer and uses it when painting; it must not call the panel any earlier.
Panel3D::Panel3D(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new PanelWidget(parent, this), name, index) {
    setBevelOuter(2);
}
void Panel3D::setCaption(const QString& c) {
    caption_ = c;
    widget()->update();
}
void Panel3D::setBevelOuter(int b) {
    bevelOuter_ = b;
    auto* f = static_cast<QFrame*>(widget());
    // 0 is no bevel, 1 is sunken, and any other value is raised.
    f->setFrameStyle(b == 0 ? QFrame::NoFrame : (QFrame::Panel | (b == 1 ? QFrame::Sunken : QFrame::Raised)));
}
void Panel3D::setAlignment(int a) {
    alignment_ = a;
    widget()->update();
}

// ---------------------------------------------------------------- Line, Shape

class LineWidget : public QWidget {
public:
    LineWidget(QWidget* parent, Line* owner) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(toQColor(owner_->borderColor_), owner_->borderWidth_));
        const QPoint origin = pos();
        p.drawLine(QPointF(twipsToPixels(owner_->x1_) - origin.x(), twipsToPixels(owner_->y1_) - origin.y()),
                   QPointF(twipsToPixels(owner_->x2_) - origin.x(), twipsToPixels(owner_->y2_) - origin.y()));
    }

private:
    Line* owner_;
};

Line::Line(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new LineWidget(parent, this), name, index) {}
void Line::setPoints(int a, int b, int c, int d) {
    x1_ = a;
    y1_ = b;
    x2_ = c;
    y2_ = d;
    // The margin leaves room for the pen, since a horizontal or vertical line has almost no extent
    // across its direction. A width of 2 adds 3 pixels on each side. The smaller and larger
    // coordinates are sorted out because the line may run either way.
    const int margin = borderWidth_ + 1;
    const QRect r = QRect(QPoint(twipsToPixels(qMin(a, c)), twipsToPixels(qMin(b, d))),
                          QPoint(twipsToPixels(qMax(a, c)), twipsToPixels(qMax(b, d))))
                        .adjusted(-margin, -margin, margin, margin);
    widget()->setGeometry(r);
    widget()->update();
}
void Line::setBorderColor(ColorNumber c) {
    borderColor_ = c;
    widget()->update();
}
void Line::setBorderWidth(int w) {
    borderWidth_ = qMax(1, w);
    // The margin depends on the width, so the geometry has to be computed again; a repaint alone
    // would clip a thicker line.
    setPoints(x1_, y1_, x2_, y2_);
}

// Paints the figure chosen by the owner's number: 2 and 3 are ellipses, 4 and 5 rounded
// rectangles, others plain rectangles. The odd numbers 1, 3 and 5 are the equal-sided forms.
class ShapeWidget : public QWidget {
public:
    ShapeWidget(QWidget* parent, Shape* owner) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = owner_->borderWidth_;
        p.setPen(QPen(toQColor(owner_->borderColor_), w));
        p.setBrush(owner_->fillStyle_ == 0 ? QBrush(toQColor(owner_->fillColor_)) : QBrush(Qt::NoBrush));
        // Half the pen falls outside the path, so the rectangle is drawn in by that much to keep
        // the border inside the widget.
        QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0 - 0.5, -w / 2.0 - 0.5);
        const int s = owner_->shape_;
        if (s == 1 || s == 3 || s == 5) {
            // The largest centred square that fits. On a widget of 100 by 60 with a border of 1,
            // the rectangle is 98.5 by 58.5, so number 3 draws a circle 58.5 across.
            const double side = qMin(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        if (s == 2 || s == 3)
            p.drawEllipse(r);
        else if (s == 4 || s == 5)
            p.drawRoundedRect(r, r.width() / 8, r.height() / 8);
        else
            p.drawRect(r);
    }

private:
    Shape* owner_;
};

Shape::Shape(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new ShapeWidget(parent, this), name, index) {}
void Shape::setShape(int s) {
    shape_ = s;
    widget()->update();
}
void Shape::setFillStyle(int s) {
    fillStyle_ = s;
    widget()->update();
}
void Shape::setFillColor(ColorNumber c) {
    fillColor_ = c;
    widget()->update();
}
void Shape::setBorderColor(ColorNumber c) {
    borderColor_ = c;
    widget()->update();
}
void Shape::setBorderWidth(int w) {
    // At least 1, because Qt draws a pen of width 0 as a one-pixel line anyway. Unlike a line, a
    // shape keeps its geometry and only needs repainting.
    borderWidth_ = qMax(1, w);
    widget()->update();
}

// ---------------------------------------------------------------- Timer

namespace {
// The list is created on first use, so it exists whenever the first timer is made. It holds plain
// pointers and owns nothing; the constructor and destructor of Timer keep it exact.
QList<Timer*>& liveTimers() {
    static QList<Timer*> timers;
    return timers;
}
}  // namespace

Timer::Timer(Form* form, QWidget*, const QString& name, int index)
    : Control(form, nullptr, name, index), qtimer_(new QTimer(this)) {
    // The state is checked again when the timeout arrives, so one that comes after the control
    // ceased to run raises no event.
    connect(qtimer_, &QTimer::timeout, this, [this] {
        if (running()) emit timer();
    });
    liveTimers().append(this);
}
Timer::~Timer() { liveTimers().removeAll(this); }
// Returns a copy, so timers may be created or destroyed while a caller walks through it. A timer
// destroyed meanwhile still has its pointer in that copy and must not be used.
QList<Timer*> Timer::all() { return liveTimers(); }

void Timer::setInterval(int ms) {
    interval_ = qMax(0, ms);
    restart();
}
// Enabling starts a full new interval and disabling stops the clock. The base class must store the
// flag first, because restart consults running().
void Timer::setEnabled(bool e) {
    Control::setEnabled(e);
    restart();
}
void Timer::stop() {
    stopped_ = true;
    qtimer_->stop();
}
// Ends whatever was pending, then starts a whole interval if the timer should run. When the
// services keep their own clock, no QTimer is started: due_ records the moment in milliseconds and
// fireAt has to be called from outside.
void Timer::restart() {
    qtimer_->stop();
    fake_ = false;
    if (!running()) return;
    if (services().timersOnOwnClock()) {
        fake_ = true;
        due_ = services().now().toMSecsSinceEpoch() + interval_;
    } else {
        qtimer_->start(interval_);
    }
}
void Timer::fireAt(qint64 at) {
    // The next moment is counted from the given time, not from when the handler ends: an interval
    // of 500 fired at 10000 is due again at 10500. It is set before the event, so a handler that
    // changes the interval or restarts the timer has the last word.
    due_ = at + interval_;
    emit timer();
}

}  // namespace platform::ui
