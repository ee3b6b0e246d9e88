// Refused: the hidden patient-number box written outside the mirror of the session.
void rend(Histo& h, long long n) { h.NumPatientEnCours->setText(QString::number(n)); }  // <- refused
// Refused: a patient number read as a database value reads ("1e1" gives 10).
auto lit(const QString& numPatient) { return platform::Variant(numPatient).tryLong(); }  // <- refused
