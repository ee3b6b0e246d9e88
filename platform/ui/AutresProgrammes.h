#pragma once
// The one seam to other programs of the workstation: their top-level windows found by title,
// keystrokes typed into such a window, the clipboard's text, dynamic-data-exchange conversations and
// automation objects by programmatic identifier.
//
// Windows are found by title: the window whose title equals the text, otherwise the first whose title
// begins with it; none is a failure. Keystrokes use the keystroke notation: a character stands for
// itself; a key name in braces names a key ("{ENTER}", "{TAB}", "{BACKSPACE}", "{F4}", "{DOWN}");
// a single character in braces stands for that character ("{A}", "{ }", "{+}"); "%" before a key holds
// Alt down with it ("%{F4}"), "^" Ctrl and "+" Shift. literalKeys() turns a text of the patient into
// keys that type it as it stands.
//
// Production (this platform has no other program's windows, no exchange service and no automation
// server): every window look fails, keystrokes type nothing, conversations and objects get no answer;
// each such call is traced. The clipboard is the desktop's. Tests install RecordingPrograms
// (platform/ui/RecordingPrograms.h), which plays the other programs and records every call.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace platform::ui {

// An automation object created by its programmatic identifier ("Digora.Patient"). Each call returns
// false when the object refuses it (an unknown member, a failure of the program behind it).
class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    virtual bool setProperty(const QString& name, const QVariant& value) = 0;
    virtual bool call(const QString& method, const QVariantList& arguments) = 0;
};

class OtherPrograms {
public:
    virtual ~OtherPrograms() = default;

    // ---- Top-level windows of other programs, by title ----
    // True when a window of that title (exact, else prefix) is open.
    virtual bool windowExists(const QString& title) = 0;
    // Brings that window to the front with the focus; false when none matches.
    virtual bool activateWindow(const QString& title) = 0;
    // Types keys into that window only, never into whatever has the focus. wait: returns once the
    // window has processed them. False, and nothing typed, when no window matches.
    virtual bool sendKeys(const QString& title, const QString& keys, bool wait) = 0;

    // ---- The clipboard's text ----
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;

    // ---- Dynamic data exchange, as a client ----
    // Opens a conversation with an application on a topic: its number, or 0 when no application
    // answers. automatic: the client is told of each change of the item (an automatic link).
    virtual int ddeConnect(const QString& application, const QString& topic, bool automatic) = 0;
    // Executes a command on an open conversation; false when the peer refuses it or has gone.
    virtual bool ddeExecute(int conversation, const QString& command) = 0;
    // Sends data as the new value of an item; false when refused or gone.
    virtual bool ddePoke(int conversation, const QString& item, const QString& data) = 0;
    virtual void ddeDisconnect(int conversation) = 0;

    // ---- Automation ----
    // The object of that identifier, or null when none is registered or it cannot be created.
    virtual std::unique_ptr<AutomationObject> createObject(const QString& progId) = 0;

    // Lets the program's own windows process their pending events (a pause that keeps them alive).
    virtual void processEvents();
};

// Keys that type `text` as it stands: the characters the notation reserves (+ ^ % ~ ( ) { } [ ])
// each in braces.
QString literalKeys(const QString& text);

// The seam of the running program. Tests install their double.
OtherPrograms& otherPrograms();
void setOtherPrograms(OtherPrograms* programs);  // does not take ownership; nullptr restores production

}  // namespace platform::ui
