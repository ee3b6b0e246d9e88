/*
 * Defines the book's shared state and registers the reset that replaces it whole.
 */
#include "appointments/Etat.h"

#include "common/programme/Remises.h"

namespace appointments {

EtatCarnet EtatDuCarnet;

namespace {
const common::EnregistrementRemise remiseCarnet{"appointments", [] { EtatDuCarnet = EtatCarnet{}; }};
}  // namespace

}  // namespace appointments
