/*
 * Shows a list of family names in a grid and adds or renames one, for whichever list the Modele
 * names. The current mode is kept in the caption of the hidden label cmdOKMedic: a double click
 * sets it to rename, modeAjout() sets it back to add, and GO reads it to choose between
 * AjouteFamille and RenommeFamille. After a write the grid is read again from the database, so it
 * shows what is stored.
 */
#include "prescriptions/EditeurFamilles.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace prescriptions {

using common::EtatChemins;
using common::EtatFenetre;

namespace {
// These captions double as the mode flag: btn_go_Click() compares against kEnregFamille, so the
// two texts must stay different.
const QString kEnregFamille = QStringLiteral("Enreg.");
const QString kModifFamille = QStringLiteral("Modif.");
}  // namespace

// modele is moved into modele_ before the body runs, so the body must read modele_ only.
EditeurFamilles::EditeurFamilles(const QString& nom, const QString& titre, Modele modele)
    : Form(nom, titre, 6240, 6000), modele_(std::move(modele)) {
    build({{grille, modele_.nomGrille, QString(), 240, 240, 3720, 4080},
           {lblNomF, "lblNomF", modele_.consigneOuverture, 240, 4440, 5640, 285},
           {txtNomFamille, "txtNomFamille", QString(), 240, 4800, 3720, 315},
           {txtAncienNomFamille, "txtAncienNomFamille", QString(), 0, 0, 100, 100},
           {cmdOKMedic, "cmdOKMedic", kEnregFamille, 0, 0, 100, 100},
           {btn_go, "btn_go", QStringLiteral("GO"), 4200, 4740, 1320, 480},
           {btn_stop, "btn_stop", QStringLiteral("Sortie"), 4200, 240, 1320, 480}});
    setBackColor(modele_.fond);
    lblNomF->setBackStyle(0);
    txtAncienNomFamille->setVisible(false);
    cmdOKMedic->setVisible(false);
    for (Label* b : {btn_go, btn_stop}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    // No fixed column, so names sit in column 0; the one fixed row is the heading, so they start
    // at row 1.
    grille->setFixedCols(0);
    grille->setFixedRows(1);
    grille->setSelectionMode(1);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(grille, &Control::dblClick, this, &EditeurFamilles::Liste_DblClick);
    connect(btn_go, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_go_Click(); }); });
    connect(btn_stop, &Control::click, this, &EditeurFamilles::btn_stop_Click);
}

void EditeurFamilles::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\stat_1.jpg"));
}

// Refills the grid only. The typed name and the mode are left as they are when the window becomes
// active again.
void EditeurFamilles::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
    common::ExecuteSansArret([this] { rafraichitListe(); });
}

// Starts from two rows, the heading and one blank line, which is what an empty list shows. Three
// names give four rows, with the names in rows 1 to 3. Row 1 therefore exists in both cases and
// can be selected at the end.
void EditeurFamilles::rafraichitListe() {
    const QStringList noms = LitNomsFamilles(modele_.liste);
    grille->setRedraw(false);
    grille->setRows(2);
    grille->clear();
    grille->setFormatString(QStringLiteral("<Nom Famille"));
    grille->setColWidth(0, 3500);
    if (!noms.isEmpty()) {
        grille->setRows(int(noms.size()) + 1);
        for (int i = 0; i < noms.size(); ++i) grille->setTextMatrix(i + 1, 0, noms.at(i));
    }
    grille->setRow(1);
    grille->setRedraw(true);
}

void EditeurFamilles::modeAjout() {
    txtNomFamille->setText(QString());
    txtAncienNomFamille->setText(QString());
    cmdOKMedic->setCaption(kEnregFamille);
    lblNomF->setCaption(modele_.consigneAjout);
}

void EditeurFamilles::Liste_DblClick() {
    const int r = grille->row();
    // With three names rows() is 4, so rows 1 to 3 are accepted; the heading or a row out of range
    // gives an empty name.
    const QString nom = r >= 1 && r < grille->rows() ? grille->textMatrix(r, 0) : QString();
    // Keeps the name as it was, since txtNomFamille is about to be edited and RenommeFamille needs
    // both.
    txtAncienNomFamille->setText(nom);
    txtNomFamille->setText(nom);
    cmdOKMedic->setCaption(kModifFamille);
    lblNomF->setCaption(modele_.consigneModif);
    txtNomFamille->setFocus();
}

// A refusal returns before the reset at the end, which is why the typed name, the old name and the
// mode survive it.
void EditeurFamilles::btn_go_Click() {
    const bool ajout = cmdOKMedic->caption() == kEnregFamille;
    const EcritureFamille r = ajout ? AjouteFamille(modele_.liste, txtNomFamille->text())
                                    : RenommeFamille(modele_.liste, txtAncienNomFamille->text(), txtNomFamille->text());
    switch (r) {
        case EcritureFamille::NomVide:
            services().msgBox(modele_.nomVide, vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
            txtNomFamille->setFocus();
            return;
        case EcritureFamille::NomExistant:
            services().msgBox(modele_.nomExistant, vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
            txtNomFamille->setFocus();
            return;
        // An old name that is gone gets no message: the refreshed list simply no longer shows it.
        case EcritureFamille::Introuvable:
        case EcritureFamille::Enregistree: break;
    }
    rafraichitListe();
    modeAjout();
}

// Unloads instead of hiding, so neither the mode nor a half-typed name carries over to the next
// opening.
void EditeurFamilles::btn_stop_Click() { unload(); }

}  // namespace prescriptions
