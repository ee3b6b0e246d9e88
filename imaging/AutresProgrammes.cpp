/*
 * Shared steps for the branches that hand a patient to another program: start it, wait for its
 * window, type into it. Each wait repeats a small test that answers Occupe until it succeeds or
 * its bound, kept in EtatDeLImagerie, runs out. A false result means the user has already been
 * told, so the caller has only to return.
 */
#include "imaging/AutresProgrammes.h"

#include "imaging/Etat.h"
#include "platform/ui/AutresProgrammes.h"

namespace imaging {

AttentesAutresProgrammes& Attentes() { return EtatDeLImagerie.autresProgrammes; }

// Repete("{TAB}", 3) gives "{TAB}{TAB}{TAB}"; a count below 1 gives an empty text, which
// TapeDansFenetre skips.
QString Repete(const QString& touche, int fois) { return touche.repeated(fois); }

platform::ui::StartResult DemarreProgramme(const QString& programme, platform::ui::WindowStyle style,
                                           const QString& dossier) {
    platform::ui::ProgramStart d;
    d.program = programme;
    d.workingFolder = dossier;
    d.style = style;
    return platform::ui::services().startProgram(d);
}

bool DemarreOuSignale(const QString& entree, const QString& programme, platform::ui::WindowStyle style,
                      const QString& dossier) {
    const platform::ui::StartResult r = DemarreProgramme(programme, style, dossier);
    if (r == platform::ui::StartResult::Started) return true;
    SignalePatientNonTransmis(entree, RaisonEchecDemarrage(programme, r));
    return false;
}

bool ActiveFenetreOuSignale(const QString& entree, const QString& titre) {
    return RelanceOuSignale(Attentes().fenetre, entree, RaisonSansReponse, [&] {
        return platform::ui::otherPrograms().activateWindow(titre) ? Essai::Reussi : Essai::Occupe;
    });
}

bool TapeDansFenetre(const QString& entree, const QString& titre, const SequenceTouches& touches) {
    auto& autres = platform::ui::otherPrograms();
    const bool la = RelanceOuSignale(Attentes().fenetre, entree, RaisonSansReponse, [&] {
        return autres.windowExists(titre) ? Essai::Reussi : Essai::Occupe;
    });
    if (!la) return false;
    // A send that the window refuses (it went away) is passed over, as the branches skip a failing step.
    for (const Touches& t : touches)
        if (!t.touches.isEmpty()) autres.sendKeys(titre, t.touches, t.attente);
    // True means the window was there, not that it accepted every send.
    return true;
}

}  // namespace imaging
