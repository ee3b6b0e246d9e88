/*
 * Answers requests to other programs with a traced failure, while clipboard calls go to the
 * desktop. Callers reach an implementation through otherPrograms(), which reads one shared pointer
 * at each call and falls back to a static NoPeerPrograms when it is null; setOtherPrograms changes
 * that pointer.
 */
#include "platform/ui/AutresProgrammes.h"

#include "platform/core/Trace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>

namespace platform::ui {

namespace {

using platform::trace;

// This platform runs none of the programs the practice drives: nothing answers.
class NoPeerPrograms : public OtherPrograms {
public:
    bool windowExists(const QString& title) override {
        trace(QStringLiteral("autre programme : pas de fenêtre « %1 »").arg(title));
        return false;
    }
    // Goes through windowExists, which traces the missing title and gives the false returned here.
    bool activateWindow(const QString& title) override { return windowExists(title); }
    bool sendKeys(const QString& title, const QString& keys, bool) override {
        trace(QStringLiteral("autre programme : touches pour « %1 » non envoyées (pas de fenêtre) : %2").arg(title, keys));
        return false;
    }
    void setClipboardText(const QString& text) override {
        if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
    }
    QString clipboardText() override {
        const QClipboard* c = QGuiApplication::clipboard();
        return c ? c->text() : QString();
    }
    int ddeConnect(const QString& application, const QString& topic, bool) override {
        trace(QStringLiteral("échange dynamique : pas de réponse de « %1|%2 »").arg(application, topic));
        // 0 means no conversation was opened, so callers have no number to pass on to the other
        // exchange calls.
        return 0;
    }
    bool ddeExecute(int, const QString& command) override {
        trace(QStringLiteral("échange dynamique : commande sans réponse : ") + command);
        return false;
    }
    bool ddePoke(int, const QString& item, const QString&) override {
        // Only the item is traced, not the data that was to be sent.
        trace(QStringLiteral("échange dynamique : envoi sans réponse à ") + item);
        return false;
    }
    void ddeDisconnect(int) override {}
    std::unique_ptr<AutomationObject> createObject(const QString& progId) override {
        trace(QStringLiteral("automation : pas d'objet « %1 »").arg(progId));
        return nullptr;
    }
};

// Returns a reference to the pointer itself, so that setOtherPrograms can assign through it.
OtherPrograms*& installed() {
    static OtherPrograms* p = nullptr;
    return p;
}

}  // namespace

void OtherPrograms::processEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

QString literalKeys(const QString& text) {
    static const QString reserved = QStringLiteral("+^%~(){}[]");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        // "a+b(1)" becomes "a{+}b{(}1{)}"; braces in the text are wrapped too, so they cannot be
        // read as a key name.
        if (reserved.contains(c)) {
            out += QLatin1Char('{');
            out += c;
            out += QLatin1Char('}');
        } else {
            out += c;
        }
    }
    return out;
}

OtherPrograms& otherPrograms() {
    static NoPeerPrograms production;
    // A reference kept by a caller does not follow a later setOtherPrograms: ask again at each
    // use.
    return installed() ? *installed() : production;
}

// The installed object must outlive its use here; install nullptr before destroying it.
void setOtherPrograms(OtherPrograms* programs) { installed() = programs; }

}  // namespace platform::ui
