#include "imaging/Ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace imaging {

QString DecodeAnsi(const QByteArray& octets) {
    QStringDecoder d("windows-1252");
    if (!d.isValid()) return QString::fromLatin1(octets);
    return d.decode(octets);
}

QByteArray EncodeAnsi(const QString& texte) {
    QStringEncoder e("windows-1252");
    if (!e.isValid()) return texte.toLatin1();
    return e.encode(texte);
}

}  // namespace imaging
