/*
 * Configures the shared family editor for drug families; the editing itself is left to the base
 * class EditeurFamilles. The braced settings are matched by position, so a text moved there would
 * appear in another's place.
 */
#include "prescriptions/majfam.h"

namespace prescriptions {

majfam::majfam()
    : EditeurFamilles(QStringLiteral("majfam"), QStringLiteral("Mise à jour des Familles de Médicaments"),
                      {FamillesMedicaments(), "ListeFamilles",
                       QStringLiteral("Saisir la nouvelle Famille, puis cliquer sur \"GO\""),
                       QStringLiteral("Saisir la nouvelle Famille, puis cliquer sur 'GO'"),
                       QStringLiteral("Modifier le nom de la Famille de médicaments, puis cliquer sur 'GO'"),
                       QStringLiteral("Vous devez saisir un nom de famille !"),
                       QStringLiteral("Cette famille existe déjà !"), 0x00C0C000}) {}

}  // namespace prescriptions
