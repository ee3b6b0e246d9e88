#pragma once
// FrmJourMois, the postpone calendar of the patient menu's "Re&porter" command, which the book
// keeps hidden and disabled: a month calendar on today; "Aujourd'hui" shows today again, "Annuler"
// closes, OK does nothing (postponing an appointment is not offered).
#include "appointments/dialogues/CalendrierMois.h"

namespace appointments {

class FrmJourMois : public CalendrierMois {
    Q_OBJECT
public:
    FrmJourMois();


    // Centred on `proprietaire`.
    void ouvre(const QWidget* proprietaire);

protected:
    void onLoad() override;
};

}  // namespace appointments
