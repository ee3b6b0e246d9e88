#pragma once
// The patient search of the list window, the family and insured-person links (TabLienFam of
// Lienfam.mdb, LiensAssSocial of LienAssurSocial.mdb), the family list and the family warning.
//
// A family is one head and the members that point to him (one row per member); a member is never
// made a head, a head never a member, and nobody is his own head. An insured-person link is one row
// per covered patient. Typed texts go into SQL as bound values. Database errors go to the caller.
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"
#include "platform/ui/Colors.h"

#include <QString>
#include <optional>
#include <vector>

namespace patient {

// ---- The search (patient list) ----
struct LignePatientTrouve {
    QString nom, prenom, numero, dateNais, derniereVisite;
    std::optional<platform::ui::ColorNumber> couleur;  // the practitioner's colour, when he has one
};
// The search text as typed: a number finds that patient; any other text the patients whose name
// begins with it (case-blind, "*" and "?" keeping their wildcard meaning, every other character
// literal), by name then first name.
// `numero`: the text as the search box's patient number reads it (common::LitNumeroPatient).
std::vector<LignePatientTrouve> RecherchePatients(const QString& texte,
                                                  const std::optional<common::NumeroPatient>& numero);
// The LIKE pattern of a typed name: "[" and "#" made literal, "*" appended.
QString MotifRecherche(const QString& texte);

// ---- Links ----
enum class ResultatLien {
    Enregistre,
    ChoisiDejaMembre,  // "Le patient sur lequel vous voulez créer un lien en possède déjà un !"
    PatientDejaChef,   // "Le patient est déjà lien familial pour un autre patient !"
    LuiMeme,           // the patient chosen as his own head
    ChoisiAbsent,      // the chosen patient is gone
};
struct NomsLien {
    QString nom, prenom;      // the chosen patient's names as stored
    common::LigneSuivie lue;  // the link row as written, the token of its removal
};
// Makes `chef` the family head of `patient` (names of the patient as shown in the window). Both link
// writes read `patient` inside their unit and raise Erreurs::PatientSupprime, nothing written, when
// another workstation deleted him.
ResultatLien EnregistreLienFamilial(common::NumeroPatient patient, const QString& nomPatient,
                                    const QString& prenomPatient, common::NumeroPatient chef, NomsLien* choisi);
// Makes `assure` the insured person of `patient`.
ResultatLien EnregistreLienAssure(common::NumeroPatient patient, const QString& nomPatient,
                                  const QString& prenomPatient, common::NumeroPatient assure, NomsLien* choisi);
// The patient's link row as the window reads it (head or insured person, names), the token of its
// removal; nothing read when he has none.
common::LigneSuivie LitLienFamilial(common::NumeroPatient patient);
common::LigneSuivie LitLienAssure(common::NumeroPatient patient);
// Removes the patient's own row as the window read it (LitLienFamilial, LitLienAssure, or the row a
// choice wrote), only while it still holds that: a link removed and set again elsewhere is another
// workstation's, and stays. LigneInchangee: removed; LigneAbsente: none (nothing removed);
// LigneChangeeAilleurs: nothing removed.
common::EtatLigneLue SupprimeLienFamilial(const common::LigneSuivie& lue);
common::EtatLigneLue SupprimeLienAssure(const common::LigneSuivie& lue);

// ---- Family list ----
struct LigneFamille {
    QString nom, prenom, numero;
};
// A member (he has his own row): the head, then every member of that head, himself included;
// otherwise every member whose head is the patient.
std::vector<LigneFamille> LitListeFamille(common::NumeroPatient patient);

// ---- Family warning ----
struct MembreActesNonValides {
    common::NumeroPatient numero;
    QString nom, prenom;
};
// The members of the current patient's family (the branch follows his own TabLienFam row) whose last
// act with the practitioner is pending (amount not zero, key letter, not validated); the patient
// himself is left out.
std::vector<MembreActesNonValides> LitMembresActesNonValides(common::NumeroPatient patientEnCours, long long praticien);

}  // namespace patient
