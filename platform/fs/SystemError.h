#pragma once
// What the system said when a file operation failed, in French, for the messages that tell it.
#include <QString>

namespace platform::fs {

// The words for an errno value: "disque plein", "accès refusé"..., else "erreur système n° <n>".
QString systemErrorText(int error);
// Whether an errno value says that the disk (or the user's share of it) is full.
bool diskFull(int error);

}  // namespace platform::fs
