/*
 * Holds the area's shared state object and registers, under the name "common", a reset that
 * replaces it whole with a freshly built one.
 */
#include "common/programme/EtatCommun.h"

#include "common/passerelles/Imagerie.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/Remises.h"
#include "common/passerelles/ServicesDevis.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "common/textes/Texte.h"

namespace common {

EtatCommun EtatDuCommun;

namespace {
const EnregistrementRemise remiseCommun{"common", [] { EtatDuCommun = EtatCommun{}; }};
}  // namespace

}  // namespace common
