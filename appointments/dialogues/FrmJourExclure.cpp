/*
 * Lets the user choose, for each weekday, a greyed morning, a greyed afternoon or no column at
 * all, plus one rest day. ouvre fills the boxes from a configuration and returns a shared result
 * that the handlers write into later. Choosing a rest day resets the boxes and locks that day's
 * three; OK converts the boxes with CalculeJours and closes only if at least two days stay shown.
 * Box indexes run from 0 and rest days from 1, so Monday is index 0 but rest day 1.
 */
#include "appointments/dialogues/FrmJourExclure.h"

#include "appointments/Reglages.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

FrmJourExclure::FrmJourExclure()
    : Form(QStringLiteral("FrmJourExclure"), QStringLiteral(" Jours à exclure"), 7440, 3900) {
    static const char* const jours[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    build({{FrameMatin, "FrameMatin", QStringLiteral("Matin"), 120, 120, 1680, 2820},
           {FrameApresMidi, "FrameApresMidi", QStringLiteral("Après-midi"), 1920, 120, 1680, 2820},
           {FrameMasque, "FrameMasque", QStringLiteral("Ne pas afficher"), 3720, 120, 1680, 2820},
           {FrameRepos, "FrameRepos", QStringLiteral("Jour de repos"), 5520, 120, 1800, 2820},
           {Option1, "Option1", QStringLiteral("Lundi"), 120, 300, 1560, 330, "FrameRepos"},
           {Option2, "Option2", QStringLiteral("Mardi"), 120, 660, 1560, 330, "FrameRepos"},
           {Option3, "Option3", QStringLiteral("Mercredi"), 120, 1020, 1560, 330, "FrameRepos"},
           {Option4, "Option4", QStringLiteral("Jeudi"), 120, 1380, 1560, 330, "FrameRepos"},
           {Option5, "Option5", QStringLiteral("Vendredi"), 120, 1740, 1560, 330, "FrameRepos"},
           {Option6, "Option6", QStringLiteral("Samedi"), 120, 2100, 1560, 330, "FrameRepos"},
           {Option7, "Option7", QStringLiteral("Dimanche"), 120, 2460, 1560, 330, "FrameRepos"},
           {BtnOK, "BtnOK", QStringLiteral("&OK"), 2400, 3120, 1215, 495},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("&Annuler"), 3840, 3120, 1215, 495}});
    for (int i = 0; i < 7; ++i) {
        const QString nom = QString::fromUtf8(jours[i]);
        // The rows match those of Option1 to Option7: i = 0 gives 300 and i = 6 gives 2460, so one
        // weekday reads straight across the four frames.
        const int top = 300 + 360 * i;
        build({{Check1, "Check1", i, nom, 120, top, 1440, 330, "FrameMatin"},
               {Check2, "Check2", i, nom, 120, top, 1440, 330, "FrameApresMidi"},
               {Check3, "Check3", i, nom, 120, top, 1440, 330, "FrameMasque"}});
    }
    FrameMatin->setToolTipText(QStringLiteral("Grise le matin du jour sélectionné"));
    FrameApresMidi->setToolTipText(QStringLiteral("Grise l'après-midi du jour sélectionné"));
    FrameMasque->setToolTipText(QStringLiteral("N'affiche pas le jour sélectionné"));
    FrameRepos->setToolTipText(QStringLiteral("Détermine le jour de repos"));
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    for (int k = 1; k <= 7; ++k)
        connect(option(k), &Control::click, this, [this, k] {
            // Only an option that is now on counts, so a click signal from one that is off cannot
            // replace the rest day.
            if (option(k)->value()) Option_Click(k);
        });
    connect(BtnOK, &Control::click, this, [this] { BtnOK_Click(); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

// Maps rest day 1 to 7 to its button, for example 3 to Option3 (Mercredi); outside that range the
// result is null, so callers check the range first.
OptionButton* FrmJourExclure::option(int k) const {
    OptionButton* const o[7] = {Option1, Option2, Option3, Option4, Option5, Option6, Option7};
    return k >= 1 && k <= 7 ? o[k - 1] : nullptr;
}

// Enabling matters as much as clearing: the boxes of the previous rest day were locked by
// Option_Click and must become usable again.
void FrmJourExclure::InitialiseCases() {
    for (auto* a : {&Check1, &Check2, &Check3})
        for (int i = 0; i < 7; ++i) {
            (*a)(i)->setValue(0);
            (*a)(i)->setEnabled(true);
        }
}

std::shared_ptr<const FrmJourExclure::Resultat> FrmJourExclure::ouvre(const carnet::Configuration& c) {
    // A new result for each opening, created before the option is set because Option_Click writes
    // into it.
    resultat_ = std::make_shared<Resultat>();
    if (c.JourRepos >= 1 && c.JourRepos <= 7) option(c.JourRepos)->setValue(true);
    const carnet::CasesJours cases = carnet::CasesDeConfiguration(c);
    // The boxes are filled after the rest day is selected, so the configuration's values replace
    // any ticks that selection made. A grey code outside 0 to 3 leaves the morning and afternoon
    // boxes as they are; the hidden box is set regardless.
    for (int i = 0; i < 7; ++i) {
        Check3(i)->setValue(cases.masque[std::size_t(i)] ? 1 : 0);
        const int g = c.JoursGrises[std::size_t(i)];
        if (g >= 0 && g <= 3) {
            Check1(i)->setValue(cases.matin[std::size_t(i)] ? 1 : 0);
            Check2(i)->setValue(cases.apresMidi[std::size_t(i)] ? 1 : 0);
        }
    }
    return resultat_;
}

// Ticks from other days are dropped too, not just those of the former rest day. For k = 7, the
// three boxes at index 6 end up ticked and locked.
void FrmJourExclure::Option_Click(int k) {
    InitialiseCases();
    for (auto* a : {&Check1, &Check2, &Check3}) {
        (*a)(k - 1)->setValue(1);
        (*a)(k - 1)->setEnabled(false);
    }
    resultat_->jourRepos = k;
}

void FrmJourExclure::BtnOK_Click() {
    carnet::CasesJours cases;
    for (int i = 0; i < 7; ++i) {
        cases.matin[std::size_t(i)] = Check1(i)->value() == 1;
        cases.apresMidi[std::size_t(i)] = Check2(i)->value() == 1;
        cases.masque[std::size_t(i)] = Check3(i)->value() == 1;
    }
    const carnet::JoursCalcules j = carnet::CalculeJours(cases);
    if (j.NbJoursAffiches < 2) {
        services().msgBox(QStringLiteral("Vous devez permettre l'affichage d'au moins deux jours."), vbOKOnly,
                          QStringLiteral("Erreur d'affichage !"));
        // If Sunday is already selected, setting it again would change nothing, so the handler is
        // called directly to reset the boxes.
        if (Option7->value())
            Option_Click(7);
        else
            Option7->setValue(true);
        return;
    }
    // Filled only here, so after a cancel `jours` stays empty and the caller can tell the two
    // endings apart.
    resultat_->jours = j;
    unload();
}

void FrmJourExclure::BtnAnnuler_Click() { unload(); }

}  // namespace appointments
