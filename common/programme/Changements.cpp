#include "common/programme/Changements.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace common {

namespace {

// The observers alive, in the order they came.
std::vector<ObservateurChangements*>& observateurs() {
    static std::vector<ObservateurChangements*> v;  // sans remise : each observer leaves it as it ends
    return v;
}

// The units of work open on this thread and what waits for the last of them.
struct Retenue {
    int unitesOuvertes = 0;
    std::vector<std::pair<NumeroPatient, Changement>> enAttente;
};
thread_local Retenue retenue;  // sans remise : emptied as the last unit of the thread ends

}  // namespace

ObservateurChangements::ObservateurChangements(std::function<void(Changement)> suit) : suit_(std::move(suit)) {
    observateurs().push_back(this);
}

ObservateurChangements::~ObservateurChangements() {
    auto& v = observateurs();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AnnonceChangement(NumeroPatient patient, Changement quoi) {
    if (retenue.unitesOuvertes > 0) {
        const std::pair<NumeroPatient, Changement> c{patient, quoi};
        if (std::find(retenue.enAttente.begin(), retenue.enAttente.end(), c) == retenue.enAttente.end())
            retenue.enAttente.push_back(c);
        return;
    }
    if (NumeroPatientEnCours() != patient) return;
    // A copy: an observer may come or go while the others follow (a window closed by its redraw).
    const std::vector<ObservateurChangements*> v = observateurs();
    for (ObservateurChangements* o : v)
        if (std::find(observateurs().begin(), observateurs().end(), o) != observateurs().end()) o->suit_(quoi);
}

namespace {
// The last unit ended: what waited is announced, in the order it was said.
void annonceRetenues() {
    if (retenue.unitesOuvertes > 0) return;
    const auto enAttente = std::exchange(retenue.enAttente, {});
    for (const auto& [patient, quoi] : enAttente) AnnonceChangement(patient, quoi);
}
}  // namespace

AnnoncesRetenues::AnnoncesRetenues() : exceptions_(std::uncaught_exceptions()) { ++retenue.unitesOuvertes; }

void AnnoncesRetenues::libere() {
    if (!retient_) return;
    retient_ = false;
    --retenue.unitesOuvertes;
    annonceRetenues();
}

AnnoncesRetenues::~AnnoncesRetenues() {
    if (!retient_) return;
    --retenue.unitesOuvertes;
    // Ended by an exception: the write failed, and nothing it said stands.
    if (std::uncaught_exceptions() > exceptions_) {
        if (retenue.unitesOuvertes == 0) retenue.enAttente.clear();
        return;
    }
    annonceRetenues();
}

}  // namespace common
