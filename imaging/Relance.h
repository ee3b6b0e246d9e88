#pragma once
// The bounded retry of the imaging branches: a step that another program holds up (a file it keeps
// open, a window not there yet) is tried again within a bound (a number of attempts and a time), with
// a pause between attempts during which the windows keep drawing; past the bound, the branch tells the
// user once that the patient was not handed over (imaging/Signalement.h), and goes no further.
#include "imaging/Signalement.h"

#include <QString>
#include <chrono>
#include <functional>

namespace imaging {

struct BorneRelance {
    int essais = 31;                           // attempts in all (the first included)
    std::chrono::milliseconds duree{3000};     // no new attempt starts after this time
    std::chrono::milliseconds pause{100};      // between two attempts
};

// What one attempt gave: done, held up (to try again) or failed for good (no use trying again).
enum class Essai { Reussi, Occupe, Echoue };

// Runs `essai` until it is done or fails for good, or the bound is reached; returns the last answer
// (Occupe: the bound was reached). Never shows anything.
Essai Relance(const BorneRelance& borne, const std::function<Essai()>& essai);

// Relance, then the box above when the bound was reached; true when the attempt was done.
bool RelanceOuSignale(const BorneRelance& borne, const QString& entree, const QString& raison,
                      const std::function<Essai()>& essai);

}  // namespace imaging
