/*
 * Runs the editor that pins a code and a colour on a quick-code button, and refreshes the opener's
 * buttons afterwards. EditeCodeRapide picks the form for the act or quote line, and the opening
 * helper reads the stored row into codeLu, fills the fields, sets the practitioner and callbacks,
 * then shows it modally. A palette click writes and the cross deletes, both passing codeLu for
 * comparison; success closes the editor, and a refusal reloads what is now stored and leaves it
 * open. Closing by any route goes through onUnload, which blanks and reloads the opener's buttons.
 */
#include "acts/catalogue/CouleurActe.h"

#include "acts/ReglesActes.h"
#include "acts/SaisieActe.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

#include <QWidget>

using namespace platform::ui;

namespace acts {

using common::EtatChemins;
using common::ExecuteSansArret;

namespace {


}  // namespace

// Palette numbers run from 1 to 10 and the table from 0, so button 2 takes faces[1], {170, 229,
// 255}. A number outside that range gives black, the default of CouleurBouton.
CouleurBouton CouleurAffichee(int bouton) {
    static const CouleurBouton faces[10] = {{119, 168, 255}, {170, 229, 255}, {255, 221, 136}, {253, 255, 170},
                                            {255, 153, 161}, {170, 245, 201}, {100, 100, 200}, {255, 50, 0},
                                            {100, 200, 100}, {210, 210, 210}};
    return bouton >= 1 && bouton <= 10 ? faces[bouton - 1] : CouleurBouton{};
}

// Palette_Click stores this colour, while onLoad paints the palette with CouleurAffichee. The two
// must be kept apart, since button 2 shows a red of 170 and stores 171.
CouleurBouton CouleurEcrite(int bouton) {
    // The second palette button writes a red one above the face it shows, as stored pins have it.
    if (bouton == 2) return {171, 229, 255};
    return CouleurAffichee(bouton);
}

// Lays out the window and ties each control to its handler. The form keeps `fenetre`, which
// decides the bases it writes to, and codeATous, the rule that says for a given palette number
// whether "all practitioners" extends to the code as well as the colour.
EditeurCodesRapides::EditeurCodesRapides(const QString& nom, FenetreCodesRapides fenetre,
                                         std::function<bool(int)> codeATous)
    : Form(nom, QStringLiteral("Sélectionnez la couleur à appliquer sur le code rapide"), 7245, 6015),
      fenetre_(fenetre),
      codeATous_(std::move(codeATous)) {
    const int w = 735, h = 615;
    // The palette is not placed in number order: the top row reads 7, 8, 5, 1, the next 2, 3, 4,
    // 9, and the last 6, 10. A rule about a palette number therefore refers to the control's name,
    // not to its place on screen.
    build({{TousPrat, "TousPrat", QString(), 720, 180, 255, 255},
           {Label2, "Label2", QStringLiteral("Affecter les couleurs à tous les praticiens"), 1080, 180, 4800, 285},
           {Command7, "Command7", QString(), 720, 720, w, h},
           {Command8, "Command8", QString(), 2400, 720, w, h},
           {Command5, "Command5", QString(), 4080, 720, w, h},
           {Command1, "Command1", QString(), 5760, 720, w, h},
           {Command2, "Command2", QString(), 720, 1920, w, h},
           {Command3, "Command3", QString(), 2400, 1920, w, h},
           {Command4, "Command4", QString(), 4080, 1920, w, h},
           {Command9, "Command9", QString(), 5760, 1920, w, h},
           {Command6, "Command6", QString(), 2400, 3120, w, h},
           {Command10, "Command10", QString(), 4080, 3120, w, h},
           {Label1, "Label1", QStringLiteral("Sélectionner l' acte à affecter au Bouton :"), 240, 4380, 3420, 285},
           {Acte, "Acte", QString(), 3720, 4320, 2760, 315},
           {Index, "Index", QString(), 0, 0, 100, 100},
           {Image1, "Image1", QStringLiteral("X"), 1080, 4860, 600, 600},
           {Label3, "Label3", QStringLiteral("Supprimer"), 780, 5460, 1200, 285},
           {btn_sortie, "btn_sortie", QStringLiteral("Sortie"), 3960, 4920, 1215, 975}});
    setBackColor(0x00E0E0E0);
    // Index is a hidden field that carries the number of the button being edited from the opener
    // to the click handlers.
    Index->setVisible(false);
    Acte->setStyle(0);
    for (Label* l : {Label1, Label2, Label3}) l->setBackStyle(0);
    // Dark red as the box above it, readable on the light window.
    Label3->setForeColor(rgb(128, 0, 0));
    Label3->setFontBold(true);
    Label3->setAlignment(vbCenter);
    for (Label* l : {Image1, btn_sortie}) {
        l->setAlignment(vbCenter);
        l->setFontBold(true);
        l->setBorderStyle(1);
        l->setMousePointer(vbCustom);
    }
    Image1->setForeColor(rgb(255, 255, 255));
    Image1->setBackStyle(1);
    Image1->setBackColor(rgb(128, 0, 0));
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto p = palette();
    // `n` is captured by value, so each palette button keeps its own number after the loop has
    // moved on.
    for (int n = 1; n <= 10; ++n)
        connect(p[n - 1], &Control::click, this, [this, n] { ExecuteSansArret([&] { Palette_Click(n); }); });
    connect(Image1, &Control::click, this, [this] { ExecuteSansArret([&] { Image1_Click(); }); });
    connect(btn_sortie, &Control::click, this, [this] { btn_sortie_Click(); });
}

// Entry n - 1 must stay Command n: onLoad colours the buttons by this order and the click
// connections number them by it. Swapping two entries would make a button show and store another
// one's colour.
std::array<CommandButton*, 10> EditeurCodesRapides::palette() const {
    return {Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8, Command9, Command10};
}

void EditeurCodesRapides::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv_2.jpg"));
    const auto p = palette();
    for (int n = 1; n <= 10; ++n) {
        const CouleurBouton c = CouleurAffichee(n);
        p[n - 1]->setBackColor(rgb(c.rouge, c.vert, c.bleu));
    }
    // Sets the current practitioner as the one to write for. A call to pourPraticien after loading
    // replaces both values.
    const long long prat = NumeroPraticien(common::CodePratEnCours());
    numero_ = prat;
    code_ = common::CodePratEnCours();
    ExecuteSansArret([&] {
        for (const QString& c : LitCodesActesPraticien(prat)) Acte->addItem(c);
    });
}

// The two arguments must name the same practitioner: the number finds the rows, and the code is
// the text stored in a new colour row.
void EditeurCodesRapides::pourPraticien(long long numero, const QString& code) {
    numero_ = numero;
    code_ = code;
}

// `recharge` runs after a successful pin or delete and again on closing; `vide` runs only on
// closing.
void EditeurCodesRapides::surRechargement(std::function<void()> recharge, std::function<void()> vide) {
    recharge_ = std::move(recharge);
    vide_ = std::move(vide);
}

// Pins the chosen act with the colour of palette button `n`. There are three ways out: success
// closes the editor, while a change made elsewhere and a database failure each show a message and
// leave it open for another try.
void EditeurCodesRapides::Palette_Click(int n) {
    if (Acte->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez d'abord sélectionner un Acte !"), vbCritical,
                          QStringLiteral("Action Impossible."));
        return;
    }
    // An index that cannot be read as a number becomes -1.
    const int indice = int(platform::Variant(Index->text().trimmed()).tryLong().value_or(-1));
    try {
        // The checkbox decides whether all practitioners are written, and codeATous_ whether the
        // code goes with the colour; its answer has no effect while the box is unticked. A false
        // return means the stored code no longer matches codeLu, whereas a failed write arrives as
        // a DbError.
        if (!EnregistreCodeRapide(fenetre_, numero_, code_, indice, Acte->text(), CouleurEcrite(n),
                                  TousPrat->value() == 1, codeATous_ && codeATous_(n), codeLu ? &*codeLu : nullptr)) {
            codeChangeAilleurs(indice);
            return;
        }
    } catch (const platform::db::DbError& e) {
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("Le bouton n'a pas été modifié.\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur"));
        return;
    }
    if (recharge_) recharge_();
    unload();
}

// Brings the editor up to date after a refused write. codeLu is read again, so the next click is
// compared with the row as it now stands and can go through, the user having been told and shown
// the new code.
void EditeurCodesRapides::codeChangeAilleurs(int indice) {
    common::AnnonceLigneChangeeAilleurs(QStringLiteral("Le code de ce bouton a été modifié"));
    codeLu = LitLigneCodeBouton(fenetre_, numero_, indice);
    // Cleared first because the button may have been emptied elsewhere: the loop then sets
    // nothing, and the old code would stay displayed.
    Acte->setText(QString());
    for (const QString& c : LitCodesBouton(fenetre_, numero_, indice)) Acte->setText(c);
}

// Deletes the pin without needing an act in the list. A DbError is not caught here; it passes to
// the ExecuteSansArret placed around the click, and the editor is not unloaded.
void EditeurCodesRapides::Image1_Click() {
    const int indice = int(platform::Variant(Index->text().trimmed()).tryLong().value_or(-1));
    // The code shown, and only it: a button given another code elsewhere keeps it.
    if (!SupprimeCodeRapide(fenetre_, numero_, indice, codeLu ? &*codeLu : nullptr)) {
        codeChangeAilleurs(indice);
        return;
    }
    if (recharge_) recharge_();
    unload();
}

void EditeurCodesRapides::btn_sortie_Click() { unload(); }

// Blanking comes before reloading, since the other order would wipe the captions just loaded. Both
// callbacks are moved into locals first, so they run from there and the members must be set again
// by surRechargement before another use. Leaving by the exit button refreshes the opener's buttons
// too.
void EditeurCodesRapides::onUnload(int& /*cancel*/) {
    auto vide = std::move(vide_);
    auto recharge = std::move(recharge_);
    if (vide) vide();
    if (recharge) ExecuteSansArret([&] { recharge(); });
}

// The act lines: every practitioner gets the code and the colour, whatever the button.
CouleurActe::CouleurActe()
    : EditeurCodesRapides(QStringLiteral("CouleurActe"), FenetreCodesRapides::LigneActe, [](int) { return true; }) {}

// The quote line: only the first palette button gives the code to every practitioner.
CouleurActesDevis::CouleurActesDevis()
    : EditeurCodesRapides(QStringLiteral("CouleurActesDevis"), FenetreCodesRapides::LigneDevis,
                          [](int n) { return n == 7; }) {}

// The empty caption matters beyond the display: CodeDuBoutonRapide reads it as a button without a
// code.
void BoutonsCodesRapides::vide() const {
    if (!boutons) return;
    for (auto& [i, b] : *boutons) {
        b->setCaption(QString());
        b->setBackColor(vbButtonFace);
    }
}

// Blanks all the buttons before loading, so that a button whose pin was deleted does not keep its
// former caption and colour.
void BoutonsCodesRapides::recharge(const QString& codePratEnCours) const {
    if (!boutons) return;
    vide();
    ChargeCodesRapides(*boutons, fenetre, codePratEnCours);
}

// The caption itself is the code. An empty one is answered without opening the database, and a
// code missing from the current practitioner's catalogue gives an empty string, as an unpinned
// button does.
QString CodeDuBoutonRapide(const QString& caption, const QString& codePratEnCours) {
    if (caption.isEmpty()) return QString();
    return CodeAuCatalogue(NumeroPraticien(codePratEnCours), caption) ? caption : QString();
}

// Prepares the editor for one button and shows it. The practitioner worked on is the one typed on
// the opener when there is one, while the later reload of the buttons uses codePratEnCours.
static void EditeurCodesRapides_ouvre(EditeurCodesRapides& e, const BoutonsCodesRapides& b, int indice,
                                      const QString& saisie, const QString& codePratEnCours) {
    // A blank practitioner on the opener is the current one ("01" when there is none).
    QString codeSaisie = saisie.trimmed();
    // Only the first two characters of the current code are kept: "02 A" gives "02". A
    // practitioner typed on the opener is trimmed but not cut.
    if (codeSaisie.isEmpty())
        codeSaisie = codePratEnCours.trimmed().isEmpty() ? QStringLiteral("01") : codePratEnCours.trimmed().left(2);
    // Read before the code displayed on the next line. If another workstation changes the pin
    // between the two reads, codeLu holds the older value and the write is refused; in the other
    // order, a code the user never saw could be overwritten.
    e.codeLu = LitLigneCodeBouton(b.fenetre, NumeroPraticien(codeSaisie), indice);
    for (const QString& c : LitCodesBouton(b.fenetre, NumeroPraticien(codeSaisie), indice)) e.Acte->setText(c);
    e.Index->setText(QString::number(indice));
    e.pourPraticien(NumeroPraticien(codeSaisie), codeSaisie);
    // The lambdas hold copies of `b` and of the code, but the copied `boutons` pointer still leads
    // to the opener's own buttons, which must outlive the editor.
    e.surRechargement([b, codePratEnCours] { b.recharge(codePratEnCours); }, [b] { b.vide(); });
    // Shown last, because the click handlers rely on the row read, the index, the practitioner and
    // the callbacks set above.
    e.show(vbModal);
}

// The form chosen must match b.fenetre: codeLu is read from the bases of b.fenetre, but the form
// writes to those fixed by its own constructor.
void EditeCodeRapide(const BoutonsCodesRapides& b, int indice, const QString& codeSaisie,
                     const QString& codePratEnCours) {
    if (b.fenetre == FenetreCodesRapides::LigneActe)
        EditeurCodesRapides_ouvre(form<CouleurActe>(), b, indice, codeSaisie, codePratEnCours);
    else
        EditeurCodesRapides_ouvre(form<CouleurActesDevis>(), b, indice, codeSaisie, codePratEnCours);
}

}  // namespace acts
