/*
 * Runs the choice of a quote number as a modal exchange: ChoisitNumero lends the form the address
 * of a local optional, shows it, and returns what the handlers left there. Loading fills the combo
 * from the tables. An accepted text is copied through that pointer before the form unloads, while
 * a cancel resets it.
 */
#include "quotes/Fnumdev.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"
#include "quotes/Devis.h"

#include <QPointer>

using namespace platform::ui;

namespace quotes {

using common::EtatChemins;
using common::EtatFenetre;

Fnumdev::Fnumdev() : Form(QStringLiteral("Fnumdev"), QStringLiteral("DEVIS"), 4200, 1900) {
    build({{Label1, "Label1", QStringLiteral("Sélectionnez le n° de Devis :"), 240, 240, 3700, 285},
           {nodevis, "nodevis", QString(), 240, 600, 1500, 315},
           {BTN_OK, "BTN_OK", QStringLiteral("OK"), 1900, 1080, 1000, 495},
           {btn_annu, "btn_annu", QStringLiteral("Annuler"), 3000, 1080, 1000, 495}});
    // Style 0 lets the user type as well as pick, which is why BTN_OK_Click checks the text
    // against the list.
    nodevis->setStyle(0);
    BTN_OK->setToolTipText(QStringLiteral("Valider"));
    btn_annu->setToolTipText(QStringLiteral("Annuler"));
    setBackColor(0x00C000);
    connect(BTN_OK, &Control::click, this, &Fnumdev::BTN_OK_Click);
    connect(btn_annu, &Control::click, this, &Fnumdev::btn_annu_Click);
    connect(nodevis, &Control::keyUp, this, [this](int& key, int) {
        if (key == 13) BTN_OK_Click();
    });
}

void Fnumdev::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\devis.jpg"));
    nodevis->clear();
    // The combo is emptied beforehand, so a read that fails leaves no entries of another patient.
    // With no patient open, number 0 is asked for.
    common::ExecuteSansArret([this] {
        const NumerosDevis n = LitNumerosDevis(common::NumeroOu(common::NumeroPatientEnCours(), 0));
        for (const QString& e : n.liste) nodevis->addItem(e);
        nodevis->setText(n.proposition);
    });
}

void Fnumdev::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

void Fnumdev::BTN_OK_Click() {
    QStringList liste;
    for (int i = 0; i < nodevis->listCount(); ++i) liste << nodevis->list(i);
    const QString t = nodevis->text();
    // A refused text leaves the dialog open with an empty box, and choix_ untouched.
    if (!NumeroDevisAccepte(t, liste)) {
        services().msgBox(QStringLiteral("Vous devez sélectionner un numéro de devis dans la liste !"),
                          vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        nodevis->setText(QString());
        nodevis->setFocus();
        return;
    }
    if (choix_) *choix_ = t;
    unload();
}

void Fnumdev::btn_annu_Click() {
    if (choix_) choix_->reset();
    unload();
}

void Fnumdev::onQueryUnload(int& /*cancel*/, int unloadMode) {
    // Closing by the frame is a cancel: no quote opens on an empty number.
    if (unloadMode == vbFormControlMenu && choix_) choix_->reset();
}

std::optional<QString> Fnumdev::ChoisitNumero() {
    std::optional<QString> choix;
    // The guarded pointer turns null if the form is destroyed while modal. If it survives, choix_
    // is cleared before the unload, because it points at a local that dies on return.
    QPointer<Fnumdev> f = &form<Fnumdev>();
    f->choix_ = &choix;
    f->show(vbModal);
    if (f) {
        f->choix_ = nullptr;
        forms().unload<Fnumdev>();
    }
    return choix;
}

}  // namespace quotes
