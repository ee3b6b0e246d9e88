#pragma once
// The practice's text order, the collation "JETFR": case-blind, trailing blanks ignored, accented
// letters beside their base letter (e, é, è, ê, f), a word differing only by its accents after the
// plain one; composed and decomposed forms of one letter are equal.
#include <QString>

namespace platform::db::dialect {

// Compares two UTF-8 texts: negative, zero or positive.
int jetCollate(const char* a, int na, const char* b, int nb);
int jetCollate(const QString& a, const QString& b);

}  // namespace platform::db::dialect
