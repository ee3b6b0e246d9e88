#include "common/regles/CodePraticien.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"

namespace common {

std::optional<QString> LitCodePraticienExistant(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty() || t.size() > 2) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int numero = t.toInt();
    if (numero <= 0) return std::nullopt;
    // Codes are read and compared as numbers: "1" and "01" name one practitioner.
    platform::db::Database db(Bases::Param());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select codeprat from Praticien"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.field(0).isNull() ? QString() : rs.field(0).toText().trimmed();
        bool ok = false;
        if (code.toInt(&ok) == numero && ok) return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
    }
    return std::nullopt;
}

}  // namespace common
