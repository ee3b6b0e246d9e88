#pragma once
// Numbers written as texts, as the engine reads them.
#include <QString>

namespace platform::db::dialect {

// True for a text that is a number written right (decimal comma or point, an exponent) but beyond
// what a double holds ("1e400"): an overflow (6) for the engine, not a text that is no number.
bool overflowsDouble(const QString& text);

}  // namespace platform::db::dialect
