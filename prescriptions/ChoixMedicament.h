#pragma once
// The drug file as the prescription line and its drug picker read it (Medicaments.mdb, shared data
// folder): the drugs of a family by name prefix, and the data of one drug with its first dosage row
// (Posologies). The families themselves are read as the drug file reads them (FichierMedicaments.h).
//
// Typed texts (family, prefix, name) go to the database as bound values; a prefix matches the
// start of the long name whatever the letter case (accented letters included: "ér" finds
// "Érythromycine"), every character standing for itself (no wildcard).
#include "prescriptions/LignesPrescription.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace prescriptions {

// The first entry of the family list: every drug.
inline const QString ToutesLesFamilles = QStringLiteral("Toutes les familles");

// A line of the picker's list.
struct MedicamentListe {
    long long numpoint = 0;
    QString nom;  // NomMedicLong
};
// The drugs whose NomMedicLong begins with `prefixe`, by NomMedicLong. For ToutesLesFamilles every
// drug; otherwise those one of whose fam1 to fam4 is the NumFamille of that family name (0 when the
// name is no family: the drugs of family number 0).
std::vector<MedicamentListe> LitMedicamentsChoix(const QString& famille, const QString& prefixe);

// A drug and its first dosage row, texts trimmed. Without a dosage row every dosage field is empty.
struct DonneesMedicament {
    long long numpoint = 0;
    QString nom;
    bool posologieTrouvee = false;
    QString posologie;
    ContreIndications contreIndications;
    QString indication, conditionnement, contenance;
};
// The drug numbered `numpoint`; nothing when the drug file has no such drug.
std::optional<DonneesMedicament> LitMedicamentChoisi(long long numpoint);
// The first drug whose NomMedicLong is `nom` (the change of a recorded line); nothing when none.
std::optional<DonneesMedicament> LitMedicamentParNom(const QString& nom);

}  // namespace prescriptions
