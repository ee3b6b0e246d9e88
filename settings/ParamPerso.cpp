/*
 * Lays out the thirty letterhead boxes, loads them for the current practitioner and saves them
 * against the state last read. ChargeLignes keeps lues_ and the boxes in step, and cmdOK_Click
 * passes that same lues_ back so a change made elsewhere can be detected. Without a practitioner
 * number nothing is loaded and OK does nothing.
 */
#include "settings/ParamPerso.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/Services.h"
#include "settings/LignesEntete.h"

using namespace platform::ui;

namespace settings {

using common::EtatFenetre;

namespace {
// Two columns of fifteen lines.
constexpr int kHautEntete = 600;
// With boxes 315 tall this leaves 45 between rows. The fifteenth starts at 600 + 14 * 360 = 5640
// and ends at 5955, above the buttons at 6120.
constexpr int kPasEntete = 360;
// The boxes of the first column end at 120 + 900 + 4680 = 5700, short of the second column.
constexpr int kColonnes[2] = {120, 5880};
}  // namespace

ParamPerso::ParamPerso()
    : Form(QStringLiteral("ParamPerso"), QStringLiteral("Paramétrage Praticiens (Personalisé)"), 11640, 6900) {
    build({{lblCodePrat, "lblCodePrat", QStringLiteral("Code Praticien"), 120, 180, 1400, 255},
           {ParamPerscodeprat, "ParamPerscodeprat", QString(), 1560, 180, 600, 255}});
    ParamPerscodeprat->setForeColor(0x00FF0000);
    for (int k = 1; k <= NbLignesEntete; ++k) {
        const int x = kColonnes[(k - 1) / 15];
        const int y = kHautEntete + ((k - 1) % 15) * kPasEntete;
        build({{lblLigne, "lblLigne", k, QStringLiteral("Ligne%1").arg(k), x, y + 30, 840, 255},
               {LGParam, "LGParam", k, QString(), x + 900, y, 4680, 315}});
    }
    build({{cmdOK, "cmdOK", QStringLiteral("OK"), 7920, 6120, 1680, 495},
           {cmdRetourHisto, "cmdRetourHisto", QStringLiteral("Annuler"), 9780, 6120, 1680, 495}});
    cmdRetourHisto->setCancel(true);
    setFixedSize(size());
    connect(cmdOK, &Control::click, this, [this] { cmdOK_Click(); });
    connect(cmdRetourHisto, &Control::click, this, [this] { cmdRetourHisto_Click(); });
}

void ParamPerso::onLoad() {
    const QString code = common::CodePratEnCours();
    ParamPerscodeprat->setCaption(code);
    praticien_ = NumeroPraticien(code);
    if (!praticien_) return;
    try {
        ChargeLignes();
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les lignes d'entête ne peuvent pas être lues :\n") + e.description(),
                          vbCritical, QStringLiteral("Erreur Bases de données"));
    }
}

void ParamPerso::ChargeLignes() {
    // Replaced together with the boxes, because the next save is judged against it. The list must
    // hold NbLignesEntete entries, the box k showing entry k - 1.
    lues_ = LitLignesEnteteAModifier(*praticien_);
    for (int k = 1; k <= NbLignesEntete; ++k) LGParam(k)->setText(lues_.lignes().at(k - 1));
}

void ParamPerso::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

void ParamPerso::cmdOK_Click() {
    if (!praticien_) return;
    QStringList lignes;
    for (int k = 1; k <= NbLignesEntete; ++k) lignes << LGParam(k)->text();
    try {
        if (EnregistreLignesEntete(lues_, lignes) == common::EtatLigneLue::LigneChangeeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("L'entête de ce praticien a été modifiée"));
            // Replaces the typed text and renews lues_, so a further OK is compared with the lines
            // now stored. A failure of this reading reaches the catch below, whose message still
            // holds since nothing was saved.
            ChargeLignes();
            return;
        }
    } catch (const platform::db::DbError& e) {
        services().msgBox(
            QStringLiteral("Les lignes d'entête n'ont pas été enregistrées : les précédentes restent.\n") +
                e.description(),
            vbCritical, QStringLiteral("Erreur Bases de données"));
        return;
    }
    unload();
}

void ParamPerso::cmdRetourHisto_Click() { unload(); }

void OuvreParamPerso() {
    // A code made only of spaces counts as no practitioner.
    if (common::CodePratEnCours().trimmed().isEmpty()) return;
    form<ParamPerso>().show(vbModal);
}

}  // namespace settings
