// The appointment book's side of the hand-back, as another process: writes a patient number into
// NumPatient of the first row of Carnet (ChangePatient.mdb of the program folder's Fichiers folder),
// the row edited in place. MOLVEX_ROOT comes from the caller.
// Arguments: program folder, patient number. Exit code 0 when written, 1 when the table has no row,
// 2 on an error.
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <cstdio>

using platform::db::Database;
using platform::db::Recordset;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: programme numero\n");
        return 2;
    }
    try {
        Database db(args[1] + QStringLiteral("\\Fichiers\\ChangePatient.mdb"));
        const bool ecrit = db.inWriteTransaction([&] {
            Recordset rs = db.openRecordset(QStringLiteral("select * from Carnet"));
            if (rs.eof()) return false;
            rs.edit();
            rs.setField(QStringLiteral("NumPatient"), args[2].toLongLong());
            rs.update();
            return true;
        });
        return ecrit ? 0 : 1;
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
}
