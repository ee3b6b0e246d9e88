#pragma once
// The office suite kept running for the program's conversions of .docx documents to PDF.
//
// One service per running program: the suite started headless once, in the background (at the
// program's start, or at its first conversion), with a profile folder of its own per user, workstation
// and program ("<cache>/molvex/bureautique/<workstation>-<program>", or the next free "-2", "-3"...
// while another copy of the program holds that one). It is driven through its own remote interface
// (UNO) by a small helper program on the suite's Python bindings (python3-uno), which the service
// starts, by argument list, and talks to one JSON line a request (office_converter.py). The helper is
// bound to the thread that starts it and the suite to the helper: when the program ends, however it
// ends, the kernel ends them both.
//
// convertWithOfficeSuite is the one way the program converts a document, on the document thread
// (platform/word/DocumentThread.h):
//   - the warm service, started first if it is not running;
//   - the service dead (its process gone) or hung (no answer within the conversion's deadline): it is
//     ended, started once more and the conversion tried again;
//   - still not converted, the service unable to start (python3-uno missing, a suite too slow to
//     answer...), or the document refused by the living suite: the suite started cold for this
//     document alone (as before there was a service); a service that refused a document is started
//     afresh at the next one;
//   - then the failure, in French, for the message the caller shows.
// A service that could not start is left aside for a while (ten minutes): the cold path serves, and
// after that a start is tried again in the background once a document is done, never while a user
// waits for it.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace platform::word {

// One office suite and its helper. Used by one thread at a time (the program's own service lives on
// the document thread).
class OfficeService {
public:
    enum class Result {
        Converted,
        Refused,  // the suite is alive but could not convert this document
        Lost      // the suite or its helper died, or gave no answer in time
    };

    // `program` names the profile folder (the program's name).
    explicit OfficeService(const QString& program);
    ~OfficeService();
    OfficeService(const OfficeService&) = delete;
    OfficeService& operator=(const OfficeService&) = delete;

    // Starts the helper and the suite and waits until they answer (the start deadline); false with
    // *why (French) when they cannot. A suite that stops while starting is tried once more on a new
    // profile (the one it had may have been left half made).
    bool start(QString* why);
    bool running() const;
    Result convert(const QString& nativeDocx, const QString& nativePdf, QString* why);
    // Asks the helper to end the suite and waits a little; kills both past that.
    void stop();
    // Kills the helper at once; the suite goes with it.
    void kill();

    // The suite's process (0 when not running), the helper's, and the profile folder in use.
    qint64 suitePid() const;
    qint64 helperPid() const;
    QString profileFolder() const;

    struct Deadlines {
        std::chrono::milliseconds start{60000};
        std::chrono::milliseconds conversion{30000};
        // How long the program's service that could not start is left aside (the cold path serves).
        std::chrono::milliseconds aside{std::chrono::minutes(10)};
    };
    static Deadlines deadlines();
    static void setDeadlines(const Deadlines& d);

private:
    bool startOnce(QString* why, bool* freshProfile);
    struct State;
    std::unique_ptr<State> d_;
};

// The office suite's own program (soffice.bin beside the "soffice" found on the search path), or
// empty when no suite is installed.
QString officeSuiteProgram();

// Starts the program's service in the background, when the suite is installed, `after` that long from
// now (a program's start leaves its own start the machine first). Returns at once.
void startOfficeService(std::chrono::milliseconds after = std::chrono::milliseconds(0));
// Converts a .docx file to a PDF file (native paths) through the program's service, with the chain of
// faults above; false with *error (French, for a message) when it cannot. Runs on the document thread
// (and waits for it when called from another).
bool convertWithOfficeSuite(const QString& nativeDocx, const QString& nativePdf, QString* error);
// Converts with the suite started for this document alone.
bool convertWithColdOfficeSuite(const QString& nativeDocx, const QString& nativePdf, QString* error);
// Ends the program's service (done by itself at the program's end); the next conversion starts it,
// even after a start that failed.
void stopOfficeService();

// The program's service now, for the trace, the tests and the measures.
struct OfficeServiceStatus {
    bool running = false;
    qint64 suitePid = 0;
    qint64 helperPid = 0;
    int starts = 0;           // starts tried since the program began
    int coldConversions = 0;  // documents converted by the cold path, or tried
    QString profileFolder;
};
OfficeServiceStatus officeServiceStatus();

}  // namespace platform::word
