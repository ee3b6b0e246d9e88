// A workstation filing documents in one second of its clock (15/03/2004 09:45:12): it takes dated
// names in a folder and writes its own name into each file it got. Arguments: the folder (Windows
// path), the workstation's name, the number of files. Exit code 0 when done, 2 on an error (its text on
// standard error).
#include "common/documents/NomsDates.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/ScriptedServices.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) return 3;
    platform::ui::ScriptedServices services;
    services.setNow(QDateTime(QDate(2004, 3, 15), QTime(9, 45, 12)));
    platform::ui::setServices(&services);
    try {
        for (int i = 0; i < a[3].toInt(); ++i) {
            const QString chemin = common::CreeFichierDate(a[1], QStringLiteral("Lettre"), QStringLiteral(".docx"));
            QFile f(platform::fs::nativePath(chemin));
            if (!f.open(QIODevice::Append) || f.write(a[2].toUtf8()) <= 0) {
                std::fprintf(stderr, "%s: not written\n", qPrintable(chemin));
                return 2;
            }
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    platform::ui::setServices(nullptr);
    return 0;
}
