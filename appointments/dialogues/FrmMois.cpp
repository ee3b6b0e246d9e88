/*
 * Picks a day on a month calendar and hands it back through a shared optional. ouvre returns that
 * optional still empty, and BtnOK_Click fills it before closing, so a cancel leaves it empty.
 */
#include "appointments/dialogues/FrmMois.h"

#include "appointments/dialogues/StyleBoite.h"
#include "common/donnees/ErreurBase.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

FrmMois::FrmMois() : CalendrierMois(QStringLiteral("FrmMois"), QStringLiteral(" Séléction par Mois")) {
    connect(BtnOK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BtnOK_Click(); }); });
    connect(MonthView1, &MonthView::dateDblClick, this,
            [this](const QDate& d) { common::ExecuteSansArret([this, d] { MonthView1_DateDblClick(d); }); });
}

std::shared_ptr<const std::optional<QDate>> FrmMois::ouvre(const QDate& jour, const QWidget* proprietaire) {
    choisi_ = std::make_shared<std::optional<QDate>>();
    // An invalid day falls back to today.
    MonthView1->setValue(jour.isValid() ? jour : services().now().date());
    carnet::CentreSur(*this, proprietaire);
    return choisi_;
}

void FrmMois::BtnOK_Click() {
    *choisi_ = MonthView1->value();
    unload();
}

void FrmMois::MonthView1_DateDblClick(const QDate& d) {
    // The calendar is moved first because BtnOK_Click reads the day from it.
    MonthView1->setValue(d);
    BtnOK_Click();
}

}  // namespace appointments
