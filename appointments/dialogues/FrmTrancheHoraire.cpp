/*
 * Lets the user pick a slot length and move four times with arrows, then checks the result as a
 * whole. The text boxes show the times, heures_ holds the same times for the arrows to step from,
 * and config_ receives both only when OK is clicked. An accepted result goes into an optional
 * shared with the caller; it stays empty after a cancel or a refusal. A refusal restores boxes,
 * times, options and hints together, since they must agree before the next click.
 */
#include "appointments/dialogues/FrmTrancheHoraire.h"

#include "appointments/Reglages.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

namespace {
// These two convert between box text and time. Seconds are lost on the way (08:00:30 becomes
// "08:00"), and a text that is not in this form reads as an invalid QTime.
QString hhmm(const QTime& t) { return t.toString(QStringLiteral("hh:mm")); }
QTime litHhmm(const QString& s) { return QTime::fromString(s, QStringLiteral("hh:mm")); }
}  // namespace

FrmTrancheHoraire::FrmTrancheHoraire()
    : Form(QStringLiteral("FrmTrancheHoraire"), QStringLiteral(" Tranche horaire"), 5400, 4200) {
    // Positions inside a frame are relative to it: both half-day frames use 780, 360 for their
    // first box, though one frame starts at 120 and the other at 2760.
    build({{FrameIntervalle, "FrameIntervalle", QStringLiteral("Intervalle"), 120, 120, 5160, 1320},
           {Option1, "Option1", QStringLiteral("5 mn"), 120, 300, 1200, 255, "FrameIntervalle"},
           {Option2, "Option2", QStringLiteral("10 mn"), 1380, 300, 1200, 255, "FrameIntervalle"},
           {Option3, "Option3", QStringLiteral("15 mn"), 2640, 300, 1200, 255, "FrameIntervalle"},
           {Option4, "Option4", QStringLiteral("20 mn"), 3900, 300, 1200, 255, "FrameIntervalle"},
           {Option5, "Option5", QStringLiteral("25 mn"), 120, 640, 1200, 255, "FrameIntervalle"},
           {Option6, "Option6", QStringLiteral("30 mn"), 1380, 640, 1200, 255, "FrameIntervalle"},
           {Option7, "Option7", QStringLiteral("35 mn"), 2640, 640, 1200, 255, "FrameIntervalle"},
           {Option8, "Option8", QStringLiteral("40 mn "), 3900, 640, 1200, 255, "FrameIntervalle"},
           {Option9, "Option9", QStringLiteral("45 mn"), 120, 980, 1200, 255, "FrameIntervalle"},
           {Option10, "Option10", QStringLiteral("50 mn"), 1380, 980, 1200, 255, "FrameIntervalle"},
           {Option11, "Option11", QStringLiteral("55 mn"), 2640, 980, 1200, 255, "FrameIntervalle"},
           {Option12, "Option12", QStringLiteral("1 h"), 3900, 980, 1200, 255, "FrameIntervalle"},
           {FrameMatin, "FrameMatin", QStringLiteral("Matin"), 120, 1560, 2520, 1500},
           {Label1, "Label1", QStringLiteral("De : "), 120, 400, 600, 255, "FrameMatin"},
           {Text1, "Text1", QStringLiteral("08:00"), 780, 360, 900, 315, "FrameMatin"},
           {UpDown1, "UpDown1", QString(), 1700, 360, 255, 315, "FrameMatin"},
           {Label2, "Label2", QStringLiteral("à :"), 120, 940, 600, 255, "FrameMatin"},
           {Text2, "Text2", QStringLiteral("12:00"), 780, 900, 900, 315, "FrameMatin"},
           {UpDown2, "UpDown2", QString(), 1700, 900, 255, 315, "FrameMatin"},
           {FrameApresMidi, "FrameApresMidi", QStringLiteral("Après-midi"), 2760, 1560, 2520, 1500},
           {Label3, "Label3", QStringLiteral("De :"), 120, 400, 600, 255, "FrameApresMidi"},
           {Text3, "Text3", QStringLiteral("14:00"), 780, 360, 900, 315, "FrameApresMidi"},
           {UpDown3, "UpDown3", QString(), 1700, 360, 255, 315, "FrameApresMidi"},
           {Label4, "Label4", QStringLiteral("à :"), 120, 940, 600, 255, "FrameApresMidi"},
           {Text4, "Text4", QStringLiteral("18:00"), 780, 900, 900, 315, "FrameApresMidi"},
           {UpDown4, "UpDown4", QString(), 1700, 900, 255, 315, "FrameApresMidi"},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 1320, 3300, 1215, 495},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 2760, 3300, 1215, 495}});
    FrameIntervalle->setToolTipText(QStringLiteral("Sélectionnez ici l'intervalle de vos tranches horaires"));
    // The boxes cannot be typed in, so their text comes only from this form's own code, by way of
    // hhmm, after the initial captions.
    for (TextBox* t : {Text1, Text2, Text3, Text4}) t->setLocked(true);
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    for (int k = 1; k <= 12; ++k)
        connect(option(k), &Control::click, this, [this, k] {
            // A click that leaves the option unselected must not change the hint step.
            if (option(k)->value()) Option_Click(k);
        });
    // Box numbers run from 1 to 4 in the order morning start, morning end, afternoon start,
    // afternoon end; hence b + 1 in the handlers.
    UpDown* const fleches[4] = {UpDown1, UpDown2, UpDown3, UpDown4};
    for (int b = 0; b < 4; ++b) {
        connect(fleches[b], &UpDown::upClick, this, [this, b] { UpDown_Click(b + 1, true); });
        connect(fleches[b], &UpDown::downClick, this, [this, b] { UpDown_Click(b + 1, false); });
    }
    connect(BtnOK, &Control::click, this, [this] { BtnOK_Click(); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

// Options are numbered from 1; a number outside 1 to 12 gives a null pointer.
OptionButton* FrmTrancheHoraire::option(int k) const {
    OptionButton* const o[12] = {Option1, Option2, Option3, Option4,  Option5,  Option6,
                                 Option7, Option8, Option9, Option10, Option11, Option12};
    return k >= 1 && k <= 12 ? o[k - 1] : nullptr;
}

// `boite` must be 1 to 4: it indexes the array directly.
TextBox* FrmTrancheHoraire::texte(int boite) const {
    TextBox* const t[4] = {Text1, Text2, Text3, Text4};
    return t[boite - 1];
}

// Loads the form from a copy of `c` and returns the place where BtnOK_Click will put the accepted
// values. Each opening has its own, empty at first, so an earlier result is never taken for this
// one.
std::shared_ptr<const std::optional<FrmTrancheHoraire::Tranche>> FrmTrancheHoraire::ouvre(
    const carnet::Configuration& c) {
    config_ = c;
    accepte_ = std::make_shared<std::optional<Tranche>>();
    Text1->setText(hhmm(c.HeureMatinDebut));
    Text2->setText(hhmm(c.HeureMatinFin));
    Text3->setText(hhmm(c.HeureApresMidiDebut));
    Text4->setText(hhmm(c.HeureApresMidiFin));
    // The texts are kept for annule. The arrows' times are read from the boxes, not from `c`, so
    // they start from exactly what is shown, without seconds.
    for (int b = 1; b <= 4; ++b) {
        textesOuverture_[std::size_t(b - 1)] = texte(b)->text();
        heures_[std::size_t(b - 1)] = litHhmm(texte(b)->text());
    }
    intervalleOuverture_ = c.IntervalleMinutes;
    // This comes before the hints because selecting an option can change the step they are
    // computed with.
    CocheIntervalle();
    AfficheBulles();
    return accepte_;
}

void FrmTrancheHoraire::CocheIntervalle() {
    // 0 means that no option has this length; every option is then cleared, and pas_ is not
    // touched here.
    const int k = carnet::OptionDeMinutes(config_.IntervalleMinutes);
    if (k)
        option(k)->setValue(true);  // its click sets the hint step
    else
        for (int j = 1; j <= 12; ++j) option(j)->setValue(false);
}

// Changes only the step of the hints; the chosen length reaches config_ when OK is clicked.
void FrmTrancheHoraire::Option_Click(int k) {
    pas_ = carnet::MinutesOption(k);
    AfficheBulles();
}

// Recomputes the hints from the boxes as shown, so it has to be called after any change of a time
// or of the step. The morning start has no hint: the three results go to boxes 2, 3 and 4.
void FrmTrancheHoraire::AfficheBulles() {
    const auto b = carnet::CalculeBulles(litHhmm(Text1->text()), litHhmm(Text2->text()), litHhmm(Text3->text()),
                                         litHhmm(Text4->text()), pas_);
    Text2->setToolTipText(b[0]);
    Text3->setToolTipText(b[1]);
    Text4->setToolTipText(b[2]);
}

void FrmTrancheHoraire::UpDown_Click(int boite, bool monte) {
    const std::array<QString, 4> textes{Text1->text(), Text2->text(), Text3->text(), Text4->text()};
    // Judged on the four texts before the move; a refused arrow changes nothing.
    if (!carnet::FlecheAutorisee(boite, monte, textes)) return;
    // A reference, so the step is stored in heures_ and the next click goes on from it.
    QTime& h = heures_[std::size_t(boite - 1)];
    // 300 seconds are 5 minutes, whatever slot length is selected. QTime wraps at midnight (23:55
    // plus 300 seconds is 00:00), so FlecheAutorisee above is the only limit.
    h = h.addSecs(monte ? 300 : -300);
    texte(boite)->setText(hhmm(h));
    AfficheBulles();
}

// Examines config_ and not the boxes, so BtnOK_Click has to copy the boxes into it first. Code 0
// means coherent; any other code selects the message shown.
bool FrmTrancheHoraire::VerifieCoherence() {
    const int code = carnet::VerifieCoherence(config_);
    if (code == 0) return true;
    services().msgBox(carnet::MessageCoherence(code), vbOKOnly, QStringLiteral("Erreur de cohérence."));
    return false;
}

// Undoes a refused OK. The texts go back first, because the times of config_ and of heures_ are
// then read from them; without the latter, the next arrow click would start from the refused time.
void FrmTrancheHoraire::annule() {
    carnet::Configuration& c = config_;
    for (int b = 1; b <= 4; ++b) texte(b)->setText(textesOuverture_[std::size_t(b - 1)]);
    c.HeureMatinDebut = litHhmm(Text1->text());
    c.HeureMatinFin = litHhmm(Text2->text());
    c.HeureApresMidiDebut = litHhmm(Text3->text());
    c.HeureApresMidiFin = litHhmm(Text4->text());
    c.IntervalleMinutes = intervalleOuverture_;
    for (int b = 1; b <= 4; ++b) heures_[std::size_t(b - 1)] = litHhmm(texte(b)->text());
    CocheIntervalle();
    // Set explicitly because CocheIntervalle leaves pas_ alone when no option matches the length,
    // and the step of the refused choice would remain.
    pas_ = carnet::MinutesOption(carnet::OptionDeMinutes(intervalleOuverture_));
    AfficheBulles();
}

// Copies the form into config_, then runs two checks on it; either refusal ends in annule with the
// dialog still open and accepte_ still empty.
void FrmTrancheHoraire::BtnOK_Click() {
    carnet::Configuration& c = config_;
    // When no option is selected the length keeps its value, so a configuration with an unlisted
    // length can have its hours changed without losing it.
    for (int k = 1; k <= 12; ++k)
        if (option(k)->value()) c.IntervalleMinutes = carnet::MinutesOption(k);
    c.HeureMatinDebut = litHhmm(Text1->text());
    c.HeureMatinFin = litHhmm(Text2->text());
    c.HeureApresMidiDebut = litHhmm(Text3->text());
    c.HeureApresMidiFin = litHhmm(Text4->text());
    // Both row counts must reach 4: exactly 4 passes, 3 in either one is refused.
    if (carnet::NbLignes02(c) < 4 || carnet::NbLignes03(c) < 4) {
        services().msgBox(
            QStringLiteral("Les horaires sont trop rapprochés ou l'intervalle est trop grand.\nVeuillez les modifier."),
            vbOKOnly, QStringLiteral("Erreur !"));
        // Called after the message, so the refused values are still on view while the user reads
        // why.
        annule();
        return;
    }
    if (!VerifieCoherence()) {
        annule();
        return;
    }
    *accepte_ =
        Tranche{c.IntervalleMinutes, c.HeureMatinDebut, c.HeureMatinFin, c.HeureApresMidiDebut, c.HeureApresMidiFin};
    // The result is stored before this, so it is ready for the caller once the dialog closes.
    unload();
}

void FrmTrancheHoraire::BtnAnnuler_Click() {
    // The book's configuration was only changed by OK; the arrows moved the dialog's own times.
    unload();
}

}  // namespace appointments
