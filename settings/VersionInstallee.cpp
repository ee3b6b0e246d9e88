/*
 * Fetches the installed version's text from the version database, which is opened anew at each
 * call; only the first row returned counts.
 */
#include "settings/VersionInstallee.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"

namespace settings {

QString LitVersionInstallee() {
    platform::db::Database db(common::BasesPoste::Version());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Version_logiciel from Version"));
    if (!rs.hasCurrentRow()) return QString();
    const platform::Variant v = rs.field(0);
    return v.isNull() ? QString() : v.toText();
}

}  // namespace settings
