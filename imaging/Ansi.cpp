#include "imaging/Ansi.h"

#include <QStringDecoder>

namespace imaging {

QString DecodeAnsi(const QByteArray& octets) {
    QStringDecoder d("windows-1252");
    if (!d.isValid()) return QString::fromLatin1(octets);
    return d.decode(octets);
}

}  // namespace imaging
