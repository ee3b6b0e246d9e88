#pragma once
// Two steps from a subject to its sibling, through the area's own folder.
#include "claims/Passerelle.h"
