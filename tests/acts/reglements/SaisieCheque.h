#pragma once
// A cheque as the payment window holds it: that amount (its francs beside it) on account 01 of
// practitioner 01, on 15/03/2024, on site, paid by DURAND Paul, no deposit date.
#include "acts/reglements/Reglements.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"

inline acts::SaisieReglement saisieCheque(const QString& montant) {
    acts::SaisieReglement s;
    s.dateSoin = QStringLiteral("15/03/2024");
    s.dateDepot = QStringLiteral("__/__/____");
    s.compte = QStringLiteral("01");
    s.praticien = QStringLiteral("01");
    s.libelle = QStringLiteral("Chèque");
    s.nomPayeur = QStringLiteral("DURAND");
    s.prenomPayeur = QStringLiteral("Paul");
    s.montant = common::LitMontantSaisi(montant);
    s.montantVide = common::trimSpaces(montant).isEmpty();
    s.mode = 1;
    return s;
}
