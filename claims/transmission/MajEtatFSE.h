#pragma once
// The claims' states update as the transmission runs it, in three steps: the request to the claims
// service (DemandeEtatsFSE), the data step that writes the states and posts the automatic payments
// (EnregistreEtatsFSE, claims/socle/EtatsFSE.h), and what the user is told (MajEtat_FSE).
//
// The request sends "consulter_FSE.xml" (national number, first and last day "yyyymmdd", claims-
// service code) and reads one Fse element per claim; a claim whose Fse lacks one of its nodes is
// passed over and named ("réponse incomplète").
//
// MajEtat_FSE tells every failure: a library failure (a non-zero result) and a reply that cannot be
// read or whose Code is not 0 ("Problème dans la MAJ des FSE !"), a unit of work that could not be
// written (nothing kept, no payment posted), and the claims passed over with their reasons. When a
// payment was posted for the main window's current patient, his history changed (the write announces
// it): the main window shows lines, totals and running balance as a fresh opening of the patient does.
#include "claims/socle/EtatsFSE.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace claims {

// The service's reply to a states request.
struct ReponseEtatsFSE {
    long long codeRetour = 0;  // the library's result
    QString echec;             // why the reply cannot be used, in French ("" when it can)
    bool codeLu = false;       // the reply was read and holds its Code
    QString code, libelle;     // the service's Code and its label
    std::vector<EtatFseLu> etats;
    QStringList ignorees, raisons;  // the incomplete claims, and "n° <claim> : réponse incomplète"
};
ReponseEtatsFSE DemandeEtatsFSE(const QString& debut, const QString& fin, const QString& nossordre,
                                const QString& codeWebFSE);

// What a states update did.
struct ResultatEtatsFSE {
    long long codeRetour = 0;  // the library's result
    bool complet = false;      // the reply was accepted and every claim of it handled
    BilanEtats bilan;          // nothing when the reply was refused or the unit failed
};
// The states of the current practitioner's claims between `debut` and `fin`.
ResultatEtatsFSE MajEtat_FSE(const QString& debut, const QString& fin, const QString& nossordre,
                             const QString& codeWebFSE);

}  // namespace claims
