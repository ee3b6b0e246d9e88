/*
 * Runs the claims search window around one routine, RemplitGrilleHistoFSE, which checks the
 * criteria on screen, reads the matching claims and rewrites the grid; the load, the search
 * controls and a successful deletion all end there. The grid is then the window's only store of
 * the result: the detail and the deletion take the claim's number from column 0, the
 * practitioner's code from column 1 and the state from column 12 of the current row. The selection
 * is kept as the cells' back colour, so a refill loses it.
 */
#include "claims/historique/frmHistoFSE.h"

#include "claims/historique/HistoriqueFSE.h"
#include "claims/historique/ListingFSE.h"
#include "claims/historique/RecuFSE.h"
#include "claims/historique/SuppressionFSE.h"
#include "claims/historique/frmDetailFSE.h"
#include "claims/socle/TeletransPraticien.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;
namespace claims {

using common::OuReglagesTeletrans;
using common::ReglageTeletrans;

using common::EtatChemins;

using platform::Variant;
using platform::db::DbError;

namespace {

// The yellow back of column 0 is the mark itself: GrilleHistoFSE_Click and LignesSurlignees
// compare with this exact value, so a row painted in another shade would not count as marked.
constexpr ColorNumber kJaune = 0x0000FFFF;
constexpr ColorNumber kBlanc = 0x00FFFFFF;
constexpr int kColonnesHisto = 13;
// The width 0 keeps column 5, the patient's number, in the grid without showing it. The handlers
// address columns 0, 1 and 12 by position, so a column added or moved here, in the heading or in
// the cells read must be followed there.
const int kLargeursHisto[kColonnesHisto] = {1000, 300, 400, 300, 1000, 0, 1300, 1200, 1500, 1050, 960, 960, 1190};
const QString kEnteteHisto = QStringLiteral(
    "<Num FSE |^Pr |^Lot |^L |^Date Envoi |Num Patient |^Nom Patient |^Prénom Patient |^NumSS |>Mont.Facturé "
    "|>Remb.sécu |>Restant |^Etat");

void traceHisto(const QString& message) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("Visualiser_FSE"));
    common::EtatDuCommun.JournalAppli->IUPrint(2, message);
}


// Accepts a full calendar date only: 29/02/2024 passes, 29/02/2023 and a partly typed date do not.
bool estDate(const QString& texte) { return QDate::fromString(texte, QStringLiteral("dd/MM/yyyy")).isValid(); }

}  // namespace

frmHistoFSE::frmHistoFSE() : Form(QStringLiteral("frmHistoFSE"), QStringLiteral("Historique des FSE"), 11880, 7980) {
    build({
        {lblCriteres, "lblCriteres", QStringLiteral("Critères de Recherche"), 3713, 120, 4455, 495},
        {Label4, "Label4", QStringLiteral("Praticien"), 600, 720, 1335, 255},
        {cmbChoixPrat, "cmbChoixPrat", QString(), 840, 960, 855, 315},
        {Label5, "Label5", QStringLiteral("Type de FSE"), 2280, 720, 3375, 255},
        {Toute, "Toute", QString(), 2280, 1080, 255, 195},
        {Touteslabel, "Touteslabel", QStringLiteral("Toutes"), 2520, 1080, 600, 195},
        {Securise, "Sécurisé", QString(), 3120, 1080, 255, 195},
        {Label1, "Label1", QStringLiteral("Sécurisée"), 3360, 1080, 840, 195},
        {Retour, "Retour", QString(), 4200, 1080, 255, 195},
        {Label2, "Label2", QStringLiteral("Retour"), 4440, 1080, 600, 195},
        {Payees, "Payées", QString(), 5040, 1080, 255, 195},
        {Label3, "Label3", QStringLiteral("Payée"), 5280, 1080, 600, 195},
        {lbldebut, "lbldebut", QStringLiteral("Date Début"), 6300, 720, 1335, 255},
        {txtdatedebut, "txtdatedebut", QString(), 6420, 1020, 1095, 255},
        {lbldatefin, "lbldatefin", QStringLiteral("Date Fin"), 8100, 720, 1335, 255},
        {txtdatefin, "txtdatefin", QString(), 8220, 1020, 1095, 255},
        {cmdOK, "cmdOK", QStringLiteral("Lancer la Recherche"), 9720, 960, 1935, 375},
        {GrilleHistoFSE, "GrilleHistoFSE", QString(), 120, 1440, 11535, 5295},
        {cmd_imprime, "cmd_imprime", QStringLiteral("Reçu"), 3240, 6960, 975, 975},
        {cmd_supprimer, "cmd_supprimer", QStringLiteral("Supprimer"), 4800, 6960, 975, 975},
        {cmd_sortie, "cmd_sortie", QStringLiteral("Sortie"), 6240, 6960, 855, 975},
        {btnImprime, "btnImprime", QStringLiteral("Listing"), 7680, 6960, 855, 975},
        {lblNomPatient, "lblNomPatient", QStringLiteral("Nom Patient"), 8520, 7080, 3255, 255},
        {txtNomPatient, "txtNomPatient", QString(), 9360, 7440, 2055, 285},
        {txtNumPatient, "txtNumPatient", QString(), 10440, 6840, 975, 285},
        {txtCodePrat, "txtCodePrat", QString(), 120, 7080, 1695, 285},
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblCriteres->setFontName(QStringLiteral("Verdana"));
    lblCriteres->setFontSize(15.75);
    lblCriteres->setFontBold(true);
    lblCriteres->setAlignment(vbCenter);
    lblCriteres->setBackStyle(0);
    for (Label* l : {Label4, Label5, lbldebut, lbldatefin, lblNomPatient}) {
        l->setFontName(QStringLiteral("Verdana"));
        l->setFontSize(9);
        l->setFontBold(true);
        l->setAlignment(vbCenter);
        l->setBackStyle(0);
    }
    for (Label* l : {Touteslabel, Label1, Label2, Label3}) l->setBackStyle(0);
    for (OptionButton* o : {Toute, Securise, Retour, Payees}) o->setBackColor(0x00FFFFC0);
    // Set before the handlers are connected below, so it cannot start a search while the window is
    // being built.
    Toute->setValue(true);
    cmdOK->setBackColor(0x00FFFF80);
    txtdatedebut->setMask(QStringLiteral("##/##/####"));
    txtdatefin->setMask(QStringLiteral("##/##/####"));
    txtNomPatient->setLocked(true);
    lblNomPatient->setVisible(false);
    txtNomPatient->setVisible(false);
    // Hidden, yet still a criterion: RemplitGrilleHistoFSE reads the patient from this box on each
    // fill.
    txtNumPatient->setVisible(false);
    txtCodePrat->setVisible(false);
    cmd_sortie->setCancel(true);
    GrilleHistoFSE->setFixedRows(1);
    GrilleHistoFSE->setFixedCols(0);
    GrilleHistoFSE->setCols(kColonnesHisto);
    GrilleHistoFSE->setRows(2);

    connect(cmdOK, &Control::click, this, [this] { Rechercher(); });
    connect(cmbChoixPrat, &Control::click, this, [this] { Rechercher(); });
    for (OptionButton* o : {Toute, Securise, Retour, Payees})
        connect(o, &Control::click, this, [this, o] {
            // A button that is clicked but not the chosen one starts nothing, so the claims are
            // read for the newly chosen option alone.
            if (o->value()) Rechercher();
        });
    connect(GrilleHistoFSE, &Control::click, this, [this] { GrilleHistoFSE_Click(); });
    connect(GrilleHistoFSE, &Control::dblClick, this, [this] { GrilleHistoFSE_DblClick(); });
    connect(cmd_supprimer, &Control::click, this, [this] { cmd_supprimer_Click(); });
    connect(cmd_sortie, &Control::click, this, [this] { unload(); });
    // The receipt of the current row's claim, the listing of the marked claims.
    connect(cmd_imprime, &Control::click, this, [this] { ImprimeRecuFSE(*GrilleHistoFSE); });
    connect(btnImprime, &Control::click, this, [this] {
        ImprimeListingFSE(*GrilleHistoFSE, common::session().libellePraticien);
    });
}

void frmHistoFSE::onLoad() {
    traceHisto(QStringLiteral("debut"));
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\histo_FSE.jpg"));
    // A failure here is told but does not stop the load: the box then lacks the codes that were
    // not read, and the list is still filled for the current practitioner.
    try {
        for (const QString& code : LitCodesPraticiensFSE()) cmbChoixPrat->addItem(code);
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("La liste des praticiens n'a pas pu être lue.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
    }
    cmbChoixPrat->addItem(QStringLiteral("Tous"));
    // Setting the text does not run the search: the box's Click comes from the user's choice.
    {
        const QSignalBlocker bloque(cmbChoixPrat);
        cmbChoixPrat->setText(common::CodePratEnCours());
    }
    // Both dates must be in their boxes before the fill at the end of the load, which reads them
    // back from there and refuses an empty one.
    const QDate jour = services().now().date();
    txtdatefin->setText(jour.toString(QStringLiteral("dd/MM/yyyy")));
    txtdatedebut->setText(CalculeDateDebutHistoFSE(jour).toString(QStringLiteral("dd/MM/yyyy")));
    setMousePointer(vbDefault);
    GrilleHistoFSE->clear();
    // The current practitioner's code is passed directly rather than through CodesRecherches, so
    // the first list does not depend on what the box was able to show.
    RemplitGrilleHistoFSE({common::CodePratEnCours()});
}

void frmHistoFSE::onUnload(int& /*cancel*/) { traceHisto(QStringLiteral("fin")); }

QStringList frmHistoFSE::CodesRecherches() const {
    if (cmbChoixPrat->text() != QLatin1String("Tous")) return {cmbChoixPrat->text()};
    QStringList codes;
    // Goes through the whole box, the "Tous" entry included: with 01, 02 and Tous in it, the list
    // holds those three texts.
    for (int i = 0; i < cmbChoixPrat->listCount(); ++i) codes << cmbChoixPrat->list(i);
    return codes;
}

void frmHistoFSE::Rechercher() { RemplitGrilleHistoFSE(CodesRecherches()); }

void frmHistoFSE::RemplitGrilleHistoFSE(const QStringList& codes) {
    // All three date checks come before the grid is touched, so a refusal leaves the previous rows
    // and their marks in place.
    if (!estDate(txtdatedebut->text())) {
        services().msgBox(QStringLiteral("Date de Début non valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur"));
        txtdatedebut->setFocus();
        return;
    }
    if (!estDate(txtdatefin->text())) {
        services().msgBox(QStringLiteral("Date de Fin non valide !"), vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        txtdatefin->setFocus();
        return;
    }
    CriteresHistoFSE c;
    c.codes = codes;
    // The reversed form puts the year first, so comparing the two values follows the calendar:
    // 31/12/2023 becomes 20231231, which is below 20240101, whereas the typed forms would compare
    // by day. Two equal dates pass and give a search on one day.
    c.debut = common::DateVersInversee(txtdatedebut->text());
    c.fin = common::DateVersInversee(txtdatefin->text());
    if (c.debut > c.fin) {
        services().msgBox(QStringLiteral("Date de Début inférieure à Date de Fin !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur"));
        txtdatedebut->setFocus();
        return;
    }
    // There is no branch for Toute: the type then keeps the value CriteresHistoFSE starts with.
    if (Payees->value())
        c.type = TypeFSE::Payees;
    else if (Retour->value())
        c.type = TypeFSE::Retour;
    else if (Securise->value())
        c.type = TypeFSE::Securisees;
    // Empty until ouvre sets it, which is why the fill made by the load is not limited to a
    // patient.
    c.numPatient = common::LitNumeroPatient(*txtNumPatient);

    FlexGrid& g = *GrilleHistoFSE;
    // Redrawing stays off until the end of the fill. A return added between the two calls would
    // leave the grid frozen on screen.
    g.setRedraw(false);
    // The wipe comes before the read, so that a failed read cannot leave the former claims under
    // the new criteria. The colours are reset with the texts, otherwise a mark would pass to
    // whatever claim lands on the row next.
    g.setRows(2);
    g.setCols(kColonnesHisto);
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < kColonnesHisto; ++col) {
            g.setTextMatrix(r, col, QString());
            g.model()->setBack(r, col, kBlanc);
        }
    std::vector<LigneGrilleHistoFSE> lignes;
    try {
        lignes = LitHistoFSE(c, services().now().date());
    } catch (const DbError& e) {
        // No return after the message: lignes is still empty, so the code goes on to write the
        // heading over one blank row and to turn the redrawing back on.
        services().msgBox(QStringLiteral("La liste des FSE n'a pas pu être lue.\n") + common::TexteErreurBase(e),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
    }
    if (!lignes.empty()) {
        g.setRows(int(lignes.size()) + 1);
        for (std::size_t i = 0; i < lignes.size(); ++i)
            for (int col = 0; col < kColonnesHisto; ++col) {
                // The texts are moved out because lignes is not read again after this loop. Claim
                // i goes to row i + 1, below the heading.
                g.setTextMatrix(int(i) + 1, col, std::move(lignes[i].cellules[std::size_t(col)]));
                g.model()->setBack(int(i) + 1, col, kBlanc);
            }
    }
    // Written after the wipe, which also cleared the heading's row.
    g.setFormatString(kEnteteHisto);
    for (int col = 0; col < kColonnesHisto; ++col) g.setColWidth(col, kLargeursHisto[col]);
    g.setRedraw(true);
    setMousePointer(vbDefault);
}

void frmHistoFSE::GrilleHistoFSE_Click() {
    FlexGrid& g = *GrilleHistoFSE;
    const int r = g.row();
    // Leaves out the heading, which must not be coloured, and a current row outside the grid.
    if (r < g.fixedRows() || r >= g.rows()) return;
    // Column 0 speaks for the whole row, since all the columns are always painted together; a
    // second click therefore takes the mark off.
    const bool marque = g.model()->cell(r, 0).back == kJaune;
    for (int col = 0; col < kColonnesHisto; ++col) g.model()->setBack(r, col, marque ? kBlanc : kJaune);
}

QList<int> frmHistoFSE::LignesSurlignees() const {
    QList<int> lignes;
    const FlexGrid& g = *GrilleHistoFSE;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.model()->cell(r, 0).back == kJaune) lignes << r;
    return lignes;
}

void frmHistoFSE::GrilleHistoFSE_DblClick() {
    FlexGrid& g = *GrilleHistoFSE;
    g.setCol(0);
    const int r = g.row();
    if (r < g.fixedRows() || r >= g.rows()) return;
    const QString numero = g.textMatrix(r, 0).trimmed();
    // The blank row of an empty list has no number and opens nothing.
    if (numero.isEmpty()) return;
    // The code comes from the row and not from the practitioner box, which may read "Tous"; the
    // number and the code together name the claim.
    VoirDetail_FSE(numero, g.textMatrix(r, 1).trimmed());
}

void frmHistoFSE::cmd_supprimer_Click() {
    if (services().msgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer cette FSE ?"), vbYesNo) != vbYes) return;
    const FlexGrid& g = *GrilleHistoFSE;
    const int r = g.row();
    // Without a usable row the state stays empty and falls into the refusal below, so the row is
    // known to be valid once that test is passed.
    const bool ligne = r >= g.fixedRows() && r < g.rows();
    const QString etat = ligne ? g.textMatrix(r, 12) : QString();
    // Lists the states that allow a deletion rather than those that forbid it: a blank row, or a
    // state not named here, is refused. The comparison is with the text shown in the grid, accents
    // included, so it must follow any change of wording there.
    if (etat != QStringLiteral("Créée") && etat != QStringLiteral("Dégradée") && etat != QStringLiteral("Sécurisée")) {
        services().msgBox(QStringLiteral("Impossible de supprimer cette FSE : elle a déjà été Télétransmise !"));
        return;
    }
    // Both values are copied before the deletion, because the refill that follows rewrites the row
    // they come from.
    const QString numero = g.textMatrix(r, 0).trimmed();
    const QString codePrat = g.textMatrix(r, 1).trimmed();
    std::optional<IdentifiantsFSE> ids;
    QString ou;  // where the missing identifiers are set
    try {
        // The identifiers are those of the claim's own practitioner: a list made for "Tous" can
        // mix the claims of several.
        ids = LitIdentifiantsFSE(codePrat);
        // This second read serves the message only. It stays inside the try because it also reads
        // the settings from a database.
        if (!ids)
            ou = OuReglagesTeletrans(
                ReglagesTeletransManquants(LitTeletransPraticien(codePrat),
                                           {ReglageTeletrans::IdentifiantFacturation, ReglageTeletrans::NumeroOrdre}, true),
                codePrat);
    } catch (const DbError& e) {
        common::AfficheErreurBase(e);
        return;
    }
    if (!ids) {
        services().msgBox(
            QStringLiteral("Impossible de supprimer cette FSE ! il manque le N° de Facturation ou le N° d'ordre\n") +
            ou);
        return;
    }
    // After a deletion the list is the current practitioner's, whatever the box shows.
    if (Supprimer_FSE(numero, ids->nossordre, ids->numFact, codePrat)) RemplitGrilleHistoFSE({common::CodePratEnCours()});
}

namespace {

// Common path of the two openings. The name and its label follow depuisFiche, while the filter
// follows the number alone: a patient record without a number shows its name box but keeps the
// load's list.
void ouvre(bool depuisFiche, const QString& numPatient, const QString& nomPatient) {
    auto& f = form<frmHistoFSE>();
    f.lblNomPatient->setVisible(depuisFiche);
    f.txtNomPatient->setVisible(depuisFiche);
    f.txtNomPatient->setText(depuisFiche ? nomPatient : QString());
    // Must precede the refill below, which takes its patient from this box.
    f.txtNumPatient->setText(numPatient.trimmed());
    f.txtCodePrat->setText(common::CodePratEnCours());
    // The load listed every patient's claims: the record's list keeps its patient's alone.
    if (!numPatient.trimmed().isEmpty()) f.RemplitGrilleHistoFSE({common::CodePratEnCours()});
    f.show(vbModal);
}

}  // namespace

void OuvreHistoriqueFSE() { ouvre(false, QString(), QString()); }

void OuvreHistoriqueFSEPatient(const QString& numPatient, const QString& nomPatient) {
    ouvre(true, numPatient, nomPatient);
}

}  // namespace claims
