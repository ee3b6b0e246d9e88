// The test build's write check: every test program, the second workstations and other programs the
// tests start, and the benchmarks link this file whole (tests/CMakeLists.txt, bench/CMakeLists.txt), so
// that, before their main, the database layer refuses a write of a shown table made outside a comparison
// of the row as read or a declaration of why none is needed (platform/db/WriteCheck.h). The programs
// ./run.sh builds do not link it: there the check only traces.
#include "platform/db/WriteCheck.h"
#include "schema/Schema.h"

namespace {

// Plain values set from a static initializer: nothing here depends on another file's initialisation.
[[maybe_unused]] const bool kControleEcritures =
    (platform::db::setWriteCheck(platform::db::WriteCheckMode::Refuse, &schema::shownTable), true);

}  // namespace
