#pragma once
// CDR (imaging choice 13): the patient is looked up in CDR's own index, then CDR is started and the
// keys that open the patient, or create it, are typed into its window.
#include "imaging/Lancement.h"
#include "imaging/Touches.h"

#include <QIODevice>

namespace imaging {

inline const QString IndexCdr = QStringLiteral("cdr\\xrays\\patients.db");   // under the imaging folder
inline const QString ProgrammeCdr = QStringLiteral("CDR\\OBJ\\CDR.EXE");      // under the imaging folder
inline const QString FenetreCdr = QStringLiteral("CDR");
inline constexpr int TailleEnregistrementCdr = 324;

// True when a record of the index holds this first name and name (each up to its first NUL, trimmed,
// compared in capitals, accents included). Reads from the start of the device to its end.
bool TrouvePatientCdr(QIODevice& index, const QString& nom, const QString& prenom);
// The keys of the found case (22 sends) or of the new-patient case (9 sends).
SequenceTouches SequenceCdr(bool trouve, const QString& nom, const QString& prenom);

// The branch of choice 13.
void BrancheCdr(const ContexteLancement& c);

}  // namespace imaging
