/*
 * Asks for a practitioner's code and opens the PARAMPR editor on it. The list is rebuilt whenever
 * the window is activated and after a failed opening or creation. cmdOK_Click accepts only a code
 * from that list, then loads the existing record or, once the user agrees, creates one. The editor
 * is prepared first and shown modally last, after this window has been hidden.
 */
#include "settings/FparamNoPrat.h"

#include "common/donnees/Erreurs.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"
#include "settings/PARAMPR.h"
#include "settings/Praticien.h"

using namespace platform::ui;

namespace settings {

using common::EtatChemins;
using common::EtatFenetre;
using common::FenetrePrincipale;

FparamNoPrat::FparamNoPrat() : Form(QStringLiteral("FparamNoPrat"), QStringLiteral("Code praticien"), 3855, 2700) {
    build({{Label1, "Label1", QStringLiteral("Sélectionnez votre numero de praticien : "), 240, 240, 3375, 255},
           {CPnoprat, "CPnoprat", QString(), 1080, 720, 1575, 405},
           {BTN_OK, "BTN_OK", QStringLiteral("Ok"), 480, 1560, 1215, 495},
           {btn_anul, "btn_anul", QStringLiteral("Annuler"), 2100, 1560, 1215, 495},
           {cmdOK, "cmdOK", QStringLiteral("OK"), 0, 0, 10, 10},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 0, 0, 10, 10}});
    // The list puts the codes in order itself, so construitListe can add the extra code last.
    CPnoprat->setSorted(true);
    // Style 0 leaves the text editable, which is why cmdOK_Click compares it with the list.
    CPnoprat->setStyle(0);
    CPnoprat->setFontBold(true);
    CPnoprat->setFontSize(12);
    CPnoprat->setForeColor(0x00C00000);
    BTN_OK->setToolTipText(QStringLiteral("Ok"));
    btn_anul->setToolTipText(QStringLiteral("Annuler"));
    // These two stay hidden but are wired to the same handlers as the visible BTN_OK and btn_anul.
    cmdOK->setVisible(false);
    cmdAnnuler->setVisible(false);
    setFixedSize(size());
    // With CustomizeWindowHint only the hints named here apply, so the title bar has no close
    // button and the user leaves through Ok or Annuler.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    connect(cmdOK, &Control::click, this, [this] { cmdOK_Click(); });
    connect(BTN_OK, &Control::click, this, [this] { cmdOK_Click(); });
    connect(cmdAnnuler, &Control::click, this, [this] { cmdAnnuler_Click(); });
    connect(btn_anul, &Control::click, this, [this] { cmdAnnuler_Click(); });
    connect(CPnoprat, &Control::keyUp, this, [this](int& k, int) {
        // 13 is the Enter key: it validates the code as a click on Ok does.
        if (k == 13) cmdOK_Click();
    });
}

void FparamNoPrat::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg"));
}

void FparamNoPrat::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
    // The list comes first because it begins by clearing the box; the current practitioner's code
    // is put in afterwards.
    construitListe();
    CPnoprat->setText(common::CodePratEnCours());
}

void FparamNoPrat::construitListe() {
    CPnoprat->clear();
    try {
        // Codes are added only once the whole reading has succeeded. If it fails the list stays
        // empty, and cmdOK_Click then refuses whatever is entered.
        const ChoixPraticiens c = LitChoixPraticiens();
        for (const QString& code : c.codes) CPnoprat->addItem(code);
        if (!c.suivant.isEmpty()) CPnoprat->addItem(c.suivant);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("La liste des praticiens ne peut pas être lue :\n%1").arg(e.description()),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
    }
}

void FparamNoPrat::cmdOK_Click() {
    const QString code = CPnoprat->text();
    bool dansLaListe = false;
    // The match is on the exact text: if the list holds "01", typing "1" is refused.
    for (int i = 0; i < CPnoprat->listCount() && !dansLaListe; ++i) dansLaListe = CPnoprat->list(i) == code;
    if (!dansLaListe) {
        services().msgBox(QStringLiteral("Vous ne devez pas saisir le numéro du Praticien !\nVous devez le "
                                         "sélectionner dans la liste."),
                          vbCritical, QStringLiteral("Opération Impossible"));
        return;
    }
    // Kept before the database is consulted, so it is set even if the user then declines the
    // creation.
    codeChoisi_ = code.left(2);
    CPnoprat->setFocus();
    // Text that is no number counts as 0, and 0, as with "00", closes the window without opening
    // the editor.
    const long long numero = platform::Variant(code.trimmed()).tryLong().value_or(0);
    if (numero == 0) {
        hide();
        return;
    }
    // Two digits at least, filled with a leading zero: 7 gives "07" and 12 stays "12". Only a new
    // record uses this form; the lookups take the code as listed.
    const QString affiche = QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
    try {
        std::optional<ParametresPraticien> fiche = LitParametresPraticien(code);
        if (fiche) {
            hide();
            PARAMPR& editeur = form<PARAMPR>();
            editeur.charge(*fiche);
        } else {
            if (services().msgBox(QStringLiteral("Voulez-vous créer un nouveau Praticien ?"), vbYesNo,
                                  QStringLiteral("Attention")) != vbYes) {
                hide();
                return;
            }
            // The record was absent a moment ago, but another workstation may have added it while
            // the question was on screen. In that case the window stays open with a fresh list, so
            // that the user can choose again.
            if (CreePraticien(code) == CreationPraticien::CodeExistant) {
                services().msgBox(QStringLiteral("Le praticien n° %1 vient d'être créé sur un autre poste : rien n'a "
                                                 "été enregistré.\nSélectionnez de nouveau votre numéro de praticien.")
                                      .arg(code.trimmed()),
                                  vbExclamation, QStringLiteral("Opération Impossible"));
                construitListe();
                return;
            }
            hide();
            PARAMPR& editeur = form<PARAMPR>();
            editeur.nouveau(affiche);
        }
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le praticien %1 ne peut pas être ouvert : rien n'a été enregistré.\n%2")
                              .arg(code.trimmed(), e.description()),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
        // Shows the codes as they now stand before the user tries again.
        construitListe();
        return;
    }
    // Both successful paths meet here. The call stands outside the try block, so a database error
    // raised while the editor is open is not reported as a failure to open the practitioner.
    form<PARAMPR>().show(vbModal);
}

void FparamNoPrat::cmdAnnuler_Click() {
    CPnoprat->setFocus();
    hide();
    // The main window may not exist, hence the test before asking it to repaint.
    if (FenetrePrincipale) FenetrePrincipale->RepeintFenetre();
}

}  // namespace settings
