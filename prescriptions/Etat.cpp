/*
 * Defines the one EtatDesOrdonnances object and hands the program's reset a function that replaces
 * it with a default-constructed value.
 */
#include "prescriptions/Etat.h"

#include "common/programme/Remises.h"
#include "prescriptions/Medic.h"

namespace prescriptions {

EtatOrdonnances EtatDesOrdonnances;

namespace {
const common::EnregistrementRemise remiseOrdonnances{"prescriptions", [] { EtatDesOrdonnances = EtatOrdonnances{}; }};
}  // namespace

}  // namespace prescriptions
