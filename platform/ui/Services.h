#pragma once
// Everything a window or a routine asks of the desktop goes through here: message boxes, modal
// windows, file and folder choices, starting outside programs and what the workstation has to show a
// file with, simulated keystrokes, the clock and the screen size. Production uses Qt; tests install a scripted implementation.
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QObject;

namespace platform::ui {

class Form;
struct ShowingMeans;

// Message-box style flags and answers, with the numbers of the original toolkit so that stored or
// combined values keep their meaning.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The window an outside program opens in; each takes the focus.
enum class WindowStyle { Normal, Minimised, Maximised };
// What starting an outside program gave: started, its folder missing, its file missing (in a folder
// that exists, or a bare name found nowhere on the search path), or another failure (a file that
// cannot be run, a working folder that does not exist...).
enum class StartResult { Started, PathNotFound, FileNotFound, Other };
// One start of an outside program: the program, its argument list (never a command line for a
// shell), the working folder the program starts in (ours never changes) and its window style.
struct ProgramStart {
    QString program;
    QStringList arguments;
    QString workingFolder;
    WindowStyle style = WindowStyle::Normal;
    // Variables set for the program over the workstation's own; an empty value takes the variable away.
    std::vector<std::pair<QString, QString>> environment = {};
};

// The services are the program's clock too (platform/core/Clock.h) while they are installed.
class Services : public platform::Clock {
public:
    virtual ~Services() = default;

    // A modal message box. An empty title takes the program's title.
    virtual int msgBox(const QString& text, int style = vbOKOnly, const QString& title = QString()) = 0;
    // A modal input box; returns the empty text on cancel.
    virtual QString inputBox(const QString& prompt, const QString& title = QString(),
                             const QString& defaultText = QString()) = 0;
    // File and folder choices; the empty text when the user cancels.
    virtual QString chooseOpenFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
    // The colour dialog, opened on `initial` (a colour number 0x00BBGGRR); the chosen colour, or
    // nothing when the user cancels. The default answers nothing (no dialog to show).
    virtual std::optional<long> chooseColor(const QString& title, long initial) {
        (void)title;
        (void)initial;
        return std::nullopt;
    }
    // Starts an outside program by argument list, never through a shell, without waiting, in the
    // start's working folder and window style; tells a missing folder or file from other failures. The
    // program reads nothing and what it writes on its outputs is discarded (the trace says it started).
    virtual StartResult startProgram(const ProgramStart& start) = 0;
    // The same in a normal window; false when the program could not be started (missing file...).
    bool startProgram(const QString& program, const QStringList& arguments = {},
                      const QString& workingFolder = QString()) {
        return startProgram(ProgramStart{program, arguments, workingFolder, WindowStyle::Normal}) ==
               StartResult::Started;
    }
    // What the workstation offers to show a kind of file (a MIME type) in a window: a display, the word
    // processor, the desktop's program for it (platform/ui/ShowFile.h). The default asks the workstation.
    virtual ShowingMeans showingMeans(const QString& mimeType) const;
    // Sends keystrokes (the original SendKeys syntax) to the active window.
    virtual void sendKeys(const QString& keys, bool wait = false) = 0;
    // Sounds the workstation's beep (a refused keystroke).
    virtual void beep();
    // The workstation clock.
    QDateTime now() const override = 0;
    // The screen size in pixels.
    virtual QSize screenSize() const = 0;
    // The part of the screen that windows may take (the screen less the desktop's panels), in pixels.
    virtual QRect desktopArea() const { return QRect(QPoint(0, 0), screenSize()); }
    // The program's title (for message boxes without a title of their own).
    virtual QString appTitle() const = 0;
    // The picture on the system clipboard (a screen capture); a null image when it holds none.
    virtual QImage clipboardImage() const { return QImage(); }

    // Shows a loaded window modally and returns once it is hidden or unloaded. The default runs the
    // window's own nested event loop, under which timers and the other windows' events keep going.
    virtual void runModal(Form& form);
    // True when timers run on this services' clock (now()) and are fired by it, not by real time.
    virtual bool timersOnOwnClock() const { return false; }
    // Runs `work` off the interface thread, then `done` on the interface thread, so that a slow
    // computation never stalls typing. `done` is dropped when `context` (a window) is destroyed
    // first. `work` must touch no window and no database handle of the interface thread, and must not
    // throw (an exception it throws all the same is raised on the interface thread in place of `done`,
    // where the program's edge tells it). The default runs `work` on Qt's thread pool and `done` from
    // the event loop; scripted services run them when the test says.
    virtual void runInBackground(QObject* context, std::function<void()> work, std::function<void()> done);

    // How many message or input boxes are open now. Timers keep firing under a box; what must not act
    // behind the user's back while a question is on screen (the hand-back from the appointment book)
    // waits until none is.
    int openBoxes() const { return openBoxes_; }
    // How many waits on background work the user is in now (waitInBackground: a document on its way
    // to the printer, a transfer). Timers keep firing during them too; the same things wait.
    int openWaits() const { return openWaits_; }
    // Counts a wait as open for its lifetime.
    class WaitOpen {
    public:
        explicit WaitOpen(Services& s) : s_(s) { ++s_.openWaits_; }
        ~WaitOpen() { --s_.openWaits_; }
        WaitOpen(const WaitOpen&) = delete;
        WaitOpen& operator=(const WaitOpen&) = delete;

    private:
        Services& s_;
    };

protected:
    // Counts a box as open for its lifetime; every implementation of msgBox and inputBox holds one.
    class BoxOpen {
    public:
        explicit BoxOpen(Services& s) : s_(s) { ++s_.openBoxes_; }
        ~BoxOpen() { --s_.openBoxes_; }
        BoxOpen(const BoxOpen&) = delete;
        BoxOpen& operator=(const BoxOpen&) = delete;

    private:
        Services& s_;
    };

private:
    int openBoxes_ = 0;
    int openWaits_ = 0;
};

// The services of the running program. Tests replace them with a scripted implementation.
Services& services();

// Runs `work` off the interface thread (runInBackground) and returns once it is done; meanwhile the
// program's windows keep drawing themselves, user input held back, so that a long transfer never
// leaves a frozen window. `work` follows runInBackground's rules; an exception it throws all the same is
// raised again here, on the caller's thread.
void waitInBackground(std::function<void()> work);
void setServices(Services* s);  // does not take ownership; nullptr restores the default

}  // namespace platform::ui
