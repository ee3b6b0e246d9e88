#pragma once
// Jet's LIKE: DAO wildcards * ? # [list] [!list], ADO wildcards % _ (with [list] too); letters
// compared regardless of case but with their accents; trailing blanks ignored, as the collation does.
#include <QString>
#include <string>
#include <vector>

namespace platform::db::dialect {

class JetLikePattern {
public:
    JetLikePattern(const QString& pattern, bool ado);
    bool matches(const QString& value) const;

private:
    struct Range {
        char32_t lo, hi;
    };
    struct Elem {
        enum class Kind { Literal, One, Digit, Many, Set } kind = Kind::Literal;
        char32_t c = 0;             // Literal: folded character
        std::vector<Range> ranges;  // Set
        bool negated = false;       // Set
    };
    bool matchOne(const Elem& e, char32_t c) const;
    std::vector<Elem> elems_;
};

// The text as the LIKE matcher reads it: composed, case-folded, trailing blanks removed.
std::u32string likeFold(const QString& text);

}  // namespace platform::db::dialect
