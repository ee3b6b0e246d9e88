/*
 * Builds the printer settings window in code, fills it from several stores and hands the edited
 * values back in a single save call. Ouvre fills the window through remplit, then shows it
 * modally; the boxes and lists hold the working copy until Ok_Click collects them into a
 * ReglagesImpression. casesMarges and listesPolices fix the order that ties controls to stored
 * indexes, and both loading and saving go through them. The offsets follow their own path, since a
 * file held by another workstation can leave them unread. Printing the font list touches none of
 * the boxes.
 */
#include "settings/ParamImp.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "platform/print/Printer.h"
#include "platform/ui/Services.h"
#include "settings/ReglagesImpression.h"

using namespace platform::ui;
namespace settings {

namespace {
const QString TitreParamImp = QStringLiteral("Paramétrage Imprimante");
}  // namespace

ParamImp::ParamImp() : Form(QStringLiteral("ParamImp"), TitreParamImp, 8715, 6825) {
    // Each row gives the control, its name, an index where it belongs to a control array, the
    // caption, then left, top, width and height. cmdparamimpri comes three times, under the
    // indexes 2, 19 and 20 that the click handler below tests, so an index changed here must
    // change there too.
    build({{normale, "normale", QString(), 1800, 480, 2400, 315},
           {condense, "condense", QString(), 1800, 840, 2400, 315},
           {Expanse, "Expanse", QString(), 1800, 1200, 2400, 315},
           {NormaleFss, "NormaleFss", QString(), 6000, 480, 2400, 315},
           {CondenseeFSS, "CondenseeFSS", QString(), 6000, 840, 2400, 315},
           {TailleN, "TailleN", QStringLiteral(" "), 1800, 2040, 495, 285},
           {TailleNFSS, "TailleNFSS", QStringLiteral(" "), 2400, 2040, 495, 285},
           {TailleC, "TailleC", QString(), 1800, 2400, 495, 285},
           {TailleCFSS, "TailleCFSS", QString(), 2400, 2400, 495, 285},
           {TailleE, "TailleE", QString(), 1800, 2760, 495, 285},
           {FMargeH, "FMargeH", QString(), 5400, 2040, 615, 285},
           {FMargeB, "FMargeB", QString(), 5400, 2400, 615, 285},
           {FLigneP, "FLigneP", QString(), 5400, 2760, 615, 285},
           {LmargeH, "LmargeH", QString(), 6600, 2040, 615, 285},
           {LMargeB, "LMargeB", QString(), 6600, 2400, 615, 285},
           {LligneP, "LligneP", QString(), 6600, 2760, 615, 285},
           {FMargeHSS, "FMargeHSS", QString(), 1800, 3840, 615, 285},
           {plusfss, "plusfss", QString(), 2760, 3840, 615, 285},
           {FMargeBSS, "FMargeBSS", QString(), 1800, 4200, 615, 285},
           {FLignePSS, "FLignePSS", QString(), 1800, 4560, 615, 285},
           {FMargeHFpth, "FMargeHFpth", QString(), 5400, 3840, 615, 285},
           {PlusFpth, "PlusFpth", QString(), 6360, 3840, 615, 285},
           {FMargeBFpth, "FMargeBFpth", QString(), 5400, 4200, 615, 285},
           {FLignePFpth, "FLignePFpth", QString(), 5400, 4560, 615, 285},
           {TxtLigneDate, "TxtLigneDate", QString(), 5400, 4920, 615, 285},
           {cmdparamimpri, "cmdparamimpri", 2, QStringLiteral("&Impression"), 240, 5880, 1575, 495},
           {Imprimante, "Imprimante", QStringLiteral("Imprimante"), 2040, 5880, 1575, 495},
           {cmdparamimpri, "cmdparamimpri", 19, QStringLiteral("&Annuler"), 5160, 5880, 1575, 495},
           {cmdparamimpri, "cmdparamimpri", 20, QStringLiteral("&Ok"), 6960, 5880, 1575, 495}});
    // The captions of the groups and rows.
    struct Legende {
        // Held as UTF-8 bytes, because captions such as "Condensée" carry accents; the loop below
        // decodes them with fromUtf8.
        const char* texte;
        int gauche, haut, largeur;
    };
    // A row's caption sits 30 below the top of its box, as 510 against 480 for the first font
    // list. Moving a box in the table above means moving its caption here as well.
    static const Legende legendes[] = {{"POLICE DOCUMENT", 240, 120, 3960},
                                       {"Normale", 240, 510, 1500},
                                       {"Condensée", 240, 870, 1500},
                                       {"Expansée", 240, 1230, 1500},
                                       {"POLICE FEUILLE DE SOIN", 4440, 120, 3960},
                                       {"Normale", 4440, 510, 1500},
                                       {"Condensée", 4440, 870, 1500},
                                       {"! TAILLE              DOC      FSS", 240, 1680, 3000},
                                       {"Normale", 240, 2070, 1500},
                                       {"Condensée", 240, 2430, 1500},
                                       {"Expansée", 240, 2790, 1500},
                                       {"FORMAT DOCUMENT", 3960, 1500, 3600},
                                       {"Feuille à feuille", 5160, 1800, 1200},
                                       {"Listing", 6600, 1800, 1200},
                                       {"Marge haut", 3960, 2070, 1400},
                                       {"Marge bas", 3960, 2430, 1400},
                                       {"Ligne/page", 3960, 2790, 1400},
                                       {"FORMAT FEUILLE SS", 240, 3480, 3000},
                                       {"Marge haut", 240, 3870, 1500},
                                       {"+", 2520, 3870, 200},
                                       {"Marge bas", 240, 4230, 1500},
                                       {"Ligne/page", 240, 4590, 1500},
                                       {"FORMAT FEUILLE PROTHESE", 3960, 3480, 3600},
                                       {"Marge haut", 3960, 3870, 1400},
                                       {"+", 6120, 3870, 200},
                                       {"Marge bas", 3960, 4230, 1400},
                                       {"Ligne/page", 3960, 4590, 1400},
                                       {"Ligne date", 3960, 4950, 1400}};
    for (const Legende& l : legendes) {
        auto* label = new Label(this, client(), QStringLiteral("Legende"));
        adoptControl(label);
        label->setCaption(QString::fromUtf8(l.texte));
        label->setBackStyle(0);
        label->move(l.gauche, l.haut, l.largeur, 255);
    }
    setBackColor(0x80C0FF);  // RGB(255, 192, 128)
    // The two helper arrays copy the member pointers, so these loops must come after build has
    // created the controls.
    for (TextBox* t : casesMarges()) t->setFontName(QStringLiteral("Fixedsys"));
    for (ComboBox* c : listesPolices()) c->setStyle(2);
    TxtLigneDate->setMaxLength(3);
    // "Ligne/page" of documents and listings keeps its first two characters.
    for (TextBox* t : {FLigneP, LligneP})
        connect(t, &TextBox::change, this, [t] {
            // "660" becomes "66". The length test also ends the matter if setText raises change
            // again, since two characters no longer pass it.
            if (t->text().size() > 2) t->setText(t->text().left(2));
        });
    // A size box takes two characters: a third brings its last text back and moves the focus on.
    for (TextBox* t : {TailleN, TailleC, TailleE, TailleNFSS, TailleCFSS}) {
        // dernierTexte_ is one field shared by the five size boxes, so it is reloaded whenever one
        // of them gains the focus; otherwise a refused entry could bring back the text of the box
        // edited before.
        connect(t, &Control::gotFocus, this, [this, t] { dernierTexte_ = t->text(); });
        connect(t, &TextBox::change, this, [this, t] {
            // Surrounding spaces are not counted, so " 12" is accepted. With "10" in the box,
            // typing a 5 gives "105", which is put back to "10" before the focus moves on.
            if (t->text().trimmed().size() > 2) {
                t->setText(dernierTexte_);
                focusNextChild();
            } else {
                dernierTexte_ = t->text();
            }
        });
    }
    cmdparamimpri.on(&Control::click, this, [this](int i) {
        if (i == 20) common::ExecuteSansArret([this] { Ok_Click(); });
        if (i == 19) unload();
        if (i == 2) common::ExecuteSansArret([this] { Impression_Click(); });
    });
}

// The colour is chosen again at each activation, so it overrides the one set in the constructor
// when the grey display is on.
void ParamImp::onActivate() { setBackColor(common::EtatFenetre.AffichageGris ? 0xC0C0C0 : 0x80C0FF); }

// The position here is the index in MargesImpression and in ReglagesImpression::marges: 0 to 11
// are margins and lines per page, 12 to 16 are character sizes. remplit treats the two ranges
// differently, and a reordering would load and save values under the wrong field. plusfss,
// PlusFpth and TxtLigneDate stay out because they are saved as text, not as checked integers.
std::array<TextBox*, 17> ParamImp::casesMarges() const {
    return {FMargeH,     FMargeB,     FLigneP,     LmargeH, LMargeB, LligneP, FMargeHSS,  FMargeBSS, FLignePSS,
            FMargeHFpth, FMargeBFpth, FLignePFpth, TailleE, TailleN, TailleC, TailleNFSS, TailleCFSS};
}

// The position is the index in PolicesImpression::numeros, for loading in remplit and saving in
// Ok_Click alike.
std::array<ComboBox*, 5> ParamImp::listesPolices() const {
    return {normale, condense, Expanse, NormaleFss, CondenseeFSS};
}

// The filling has to come first, because a modal show returns only when the window is closed.
void ParamImp::Ouvre() {
    ParamImp& f = form<ParamImp>();
    f.remplit();
    f.show(vbModal);
}

// Expects freshly loaded controls: the fonts are appended to the lists without clearing them, so a
// second run on the same window would list each font twice.
void ParamImp::remplit() {
    // Kept for the save, so that Ok_Click writes for the same practitioner whose offsets were read
    // here.
    code_ = common::session().codePraticien;
    const QStringList polices = platform::print::Printer::fonts();
    // What is stored for a font is its position in the list, so the names must go in exactly in
    // the order the printer gives them.
    for (ComboBox* c : listesPolices())
        for (const QString& p : polices) c->addItem(p);
    TxtLigneDate->setText(LitLigneDate().value_or(QString()));
    // A missing date line and an empty one are both shown as 1, and OK then saves that 1 unless it
    // is changed.
    if (TxtLigneDate->text().isEmpty()) TxtLigneDate->setText(QStringLiteral("1"));
    bool tenu = false;
    const auto positions = LitPositionsFss(code_, &tenu);
    positionsLues_ = !tenu;
    if (tenu)
        services().msgBox(QStringLiteral("Le fichier des décalages PosFss.%1 est utilisé par un autre poste : ils ne "
                                         "sont pas affichés, et ne seront écrits que si vous les tapez.")
                              .arg(code_.left(2)),
                          vbOKOnly | vbExclamation, TitreParamImp);
    // The result may be absent or hold fewer than two entries; a box without an entry stays empty.
    if (positions) {
        if (positions->size() > 0) plusfss->setText(positions->at(0));
        if (positions->size() > 1) PlusFpth->setText(positions->at(1));
    }
    // Taken from the boxes after the filling, and also when the file was held, in which case both
    // are empty. Ok_Click compares against these texts to tell whether an offset was typed.
    positionsLuesTextes_[0] = plusfss->text();
    positionsLuesTextes_[1] = PlusFpth->text();
    try {
        const PolicesImpression p = LitPolicesImpression();
        const auto listes = listesPolices();
        // A stored position is selected only if the present list has it: with 5 fonts, a stored 7
        // leaves that list without a choice.
        for (std::size_t i = 0; i < 5; ++i)
            if (p.numeros[i] >= 0 && p.numeros[i] < listes[i]->listCount()) listes[i]->setListIndex(p.numeros[i]);
    } catch (const platform::db::DbError&) {
        // The workstation's font settings cannot be read: the lists show no choice.
    }
    const auto& m = common::EtatFenetre.MargesImpression;
    const auto cases = casesMarges();
    // A size of zero counts as not set and leaves its box as built.
    for (std::size_t i = 12; i < 17; ++i)
        if (m[i] != 0) cases[i]->setText(QString::number(m[i]));
    // The first margin decides for all twelve format values: when it is zero none of them is
    // shown, otherwise each is shown, zeros included.
    if (m[0] != 0) {
        for (std::size_t i = 0; i < 12; ++i) cases[i]->setText(QString::number(m[i]));
        // Only the box is changed here, but since OK reads the boxes, the 5 is what gets saved.
        if (FMargeH->text() == QStringLiteral("99")) FMargeH->setText(QStringLiteral("5"));
    }
}

// Everything is gathered in r before the single write, so a wrong entry in the last box still
// leaves the stores untouched.
void ParamImp::Ok_Click() {
    ReglagesImpression r;
    const auto cases = casesMarges();
    // Stops at the first box that fails: 40000 in FMargeH is beyond 32767, so the message quotes
    // it and that box gets the focus.
    for (std::size_t i = 0; i < 17; ++i) {
        const auto v = LitEntierCase(cases[i]->text());
        if (!v) {
            services().msgBox(QStringLiteral("« %1 » n'est pas un nombre entier de -32768 à 32767 : rien n'a été "
                                             "enregistré.")
                                  .arg(cases[i]->text().trimmed()),
                              vbOKOnly | vbExclamation, TitreParamImp);
            cases[i]->setFocus();
            return;
        }
        r.marges[i] = *v;
    }
    const auto listes = listesPolices();
    for (std::size_t i = 0; i < 5; ++i) r.polices.numeros[i] = listes[i]->listIndex();
    r.ligneDate = TxtLigneDate->text();
    // Offsets that could not be read are written back only when typed.
    if (positionsLues_ || plusfss->text() != positionsLuesTextes_[0] || PlusFpth->text() != positionsLuesTextes_[1])
        r.positions = std::array<QString, 2>{plusfss->text(), PlusFpth->text()};
    // A returned value is the error text to show. The window then stays open with its entries, so
    // OK can be tried again; unload is reached only after a successful save.
    if (const auto erreur = EnregistreReglagesImpression(r, code_)) {
        services().msgBox(*erreur, vbOKOnly | vbCritical, TitreParamImp);
        return;
    }
    unload();
}

// The confirmation comes before the printer is used, so cancelling starts no print job.
void ParamImp::Impression_Click() {
    if (services().msgBox(QStringLiteral("Ok pour imprimer la liste des polices de l'imprimante!"), vbOKCancel,
                          QStringLiteral("IMPRESSION")) != vbOK)
        return;
    platform::print::Printer& p = platform::print::printer();
    const QStringList polices = platform::print::Printer::fonts();
    for (const QString& nom : polices) {
        p.setFontName(nom);
        p.print(nom);
    }
    // Without this the total would be printed in the font of the last name. The test is needed
    // because first() must not be called on an empty list.
    if (!polices.isEmpty()) p.setFontName(polices.first());
    p.print();
    p.print(QStringLiteral("Nombre de polices:  ") + QString::number(polices.size()));
    // endDoc closes the job, and its result is the only sign of failure this method checks.
    if (!p.endDoc())
        services().msgBox(QStringLiteral("La liste des polices n'a pas été imprimée."), vbOKOnly | vbCritical,
                          QStringLiteral("IMPRESSION"));
}

}  // namespace settings
