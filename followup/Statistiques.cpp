/*
 * Shows computed statistics in four grids and opens the printing window from a label dressed as a
 * button. The constructor lays out the controls and gives each grid its column count; Affiche then
 * fills one grid from each list of a ResultatStatistiques. Nothing is computed here, and the
 * result is read only while Affiche runs.
 */
#include "followup/Statistiques.h"

#include "common/programme/Globals.h"
#include "platform/ui/FaceBouton.h"
#include "followup/ImpressionStats.h"
#include "platform/ui/FormRegistry.h"

using namespace platform::ui;

namespace followup {

using common::EtatChemins;

Statistiques::Statistiques() : Form(QStringLiteral("Statistiques"), QStringLiteral("Statistiques"), 9405, 7410) {
    build({{NumPrat, "NumPrat", QString(), 3600, 120, 975, 285},
           {btn_impession, "btn_impession", QStringLiteral("Imprimer"), 8160, 120, 1135, 315},
           {Label1, "Label1", QStringLiteral("Tableau des Lettres Clés"), 240, 360, 3255, 255},
           {Label2, "Label2", QStringLiteral("Tableau des Familles d'Actes"), 3600, 360, 5775, 255},
           {LettresClefs, "LettresClefs", QString(), 240, 600, 3255, 4335},
           {Familles, "Familles", QString(), 3600, 600, 5775, 4335},
           {Label3, "Label3", QStringLiteral("Tableau des Codes Actes"), 240, 5040, 3255, 255},
           {Label4, "Label4", QStringLiteral("Tableau des Types d'Actes"), 3600, 5040, 5775, 255},
           {CodesActes, "CodesActes", QString(), 240, 5280, 3255, 2055},
           {TypesActes, "TypesActes", QString(), 3600, 5280, 5775, 2055}});
    setBackColor(0x0000C000);
    NumPrat->setVisible(false);
    for (Label* l : {Label1, Label2, Label3, Label4}) {
        l->setBackStyle(0);
        l->setFontBold(true);
        l->setAlignment(vbCenter);
        l->setForeColor(0x00400000);
    }
    FaceDeBouton({btn_impession}, false);
    for (FlexGrid* g : {LettresClefs, Familles, CodesActes, TypesActes}) {
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setRows(2);
        // LettresClefs shows no number of acts, hence three columns; the formats, widths and
        // `nombre` flags in Affiche follow the same split.
        g->setCols(g == LettresClefs ? 3 : 4);
    }
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(btn_impession, &Control::click, this, [this] { btn_impession_Click(); });
}

void Statistiques::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\stat_2.jpg"));
}

void Statistiques::Affiche(const ResultatStatistiques& r) {
    struct Grille {
        FlexGrid* g;
        const char* format;
        std::vector<int> largeurs;
        const std::vector<LigneStatistique>* lignes;
        bool nombre;
    };
    // In a format, | separates the columns, and ^, < or > before a heading centres it or sets it
    // left or right. A column added here also needs its width and its cell in the row text. The
    // list pointers lead into r and serve for this call only.
    const Grille grilles[] = {
        {LettresClefs, "^L. Clés |^Quantité |>Montant (€)", {900, 1000, 1000}, &r.lettres, false},
        {Familles, "<Famille |^Quantité |^Nb Actes|>Montant (€)", {2400, 900, 900, 1200}, &r.familles, true},
        {CodesActes, "^Code |^Qté |^Nb Actes|>Montant (€)", {700, 550, 750, 900}, &r.codes, true},
        {TypesActes, "<Type Acte |^Qté |^Nb Actes|>Montant (€)", {2500, 900, 1000, 1000}, &r.types, true},
    };
    for (const Grille& x : grilles) {
        x.g->setRedraw(false);
        x.g->setRows(2);
        x.g->setFormatString(QString::fromUtf8(x.format));
        for (int c = 0; c < int(x.largeurs.size()); ++c) x.g->setColWidth(c, x.largeurs[c]);
        for (const LigneStatistique& l : *x.lignes) {
            // Tabs separate the cells, in the order of the headings. Without `nombre` the count is
            // left out altogether: an empty cell would push the amount one column too far.
            QString ligne = l.libelle + u'\t' + FormateQuantiteStats(l.quantite);
            if (x.nombre) ligne += u'\t' + QString::number(l.nombre);
            x.g->addItem(ligne + u'\t' + FormateMontantStats(l.montant));
        }
        // addItem appends after the body row left by setRows(2): three lines make five rows, and
        // dropping row 1 leaves the heading and the three. An empty list stays at two rows and
        // removes nothing.
        if (x.g->rows() > 2) x.g->removeItem(1);
        x.g->setRedraw(true);
    }
}

void Statistiques::btn_impession_Click() { form<ImpressionStats>().show(vbModal); }

}  // namespace followup
