#pragma once
// The version of the program installed on this workstation, as the about box shows it.
#include <QString>

namespace settings {

// Version_logiciel of the first row of Version in the program folder's Version.MDB; empty when the
// table has no row or the value is Null. Database errors go to the caller.
QString LitVersionInstallee();

}  // namespace settings
