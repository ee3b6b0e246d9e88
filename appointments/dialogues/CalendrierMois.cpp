/*
 * Lays out the month calendar once for the windows that derive from it and wires what they share:
 * today's button moves the month view and the cancel button closes. The OK click is left
 * unconnected here, so a derived window must connect it.
 */
#include "appointments/dialogues/CalendrierMois.h"

#include "appointments/dialogues/StyleBoite.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

CalendrierMois::CalendrierMois(const QString& nom, const QString& titre) : Form(nom, titre, 4500, 2430) {
    build({{MonthView1, "MonthView1", QString(), 0, 0, 2955, 2370},
           {BtnNow, "BtnNow", QStringLiteral("Aujourd'hui"), 3060, 120, 1335, 375},
           {Label1, "Label1", QStringLiteral("Choisir un jour dans le mois..."), 3060, 600, 1335, 735},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 3060, 1440, 1335, 375},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 3060, 1920, 1335, 375}});
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    carnet::StyleBoite(*this);
    // The day comes from the services' clock at each click, not at construction.
    connect(BtnNow, &Control::click, this, [this] { MonthView1->setValue(services().now().date()); });
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
}

}  // namespace appointments
