/*
 * Asks for a day and prints a practitioner's appointments for it. ouvre() must come first: it sets
 * the day and keeps the practitioner, chair, caption and word-processor setting that the print
 * button uses later. The day itself lives in the masked text, which the step and print buttons
 * parse afresh. Printing goes from the chair's configuration to the appointments, then to computed
 * lines, and ends in either the word-processor document or the report preview.
 */
#include "appointments/dialogues/FrmDateImpression.h"

#include "appointments/ImpressionJour.h"
#include "appointments/Purge.h"
#include "common/donnees/ErreurBase.h"
#include "platform/print/Report.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

FrmDateImpression::FrmDateImpression()
    : Form(QStringLiteral("FrmDateImpression"), QStringLiteral("Choix du jour à impimer"), 3600, 2400) {
    build({{Label1, "Label1", QStringLiteral("Jour à Imprimer"), 240, 120, 3120, 255},
           {Moins, "Moins", QStringLiteral("-"), 480, 540, 375, 315},
           {DateJour, "DateJour", QString(), 960, 540, 1560, 315},
           {Plus, "Plus", QStringLiteral("+"), 2640, 540, 375, 315},
           {CmdImprimer, "CmdImprimer", QStringLiteral("Imprimer"), 480, 1260, 1215, 615},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 1920, 1260, 1215, 615}});
    Label1->setAlignment(vbCenter);
    DateJour->setPromptChar(QStringLiteral("_"));
    DateJour->setMask(QStringLiteral("##/##/####"));
    cmdAnnuler->setToolTipText(QStringLiteral("Annuler"));
    cmdAnnuler->setCancel(true);
    // CustomizeWindowHint drops the default window buttons, leaving the title and the close button
    // asked for here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(Moins, &Control::click, this, [this] { Moins_Click(); });
    connect(Plus, &Control::click, this, [this] { Plus_Click(); });
    connect(CmdImprimer, &Control::click, this, [this] { common::ExecuteSansArret([this] { CmdImprimer_Click(); }); });
    connect(cmdAnnuler, &Control::click, this, [this] { cmdAnnuler_Click(); });
}

void FrmDateImpression::deplace(int jours) {
    const QDate d = carnet::LitDateSaisie(DateJour->text());
    // A half-typed or impossible date is left as it is. Otherwise the calendar carries over: +1 on
    // 31/12/2024 writes 01/01/2025.
    if (!d.isValid()) return;
    DateJour->setText(d.addDays(jours).toString(QStringLiteral("dd/MM/yyyy")));
}

void FrmDateImpression::ouvre(const QDate& jour, const QString& numPraticien, int fauteuil, const QString& docteur,
                              const QString& pratWordRDV) {
    DateJour->setText(jour.toString(QStringLiteral("dd/MM/yyyy")));
    numPraticien_ = numPraticien;
    fauteuil_ = fauteuil;
    docteur_ = docteur;
    pratWordRDV_ = pratWordRDV;
}

void FrmDateImpression::Moins_Click() { deplace(-1); }
void FrmDateImpression::Plus_Click() { deplace(1); }
void FrmDateImpression::cmdAnnuler_Click() { unload(); }

void FrmDateImpression::CmdImprimer_Click() {
    const QDate jour = carnet::LitDateSaisie(DateJour->text());
    if (!jour.isValid()) {
        services().msgBox(QStringLiteral("La date saisie n'est pas valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur de saisie"));
        DateJour->setFocus();
        return;
    }
    // The chair selects the configuration, but the appointments below are read by day and
    // practitioner without it. With no configuration there is no interval or day range to lay the
    // lines on, so the dialog stays open after the message.
    const auto config = carnet::LitConfigurationFauteuil(numPraticien_, fauteuil_);
    if (!config) {
        services().msgBox(QStringLiteral("Aucune configuration n'est enregistrée pour ce praticien et ce fauteuil : "
                                         "le jour ne peut pas être imprimé."),
                          vbOKOnly | vbExclamation, QStringLiteral("Impression"));
        return;
    }
    std::vector<carnet::LigneImpression> lignes;
    {
        // The guard's block ends before any message or preview opens, so the hourglass covers the
        // reading and the calculation alone.
        HourglassGuard sablier;
        lignes =
            carnet::CalculeImpressionJour(config->IntervalleMinutes, config->HeureMatinDebut, config->HeureApresMidiFin,
                                          carnet::LitRendezVousJour(jour, numPraticien_));
    }
    const QString& docteur = docteur_;
    if (carnet::RouteWord(pratWordRDV_)) {
        QString erreur;
        // An empty result means failure, with the reason in `erreur`; the dialog closes either
        // way.
        if (carnet::ImprimeJourWord(lignes, docteur, jour, &erreur).isEmpty())
            services().msgBox(QStringLiteral("Le jour n'a pas pu être imprimé : ") + erreur, vbOKOnly | vbExclamation,
                              QStringLiteral("Impression"));
        unload();
        return;
    }
    // Closed first, so that the preview does not open over this dialog.
    unload();
    platform::print::previewReport(carnet::DefinitionImpressionJour(docteur, jour),
                                   carnet::DonneesImpressionJour(lignes));
}

}  // namespace appointments
