#pragma once
// A practitioner's claims settings: his row of Teletrans (teletrans.mdb), found by his code read as a
// whole number ("1" and "01" are one practitioner). Each value is kept as stored: a Null stays Null,
// so that callers tell "no value" from an empty text.
#include "platform/core/Variant.h"

#include <QString>

namespace claims {

struct TeletransPraticien {
    bool trouve = false;
    platform::Variant nossordre, NumFact, codeWebFSE, NumCompteCMU, Lecteur;
};

// The row of the practitioner; trouve false when he has none (or the code is no number).
// Database failures go to the caller as DbError.
TeletransPraticien LitTeletransPraticien(const QString& codePraticien);

// True for a value that holds something: not Null (an empty text counts as a value).
inline bool ADesValeurs(const platform::Variant& v) { return !v.isNull(); }

// The claims trace (the program's trace file): the procedure names itself and writes the message at
// level 2.
void TraceTeletrans(const QString& procedure, const QString& message);

// The current practitioner of the claims work (the main window's PratEnCours).
QString PraticienEnCours();

// Where a practitioner's claims settings are typed and his card is read: his record of the practitioner
// settings (the window "Paramétrage Praticiens (Standard)"), as the end of a message:
// "menu Utilitaires --> Paramètrage Praticien --> Standard".
QString OuFichePraticien();

}  // namespace claims
