/*
 * Dialog that asks for a period and runs the batch update over it. onLoad proposes the current
 * month up to today; BTN_OK_Click checks the dates, connects, runs EnregistreMiseAJourLots and
 * hangs up before it shows the end message. The window closes only after a successful write or on
 * btn_annul, so after a refusal or failure the dates can be corrected and sent again.
 */
#include "claims/transmission/MiseAJourLots.h"

#include "claims/transmission/EnvoiFSE.h"
#include "claims/transmission/Lots.h"
#include "claims/socle/TeletransPraticien.h"
#include "common/donnees/ErreurBase.h"
#include "common/donnees/Refus.h"
#include "common/programme/Globals.h"
#include "platform/ui/FaceBouton.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace claims {

using common::EtatChemins;

MiseAJourLots::MiseAJourLots()
    : Form(QStringLiteral("MiseAJourLots"), QStringLiteral("Mise à jour des Lots et des FSE"), 4800, 2700) {
    build({{lbldebut, "lbldebut", QStringLiteral("Date debut"), 600, 480, 1400, 255},
           {txtdatedebut, "txtdatedebut", QString(), 2280, 480, 1335, 285},
           {lblfin, "lblfin", QStringLiteral("Date fin"), 600, 1020, 1400, 255},
           {txtdatefin, "txtdatefin", QString(), 2280, 1020, 1335, 285},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 840, 1740, 1215, 495},
           {BTN_OK, "BTN_OK", QStringLiteral("Valider"), 2640, 1740, 1215, 495}});
    // The mask fixes the day, month, year layout that the texts set in onLoad follow.
    for (MaskEdit* m : {txtdatedebut, txtdatefin}) m->setMask(QStringLiteral("##/##/####"));
    for (Label* l : {lbldebut, lblfin}) {
        l->setBackStyle(0);
        l->setFontBold(true);
    }
    FaceDeBouton({BTN_OK, btn_annul}, false);
    BTN_OK->setToolTipText(QStringLiteral("Valider"));
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // An exception rethrown by BTN_OK_Click passes into this wrapper; the returned bool is not
    // used here.
    connect(BTN_OK, &Control::click, this, [this] { common::ExecuteSansArret([&] { BTN_OK_Click(); }); });
    connect(btn_annul, &Control::click, this, [this] { btn_annul_Click(); });
}

void MiseAJourLots::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg"));
    // The clock is read once, so both boxes come from the same day: opened on the 15th, the period
    // runs from the 1st to the 15th of that month.
    const QDate aujourdhui = services().now().date();
    txtdatedebut->setText(QStringLiteral("01/") + aujourdhui.toString(QStringLiteral("MM/yyyy")));
    txtdatefin->setText(aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
}

bool MiseAJourLots::BTN_OK_Click() {
    // Checked before connecting, so a refused date opens no connection.
    if (common::AfficheSiRefus(claims::VerifieDatesLots(txtdatedebut->text(), txtdatefin->text()), this)) return false;
    claims::ConnecteInternet(2);
    claims::ResultatLots r;
    {
        // The inner block ends the hourglass before the end message is shown.
        HourglassGuard sablier;
        try {
            r = claims::EnregistreMiseAJourLots(txtdatedebut->text(), txtdatefin->text(), claims::PraticienEnCours());
        } catch (...) {
            // A database failure while reading the settings: hang up all the same, then tell it.
            claims::RaccrocheConnexions();
            // Rethrown once the connections are closed; the normal path has its own hang-up after
            // the try, so each path closes them once.
            throw;
        }
        claims::RaccrocheConnexions();
    }
    // The failure has already been told by EnregistreMiseAJourLots, so nothing is added and the
    // window stays open.
    if (!r.ecrit) return false;
    services().msgBox(QStringLiteral("MAJ des Lots terminée !"));
    unload();
    return true;
}

void MiseAJourLots::btn_annul_Click() { unload(); }

}  // namespace claims
