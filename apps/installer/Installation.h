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

// The data root a further workstation is set up on (--poste), from what the user gives: the data root
// itself ("S:\Molvex", or a folder of this machine, "\" and "/" alike), or the root folder that the
// installer printed on the practice's first workstation ("Racine : /home/cabinet/.local/share/molvex",
// the line whole or the folder alone), which holds that workstation's drives: the data root is then the
// one its folder settings (its C:\CheminMolvex.mdb) name, under that root. Anything else is returned as
// given, for the installation to refuse in its own words.
QString workstationDataRoot(const QString& given);

}  // namespace installation
