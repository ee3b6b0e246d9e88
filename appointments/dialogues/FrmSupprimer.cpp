/*
 * Asks for confirmation before an appointment is deleted, and reports back through a flag shared
 * with the caller. The opening creates the flag as false and returns a read-only pointer to it;
 * the OK handler sets it through its own pointer to the same value. The caller can therefore read
 * the outcome even after the dialog is gone.
 */
#include "appointments/dialogues/FrmSupprimer.h"

#include "appointments/Creneaux.h"
#include "appointments/dialogues/StyleBoite.h"
#include "common/donnees/ErreurBase.h"
#include "platform/ui/Services.h"

#include <QLocale>

using namespace platform::ui;

namespace appointments {

FrmSupprimer::FrmSupprimer() : Form(QStringLiteral("FrmSupprimer"), QStringLiteral(" Supprimer"), 4935, 3330) {
    build(
        {{Label1, "Label1", QStringLiteral("Êtes-vous sûr de vouloir supprimer le rendez-vous :"), 120, 120, 4695, 255},
         {LblNom, "LblNom", QString(), 240, 480, 4575, 255},
         {LblPrenom, "LblPrenom", QString(), 240, 780, 4575, 255},
         {Frame1, "Frame1", QStringLiteral("Horaire"), 120, 1140, 4695, 1215},
         {LblDe, "LblDe", QStringLiteral("De : "), 120, 330, 495, 255, "Frame1"},
         {LblHeureDebut, "LblHeureDebut", QString(), 660, 330, 735, 255, "Frame1"},
         {LblA, "LblA", QStringLiteral("à"), 1500, 330, 255, 255, "Frame1"},
         {LblHeureFin, "LblHeureFin", QString(), 1860, 330, 735, 255, "Frame1"},
         {LblLe, "LblLe", QStringLiteral("Le : "), 120, 750, 495, 255, "Frame1"},
         {LblJour, "LblJour", QString(), 660, 750, 3855, 255, "Frame1"},
         {BtnOK, "BtnOK", QStringLiteral("OK"), 1800, 2580, 1335, 435},
         {BtnAnnuler, "BtnAnnuler", QStringLiteral("Annuler"), 3360, 2580, 1335, 435}});
    BtnOK->setDefault(true);
    BtnAnnuler->setCancel(true);
    carnet::StyleBoite(*this);
    // If the deletion throws, the rest of BtnOK_Click is skipped: the flag stays false and the
    // dialog is not unloaded.
    connect(BtnOK, &Control::click, this, [this] { common::ExecuteSansArret([this] { BtnOK_Click(); }); });
    connect(BtnAnnuler, &Control::click, this, [this] { unload(); });
}

std::shared_ptr<const bool> FrmSupprimer::ouvre(const carnet::RendezVous& s, const QWidget* proprietaire) {
    // A new flag for each opening, so a pointer still held from an earlier one keeps its own
    // answer.
    redessine_ = std::make_shared<bool>(false);
    refRDV_ = s.RefRDV;
    // The appointment as its row holds it (its own day and times), whatever day the book shows; as the
    // book had it when the row is gone.
    carnet::RendezVous r = s;
    // Without a key there is no row to read. If the reading throws, `r` has not been assigned and
    // still holds the caller's values.
    if (refRDV_)
        common::ExecuteSansArret([&] {
            if (const auto lu = carnet::LitRDV(*refRDV_)) r = *lu;
        });
    LblNom->setCaption(QStringLiteral("Nom : ") + r.Nom);
    LblPrenom->setCaption(QStringLiteral("Prénom : ") + r.Prenom);
    LblHeureDebut->setCaption(r.HeureDebut.toString(QStringLiteral("hh:mm")));
    LblHeureFin->setCaption(r.HeureFin.toString(QStringLiteral("hh:mm")));
    // The locale is fixed, so day and month names come out in French whatever the workstation's
    // settings.
    LblJour->setCaption(
        QLocale(QLocale::French, QLocale::France).toString(r.Date1, QStringLiteral("dddd dd MMM yyyy")));
    // With a null `proprietaire`, CentreSur leaves the dialog where it is.
    carnet::CentreSur(*this, proprietaire);
    return redessine_;
}

void FrmSupprimer::BtnOK_Click() {
    // The test of the key comes first, so SupprimeRDV is never called without one. Both failures
    // only show the message and go on: the caller's view still shows an appointment that is gone
    // and needs the redraw as much as after a deletion.
    if (!refRDV_ || !carnet::SupprimeRDV(*refRDV_))
        services().msgBox(QStringLiteral("Ce rendez-vous n'existe plus !"), vbOKOnly,
                          QStringLiteral("Rendez-vous déjà supprimé"));
    *redessine_ = true;
    unload();
}

}  // namespace appointments
