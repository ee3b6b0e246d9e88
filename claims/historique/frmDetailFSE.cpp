/*
 * Shows the lines of one claim in a modal grid. The lines are read into memory before the window
 * is touched, so a failed read ends in a message and no window. After that the grid is wiped,
 * filled, given its heading and shown, in that order.
 */
#include "claims/historique/frmDetailFSE.h"

#include "claims/historique/HistoriqueFSE.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;
namespace claims {

using common::EtatChemins;

using platform::db::DbError;

namespace {

// The widths, the heading's segments and the cells of a LigneGrilleDetailFSE share this count and
// one order: cell c stands under the c-th heading.
constexpr int kColonnesDetail = 7;
const int kLargeursDetail[kColonnesDetail] = {1000, 1340, 1000, 1000, 1000, 1500, 1500};
const QString kEntete =
    QStringLiteral("^Num FSE |^Date Execution |^Code Acte |^Coefficient |<Montant |<Remb. sécu |<Restant");

void traceDetail(const QString& message) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("VoirDetail_FSE"));
    common::EtatDuCommun.JournalAppli->IUPrint(2, message);
}

}  // namespace

frmDetailFSE::frmDetailFSE() : Form(QStringLiteral("frmDetailFSE"), QStringLiteral("Détail de la FSE"), 8895, 5985) {
    build({
        {GrilleDetailFSE, "GrilleDetailFSE", QString(), 480, 240, 7935, 4455},
        {cmd_sortie, "cmd_sortie", QStringLiteral("Sortie"), 4080, 4920, 975, 975},
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    GrilleDetailFSE->setFixedRows(1);
    GrilleDetailFSE->setFixedCols(0);
    GrilleDetailFSE->setCols(kColonnesDetail);
    GrilleDetailFSE->setRows(2);
    cmd_sortie->setCancel(true);
    connect(cmd_sortie, &Control::click, this, [this] { unload(); });
}

void frmDetailFSE::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv_2.jpg"));
}

void VoirDetail_FSE(const QString& numFSE, const QString& codePrat) {
    traceDetail(QStringLiteral("debut"));
    std::vector<LigneGrilleDetailFSE> lignes;
    try {
        lignes = LitDetailFSE(numFSE, codePrat);
    } catch (const DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("Le détail de la FSE n'a pas pu être lu.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return;
    }
    auto& f = form<frmDetailFSE>();
    FlexGrid& g = *f.GrilleDetailFSE;
    // Two rows are the heading and one blank row, which is all that a claim without lines shows.
    g.setRows(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kColonnesDetail; ++c) g.setTextMatrix(r, c, QString());
    if (!lignes.empty()) {
        // Row 0 belongs to the heading, so line i goes to row i + 1: three lines need four rows
        // and fill rows 1 to 3.
        g.setRows(int(lignes.size()) + 1);
        for (std::size_t i = 0; i < lignes.size(); ++i)
            for (int c = 0; c < kColonnesDetail; ++c) g.setTextMatrix(int(i) + 1, c, lignes[i].cellules[std::size_t(c)]);
    }
    // Comes after the wipe, which blanked row 0 as well.
    g.setFormatString(kEntete);
    for (int c = 0; c < kColonnesDetail; ++c) g.setColWidth(c, kLargeursDetail[c]);
    // The pointer and the closing trace come before the modal show, so "fin" marks the end of the
    // filling and not the closing of the window.
    setScreenMousePointer(vbDefault);
    traceDetail(QStringLiteral("fin"));
    f.show(vbModal);
}

}  // namespace claims
