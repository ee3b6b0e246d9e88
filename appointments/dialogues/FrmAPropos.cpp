/*
 * Builds the about box and fills it in two steps: the constructor creates the controls, then
 * ouvre() adds the practitioners' captions before it places the window on its owner. The icon is
 * set apart, in onLoad(), from whatever the application carries at that moment.
 */
#include "appointments/dialogues/FrmAPropos.h"

#include "appointments/dialogues/StyleBoite.h"

#include <QApplication>

using namespace platform::ui;

namespace appointments {

FrmAPropos::FrmAPropos()
    : Form(QStringLiteral("FrmAPropos"), QStringLiteral(" À propos du Carnet de rendez-vous"), 4935, 3015) {
    build({{Frame1, "Frame1", QString(), 120, 60, 4695, 2385},
           {Picture1, "Picture1", QString(), 240, 300, 540, 540, "Frame1"},
           {Label1, "Label1", QStringLiteral("Carnet de rendez-vous Version 6.0"), 960, 240, 3600, 255, "Frame1"},
           {Label2, "Label2", QStringLiteral("Pour Windows "), 960, 540, 3600, 255, "Frame1"},
           {Label3, "Label3", QStringLiteral("Praticiens :"), 120, 900, 4200, 255, "Frame1"},
           {List1, "List1", QString(), 120, 1200, 4440, 1095, "Frame1"},
           {BtnOK, "BtnOK", QStringLiteral("&OK"), 3720, 2535, 1095, 375}});
    Picture1->setBorderStyle(0);
    BtnOK->setDefault(true);
    // The one button is both default and cancel, so Enter and Escape close the box alike.
    BtnOK->setCancel(true);
    carnet::StyleBoite(*this);
    connect(BtnOK, &Control::click, this, [this] { unload(); });
}

void FrmAPropos::onLoad() {
    // The program's icon, when it has one.
    const QIcon icone = QApplication::windowIcon();
    // Without an application icon the picture box simply stays empty.
    if (!icone.isNull()) Picture1->setPicture(icone.pixmap(32, 32).toImage());
}

void FrmAPropos::ouvre(const QStringList& praticiens, const QWidget* proprietaire) {
    for (const QString& p : praticiens) List1->addItem(p);
    carnet::CentreSur(*this, proprietaire);
}

}  // namespace appointments
