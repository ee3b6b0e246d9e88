/*
 * Answers the user-facing services from queues that a test fills beforehand, and records what the
 * program asked for. Each request takes the front entry of its queue; a missing or mismatched one
 * goes through fail(), and the caller still gets a usable answer so that the run continues. Time
 * moves only when set or advanced, and advancing fires the due timers on the way. Queuing an
 * expectation marks the object unverified, which makes the destructor run verify() if the test has
 * not.
 */
#include "platform/ui/ScriptedServices.h"

#include "platform/ui/Form.h"
#include "platform/ui/QtServices.h"

#include <QPointer>
#include <QTimeZone>

namespace platform::ui {

namespace {
// A static inside a function is built on first use, so the handler can be set even during the
// start-up of a test program.
std::function<void(const QString&)>& defaultHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}
}  // namespace

void ScriptedServices::setDefaultFailureHandler(std::function<void(const QString&)> handler) {
    defaultHandler() = std::move(handler);
}

// Copies the default handler, so changing it later does not affect services that already exist.
// The clock starts at a fixed moment, which makes runs repeatable.
ScriptedServices::ScriptedServices() : onFailure_(defaultHandler()), now_(QDate(2026, 1, 5), QTime(9, 0)) {}

ScriptedServices::~ScriptedServices() {
    if (!verified_) verify();
}

// Recorded before the handler runs, so failures() already holds the message when it is called.
void ScriptedServices::fail(const QString& message) {
    failures_ << message;
    if (onFailure_) onFailure_(message);
}

void ScriptedServices::expectMsgBox(const QString& textPart, int answer) {
    // An empty whileOpen means that the fixed answer is used.
    boxes_.push_back({textPart, answer, {}});
    verified_ = false;
}
void ScriptedServices::expectMsgBox(const QString& textPart, std::function<int()> whileOpen) {
    boxes_.push_back({textPart, vbOK, std::move(whileOpen)});
    verified_ = false;
}
void ScriptedServices::expectInputBox(const QString& promptPart, const QString& answer) {
    inputs_.push_back({promptPart, answer});
    verified_ = false;
}
void ScriptedServices::expectFileChoice(const QString& path) {
    files_.push_back(path);
    verified_ = false;
}
void ScriptedServices::expectModal(const QString& formName, std::function<void(Form&)> script) {
    modalsExpected_.push_back({formName, std::move(script)});
    verified_ = false;
}

// Tells only whether expectations were left over: failures reported earlier do not make it return
// false. The queues are emptied afterwards, so a second call does not report the same entries
// again.
bool ScriptedServices::verify() {
    verified_ = true;
    bool clean = true;
    for (const auto& b : boxes_) fail(QStringLiteral("message attendu, jamais affiché : ") + b.part), clean = false;
    for (const auto& i : inputs_) fail(QStringLiteral("saisie attendue, jamais demandée : ") + i.part), clean = false;
    for (const auto& f : files_) fail(QStringLiteral("choix de fichier attendu, jamais demandé : ") + f), clean = false;
    for (size_t i = 0; i < colours_.size(); ++i)
        fail(QStringLiteral("choix de couleur attendu, jamais demandé")), clean = false;
    for (const auto& m : modalsExpected_)
        fail(QStringLiteral("fenêtre modale attendue, jamais affichée : ") + m.form), clean = false;
    boxes_.clear();
    inputs_.clear();
    files_.clear();
    colours_.clear();
    modalsExpected_.clear();
    return clean;
}

int ScriptedServices::msgBox(const QString& text, int style, const QString& title) {
    const BoxOpen ouverte(*this);
    shown_.push_back({text, style, title});
    if (boxes_.empty()) {
        fail(QStringLiteral("message inattendu : ") + text);
        return defaultAnswer(style);
    }
    // Copied and removed before whileOpen runs, since that function may lead to another box, which
    // must find the next expectation at the front. A box with the wrong text uses up its
    // expectation too.
    const BoxExpectation e = boxes_.front();
    boxes_.pop_front();
    if (!text.contains(e.part)) {
        fail(QStringLiteral("message inattendu : ") + text + QStringLiteral(" (attendu : ") + e.part +
             QLatin1Char(')'));
        return defaultAnswer(style);
    }
    return e.whileOpen ? e.whileOpen() : e.answer;
}

// When the prompt is not the expected one, the default text comes back, as if the user had
// accepted it unchanged.
QString ScriptedServices::inputBox(const QString& prompt, const QString&, const QString& defaultText) {
    const BoxOpen ouverte(*this);
    if (inputs_.empty()) {
        fail(QStringLiteral("saisie inattendue : ") + prompt);
        return defaultText;
    }
    const InputExpectation e = inputs_.front();
    inputs_.pop_front();
    if (!prompt.contains(e.part)) {
        fail(QStringLiteral("saisie inattendue : ") + prompt + QStringLiteral(" (attendu : ") + e.part +
             QLatin1Char(')'));
        return defaultText;
    }
    return e.answer;
}

// Open, save and folder dialogs draw from this one queue, so choices must be queued in the order
// the dialogs appear, whatever their kind. The title serves only for the failure message.
QString ScriptedServices::nextFileChoice(const QString& what) {
    if (files_.empty()) {
        fail(QStringLiteral("choix de fichier inattendu : ") + what);
        return {};
    }
    const QString r = files_.front();
    files_.pop_front();
    return r;
}
QString ScriptedServices::chooseOpenFile(const QString& title, const QString&, const QString&) {
    return nextFileChoice(title);
}
QString ScriptedServices::chooseSaveFile(const QString& title, const QString&, const QString&) {
    return nextFileChoice(title);
}
QString ScriptedServices::chooseFolder(const QString& title, const QString&) { return nextFileChoice(title); }

void ScriptedServices::expectColorChoice(std::optional<long> colour) {
    colours_.push_back(colour);
    verified_ = false;
}

std::optional<long> ScriptedServices::chooseColor(const QString& title, long) {
    if (colours_.empty()) {
        fail(QStringLiteral("choix de couleur inattendu : ") + title);
        // The caller sees the same as for a cancelled dialog; only the recorded failure tells them
        // apart.
        return std::nullopt;
    }
    const std::optional<long> c = colours_.front();
    colours_.pop_front();
    return c;
}

StartResult ScriptedServices::startProgram(const ProgramStart& start) {
    starts_.push_back({start.program, start.arguments, start.workingFolder, start.style});
    return startHandler_ ? startHandler_(starts_.back()) : StartResult::Started;
}

void ScriptedServices::sendKeys(const QString& keys, bool) { keys_ << keys; }

// With timers due at +200 and +500 ms, advance(1000) fires the first with the clock at +200, the
// second at +500, and leaves it at +1000. A negative step counts as zero, which still fires what
// is already due.
void ScriptedServices::advance(qint64 ms) {
    const qint64 target = now_.toMSecsSinceEpoch() + qMax<qint64>(0, ms);
    for (;;) {
        Timer* next = nullptr;
        qint64 due = 0;
        // The list is searched afresh after each firing, because a timer's action may start, stop
        // or destroy timers. A negative due time is skipped, and on a tie the first in the list
        // goes first.
        for (Timer* t : Timer::all()) {
            const qint64 d = t->dueAt();
            if (d >= 0 && d <= target && (!next || d < due)) next = t, due = d;
        }
        if (!next) break;
        // An overdue timer fires at the present time: the clock is never set back to its due time.
        if (due > now_.toMSecsSinceEpoch()) now_ = QDateTime::fromMSecsSinceEpoch(due, now_.timeZone());
        next->fireAt(due);
    }
    now_ = QDateTime::fromMSecsSinceEpoch(target, now_.timeZone());
}

void ScriptedServices::runInBackground(QObject* context, std::function<void()> work, std::function<void()> done) {
    if (onThreads_) {
        Services::runInBackground(context, std::move(work), std::move(done));
        return;
    }
    background_.push_back({QPointer<QObject>(context), std::move(work), std::move(done)});
    // Work goes through the queue even when not held, so anything still waiting from an earlier
    // hold runs before it.
    if (!holdBackground_) runBackgroundWork();
}

void ScriptedServices::runBackgroundWork() {
    while (!background_.empty()) {
        BackgroundWork w = std::move(background_.front());
        // Removed before it runs, so work that queues more, or runs the queue itself, does not
        // meet the same entry again.
        background_.pop_front();
        w.work();
        // The pointer clears itself when its object is destroyed, so done is skipped for a context
        // that has gone, while the work itself has still run.
        if (w.context) w.done();
    }
}

void ScriptedServices::runModal(Form& form) {
    modals_ << form.name();
    // The script may close or even destroy the form, so each later step checks this guarded
    // pointer before using it.
    QPointer<Form> f(&form);
    form.beginModal();
    // Names compare without regard to case. On a mismatch the expectation stays in the queue,
    // unlike that of a message box, and the script is not run.
    if (modalsExpected_.empty() || modalsExpected_.front().form.compare(form.name(), Qt::CaseInsensitive) != 0) {
        fail(QStringLiteral("fenêtre modale inattendue : ") + form.name());
    } else {
        const ModalExpectation e = modalsExpected_.front();
        modalsExpected_.pop_front();
        if (f && f->isLoaded() && f->isVisible()) e.script(form);
        if (f && f->isLoaded() && f->isVisible())
            fail(QStringLiteral("fenêtre modale restée ouverte : ") + form.name());
    }
    // Hides a form that is still up, including one nobody expected, so that the caller gets
    // control back with the window closed. endModal() then pairs with beginModal() on every path
    // where the form still exists.
    if (f && f->isLoaded() && f->isVisible()) f->hide();
    if (f) f->endModal();
}

}  // namespace platform::ui
