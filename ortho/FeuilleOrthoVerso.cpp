/*
 * Lays out the back page's fields in code, ties together the boxes that exclude one another, and
 * hands saving and deletion to the FeuilleOrtho form. The constructor creates the controls first,
 * then sets their properties and connects their clicks; onLoad puts the fields that depend on a
 * box in their disabled state. Printing is the one longer path: check, print, save, then a message
 * that covers both results. The opener learns from rectoDemande whether the front page was asked
 * for.
 */
#include "ortho/FeuilleOrthoVerso.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "ortho/Etat.h"
#include "ortho/FeuilleOrtho.h"
#include "ortho/ImpressionDemande.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace ortho {

using namespace platform::ui;

// Pointers to members, not to controls, let one table serve each instance of the form. The
// constructor connects the boxes from it and SituationClick clears them from it, so a situation
// added here gets both behaviours.
const std::vector<FeuilleOrthoVerso::Situation>& FeuilleOrthoVerso::Situations() {
    static const std::vector<Situation> s{{&FeuilleOrthoVerso::ActiviteSalarie, "SALARIE"},
                                          {&FeuilleOrthoVerso::ActiviteNonSalarie, "NONSALARIE"},
                                          {&FeuilleOrthoVerso::SansEmploi, "SANSEMPLOI"},
                                          {&FeuilleOrthoVerso::Pensionne, "PENSIONNE"},
                                          {&FeuilleOrthoVerso::AutreCas, "AUTRESCAS"}};
    return s;
}

FeuilleOrthoVerso::FeuilleOrthoVerso() : Form(QStringLiteral("FeuilleOrthoVerso"), QStringLiteral("Demande d'Entente - Verso"), 11880, 8565) {
    // Each row gives the member to fill and its name, then an index and text for a label or a text
    // for a single control, then left, top, width and height. The member pointers are null until
    // this call, so nothing that uses a control may move above it.
    build({
        {Libelle, "Libelle", 0, QStringLiteral("Renseignements concernant l'asssuré(e)"), 120, 120, 5535, 255},
        {Libelle, "Libelle", 1, QStringLiteral("Numéro d'immatriculation"), 120, 630, 2000, 255},
        {NumSSAssure, "NumSSAssure", QString(), 2160, 600, 3495, 285},
        {Libelle, "Libelle", 2, QStringLiteral("Date de naissance"), 120, 1230, 1500, 255},
        {DateNaissAssure, "DateNaissAssure", QString(), 1680, 1200, 1095, 285},
        {Libelle, "Libelle", 3, QStringLiteral("Nom - Prénom"), 120, 1830, 1300, 255},
        {NomPrenomAssure, "NomPrenomAssure", QString(), 1440, 1800, 4215, 285},
        {Libelle, "Libelle", 4, QStringLiteral("Adresse"), 120, 2430, 900, 255},
        {AdresseAssure1, "AdresseAssure1", QString(), 1080, 2400, 4575, 285},
        {AdresseAssure2, "AdresseAssure2", QString(), 1080, 2700, 4575, 285},
        {AdresseAssure3, "AdresseAssure3", QString(), 1080, 3000, 4575, 285},
        {Libelle, "Libelle", 5, QStringLiteral("Situation à la date de la propostion du traitement"), 0, 3960, 5535, 255},
        {ActiviteSalarie, "ActiviteSalarie", QString(), 120, 4320, 195, 195},
        {Libelle, "Libelle", 6, QStringLiteral("Activité salariée ou arrêt de travail"), 360, 4290, 2700, 255},
        {ActiviteNonSalarie, "ActiviteNonSalarie", QString(), 3120, 4320, 195, 195},
        {Libelle, "Libelle", 7, QStringLiteral("Activité non salariée"), 3360, 4290, 2300, 255},
        {SansEmploi, "SansEmploi", QString(), 120, 4800, 195, 195},
        {Libelle, "Libelle", 8, QStringLiteral("Sans emploi  -  Date de cessation d'activité"), 360, 4770, 3200, 255},
        {DateCessActivite, "DateCessActivite", QString(), 3600, 4770, 1095, 285},
        {Pensionne, "Pensionne", QString(), 120, 5280, 195, 195},
        {Libelle, "Libelle", 9, QStringLiteral("Pensionné(e)"), 360, 5250, 1300, 255},
        {AutreCas, "AutreCas", QString(), 1800, 5280, 195, 195},
        {Libelle, "Libelle", 10, QStringLiteral("Autre cas, lequel"), 2040, 5250, 1300, 255},
        {InfoAutreCas, "InfoAutreCas", QString(), 3360, 5250, 2295, 285},
        {Libelle, "Libelle", 11, QStringLiteral("Renseignements concernant le patient"), 6120, 120, 5415, 255},
        {Libelle, "Libelle", 12, QStringLiteral("Profession habituelle exercée par le patient"), 6120, 570, 2350, 450},
        {ProfPat, "ProfPat", QString(), 8520, 540, 3015, 285},
        {Libelle, "Libelle", 13, QStringLiteral("S'agit-il d'un accident ?"), 6120, 1110, 1950, 255},
        {AccidentOUI, "AccidentOUI", QString(), 8160, 1140, 195, 195},
        {Libelle, "Libelle", 14, QStringLiteral("OUI"), 8520, 1110, 400, 255},
        {DateAccident, "DateAccident", QString(), 9000, 1095, 1095, 285},
        {AccidentNON, "AccidentNON", QString(), 10800, 1140, 195, 195},
        {Libelle, "Libelle", 15, QStringLiteral("NON"), 11160, 1110, 400, 255},
        {Libelle, "Libelle", 16,
         QStringLiteral("Si le malade est PENSIONNE DE GUERRE, et si les soins concernent l'affection pour laquelle il est "
                        "pensionné,cocher cette case"),
         6120, 1500, 5100, 600},
        {PensionneGuerre, "PensionneGuerre", QString(), 11280, 1800, 195, 195},
        {Libelle, "Libelle", 17, QStringLiteral("Si le patient n'est pas l'assuré(e)"), 6240, 2400, 5295, 255},
        {Libelle, "Libelle", 18, QStringLiteral("NOM"), 6240, 2910, 550, 255},
        {NomPat, "NomPat", QString(), 6840, 2880, 4695, 285},
        {Libelle, "Libelle", 19, QStringLiteral("Prénom"), 6240, 3510, 600, 255},
        {PrenomPat, "PrenomPat", QString(), 6840, 3480, 1935, 285},
        {Libelle, "Libelle", 20, QStringLiteral("Date de naissance"), 8880, 3510, 1650, 255},
        {DateNaissPat, "DateNaissPat", QString(), 10560, 3480, 975, 285},
        {Libelle, "Libelle", 21, QStringLiteral("Est-il titulaire d'une pension ?"), 6240, 3930, 2700, 255},
        {PensionOUI, "PensionOUI", QString(), 9000, 3960, 195, 195},
        {Libelle, "Libelle", 22, QStringLiteral("OUI"), 9360, 3930, 400, 255},
        {PensionNON, "PensionNON", QString(), 10560, 3960, 195, 195},
        {Libelle, "Libelle", 23, QStringLiteral("NON"), 10920, 3930, 400, 255},
        {Libelle, "Libelle", 24,
         QStringLiteral("Adresse de l'intéressé(e), dans le cas où il (elle) ne réside pas chez l'assuré(e)"), 6240, 4290,
         5295, 420},
        {AdressePatient1, "AdressePatient1", QString(), 6240, 4740, 5295, 285},
        {AdressePatient2, "AdressePatient2", QString(), 6240, 5040, 5295, 285},
        {AdressePatient3, "AdressePatient3", QString(), 6240, 5340, 5295, 285},
        {btn_imprime, "btn_imprime", QStringLiteral("Imprimer"), 1800, 7320, 1335, 975},
        {btn_enregistre, "btn_enregistre", QStringLiteral("Enregistrer"), 4080, 7320, 1335, 975},
        {btn_recto, "btn_recto", QStringLiteral("Recto"), 6600, 7320, 1335, 975},
        {btn_supprim, "btn_supprim", QStringLiteral("Supprimer"), 9120, 7320, 1335, 975},
    });
    for (int i : {0, 5, 11, 17}) {
        Libelle(i)->setFontBold(true);
        Libelle(i)->setAlignment(vbCenter);
    }
    // 24 is the highest Libelle index in the table above; a label added there needs this bound
    // raised as well.
    for (int i = 0; i <= 24; ++i) Libelle(i)->setBackStyle(0);
    for (MaskEdit* d : {DateNaissAssure, DateCessActivite, DateAccident}) {
        d->setPromptChar(QStringLiteral("_"));
        d->setMask(QStringLiteral("##/##/####"));
    }
    for (TextBox* t : {NumSSAssure, NomPrenomAssure, AdresseAssure1, AdresseAssure2, AdresseAssure3, ProfPat, NomPat,
                       PrenomPat, DateNaissPat, AdressePatient1, AdressePatient2, AdressePatient3})
        t->setLocked(true);
    DateNaissPat->setMaxLength(10);
    btn_imprime->setToolTipText(QStringLiteral("Imprimer"));
    btn_enregistre->setToolTipText(QStringLiteral("Enregistrer"));
    btn_recto->setToolTipText(QStringLiteral("Afficher Recto"));
    btn_supprim->setToolTipText(QStringLiteral("Supprimer"));

    // Accident: exactly one answer after any click; its date only with "OUI".
    connect(AccidentOUI, &Control::click, this, [this] {
        // The value is read after the click has changed it. Ticking OUI gives 1, so NON becomes 0
        // and the date opens; clearing OUI gives 0, so NON becomes 1 and the date closes.
        const bool oui = AccidentOUI->value() == 1;
        AccidentNON->setValue(oui ? 0 : 1);
        DateAccident->setEnabled(oui);
    });
    connect(AccidentNON, &Control::click, this, [this] {
        const bool non = AccidentNON->value() == 1;
        AccidentOUI->setValue(non ? 0 : 1);
        DateAccident->setEnabled(!non);
    });
    // Same exclusion as for the accident, but no field depends on the answer: clearing one box
    // ticks the other.
    connect(PensionOUI, &Control::click, this, [this] { PensionNON->setValue(PensionOUI->value() == 1 ? 0 : 1); });
    connect(PensionNON, &Control::click, this, [this] { PensionOUI->setValue(PensionNON->value() == 1 ? 0 : 1); });
    for (const Situation& s : Situations()) {
        // Resolved to this form's own control, which exists since build. The lambda copies the
        // pointer, as boite is gone once the loop moves on.
        CheckBox* boite = this->*s.boite;
        connect(boite, &Control::click, this, [this, boite] { SituationClick(boite); });
    }
    connect(btn_enregistre, &Control::click, this, [this] {
        common::ExecuteSansArret([&] {
            const auto m = form<FeuilleOrtho>().Enregistre();
            // The front page does the saving and returns the message to show. Without one the
            // window stays open with what was typed, so unload must stay behind this test.
            if (!m) return;
            services().msgBox(*m, vbOKOnly, QStringLiteral("Message"));
            unload();
        });
    });
    connect(btn_imprime, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_imprime_Click(); }); });
    // The flag goes up before hide(), since the opener reads it once the window is no longer
    // shown. Hiding instead of unloading keeps the form loaded with its typed values.
    connect(btn_recto, &Control::click, this, [this] {
        rectoDemande = true;
        hide();
    });
    connect(btn_supprim, &Control::click, this, [] { common::ExecuteSansArret([] { form<FeuilleOrtho>().Supprime(); }); });
}

void FeuilleOrthoVerso::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\demententerecto.jpg"));
    // These three fields start closed because each belongs to one box: AccidentOUI, SansEmploi and
    // AutreCas, in the order date of accident, date of cessation, other case.
    DateAccident->setEnabled(false);
    DateCessActivite->setEnabled(false);
    InfoAutreCas->setEnabled(false);
}

// Printed first, then saved when it may be, and told. A print that failed (told) still saves what was
// typed, and the message then says the save alone.
void FeuilleOrthoVerso::btn_imprime_Click() {
    FeuilleOrtho& recto = form<FeuilleOrtho>();
    const EtatDemandes& s = EtatDesDemandes;
    // s refers to the shared request state, so the decision is taken once here and kept: a save
    // that alters these flags cannot change the path halfway. A request neither new nor modifiable
    // is printed without being saved.
    const bool enregistrer = s.NouvelleDemandeEntente || s.DemandeModifiable;
    // Checked before anything is printed, so a request with refused dates leaves no paper behind.
    // A print without a save skips this check.
    if (enregistrer && !recto.VerifieDatesDemande()) return;
    // The request's patient as stored at the click: one deleted on another workstation is refused,
    // nothing printed nor saved.
    if (!common::PatientPresentOuMessage(s.NumPatientDemande)) return;
    // The page is read from this window and not from the stored request, because the save has not
    // run yet.
    const bool imprimee = ImprimeDemandeVerso(LitPageDemande(*this));
    const QString lancee = QStringLiteral("Impression lancée...");
    if (!enregistrer) {
        if (imprimee) services().msgBox(lancee, vbOKOnly, QStringLiteral("Message"));
        return;
    }
    const auto m = recto.Enregistre();
    if (!m) return;
    // Example: a save message M after a good print gives M, a space, then "Impression lancée...";
    // after a failed print it gives M alone. Unlike btn_enregistre, this path does not unload the
    // window.
    services().msgBox(imprimee ? *m + QLatin1Char(' ') + lancee : *m, vbOKOnly, QStringLiteral("Message"));
}

void FeuilleOrthoVerso::SituationClick(CheckBox* boite) {
    // The rest is for a box just ticked. A click raised by the setValue(0) calls below would end
    // here too, instead of starting another round.
    if (boite->value() != 1) return;
    for (const Situation& s : Situations())
        if (this->*s.boite != boite) (this->*s.boite)->setValue(0);
    // Ticking SansEmploi opens the date and closes InfoAutreCas, ticking AutreCas does the
    // reverse, and one of the other three closes both. No text is cleared here.
    DateCessActivite->setEnabled(boite == SansEmploi);
    InfoAutreCas->setEnabled(boite == AutreCas);
}

}  // namespace ortho
