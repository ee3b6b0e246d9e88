#include "common/regles/IdentitePatient.h"

#include "common/textes/Texte.h"

namespace common {

QString NomPatientSaisi(const QString& nom) { return common::trimSpaces(nom).toUpper(); }

bool CleSecuValide(const QString& numero) {
    const QString t = common::trimSpaces(numero);
    if (t.isEmpty() || t.startsWith(QLatin1Char('7')) || t.startsWith(QLatin1Char('8'))) return true;
    // The first 13 characters, blanks skipped, read up to the first other character; Corsica's
    // department letters stand for the numbers the key is computed on.
    QString debut = t.left(13).toUpper();
    if (debut.mid(5, 2) == QStringLiteral("2A"))
        debut.replace(5, 2, QStringLiteral("19"));
    else if (debut.mid(5, 2) == QStringLiteral("2B"))
        debut.replace(5, 2, QStringLiteral("18"));
    unsigned long long n = 0;
    for (QChar c : debut) {
        if (c == QLatin1Char(' ')) continue;
        if (!c.isDigit() || c.unicode() > '9') break;
        n = n * 10 + static_cast<unsigned long long>(c.unicode() - '0');
    }
    const int cle = 97 - static_cast<int>(n % 97);
    return t.right(2) == QStringLiteral("%1").arg(cle, 2, 10, QLatin1Char('0'));
}

}  // namespace common
