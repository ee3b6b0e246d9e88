#pragma once
// Handing a PDF file to the workstation's print system (CUPS) through its own commands, by argument
// list, and telling the user what became of it:
//   - "lp -n <copies> -- <file>" hands the file to the default printer;
//   - taken, the job sits in the queue that lp names ("request id is <queue>-<n>"); that queue is asked
//     ("lpstat -p <queue>") whether it is stopped: a stopped queue keeps the document until someone
//     starts the printer again, which the user is told (the job is handed over all the same);
//   - refused, the scheduler is asked first whether it runs ("lpstat -r"): without it lp answers that
//     no printer is chosen, so a scheduler that is not running is told as such; otherwise lp's answer is
//     put in the user's words (no printer chosen, printer gone, printer not accepting jobs, print
//     service not answering, not allowed, refused).
// The commands run in the C locale, so that their answers are the words read here; what they answered
// goes to the program's trace, never to the user.
//
// Every route of the program to a printer ends here: a document of the word processor converted to PDF
// (platform/word), and what the printer object draws (reports, forms, lists), written to PDF by the
// printer's sink (platform/print/Sinks.h). Tests play the commands' answers through setPrintCommandRunner.
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::print {

// What a command of the print system answered.
struct CommandAnswer {
    enum class Outcome { Finished, NotFound, NotStarted, TimedOut };
    Outcome outcome = Outcome::Finished;
    int exitCode = 0;
    QString output;  // its standard output, then its error output
};
using CommandRunner = std::function<CommandAnswer(const QString& program, const QStringList& arguments)>;
// Replaces the running of the commands (an empty function restores the workstation's own).
void setPrintCommandRunner(CommandRunner runner);

// What handing a file to the printer gave.
struct PrintHandOver {
    bool handedOver = false;
    // Not handed over: why, for the user (French). Handed over: what the user must know (the printer's
    // queue is stopped), or empty.
    QString message;
};
PrintHandOver handPdfToPrinter(const QString& nativePdf, int copies);

// Tells the user, once a document was taken, what he must know of it (PrintHandOver::message: the queue is
// stopped), as every print route of the program ends: "Le document « <label> » est confié à
// l'imprimante." and the notice on the next line. Nothing for an empty notice.
void tellHandOverNotice(const QString& documentLabel, const QString& notice);

}  // namespace platform::print
