/*
 * Runs the window where nine history colours are picked, tried on a sample grid and saved. The
 * background colours of the sample boxes are the working state: loading, the colour dialog and the
 * defaults write to them, testing and saving read them back. One index from 0 to 8 ties together
 * captions, boxes, buttons and the colour array. lues_ keeps the colours as read and goes along
 * with the save, so that a change made elsewhere in between is noticed.
 */
#include "settings/TestCouleur1.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Services.h"
#include "settings/CouleursHistorique.h"

#include <QKeyEvent>

using namespace platform::ui;

namespace settings {

namespace {

// Line i starts at 600 + i * 480, so the last one, i = 8, is at 4440 and ends above the
// practitioner's number at 5040. A tenth line would run into it.
constexpr int kHautCouleurs = 600;
constexpr int kPasCouleurs = 480;
constexpr ColorNumber kBleuCouleurs = 0x00800000;

// The sample grid's lines: the box (window order) and the text; "Actes à Faire" comes last.
struct LigneGrille {
    // This is the index in the colour array, not the row in the grid: "Actes à Faire" is box 4 but
    // stands in grid row 9.
    int boite;
    const char* texte;
};
const LigneGrille kGrilleCouleurs[] = {{0, "Actes de Soins"},         {1, "Actes de Prothèses"},
                               {2, "Actes de Soins Validés"}, {3, "Actes de Prothèses Validés"},
                               {5, "Commentaires"},           {6, "Réglements"},
                               {7, "Prescriptions"},          {8, "Demande Entente"},
                               {4, "Actes à Faire"}};

}  // namespace

TestCouleur1::TestCouleur1()
    : Form(QStringLiteral("TestCouleur1"), QStringLiteral("Paramétrage des couleurs de l'historique"), 9435, 8280) {
    build({{Label8, "Label8", QStringLiteral("Couleur Sélectionnée"), 3960, 120, 1800, 255}});
    Label8->setFontBold(true);
    Label8->setForeColor(kBleuCouleurs);
    Label8->setBackStyle(0);
    // The control members are references to the window's own pointers, so build fills RAS,
    // btn_changersoin and the others through this table, and the code after it can use them at
    // once.
    struct Ligne {
        Label*& boite;
        const char* nomBoite;
        CommandButton*& bouton;
        const char* nomBouton;
    };
    // The order here gives each line its index, and it must agree with echantillon, changer and
    // CouleursHistorique. Swapping two lines in one place only would put a colour under the wrong
    // caption.
    const Ligne lignes[] = {{RAS, "RAS", btn_changersoin, "btn_changersoin"},
                            {RAP, "RAP", btn_changerprot, "btn_changerprot"},
                            {RASV, "RASV", btn_soinvali, "btn_soinvali"},
                            {RAPV, "RAPV", btn_prothvali, "btn_prothvali"},
                            {RAAF, "RAAF", btn_afaire, "btn_afaire"},
                            {RC, "RC", btn_comm, "btn_comm"},
                            {RR, "RR", btn_regleme, "btn_regleme"},
                            {RP, "RP", btn_prescrip, "btn_prescrip"},
                            {Entente, "Entente", btn_dement, "btn_dement"}};
    int i = 0;
    for (const Ligne& l : lignes) {
        const int y = kHautCouleurs + i * kPasCouleurs;
        // The button is 315 high against 285 for the box; starting 15 higher leaves 15 over on
        // each side and centres it on the line.
        build({{lblLigne, "lblLigne", i, QString::fromUtf8(CouleursHistorique[i].legende), 1320, y, 3000, 285},
               {l.boite, l.nomBoite, QString(), 4440, y, 495, 285},
               {l.bouton, l.nomBouton, QStringLiteral("Changer"), 5160, y - 15, 1215, 315}});
        lblLigne(i)->setFontBold(true);
        lblLigne(i)->setForeColor(kBleuCouleurs);
        lblLigne(i)->setBackStyle(0);
        l.boite->setBorderStyle(1);
        // i is captured by value, so each button keeps its own number while the loop counter moves
        // on.
        connect(l.bouton, &Control::click, this, [this, i] { change(i); });
        ++i;
    }
    build({{btn_tester, "btn_tester", QStringLiteral("Tester"), 6720, 720, 2175, 615},
           {btn_enregis, "btn_enregis", QStringLiteral("Enregistrer"), 6720, 1800, 2175, 615},
           {btn_pardefaut, "btn_pardefaut", QStringLiteral("Par défaut"), 6720, 2880, 2175, 615},
           {Label12, "Label12", QStringLiteral("Paramétrage du praticien N° :"), 720, 5040, 3240, 285},
           {Pratencours1, "Pratencours1", QString(), 4080, 5010, 1000, 315},
           {TestCouleur, "TestCouleur", QString(), 360, 5520, 8655, 2640}});
    Label12->setFontBold(true);
    Label12->setBackStyle(0);
    Pratencours1->setLocked(true);
    setFixedSize(size());
    connect(btn_tester, &Control::click, this, [this] { btn_tester_Click(); });
    connect(btn_pardefaut, &Control::click, this, [this] { btn_pardefaut_Click(); });
    connect(btn_enregis, &Control::click, this, [this] { btn_enregis_Click(); });
}

// i is not checked: it must be from 0 to 8. The table is made again at each call from the current
// pointers, which are null until the constructor has built the controls.
Label* TestCouleur1::echantillon(int i) const {
    Label* const b[] = {RAS, RAP, RASV, RAPV, RAAF, RC, RR, RP, Entente};
    return b[i];
}

// Same order and same range as echantillon, so one i gives the box and the button of the same
// line.
CommandButton* TestCouleur1::changer(int i) const {
    CommandButton* const b[] = {btn_changersoin, btn_changerprot, btn_soinvali, btn_prothvali, btn_afaire,
                                btn_comm,        btn_regleme,     btn_prescrip, btn_dement};
    return b[i];
}

void TestCouleur1::onLoad() {
    const QString code = common::CodePratEnCours();
    Pratencours1->setText(code);
    // The defaults come first so that there are nine colours to show when either read below
    // throws; they are replaced only once the stored colours have been read.
    JeuCouleurs couleurs = CouleursParDefaut();
    try {
        for (const QString& c : LitCodesPraticiensCouleurs()) Pratencours1->addItem(c);
        lues_ = LitCouleursHistoriqueAModifier(code);
        couleurs = lues_.couleurs();
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les couleurs ne peuvent pas être lues : les couleurs par défaut sont "
                                         "affichées.\n") +
                              e.description(),
                          vbExclamation, QStringLiteral("Erreur Bases de données"));
    }
    montre(couleurs);
}

void TestCouleur1::montre(const JeuCouleurs& couleurs) {
    for (int i = 0; i < 9; ++i) echantillon(i)->setBackColor(ColorNumber(couleurs[i]));
    // The grid is painted from the boxes just set, so both show the same colours after a load or a
    // refused save.
    btn_tester_Click();
}

void TestCouleur1::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

// Only the box changes. The grid keeps its former colours until the next test, and nothing is
// stored.
void TestCouleur1::change(int i) {
    // The dialog starts on the colour the sample shows (a system colour as it is drawn).
    const long actuelle = long(fromQColor(toQColor(echantillon(i)->backColor())));
    const auto choisie = services().chooseColor(QStringLiteral("choose a color"), actuelle);
    if (choisie) echantillon(i)->setBackColor(ColorNumber(*choisie));
}

void TestCouleur1::remplitGrille(const std::array<long, 9>& couleurs) {
    TestCouleur->setCols(1);
    TestCouleur->setFixedCols(0);
    // One heading row and nine colour lines; the loop below starts at row 1 to leave the heading
    // alone.
    TestCouleur->setRows(10);
    TestCouleur->setFixedRows(1);
    TestCouleur->setFormatString(QStringLiteral("^Type de Ligne Historique"));
    TestCouleur->setColWidth(0, 8000);
    int r = 1;
    for (const LigneGrille& l : kGrilleCouleurs) {
        TestCouleur->setTextMatrix(r, 0, QString::fromUtf8(l.texte));
        // setCellBackColor paints the current cell, so row and column have to be set before it.
        TestCouleur->setRow(r);
        TestCouleur->setCol(0);
        TestCouleur->setCellBackColor(ColorNumber(couleurs[l.boite]));
        ++r;
    }
    // No line stays selected: each shows its colour.
    TestCouleur->setRow(0);
}

void TestCouleur1::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    Form::keyPressEvent(e);
}

void TestCouleur1::btn_tester_Click() {
    std::array<long, 9> c{};
    for (int i = 0; i < 9; ++i) c[i] = long(echantillon(i)->backColor());
    remplitGrille(c);
}

// lues_ is left untouched: a save after this still compares the stored colours with those read
// before, not with the defaults.
void TestCouleur1::btn_pardefaut_Click() {
    const JeuCouleurs d = CouleursParDefaut();
    for (int i = 0; i < 9; ++i) echantillon(i)->setBackColor(ColorNumber(d[i]));
    remplitGrille(d);
}

void TestCouleur1::btn_enregis_Click() {
    JeuCouleurs c{};
    for (int i = 0; i < 9; ++i) c[i] = long(echantillon(i)->backColor());
    common::EtatLigneLue etat = common::EtatLigneLue::LigneInchangee;
    try {
        // The guard ends with the try block, before any of the message boxes below opens.
        HourglassGuard sablier;
        etat = EnregistreCouleursHistorique(Pratencours1->text(), c, lues_);
        // The token is renewed so that the next save compares with what is stored now; with the
        // old one it would be refused again. A failure of this read ends in the handler below, and
        // the window stays open.
        if (etat == common::EtatLigneLue::LigneChangeeAilleurs)
            lues_ = LitCouleursHistoriqueAModifier(lues_.codePraticien());
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les couleurs n'ont pas été enregistrées :\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur Bases de données"));
        return;
    }
    if (etat == common::EtatLigneLue::LigneChangeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Les couleurs de ce praticien ont été modifiées"));
        // The user's own picks are replaced by the stored colours and have to be made again before
        // another save.
        montre(lues_.couleurs());
        return;
    }
    unload();
}

}  // namespace settings
