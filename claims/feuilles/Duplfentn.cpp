/*
 * Collects the letter of an earlier sheet and passes it to the open EntExeN, whose
 * RemplitDuplicata does the reading and the filling. Typing a character and clicking OK share
 * btn_ok_Click, which first makes sure the sheet is still loaded. After a run the window is only
 * hidden, and each activation empties the box for the next letter.
 */
#include "claims/feuilles/Duplfentn.h"

#include "claims/feuilles/EntExeN.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/MousePointer.h"

using namespace platform::ui;

namespace claims {

using common::EtatChemins;
using common::EtatFenetre;

Duplfentn::Duplfentn() : Form(QStringLiteral("Duplfentn"), QStringLiteral("DUPLICATA"), 3855, 2685) {
    build({{Label1, "Label1", QStringLiteral("Lettre Demandée"), 480, 480, 2415, 375},
           {Lettreent, "Lettreent", QString(), 2880, 480, 375, 405},
           {btn_ok, "btn_ok", QStringLiteral("OK"), 720, 1560, 855, 975},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 2280, 1440, 855, 975}});
    setBackColor(0x00C000);
    Label1->setForeColor(0x800000);
    for (Label* l : {Label1, btn_ok, btn_annul}) l->setBackStyle(0);
    for (Control* c : std::initializer_list<Control*>{Label1, Lettreent}) {
        c->setFontSize(12);
        c->setFontBold(true);
    }
    Lettreent->setBackColor(0xFFFFFF);
    for (Label* l : {btn_ok, btn_annul}) {
        l->setFontBold(true);
        l->setAlignment(vbCenter);
        l->setMousePointer(vbArrow);
    }
    connect(btn_ok, &Control::click, this, [this] { common::ExecuteSansArret([this] { btn_ok_Click(); }); });
    connect(btn_annul, &Control::click, this, [this] { btn_annul_Click(); });
    // The hourglass lasts until this handler returns, so it covers the whole refill when typing
    // starts it; a click on OK shows none.
    connect(Lettreent, &TextBox::change, this, [this] {
        if (Lettreent->text().isEmpty()) return;
        HourglassGuard sablier;
        common::ExecuteSansArret([this] { btn_ok_Click(); });
    });
}

void Duplfentn::onLoad() { setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg")); }

void Duplfentn::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
    // Emptying the box raises its change event too; the isEmpty test in that handler keeps this
    // from running the duplicate and wiping the sheet on activation.
    Lettreent->setText(QString());
}

void Duplfentn::btn_ok_Click() {
    // The sheet closed meanwhile: there is nothing to fill.
    if (!forms().isLoaded<EntExeN>()) {
        unload();
        return;
    }
    form<EntExeN>().RemplitDuplicata(Lettreent->text());
    hide();
}

void Duplfentn::btn_annul_Click() {
    Lettreent->setFocus();
    unload();
}

}  // namespace claims
