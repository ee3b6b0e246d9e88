#include "common/documents/TexteExterieur.h"

#include "common/Globals.h"
#include "platform/ui/Services.h"

namespace common {

bool LanceTexteExterieur(const QString& argument) {
    return platform::ui::services().startProgram(CheminProgramme + QStringLiteral("\\TTexte.exe"), {argument});
}

}  // namespace common
