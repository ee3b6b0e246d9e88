/*
 * Lets the user see and change the colour attached to one practitioner, beside a grid of the
 * colours stored for all of them. The background of CouleurDuPrat is the working value: loading
 * fills it, the colour dialog changes it and saving stores it. The token lue_, read on loading,
 * carries both the practitioner's code and the colour first seen, so the save knows whom to write
 * for and can notice a change made elsewhere. After such a refusal the token and the sample are
 * read again.
 */
#include "settings/CouleurPatientPraticien.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Services.h"
#include "settings/CouleursPraticiens.h"

using namespace platform::ui;

namespace settings {

namespace {
constexpr ColorNumber kBleuCouleurPrat = 0x00800000;
// The sample's own background: the workstation's window colour.
constexpr ColorNumber kFondFenetre = 0x80000005;

// A colour as the table keeps it: a system colour code is the negative whole number it reads as.
long long couleurStockee(ColorNumber c) {
    // Codes above 0x7FFFFFFF have 2^32 taken off, which brings them into the range of a signed
    // 32-bit number: 0x80000005 is 2147483653 and becomes -2147483643. An ordinary colour such as
    // 0x00800000 (8388608) passes unchanged.
    return c > 0x7FFFFFFF ? c - (ColorNumber(1) << 32) : c;
}
}  // namespace

CouleurPatientPraticien::CouleurPatientPraticien()
    : Form(QStringLiteral("CouleurPatientPraticien"), QStringLiteral("Affectation d'une couleur à un Praticien"),
           9285, 6615) {
    // The control pointers start null, so the controls must be built before the settings and
    // connections below use them.
    build({{Label8, "Label8", QStringLiteral("Couleur Sélectionnée"), 3600, 120, 2000, 255},
           {Label1, "Label1", QString(), 1920, 600, 2040, 255},
           {CouleurDuPrat, "CouleurDuPrat", QString(), 4080, 585, 495, 285},
           {btn_changersoin, "btn_changersoin", QStringLiteral("Changer"), 5040, 570, 1215, 315},
           {btn_enregis, "btn_enregis", QStringLiteral("Enregistrer"), 6720, 240, 2175, 615},
           {btn_fermer, "btn_fermer", QStringLiteral("Fermer"), 6720, 960, 2175, 615},
           {Line1, "Line1", QString(), 480, 1800, 8160, 15},
           {TestCouleur, "TestCouleur", QString(), 360, 2040, 8655, 4335}});
    Line1->setPoints(480, 1800, 8640, 1800);
    for (Label* l : {Label8, Label1}) {
        l->setFontBold(true);
        l->setForeColor(kBleuCouleurPrat);
        l->setBackStyle(0);
    }
    Label8->setAlignment(vbCenter);
    CouleurDuPrat->setBorderStyle(1);
    // Stays as the sample's colour when the practitioner has none stored.
    CouleurDuPrat->setBackColor(kFondFenetre);
    connect(btn_changersoin, &Control::click, this, [this] { btn_changersoin_Click(); });
    connect(btn_enregis, &Control::click, this, [this] { btn_enregis_Click(); });
    btn_fermer->setCancel(true);
    connect(btn_fermer, &Control::click, this, [this] { unload(); });
}

void CouleurPatientPraticien::onLoad() {
    const QString code = common::CodePratEnCours();
    Label1->setCaption(QStringLiteral("Praticien n° ") + code);
    TestCouleur->setCols(1);
    TestCouleur->setFixedCols(0);
    // Row 0 is the fixed heading and row 1 the first line to fill; onLoad adds the others as it
    // goes.
    TestCouleur->setRows(2);
    TestCouleur->setFixedRows(1);
    TestCouleur->setFormatString(QStringLiteral("^Les Couleurs des Praticiens"));
    TestCouleur->setColWidth(0, 8500);
    try {
        // Read before the grid, and kept as the reference for the save.
        lue_ = LitCouleurPraticienAModifier(code);
        if (const auto c = lue_.couleur()) CouleurDuPrat->setBackColor(ColorNumber(*c));
        // Each pass fills row r and then appends an empty one for the next pass. With two
        // practitioners, rows 1 and 2 are filled and row 3 stays blank at the end.
        int r = 1;
        for (const LigneCouleurPraticien& l : LitCouleursPraticiens()) {
            TestCouleur->setTextMatrix(r, 0, l.texte);
            // The current row and column choose the cell that setCellBackColor paints, whereas
            // setTextMatrix takes its cell as arguments.
            TestCouleur->setRow(r);
            TestCouleur->setCol(0);
            TestCouleur->setCellBackColor(ColorNumber(l.couleur));
            TestCouleur->addItem(QString());
            ++r;
        }
        TestCouleur->setRow(0);  // no line selected: each shows its colour
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les couleurs des praticiens ne peuvent pas être lues :\n") + e.description(),
                          vbExclamation, QStringLiteral("Erreur Bases de données"));
    }
}

void CouleurPatientPraticien::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

void CouleurPatientPraticien::btn_changersoin_Click() {
    // The dialog starts on the colour the sample shows (a system colour as it is drawn).
    const long actuelle = long(fromQColor(toQColor(CouleurDuPrat->backColor())));
    const auto choisie = services().chooseColor(QStringLiteral("choose a color"), actuelle);
    // Only the sample changes here; the database is untouched until btn_enregis_Click.
    if (choisie) CouleurDuPrat->setBackColor(ColorNumber(*choisie));
}

void CouleurPatientPraticien::btn_enregis_Click() {
    try {
        // A successful save shows no message. It also updates lue_, so a second click compares
        // with the colour just stored and not with the one first read.
        if (EnregistreCouleurPraticien(lue_, long(couleurStockee(CouleurDuPrat->backColor()))) ==
            common::EtatLigneLue::LigneChangeeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("La couleur de ce praticien a été modifiée"));
            // The code comes from the token, not from CodePratEnCours, because the window must
            // stay on the practitioner it was opened for. With the fresh token, another click can
            // save.
            lue_ = LitCouleurPraticienAModifier(lue_.codePraticien());
            // The sample as a new opening shows it (no stored colour: the sample as it was).
            if (const auto c = lue_.couleur()) CouleurDuPrat->setBackColor(ColorNumber(*c));
        }
    } catch (const platform::db::DbError& e) {
        // When the save itself throws, lue_ keeps its former colour, so a new attempt is checked
        // against the same reference.
        services().msgBox(QStringLiteral("La couleur n'a pas été enregistrée :\n") + e.description(), vbCritical,
                          QStringLiteral("Erreur Bases de données"));
    }
}

}  // namespace settings
