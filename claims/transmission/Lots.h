#pragma once
// The batch update ("Mise à jour des Lots"): the current practitioner's claims over a period chosen by
// the user get the state, batch number and batch date that the claims service gives them (request
// "consulter_FSE.xml": his national number nossordre of Praticien, the period, his claims-service code
// of Teletrans). No payment is posted and no rejection column touched: the transmission does that for
// the last month.
//
// The dates are checked first ("dd/mm/yyyy"; the start not after the end). A claim of the reply
// updates the histo row of its number and of the practitioner's code, never another practitioner's
// claim. Everything the reply gives is written in one transaction; a library failure, a reply that
// cannot be read, a refusal by the service or a database failure is told and nothing is written.
#include "common/donnees/Refus.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace claims {

// The period's check: a refused date is told with the critical icon under "Erreur", the focus on its box
// (txtdatedebut or txtdatefin).
common::Resultat<void> VerifieDatesLots(const QString& debut, const QString& fin);

struct ResultatLots {
    bool ecrit = false;    // the reply was accepted and written
    int misesAJour = 0;    // claim rows changed
    QStringList ignorees;  // claims of the reply that lack a node
};
// Runs the request for the practitioner between two checked dates and writes its states. Every
// failure is told here (French message); the caller shows the end message only when ecrit is true.
ResultatLots EnregistreMiseAJourLots(const QString& debut, const QString& fin, const QString& codePraticien);

}  // namespace claims
