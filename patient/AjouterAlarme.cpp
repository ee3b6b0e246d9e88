/*
 * Lets the user create alarms one after another, linked to the current patient or not. The two
 * check boxes correct each other so that an alarm reserved to the patient is also linked to him.
 * Saving checks the date, gathers the fields into a NouvelleAlarme and hands it to
 * EnregistreAlarme with today's date. After a success the entry is cleared and the window stays
 * open; after a refusal or a failure what was typed is kept.
 */
#include "patient/AjouterAlarme.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "patient/Alarmes.h"
#include "patient/Patient.h"
#include "platform/core/Variant.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace patient {

using common::EtatChemins;
using common::FenetrePrincipale;

using platform::Variant;
using platform::db::DbError;

AjouterAlarme::AjouterAlarme()
    : Form(QStringLiteral("AjouterAlarme"), QStringLiteral("Création d'une Alarme"), 6600, 3600) {
    build({{lblDate, "lblDate", QStringLiteral("Date Alarme :"), 240, 300, 1700, 285},
           {DateAlarme, "DateAlarme", QString(), 2040, 270, 1300, 315},
           {lblDescription, "lblDescription", QStringLiteral("Description :"), 240, 780, 1700, 285},
           {DescriptionAlarme, "DescriptionAlarme", QString(), 2040, 750, 4320, 315},
           {lblCodePrat, "lblCodePrat", QStringLiteral("Code Praticien :"), 240, 1260, 1700, 285},
           {CodePrat, "CodePrat", QString(), 2040, 1230, 600, 315},
           {LieePatient, "LieePatient", QStringLiteral("Alarme liée au Patient ?"), 240, 1740, 5000, 285},
           {UniquementPat, "UniquementPat", QStringLiteral("Alarme affichée uniquement pour ce Patient ?"), 240, 2100,
            5000, 285},
           {btn_enregistrer, "btn_enregistrer", QStringLiteral("&Enregistrer"), 1560, 2700, 1500, 495},
           {btn_sortie, "btn_sortie", QStringLiteral("&Sortie"), 3540, 2700, 1500, 495}});
    // With this mask an empty field reads "__/__/____"; the save handler tests for that exact text
    // and writes it back to clear the field, so the three must change together.
    DateAlarme->setMask(QStringLiteral("##/##/####"));
    CodePrat->setMaxLength(2);
    CodePrat->setAlignment(vbCenter);
    // Escape acts as a click on this button and closes the window without saving.
    btn_sortie->setCancel(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(btn_enregistrer, &Control::click, this, [this] { btn_enregistrer_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(UniquementPat, &Control::click, this, [this] { UniquementPat_Click(); });
    connect(LieePatient, &Control::click, this, [this] { LieePatient_Click(); });
}

void AjouterAlarme::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\creation_contact.jpg"));
    // A starting value that the user may change; the save takes what the field then holds.
    CodePrat->setText(common::CodePratEnCours());
    const QSize ecran = services().screenSize();
    move((ecran.width() * 15 - width()) / 2, (ecran.height() * 15 - height()) / 2);
}

// An alarm reserved to the patient is linked to him.
void AjouterAlarme::UniquementPat_Click() {
    // Setting the other box cannot start a loop even if it raises its click: that handler acts on
    // 0 alone, and this one on 1 alone.
    if (UniquementPat->value() == 1) LieePatient->setValue(1);
}

// The other half of the rule: an alarm no longer linked to the patient cannot stay reserved to
// him.
void AjouterAlarme::LieePatient_Click() {
    if (LieePatient->value() == 0) UniquementPat->setValue(0);
}

void AjouterAlarme::btn_enregistrer_Click() {
    const QString date = DateAlarme->text();
    // An untouched date means there is nothing to save: no message, and the focus simply returns
    // to the date.
    if (date != QStringLiteral("__/__/____")) {
        // The underscore test comes first, so DateNaisAcceptable is asked about fully typed dates
        // alone; "12/0_/2024" is refused before it.
        if (date.contains(QLatin1Char('_')) || !DateNaisAcceptable(date)) {
            services().msgBox(QStringLiteral("La date d'alarme n'est pas valide !"));
            DateAlarme->setFocus();
            return;
        }
        NouvelleAlarme a;
        a.dateAlarme = date;
        a.description = DescriptionAlarme->text();
        a.codePraticien = CodePrat->text();
        a.uniquementPourPatient = UniquementPat->value() == 1;
        // Unlinked, the alarm keeps the numPatient that NouvelleAlarme starts with.
        if (LieePatient->value() == 1) {
            // An alarm linked to the patient needs one: with none it would never be shown.
            const auto patient = common::NumeroPatientEnCours();
            if (!patient) {
                services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"), vbOKOnly | vbCritical,
                                  QStringLiteral("Action Impossible"));
                return;
            }
            a.numPatient = patient;
        }
        try {
            EnregistreAlarme(a, services().now().date());
        } catch (const DbError& e) {
            // When this returns true the handler ends without the general message below, and the
            // fields keep their content.
            if (common::SignaleSiPatientDisparu(e)) return;
            services().msgBox(QStringLiteral("L'alarme n'a pas été enregistrée.\n") + common::TexteErreurBase(e),
                              vbOKOnly | vbCritical, QStringLiteral("Erreur"));
            DateAlarme->setFocus();
            return;
        }
        // Reached once the alarm is written. The practitioner's code is left as it is, ready for
        // the next alarm.
        DateAlarme->setText(QStringLiteral("__/__/____"));
        DescriptionAlarme->setText(QString());
        LieePatient->setValue(0);
        UniquementPat->setValue(0);
    }
    DateAlarme->setFocus();
}

}  // namespace patient
