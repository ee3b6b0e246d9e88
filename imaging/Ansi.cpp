#include "imaging/Ansi.h"

#include <QHash>
#include <QStringDecoder>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace imaging {

namespace {

// The code page, as the converter reads it: the character of each byte, and the byte of each character.
struct PageAnsi {
    std::array<char16_t, 256> caracteres{};
    QHash<char32_t, char> octets;
};

PageAnsi LitPageAnsi() {
    PageAnsi p;
    QByteArray tous(256, '\0');
    for (int i = 0; i < 256; ++i) tous[i] = char(i);
    QStringDecoder d("windows-1252");
    const QString texte = d.isValid() ? d.decode(tous) : QString::fromLatin1(tous);
    for (int i = 0; i < 256; ++i) {
        const char16_t c = i < texte.size() ? texte[i].unicode() : char16_t(i);
        p.caracteres[size_t(i)] = c;
        // A byte that the converter cannot read names no character.
        if (c != QChar::ReplacementCharacter && !p.octets.contains(c)) p.octets.insert(c, char(i));
    }
    return p;
}

const PageAnsi& pageAnsi() {
    static const PageAnsi page = LitPageAnsi();
    return page;
}

// The text in plain Latin letters. The transliterator is made on the first text that needs it, once
// per thread (ICU's objects are not shared between threads).
QString EnLettresLatines(const QString& texte) {
    thread_local std::unique_ptr<icu::Transliterator> latin;  // sans remise : ICU's object, nothing of the practice
    if (!latin) {
        UErrorCode e = U_ZERO_ERROR;
        latin.reset(icu::Transliterator::createInstance(icu::UnicodeString("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, e));
        if (U_FAILURE(e)) latin.reset();
        if (!latin) return texte;
    }
    icu::UnicodeString u(reinterpret_cast<const UChar*>(texte.utf16()), int32_t(texte.size()));
    latin->transliterate(u);
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

char32_t CaractereA(const QString& t, qsizetype i, qsizetype* longueur) {
    if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
        *longueur = 2;
        return QChar::surrogateToUcs4(t[i], t[i + 1]);
    }
    *longueur = 1;
    return t[i].unicode();
}

}  // namespace

QByteArray EnWindows1252(const QString& texte) {
    const PageAnsi& page = pageAnsi();
    // A letter typed as a base and its accent (e + ◌́) is the code page's é.
    const QString t = texte.normalized(QString::NormalizationForm_C);
    QByteArray octets;
    octets.reserve(t.size());
    qsizetype i = 0;
    while (i < t.size()) {
        qsizetype n = 0;
        const char32_t c = CaractereA(t, i, &n);
        if (const auto o = page.octets.constFind(c); o != page.octets.cend()) {
            octets.append(*o);
            i += n;
            continue;
        }
        // The run of characters that the code page lacks goes through the transliteration at once
        // (some scripts read a letter by its neighbours).
        qsizetype fin = i + n;
        while (fin < t.size()) {
            qsizetype m = 0;
            if (page.octets.contains(CaractereA(t, fin, &m))) break;
            fin += m;
        }
        const QString latin = EnLettresLatines(t.mid(i, fin - i));
        for (qsizetype j = 0; j < latin.size();) {
            qsizetype m = 0;
            const char32_t l = CaractereA(latin, j, &m);
            const auto o = page.octets.constFind(l);
            // What has no letter of the code page (an emoji, a symbol) is "?"; never a control character.
            octets.append(o != page.octets.cend() && (quint8(*o) >= 0x20 && *o != 0x7F) ? *o : '?');
            j += m;
        }
        i = fin;
    }
    return octets;
}

QString DecodeAnsi(const QByteArray& octets) {
    const std::array<char16_t, 256>& table = pageAnsi().caracteres;
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* c = texte.data();
    for (const char o : octets) *c++ = QChar(table[quint8(o)]);
    return texte;
}

}  // namespace imaging
