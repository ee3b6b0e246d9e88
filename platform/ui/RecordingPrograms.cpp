/*
 * Plays other desktop programs from state held in memory, which a test fills in before the code
 * under test runs. Window calls resolve a title against the list of open windows, and a look also
 * advances a counter that can open a late window. A DDE connect picks a server entry and hands out
 * a number, by which later executes, pokes and the close find that entry again. Logged calls
 * append to one shared list, automation objects included, so their relative order across kinds is
 * kept.
 */
#include "platform/ui/RecordingPrograms.h"

namespace platform::ui {

namespace {

// Writes into the log of the RecordingPrograms that created it, through a reference, so it must
// not outlive that object. A call is logged before its result is decided, so failing members leave
// a line too.
class RecordedObject : public AutomationObject {
public:
    RecordedObject(QStringList& log, QStringList failing) : log_(log), failing_(std::move(failing)) {}
    bool setProperty(const QString& name, const QVariant& value) override {
        log_ << QStringLiteral("set %1=%2").arg(name, value.toString());
        return !failing_.contains(name);
    }
    bool call(const QString& method, const QVariantList& arguments) override {
        QStringList args;
        for (const QVariant& a : arguments) args << a.toString();
        log_ << QStringLiteral("call %1(%2)").arg(method, args.join(QLatin1Char(',')));
        return !failing_.contains(method);
    }

private:
    QStringList& log_;
    QStringList failing_;
};

}  // namespace

RecordingPrograms::RecordingPrograms() = default;
RecordingPrograms::~RecordingPrograms() = default;

// The match is on the start of the line and is case-sensitive: "dde " gives the whole DDE traffic,
// "dde poke" only the pokes.
QStringList RecordingPrograms::logOf(const QString& prefix) const {
    QStringList out;
    for (const QString& l : log_)
        if (l.startsWith(prefix)) out << l;
    return out;
}

void RecordingPrograms::openWindow(const QString& title) {
    // A title is listed once, so opening it twice still leaves one window to close.
    if (!windows_.contains(title)) windows_ << title;
}
void RecordingPrograms::closeWindow(const QString& title) { windows_.removeAll(title); }
void RecordingPrograms::openWindowAfterLooks(const QString& title, int looks) { lateWindows_[title] = looks; }

// An exact title wins even if a longer one was opened earlier: with "Report - Draft" and "Report"
// open, "Report" finds the second and "Rep" the first. The empty title is turned away first,
// because every string starts with it.
QString RecordingPrograms::matchWindow(const QStringList& windows, const QString& title) {
    if (title.isEmpty()) return QString();
    if (windows.contains(title)) return title;
    for (const QString& w : windows)
        if (w.startsWith(title)) return w;
    return QString();
}

// Counts the look before searching, so a window set for look 2 is missed by the first look and
// found by the second. Looks are counted per title exactly as asked, and those made before
// openWindowAfterLooks() count as well.
QString RecordingPrograms::look(const QString& title) {
    const int n = ++looks_[title];
    auto late = lateWindows_.find(title);
    // A count of zero or less never opens the window.
    if (late != lateWindows_.end() && late.value() > 0 && n >= late.value()) {
        openWindow(title);
        // The entry is dropped once used; otherwise a window closed later would reopen at the next
        // look.
        lateWindows_.erase(late);
    }
    return matchWindow(windows_, title);
}

bool RecordingPrograms::windowExists(const QString& title) { return !look(title).isEmpty(); }

// Counts as a look, so activating can itself make a late window appear. The log keeps the title
// that was asked for, not the full title it matched.
bool RecordingPrograms::activateWindow(const QString& title) {
    const QString w = look(title);
    log_ << (w.isEmpty() ? QStringLiteral("activate %1 : aucune").arg(title) : QStringLiteral("activate ") + title);
    return !w.isEmpty();
}

bool RecordingPrograms::sendKeys(const QString& title, const QString& keys, bool wait) {
    // Matches without counting a look: typing never brings a late window closer to opening.
    const QString w = matchWindow(windows_, title);
    if (w.isEmpty()) {
        log_ << QStringLiteral("keys %1 : aucune").arg(title);
        return false;
    }
    log_ << QStringLiteral("keys %1 %2%3").arg(title, keys, wait ? QStringLiteral(" [attente]") : QString());
    // Closes the matched window by its full title, since the requested one may be only its
    // beginning.
    if (keys == QLatin1String("%{F4}")) closeWindow(w);
    return true;
}

void RecordingPrograms::setClipboardReply(std::function<QString(const QString&)> reply, int lateReads) {
    reply_ = std::move(reply);
    lateReads_ = lateReads;
}

void RecordingPrograms::setClipboardText(const QString& text) {
    log_ << QStringLiteral("clipboard ") + text;
    clipboard_ = text;
    // Placing a new text cancels a reply not yet delivered to the previous one.
    replyPending_ = false;
    if (reply_) {
        // The reply is computed now but kept aside, so early reads still return the placed text.
        pendingReply_ = reply_(text);
        replyPending_ = true;
        readsSincePlaced_ = 0;
    }
}

QString RecordingPrograms::clipboardText() {
    ++clipboardReads_;
    // The counter is compared before it grows: with lateReads_ at 2, reads one and two give the
    // placed text and the third gives the reply. It only moves while a reply is pending.
    if (replyPending_ && readsSincePlaced_++ >= lateReads_) {
        clipboard_ = pendingReply_;
        replyPending_ = false;
    }
    return clipboard_;
}

void RecordingPrograms::addDdeServer(const QString& application, const QString& topic, int answersFrom) {
    servers_.push_back({application, topic, answersFrom});
}

// Searches by application alone, so when several topics share one application the first registered
// entry is returned.
RecordingPrograms::Server* RecordingPrograms::server(const QString& application) {
    for (Server& s : servers_)
        if (s.application.compare(application, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

void RecordingPrograms::refuseDdeExecute(const QString& application, bool refuse) {
    if (Server* s = server(application)) s->refuseExecute = refuse;
}
void RecordingPrograms::refuseDdePoke(const QString& application, bool refuse) {
    if (Server* s = server(application)) s->refusePoke = refuse;
}
void RecordingPrograms::stopDdeServer(const QString& application) {
    if (Server* s = server(application)) s->stopped = true;
}
int RecordingPrograms::ddeConnects(const QString& application) const {
    for (const Server& s : servers_)
        if (s.application.compare(application, Qt::CaseInsensitive) == 0) return s.connects;
    return 0;
}

// Returns a conversation number from 1 upwards, or 0 when nobody answers. With answersFrom at 3,
// connects one and two are counted and return 0, and the third opens the conversation.
int RecordingPrograms::ddeConnect(const QString& application, const QString& topic, bool automatic) {
    QString line = QStringLiteral("dde connect %1|%2").arg(application, topic);
    if (automatic) line += QStringLiteral(" auto");
    for (size_t i = 0; i < servers_.size(); ++i) {
        Server& s = servers_[i];
        if (s.application.compare(application, Qt::CaseInsensitive) != 0 ||
            s.topic.compare(topic, Qt::CaseInsensitive) != 0)
            continue;
        // A stopped entry is passed over without counting, so a server registered again under the
        // same names can answer.
        if (s.stopped) continue;
        ++s.connects;
        // A live server that is not ready ends the search; later entries with the same names are
        // not tried.
        if (s.answersFrom <= 0 || s.connects < s.answersFrom) break;
        log_ << line;
        // Stores the index rather than a pointer, because adding a server may move the vector's
        // elements. Entries are never removed, so the index stays valid.
        conversations_[nextConversation_] = static_cast<int>(i);
        return nextConversation_++;
    }
    log_ << line + QStringLiteral(" : pas de réponse");
    return 0;
}

bool RecordingPrograms::ddeExecute(int conversation, const QString& command) {
    log_ << QStringLiteral("dde execute ") + command;
    auto it = conversations_.find(conversation);
    if (it == conversations_.end()) return false;
    const Server& s = servers_[static_cast<size_t>(it.value())];
    // Checked at each command, so stopping or refusing takes effect on conversations already open.
    return !s.stopped && !s.refuseExecute;
}

bool RecordingPrograms::ddePoke(int conversation, const QString& item, const QString& data) {
    log_ << QStringLiteral("dde poke %1=%2").arg(item, data);
    auto it = conversations_.find(conversation);
    if (it == conversations_.end()) return false;
    const Server& s = servers_[static_cast<size_t>(it.value())];
    return !s.stopped && !s.refusePoke;
}

// An unknown or already closed number is ignored and leaves no log line.
void RecordingPrograms::ddeDisconnect(int conversation) {
    auto it = conversations_.find(conversation);
    if (it == conversations_.end()) return;
    const Server& s = servers_[static_cast<size_t>(it.value())];
    log_ << QStringLiteral("dde close %1|%2").arg(s.application, s.topic);
    conversations_.erase(it);
}

// Registering the same identifier again replaces its list of failing members; objects already
// created keep their own copy.
void RecordingPrograms::registerObject(const QString& progId, const QStringList& failing) {
    objects_[progId] = failing;
}

std::unique_ptr<AutomationObject> RecordingPrograms::createObject(const QString& progId) {
    auto it = objects_.find(progId);
    if (it == objects_.end()) {
        log_ << QStringLiteral("object %1 : aucun").arg(progId);
        return nullptr;
    }
    log_ << QStringLiteral("object ") + progId;
    return std::make_unique<RecordedObject>(log_, it.value());
}

void RecordingPrograms::processEvents() {
    if (onProcessEvents) onProcessEvents();
}

}  // namespace platform::ui
