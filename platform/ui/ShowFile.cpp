/*
 * Chooses a program to open a document or a page in its own window, and starts it. showFile turns
 * the kind into a MIME type, asks the services for the workstation's means, gives them to
 * planShowing and starts the program the plan names. By default those means come from
 * workstationShowingMeans, which looks at the environment, the search path, the suite's folder and
 * the desktop's settings. planShowing itself reads nothing but its arguments, so made-up means are
 * enough to exercise it. Nothing is remembered between calls.
 */
#include "platform/ui/ShowFile.h"

#include "platform/core/Trace.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform::ui {

namespace {

// A plan without a program: showFile recognises a refusal by the empty start and hands the outcome
// and reason on.
ShowPlan refused(ShowOutcome outcome, const QString& why) { return {std::nullopt, outcome, why}; }

// The suite has its windows when one of its window-system plugins is installed beside its program (the
// suite installed for conversions alone has none).
bool suiteHasWindows(const QString& launcher) {
    // Links are resolved first, because the plugins sit beside the real program: a
    // /usr/bin/soffice that links to /opt/suite/program/soffice is searched for in
    // /opt/suite/program.
    const QDir program = QFileInfo(QFileInfo(launcher).canonicalFilePath()).absoluteDir();
    return !program.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
}

// The desktop entry the desktop's settings name for a kind of file.
QString desktopIdFor(const QString& mimeType) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return {};
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // This blocks the calling thread for up to 5 s, and is also false when the process could not
    // start. The second wait lets the killed process end before p is destroyed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        platform::trace(QStringLiteral("Affichage : « xdg-mime » n'a pas répondu pour %1.").arg(mimeType));
        return {};
    }
    // Only the first line counts, without its line end; no answer gives an empty text, which the
    // caller takes as no desktop program.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

QString mimeTypeOf(ShowKind kind) {
    return kind == ShowKind::Document
               ? QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")
               : QStringLiteral("text/html");
}

ShowPlan planShowing(const QString& nativeFile, ShowKind kind, const ShowingMeans& means) {
    if (!means.display)
        return refused(ShowOutcome::NoDisplay, QStringLiteral("ce poste n'a pas d'affichage graphique où l'ouvrir"));
    // The word processor speaks French, whatever the session's language: its messages are the
    // category it reads for its menus and dialogs, and a language set for every category would win.
    if (kind == ShowKind::Document && !means.wordProcessor.isEmpty())
        return {ProgramStart{means.wordProcessor,
                             {nativeFile},
                             QString(),
                             WindowStyle::Normal,
                             {{QStringLiteral("LC_ALL"), QString()}, {QStringLiteral("LC_MESSAGES"), QStringLiteral("fr_FR.UTF-8")}}},
                ShowOutcome::Shown,
                {}};
    // Pages come straight here; a document does only when wordProcessor is empty.
    if (means.desktopProgram && !means.desktopProgram->inTerminal)
        return {ProgramStart{QStringLiteral("gio"),
                             {QStringLiteral("launch"), means.desktopProgram->desktopFile, nativeFile},
                             QString(),
                             WindowStyle::Normal},
                ShowOutcome::Shown,
                {}};
    if (means.desktopProgram)
        return refused(ShowOutcome::NoProgram,
                       QStringLiteral("le programme que ce poste prévoit pour ce fichier, « %1 », s'ouvre dans un "
                                      "terminal")
                           .arg(means.desktopProgram->name));
    return refused(ShowOutcome::NoProgram,
                   kind == ShowKind::Document
                       ? QStringLiteral("aucun programme de ce poste ne sait l'afficher (le traitement de texte "
                                        "LibreOffice Writer n'y est pas installé)")
                       : QStringLiteral("aucun navigateur de ce poste ne sait l'afficher"));
}

ShowOutcome showFile(const QString& nativeFile, ShowKind kind, QString* why) {
    const ShowPlan plan = planShowing(nativeFile, kind, services().showingMeans(mimeTypeOf(kind)));
    // A refusal starts nothing; why may be null when the caller wants only the outcome.
    if (!plan.start) {
        if (why) *why = plan.why;
        return plan.outcome;
    }
    // Shown means that the program started, not that it managed to open the file; *why is then
    // left untouched.
    if (services().startProgram(*plan.start) == StartResult::Started) return ShowOutcome::Shown;
    if (why) *why = QStringLiteral("le programme « %1 » n'a pas pu être lancé").arg(plan.start->program);
    return ShowOutcome::NotStarted;
}

QString officeSuiteLauncher() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool workstationHasDisplay() {
    // A variable that is set but empty counts as missing.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

ShowingMeans workstationShowingMeans(const QString& mimeType) {
    ShowingMeans m;
    m.display = workstationHasDisplay();
    // Without a display planShowing refuses whatever else is there, so the searches and the
    // xdg-mime process are spared.
    if (!m.display) return m;
    const QString suite = officeSuiteLauncher();
    if (!suite.isEmpty() && suiteHasWindows(suite)) m.wordProcessor = suite;
    const QString id = desktopIdFor(mimeType);
    if (!id.isEmpty()) m.desktopProgram = desktopProgramOfEntry(id);
    return m;
}

}  // namespace platform::ui
