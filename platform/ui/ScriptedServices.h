#pragma once
// Services for tests: every message box, input box, file choice and modal window must have been
// expected, in order, and is answered from the script; program starts and keystrokes are recorded;
// the clock is fake and advancing it fires the due timers; the screen size is chosen; background work
// runs at once, or is held until the test runs it.
//
// Failures (an unexpected box, with its text; a box that does not match the expected one; a modal
// window left open; expectations left over at the end) go to the failure handler. The library does
// not link a test framework: a test program sets the handler once (for instance to ADD_FAILURE), or
// reads failures() itself. Leftover expectations are reported by verify(), and by the destructor
// when verify() was not called.
#include "platform/ui/Services.h"
#include "platform/ui/ShowFile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace platform::ui {

class ScriptedServices : public Services {
public:
    struct ShownBox {
        QString text;
        int style;
        QString title;
    };
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
        WindowStyle style = WindowStyle::Normal;
    };

    ScriptedServices();
    ~ScriptedServices() override;

    // Handler for every failure of scripted services made from now on (nullptr: only recorded).
    static void setDefaultFailureHandler(std::function<void(const QString&)> handler);
    void setFailureHandler(std::function<void(const QString&)> handler) { onFailure_ = std::move(handler); }
    const QStringList& failures() const { return failures_; }

    // The next message box must contain textPart; it is answered with answer (vbYes, vbOK...).
    void expectMsgBox(const QString& textPart, int answer = vbOK);
    // The same, the answer given by whileOpen, run while the box is on screen (the clock may be
    // advanced there to fire the timers that run under a box).
    void expectMsgBox(const QString& textPart, std::function<int()> whileOpen);
    // The next input box must contain promptPart in its prompt; it is answered with answer.
    void expectInputBox(const QString& promptPart, const QString& answer);
    // The next file or folder choice (open, save or folder) returns path ("" = cancelled).
    void expectFileChoice(const QString& path);
    // The next modal window of that name runs script (which sets, clicks and closes it); a window
    // still shown when the script returns is a failure and is hidden.
    void expectModal(const QString& formName, std::function<void(Form&)> script);
    // The next colour dialog returns colour (nothing = cancelled).
    void expectColorChoice(std::optional<long> colour);
    // Reports what is left over, clears it and returns true when nothing was.
    bool verify();

    const std::vector<ShownBox>& shownBoxes() const { return shown_; }
    const std::vector<Start>& starts() const { return starts_; }
    QStringList sentKeys() const { return keys_; }
    int beeps() const { return beeps_; }
    QStringList modalsShown() const { return modals_; }
    // Whether starting a program succeeds (all succeed by default).
    void setStartHandler(std::function<bool(const Start&)> handler) {
        startHandler_ = [h = std::move(handler)](const Start& s) {
            return h(s) ? StartResult::Started : StartResult::Other;
        };
    }
    // The same, with the failure a start gives (a missing folder or file...).
    void setStartResultHandler(std::function<StartResult(const Start&)> handler) { startHandler_ = std::move(handler); }

    // What the scripted workstation shows files with: a display and the word processor "soffice" unless
    // the test says otherwise, and the desktop programs the test names for a kind of file (none by default).
    void setDisplay(bool on) { display_ = on; }
    void setWordProcessor(const QString& program) { wordProcessor_ = program; }
    void setDesktopProgram(const QString& mimeType, std::optional<DesktopProgram> program) {
        desktopPrograms_[mimeType] = std::move(program);
    }
    ShowingMeans showingMeans(const QString& mimeType) const override {
        const auto it = desktopPrograms_.find(mimeType);
        return {display_, wordProcessor_, it != desktopPrograms_.end() ? it->second : std::nullopt};
    }

    void setNow(const QDateTime& t) { now_ = t; }
    // Moves the clock on, firing every due timer at its time, in time order.
    void advance(qint64 ms);
    void setScreenSize(const QSize& s) { screen_ = s; }
    // Background work (runInBackground) runs at once, on the calling thread, unless held: it then
    // waits until runBackgroundWork(), which runs it in order, with the work it queues in turn.
    void holdBackgroundWork(bool hold) { holdBackground_ = hold; }
    // Background work runs off the interface thread as in production (Qt's thread pool, `done` from the
    // event loop): for a test that the windows keep turning while it runs.
    void runBackgroundWorkOnThreads(bool on) { onThreads_ = on; }
    int pendingBackgroundWork() const { return static_cast<int>(background_.size()); }
    void runBackgroundWork();
    void setAppTitle(const QString& t) { title_ = t; }
    // The picture the clipboard holds (none by default).
    void setClipboardImage(const QImage& image) { clipboard_ = image; }
    QImage clipboardImage() const override { return clipboard_; }

    int msgBox(const QString& text, int style = vbOKOnly, const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString chooseOpenFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    std::optional<long> chooseColor(const QString& title, long initial) override;
    using Services::startProgram;
    StartResult startProgram(const ProgramStart& start) override;
    void sendKeys(const QString& keys, bool wait) override;
    void beep() override { ++beeps_; }
    QDateTime now() const override { return now_; }
    QSize screenSize() const override { return screen_; }
    QString appTitle() const override { return title_; }
    void runModal(Form& form) override;
    bool timersOnOwnClock() const override { return true; }
    void runInBackground(QObject* context, std::function<void()> work, std::function<void()> done) override;

private:
    void fail(const QString& message);
    QString nextFileChoice(const QString& what);

    struct BoxExpectation {
        QString part;
        int answer;
        std::function<int()> whileOpen;
    };
    struct InputExpectation {
        QString part;
        QString answer;
    };
    struct ModalExpectation {
        QString form;
        std::function<void(Form&)> script;
    };

    QImage clipboard_;
    bool display_ = true;
    QString wordProcessor_ = QStringLiteral("soffice");
    std::map<QString, std::optional<DesktopProgram>> desktopPrograms_;
    std::deque<BoxExpectation> boxes_;
    std::deque<InputExpectation> inputs_;
    std::deque<QString> files_;
    std::deque<std::optional<long>> colours_;
    std::deque<ModalExpectation> modalsExpected_;
    struct BackgroundWork {
        QPointer<QObject> context;
        std::function<void()> work, done;
    };
    std::deque<BackgroundWork> background_;
    bool holdBackground_ = false;
    bool onThreads_ = false;
    std::vector<ShownBox> shown_;
    std::vector<Start> starts_;
    QStringList keys_, modals_, failures_;
    int beeps_ = 0;
    std::function<void(const QString&)> onFailure_;
    std::function<StartResult(const Start&)> startHandler_;
    QDateTime now_;
    QSize screen_{1024, 768};
    QString title_ = QStringLiteral("Molvex");
    bool verified_ = false;
};

}  // namespace platform::ui
