/*
 * Reads the workstation's folder row and, where there is one, the server row into a single
 * ReglageChemins, from which two later questions are answered: which server applies, and whether
 * the workstation is the main one. LitChemins opens and closes the settings database itself and
 * keeps nothing between calls, so each call reads the settings again. CompleteCheminServeur works
 * instead on a database that its caller has already opened.
 */
#include "common/donnees/Chemins.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace common {

using platform::db::Database;
using platform::db::DbError;

QString FichierChemins() { return BasesRacine::CheminMolvex(); }

std::optional<ReglageChemins> LitChemins() {
    Database db(FichierChemins());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from Chemin"));
    std::optional<ReglageChemins> r;
    if (!rs.eof())
        r = ReglageChemins{rs.field(QStringLiteral("LeChemin")).toText(),
                           rs.field(QStringLiteral("CheminBase")).toText(), std::nullopt};
    rs.close();
    // The table is looked up before it is opened, since settings without it are valid and leave
    // Serveur empty. Without a row in Chemin the server is not looked at either.
    if (r && db.tableNames().contains(QStringLiteral("CheminServeur"), Qt::CaseInsensitive)) {
        platform::db::Recordset srv = db.openRecordset(QStringLiteral("select * from CheminServeur"));
        if (!srv.eof()) {
            platform::db::ServerConnection s;
            s.host = srv.field(QStringLiteral("Hote")).toText().trimmed();
            s.port = static_cast<int>(srv.field(QStringLiteral("Port")).toLong());
            s.database = srv.field(QStringLiteral("Base")).toText().trimmed();
            s.role = srv.field(QStringLiteral("Compte")).toText().trimmed();
            // The port alone has a fallback: 0 or a negative value becomes 5432, while 5433 stays.
            if (s.port <= 0) s.port = 5432;
            // The three texts were trimmed above, so one made of blanks counts as missing. The
            // recordset and the database are closed before the throw.
            if (s.host.isEmpty() || s.database.isEmpty() || s.role.isEmpty()) {
                srv.close();
                db.close();
                throw DbError(DbError::ServerUnreachable,
                              QStringLiteral("Le serveur des bases du cabinet est mal décrit dans « %1 » : il y manque "
                                             "le serveur, la base ou le compte. Corrigez-le dans la fenêtre des "
                                             "dossiers (menu « Source de données »).")
                                  .arg(FichierChemins()));
            }
            r->Serveur = s;
            // Reading the column depends on its being there; without it PosteSecondaire keeps its
            // default, false.
            const auto colonnes = db.fields(QStringLiteral("CheminServeur"));
            if (std::any_of(colonnes.begin(), colonnes.end(), [](const platform::db::FieldDef& f) {
                    return f.name.compare(QLatin1String("PosteSecondaire"), Qt::CaseInsensitive) == 0;
                }))
                r->PosteSecondaire = srv.field(QStringLiteral("PosteSecondaire")).toBool();
        }
        srv.close();
    }
    db.close();
    return r;
}

bool EstPostePrincipal(const CheminsPoste& chemins) {
    // "C:\Molvex" for both folders gives true; "C:\Molvex" and "c:\molvex" give false, as does
    // PosteSecondaire whatever the folders.
    return !chemins.PosteSecondaire && chemins.CheminDonnees == chemins.CheminProgramme;
}

void CompleteCheminServeur(Database& reglages) {
    reglages.addFieldIfMissing(QStringLiteral("CheminServeur"),
                               platform::db::FieldDef(QStringLiteral("PosteSecondaire"), platform::db::JetType::Boolean));
}

std::optional<platform::db::ServerConnection> ServeurDuPoste(const std::optional<ReglageChemins>& reglage) {
    if (auto s = platform::db::serverFromEnvironment()) return s;
    return reglage ? reglage->Serveur : std::nullopt;
}

}  // namespace common
