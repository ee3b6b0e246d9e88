#pragma once
// The heading of a printed document (prescription, quote): the practitioner's letterhead, the patient's
// block, the practitioner's name and the place and date, read from Param.mdb, ParamImpression.mdb and
// Patient.mdb. Every read binds its key.

#include <QString>
#include <optional>
#include <vector>

namespace common {

struct EnTeteDocument {
    QString entete;   // letterhead lines (LgPerso, in NumLigne order) joined by line feeds, leading empty ones dropped
    QString patient;  // "Titre  Nom  Prenom", the two address lines, "CodePostal  Ville"
    QString praticien;  // "Titre  Prenom  Nom"
    QString lieuDate;   // "A <Ville>, le dd/mm/yyyy"
};
EnTeteDocument LitEnTeteDocument(long long numPatient, long long praticien);

// The patient's Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville; nothing without a row.
std::optional<std::vector<QString>> LitIdentitePatientDocument(long long numPatient);
// The practitioner's Titre, Nom, Prenom; nothing without a row.
std::optional<std::vector<QString>> LitIdentitePraticienDocument(long long praticien);
// The practice's town (first Cabinet row), empty without one.
QString LitVilleCabinet();
// Today as "dd/mm/yyyy", by the services' clock.
QString DateDuJourDocument();

}  // namespace common
