#pragma once
// The database layer's error (a number, a French description and a source) is the one the amounts
// raise when they overflow: it is defined beside them, in the core.
#include "platform/core/DbError.h"
