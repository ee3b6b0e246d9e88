/*
 * Hands a typed description back to its caller through a shared string. The constructor lays out
 * the controls and wires the buttons; ouvre() then makes a new string, keeps one pointer to it and
 * returns a read-only one. The OK handler fills that same string, so the caller reads the result
 * from the pointer it already holds.
 */
#include "appointments/CodesRapidesDescription.h"

#include "appointments/dialogues/StyleBoite.h"

using namespace platform::ui;

namespace appointments {

CodesRapidesDescription::CodesRapidesDescription()
    : Form(QStringLiteral("CodesRapidesDescription"), QStringLiteral("Sasise de la description du Rendez-Vous"), 6135,
           3915) {
    build({{Label7, "Label7", QStringLiteral("Description : "), 120, 180, 1095, 255},
           {LaDescription, "LaDescription", QString(), 1260, 120, 4740, 315},
           {CodesRapides, "CodesRapides", 0, QString(), 120, 600, 1395, 375},
           {BtnOK, "BtnOK", QStringLiteral("&OK"), 2880, 3360, 1455, 405},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 4545, 3360, 1455, 405}});
    // Six rows of four, numbered row by row from the top left.
    for (int i = 1; i < 24; ++i) {
        // Element 0 comes from build(), so loading starts at 1. Button 5 lands in column 1, row 1:
        // left 1605, top 1050.
        CommandButton* b = CodesRapides.load(i);
        b->move(120 + (i % 4) * 1485, 600 + (i / 4) * 450, 1395, 375);
        b->setVisible(true);
    }
    BtnOK->setToolTipText(QStringLiteral("Ajouter le rendez-vous à la table"));
    BtnAnnuler->setCancel(true);
    carnet::StyleBoite(*this);
    connect(BtnOK, &Control::click, this, [this] {
        *choisie_ = LaDescription->text();
        unload();
    });
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
}

std::shared_ptr<const QString> CodesRapidesDescription::ouvre(const QWidget* proprietaire) {
    // A new string per opening starts empty and leaves the text held by an earlier caller
    // untouched.
    choisie_ = std::make_shared<QString>();
    carnet::CentreSur(*this, proprietaire);
    return choisie_;
}

}  // namespace appointments
