/*
 * Defines the launch state and registers the reset that restores its default values.
 */
#include "imaging/Etat.h"

#include "common/programme/Remises.h"

namespace imaging {

EtatImagerie EtatDeLImagerie;

namespace {
const common::EnregistrementRemise remiseImagerie{"imaging", [] { EtatDeLImagerie = EtatImagerie{}; }};
}  // namespace

}  // namespace imaging
