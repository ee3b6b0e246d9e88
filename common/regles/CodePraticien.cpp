/*
 * Turns a text into a practitioner's code by checking its form and, in the second function, by
 * then scanning the stored codes for an equal one. A malformed text is refused before the database
 * is opened.
 */
#include "common/regles/CodePraticien.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace common {

std::optional<CodePraticien> LitCodePraticien(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty() || t.size() > 2) return std::nullopt;
    int numero = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        numero = numero * 10 + (c.unicode() - u'0');
    }
    if (numero <= 0) return std::nullopt;
    return CodePraticien(numero);
}

std::optional<CodePraticien> LitCodePraticienExistant(const QString& texte) {
    const auto code = LitCodePraticien(texte);
    if (!code) return std::nullopt;
    platform::db::Database db(Bases::Param());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select codeprat from Praticien"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString stocke = rs.field(0).isNull() ? QString() : rs.field(0).toText().trimmed();
        // Stored codes go through the same reading, so a stored "1" matches "01"; a null or
        // malformed one reads as nothing and never equals the code.
        if (LitCodePraticien(stocke) == code) return code;
    }
    return std::nullopt;
}

}  // namespace common
