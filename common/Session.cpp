/*
 * Keeps the single session object, handed out read-only or modifiable, and turns patient numbers
 * and names into values and text. Both accessors return the same object, so a change is visible to
 * readers at once.
 */
#include "common/Session.h"

namespace common {

namespace {
Session laSession;
}

const Session& session() { return laSession; }
Session& sessionModifiable() { return laSession; }

QString PatientCourant::libelle() const {
    // One name is enough for a label; it is blank only when both are.
    if (nom.trimmed().isEmpty() && prenom.trimmed().isEmpty()) return QString();
    return nom + QStringLiteral("  ") + prenom + QStringLiteral("  Age : ") + QString::number(age) +
           QStringLiteral(" ans  n° ") + numeroTexte();
}

std::optional<long long> LitNumeroPatient(const QString& texte) {
    const QString t = texte.trimmed();
    // Eighteen digits always fit in a long long, so the loop below cannot overflow. Leading zeros
    // are accepted: "007" gives 7.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    long long n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

}  // namespace common
