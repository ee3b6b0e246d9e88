// What the patient-number check compiles. Every line marked "refused" makes a patient number from a
// number parsed another way than by the one reading, and must be an error; every other line must
// compile: the numbers the readings give (typed, stored, a patient's row) go wherever a patient number
// is written and read as plain numbers, and the compiler and its flags work, so that the errors found
// are the type's refusals.
#include "appointments/Creneaux.h"
#include "appointments/RendezVous.h"
#include "appointments/Selection.h"
#include "common/programme/PatientOuvert.h"

#include <cstdlib>
#include <string>

namespace carnet = appointments::carnet;

long long tape(const QString& texte) {
    carnet::NouveauRDV r;
    r.NumPatient = common::LitNumeroPatient(texte);
    return common::NumeroOu(r.NumPatient, 0);
}

bool stocke(const platform::Variant& valeur) {
    const std::optional<common::NumeroPatient> n = common::LitNumeroPatient(valeur);
    return n && *n != 0 && carnet::EcritPatientRendu(*n);
}

long long lu(const common::PatientLu& patient) {
    carnet::PatientTransmis t{patient.numero(), patient.nom(), patient.prenom()};
    carnet::ModifRDV m;
    m.NumPatient = t.Num;
    const long long valeur = *m.NumPatient;
    return valeur + m.NumPatient->valeur() + (m.NumPatient == t.Num ? 1 : 0);
}

void fabrique(const QString& texte, const std::string& s, const char* c) {
    common::NumeroPatient direct(12);  // refused
    common::NumeroPatient accolade{12};  // refused
    const auto converti = static_cast<common::NumeroPatient>(12LL);  // refused
    std::optional<common::NumeroPatient> stoll = std::stoll(s);  // refused
    carnet::NouveauRDV r;
    r.NumPatient = texte.toLongLong();  // refused
    carnet::ModifRDV m;
    m.NumPatient = std::optional<long long>(std::atoll(c));  // refused
    carnet::EcritPatientRendu(std::atoll(c));  // refused
    carnet::PatientTransmis t{texte.toInt(), QString(), QString()};  // refused
    const auto libre = carnet::SelectionLibre(QDate(), QTime(), QTime(), QString(), 0, 1, 5LL);  // refused
    (void)libre;
    (void)converti;
}
