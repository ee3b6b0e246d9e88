// A sample for the write-back check's self-test: one window save that writes back the row it showed
// without comparing it (refused), beside a save that compares (accepted).
#include "common/donnees/LigneLue.h"
#include "platform/db/Database.h"

namespace settings {

using platform::Variant;
using platform::db::Database;

// Refused: the practitioner's telephone written back over whatever another workstation saved.
void EnregistreTelephone(const QString& code, const QString& telephone) {
    Database db(QStringLiteral("Param"));
    db.inWriteTransaction([&] {
        db.execute(QStringLiteral("update Praticien set Telephone = ? where codeprat = ?"), {Variant(telephone), Variant(code)});
    });
}

// Accepted: the row as read compared inside the transaction first.
bool EnregistreVille(const QString& code, const QString& ville, const common::LigneLue& lue) {
    Database db(QStringLiteral("Param"));
    return db.inWriteTransaction([&] {
        if (common::VerifieLigneLue(db, QStringLiteral("Praticien"), QStringLiteral("codeprat"), Variant(code),
                                    {QStringLiteral("Ville")}, lue) != common::EtatLigneLue::LigneInchangee)
            return false;
        db.execute(QStringLiteral("update Praticien set Ville = ? where codeprat = ?"), {Variant(ville), Variant(code)});
        return true;
    });
}

}  // namespace settings
