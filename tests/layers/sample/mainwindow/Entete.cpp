// Refused: the main window reads its hidden patient-number box instead of the session.
QString numero(const Histo& h) { return h.NumPatientEnCours->text(); }  // <- refused
