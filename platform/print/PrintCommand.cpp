/*
 * Runs the print commands and turns their outcome, exit code and text into a result and a French
 * sentence for the user. The hand-over starts with lp; exit code 0 leads to the question whether
 * the queue is stopped, and any other code leads to the question whether the scheduler runs, then
 * to a reading of lp's own words. Every command goes through run(), which picks the replaced
 * runner if one is set and a real process otherwise, so the parsing is the same for both.
 */
#include "platform/print/PrintCommand.h"

#include "platform/core/Trace.h"
#include "platform/ui/Services.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::print {

namespace {

using Outcome = CommandAnswer::Outcome;

CommandRunner& runnerSlot() {
    static CommandRunner r;
    return r;
}

// Blocks the caller until the command ends or a limit passes. The way it ended is in the outcome;
// the exit code tells something only when the outcome is Finished.
CommandAnswer runWorkstationCommand(const QString& program, const QStringList& arguments) {
    CommandAnswer a;
    // Looking the program up first is what separates a command that is not installed (NotFound)
    // from one that is there but fails to start (NotStarted).
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        a.outcome = Outcome::NotFound;
        return a;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables. LANGUAGE is a separate list of preferred
    // languages read by gettext, so it is taken out as well.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.remove(QStringLiteral("LANGUAGE"));
    p.setProcessEnvironment(env);
    p.start(path, arguments);
    if (!p.waitForStarted(10000)) {
        a.outcome = Outcome::NotStarted;
        a.output = p.errorString();
        return a;
    }
    // The hand-over may wait on a slow scheduler; a question about its state should not.
    const int deadline = program == QLatin1String("lp") ? 60000 : 15000;
    if (!p.waitForFinished(deadline)) {
        // A command past its limit is killed and given one second to end, so that p is not
        // destroyed with a running child. What it had written so far is not returned.
        p.kill();
        p.waitForFinished(1000);
        a.outcome = Outcome::TimedOut;
        return a;
    }
    // A command that crashed still counts as Finished, but with exit code -1, so a test for 0
    // takes it as a failure.
    a.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    a.output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    return a;
}

// The slot is read again at each call, so a runner set between two commands serves the second one.
CommandAnswer run(const QString& program, const QStringList& arguments) {
    const CommandRunner& r = runnerSlot();
    return r ? r(program, arguments) : runWorkstationCommand(program, arguments);
}

// The queue lp put the job in: "request id is Accueil-12 (1 file(s))" (a queue's name may hold dashes,
// the job's number follows the last one).
QString queueOfJob(const QString& lpAnswer) {
    // \S+ first takes as much as it can, then gives characters back until a dash and digits
    // follow: "request id is Accueil-Bas-12 (1 file(s))" gives "Accueil-Bas".
    static const QRegularExpression request(QStringLiteral("request id is (\\S+)-\\d+"));
    const auto m = request.match(lpAnswer);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Empty when lpstat did not finish or names no default: "no system default destination" has no
// colon and name after it, so the pattern does not match.
QString defaultQueue() {
    const CommandAnswer a = run(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    static const QRegularExpression dest(QStringLiteral("default destination: (\\S+)"));
    const auto m = dest.match(a.output);
    return a.outcome == Outcome::Finished && m.hasMatch() ? m.captured(1) : QString();
}

// The notice for a job taken by a queue that is stopped (empty when it runs, or when the scheduler
// cannot tell).
QString stoppedQueueNotice(const QString& lpAnswer) {
    // lp's answer comes first because it names the queue that took this very job; the default
    // queue is only a substitute for an answer that could not be read.
    QString queue = queueOfJob(lpAnswer);
    if (queue.isEmpty()) queue = defaultQueue();
    if (queue.isEmpty()) {
        platform::trace(QStringLiteral("Impression : file d'attente inconnue après « lp » : %1").arg(lpAnswer));
        return {};
    }
    const CommandAnswer a = run(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue});
    // The job is already taken here, so a state that cannot be read goes to the trace and gives no
    // notice; it must not turn the hand-over into a failure.
    if (a.outcome != Outcome::Finished || a.exitCode != 0) {
        platform::trace(QStringLiteral("Impression : l'état de la file « %1 » n'a pas pu être lu : %2").arg(queue, a.output));
        return {};
    }
    // "printer Accueil disabled since ... -" followed by the reason on the next lines.
    static const QRegularExpression disabled(QStringLiteral("^printer \\S+ disabled"),
                                             QRegularExpression::MultilineOption);
    // With the multiline option the anchor holds at the start of each line, so the word "disabled"
    // inside a reason does not count as the state.
    if (!disabled.match(a.output).hasMatch()) return {};
    platform::trace(QStringLiteral("Impression : la file « %1 » est arrêtée : %2").arg(queue, a.output));
    return QStringLiteral("L'imprimante « %1 » est arrêtée : le document attend qu'elle soit remise en marche.")
        .arg(queue);
}

// Whether the scheduler says it is not running (false when it says it runs, or cannot be asked).
bool schedulerStopped() {
    // "scheduler is not running" contains the words looked for, "scheduler is running" does not.
    // The exit code plays no part.
    const CommandAnswer a = run(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    platform::trace(QStringLiteral("Impression : « lpstat -r » a répondu : %1").arg(a.output));
    return a.outcome == Outcome::Finished && a.output.contains(QLatin1String("not running"), Qt::CaseInsensitive);
}

// What lp's refusal means for the user, in a sentence of ours.
QString refusalInWords(const QString& answer) {
    // The tests run on a lower-case copy and the first match wins, so their order decides when an
    // answer fits several. The original is kept for the printer's name: 'Destination "Accueil" is
    // not accepting jobs' yields "Accueil" with its capital.
    const QString a = answer.toLower();
    if (a.contains(QLatin1String("no default destination")))
        return QStringLiteral("Aucune imprimante n'est choisie par défaut sur ce poste.");
    if (a.contains(QLatin1String("does not exist")) || a.contains(QLatin1String("unknown destination")) ||
        a.contains(QLatin1String("not found")))
        return QStringLiteral("L'imprimante choisie pour ce poste n'existe plus.");
    if (a.contains(QLatin1String("not accepting")) || a.contains(QLatin1String("stopped")) ||
        a.contains(QLatin1String("paused")) || a.contains(QLatin1String("disabled"))) {
        static const QRegularExpression named(QStringLiteral("destination \"([^\"]+)\""),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = named.match(answer);
        return m.hasMatch()
                   ? QStringLiteral("L'imprimante « %1 » est arrêtée et n'accepte pas de documents.").arg(m.captured(1))
                   : QStringLiteral("L'imprimante est arrêtée et n'accepte pas de documents.");
    }
    if (a.contains(QLatin1String("scheduler not responding")) || a.contains(QLatin1String("unable to connect")) ||
        a.contains(QLatin1String("connection refused")))
        return QStringLiteral("Le service d'impression de ce poste ne répond pas.");
    if (a.contains(QLatin1String("forbidden")) || a.contains(QLatin1String("unauthorized")) ||
        a.contains(QLatin1String("not authorized")))
        return QStringLiteral("Ce poste n'a pas le droit d'imprimer sur cette imprimante.");
    // Reached by wording that no test above knows; the caller has already traced the raw answer.
    return QStringLiteral("L'imprimante a refusé le document.");
}

}  // namespace

void setPrintCommandRunner(CommandRunner runner) { runnerSlot() = std::move(runner); }

PrintHandOver handPdfToPrinter(const QString& nativePdf, int copies) {
    // A count below 1 is raised to 1, so 0 copies gives "-n 1". The "--" ends the options: a path
    // that starts with a dash is still read as a file.
    const CommandAnswer lp = run(QStringLiteral("lp"), {QStringLiteral("-n"), QString::number(copies < 1 ? 1 : copies),
                                                        QStringLiteral("--"), nativePdf});
    switch (lp.outcome) {
        case Outcome::NotFound:
            return {false, QStringLiteral("Aucune imprimante n'est installée sur ce poste (commande « lp » introuvable).")};
        case Outcome::NotStarted:
            platform::trace(QStringLiteral("Impression : « lp » n'a pas démarré : %1").arg(lp.output));
            return {false, QStringLiteral("La commande d'impression de ce poste n'a pas pu être lancée.")};
        // The minute told to the user is the 60000 ms limit that runWorkstationCommand sets for
        // lp; the two must change together.
        case Outcome::TimedOut:
            platform::trace(QStringLiteral("Impression : « lp » n'a pas rendu la main en une minute."));
            return {false, QStringLiteral("L'imprimante n'a pas répondu dans la minute.")};
        case Outcome::Finished: break;
    }
    // The result is a success whatever the queue check finds; the check only fills the message.
    if (lp.exitCode == 0) return {true, stoppedQueueNotice(lp.output)};
    platform::trace(QStringLiteral("Impression : « lp » a répondu (code %1) : %2").arg(lp.exitCode).arg(lp.output));
    // False also covers an lpstat that could not answer; the user then gets the sentence drawn
    // from lp's own words.
    if (schedulerStopped())
        return {false, QStringLiteral("Le service d'impression de ce poste est arrêté : aucun document ne peut être "
                                      "imprimé avant qu'il soit redémarré.")};
    return {false, refusalInWords(lp.output)};
}

// Meant for the message of a successful hand-over only: the sentence says that the printer has the
// document, which would contradict the message of a failure.
void tellHandOverNotice(const QString& documentLabel, const QString& notice) {
    if (notice.isEmpty()) return;
    platform::ui::services().msgBox(
        QStringLiteral("Le document « %1 » est confié à l'imprimante.\n%2").arg(documentLabel, notice),
        platform::ui::vbExclamation);
}

}  // namespace platform::print
