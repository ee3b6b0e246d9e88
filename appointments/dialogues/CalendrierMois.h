#pragma once
// The month calendar that FrmMois and FrmJourMois both are: a month view, "Aujourd'hui" (which shows
// today in it), a caption, "Annuler" (which closes) and OK (the default button, which each window
// wires for itself), in the book's box style. Never shown on its own.
#include "platform/ui/Controls.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/Form.h"

namespace appointments {

class CalendrierMois : public platform::ui::Form {
    Q_OBJECT
public:
    platform::ui::MonthView* MonthView1{};
    platform::ui::CommandButton* BtnNow{};
    platform::ui::Label* Label1{};
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::CommandButton* BtnOK{};

protected:
    CalendrierMois(const QString& nom, const QString& titre);
};

}  // namespace appointments
