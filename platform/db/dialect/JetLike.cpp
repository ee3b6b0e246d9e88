/*
 * Compiles a LIKE pattern once into a list of elements, then tests values against it without
 * changing it. Pattern and value both pass through decode, so they are compared as whole Unicode
 * characters in one composed form. Literals are folded when the pattern is built and values by
 * likeFold at each match. The matcher then walks both side by side and goes back to the latest
 * wildcard on a mismatch.
 */
#include "platform/db/dialect/JetLike.h"

namespace platform::db::dialect {

namespace {

bool hasCombining(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x300 && c.unicode() <= 0x36F) return true;
    return false;
}

char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

std::u32string decode(const QString& text) {
    // An e followed by U+0301 becomes the single é here, so ? counts it as one character and it
    // equals a precomposed é.
    const QString s = hasCombining(text) ? text.normalized(QString::NormalizationForm_C) : text;
    std::u32string out;
    out.reserve(s.size());
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        // A surrogate pair becomes one element, so ? takes a whole character beyond U+FFFF; an
        // unpaired half is kept as its own value.
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

}  // namespace

std::u32string likeFold(const QString& text) {
    std::u32string out = decode(text);
    while (!out.empty() && out.back() == U' ') out.pop_back();
    for (char32_t& c : out) c = fold(c);
    return out;
}

JetLikePattern::JetLikePattern(const QString& pattern, bool ado) {
    const std::u32string p = decode(pattern);
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        Elem e;
        if (ado ? c == U'%' : c == U'*') {
            e.kind = Elem::Kind::Many;
            // ** matches just what * does, so a run of stars is kept as one element.
            if (!elems_.empty() && elems_.back().kind == Elem::Kind::Many) continue;
        } else if (ado ? c == U'_' : c == U'?') {
            e.kind = Elem::Kind::One;
        } else if (!ado && c == U'#') {
            e.kind = Elem::Kind::Digit;
        } else if (c == U'[' && p.find(U']', i + 1) != std::u32string::npos) {
            // Reached only when a ] follows; a [ that is never closed is a literal.
            const size_t close = p.find(U']', i + 1);
            e.kind = Elem::Kind::Set;
            size_t j = i + 1;
            if (j < close && (p[j] == U'!' || (ado && p[j] == U'^'))) {
                e.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // In [a-c-], a-c gives one range and the last hyphen stands for itself, as no
                // upper bound comes before the ].
                if (j + 2 < close && p[j + 1] == U'-') {
                    e.ranges.push_back({p[j], p[j + 2]});
                    j += 2;
                } else {
                    e.ranges.push_back({p[j], p[j]});
                }
            }
            i = close;
        } else {
            e.kind = Elem::Kind::Literal;
            e.c = fold(c);
        }
        elems_.push_back(std::move(e));
    }
    // Trailing blanks of the pattern count for nothing, as those of the value.
    while (!elems_.empty() && elems_.back().kind == Elem::Kind::Literal && elems_.back().c == U' ') elems_.pop_back();
}

bool JetLikePattern::matchOne(const Elem& e, char32_t c) const {
    switch (e.kind) {
        case Elem::Kind::Literal: return e.c == c;
        case Elem::Kind::One: return true;
        case Elem::Kind::Digit: return c >= U'0' && c <= U'9';
        case Elem::Kind::Many: return true;
        case Elem::Kind::Set: {
            // c is folded; a range is tried on the folded and the upper-case letter.
            const char32_t up = QChar::toUpper(c);
            bool in = false;
            for (const Range& r : e.ranges) {
                // A-Z takes b through its upper-case B. The last test serves single characters
                // that neither form reaches: ς folds to σ, whose upper case is Σ, so only
                // fold(r.lo) finds it.
                if ((c >= r.lo && c <= r.hi) || (up >= r.lo && up <= r.hi) || (r.lo == r.hi && fold(r.lo) == c)) {
                    in = true;
                    break;
                }
            }
            return in != e.negated;
        }
    }
    return false;
}

bool JetLikePattern::matches(const QString& value) const {
    const std::u32string v = likeFold(value);
    const size_t n = v.size(), m = elems_.size();
    size_t p = 0, i = 0, starP = std::string::npos, starI = 0;
    while (i < n) {
        // Must come before matchOne, which answers true for Many and would use up a character. The
        // star first takes nothing; its place and i are kept for a retry.
        if (p < m && elems_[p].kind == Elem::Kind::Many) {
            starP = p++;
            starI = i;
        } else if (p < m && matchOne(elems_[p], v[i])) {
            ++p;
            ++i;
        } else if (starP != std::string::npos) {
            // Gives the latest star one more character. With a*b on "abcb" the first b matches, c
            // does not, and the star grows to "bc" so that the final b fits.
            p = starP + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < m && elems_[p].kind == Elem::Kind::Many) ++p;
    return p == m;
}

}  // namespace platform::db::dialect
