/*
 * Cuts, pads, trims and converts short texts for records, phone numbers, letterheads and entry
 * fields. Apart from two functions, the work is done from the arguments alone and the result is
 * returned. Those two share state through EtatDuCommun: DecoupeTexte without an argument reads its
 * source there and fills the table of sentences, and LimiteLongueurChamp keeps there the text a
 * field falls back on. Positions come in counted from 1 and are checked before 1 is taken off for
 * Qt's calls, which count from 0.
 */
#include "common/textes/Texte.h"

#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <algorithm>
#include <stdexcept>

namespace common {

namespace {

// Callers use this as a guard with nothing after it, so it must throw and not return: the lines
// below each guard rely on the argument being in range.
[[noreturn]] void argumentIncorrect() { throw std::invalid_argument("Argument ou appel de procédure incorrect"); }

}  // namespace

QString trimSpaces(const QString& texte) {
    qsizetype b = 0, e = texte.size();
    while (b < e && texte[b] == QLatin1Char(' ')) ++b;
    while (e > b && texte[e - 1] == QLatin1Char(' ')) --e;
    return texte.mid(b, e - b);
}

QString rtrimSpaces(const QString& texte) {
    qsizetype e = texte.size();
    while (e > 0 && texte[e - 1] == QLatin1Char(' ')) --e;
    return texte.left(e);
}

QString TexteValeur(const platform::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toText(); }

QString AjusteLongueur(const QString& texte, int n) {
    if (n < 0) argumentIncorrect();
    if (texte.size() >= n) return texte.left(n);
    return texte + QString(n - texte.size(), QLatin1Char(' '));
}

// A negative n is refused by the same test, since no size is below 0, so the count of zeros cannot
// be negative: "42" with n = 5 gives "00042".
QString CompleteZerosGauche(const QString& texte, int n) {
    if (texte.size() > n) argumentIncorrect();
    return QString(n - texte.size(), QLatin1Char('0')) + texte;
}

QString InsereTexte(const QString& texte, int p, const QString& insere) {
    if (p < 1 || p > texte.size() + 1) argumentIncorrect();
    return texte.left(p - 1) + insere + texte.mid(p - 1);
}

// With "ABCDE", p = 2 and k = 3, left(1) keeps "A" and mid(4) keeps "E". With k = 0, p may be one
// past the end and nothing is removed.
QString RetireTexte(const QString& texte, int p, int k) {
    if (p < 1 || k < 0 || p + k - 1 > texte.size()) argumentIncorrect();
    return texte.left(p - 1) + texte.mid(p - 1 + k);
}

QString FormateTelephone(const QString& texte) {
    QString chiffres;
    // Fourteen characters are five pairs and their four separators, so whatever follows a number
    // written that way is not read.
    const qsizetype fin = std::min<qsizetype>(texte.size(), 14);
    for (qsizetype i = 0; i < fin; ++i) {
        const QChar c = texte[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) chiffres += c;
    }
    const int paires = chiffres.size() == 10 ? 5 : 4;
    QStringList morceaux;
    // A pair beyond the digits is an empty text, but its dot stays: "012345" gives "01.23.45.".
    for (int i = 0; i < paires; ++i) morceaux << chiffres.mid(2 * i, 2);
    return morceaux.join(QLatin1Char('.'));
}

platform::Variant DecodeStylePolice(const QString& code, int position) {
    if (position < 1) argumentIncorrect();
    // A code too short yields a null character, which equals neither "1" nor "2": false for
    // positions 1 and 2, 6.75 from position 3.
    const QChar c = position <= code.size() ? code[position - 1] : QChar();
    if (position <= 2) return platform::Variant(c == QLatin1Char('1'));
    if (c == QLatin1Char('1')) return platform::Variant(6.0);
    if (c == QLatin1Char('2')) return platform::Variant(8.25);
    return platform::Variant(6.75);
}

QString ConvertitAccentsOem(const QString& texte) {
    static const struct {
        char16_t code;
        char16_t lettre;
    } table[] = {
        {128, u'Ç'}, {129, u'ü'}, {130, u'é'}, {131, u'â'}, {135, u'ç'}, {136, u'ê'}, {137, u'ë'},
        {138, u'è'}, {139, u'ï'}, {140, u'î'}, {147, u'ô'}, {150, u'û'}, {151, u'ù'},
    };
    QString resultat = common::trimSpaces(texte);
    for (QChar& c : resultat) {
        for (const auto& t : table) {
            if (c.unicode() == t.code) {
                c = QChar(t.lettre);
                break;
            }
        }
    }
    return resultat;
}

QString ConvertitAccentsOem(const QByteArray& octets) { return ConvertitAccentsOem(QString::fromLatin1(octets)); }

QStringList DecoupeTexte(const QString& texteADecouper) {
    QStringList phrases;
    // Positions are searched and cut in the upper-cased copy alone, because upper-casing can
    // lengthen a text ("ß" becomes "SS").
    const QString texte = texteADecouper.toUpper();
    qsizetype consomme = 0;
    for (;;) {
        const qsizetype point = texte.indexOf(QLatin1Char('.'), consomme);
        if (point < 0) break;
        QString phrase = common::trimSpaces(texte.mid(consomme, point + 1 - consomme));
        consomme = point + 1;
        // A sentence that starts on a new line loses the line break (CR LF, or a lone LF or CR).
        if (phrase.startsWith(QLatin1String("\r\n")))
            phrase.remove(0, 2);
        else if (phrase.startsWith(QLatin1Char('\n')) || phrase.startsWith(QLatin1Char('\r')))
            phrase.remove(0, 1);
        phrases << phrase;
    }
    return phrases;
}

void DecoupeTexte() {
    const QStringList phrases = DecoupeTexte(EtatDuCommun.TexteADecouper);
    EtatDuCommun.NbMorceaux = int(phrases.size());
    // One slot more than there are sentences, because slot 0 is unused: 3 sentences give 11 slots,
    // 12 give 13.
    EtatDuCommun.MorceauxTexte = QStringList(std::max<qsizetype>(11, phrases.size() + 1));
    for (qsizetype i = 0; i < phrases.size(); ++i) EtatDuCommun.MorceauxTexte[i + 1] = phrases[i];
}

QString LimiteLongueurChamp(QString& texte, int maximum) {
    if (EtatDuCommun.TexteChampPrecedent.isEmpty()) EtatDuCommun.TexteChampPrecedent = texte;
    if (common::trimSpaces(texte).size() > maximum) {
        texte = EtatDuCommun.TexteChampPrecedent;
        platform::ui::services().sendKeys(QStringLiteral("{TAB}"), false);
    }
    // What the field now holds becomes the text the next call falls back on.
    EtatDuCommun.TexteChampPrecedent = texte;
    return texte;
}

}  // namespace common
