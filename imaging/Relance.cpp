/*
 * Repeats an attempt while it answers Occupe, within a count and a time; RelanceOuSignale adds the
 * box.
 */
#include "imaging/Relance.h"

#include "platform/ui/Services.h"

#include <thread>

namespace imaging {

Essai Relance(const BorneRelance& borne, const std::function<Essai()>& essai) {
    const auto fin = std::chrono::steady_clock::now() + borne.duree;
    Essai r = Essai::Occupe;
    // At least one attempt is made, even with a bound of zero.
    for (int n = 0; n < std::max(1, borne.essais); ++n) {
        if (n > 0) {
            if (std::chrono::steady_clock::now() >= fin) break;
            // Cut to the time left: with 40 ms to go it sleeps 40, not 100, and one more attempt
            // follows.
            const auto pause = std::min<std::chrono::steady_clock::duration>(
                borne.pause, std::max<std::chrono::steady_clock::duration>(
                                 fin - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
            // The windows keep drawing while the other program lets go; the user's input waits.
            platform::ui::waitInBackground([pause] { std::this_thread::sleep_for(pause); });
        }
        r = essai();
        if (r != Essai::Occupe) return r;
    }
    return r;
}

bool RelanceOuSignale(const BorneRelance& borne, const QString& entree, const QString& raison,
                      const std::function<Essai()>& essai) {
    const Essai r = Relance(borne, essai);
    // Echoue also returns false, but without a box from here.
    if (r == Essai::Occupe) SignalePatientNonTransmis(entree, raison);
    return r == Essai::Reussi;
}

}  // namespace imaging
