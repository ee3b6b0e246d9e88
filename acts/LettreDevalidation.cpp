/*
 * Asks for one letter, finds the validated acts that make up its sheet and frees them once the
 * user agrees. Ouvre lends the window a pointer to its own result, shows it modally and returns
 * that result after closing. BTN_OK_Click does the work between: a refusal or a failure returns
 * without unloading, and only a completed release writes through the pointer and closes the
 * window.
 */
#include "acts/LettreDevalidation.h"

#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace acts {

LettreDevalidation::LettreDevalidation()
    : Form(QStringLiteral("LettreDevalidation"), QStringLiteral("Lettre de Dévalidation"), 3855, 2700) {
    build({{Etiquette1, "Etiquette1", QStringLiteral("Lettre Demandée"), 240, 480, 2520, 300},
           {LettressN, "LettressN", QString(), 2880, 480, 375, 405},
           {BTN_OK, "BTN_OK", QStringLiteral("OK"), 720, 1560, 855, 975},
           {btn_annul, "btn_annul", QStringLiteral("Annuler"), 2280, 1560, 855, 975}});
    setBackColor(0x00C000);
    Etiquette1->setBackStyle(0);
    Etiquette1->setForeColor(0x800000);
    Etiquette1->setAlignment(vbCenter);
    for (Control* c : std::initializer_list<Control*>{Etiquette1, LettressN}) {
        c->setFontSize(12);
        c->setFontBold(true);
    }
    LettressN->setMaxLength(1);
    connect(LettressN, &Control::keyPress, this, [this](int& key) {
        if (key != 13) return;
        // Zeroing the key swallows the Enter, so the text box does not handle it as well.
        key = 0;
        common::ExecuteSansArret([this] { BTN_OK_Click(); });
    });
    connect(BTN_OK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BTN_OK_Click(); }); });
    connect(btn_annul, &Control::click, this, [this] { unload(); });
}

void LettreDevalidation::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg"));
}

bool LettreDevalidation::Ouvre() {
    bool devalide = false;
    LettreDevalidation& f = form<LettreDevalidation>();
    // show blocks until the window closes, so this local is still alive whenever the OK handler
    // writes through the pointer.
    f.devalide_ = &devalide;
    f.LettressN->setText(QString());
    f.show(vbModal);
    return devalide;
}

void LettreDevalidation::BTN_OK_Click() {
    const QString titre = QStringLiteral("Dévalidation");
    const QString lettre = LettressN->text().trimmed().toUpper();
    // The size is tested first, so an empty box never reaches lettre[0]. It is tested after
    // toUpper, which can lengthen a text: "ß" becomes "SS" and is refused, as is "é", whose
    // capital lies outside A to Z.
    if (lettre.size() != 1 || lettre[0] < QLatin1Char('A') || lettre[0] > QLatin1Char('Z')) {
        services().msgBox(QStringLiteral("Tapez la lettre de la feuille de soins à dévalider, de A à Z."),
                          vbOKOnly | vbExclamation, QStringLiteral("Erreur de saisie"));
        LettressN->setFocus();
        return;
    }
    const FeuilleADevalider f = CalculeFeuilleADevalider(LitActesValides(), lettre, services().now().date());
    if (f.actes.empty()) {
        services().msgBox(QStringLiteral("Aucun acte validé de moins de trois ans ne porte la lettre %1.").arg(lettre),
                          vbOKOnly | vbInformation, titre);
        LettressN->setFocus();
        return;
    }
    const QString question = QStringLiteral("Dévalider la feuille %1 du %2 (%3 acte%4) ?")
                                 .arg(lettre, common::InverseeVersDate(f.dernierJour), QString::number(f.actes.size()),
                                      f.actes.size() > 1 ? QStringLiteral("s") : QString());
    if (services().msgBox(question, vbYesNo | vbQuestion, titre) != vbYes) return;
    const std::optional<common::NumeroPatient> patient = common::session().patient.numero();
    if (!patient) return common::SignaleAucunPatient();
    common::Resultat<void> devalide;
    try {
        // The guard lives inside the try block, so it is destroyed before a catch body runs and
        // the messages below appear without the hourglass.
        HourglassGuard sablier;
        devalide = common::DevalideFeuille(f.actes, lettre, *patient, f.premierJour);
    } catch (const common::BaseOccupee& b) {
        services().msgBox(b.texte, vbOKOnly | vbExclamation, titre);
        return;
    } catch (const common::PatientDisparu& d) {
        return common::SignalePatientDisparu(d.numero);
    }
    // A refusal comes back as a value, not as an exception; once it has been shown, the window
    // stays open and the caller's result stays false.
    if (common::AfficheSiRefus(devalide)) return;
    if (devalide_) *devalide_ = true;
    devalide_ = nullptr;
    unload();
}

}  // namespace acts
