#pragma once
// The desktop's own calculator, started without waiting: the first of the usual ones that starts.
// Nothing comes back from it; when none starts, nothing happens.
void LanceCalculatrice();
