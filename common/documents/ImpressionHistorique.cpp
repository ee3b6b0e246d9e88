#include "common/documents/ImpressionHistorique.h"

#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/EnTeteWord.h"
#include "common/documents/ModeleEnTete.h"
#include "platform/ui/MousePointer.h"

namespace common {

void GereImpressionHistorique() {
    if (!PratWord) return;
    ApplicationWord& word = FenetrePrincipale->NouvelleApplicationWord();
    try {
        {
            platform::ui::HourglassGuard sablier;
            RemplitEnteteWord(word, QStringLiteral("\\Fichiers\\ModèleWord.doc"), 25);
            EnregistreEnteteWord(word, QStringLiteral("\\Documents\\ModèleWord1.doc"));
        }
        word.Ouvre(CheminProgramme + QStringLiteral("\\Documents\\ImprimeHistorique.doc"));
    } catch (const platform::db::DbError& e) {
        SignaleErreurDocument(e.description());
        return;
    }
    try {
        word.Montre();
    } catch (const platform::db::DbError&) {
        // The word processor has told why it could not show the document.
    }
}

}  // namespace common
