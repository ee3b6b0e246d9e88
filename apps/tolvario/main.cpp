// Tolvario: the appointment book. The program is present on the practice's data root
// (CheminBase of "C:\CheminMolvex.mdb") for as long as it runs, so that a restore does not replace
// the databases under it, and so that Molvex on the same workstation calls it forward instead of
// starting a second book.
#include "appointments/FrmEntree.h"
#include "common/donnees/ErreurBase.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Presence.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Programme.h"
#include "platform/ui/Services.h"
#include "platform/word/OfficeService.h"
#include "schema/Schema.h"

#include <QApplication>

using appointments::FrmEntree;

namespace {

// Marks the program present, finishing a restore that a crash interrupted; false when a restore runs on
// the data or one stands that cannot be finished here (said, nothing started).
bool marquePresence() {
    try {
        platform::db::Database db(QStringLiteral("C:\\CheminMolvex.mdb"));
        const QString cheminBase = db.scalar(QStringLiteral("select CheminBase from Chemin")).toText();
        db.close();
        const auto depart = platform::fs::startOnDataRoot(cheminBase, QStringLiteral("Tolvario"));
        if (!depart.message.isEmpty())
            platform::ui::services().msgBox(depart.message,
                                            depart.mayStart ? platform::ui::vbInformation : platform::ui::vbCritical,
                                            QStringLiteral("Tolvario"));
        return depart.mayStart;
    } catch (const platform::db::DbError&) {
        // No folder settings on this workstation: no data root to be present on.
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::ui::runProgram(
        argc, argv, QStringLiteral("Tolvario"),
        [] {
            // A write of a table a window shows made outside a comparison of the row as read, or a declaration
            // of why none is needed, is traced (the test build refuses it; platform/db/WriteCheck.h).
            platform::db::setWriteCheck(platform::db::WriteCheckMode::Trace, &schema::shownTable);
            // Molvex's appointment button brings this book forward rather than starting another; it
            // looks for the presence, so the book listens before it marks it.
            platform::fs::whenCalledForward(qApp, [] {
                if (FrmEntree* e = appointments::FrmEntreeCourante()) e->VientDevant();
            });
            if (!marquePresence()) {
                platform::ui::forms().endProgram(1);
                return;
            }
            // FrmEntree's Load is the book's start-up; it may end the program (no folder settings).
            FrmEntree& f = platform::ui::form<FrmEntree>();
            if (platform::ui::forms().ended()) return;
            f.setWindowState(2);
            f.show();
            // The office suite that prints the letters gets ready in the background, once the book is up.
            platform::word::startOfficeService(std::chrono::seconds(3));
        },
        common::AfficheExceptionAuBord);
}
