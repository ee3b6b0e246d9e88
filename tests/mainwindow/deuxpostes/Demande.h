#pragma once
// The agreement request that the two-workstation tables and their workstation program create: a new
// request of the patient, opened ("O"), its plan the text given.
#include "ortho/DemandesEntente.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace deuxpostestest {

inline void CreeDemande(common::NumeroPatient patient, const QString& plan) {
    ortho::DemandeAEnregistrer d;
    d.numPatient = patient;
    d.codePraticien = QStringLiteral("01");
    d.valeurs = {{QStringLiteral("PlanTraitement"), plan}};
    d.phase = QStringLiteral("Début");
    d.dateDocument = QStringLiteral("15/03/2024");
    d.nomPatient = QStringLiteral("Lebrun Anne");
    d.maintenant = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    ortho::EnregistreDemande(d);
}

}  // namespace deuxpostestest
