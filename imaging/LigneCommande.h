#pragma once
// Command lines as the imaging programs expect them, split into a program and an argument list, so
// that a program is always started by argument list and never through a shell: whatever a patient's
// name holds (quotes, semicolons, "$(...)", "&") reaches the program as the words the line gives it.
#include "platform/ui/Services.h"

#include <QString>
#include <QStringList>

namespace imaging {

struct LigneDecoupee {
    QString programme;
    QStringList arguments;
};

// The program is the text up to the first ".exe" (any case) that ends a word, leading blanks left
// out; without one, the first word. The rest splits into arguments by the Windows rules: blanks and
// tabs separate; double quotes group (and are dropped); inside quotes, two quotes give one; 2n
// backslashes before a quote give n backslashes, 2n+1 give n and a literal quote; other backslashes
// stay as they are.
LigneDecoupee DecoupeLigneCommande(const QString& ligne);

// The start of a command line, in a window style and a working folder.
platform::ui::ProgramStart DemarrageLigneCommande(const QString& ligne, platform::ui::WindowStyle style,
                                                  const QString& dossier = QString());

}  // namespace imaging
