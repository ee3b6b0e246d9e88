/*
 * Lowers a name and, past 63 UTF-8 bytes, cuts it to at most 54 bytes plus an underscore and 8 hex
 * digits of the whole lowered name's MD5.
 */
#include "platform/db/dialect/ServerNames.h"

#include <QCryptographicHash>

namespace platform::db::dialect {

QString serverName(const QString& name) {
    const QString low = name.toLower();
    QByteArray u = low.toUtf8();
    if (u.size() <= 63) return low;
    const QByteArray mark = QCryptographicHash::hash(u, QCryptographicHash::Md5).toHex().left(8);
    // Whole characters only, then the mark.
    QString cut = low;
    while (cut.toUtf8().size() > 63 - 1 - mark.size()) cut.chop(1);
    // The loop drops one UTF-16 unit at a time, so it can stop between the halves of a surrogate
    // pair.
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
    return cut + u'_' + QString::fromLatin1(mark);
}

}  // namespace platform::db::dialect
