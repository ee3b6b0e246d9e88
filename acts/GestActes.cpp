/*
 * Shows a practitioner's act catalogue and, according to the mode text in `vari`, either manages
 * its codes or returns one to the opener. Every view, whether whole, by prefix or by family, goes
 * through AfficheLignes, which keeps the rows read in lignes_ in grid order so that a deletion can
 * find the row behind the selection. ouvre sets the mode, target and result slot before the modal
 * show; choisit fills them in and closes. Adding and changing are left to EcritSoin, which is told
 * which of the two it does through EtatDesActes.
 */
#include "acts/GestActes.h"
#include "common/documents/ListeTableau.h"
#include "common/documents/NomsDates.h"

#include "acts/catalogue/Catalogue.h"
#include "acts/EcritSoin.h"
#include "acts/catalogue/FamSeul.h"
#include "acts/catalogue/ParamPlanBouche.h"
#include "acts/ReglesActes.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/word/WordDocument.h"

#include <QDir>
#include <algorithm>
#include "platform/ui/Services.h"
#include "acts/Etat.h"

#include <QPointer>

using namespace platform::ui;

namespace acts {

using common::EtatChemins;
using common::ExecuteSansArret;

namespace {


// The accents are stored as bytes in a narrow string, so each use converts it with fromUtf8.
constexpr const char* kPasDeSelection = "veuillez selectionner un acte pour pouvoir effectuer cette opération";


}  // namespace

GestActes::GestActes() : Form(QStringLiteral("GestActes"), QStringLiteral("Actes"), 9480, 7785) {
    build({{Label1, "Label1", QStringLiteral("Actes"), 120, 60, 9120, 375},
           {Label2, "Label2", QStringLiteral("Rechercher les Actes commençant par :"), 120, 540, 3600, 285},
           {ChoixActe, "ChoixActe", QString(), 3780, 480, 2400, 375},
           {ChoixActe1, "ChoixActe1", QString(), 0, 0, 100, 100},
           {grillesel, "grillesel", QString(), 0, 0, 100, 100},
           {vari, "vari", QStringLiteral("0"), 0, 0, 100, 100},
           {gridActes, "gridActes", QString(), 120, 960, 9120, 5640},
           {btn_ajout, "btn_ajout", QStringLiteral("Ajouter"), 120, 6780, 1080, 480},
           {btn_supp, "btn_supp", QStringLiteral("Supprimer"), 1260, 6780, 1080, 480},
           {btn_modif, "btn_modif", QStringLiteral("Modifier"), 2400, 6780, 1080, 480},
           {btn_imprim, "btn_imprim", QStringLiteral("Imprimer"), 3540, 6780, 1080, 480},
           {btn_famille, "btn_famille", QStringLiteral("Familles"), 4680, 6780, 1080, 480},
           {btn_annuler, "btn_annuler", QStringLiteral("Annuler"), 5820, 6780, 1080, 480},
           {btn_go, "btn_go", QStringLiteral("OK"), 6960, 6780, 1080, 480},
           {btn_planbouche, "btn_planbouche", QStringLiteral("Plan Bouche"), 8100, 6780, 1140, 480}});
    setBackColor(0x00C0C000);  // RGB(0, 192, 192)
    Label1->setFontBold(true);
    Label1->setAlignment(vbCenter);
    for (Label* l : {Label1, Label2}) l->setBackStyle(0);
    // These hidden boxes carry state, not input: the prefix last searched, the selected grid row
    // as text, and the opening mode.
    for (TextBox* t : {ChoixActe1, grillesel, vari}) t->setVisible(false);
    // Enter must reach the box as a line break, since that is what ChoixActe_Change waits for.
    ChoixActe->setMultiLine(true);
    for (Label* b : {btn_ajout, btn_supp, btn_modif, btn_imprim, btn_famille, btn_annuler, btn_go, btn_planbouche}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    gridActes->setCols(8);
    gridActes->setFixedCols(0);
    gridActes->setFixedRows(1);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto clic = [this](Control* c, void (GestActes::*f)()) {
        connect(c, &Control::click, this, [this, f] { ExecuteSansArret([&] { (this->*f)(); }); });
    };
    clic(btn_ajout, &GestActes::AjoutDanEcritSoins);
    clic(btn_supp, &GestActes::SupprimeActe);
    clic(btn_modif, &GestActes::ModifDanEcritSoins);
    connect(btn_imprim, &Control::click, this, [this] { ExecuteSansArret([&] { ImprimeListeActes(); }); });
    clic(btn_famille, &GestActes::btn_famille_Click);
    clic(btn_annuler, &GestActes::btn_annuler_Click);
    setCancelControl(btn_annuler);  // Escape closes the window as « Annuler » does
    clic(btn_go, &GestActes::ChoisitActe);
    clic(btn_planbouche, &GestActes::btn_planbouche_Click);
    clic(gridActes, &GestActes::gridActes_Click);
    connect(gridActes, &Control::dblClick, this, [this] { ExecuteSansArret([&] { gridActes_DblClick(); }); });
    connect(ChoixActe, &TextBox::change, this, [this] { ExecuteSansArret([&] { ChoixActe_Change(); }); });
}

void GestActes::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\fichier_acte.jpg"));
    ExecuteSansArret([this] { Recharge(); });
}

// The result lives on this call's stack and choisit writes it through choix_ while show blocks.
// The window may be destroyed by its own unload, so the QPointer is tested before choix_ is
// cleared; left set, it would point at a dead variable.
std::optional<QString> GestActes::ouvre(const QString& mode, CibleCatalogue* cible) {
    std::optional<QString> choix;
    QPointer<GestActes> moi = this;
    cible_ = cible;
    choix_ = &choix;
    vari->setText(mode);
    show(vbModal);
    if (moi) moi->choix_ = nullptr;
    return choix;
}

void GestActes::AfficheLignes(std::vector<LigneCatalogue> lignes) {
    gridActes->setRedraw(false);
    gridActes->setRows(1);
    gridActes->setFormatString(
        QStringLiteral("^Code |<Libellé|<Libellé Complet |^Code Sécu |^Quantité |<Montant |<Matière"));
    // The format string names seven columns, but each row added below carries eight fields, so the
    // count is set after it.
    gridActes->setCols(8);
    int largeurs[] = {800, 1400, 3450, 1100, 900, 900, 0};
    // The code and the short label show whole (30 characters at most each): their columns take what
    // they lack from the full label's, which keeps at least 1400.
    auto elargit = [&](int colonne, QString LigneCatalogue::*champ) {
        // Starting from the default width means a column never shrinks. With a code 1300 wide,
        // column 0 takes 500 and the full label drops from 3450 to 2950; a short label 3500 wide
        // then asks for 2100 but gets the 1550 left above 1400, ending at 2950. The code is served
        // first.
        int voulue = largeurs[colonne];
        for (const LigneCatalogue& l : lignes) voulue = std::max(voulue, gridActes->textWidth(l.*champ));
        const int pris = std::min(voulue - largeurs[colonne], largeurs[2] - 1400);
        largeurs[colonne] += pris;
        largeurs[2] -= pris;
    };
    elargit(0, &LigneCatalogue::code);
    elargit(1, &LigneCatalogue::Libelle);
    for (int c = 0; c < 7; ++c) gridActes->setColWidth(c, largeurs[c]);
    const QChar t('\t');
    for (const LigneCatalogue& l : lignes)
        gridActes->addItem(l.code + t + l.Libelle + t + l.complet2 + t + l.codess + t + l.quantite + t +
                           common::TexteValeur(l.Montant) + t + l.famindex + t + l.Matiere);
    // Row 0 is the heading, so after each fill no act is selected and codeSelectionne returns an
    // empty string until the user picks one.
    gridActes->setRow(0);
    gridActes->setRedraw(true);
    // Moved last, because the widths and the grid rows above still read from it. From here on grid
    // row r matches lignes_[r - 1].
    lignes_ = std::move(lignes);
}

// The visible box decides whether a prefix applies, while the prefix itself comes from the hidden
// ChoixActe1. Once the visible box has been cleared, the next call loads the whole catalogue.
void GestActes::Recharge() {
    const QString prat = common::CodePratEnCours();
    if (!ChoixActe->text().isEmpty())
        AfficheLignes(LitCatalogue(prat, ChoixActe1->text()));
    else
        AfficheLignes(LitCatalogue(prat, std::nullopt));
}

QString GestActes::codeSelectionne() const {
    const int r = gridActes->row();
    return r >= gridActes->fixedRows() && r < gridActes->rows() ? gridActes->textMatrix(r, 0) : QString();
}

// Runs at each keystroke but searches only once the text ends with a line break: "AB" followed by
// Enter gives "AB\r\n" or "AB\n", and both are cut to "AB".
void GestActes::ChoixActe_Change() {
    QString texte = ChoixActe->text();
    if (!texte.endsWith(QLatin1Char('\n'))) return;
    texte.chop(1);
    if (texte.endsWith(QLatin1Char('\r'))) texte.chop(1);
    ChoixActe1->setText(QString());
    ChoixActe1->setText(texte);
    // Must come before ChoixActe is emptied, or Recharge would ignore the prefix. Emptying it may
    // raise this event again, which stops at once because an empty text has no line break.
    Recharge();
    grillesel->setText(QString());
    ChoixActe->setText(QString());
}

void GestActes::gridActes_Click() {
    const int r = gridActes->row();
    // A click that leaves the heading row current stores an empty text instead of a row number.
    grillesel->setText(r >= gridActes->fixedRows() ? QString::number(r) : QString());
    if (vari->text() != QLatin1String("0")) gridActes->setSelectionMode(1);
}

void GestActes::gridActes_DblClick() {
    if (vari->text() == QLatin1String("1"))
        ModifDanEcritSoins();
    else
        choisit();
}

// Ends a picker mode with the selected code. With no act selected it does nothing and the window
// stays open; mode "1" and unknown modes are refused.
void GestActes::choisit() {
    const QString mode = vari->text();
    if (mode != QLatin1String("0") && mode != QLatin1String("2") && mode != QLatin1String("3")) return;
    const QString code = codeSelectionne();
    if (code.isEmpty()) return;
    // Copied to a local because the member is cleared and the window unloaded before the target is
    // asked to take the focus.
    CibleCatalogue* cible = cible_;
    if (choix_) *choix_ = code;
    // Cleared before recoitCode, so that the look-up started by the code's arrival in the opener
    // is not skipped.
    EtatDesActes.IgnoreRechercheCode = false;
    // Mode "2" does not push the code into its opener, which gets it from the value ouvre returns.
    if (mode != QLatin1String("2") && cible) cible->recoitCode(code);
    cible_ = nullptr;
    unload();
    if (cible) cible->focusApresChoix();
}

void GestActes::ChoisitActe() {
    if (vari->text() == QLatin1String("1"))
        btn_annuler_Click();
    else
        choisit();
}

// choix_ is left untouched, so ouvre returns nothing and the opener sees a cancel.
void GestActes::btn_annuler_Click() {
    cible_ = nullptr;
    unload();
}

// While it is open, the family window replaces this grid's rows through AfficheLignes.
void GestActes::btn_famille_Click() { form<FamSeul>().show(vbModal); }

void GestActes::btn_planbouche_Click() { form<ParamPlanBouche>().show(vbModal); }

void GestActes::AjoutDanEcritSoins() {
    if (vari->text() != QLatin1String("1")) return;
    // Set before the editor is obtained, since this flag is how it tells an add from a change.
    EtatDesActes.CodeActeEnAjout = 1;
    EcritSoin& e = form<EcritSoin>();
    e.TOUS->setVisible(true);
    e.Label11->setVisible(true);
    e.Label11->setCaption(QStringLiteral("Appliquer à tous les praticiens"));
    e.show(vbModal);
}

void GestActes::ModifDanEcritSoins() {
    if (vari->text() != QLatin1String("1")) return;
    EtatDesActes.CodeActeEnAjout = 0;
    const QString code = codeSelectionne();
    if (code.isEmpty()) {
        services().msgBox(QString::fromUtf8(kPasDeSelection), vbOKOnly);
        return;
    }
    grillesel->setText(QString::number(gridActes->row()));
    // The row is read again from the database instead of taken from lignes_, so the editor starts
    // from the current values; if the code is gone, the user is told and the editor does not open.
    const auto ligne = LitCodeCatalogue(common::CodePratEnCours(), code);
    if (!ligne) {
        services().msgBox(QStringLiteral("erreur de récupération des données !"), vbCritical,
                          QStringLiteral("Action Impossible"));
        return;
    }
    EcritSoin& e = form<EcritSoin>();
    e.TOUS->setVisible(false);
    e.Label11->setVisible(false);
    // Has to precede the modal show, which returns only when the editor has closed.
    e.remplit(*ligne);
    e.show(vbModal);
}

void GestActes::SupprimeActe() {
    if (vari->text() != QLatin1String("1")) return;
    const QString code = codeSelectionne();
    if (code.isEmpty()) {
        services().msgBox(QString::fromUtf8(kPasDeSelection), vbOKOnly);
        return;
    }
    // One click must not lose a code: the delete is confirmed.
    if (services().msgBox(QStringLiteral("Voulez-vous vraiment supprimer l'acte « %1 » ?").arg(code),
                          vbYesNo | vbQuestion, QStringLiteral("Suppression")) != vbYes)
        return;
    // The row shown, and only it: a code deleted and created again elsewhere is another row.
    const int r = gridActes->row();
    // Grid row 3 is lignes_[2], the heading taking row 0. The bounds and the code are both
    // checked, so a grid and list out of step delete nothing.
    const bool lue = r >= 1 && std::size_t(r - 1) < lignes_.size() && lignes_[std::size_t(r - 1)].code == code;
    // The row is passed as it was read, which lets a change made elsewhere come back as
    // LigneChangeeAilleurs and be announced.
    if (lue && SupprimeCodeCatalogue(common::CodePratEnCours(), lignes_[std::size_t(r - 1)].lue) ==
                   common::EtatLigneLue::LigneChangeeAilleurs)
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Cet acte a été modifié"));
    grillesel->setText(QString());
    // Reloads whatever the outcome, so the grid also shows what another workstation changed.
    Recharge();
}

QStringList SignetsListeActes() { return {QStringLiteral("Début"), QStringLiteral("PRAT")}; }

bool GestActes::ImprimeListeActes() {
    if (vari->text() != QLatin1String("1")) return false;
    HourglassGuard sablier;
    platform::word::WordDocument doc;
    // Restores the normal pointer before the message, since the hourglass is still up, and returns
    // false so that a caller can write return echec(...).
    auto echec = [&](const QString& pourquoi) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La liste des actes n'a pas pu être imprimée.\n") + pourquoi,
                          vbOKOnly | vbExclamation, QStringLiteral("Impression"));
        return false;
    };
    // One table row per code, the table ending with the last, in the template checked for every bookmark
    // the list writes through before anything is written.
    std::vector<QStringList> lignes;
    // Reads the grid, not the database, so the listing holds the view on screen, including a
    // family or prefix selection. Row 0 is the heading; columns 0 to 5 run from the code to the
    // amount.
    for (int r = 1; r < gridActes->rows(); ++r) {
        QStringList l;
        for (int c = 0; c <= 5; ++c) l << gridActes->textMatrix(r, c);
        lignes.push_back(l);
    }
    QString erreur;
    if (!common::OuvreEtRemplitTableau(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ListeActe.doc"),
                                       SignetsListeActes(), lignes, &erreur))
        return echec(erreur);
    if (!doc.selectBookmark(QStringLiteral("PRAT")) || !doc.typeText(common::CodePratEnCours()))
        return echec(doc.error());
    if (!doc.printOut(1)) return false;  // the word layer has told the user
    const QString dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    // Creates the folder when it is missing, as the dated copy is saved there after printing.
    QDir().mkpath(platform::fs::nativePath(dossier));
    if (common::EnregistreDocumentDate(doc, dossier, QStringLiteral("Listing"), &erreur).isEmpty()) return echec(erreur);
    doc.close();
    return true;
}

// Mode "1" needs no target, and the result is ignored because management never chooses a code.
void OuvreCatalogueActes() {
    ExecuteSansArret([] { form<GestActes>().ouvre(QStringLiteral("1")); });
}

}  // namespace acts
