#include "ortho/OuvreFiches.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/PatientOuvert.h"
#include "ortho/ExamClinique.h"
#include "ortho/FichePatientAnnexe.h"
#include "platform/ui/FormRegistry.h"

namespace ortho {

using namespace platform::ui;

namespace {

// A fresh window for the current patient, shown modally once its row was read.
template <class Fenetre>
void montreFiche() {
    bool patient = false;
    common::ExecuteSansArret([&] { patient = common::PatientOuvertOuMessage().has_value(); });
    if (!patient) return;
    forms().unload<Fenetre>();
    Fenetre& f = form<Fenetre>();
    if (!f.charge()) {
        f.unload();
        return;
    }
    f.show(vbModal);
    forms().unload<Fenetre>();
}

}  // namespace

void OuvreExamenClinique() { montreFiche<ExamClinique>(); }

void OuvreFichePatientAnnexe() { montreFiche<FichePatientAnnexe>(); }

}  // namespace ortho
