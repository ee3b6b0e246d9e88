/*
 * Adds a field to a table or drops one, after checking that the table can be changed. A table that
 * cannot be changed is told in a message box, while a database error during the change goes to the
 * trace file; the caller receives no result in either case.
 */
#include "common/enregistrements/TableFields.h"

#include "common/programme/clsLogger.h"
#include "platform/db/DbError.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

namespace common {

using platform::db::FieldDef;
using platform::db::JetType;

// isOpen comes first, so that hasTable is asked only of an open database.
bool DefinitionTable::Updatable() const { return base.isOpen() && base.hasTable(nom) && !base.readOnly(); }

void ModifieChampTable(const DefinitionTable& table, const QString& action, const QString& nomChamp,
                       const platform::Variant& typeChamp, const platform::Variant& taille) {
    bool modifiable = false;
    // An exception during the test counts as not changeable, so the user gets the message below
    // rather than an error.
    try {
        modifiable = table.Updatable();
    } catch (...) {}
    if (!modifiable) {
        platform::ui::services().msgBox(
            QStringLiteral("TableDef ne peut pas être mis à jour ! ") + QStringLiteral("Tâche impossible à exécuter."),
            platform::ui::vbOKOnly);
        return;
    }
    platform::db::Database base = table.base;
    try {
        // The action is compared exactly: any other word, or another letter case, does nothing.
        if (action == QLatin1String("APPEND")) {
            const auto type = platform::db::jetTypeFromDaoCode(static_cast<int>(typeChamp.toLong()));
            // A type code with no Jet type leaves the table unchanged, without message or trace.
            if (!type) return;
            base.addField(table.nom, FieldDef(nomChamp, *type, static_cast<int>(taille.toLong())));
        } else if (action == QLatin1String("DELETE")) {
            base.dropField(table.nom, nomChamp);
        }
    } catch (const platform::db::DbError& e) {
        // An existing or missing field: nothing to do. Anything else (a file another workstation
        // keeps busy past the wait, a read-only file) is not done, and the trace file says so.
        if (e.number() == platform::db::DbError::FieldExists || e.number() == platform::db::DbError::FieldNotFound)
            return;
        EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("ModifieChampTable"));
        EtatDuCommun.JournalAppli->IUPrint(
            1, QStringLiteral("Champ non modifié"),
            {platform::Variant(table.nom), platform::Variant(nomChamp), platform::Variant(e.description())});
    }
}

}  // namespace common
