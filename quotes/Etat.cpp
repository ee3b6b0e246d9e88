/*
 * Holds the quote windows' shared state and registers the lambda that restores its defaults.
 */
#include "quotes/Etat.h"

#include "common/programme/Remises.h"
#include "quotes/Fnumdev.h"
#include "quotes/ldevis.h"

namespace quotes {

EtatDevis EtatDesDevis;

namespace {
const common::EnregistrementRemise remiseDevis{"quotes", [] { EtatDesDevis = EtatDevis{}; }};
}  // namespace

}  // namespace quotes
