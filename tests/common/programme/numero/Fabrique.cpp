// What the patient-number check compiles. Every line marked "refused" makes a patient number from a
// number parsed another way than by the one reading, and must be an error; every other line must
// compile: the numbers the readings give (typed, stored, a patient's row, the session's) go wherever a
// patient number is written and read as plain numbers, and the compiler and its flags work, so that
// the errors found are the type's refusals.
#include "acts/ActesSoins.h"
#include "acts/Commentaires.h"
#include "acts/reglements/Reglements.h"
#include "appointments/Creneaux.h"
#include "appointments/RendezVous.h"
#include "appointments/Selection.h"
#include "claims/socle/ValidationActes.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/PatientOuvert.h"
#include "followup/Impayes.h"
#include "ortho/DemandesEntente.h"
#include "prescriptions/LignesPrescription.h"
#include "quotes/Devis.h"

#include <cstdlib>
#include <string>

namespace carnet = appointments::carnet;

long long tape(const QString& texte) {
    carnet::RendezVous r;
    r.NumPatient = common::LitNumeroPatient(texte);
    return common::NumeroOu(r.NumPatient, 0);
}

bool stocke(const platform::Variant& valeur) {
    const std::optional<common::NumeroPatient> n = common::LitNumeroPatient(valeur);
    return n && *n != 0 && carnet::EcritPatientRendu(*n);
}

long long lu(const common::PatientLu& patient) {
    carnet::PatientTransmis t{patient.numero(), patient.nom(), patient.prenom()};
    carnet::RendezVous m;
    m.NumPatient = t.Num;
    const long long valeur = *m.NumPatient;
    return valeur + m.NumPatient->valeur() + (m.NumPatient == t.Num ? 1 : 0);
}

// The main window's door takes the numbers a row, the session or a typed text gave.
void porte(common::FenetrePrincipaleInterface& f, const common::PatientLu& patient, const QString& texte) {
    f.ChangePatientEnCours(patient.numero());
    f.RendPatientEnCours(patient.numero(), common::VarianteIndicateurs::Complete);
    f.LanceCarnetRDVPour(common::LitNumeroPatient(texte));
    f.LanceCarnetRDVPour(common::NumeroPatientEnCours());
    if (const auto n = common::LitNumeroPatient(texte)) f.RetientPatient(*n);
    f.VisualiserFSEPatient(common::session().patient.numero(), QString());
    if (const auto n = common::PatientOuvertOuMessage()) (void)common::LitPatientLu(*n);
}

// The writes that name a patient take the session's number, or one read from a row.
void ecritures(const platform::Variant& stocke) {
    const common::NumeroPatient enCours = common::NumeroPatientPourEcrire();
    acts::ActeSaisi a;
    a.patient = common::NumeroPatientEnCours();
    acts::EnregistreNouveauCommentaire({}, enCours);
    const acts::PatientReglement p{common::LitNumeroPatient(stocke), QString(), QString()};
    prescriptions::EnregistreNouvelleLignePrescription({}, enCours, QString());
    quotes::AjouteLigneDevis(enCours, 1, {}, QString());
    claims::EnregistreValidationFeuille(enCours, {});
    ortho::ClotureDemandesEntente(enCours, true);
    followup::ChangeNumRelance(enCours, 1);
    common::MarqueActeFait(1, enCours, true, QString());
    common::UnitePatient u({}, common::LitNumeroPatient(stocke));
    (void)p;
}

void fabrique(const QString& texte, const std::string& s, const char* c) {
    common::NumeroPatient direct(12);  // refused
    common::NumeroPatient accolade{12};  // refused
    const auto converti = static_cast<common::NumeroPatient>(12LL);  // refused
    std::optional<common::NumeroPatient> stoll = std::stoll(s);  // refused
    carnet::RendezVous r;
    r.NumPatient = texte.toLongLong();  // refused
    carnet::RendezVous m;
    m.NumPatient = std::optional<long long>(std::atoll(c));  // refused
    carnet::EcritPatientRendu(std::atoll(c));  // refused
    carnet::PatientTransmis t{texte.toInt(), QString(), QString()};  // refused
    const auto libre = carnet::SelectionLibre(QDate(), QTime(), QTime(), QString(), 0, 5LL);  // refused
    (void)libre;
    (void)converti;
}

// A number parsed a second way reaches no door of the main window, no reading of a patient's row and no
// write that names a patient.
void secondeLecture(common::FenetrePrincipaleInterface& f, const QString& texte, const char* c) {
    const long long n = texte.toLongLong();
    f.ChangePatientEnCours(n);  // refused
    f.RendPatientEnCours(std::atoll(c), common::VarianteIndicateurs::Complete);  // refused
    f.LanceCarnetRDVPour(std::optional<long long>(n));  // refused
    f.RetientPatient(texte.toInt());  // refused
    f.VisualiserFSEPatient(std::optional<long long>(n), QString());  // refused
    (void)common::LitPatientLu(n);  // refused
    const std::optional<common::NumeroPatient> enCours = common::session().patient.numero().value_or(n);  // refused
    const common::NumeroPatient ouvert = common::PatientOuvert().value_or(0);  // refused
    acts::ActeSaisi a;
    a.patient = n;  // refused
    acts::EnregistreNouveauCommentaire({}, n);  // refused
    const acts::PatientReglement p{n, QString(), QString()};  // refused
    prescriptions::EnregistreNouvelleLignePrescription({}, n, QString());  // refused
    quotes::AjouteLigneDevis(n, 1, {}, QString());  // refused
    claims::EnregistreValidationFeuille(std::atoll(c), {});  // refused
    ortho::ClotureDemandesEntente(n, true);  // refused
    followup::ChangeNumRelance(texte.toLong(), 1);  // refused
    common::MarqueActeFait(1, n, true, QString());  // refused
    common::UnitePatient u({}, n);  // refused
    (void)enCours;
    (void)ouvert;
    (void)p;
}
