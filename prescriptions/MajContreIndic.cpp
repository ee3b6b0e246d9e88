/*
 * Sets up the shared family editor for contra-indications, handing EditeurFamilles its family
 * description, grid name and messages and adding no behaviour of its own.
 */
#include "prescriptions/MajContreIndic.h"

namespace prescriptions {

// The messages are matched by position and have the same type, so swapping two would compile and
// show the wrong one.
MajContreIndic::MajContreIndic()
    : EditeurFamilles(QStringLiteral("MajContreIndic"), QStringLiteral("Mise à jour des Familles de Contre Indications"),
                      {FamillesContreIndications(), "ListeContreIndic",
                       QStringLiteral("Saisir la nouvelle Contre Indication, puis cliquer sur \"GO\""),
                       QStringLiteral("Saisir la nouvelle Contre Indication, puis cliquer sur 'GO'"),
                       QStringLiteral("Modifier le nom de la Contre Indication, puis cliquer sur 'GO'"),
                       QStringLiteral("Vous devez saisir un nom de contre-indication !"),
                       QStringLiteral("Cette Contre Indication existe déjà !"), 0x0000C000}) {}

}  // namespace prescriptions
