/*
 * Lets the user tie an act code and a colour to a quick-code button, or clear it, then refreshes
 * the buttons. EditeCodeRapide picks the form for the window, gives it the button's index, its
 * stored code, the practitioner and two callbacks on the caller's buttons, and shows it modally. A
 * palette click saves and the delete label removes; both then reload the buttons and close the
 * form. On unloading, the callbacks blank the buttons and load them again.
 */
#include "acts/CouleurActe.h"

#include "acts/ReglesActes.h"
#include "acts/SaisieActe.h"
#include "common/ErreurBase.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

#include <QWidget>

using namespace platform::ui;

namespace {

QString pratEnCours() { return FenetrePrincipale ? FenetrePrincipale->codePratEnCours() : QString(); }

}  // namespace

// Buttons count from 1 and the table from 0: button 3 shows faces[2], which is 255, 221, 136. A
// number outside 1 to 10 gives a default CouleurBouton.
CouleurBouton CouleurAffichee(int bouton) {
    static const CouleurBouton faces[10] = {{119, 168, 255}, {170, 229, 255}, {255, 221, 136}, {253, 255, 170},
                                            {255, 153, 161}, {170, 245, 201}, {100, 100, 200}, {255, 50, 0},
                                            {100, 200, 100}, {210, 210, 210}};
    return bouton >= 1 && bouton <= 10 ? faces[bouton - 1] : CouleurBouton{};
}

CouleurBouton CouleurEcrite(int bouton) {
    // The second palette button writes a red one above the face it shows, as stored pins have it.
    if (bouton == 2) return {171, 229, 255};
    return CouleurAffichee(bouton);
}

EditeurCodesRapides::EditeurCodesRapides(const QString& nom, FenetreCodesRapides fenetre)
    : Form(nom, QStringLiteral("Sélectionnez la couleur à appliquer sur le code rapide"), 5280, 4380),
      fenetre_(fenetre) {
    // The palette: four columns, three rows.
    const int x0 = 360, y0 = 600, dx = 1140, dy = 600, w = 1020, h = 480;
    // Columns and rows count from 1: px(3) is 360 + 2 * 1140 = 2640, and py(2) is 600 + 600 =
    // 1200.
    auto px = [&](int col) { return x0 + (col - 1) * dx; };
    auto py = [&](int row) { return y0 + (row - 1) * dy; };
    build({{TousPrat, "TousPrat", QString(), 360, 180, 255, 255},
           {Label1, "Label1", QStringLiteral("Affecter les couleurs à tous les praticiens"), 660, 180, 4300, 285},
           {Command7, "Command7", QString(), px(1), py(1), w, h},
           {Command8, "Command8", QString(), px(2), py(1), w, h},
           {Command5, "Command5", QString(), px(3), py(1), w, h},
           {Command1, "Command1", QString(), px(4), py(1), w, h},
           {Command2, "Command2", QString(), px(1), py(2), w, h},
           {Command3, "Command3", QString(), px(2), py(2), w, h},
           {Command4, "Command4", QString(), px(3), py(2), w, h},
           {Command9, "Command9", QString(), px(4), py(2), w, h},
           {Command6, "Command6", QString(), px(2), py(3), w, h},
           {Command10, "Command10", QString(), px(3), py(3), w, h},
           {Label2, "Label2", QStringLiteral("Sélectionner l' acte à affecter au Bouton :"), 360, 2460, 4500, 285},
           {Acte, "Acte", QString(), 360, 2820, 4500, 315},
           {Index, "Index", QString(), 0, 0, 100, 100},
           {bTNsUPPRIMER, "bTNsUPPRIMER", QStringLiteral("Supprimer"), 1080, 3420, 1300, 600},
           {BtnSortie, "BtnSortie", QStringLiteral("Sortie"), 2880, 3420, 1300, 600}});
    // Index is not for the user: it carries the button's index from the opening of the form to the
    // click handlers, which read it back as text.
    Index->setVisible(false);
    Acte->setStyle(0);
    Label1->setBackStyle(0);
    Label2->setBackStyle(0);
    for (Label* l : {bTNsUPPRIMER, BtnSortie}) {
        l->setAlignment(vbCenter);
        l->setFontBold(true);
        l->setBorderStyle(1);
        l->setMousePointer(vbCustom);
    }
    bTNsUPPRIMER->setForeColor(rgb(255, 255, 255));
    bTNsUPPRIMER->setBackStyle(1);
    bTNsUPPRIMER->setBackColor(rgb(128, 0, 0));
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto p = palette();
    // n is captured by value because the loop variable is gone when a click comes. It is the
    // number in the button's name, not its place on screen: Command7 stands top left.
    for (int n = 1; n <= 10; ++n)
        connect(p[n - 1], &Control::click, this, [this, n] { ExecuteSansArret([&] { Palette_Click(n); }); });
    connect(bTNsUPPRIMER, &Control::click, this, [this] { ExecuteSansArret([&] { bTNsUPPRIMER_Click(); }); });
    connect(BtnSortie, &Control::click, this, [this] { BtnSortie_Click(); });
}

std::array<CommandButton*, 10> EditeurCodesRapides::palette() const {
    return {Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8, Command9, Command10};
}

void EditeurCodesRapides::onLoad() {
    setPicture(CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv_2.jpg"));
    const auto p = palette();
    for (int n = 1; n <= 10; ++n) {
        const CouleurBouton c = CouleurAffichee(n);
        p[n - 1]->setBackColor(rgb(c.rouge, c.vert, c.bleu));
        // The face must show the whole colour, whatever the desktop style paints of a back colour.
        p[n - 1]->widget()->setStyleSheet(
            QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.rouge).arg(c.vert).arg(c.bleu));
    }
    // The practitioner in progress is the default. pourPraticien replaces it and must be called
    // after this load, or its values would be overwritten. The act list stays that of the
    // practitioner in progress.
    const long long prat = NumeroPraticien(pratEnCours());
    numero_ = prat;
    code_ = pratEnCours();
    ExecuteSansArret([&] {
        for (const QString& c : LitCodesActesPraticien(prat)) Acte->addItem(c);
    });
}

void EditeurCodesRapides::pourPraticien(long long numero, const QString& code) {
    numero_ = numero;
    code_ = code;
}

void EditeurCodesRapides::surRechargement(std::function<void()> recharge, std::function<void()> vide) {
    recharge_ = std::move(recharge);
    vide_ = std::move(vide);
}

void EditeurCodesRapides::Palette_Click(int n) {
    if (Acte->text().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez d'abord sélectionner un Acte !"), vbCritical,
                          QStringLiteral("Action Impossible."));
        return;
    }
    const int indice = int(platform::Variant(Index->text().trimmed()).tryLong().value_or(-1));
    // The stored colour comes from CouleurEcrite, not from the painted face: button 2 shows 170,
    // 229, 255 and stores 171, 229, 255.
    EnregistreCodeRapide(fenetre_, numero_, code_, indice, Acte->text(), CouleurEcrite(n), TousPrat->value() == 1,
                         n == 7);
    if (recharge_) recharge_();
    unload();
}

// Needs no act chosen, unlike a palette click: the practitioner and the index are enough to name
// what is removed.
void EditeurCodesRapides::bTNsUPPRIMER_Click() {
    const int indice = int(platform::Variant(Index->text().trimmed()).tryLong().value_or(-1));
    SupprimeCodeRapide(fenetre_, numero_, indice);
    if (recharge_) recharge_();
    unload();
}

void EditeurCodesRapides::BtnSortie_Click() { unload(); }

void EditeurCodesRapides::onUnload(int& /*cancel*/) {
    // Moved to locals first, so that a callback which installs new ones through surRechargement
    // does not replace the function being run. Leaving by BtnSortie also passes here, so the
    // buttons are refreshed even when nothing was written.
    auto vide = std::move(vide_);
    auto recharge = std::move(recharge_);
    if (vide) vide();
    if (recharge) ExecuteSansArret([&] { recharge(); });
}

// The two forms differ only in their name and in the FenetreCodesRapides value, which is passed on
// to each save and removal.
CouleurActe::CouleurActe() : EditeurCodesRapides(QStringLiteral("CouleurActe"), FenetreCodesRapides::LigneActe) {}

CouleurActesDevis::CouleurActesDevis()
    : EditeurCodesRapides(QStringLiteral("CouleurActesDevis"), FenetreCodesRapides::LigneDevis) {}

void BoutonsCodesRapides::vide() const {
    if (!boutons) return;
    for (auto& [i, b] : *boutons) {
        b->setCaption(QString());
        b->setBackColor(vbButtonFace);
    }
}

// The buttons are blanked first, so that one which ChargeCodesRapides does not fill is left empty
// instead of keeping an old code.
void BoutonsCodesRapides::recharge(const QString& codePratEnCours) const {
    if (!boutons) return;
    vide();
    ChargeCodesRapides(*boutons, fenetre, codePratEnCours);
}

// Both selection globals take the caption before any check, so they change even when the result is
// empty. That happens for a button without a caption or a code missing from the practitioner's
// catalogue.
QString CodeDuBoutonRapide(const QString& caption, const QString& codePratEnCours) {
    CodeActeSelectionne = caption;
    CodeActeChoisi = caption;
    if (caption.isEmpty()) return QString();
    return CodeAuCatalogue(NumeroPraticien(codePratEnCours), caption) ? caption : QString();
}

// Everything is set before show(vbModal), which returns only once the form is closed. If several
// codes are stored for the button, the last one read stays in Acte. Codes are read and written for
// codeSaisie, while the buttons reload for codePratEnCours. The callbacks copy b, but the copy
// still points to the caller's buttons, which must outlive the form.
static void EditeurCodesRapides_ouvre(EditeurCodesRapides& e, const BoutonsCodesRapides& b, int indice,
                                      const QString& codeSaisie, const QString& codePratEnCours) {
    for (const QString& c : LitCodesBouton(b.fenetre, NumeroPraticien(codeSaisie), indice)) e.Acte->setText(c);
    e.Index->setText(QString::number(indice));
    e.pourPraticien(NumeroPraticien(codeSaisie), codeSaisie);
    e.surRechargement([b, codePratEnCours] { b.recharge(codePratEnCours); }, [b] { b.vide(); });
    e.show(vbModal);
}

void EditeCodeRapide(const BoutonsCodesRapides& b, int indice, const QString& codeSaisie,
                     const QString& codePratEnCours) {
    if (b.fenetre == FenetreCodesRapides::LigneActe)
        EditeurCodesRapides_ouvre(form<CouleurActe>(), b, indice, codeSaisie, codePratEnCours);
    else
        EditeurCodesRapides_ouvre(form<CouleurActesDevis>(), b, indice, codeSaisie, codePratEnCours);
}
