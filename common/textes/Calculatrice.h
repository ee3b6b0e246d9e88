#pragma once
namespace common {

// Starts the desktop's own calculator: the first of the usual calculators that starts (none is
// started when none is installed).
void LanceCalculatrice();

}  // namespace common
