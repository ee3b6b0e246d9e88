/*
 * Tells which patient the session has open, after checking that the number still exists in the
 * patient table. PatientOuvertOuMessage adds a message for callers that cannot go on without one.
 */
#include "common/PatientOuvert.h"

#include "common/Bases.h"
#include "common/FenetrePrincipale.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

namespace common {

std::optional<long long> PatientOuvert() {
    if (!FenetrePrincipale) return std::nullopt;
    const auto n = session().patient.numero;
    if (!n) return std::nullopt;
    // The table is queried at each call because the session's number alone does not prove that the
    // row still exists.
    platform::db::Database db(Bases::Patient());
    if (db.scalar(QStringLiteral("select Cptid from TabPat where Cptid = ?"), {platform::Variant(*n)}).isNull())
        return std::nullopt;
    return n;
}

std::optional<long long> PatientOuvertOuMessage() {
    const auto n = PatientOuvert();
    // The same message covers no main window, no number and a number without a row.
    if (!n)
        platform::ui::services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"),
                                        platform::ui::vbOKOnly | platform::ui::vbCritical,
                                        QStringLiteral("Action Impossible"));
    return n;
}

}  // namespace common
