#pragma once
// Repair of the patient file: the empty (Null) values of 34 fields of TabPat in Patient.mdb become a
// space (names, addresses, telephones, dates...) or 0 (the balance MontantHis and the rates and
// codes TauxCam, TauxMut, PenChargeTp, Option). Other fields and values are left as they are;
// running it again changes nothing.
#include <QStringList>

namespace common {

// The 34 fields, in the order they are treated.
const QStringList& ChampsVerifiesPatient();

// Walks every row of TabPat, replaces the Null values, then shows "Opération vérification et
// correction Base de données Patients effectuée avec succès !" (title "Molvex"). A failure (no
// database, a missing field, a row that cannot be saved) stops the walk and is raised, and the
// message is not shown. Every row corrected before a row that cannot be saved stays saved; the
// error then names that row (its Cptid) and says the rows before it are kept.
void VerifiePatients();

}  // namespace common
