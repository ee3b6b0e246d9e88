/*
 * Shows the open patient's payments in a small dialog and prints them. The constructor creates the
 * controls and connects the clicks, onLoad fills the grid from LitReglementsOstrel, and printing
 * sends the text held in the grid rather than reading the payments again. What is printed is
 * therefore what was loaded when the window opened.
 */
#include "followup/ListingOstrel.h"
#include "common/programme/PatientOuvert.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "followup/Journee.h"
#include "platform/print/Printer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace followup {

using common::EtatChemins;

ListingOstrel::ListingOstrel()
    : Form(QStringLiteral("ListingOstrel"), QStringLiteral("Listing des Reglements du Livre des Recettes"), 5955,
           4950) {
    // Comes first because the settings below use the controls bound here.
    build({{Label1, "Label1", QStringLiteral("Patient :"), 480, 360, 735, 255},
           {txtPatient, "txtPatient", QString(), 1320, 360, 3015, 285},
           {GridReglement, "GridReglement", QString(), 480, 1080, 5055, 1935},
           {btn_imprime, "btn_imprime", QStringLiteral("Imprimer"), 1560, 4080, 975, 555},
           {btn_quit, "btn_quit", QStringLiteral("Quitter"), 3480, 4080, 975, 555}});
    Label1->setForeColor(0x00800000);
    Label1->setBackStyle(0);
    Label1->setFontBold(true);
    txtPatient->setLocked(true);
    // The two buttons are labels, so border, centring and pointer are set by hand to make them
    // look clickable.
    for (Label* b : {btn_imprime, btn_quit}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    GridReglement->setFixedRows(1);
    GridReglement->setFixedCols(0);
    GridReglement->setCols(5);
    // One heading row and one blank row, which onLoad removes once real rows follow it.
    GridReglement->setRows(2);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(btn_imprime, &Control::click, this, [this] { btn_imprime_Click(); });
    connect(btn_quit, &Control::click, this, [this] { btn_quit_Click(); });
}

void ListingOstrel::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\03_listing_reglement.jpg"));
    GridReglement->clear();
    // The signs set the alignment, ^ for centred and > for right. The order of the headings fixes
    // the column numbers used when printing: 2 is the label, 4 the amount.
    GridReglement->setFormatString(QStringLiteral("^Date |^Prat |Libellé |^Cpte |>Montant(€)"));
    const int largeurs[] = {800, 500, 3000, 500, 1000};
    for (int c = 0; c < 5; ++c) GridReglement->setColWidth(c, largeurs[c]);
    const std::optional<common::NumeroPatient> patient = common::session().patient.numero();
    // Without an open patient the grid keeps its headings and the blank row.
    if (!patient) return;
    common::ExecuteSansArret([&] {
        for (const ReglementOstrel& r : LitReglementsOstrel(patient->valeur()))
            GridReglement->addItem(r.date + u'\t' + r.prat + u'\t' + r.libelle + u'\t' + r.compte + u'\t' + r.montant);
    });
    // Payments are added below the blank row 1. Three payments make five rows, and removing row 1
    // leaves the heading and three; with none, the blank row stays.
    if (GridReglement->rows() > 2) GridReglement->removeItem(1);
}

bool ListingOstrel::btn_imprime_Click() {
    // The listing is printed for the current patient as stored now.
    bool present = false;
    // present stays false unless the read finds the patient, so an error there also prevents
    // printing.
    common::ExecuteSansArret([&] { present = common::PatientOuvertLuOuMessage().has_value(); });
    if (!present) return false;
    platform::print::Printer& p = platform::print::printer();
    const QString tab = QStringLiteral("\t");
    // A new page only after what is already on the printer: a job starts on its own page.
    if (p.hasDocument()) p.newPage();
    p.setFontSize(13);
    p.setFontBold(true);
    p.print(QStringLiteral("\n\n\t\tLISTING DES REGLEMENTS POUR ") + txtPatient->text());
    p.setFontSize(12);
    p.print(QStringLiteral("\n\n\n"));
    auto g = [this](int r, int c) { return GridReglement->textMatrix(r, c); };
    // Columns go out in the order 0, 1, 4, 3, 2: the label, whose length varies most, comes last
    // and so shifts no other column.
    p.print(tab + g(0, 0) + tab + tab + g(0, 1) + tab + g(0, 4) + tab + g(0, 3) + tab + g(0, 2));
    p.print(QStringLiteral("\n"));
    const int lignes = GridReglement->rows();
    for (int r = 1; r < lignes; ++r) {
        GridReglement->setRow(r);
        p.print(tab + g(r, 0) + tab + g(r, 1) + tab + g(r, 4) + tab + tab + g(r, 3) + tab + g(r, 2));
        p.print(QStringLiteral("\n"));
    }
    GridReglement->setCol(4);
    // Ends the job; a failure is shown with the printer's own reason and returned as false.
    if (!p.endDoc()) {
        services().msgBox(QStringLiteral("Le listing des règlements n'a pas pu être imprimé.\n") + p.sink().error(),
                          vbOKOnly | vbExclamation, QStringLiteral("Impression"));
        return false;
    }
    return true;
}

void ListingOstrel::btn_quit_Click() { unload(); }

}  // namespace followup
