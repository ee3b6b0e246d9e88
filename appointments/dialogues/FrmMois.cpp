#include "appointments/dialogues/FrmMois.h"

#include "appointments/dialogues/StyleBoite.h"
#include "common/donnees/ErreurBase.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace appointments {

FrmMois::FrmMois() : Form(QStringLiteral("FrmMois"), QStringLiteral(" Séléction par Mois"), 4500, 2430) {
    build({{MonthView1, "MonthView1", QString(), 0, 0, 2955, 2370},
           {BtnNow, "BtnNow", QStringLiteral("Aujourd'hui"), 3060, 120, 1335, 375},
           {Label1, "Label1", QStringLiteral("Choisir un jour dans le mois..."), 3060, 600, 1335, 735},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 3060, 1440, 1335, 375},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 3060, 1920, 1335, 375}});
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    carnet::StyleBoite(*this);
    connect(BtnNow, &Control::click, this, [this] { BtnNow_Click(); });
    connect(BtnOK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BtnOK_Click(); }); });
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
    connect(MonthView1, &MonthView::dateDblClick, this,
            [this](const QDate& d) { common::ExecuteSansArret([this, d] { MonthView1_DateDblClick(d); }); });
}

std::shared_ptr<const std::optional<QDate>> FrmMois::ouvre(const QDate& jour, const QWidget* proprietaire) {
    choisi_ = std::make_shared<std::optional<QDate>>();
    MonthView1->setValue(jour.isValid() ? jour : services().now().date());
    carnet::CentreSur(*this, proprietaire);
    return choisi_;
}

void FrmMois::BtnNow_Click() { MonthView1->setValue(services().now().date()); }

void FrmMois::BtnOK_Click() {
    *choisi_ = MonthView1->value();
    unload();
}

void FrmMois::MonthView1_DateDblClick(const QDate& d) {
    MonthView1->setValue(d);
    BtnOK_Click();
}

}  // namespace appointments
