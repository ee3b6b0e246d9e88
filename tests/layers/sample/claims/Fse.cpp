// Refused: an area writes the session.
void change() { common::sessionModifiable().patient.numero = 7; }  // <- refused
