/*
 * Asks which kind of hours an appointment belongs to and returns the answer through a shared
 * result. ouvre prepares that result and the caller keeps it; BtnOK_Click fills it in before the
 * form unloads.
 */
#include "appointments/dialogues/FrmQuelHoraire.h"

#include "appointments/dialogues/StyleBoite.h"
#include "common/donnees/ErreurBase.h"

using namespace platform::ui;

namespace appointments {

FrmQuelHoraire::FrmQuelHoraire()
    : Form(QStringLiteral("FrmQuelHoraire"), QStringLiteral(" Choix de l'horaire"), 4215, 2310) {
    build({{Label1, "Label1", QStringLiteral("Voulez-vous que le rendez-vous soit :"), 120, 120, 3975, 255},
           {Frame1, "Frame1", QString(), 120, 420, 3975, 1095},
           {Option1, "Option1", QStringLiteral("Professionnel"), 240, 240, 3000, 300, "Frame1"},
           {Option2, "Option2", QStringLiteral("Extra-professionnel"), 240, 600, 3000, 300, "Frame1"},
           {BtnOK, "BtnOK", QStringLiteral("OK"), 1200, 1680, 1335, 435},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 2760, 1680, 1335, 435}});
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    carnet::StyleBoite(*this);
    connect(BtnOK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BtnOK_Click(); }); });
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
}

std::shared_ptr<const FrmQuelHoraire::Resultat> FrmQuelHoraire::ouvre(const QWidget* proprietaire) {
    // Each opening gets its own result, so an earlier caller's answer is not overwritten.
    resultat_ = std::make_shared<Resultat>();
    // Preselected so that OK always has a choice to read.
    Option1->setValue(true);
    carnet::CentreSur(*this, proprietaire);
    return resultat_;
}

void FrmQuelHoraire::BtnOK_Click() {
    if (Option1->value())
        resultat_->horaire = carnet::Horaire::Professionnel;
    else if (Option2->value())
        resultat_->horaire = carnet::Horaire::ExtraProfessionnel;
    // Tells OK from a cancel: horaire alone cannot, because it already holds Professionnel by
    // default.
    resultat_->ok = true;
    unload();
}

}  // namespace appointments
