/*
 * Hands a typed letter to the open care sheet, which refills itself from it. A non-empty change of
 * LettressN and the OK button both end in BTN_OK_Click, which checks the box, then that FssN is
 * still loaded, then the practitioner's options, before it calls FssN::RemplitDuplicata and hides.
 * The opener has to set ouvertParFeuille first: with option 22 off, nothing is filled without it.
 */
#include "claims/feuilles/DuplFssN.h"

#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/FssN.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/donnees/Preferences.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

using namespace platform::ui;
namespace claims {

using common::EtatChemins;
using common::EtatFenetre;
using common::LitOptionPreference;

using platform::db::DbError;

DuplFssN::DuplFssN() : Form(QStringLiteral("DuplFssN"), QStringLiteral("DUPLICATA"), 3855, 2700) {
    build({{Label1, "Label1", QStringLiteral("Lettre Demandée"), 360, 600, 2415, 375},
           {LettressN, "LettressN", QString(), 2760, 600, 375, 405},
           {btn_ok, "btn_ok", QStringLiteral("OK"), 720, 1560, 855, 615},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 2280, 1560, 855, 615}});
    setBackColor(0x00C000);
    Label1->setForeColor(0x800000);
    Label1->setBackStyle(0);
    for (Control* c : std::initializer_list<Control*>{Label1, LettressN}) {
        c->setFontSize(12);
        c->setFontBold(true);
    }
    btn_annul->setCancel(true);
    connect(btn_ok, &Control::click, this, [this] { common::ExecuteSansArret([this] { BTN_OK_Click(); }); });
    connect(btn_annul, &Control::click, this, [this] { unload(); });
    connect(LettressN, &TextBox::change, this, [this] {
        if (!LettressN->text().isEmpty()) common::ExecuteSansArret([this] { BTN_OK_Click(); });
    });
}

void DuplFssN::onLoad() { setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg")); }

void DuplFssN::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

void DuplFssN::BTN_OK_Click() {
    const QString lettre = LettressN->text();
    if (lettre.isEmpty()) return;
    LettressN->setFocus();
    // The care sheet closed meanwhile: there is no sheet to fill.
    if (!forms().isLoaded<FssN>()) {
        unload();
        return;
    }
    const QString prat = common::CodePratEnCours();
    bool gris = false, stomato = false, reunion = false;
    // The flags start false and a failure midway keeps those already read: option 22 read as true
    // and a DbError on option 17 give gris alone, so the sheet is still filled.
    try {
        gris = LitOptionPreference(22, prat);
        stomato = LitOptionPreference(17, prat);
        reunion = LitOptionPreference(19, prat);
    } catch (const DbError&) {
        // A practitioner without preferences takes none.
    }
    // Emptied before the options are tested, so the two exits below that fill nothing also leave
    // the shared totals empty.
    VideTotauxLettresCles(EtatDesFeuillesSoins.TotauxLettresCles);
    if (gris && stomato) {
        services().msgBox(QStringLiteral("Le duplicata de la feuille de soins stomatologique n'est pas disponible."),
                          vbOKOnly | vbInformation, QStringLiteral("DUPLICATA"));
        hide();
        return;
    }
    // With gris off only the marker counts; with gris on the marker is ignored and reunion alone
    // stops the filling.
    if ((!gris && !ouvertParFeuille) || (gris && reunion)) {
        hide();
        return;
    }
    form<FssN>().RemplitDuplicata(lettre);
    hide();
}

}  // namespace claims
