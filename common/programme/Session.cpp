/*
 * Holds the session as one object, reached through a read-only and a writable reference, so
 * readers see a change at once. The rest turns incoming values into patient numbers: each
 * LitNumeroPatient overload fetches a text or a stored value and hands it to the matching
 * NumeroPatient::lit, which does the checking. A refused value comes back as nullopt, while a
 * plain 0 is accepted.
 */
#include "common/programme/Session.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

namespace common {

namespace {
Session laSession;
}

const Session& session() { return laSession; }
Session& sessionModifiable() { return laSession; }

QString PatientCourant::libelle() const {
    if (!lu || (lu->nom().trimmed().isEmpty() && lu->prenom().trimmed().isEmpty())) return QString();
    const QString ans = age ? QStringLiteral("  Age : ") + QString::number(*age) + QStringLiteral(" ans") : QString();
    return lu->nom() + QStringLiteral("  ") + lu->prenom() + ans + QStringLiteral("  n° ") + lu->numeroTexte();
}

std::optional<NumeroPatient> NumeroPatient::lit(const QString& texte) {
    const QString t = texte.trimmed();
    // Eighteen characters at most, leading zeros included: the largest number, 999999999999999999,
    // fits a long long, so the sum below cannot overflow.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    long long n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        // "58" gives 5, then 5 * 10 + 8 = 58; "0058" ends at the same number.
        n = n * 10 + (c.unicode() - u'0');
    }
    return NumeroPatient(n);
}

std::optional<NumeroPatient> NumeroPatient::lit(const platform::Variant& valeur) {
    switch (valeur.kind()) {
        case platform::Variant::Kind::Long: {
            const auto n = valeur.tryLong();
            return n && *n >= 0 ? std::optional<NumeroPatient>(NumeroPatient(*n)) : std::nullopt;
        }
        case platform::Variant::Kind::Double:
        case platform::Variant::Kind::Currency: {
            // A whole number stored in a numeric column of another type: "12" read as 12.0.
            const auto d = valeur.tryDouble();
            // The range tests come before the cast because casting a double too large for a long
            // long is undefined. Then 12.0 casts to 12 and compares equal, while 12.5 also casts
            // to 12, differs and is refused.
            if (!d || *d < 0 || *d > 1e15 || *d != static_cast<double>(static_cast<long long>(*d)))
                return std::nullopt;
            return NumeroPatient(static_cast<long long>(*d));
        }
        case platform::Variant::Kind::Text: return lit(*valeur.text());
        default: return std::nullopt;
    }
}

std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Recordset& ligne, int colonne) {
    return NumeroPatient::lit(ligne.field(colonne));
}
std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Recordset& ligne, const QString& colonne) {
    return NumeroPatient::lit(ligne.field(colonne));
}
std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Row& ligne, int colonne) {
    return NumeroPatient::lit(ligne.value(colonne));
}
std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::TextBox& saisie) {
    return NumeroPatient::lit(saisie.text());
}
std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::Label& affichage) {
    return NumeroPatient::lit(affichage.caption());
}
std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::FlexGrid& grille, int ligne, int colonne) {
    return NumeroPatient::lit(grille.textMatrix(ligne, colonne));
}

}  // namespace common
