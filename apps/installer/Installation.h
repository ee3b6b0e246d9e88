#pragma once
// What molvex-install does: creates what is missing of a practice (or of one more workstation of it) and
// completes what is incomplete, never changing what exists. Each database and file is made whole under a
// temporary name and named once complete, so that an installation a crash interrupted is finished by
// the next run, which then reports what it completed.
#include "schema/Practice.h"

#include <QStringList>

namespace installation {

// One line per folder, database or file created or completed; empty when nothing was missing.
// Throws schema::PracticeError, platform::db::DbError or std::runtime_error.
QStringList installe(const schema::PracticeSetup& setup);

}  // namespace installation
