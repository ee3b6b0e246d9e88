#pragma once
// The edit dialog: the appointment dialog in its edit mode (see FrmRendezVous.h).
#include "appointments/dialogues/FrmRendezVous.h"

namespace appointments {

class FrmEditer : public FrmRendezVous {
public:
    FrmEditer() : FrmRendezVous(QStringLiteral("FrmEditer"), ModeRDV::Edition) {}
};

}  // namespace appointments
