/*
 * The constructor lays out the dialog and wires its two buttons, onLoad sets the background
 * picture, and btn_go_Click does the sending. A click reads the support address, then the
 * practitioner's name, and passes both with the typed text to EnvoieMail. If either value is
 * absent, the click ends before EnvoieMail is reached. Nothing is remembered between clicks, so a
 * second click sends whatever the text box then holds.
 */
#include "claims/transmission/MailKORSA.h"

#include "claims/transmission/MailSupport.h"
#include "claims/transmission/ModuleMail.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace claims {

using common::EtatChemins;

MailKORSA::MailKORSA()
    : Form(QStringLiteral("MailKORSA"), QStringLiteral("Envoi d'un Mail pour évolution ou correction bug Molvex"), 7215,
           5325) {
    // The control pointers start out null and are passed here with their name, caption, position
    // and size. The calls below dereference them, so this call has to come first.
    build({{Label1, "Label1", QStringLiteral("Descriptif de l'évolution ou du bug"), 240, 240, 6735, 255},
           {Descriptif, "Descriptif", QString(), 240, 600, 6735, 3135},
           {Label2, "Label2", QStringLiteral("ATTENTION : Votre serveur de messagerie doit être \"Outlook\""), 240,
            3885, 6735, 255},
           {btn_go, "btn_go", QStringLiteral("Envoyer"), 1680, 4440, 1575, 495},
           {btn_stop, "btn_stop", QStringLiteral("Fermer"), 3960, 4440, 1575, 495}});
    Label1->setFontBold(true);
    Label2->setFontBold(true);
    // The colour bytes run blue, green, red from the high end, which is why FF stands in the third
    // byte from the right.
    Label2->setForeColor(0x00FF0000);  // blue
    Descriptif->setMultiLine(true);
    btn_go->setToolTipText(QStringLiteral("Envoyer le mail"));
    btn_stop->setToolTipText(QStringLiteral("Fermer"));
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(btn_go, &Control::click, this, [this] { btn_go_Click(); });
    connect(btn_stop, &Control::click, this, [this] { btn_stop_Click(); });
}

void MailKORSA::onLoad() {
    // A missing picture leaves the plain background: the buttons carry their own captions.
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\stat_1.jpg"));
}

void MailKORSA::btn_go_Click() {
    QString compteRendu;
    // This starting value is never shown: both early returns and the catch leave before it is
    // read.
    long resultat = MailEnvoye;
    try {
        const std::optional<QString> adresse = LitAdresseSupport();
        if (!adresse) {
            services().msgBox(QStringLiteral("Action Impossible!"));
            return;
        }
        const std::optional<QString> nom =
            LitNomPraticien(common::CodePratEnCours());
        if (!nom) {
            services().msgBox(QStringLiteral("Action Impossible!"));
            return;
        }
        resultat = EnvoieMail(*nom, *adresse, QString(), QString(), QString(), Descriptif->text(), true, &compteRendu);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le mail n'a pas été envoyé :\n%1").arg(e.description()), vbCritical,
                          QStringLiteral("Erreur Bases de données"));
        return;
    }
    // The report filled in by EnvoieMail is shown whatever the result, which only chooses the
    // icon.
    services().msgBox(compteRendu, resultat == MailEnvoye ? vbInformation : vbExclamation);
}

void MailKORSA::btn_stop_Click() { unload(); }

}  // namespace claims
