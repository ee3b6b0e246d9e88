#pragma once
// A double of the other programs for tests: it plays each program as a test sets it up (its windows,
// its conversations and their replies, its clipboard answers, its automation objects: answering at
// once, late or never) and records every call, in order, as one line of log():
//   "activate <title>"            a window brought to the front ("activate <title> : aucune" when none)
//   "keys <title> <keys>"         keys typed into a window (" [attente]" appended when waited for;
//                                 "keys <title> : aucune" when no window took them)
//   "clipboard <text>"            text placed in the clipboard
//   "dde connect <app>|<topic>"   a conversation opened (" : pas de réponse" when none answered;
//                                 " auto" for an automatic link)
//   "dde execute <command>", "dde poke <item>=<data>", "dde close <app>|<topic>"
//   "object <progId>" ("object <progId> : aucun"), "set <name>=<value>", "call <method>(<args>)"
// Window looks (windowExists) are counted, not logged.
#include "platform/ui/AutresProgrammes.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class RecordingPrograms : public OtherPrograms {
public:
    RecordingPrograms();
    ~RecordingPrograms() override;

    QStringList log() const { return log_; }
    void clearLog() { log_.clear(); }
    // The log lines that begin with `prefix`.
    QStringList logOf(const QString& prefix) const;

    // ---- Windows ----
    void openWindow(const QString& title);
    void closeWindow(const QString& title);
    // The window opens when the program is looked at for the `looks`-th time (1: the first look finds
    // it); it never opens while not that many looks were made.
    void openWindowAfterLooks(const QString& title, int looks);
    int looks(const QString& title) const { return looks_.value(title); }
    QStringList openWindows() const { return windows_; }
    // Keys "%{F4}" sent to a window close it (as Alt+F4 does).

    // ---- Clipboard ----
    // What the program behind the clipboard puts back after a text is placed: reply(text), read after
    // `lateReads` reads of the clipboard (0: at the first read). No reply: the clipboard keeps the text.
    void setClipboardReply(std::function<QString(const QString&)> reply, int lateReads = 0);
    int clipboardReads() const { return clipboardReads_; }

    // ---- Dynamic data exchange ----
    // A server of that application and topic, answering from the `answersFrom`-th connect on (1: at
    // once; 0: never). Names compare without regard to case, as the exchange service does.
    void addDdeServer(const QString& application, const QString& topic, int answersFrom = 1);
    // The server refuses executes (or pokes) from now on.
    void refuseDdeExecute(const QString& application, bool refuse = true);
    void refuseDdePoke(const QString& application, bool refuse = true);
    // The server goes away: its open conversations fail from now on (the program was closed).
    void stopDdeServer(const QString& application);
    int ddeConnects(const QString& application) const;

    // ---- Automation ----
    // An object of that identifier; calls to members listed in `failing` fail.
    void registerObject(const QString& progId, const QStringList& failing = {});

    // Run at each processEvents() (a test moves its clock or opens a window there).
    std::function<void()> onProcessEvents;

    // OtherPrograms
    bool windowExists(const QString& title) override;
    bool activateWindow(const QString& title) override;
    bool sendKeys(const QString& title, const QString& keys, bool wait) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    int ddeConnect(const QString& application, const QString& topic, bool automatic) override;
    bool ddeExecute(int conversation, const QString& command) override;
    bool ddePoke(int conversation, const QString& item, const QString& data) override;
    void ddeDisconnect(int conversation) override;
    std::unique_ptr<AutomationObject> createObject(const QString& progId) override;
    void processEvents() override;

    // The window a look of `title` finds (exact, else the first that begins with it); empty when none.
    static QString matchWindow(const QStringList& windows, const QString& title);

private:
    struct Server {
        QString application;
        QString topic;
        int answersFrom = 1;
        int connects = 0;
        bool refuseExecute = false;
        bool refusePoke = false;
        bool stopped = false;
    };
    Server* server(const QString& application);
    QString look(const QString& title);

    QStringList log_;
    QStringList windows_;
    QMap<QString, int> looks_;
    QMap<QString, int> lateWindows_;
    QString clipboard_;
    std::function<QString(const QString&)> reply_;
    int lateReads_ = 0;
    int readsSincePlaced_ = 0;
    int clipboardReads_ = 0;
    QString pendingReply_;
    bool replyPending_ = false;
    std::vector<Server> servers_;
    QMap<int, int> conversations_;  // conversation -> server index
    int nextConversation_ = 1;
    QMap<QString, QStringList> objects_;
};

}  // namespace platform::ui
