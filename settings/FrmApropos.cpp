/*
 * Shows the product name, the installed version, two fixed version texts and the contact lines.
 * The constructor lays out every label with the version caption empty, onLoad fills that caption
 * from LitVersionInstallee, and onActivate turns the background grey when that display is chosen.
 */
#include "settings/FrmApropos.h"

#include "settings/VersionInstallee.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"

using namespace platform::ui;

namespace settings {

namespace {
constexpr ColorNumber kBleuApropos = 0x00800000;
const char* const kContactsApropos[] = {
    "Molvex",
    "Gestion du cabinet dentaire",
    "Assistance : auprès de l'installateur de votre cabinet",
};
}  // namespace

FrmApropos::FrmApropos() : Form(QStringLiteral("FrmApropos"), QStringLiteral("A propos"), 8925, 6030) {
    build({{lblLogo, "lblLogo", QStringLiteral("Molvex"), 240, 240, 8445, 735},
           {LblVersion, "LblVersion", QStringLiteral("Version du logiciel Molvex :"), 240, 1320, 4800, 375},
           {LblNumeroVersion, "LblNumeroVersion", QString(), 5160, 1320, 3525, 375},
           {Label2, "Label2", QStringLiteral("Version de WebFSE.Molvex : 3.2"), 240, 1800, 8445, 375},
           {Label3, "Label3", QStringLiteral("Version Cahier des Charges : 1.31"), 240, 2280, 8445, 375}});
    lblLogo->setAlignment(vbCenter);
    lblLogo->setFontSize(24);
    for (Label* l : {lblLogo, LblVersion, LblNumeroVersion, Label2, Label3}) {
        l->setBackStyle(0);
        l->setFontBold(true);
        l->setForeColor(kBleuApropos);
    }
    for (Label* l : {LblVersion, LblNumeroVersion, Label2, Label3}) l->setFontSize(13.5);
    int i = 0;
    for (const char* t : kContactsApropos) {
        // Each contact line is one element of the control array, 300 below the one before: the
        // third stands at 3000 + 2 * 300 = 3600. Seven lines end at 5085, just above the button at
        // 5160; an eighth would run into it.
        build({{lblContact, "lblContact", i, QString::fromUtf8(t), 240, 3000 + i * 300, 8445, 285}});
        lblContact(i)->setBackStyle(0);
        ++i;
    }
    // Label1 is the closing button, despite its name.
    build({{Label1, "Label1", QStringLiteral("Fermer"), 3720, 5160, 1485, 495}});
    Label1->setCancel(true);
    setFixedSize(size());
    connect(Label1, &Control::click, this, [this] { unload(); });
}

void FrmApropos::onLoad() {
    try {
        // The caption was built empty, so a database error leaves it blank and the window still
        // opens.
        LblNumeroVersion->setCaption(LitVersionInstallee());
    } catch (const platform::db::DbError&) {
        // No readable installed version: the window shows none.
    }
}

void FrmApropos::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

}  // namespace settings
