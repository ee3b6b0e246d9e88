/*
 * Builds the search window in code, lists the requests to follow up, and opens the next request
 * from a chosen line. Loading fills the practitioner list and the dates, then runs a first search
 * through cmdOK_Click, the same route as the button. That method turns the choice into
 * practitioner codes, and RemplitListingDemandes reads the matching rows and rebuilds the grid.
 * The order of columns is shared knowledge: the headings, the widths, the rows read and the column
 * numbers used by the double click must all agree.
 */
#include "ortho/ListingDemEntente.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/enregistrements/ModuleSQL.h"
#include "ortho/OuvreDemande.h"
#include "platform/ui/FaceBouton.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <optional>

namespace ortho {

using namespace platform::ui;

namespace {

// "|" separates the seven columns and "^" centres each one. ListingDemande_DblClick reads the
// patient number from column 3 and the group from column 4, counted from 0, so moving a column
// means changing it there too.
const QString FormatListing = QStringLiteral(
    "^N° Prat. |^Nom Patient |^Prénom Patient |^N° Pat. |^N° Groupe |^N° Prochaine Demande |^Dernière Demande");
// One width for each heading above. They add up to 10755, which leaves 300 of the grid's width of
// 11055.
constexpr int LargeursListing[7] = {700, 2400, 2400, 700, 900, 2100, 1555};

// Gives nothing for a half-filled mask or for an impossible day such as 31/02/2024, so callers
// have a single test for both.
std::optional<QDate> dateSaisie(const MaskEdit* m) {
    const QDate d = QDate::fromString(m->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

// Sets up the controls and connects the handlers but reads no data; that waits for onLoad.
ListingDemEntente::ListingDemEntente()
    : Form(QStringLiteral("ListingDemEntente"), QStringLiteral("Listing des Demandes d'Entente à poursuivre"), 11880,
           8010) {
    build({
        {lblTitre, "lblTitre", QStringLiteral("Critères de Recherche"), 3840, 0, 4455, 495},
        {lblPraticien, "lblPraticien", QStringLiteral("Praticien"), 720, 750, 1335, 255},
        {cmbChoixPrat, "cmbChoixPrat", QString(), 2040, 720, 855, 315},
        {lblDebut, "lblDebut", QStringLiteral("Date Début"), 3600, 480, 1335, 255},
        {txtdatedebut, "txtdatedebut", QString(), 3720, 780, 1095, 255},
        {lblFin, "lblFin", QStringLiteral("Date Fin"), 5520, 480, 1335, 255},
        {txtdatefin, "txtdatefin", QString(), 5640, 780, 1095, 255},
        {cmdOK, "cmdOK", QStringLiteral("Lancer la Recherche"), 7560, 720, 1935, 375},
        {lblAide, "lblAide",
         QStringLiteral("Double-cliquez sur la ligne de votre choix pour créer la demande d'entente correspondante."),
         1200, 1200, 9855, 255},
        {ListingDemande, "ListingDemande", QString(), 360, 1440, 11055, 4935},
        {btn_sortie, "btn_sortie", QStringLiteral("Fermer"), 5040, 6600, 1095, 975},
    });
    lblTitre->setFontName(QStringLiteral("Verdana"));
    lblTitre->setFontSize(15.75);
    lblTitre->setFontBold(true);
    lblTitre->setAlignment(vbCenter);
    for (Label* l : {lblPraticien, lblDebut, lblFin}) {
        l->setFontName(QStringLiteral("Verdana"));
        l->setFontSize(9);
        l->setFontBold(true);
        l->setAlignment(vbCenter);
    }
    lblAide->setFontName(QStringLiteral("MS Sans Serif"));
    lblAide->setFontSize(9.75);
    lblAide->setFontBold(true);
    lblAide->setForeColor(0x00800000);  // dark blue
    for (Label* l : {lblTitre, lblPraticien, lblDebut, lblFin, lblAide}) l->setBackStyle(0);
    for (MaskEdit* m : {txtdatedebut, txtdatefin}) {
        m->setPromptChar(QStringLiteral("_"));
        m->setMask(QStringLiteral("##/##/####"));
    }
    cmbChoixPrat->setStyle(0);  // a code may be typed
    cmdOK->setBackColor(0x00FFFFC0);  // light cyan
    // The exit was a picture on the background: a plain button face here.
    FaceDeBouton({btn_sortie}, false);
    btn_sortie->setToolTipText(QStringLiteral("Fermer"));
    // Row 0 holds the headings and no column is fixed. Two rows are the smallest state used here:
    // the headings and one blank line.
    ListingDemande->setCols(7);
    ListingDemande->setFixedRows(1);
    ListingDemande->setFixedCols(0);
    ListingDemande->setRows(2);
    ListingDemande->setSelectionMode(flexSelectionByRow);
    setFixedSize(size());

    connect(cmdOK, &Control::click, this, [this] { common::ExecuteSansArret([&] { cmdOK_Click(); }); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(ListingDemande, &Control::dblClick, this,
            [this] { common::ExecuteSansArret([&] { ListingDemande_DblClick(); }); });
}

// The closing search reads the practitioner box and both dates, so they must be filled before it
// runs.
void ListingDemEntente::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme +
               QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv.jpg"));  // missing: plain back
    const QSize ecran = services().screenSize();  // centred on the screen
    // The screen size comes in pixels and the window's in units of which 15 make a pixel. A screen
    // 1920 pixels wide gives 28800, and a window 11880 wide is then placed at (28800 - 11880) / 2
    // = 8460.
    move((ecran.width() * 15 - width()) / 2, (ecran.height() * 15 - height()) / 2);
    common::ExecuteSansArret([&] {
        for (const common::clsPraticien& p : common::SelectPraticiens(QString())) cmbChoixPrat->addItem(p.CodePrat());
    });
    // Added outside the guarded reading, so this choice is there even when the practitioners could
    // not be read.
    cmbChoixPrat->addItem(QStringLiteral("Tous"));
    cmbChoixPrat->setText(common::CodePratEnCours());
    const QString aujourdhui = services().now().date().toString(QStringLiteral("dd/MM/yyyy"));
    txtdatefin->setText(aujourdhui);
    txtdatedebut->setText(aujourdhui);
    ListingDemande->clear();
    common::ExecuteSansArret([&] { cmdOK_Click(); });
}

// "Tous" is a choice of the list and not a code: it is replaced by the other entries, one code
// each. Any other text, typed or picked, is passed on as it stands.
void ListingDemEntente::cmdOK_Click() {
    QStringList codes;
    if (cmbChoixPrat->text() != QLatin1String("Tous"))
        codes << cmbChoixPrat->text();
    else
        for (int i = 0; i < cmbChoixPrat->listCount(); ++i)
            if (cmbChoixPrat->list(i) != QLatin1String("Tous")) codes << cmbChoixPrat->list(i);
    RemplitListingDemandes(codes);
}

// Drawing is off while the grid is rebuilt and must be turned on again at the end, so no early
// return belongs in between. A search without result takes the same path and leaves the headings
// over one blank line.
void ListingDemEntente::RemplitListingDemandes(const QStringList& codes) {
    HourglassGuard sablier;
    FlexGrid* g = ListingDemande;
    g->setRedraw(false);
    g->setRows(2);
    g->clear();
    const auto debut = dateSaisie(txtdatedebut), fin = dateSaisie(txtdatefin);
    std::vector<QStringList> lignes;
    // Without two valid dates nothing is read. If the reading fails, `lignes` stays empty and the
    // grid is still completed below.
    if (debut && fin) common::ExecuteSansArret([&] { lignes = LitDemandesASuivre(codes, *debut, *fin); });
    for (const QStringList& l : lignes) g->addItem(l.join(u'\t'));
    if (!lignes.empty()) g->removeItem(1);
    // Comes after clear(), which wipes the headings too. The widths are set after the format so
    // that they have the last word.
    g->setFormatString(FormatListing);
    for (int c = 0; c < 7; ++c) g->setColWidth(c, LargeursListing[c]);
    // Row 1 exists in both cases, as a result or as the blank line.
    g->setRow(1);
    g->setRedraw(true);
}

void ListingDemEntente::ListingDemande_DblClick() {
    const int r = ListingDemande->row();
    if (r < ListingDemande->fixedRows()) return;
    bool ok = false;
    // Blanks are removed before the conversion: " 2" gives 2, while an empty cell fails and ends
    // the action.
    const int groupe = ListingDemande->textMatrix(r, 4).remove(QLatin1Char(' ')).toInt(&ok);
    if (!ok) return;  // the empty line
    const std::optional<common::NumeroPatient> patient = common::LitNumeroPatient(*ListingDemande, r, 3);
    if (!patient) return;
    // His history rebuilt, then shown as the main window shows it: complete when the complete history is on.
    if (common::FenetrePrincipale) common::FenetrePrincipale->ChangePatientEnCours(*patient);
    // `patient` and `groupe` are local copies taken from the grid beforehand, so the next call no
    // longer needs this window.
    unload();
    OuvreDemandeSuivante(*patient, groupe);
}

void OuvreListingDemEntente() { form<ListingDemEntente>().show(vbModal); }

}  // namespace ortho
