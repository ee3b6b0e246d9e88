#pragma once
// The user's runtime folder (XDG_RUNTIME_DIR): where Qt and the programs a program starts keep their
// sockets and locks for the session. A login session sets it; a program started without one (over ssh,
// by a service, as root from a terminal) has none, and Qt then picks a folder of its own and says so on
// the error output, in English, at every start.
//
// Each program of the practice calls ensureRuntimeFolder before its application object exists: when the
// variable is unset or empty, it is set to the user's own folder in the temporary folder
// ("<tmp>/runtime-<user>", the one Qt itself would take), made if missing and kept private (0700, as the
// desktop's rules ask); when that name is taken by something that is not the user's own folder, a new
// private folder beside it ("runtime-<user>-XXXXXX"). A variable the session set is left as it is.
// Returns the folder in use (empty when none could be made: Qt then does as before).
#include <QString>

namespace platform {

QString ensureRuntimeFolder();

}  // namespace platform
