/*
 * Answers the program's requests to the desktop with Qt: message boxes, file and colour choosers,
 * program starts, simulated keys, screen measures and the clipboard. On the offscreen platform the
 * dialogs do not open and return a fixed answer instead, so a run without a user never blocks on
 * them. Message boxes and their unattended answers share the same button table and default index,
 * which keeps the two consistent. Paths and filters written in Windows form are converted before
 * they reach Qt, and simulated text is first parsed into keystrokes, then sent one by one to the
 * focused widget.
 */
#include "platform/ui/QtServices.h"

#include "platform/core/Trace.h"
#include "platform/fs/Paths.h"

#include <QApplication>
#include <QColorDialog>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform::ui {

namespace {

bool headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// Buttons of each style, in order, with their answers.
std::vector<std::pair<QString, int>> buttonsOf(int style) {
    // The low three bits of the style choose the buttons; the other bits carry the icon and the
    // default button. An unlisted value gives a box with OK only.
    switch (style & 7) {
        case vbOKCancel: return {{QStringLiteral("OK"), vbOK}, {QStringLiteral("Annuler"), vbCancel}};
        case vbAbortRetryIgnore:
            return {{QStringLiteral("Abandonner"), vbAbort},
                    {QStringLiteral("Réessayer"), vbRetry},
                    {QStringLiteral("Ignorer"), vbIgnore}};
        case vbYesNoCancel:
            return {
                {QStringLiteral("Oui"), vbYes}, {QStringLiteral("Non"), vbNo}, {QStringLiteral("Annuler"), vbCancel}};
        case vbYesNo: return {{QStringLiteral("Oui"), vbYes}, {QStringLiteral("Non"), vbNo}};
        case vbRetryCancel: return {{QStringLiteral("Réessayer"), vbRetry}, {QStringLiteral("Annuler"), vbCancel}};
        default: return {{QStringLiteral("OK"), vbOK}};
    }
}

int defaultIndex(int style, int count) {
    // A default button the box does not have falls back to the first one: asking for the third on
    // a Yes/No box gives index 2 with count 2, hence 0, which is Yes.
    int i = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return i < count ? i : 0;
}

}  // namespace

// Goes through the same table and index as the visible box, so a Yes/No style whose default is the
// second button answers vbNo here too.
int defaultAnswer(int style) {
    const auto b = buttonsOf(style);
    return b[std::size_t(defaultIndex(style, int(b.size())))].second;
}

QString toQtFilter(const QString& filter) {
    // Text without a bar is not a list of pairs and is passed on unchanged.
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts go in pairs of description and patterns: "Images|*.bmp;*.jpg" becomes "Images (*.bmp
    // *.jpg)". A description that already has a parenthesis is kept as written, and Qt then reads
    // the patterns from it. A last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (desc.contains(QLatin1Char('(')) ? desc : desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

QString nativeIfWindowsPath(const QString& text) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (text.isEmpty()) return text;
    // Only a drive letter or a backslash marks a Windows path; "/home/x" or a bare program name
    // comes back unchanged.
    if (drive.match(text).hasMatch() || text.contains(QLatin1Char('\\'))) return platform::fs::nativePath(text);
    return text;
}

QtServices::QtServices(const QString& appTitle) : title_(appTitle) {}

int QtServices::msgBox(const QString& text, int style, const QString& title) {
    const BoxOpen ouverte(*this);
    const auto buttons = buttonsOf(style);
    // QMessageBox needs a QApplication, so a console program, or one with no application object
    // yet, also takes this path: the text goes to stderr and the style's default answer is
    // returned.
    if (headless() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return defaultAnswer(style);
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(text);
    // These bits hold a single icon number rather than separate flags, so they are masked and
    // compared as a whole.
    switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    std::vector<QPushButton*> made;
    for (const auto& [caption, answer] : buttons) {
        // The role only lets Qt arrange the buttons in the desktop's usual order; the answer is
        // found later from the button pointer, so several buttons may share a role.
        const auto role = answer == vbCancel                                            ? QMessageBox::RejectRole
                          : (answer == vbNo || answer == vbIgnore || answer == vbAbort) ? QMessageBox::NoRole
                                                                                        : QMessageBox::AcceptRole;
        made.push_back(box.addButton(caption, role));
    }
    // Wide enough for its title: a window manager cuts a title longer than the box ("Action Imp…e").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // Qt may append the application's display name to a window title, so the width is measured
        // on the longer text. A text 300 pixels wide asks for 460; one of 600 is held to 640.
        const QString shown = box.windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
        const int width = std::min(QFontMetrics(box.font()).horizontalAdvance(shown) + 160, 640);
        // The spacer has no height and spans every column of a new last row, so it forces the
        // width without moving the text or the buttons.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // The table gives at least one button for any style, so this index is valid.
    box.setDefaultButton(made[std::size_t(defaultIndex(style, int(made.size())))]);
    // Escape answers Cancel where there is one, OK on a box with OK only; Yes/No boxes ignore it.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].second == vbCancel || (buttons.size() == 1)) box.setEscapeButton(made[i]);
    box.exec();
    // The pointers in made follow the order of buttons, so the same index gives the answer. If
    // none of them was clicked, the style's default answer is returned.
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return buttons[i].second;
    return defaultAnswer(style);
}

QString QtServices::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const BoxOpen ouverte(*this);
    if (headless()) return defaultText;
    bool ok = false;
    const QString r = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? appTitle() : title, prompt,
                                            QLineEdit::Normal, defaultText, &ok);
    // Cancelling gives a null string, and accepting an empty field also gives an empty one, so
    // isEmpty() does not tell the two apart.
    return ok ? r : QString();
}

QString QtServices::chooseOpenFile(const QString& title, const QString& folder, const QString& filter) {
    // An empty string is also what Qt returns when the user cancels, so callers handle both cases
    // alike.
    if (headless()) return {};
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, nativeIfWindowsPath(folder),
                                        toQtFilter(filter));
}

QString QtServices::chooseSaveFile(const QString& title, const QString& folder, const QString& filter) {
    if (headless()) return {};
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, nativeIfWindowsPath(folder),
                                        toQtFilter(filter));
}

QString QtServices::chooseFolder(const QString& title, const QString& folder) {
    if (headless()) return {};
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, nativeIfWindowsPath(folder));
}

std::optional<long> QtServices::chooseColor(const QString& title, long initial) {
    if (headless()) return std::nullopt;
    // The colour number holds red in its lowest byte, then green, then blue, the reverse of the
    // usual RGB notation: 0x336699 means red 0x99, green 0x66 and blue 0x33. The return line packs
    // the choice back in the same order.
    const QColor depart(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    const QColor c = QColorDialog::getColor(depart, QApplication::activeWindow(), title);
    // Cancelling gives an invalid colour; returning no value keeps it distinct from black, which
    // is 0.
    if (!c.isValid()) return std::nullopt;
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

StartResult QtServices::startProgram(const ProgramStart& start) {
    const QString exe = nativeIfWindowsPath(start.program);
    if (exe.isEmpty()) return StartResult::FileNotFound;
    // A slash makes it a path: the folder is tested before the file, so a missing folder and a
    // missing file give different results. A bare name is searched for on the PATH instead.
    if (exe.contains(QLatin1Char('/'))) {
        const QFileInfo fichier(exe);
        if (!QFileInfo(fichier.absolutePath()).isDir()) return StartResult::PathNotFound;
        if (!fichier.isFile()) return StartResult::FileNotFound;
    } else if (QStandardPaths::findExecutable(exe).isEmpty()) {
        return StartResult::FileNotFound;
    }
    const QString dossier = nativeIfWindowsPath(start.workingFolder);
    // An empty folder is allowed and leaves the new program in our own working directory; a named
    // one must exist.
    if (!dossier.isEmpty() && !QFileInfo(dossier).isDir()) return StartResult::Other;
    QProcess process;
    process.setProgram(exe);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(dossier);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStyleFenetreVariable), start.style == WindowStyle::Minimised   ? QStringLiteral("minimise")
                                                            : start.style == WindowStyle::Maximised ? QStringLiteral("maximise")
                                                                                                    : QStringLiteral("normal"));
    // Applied after the style variable, so the caller's entries win over it and over the inherited
    // environment. An empty value removes the variable rather than setting it to nothing.
    for (const auto& [name, value] : start.environment) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    // The started program outlives ours, so nothing here can read what it writes for all its life (a pipe
    // closed at our end would stop it), and the trace file keeps its own entries: what it writes (the
    // office suite's warnings...) is discarded, never left on the terminal that started us, and the trace
    // says so at its start. Its arguments stay out of the trace: they may name a patient.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A detached start leaves the new program independent of the local QProcess, which can be
    // destroyed on return without stopping it.
    if (!process.startDetached()) return StartResult::Other;
    platform::trace(QStringLiteral("Lancement de « %1 » : ce qu'il écrit sur ses sorties est écarté.").arg(exe));
    return StartResult::Started;
}

namespace {
// A key of 0 means that only the text is known; sendKeys() then derives the key code from it.
struct KeyStroke {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
};

int namedKey(const QString& name) {
    static const std::vector<std::pair<const char*, int>> names{{"ENTER", Qt::Key_Return},
                                                                {"TAB", Qt::Key_Tab},
                                                                {"ESC", Qt::Key_Escape},
                                                                {"ESCAPE", Qt::Key_Escape},
                                                                {"BS", Qt::Key_Backspace},
                                                                {"BKSP", Qt::Key_Backspace},
                                                                {"BACKSPACE", Qt::Key_Backspace},
                                                                {"DEL", Qt::Key_Delete},
                                                                {"DELETE", Qt::Key_Delete},
                                                                {"INS", Qt::Key_Insert},
                                                                {"INSERT", Qt::Key_Insert},
                                                                {"HOME", Qt::Key_Home},
                                                                {"END", Qt::Key_End},
                                                                {"PGUP", Qt::Key_PageUp},
                                                                {"PGDN", Qt::Key_PageDown},
                                                                {"UP", Qt::Key_Up},
                                                                {"DOWN", Qt::Key_Down},
                                                                {"LEFT", Qt::Key_Left},
                                                                {"RIGHT", Qt::Key_Right}};
    const QString up = name.toUpper();
    for (const auto& [n, k] : names)
        if (up == QLatin1String(n)) return k;
    // Qt numbers its function keys consecutively, so F5 is Key_F1 + 4. Numbers outside 1 to 16
    // fall through to 0, the value for an unknown name.
    if (up.size() >= 2 && up[0] == QLatin1Char('F')) {
        bool ok = false;
        const int f = up.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 16) return Qt::Key_F1 + f - 1;
    }
    return 0;
}

// The keystrokes of a text in the original SendKeys syntax: "+" shift, "^" control, "%" alt before a
// key or a group in parentheses, "~" Enter, "{NAME}" or "{NAME n}" named keys, "{+}" a literal sign.
std::vector<KeyStroke> parseKeys(const QString& keys) {
    std::vector<KeyStroke> out;
    Qt::KeyboardModifiers mods;
    bool group = false;
    // Modifiers last for one push, repeats included, unless a group is open: "+(ab)c" gives
    // shifted a, shifted b, then plain c, since the closing parenthesis clears them.
    auto push = [&](int key, const QString& text, int times = 1) {
        for (int i = 0; i < times; ++i) out.push_back({key, mods, text});
        if (!group) mods = {};
    };
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == QLatin1Char('+')) {
            mods |= Qt::ShiftModifier;
            continue;
        }
        if (c == QLatin1Char('^')) {
            mods |= Qt::ControlModifier;
            continue;
        }
        if (c == QLatin1Char('%')) {
            mods |= Qt::AltModifier;
            continue;
        }
        if (c == QLatin1Char('(')) {
            group = true;
            continue;
        }
        if (c == QLatin1Char(')')) {
            group = false;
            mods = {};
            continue;
        }
        if (c == QLatin1Char('~')) {
            push(Qt::Key_Return, QStringLiteral("\r"));
            continue;
        }
        if (c == QLatin1Char('{')) {
            // The search skips the first character after the brace, so "{}}" is read as a literal
            // closing brace and not as an empty name.
            int close = keys.indexOf(QLatin1Char('}'), i + 2);
            // A brace that is never closed ends the parsing, and the keystrokes read so far are
            // still returned.
            if (close < 0) break;
            const QString inner = keys.mid(i + 1, close - i - 1);
            i = close;
            const QStringList parts = inner.split(QLatin1Char(' '));
            // "{TAB 3}" gives three strokes; a count that is absent, zero, negative or not a
            // number gives one.
            const int times = parts.size() > 1 ? qMax(1, parts[1].toInt()) : 1;
            // A single character in braces is taken literally and can be repeated too: "{+ 2}"
            // types two plus signs.
            if (parts[0].size() == 1) {
                push(0, parts[0], times);
            } else if (int k = namedKey(parts[0])) {
                // Widgets that read the event's text need the control character as well as the key
                // code; the remaining named keys, such as arrows, carry no text.
                const QString text = k == Qt::Key_Return      ? QStringLiteral("\r")
                                     : k == Qt::Key_Tab       ? QStringLiteral("\t")
                                     : k == Qt::Key_Backspace ? QStringLiteral("\b")
                                     : k == Qt::Key_Escape    ? QString(QChar(27))
                                                              : QString();
                push(k, text, times);
            }
            continue;
        }
        push(0, QString(c));
    }
    return out;
}
}  // namespace

// The second argument is ignored: sendEvent() delivers directly, so every stroke has been handled
// by the time this returns.
void QtServices::sendKeys(const QString& keys, bool) {
    for (const auto& k : parseKeys(keys)) {
        // Looked up again for each stroke, because the one before may have moved the focus, as Tab
        // does, or closed the window. With no window left, the remaining strokes are dropped.
        QWidget* target = QApplication::focusWidget();
        if (!target) target = QApplication::activeWindow();
        if (!target) return;
        int key = k.key;
        // The letter is read in upper case as a key sequence, so "a" gives Key_A, while the event
        // keeps the original text and the parsed modifiers.
        if (!key && !k.text.isEmpty()) key = QKeySequence(k.text.toUpper())[0].key();
        QKeyEvent press(QEvent::KeyPress, key, k.mods, k.text);
        QKeyEvent release(QEvent::KeyRelease, key, k.mods, k.text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

QDateTime QtServices::now() const { return QDateTime::currentDateTime(); }

QSize QtServices::screenSize() const {
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
    // A plausible fixed size keeps layout computations going when no screen is available.
    return {1024, 768};
}

QRect QtServices::desktopArea() const {
    // The available geometry leaves out areas reserved by the desktop, such as panels, unlike the
    // full size given by screenSize().
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return Services::desktopArea();
}

QString QtServices::appTitle() const {
    // The title given at construction comes first, then the application's display name, then a
    // fixed text, so a box is never left untitled.
    if (!title_.isEmpty()) return title_;
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Molvex") : name;
}

QImage QtServices::clipboardImage() const {
    const QClipboard* c = QGuiApplication::clipboard();
    // A clipboard that holds no image gives a null QImage, the same result as having no clipboard.
    return c ? c->image() : QImage();
}

}  // namespace platform::ui
