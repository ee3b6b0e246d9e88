// Refused: a patient number typed in a box read outside the one reading ("12,5" gives 12).
qint64 numero(const QString& texte) { const qint64 numPatient = texte.trimmed().toLongLong(); return numPatient; }  // <- refused
// Accepted: a patient number as stored in a row, and a number that names no patient.
long long stocke(const Row& r) { const long long numPatient = r.value(0).toLong(); return numPatient; }
int duree(const QString& texte) { return texte.toInt(); }
