/*
 * Shows the automatic payments in a grid and lets the user print them or go to a patient. The
 * search button gathers practitioner codes from the combo and hands them to
 * RemplitListingReglements, which reads the payments and rebuilds the grid; opening the window
 * runs the same search. The grid then serves as the data store: printing and the double click read
 * its cells, not the database. Column order is therefore shared by the format string, the widths,
 * the filling and the patient column.
 */
#include "claims/transmission/ListingReglementsAuto.h"

#include "claims/transmission/ReglementsAuto.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/FaceBouton.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QDate>

using namespace platform::ui;

namespace claims {

using common::EtatChemins;
using common::ExecuteSansArret;
using common::FenetrePrincipale;

namespace {

// In a FlexGrid format string "|" parts the columns, "^" centres and ">" aligns right. The order
// must stay that of the fields joined in RemplitListingReglements; column 4, counted from 0, is
// the patient number that the double click reads.
const QString kFormat =
    QStringLiteral("^Date |^N° Prat. |^Nom Patient |^Prénom Patient |^N° Pat. |>Mont.Facturé |^Libellé");
constexpr int kLargeurs[7] = {1500, 1000, 2400, 2400, 800, 1200, 1300};
constexpr int kColonnes = 7;

// The calendar is checked as well as the shape: 31/02/2024 fits the mask but is no date.
bool DateValide(const MaskEdit* m) { return QDate::fromString(m->text(), QStringLiteral("dd/MM/yyyy")).isValid(); }

}  // namespace

ListingReglementsAuto::ListingReglementsAuto()
    : Form(QStringLiteral("ListingRèglementsAuto"), QStringLiteral("Listing des Règlements Automatiques"), 11895,
           8130) {
    // The control pointers are null until this call, so every setting and connection has to come
    // after it.
    build({
        {lblCriteres, "lblCriteres", QStringLiteral("Critères de Recherche"), 3713, 0, 4455, 495},
        {Label4, "Label4", QStringLiteral("Praticien"), 1380, 750, 1335, 255},
        {cmbChoixPrat, "cmbChoixPrat", QString(), 2700, 720, 855, 315},
        {lbldebut, "lbldebut", QStringLiteral("Date Début"), 4373, 480, 1335, 255},
        {txtdatedebut, "txtdatedebut", QString(), 4493, 780, 1095, 255},
        {lbldatefin, "lbldatefin", QStringLiteral("Date Fin"), 6173, 480, 1335, 255},
        {txtdatefin, "txtdatefin", QString(), 6293, 780, 1095, 255},
        {cmdOK, "cmdOK", QStringLiteral("Lancer la Recherche"), 7920, 720, 1935, 375},
        {Label2, "Label2",
         QStringLiteral("Double-cliquez sur la ligne de votre choix pour accéder à l'historique du Patient."), 360,
         1200, 8655, 255},
        {ListingReglements, "ListingRèglements", QString(), 360, 1440, 11055, 4935},
        {Imprimer, "Imprimer", QStringLiteral("Imprimer"), 8040, 6840, 1335, 375},
        {btn_sortie, "btn_sortie", QStringLiteral("Fermer"), 5400, 6600, 1095, 975},
    });
    lblCriteres->setFontName(QStringLiteral("Verdana"));
    lblCriteres->setFontSize(15.75);
    lblCriteres->setFontBold(true);
    lblCriteres->setAlignment(vbCenter);
    for (Label* l : {Label4, lbldebut, lbldatefin}) {
        l->setFontName(QStringLiteral("Verdana"));
        l->setFontSize(9);
        l->setFontBold(true);
    }
    Label2->setFontName(QStringLiteral("MS Sans Serif"));
    Label2->setFontSize(9.75);
    Label2->setFontBold(true);
    for (Label* l : {lblCriteres, Label4, lbldebut, lbldatefin, Label2}) l->setBackStyle(0);
    for (MaskEdit* m : {txtdatedebut, txtdatefin}) m->setMask(QStringLiteral("##/##/####"));
    cmbChoixPrat->setStyle(0);
    // The exit was a picture on the background: a plain button face here.
    FaceDeBouton({btn_sortie}, false);
    ListingReglements->setCols(kColonnes);
    ListingReglements->setFixedRows(1);
    ListingReglements->setFixedCols(0);
    // One heading row and one blank row, the same shape as an empty listing.
    ListingReglements->setRows(2);
    ListingReglements->setSelectionMode(1);  // by row
    setFixedSize(size());

    // Each handler runs inside ExecuteSansArret. The handler is copied into the connection because
    // the local one ends with the constructor, and passing this as context ends the connection
    // with the window.
    auto sur = [this](Control* c, auto f) {
        connect(c, &Control::click, this, [f] { ExecuteSansArret([&] { f(); }); });
    };
    sur(cmdOK, [this] { cmdOK_Click(); });
    sur(Imprimer, [this] { Imprimer_Click(); });
    sur(btn_sortie, [this] { btn_sortie_Click(); });
    connect(ListingReglements, &Control::dblClick, this,
            [this] { ExecuteSansArret([&] { ListingReglements_DblClick(); }); });
}

void ListingReglementsAuto::onLoad() {
    setPicture(EtatChemins.CheminProgramme +
               QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv.jpg"));  // missing: plain back
    // The codes are read in a guarded call of their own, so that a failed reading still leaves
    // "Tous", the dates and the rest of the window set up.
    ExecuteSansArret([&] {
        for (const QString& c : LitCodesPraticiensReglements()) cmbChoixPrat->addItem(c);
    });
    cmbChoixPrat->addItem(QStringLiteral("Tous"));
    cmbChoixPrat->setText(common::CodePratEnCours());
    const QString aujourdhui = services().now().date().toString(QStringLiteral("dd/MM/yyyy"));
    txtdatedebut->setText(aujourdhui);
    txtdatefin->setText(aujourdhui);
    setScreenMousePointer(vbDefault);
    ListingReglements->clear();
    // Comes last because the search reads the combo and both dates, which must be filled by then.
    ExecuteSansArret([&] { cmdOK_Click(); });
}

// "Tous" is not a code but a choice: it passes the combo's whole list, its own entry included. Any
// other text is passed as the single code.
void ListingReglementsAuto::cmdOK_Click() {
    QStringList praticiens;
    if (cmbChoixPrat->text() != QStringLiteral("Tous"))
        praticiens << cmbChoixPrat->text();
    else
        for (int i = 0; i < cmbChoixPrat->listCount(); ++i) praticiens << cmbChoixPrat->list(i);
    RemplitListingReglements(praticiens);
}

void ListingReglementsAuto::RemplitListingReglements(const QStringList& praticiens) {
    // The payments are read before the grid is touched. An invalid date skips the reading and
    // leaves the list empty, so the grid is emptied, whereas an exception leaves this method
    // before any row is cleared.
    std::vector<LigneReglementAuto> lignes;
    if (DateValide(txtdatedebut) && DateValide(txtdatefin))
        lignes =
            LitReglementsAuto(praticiens, common::DateVersInversee(txtdatedebut->text()),
                              common::DateVersInversee(txtdatefin->text()));  // a failure leaves the grid as it was
    FlexGrid* g = ListingReglements;
    g->setRedraw(false);
    // The grid goes back to a heading and one blank row, and the payments are added below that.
    // With three payments it has 2, then 5 rows, and 4 once the blank row 1 is removed. With none,
    // the blank row stays.
    g->setRows(2);
    g->clear();
    for (const LigneReglementAuto& l : lignes)
        g->addItem(QStringList{l.date, l.praticien, l.nom, l.prenom, l.numPatient, l.montant, l.libelle}.join(u'\t'));
    if (!lignes.empty()) g->removeItem(1);
    // The headings are set again because the clearing took them away, and the widths follow so
    // that they prevail over those of the format string.
    g->setFormatString(kFormat);
    for (int c = 0; c < kColonnes; ++c) g->setColWidth(c, kLargeurs[c]);
    g->setRow(1);
    g->setRedraw(true);
    setScreenMousePointer(vbDefault);
}

// Prints the rows as they stand in the grid, with no new reading, and the period as it stands in
// the date fields at the click.
bool ListingReglementsAuto::Imprimer_Click() {
    std::vector<QStringList> lignes;
    for (int r = ListingReglements->fixedRows(); r < ListingReglements->rows(); ++r) {
        QStringList l;
        bool vide = true;
        for (int c = 0; c < kColonnes; ++c) {
            l << ListingReglements->textMatrix(r, c);
            if (!l.back().trimmed().isEmpty()) vide = false;
        }
        if (!vide) lignes.push_back(l);  // the blank row of an empty listing prints nothing
    }
    return ImprimeListingReglementsAuto(lignes, txtdatedebut->text(), txtdatefin->text());
}

void ListingReglementsAuto::ListingReglements_DblClick() {
    const int r = ListingReglements->row();
    // A double click on the heading chooses no payment.
    if (r < ListingReglements->fixedRows()) return;
    const std::optional<common::NumeroPatient> numero = common::LitNumeroPatient(*ListingReglements, r, 4);
    // A row without a patient number, or no main window to show the patient in, ends here with the
    // listing still open.
    if (!numero || !FenetrePrincipale) return;
    // His history rebuilt, then shown as the main window shows it: complete when the complete history is on.
    FenetrePrincipale->ChangePatientEnCours(*numero);
    // Closes last, so that an exception while the patient is changed leaves the listing on screen.
    unload();
}

void ListingReglementsAuto::btn_sortie_Click() { unload(); }

}  // namespace claims
