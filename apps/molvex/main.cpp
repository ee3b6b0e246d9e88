// Molvex: the start window opens the main window. The program is present on the practice's data
// root for as long as it runs, so that a restore does not replace the databases under it; a restore that
// a crash interrupted is finished before the start opens anything (platform/fs/Presence.h).
#include "common/donnees/ErreurBase.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/Demarrage.h"
#include "platform/core/Trace.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Presence.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Programme.h"
#include "platform/ui/Services.h"
#include "platform/word/OfficeService.h"
#include "schema/Schema.h"

using common::EtatChemins;
using mainwindow::Demarrage;

int main(int argc, char** argv) {
    return platform::ui::runProgram(
        argc, argv, QStringLiteral("Molvex"),
        [] {
            // What the platform does not tell in words (other programs that do not answer, the conversion
            // service's restarts, a printer's own text) goes to the trace file.
            platform::setTrace([](const QString& t) { common::EtatDuCommun.JournalAppli->IUPrint(3, t); });
            // A write of a table a window shows made outside a comparison of the row as read, or a declaration
            // of why none is needed, is traced there (the test build refuses it; platform/db/WriteCheck.h).
            platform::db::setWriteCheck(platform::db::WriteCheckMode::Trace, &schema::shownTable);
            // Before anything touches the data: the data root of this workstation's settings.
            try {
                if (const auto reglage = common::LitChemins()) {
                    // A restore replacing the databases now would replace them under this program too; one a
                    // crash interrupted is finished before anything is opened.
                    const auto depart = platform::fs::startOnDataRoot(reglage->CheminBase, QStringLiteral("Molvex"));
                    if (!depart.message.isEmpty())
                        platform::ui::services().msgBox(
                            depart.message, depart.mayStart ? platform::ui::vbInformation : platform::ui::vbCritical,
                            QStringLiteral("Molvex"));
                    if (!depart.mayStart) {
                        platform::ui::forms().endProgram(1);
                        return;
                    }
                }
            } catch (const platform::db::DbError&) {
                // No settings yet: the start asks for the folders, and the presence follows below.
            }
            platform::ui::form<Demarrage>();
            // The data root the start settled on (chosen in the folder window on a first start).
            if (!platform::ui::forms().ended() && !EtatChemins.CheminDonnees.isEmpty())
                platform::fs::holdPresence(EtatChemins.CheminDonnees, QStringLiteral("Molvex"));
            // The office suite that prints the documents gets ready in the background, once the window is up.
            if (!platform::ui::forms().ended()) platform::word::startOfficeService(std::chrono::seconds(3));
        },
        common::AfficheExceptionAuBord);
}
