#pragma once
// The area's own folder includes its subjects (allowed here); a subject that includes this header
// reaches its sibling through it.
#include "claims/historique/Histo.h"
