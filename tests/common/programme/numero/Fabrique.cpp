// What the patient-number check compiles. Every line marked "refused" makes a patient number from a
// number parsed another way than by the one reading (or from a value or a text made in the code), drops
// the type, or makes a practitioner's code without its own reading, and must be an error; every other
// line must compile: the numbers the readings give (a row's field, a box, a grid's cell, a patient's row,
// the session's) go wherever a patient number is written, the money writes included, their number comes
// out by name where it is bound or compared, and the compiler and its flags work, so that the errors
// found are the types' refusals.
#include "acts/ActesSoins.h"
#include "acts/Commentaires.h"
#include "acts/reglements/Reglements.h"
#include "appointments/Creneaux.h"
#include "appointments/RendezVous.h"
#include "appointments/Selection.h"
#include "claims/socle/ValidationActes.h"
#include "common/documents/ModeleEnTete.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/CodePraticien.h"
#include "common/regles/Encaissements.h"
#include "common/regles/SoldePatient.h"
#include "followup/Impayes.h"
#include "ortho/DemandesEntente.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "prescriptions/LignesPrescription.h"
#include "quotes/Devis.h"

#include <cstdlib>
#include <string>

namespace carnet = appointments::carnet;

using platform::db::Recordset;
using platform::db::Row;
using platform::ui::FlexGrid;
using platform::ui::Label;
using platform::ui::TextBox;

// The doors: a field of a row as read, a box, a grid's cell.
long long tape(const TextBox& saisie, const Label& affichage, const FlexGrid& grille) {
    carnet::RendezVous r;
    r.NumPatient = common::LitNumeroPatient(saisie);
    r.NumPatient = common::LitNumeroPatient(affichage);
    r.NumPatient = common::LitNumeroPatient(grille, 1, 2);
    return common::NumeroOu(r.NumPatient, 0);
}

bool stocke(const Recordset& rs, const Row& ligne) {
    const std::optional<common::NumeroPatient> n = common::LitNumeroPatient(rs, 0);
    const std::optional<common::NumeroPatient> m = common::LitNumeroPatient(rs, QStringLiteral("NumPatient"));
    const std::optional<common::NumeroPatient> o = common::LitNumeroPatient(ligne, 0);
    return n && n->valeur() != 0 && n == m && m == o && carnet::EcritPatientRendu(*n);
}

long long lu(const common::PatientLu& patient) {
    carnet::PatientTransmis t{patient.numero(), patient.nom(), patient.prenom()};
    carnet::RendezVous m;
    m.NumPatient = t.Num;
    const long long valeur = m.NumPatient->valeur();
    return valeur + (m.NumPatient == t.Num ? 1 : 0) + (*m.NumPatient < t.Num ? 1 : 0);
}

// The main window's door takes the numbers a row, the session or a box gave.
void porte(common::FenetrePrincipaleInterface& f, const common::PatientLu& patient, const TextBox& saisie) {
    f.ChangePatientEnCours(patient.numero());
    f.RendPatientEnCours(patient.numero(), common::VarianteIndicateurs::Complete);
    f.LanceCarnetRDVPour(common::LitNumeroPatient(saisie));
    f.LanceCarnetRDVPour(common::NumeroPatientEnCours());
    if (const auto n = common::LitNumeroPatient(saisie)) f.RetientPatient(*n);
    f.VisualiserFSEPatient(common::session().patient.numero(), QString());
    if (const auto n = common::PatientOuvertOuMessage()) (void)common::LitPatientLu(*n);
}

// The writes that name a patient take the session's number, or one read from a row.
void ecritures(const Recordset& stocke) {
    const common::NumeroPatient enCours = common::NumeroPatientPourEcrire();
    acts::ActeSaisi a;
    a.patient = common::NumeroPatientEnCours();
    acts::EnregistreNouveauCommentaire({}, enCours);
    const acts::PatientReglement p{common::LitNumeroPatient(stocke, 0), QString(), QString()};
    prescriptions::EnregistreNouvelleLignePrescription({}, enCours, QString());
    quotes::AjouteLigneDevis(enCours, 1, {}, QString());
    claims::EnregistreValidationFeuille(enCours, {});
    ortho::ClotureDemandesEntente(enCours, true);
    followup::ChangeNumRelance(enCours, 1);
    common::MarqueActeFait(1, enCours, true, QString());
    common::UnitePatient u({}, common::LitNumeroPatient(stocke, 0));
    (void)p;
}

// The money writes take the number read, and the practitioner's code its own reading gave.
void argent(platform::db::Database& db, const Recordset& rs, const TextBox& code) {
    const auto patient = common::LitNumeroPatient(rs, 0);
    const auto praticien = common::LitCodePraticien(code.text());
    if (!patient || !praticien || patient->valeur() == 0) return;
    (void)common::AjouteAuSolde(db, db, *patient, platform::Currency());
    common::LigneRecette recette(*patient, *praticien);
    common::LigneReglement reglement(recette.numPatient, recette.praticien);
    reglement.numPatient = *patient;
    (void)common::EcritReglement(db, reglement);
    (void)common::LignesEnTete(praticien, 10, common::EchecEnTete::Arrete);
    (void)common::LitCodePraticienExistant(code.text());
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

// The money writes refuse a plain number; the type converts to nothing by itself; a Variant, a text or a
// number made in the code is no door; a practitioner's code is made by its own reading only.
void argentEtConversions(platform::db::Database& db, const common::NumeroPatient numero, const TextBox& saisie,
                         const QString& texte, const platform::Variant& valeur, long long n) {
    const auto code = *common::LitCodePraticien(texte);
    (void)common::AjouteAuSolde(db, db, n, platform::Currency());   // refused
    (void)common::AjouteAuSolde(db, db, 12, platform::Currency());  // refused
    const common::LigneRecette recette(n, code);                    // refused
    common::LigneReglement reglement(numero, code);
    reglement.numPatient = n;                                                                       // refused
    const common::LigneReglement sansPatient;                                                       // refused
    const long long converti = numero;                                                              // refused
    const platform::Variant lie(numero);                                                            // refused
    const bool compare = numero == 12;                                                              // refused
    const std::optional<long long> enCours = common::NumeroPatientEnCours();                        // refused
    (void)common::LitNumeroPatient(platform::Variant(5));                                           // refused
    (void)common::LitNumeroPatient(valeur);                                                         // refused
    (void)common::LitNumeroPatient(QString::number(n));                                             // refused
    (void)common::LitNumeroPatient(texte);                                                          // refused
    (void)common::LitNumeroPatient(n);                                                              // refused
    const std::optional<common::CodePraticien> parLePatient = common::LitNumeroPatient(saisie);     // refused
    (void)common::LignesEnTete(common::LitNumeroPatient(saisie), 10, common::EchecEnTete::Arrete);  // refused
    const common::CodePraticien direct(5);                                                          // refused
    const common::LigneRecette numeroPraticien(numero, 1);                                          // refused
    (void)common::LignesEnTete(5, 10, common::EchecEnTete::Arrete);                                 // refused
    (void)recette;
    (void)sansPatient;
    (void)converti;
    (void)lie;
    (void)compare;
    (void)enCours;
    (void)parLePatient;
    (void)direct;
    (void)numeroPraticien;
}
