#pragma once
// The entry rules of a patient's identity shared by the patient record and the appointment book's
// new-patient dialog: the name as stored, and the social-security number's key check.
#include <QString>

namespace common {

// The name field's rule: the text without blanks at either end, in capitals ("durand " gives DURAND).
QString NomPatientSaisi(const QString& nom);

// The social-security number's key: true when the last two characters are the key of the first 13
// (97 less the remainder by 97; Corsica's "2A" and "2B" counted as 19 and 18). Numbers beginning with
// "7" or "8", and blank ones, are never reported.
bool CleSecuValide(const QString& numero);

}  // namespace common
