/*
 * Collects one date in a masked box and passes it as text to the history printing. The constructor
 * builds the controls and routes both Enter and the OK button to BTN_OK_Click, which validates,
 * asks about the amounts, prints and closes, in that order. Leaving the box may rewrite its text,
 * so BTN_OK_Click reads the box afresh instead of keeping an earlier value.
 */
#include "mainwindow/DateEditionHisto.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/documents/ImpressionHistorique.h"
#include "platform/ui/Services.h"

#include <QDate>

using namespace platform::ui;
namespace mainwindow {

DateEditionHisto::DateEditionHisto()
    : Form(QStringLiteral("DateEditionHisto"), QStringLiteral("Dâte de début d'édition de l'Historique"), 3855, 2700) {
    build({{lblDu, "lblDu", QStringLiteral("Date de Début d'édition :"), 960, 360, 2400, 255},
           {DDebutPer, "DDebutPer", QString(), 1320, 720, 1215, 285},
           {btn_ok, "btn_ok", QStringLiteral("OK"), 840, 1440, 735, 975},
           {btn_anul, "btn_anul", QStringLiteral("Annuler"), 2280, 1440, 855, 975}});
    setBackColor(0x00C000);
    lblDu->setBackStyle(0);
    lblDu->setForeColor(0x800000);
    lblDu->setFontBold(true);
    DDebutPer->setMask(QStringLiteral("##/##/####"));
    DDebutPer->setPromptChar(QStringLiteral("_"));
    connect(DDebutPer, &Control::lostFocus, this, &DateEditionHisto::DDebutPer_LostFocus);
    connect(DDebutPer, &Control::keyPress, this, [this](int& key) {
        if (key != 13) return;
        // The key arrives by reference: clearing it marks Enter as consumed before the OK path
        // runs.
        key = 0;
        common::ExecuteSansArret([this] { BTN_OK_Click(); });
    });
    connect(btn_ok, &Control::click, this, [this] { common::ExecuteSansArret([this] { BTN_OK_Click(); }); });
    connect(btn_anul, &Control::click, this, [this] { unload(); });
}

void DateEditionHisto::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg"));
}

void DateEditionHisto::DDebutPer_LostFocus() {
    const QString t = DDebutPer->text();
    // The first six characters are the day, the month and their slashes: in 2024, "15/03/20__"
    // becomes "15/03/2024". An untouched box becomes "__/__/2024", which OK still refuses.
    if (t.endsWith(QLatin1Char('_')))
        DDebutPer->setText(t.left(6) + services().now().toString(QStringLiteral("dd/MM/yyyy")).right(4));
}

void DateEditionHisto::BTN_OK_Click() {
    const QString saisie = DDebutPer->text();
    // The parse checks the calendar as well as the shape, so 31/02/2024 is refused too.
    if (!QDate::fromString(saisie, QStringLiteral("dd/MM/yyyy")).isValid()) {
        services().msgBox(QStringLiteral("Erreur de saisie de la Date !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur"));
        DDebutPer->setFocus();
        return;
    }
    const bool montants = services().msgBox(QStringLiteral("Voulez vous imprimer les montants ?"), vbYesNo,
                                            QStringLiteral("Impression")) == vbYes;
    common::ImprimeHistorique(montants, saisie);
    // Reached only when printing returns normally; an exception from it leaves the window open.
    unload();
}

}  // namespace mainwindow
