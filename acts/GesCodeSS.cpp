/*
 * Fills a three-column grid with the key letters and their two amounts, for reading only. The
 * constructor lays out the grid and its headings once, and onLoad reads the rows through
 * LitCodesSS. Both buttons just unload the window.
 */
#include "acts/GesCodeSS.h"

#include "acts/ActesSoins.h"
#include "acts/ReglesActes.h"
#include "common/ErreurBase.h"
#include "common/Globals.h"

using namespace platform::ui;

GesCodeSS::GesCodeSS() : Form(QStringLiteral("GesCodeSS"), QStringLiteral("Fichier des lettres clés"), 5400, 6300) {
    build({{Label1, "Label1", QStringLiteral("Lettres clés et tarifs"), 120, 120, 5160, 285},
           {GrilleCodes, "GrilleCodes", QString(), 120, 480, 5160, 5040},
           {CmdValider, "CmdValider", QStringLiteral("Valider"), 1200, 5700, 1400, 420},
           {CmdAnnuler, "CmdAnnuler", QStringLiteral("Fermer"), 2800, 5700, 1400, 420}});
    Label1->setFontBold(true);
    Label1->setBackStyle(0);
    GrilleCodes->setCols(3);
    GrilleCodes->setFixedCols(0);
    GrilleCodes->setFormatString(QStringLiteral("^Lettre clé |>Tarif (€) |>Autre tarif (€)"));
    GrilleCodes->setColWidth(0, 1500);
    GrilleCodes->setColWidth(1, 1700);
    GrilleCodes->setColWidth(2, 1700);
    CmdAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Consultation only: Valider saves nothing.
    connect(CmdValider, &Control::click, this, [this] { unload(); });
    connect(CmdAnnuler, &Control::click, this, [this] { unload(); });
}

void GesCodeSS::onLoad() {
    setPicture(CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\lettre_cle.jpg"));
    ExecuteSansArret([this] {
        // Cuts the grid back to its heading row before filling, so that loading again does not add
        // the same letters twice.
        GrilleCodes->setRows(1);
        for (const LigneCodeSS& l : LitCodesSS()) {
            // An entry whose code is empty or only spaces gets no row.
            if (l.Code.trimmed().isEmpty()) continue;
            // The tabs split the text into the three columns, so the order here must follow the
            // headings set in the constructor.
            GrilleCodes->addItem(l.Code + QLatin1Char('\t') + FormateMontantActe(l.Montant) + QLatin1Char('\t') +
                                 FormateMontantActe(l.MontantSaisi));
        }
    });
}
