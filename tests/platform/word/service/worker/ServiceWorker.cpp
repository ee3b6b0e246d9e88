// A program that converts a document through its office suite service, for the tests of how the
// service ends with the program:
//   word_worker <docx> fin   converts, says "suite <pid> assistant <pid>", and ends normally;
//   word_worker <docx> tue   converts, says the same, then is killed (SIGKILL), as by a crash.
// Exit code 1 (the reason on the error output) when the conversion fails.
#include "platform/word/OfficeService.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <signal.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) return 2;
    // The service's end is tested here, not the machine's speed.
    platform::word::OfficeService::setDeadlines({std::chrono::minutes(5), std::chrono::minutes(2)});
    QTemporaryDir out;
    QString error;
    if (!platform::word::convertWithOfficeSuite(a.at(1), out.filePath(QStringLiteral("essai.pdf")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const platform::word::OfficeServiceStatus s = platform::word::officeServiceStatus();
    std::printf("suite %lld assistant %lld", static_cast<long long>(s.suitePid), static_cast<long long>(s.helperPid));
    std::fflush(stdout);
    if (a.at(2) == QLatin1String("tue")) ::raise(SIGKILL);
    return 0;
}
