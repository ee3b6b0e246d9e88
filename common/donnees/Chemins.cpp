#include "common/donnees/Chemins.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace common {

using platform::db::Database;

QString FichierChemins() { return BasesRacine::CheminMolvex(); }

std::optional<ReglageChemins> LitChemins() {
    Database db(FichierChemins());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from Chemin"));
    std::optional<ReglageChemins> r;
    if (!rs.eof())
        r = ReglageChemins{rs.field(QStringLiteral("LeChemin")).toText(),
                           rs.field(QStringLiteral("CheminBase")).toText()};
    rs.close();
    db.close();
    return r;
}

}  // namespace common
