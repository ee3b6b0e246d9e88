#pragma once
// FrmMois, the month picker of the main window's "Mois" button: a month calendar on the current
// day; OK (or a double click on a day) makes the day picked the current day and redraws the week
// or the day view that is shown; "Aujourd'hui" only moves the calendar; "Annuler" changes nothing.
// The book opens it on its current day and takes back the day picked.
#include "appointments/dialogues/CalendrierMois.h"

#include <memory>
#include <optional>

namespace appointments {

class FrmMois : public CalendrierMois {
    Q_OBJECT
public:
    FrmMois();


    void BtnOK_Click();
    void MonthView1_DateDblClick(const QDate& d);
    // On day `jour`, centred on `proprietaire`; the result holds the day picked by OK.
    std::shared_ptr<const std::optional<QDate>> ouvre(const QDate& jour, const QWidget* proprietaire);

private:
    std::shared_ptr<std::optional<QDate>> choisi_ = std::make_shared<std::optional<QDate>>();
};

}  // namespace appointments
