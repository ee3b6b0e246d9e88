#pragma once
// Sidexis (imaging choice 11): PTest takes the patient by keystrokes, then Sidexis is started.
#include "imaging/Lancement.h"
#include "imaging/Touches.h"

#include "platform/core/Variant.h"

namespace imaging {

inline const QString ProgrammePTest = QStringLiteral("C:\\PTest\\PTest.EXE");
inline const QString ProgrammeSidexis = QStringLiteral("C:\\SIDEXIS\\SIDEXIS.EXE");
// The title of PTest's window, which alone receives the keys.
inline const QString FenetrePTest = QStringLiteral("PTest");

struct PatientSidexis {
    QString nom;                   // as shown
    QString prenom;                // as shown
    platform::Variant dateNais;    // TabPat's DateNais ("dd/mm/yyyy"); Null or empty without a row
    QString numero;                // NumPatientEnCours as shown
    QString nomOrdinateur;         // NomOrdinateur(): the name and its terminating zero character
};

// "dd.mm.yyyy" from a stored "dd/mm/yyyy"; empty when blank, Null or missing.
QString DateSidexis(const platform::Variant& dateNais);
// The forty sends, in order (blank texts give empty sends).
SequenceTouches SequenceSidexis(const PatientSidexis& p);

// The branch of choice 11.
void BrancheSidexis(const ContexteLancement& c);

}  // namespace imaging
