#include "imaging/Ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace imaging {

namespace {

// The 256 characters of the code page, decoded once.
std::array<char16_t, 256> TableAnsi() {
    std::array<char16_t, 256> t{};
    QByteArray tous(256, '\0');
    for (int i = 0; i < 256; ++i) tous[i] = char(i);
    QStringDecoder d("windows-1252");
    const QString texte = d.isValid() ? d.decode(tous) : QString::fromLatin1(tous);
    for (int i = 0; i < 256; ++i) t[size_t(i)] = i < texte.size() ? texte[i].unicode() : char16_t(i);
    return t;
}

}  // namespace

QByteArray EnWindows1252(const QString& texte) {
    QStringEncoder enc("windows-1252", QStringConverter::Flag::Default);
    if (!enc.isValid()) return texte.toLatin1();
    return enc.encode(texte);
}

QString DecodeAnsi(const QByteArray& octets) {
    static const std::array<char16_t, 256> table = TableAnsi();
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* c = texte.data();
    for (const char o : octets) *c++ = QChar(table[quint8(o)]);
    return texte;
}

}  // namespace imaging
