#pragma once
// The Angelo programs (choices 1 "ANGELO", 2 "ANGELO RVGS" and 3 "WANGELO"): the patient goes in the
// fixed record file "c:\tag.pth" (record 1: the names on 35 bytes, the number on two bytes, and for
// WANGELO the practitioner on 35 bytes), then the program starts minimised in its folder at the root
// of the drive. WANGELO also needs its path file "c:\Agatha.pth", written once.
#include "imaging/Lancement.h"
#include "imaging/Plan.h"

#include <QByteArray>

namespace imaging {

// The record of "c:\tag.pth" (37 bytes; 72 with a practitioner field).
QByteArray EnregistrementAngelo(const QString& nomPatient, const QString& prenomPatient, qint16 numero,
                                const std::optional<QString>& praticien = std::nullopt);

// The plan of choice 1, 2 or 3; a patient number outside 16 bits is refused.
common::Resultat<PlanImagerie> PlanAngelo(int choix, const ContexteLancement& c);

void BrancheAngelo(const ContexteLancement& c);
void BrancheAngeloRvgs(const ContexteLancement& c);
void BrancheWAngelo(const ContexteLancement& c);

}  // namespace imaging
