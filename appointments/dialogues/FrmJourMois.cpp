#include "appointments/dialogues/FrmJourMois.h"

#include "appointments/dialogues/StyleBoite.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

// OK: nothing to postpone to; the dialog stays open.
FrmJourMois::FrmJourMois() : CalendrierMois(QStringLiteral("FrmJourMois"), QStringLiteral(" Reporter le ...")) {}

void FrmJourMois::onLoad() { MonthView1->setValue(services().now().date()); }

void FrmJourMois::ouvre(const QWidget* proprietaire) { carnet::CentreSur(*this, proprietaire); }

}  // namespace appointments
