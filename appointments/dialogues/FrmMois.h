#pragma once
// FrmMois, the month picker of the main window's "Mois" button: a month calendar on the current
// day; OK (or a double click on a day) makes the day picked the current day and redraws the week
// or the day view that is shown; "Aujourd'hui" only moves the calendar; "Annuler" changes nothing.
// The book opens it on its current day and takes back the day picked.
#include "platform/ui/Controls.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>

namespace appointments {

class FrmMois : public platform::ui::Form {
    Q_OBJECT
public:
    FrmMois();

    platform::ui::MonthView* MonthView1{};
    platform::ui::CommandButton* BtnNow{};
    platform::ui::Label* Label1{};
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::CommandButton* BtnOK{};

    void BtnNow_Click();
    void BtnOK_Click();
    void MonthView1_DateDblClick(const QDate& d);
    // On day `jour`, centred on `proprietaire`; the result holds the day picked by OK.
    std::shared_ptr<const std::optional<QDate>> ouvre(const QDate& jour, const QWidget* proprietaire);

private:
    std::shared_ptr<std::optional<QDate>> choisi_ = std::make_shared<std::optional<QDate>>();
};

}  // namespace appointments
