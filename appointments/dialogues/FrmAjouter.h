#pragma once
// The add dialog: the appointment dialog in its add mode (see FrmRendezVous.h).
#include "appointments/dialogues/FrmRendezVous.h"

namespace appointments {

class FrmAjouter : public FrmRendezVous {
public:
    FrmAjouter() : FrmRendezVous(QStringLiteral("FrmAjouter"), ModeRDV::Ajout) {}
};

}  // namespace appointments
