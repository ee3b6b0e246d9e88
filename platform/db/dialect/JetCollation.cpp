#include "platform/db/dialect/JetCollation.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

namespace platform::db::dialect {

namespace {

// Weight of a combining mark at the second level: the French order of accents first.
std::uint32_t markWeight(char32_t m) {
    switch (m) {
        case 0x301: return 1;  // acute
        case 0x300: return 2;  // grave
        case 0x302: return 3;  // circumflex
        case 0x308: return 4;  // diaeresis
        case 0x327: return 5;  // cedilla
        case 0x303: return 6;  // tilde
        case 0x30A: return 7;  // ring
        default: return 8 + static_cast<std::uint32_t>(m - 0x300);
    }
}

bool isMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// A letter of the first level, with a second one for the letters written as two (œ, æ, ß), and
// its accents at the second level.
struct CharKey {
    char32_t p1 = 0;
    char32_t p2 = 0;
    std::uint32_t sec = 0;
};

constexpr char32_t kTableEnd = 0x250;  // Latin up to Latin Extended-B

const std::array<CharKey, kTableEnd>& table() {
    static const std::array<CharKey, kTableEnd> t = [] {
        std::array<CharKey, kTableEnd> k{};
        for (char32_t c = 0; c < kTableEnd; ++c) {
            CharKey e;
            if (c < 0x80) {
                e.p1 = (c >= 'A' && c <= 'Z') ? c + 32 : c;
                k[c] = e;
                continue;
            }
            switch (c) {
                case 0x152:
                case 0x153:
                    e = {U'o', U'e', 127};
                    k[c] = e;
                    continue;  // Œ œ
                case 0xC6:
                case 0xE6:
                    e = {U'a', U'e', 127};
                    k[c] = e;
                    continue;  // Æ æ
                case 0xDF:
                    e = {U's', U's', 127};
                    k[c] = e;
                    continue;  // ß
                default: break;
            }
            char32_t base = c;
            std::uint32_t sec = 0, scale = 1;
            // Canonical decomposition, repeated: the base letter, then its marks in order (the
            // marks of the inner decomposition come first, as in the decomposed text).
            for (int guard = 0; guard < 4; ++guard) {
                const QChar q(static_cast<char16_t>(base));
                if (q.decompositionTag() != QChar::Canonical) break;
                const QString d = q.decomposition();
                if (d.isEmpty() || d.size() > 3) break;
                std::uint32_t marks = 0, count = 1;
                for (int i = 1; i < d.size(); ++i) {
                    marks = marks * 128 + markWeight(d[i].unicode());
                    count *= 128;
                }
                sec = marks * scale + sec;
                scale *= count;
                base = d[0].unicode();
                if (base < 0x80) break;
            }
            e.p1 = QChar::toCaseFolded(base);
            e.sec = sec;
            k[c] = e;
        }
        return k;
    }();
    return t;
}

char32_t decode(const unsigned char*& p, const unsigned char* end) {
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra;
    char32_t v;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        v = c & 0x07;
    } else
        return c;
    for (int i = 0; i < extra; ++i) {
        if (p == end || (*p & 0xC0) != 0x80) return 0xFFFD;
        v = (v << 6) | (*p++ & 0x3F);
    }
    return v;
}

struct Stream {
    const unsigned char* p;
    const unsigned char* end;
    char32_t pending = 0;
    std::uint32_t pendingSec = 0;

    bool next(char32_t& prim, std::uint32_t& sec) {
        if (pending) {
            prim = pending;
            sec = pendingSec;
            pending = 0;
            return true;
        }
        if (p == end) return false;
        const char32_t c = decode(p, end);
        if (c < 0x80) {
            prim = (c >= 'A' && c <= 'Z') ? c + 32 : c;
            sec = 0;
            if (p == end || *p < 0x80) return true;  // no combining mark can follow
        } else if (c < kTableEnd) {
            const CharKey& k = table()[c];
            prim = k.p1;
            sec = k.sec;
            if (k.p2) {
                pending = k.p2;
            }
        } else if (isMark(c)) {
            prim = c;  // a mark with no letter before it
            sec = 0;
        } else {
            prim = QChar::toCaseFolded(c);
            sec = 0;
        }
        // Decomposed accents that follow belong to this letter.
        while (p != end && *p >= 0x80) {
            const unsigned char* q = p;
            const char32_t m = decode(q, end);
            if (!isMark(m)) break;
            p = q;
            sec = sec * 128 + markWeight(m);
        }
        if (pending) pendingSec = sec;
        return true;
    }
};

int trimmedLength(const char* s, int n) {
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

}  // namespace

int jetCollate(const char* a, int na, const char* b, int nb) {
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Plain ASCII, the common case: letters folded, byte against byte.
    const int common = na < nb ? na : nb;
    int i = 0;
    for (; i < common; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        if ((ca | cb) >= 0x80) break;
        if (ca == cb) continue;
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i == common && i == na && i == nb) return 0;
    if (i == common && (i == na ? pb[i] : pa[i]) < 0x80) return na < nb ? -1 : 1;
    // From the last letter before the first other character on (accents may follow it).
    if (i > 0) --i;
    Stream sa{pa + i, pa + na};
    Stream sb{pb + i, pb + nb};
    int second = 0;
    for (;;) {
        char32_t ca, cb;
        std::uint32_t wa, wb;
        const bool ha = sa.next(ca, wa);
        const bool hb = sb.next(cb, wb);
        if (!ha || !hb) {
            if (ha) return 1;
            if (hb) return -1;
            return second;
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!second && wa != wb) second = wa < wb ? -1 : 1;
    }
}

int jetCollate(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return jetCollate(ua.constData(), ua.size(), ub.constData(), ub.size());
}

}  // namespace platform::db::dialect
