/*
 * Builds two small windows that write the card readers' configuration through
 * EcritConfigurationLecteurs, one from what the user enters and the other from fixed values. Each
 * constructor creates its controls with build and then connects its button's click to the handler.
 * A refusal comes back as a common::Refus, which is shown to the user.
 */
#include "claims/transmission/frmParamCOM.h"

#include "claims/transmission/ConfigurationLecteurs.h"
#include "common/donnees/Refus.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace claims {

namespace {

// The last character of a port list's text: its port number ("COM3" gives "3").
QString port(const ComboBox* c) { return c->text().right(1); }

}  // namespace

frmParamCOM::frmParamCOM() : Form(QStringLiteral("frmParamCOM"), QStringLiteral("Form1"), 4680, 3090) {
    // build has to come first: the control pointers are null until then, and the lines below fill
    // the lists and connect the button through them.
    build({{Label1, "Label1", QStringLiteral("Premier port COM"), 240, 240, 2055, 255},
           {cmbCOM1, "cmbCOM1", QString(), 2520, 240, 1815, 315},
           {Label2, "Label2", QStringLiteral("Nombre de Lecteurs de Carte"), 240, 720, 2175, 255},
           {txtNb1, "txtNb1", QString(), 2520, 720, 735, 285},
           {Label3, "Label3", QStringLiteral("Deuxieme port COM"), 240, 1320, 2055, 255},
           {cmbCOM2, "cmbCOM2", QString(), 2520, 1320, 1815, 315},
           {Label4, "Label4", QStringLiteral("Nombre de Lecteurs de Carte"), 240, 1800, 2175, 255},
           {txtNb2, "txtNb2", QString(), 2520, 1800, 735, 285},
           {cmdOK, "cmdOK", QStringLiteral("Valider"), 1560, 2400, 1455, 435}});
    // The ports stop at COM6, so the single character taken by port is enough; "COM10" would give
    // "0".
    for (ComboBox* c : {cmbCOM1, cmbCOM2})
        for (int i = 1; i <= 6; ++i) c->addItem(QStringLiteral("COM%1").arg(i));
    connect(cmdOK, &Control::click, this, [this] { cmdOK_Click(); });
}

void frmParamCOM::cmdOK_Click() {
    // Both counts are checked before the writing, and the first one refused ends the handler: with
    // two wrong counts, only txtNb1 is told.
    for (TextBox* t : {txtNb1, txtNb2}) {
        if (EstNombreLecteurs(t->text())) continue;
        common::Refus refus = RefusNombreLecteurs(t->text());
        // The refusal carries the name of the box it concerns, which the display needs to find it
        // in this window.
        refus.champ = t->name();
        return common::AfficheRefus(refus, this);
    }
    // The order is both ports, then both counts. A list with no text gives an empty port.
    common::AfficheSiRefus(EcritConfigurationLecteurs(port(cmbCOM1), port(cmbCOM2), txtNb1->text(), txtNb2->text()));
}

frmDebut::frmDebut() : Form(QStringLiteral("frmDebut"), QStringLiteral("Form1"), 4680, 3195) {
    build({{Command1, "Command1", QStringLiteral("Lire CV"), 240, 240, 1455, 495},
           {Command2, "Command2", QStringLiteral("Lire CPS"), 240, 840, 1455, 495},
           {Command3, "Command3", QStringLiteral("Command3"), 240, 1440, 1455, 495},
           {Text1, "Text1", QString(), 1920, 240, 2535, 2295}});
    connect(Command3, &Control::click, this, [this] { Command3_Click(); });
}

void frmDebut::Command3_Click() {
    // The arguments are first port, second port, first count, second count.
    const auto ecrite =
        EcritConfigurationLecteurs(QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("1"));
    if (ecrite) return;
    // This window tells every refusal as a warning.
    common::Refus refus = ecrite.refus();
    // Only the box style and the title are replaced; the refusal's text stays as it came.
    refus.boite = vbExclamation;
    refus.titre = QStringLiteral("Attention");
    common::AfficheRefus(refus);
}

}  // namespace claims
