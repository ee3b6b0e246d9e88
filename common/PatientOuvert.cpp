#include "common/PatientOuvert.h"

#include "common/Bases.h"
#include "common/FenetrePrincipale.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

#include <limits>

namespace common {

std::optional<long long> LitNumeroPatient(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    long long n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

std::optional<long long> PatientOuvert() {
    if (!FenetrePrincipale) return std::nullopt;
    const auto n = FenetrePrincipale->numeroPatientEnCours();
    if (!n) return std::nullopt;
    platform::db::Database db(Bases::Patient());
    if (db.scalar(QStringLiteral("select Cptid from TabPat where Cptid = ?"), {platform::Variant(*n)}).isNull())
        return std::nullopt;
    return n;
}

std::optional<long long> PatientOuvertOuMessage() {
    const auto n = PatientOuvert();
    if (!n)
        platform::ui::services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"),
                                        platform::ui::vbOKOnly | platform::ui::vbCritical,
                                        QStringLiteral("Action Impossible"));
    return n;
}

}  // namespace common
