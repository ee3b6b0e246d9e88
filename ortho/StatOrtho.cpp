/*
 * Fills the grid of request counts and prints it. On load the requests are read, counted for the
 * practitioner code kept in the hidden text box and written to the grid as texts. Printing takes
 * the cells back from the grid and does not query again, so the paper carries the figures on
 * screen even if requests have changed since. Both the count and the print run inside
 * ExecuteSansArret.
 */
#include "ortho/StatOrtho.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "ortho/ImpressionDemande.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace ortho {

using namespace platform::ui;

StatOrtho::StatOrtho() : Form(QStringLiteral("StatOrtho"), QStringLiteral("Statistiques - Cabinet d'Orthodontie"), 9465, 6420) {
    build({
        {GrilleStat, "GrilleStat", QString(), 240, 120, 9135, 4575},
        {btn_imprimer, "btn_imprimer", QStringLiteral("Imprimer"), 4080, 5280, 1335, 975},
        {CodePratStats, "CodePratStats", QString(), 0, 0, 600, 285},
    });
    CodePratStats->setVisible(false);
    CodePratStats->setLocked(true);
    btn_imprimer->setToolTipText(QStringLiteral("Imprimer"));
    btn_imprimer->setMousePointer(vbCustom);
    GrilleStat->setCols(8);
    GrilleStat->setRows(6);
    GrilleStat->setFixedRows(1);
    GrilleStat->setFixedCols(1);
    setFixedSize(size());
    connect(btn_imprimer, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_imprimer_Click(); }); });
}

void StatOrtho::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme +
               QStringLiteral("\\Dents\\Sreenshoot\\statortho.jpg"));  // missing: plain back
    const QSize ecran = services().screenSize();  // centred on the screen
    // The screen size is scaled by 15 first so that it is in the same unit as the form's own width
    // and height.
    move((ecran.width() * 15 - width()) / 2, (ecran.height() * 15 - height()) / 2);
    CodePratStats->setText(common::CodePratEnCours().left(2));
    setCaption(QStringLiteral("Statistiques - Cabinet d'Orthodontie pour le Praticien n° ") + CodePratStats->text());
    FlexGrid* g = GrilleStat;
    const QStringList entetes{QStringLiteral("État/Semestre"), QStringLiteral("1 "), QStringLiteral("2 "),
                              QStringLiteral("3 "), QStringLiteral("4 "), QStringLiteral("5 "),
                              QStringLiteral("6"), QStringLiteral("Total")};
    for (int c = 0; c < 8; ++c) {
        g->setTextMatrix(0, c, entetes[c]);
        g->setColAlignment(c, flexAlignCenterCenter);
        g->setColWidth(c, c == 0 ? 1400 : 1000);
    }
    // Declared outside the lambda with every count at zero: if the read does not complete, the
    // grid is still filled, with zeros.
    ComptesStatOrtho comptes;
    common::ExecuteSansArret([&] { comptes = CalculeStatOrtho(LitDemandesStatOrtho(), CodePratStats->text()); });
    const auto textes = TextesStatOrtho(comptes);
    for (int l = 1; l <= 5; ++l) {
        for (int c = 0; c < 8; ++c) {
            // Grid row 0 holds the headings, so grid row 1 takes textes[0].
            g->setTextMatrix(l, c, textes[l - 1][c]);
            if (c == 0) continue;
            // The back colour goes to the current cell, hence Row and Col are set before it.
            g->setRow(l);
            g->setCol(c);
            if (c == 7) g->setCellBackColor(65535);
            else if (CelluleSansCompte(l, c)) g->setCellBackColor(2);
        }
    }
    // The loop leaves the current cell at the last total; bring it back to the first count.
    g->setRow(1);
    g->setCol(1);
}

void StatOrtho::btn_imprimer_Click() {
    QStringList cellules;
    // Row by row, headings left out: cell (l, c) lands at index (l - 1) * 8 + c, so row 2, column
    // 3 is item 11.
    for (int l = 1; l <= 5; ++l)
        for (int c = 0; c < 8; ++c) cellules << GrilleStat->textMatrix(l, c);
    if (!ImprimeStatOrtho(cellules, services().now().date().toString(QStringLiteral("dd/MM/yyyy")))) return;
    services().msgBox(QStringLiteral("Impression lancée avec succés !"), vbOKOnly, QStringLiteral("Message"));
}

void OuvreStatOrtho() { form<StatOrtho>().show(vbModal); }

}  // namespace ortho
