#pragma once
// One send of keystrokes to an imaging program's window: keys in the keystroke notation
// (platform/ui/AutresProgrammes.h) and whether the sender waits until the window has processed them.
// The builders of the branches give their sequences as lists of these; an empty send types nothing.
#include <QList>
#include <QString>

namespace imaging {

struct Touches {
    QString touches;
    bool attente = false;
    bool operator==(const Touches&) const = default;
};
using SequenceTouches = QList<Touches>;

// A key repeated: "{TAB}" 3 times gives "{TAB}{TAB}{TAB}".
QString Repete(const QString& touche, int fois);

}  // namespace imaging
