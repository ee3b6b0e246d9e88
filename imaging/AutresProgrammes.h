#pragma once
// What the imaging branches that drive another program share: the waits for that program (its window,
// its link, its reply), each within a bound (imaging/Relance.h), after which the user is told once that
// the patient was not handed over ("le programme ne répond pas"); the keys typed into that program's
// window alone; the starts, a program that does not start told as missing; and what the launch keeps
// between calls of these branches.
// Each program is started at most once per launch; the bounds are in imaging/AttentesProgrammes.h.
#include "imaging/AttentesProgrammes.h"
#include "imaging/Relance.h"
#include "imaging/Touches.h"

#include "platform/ui/Services.h"

namespace imaging {

// The launch's waits and Flash-dent's connection (EtatDeLImagerie.autresProgrammes).
AttentesAutresProgrammes& Attentes();

// Starts a program (no argument) in a window style, its working folder given to the start only.
platform::ui::StartResult DemarreProgramme(const QString& programme, platform::ui::WindowStyle style,
                                           const QString& dossier = QString());
// The same; when it does not start, the box for `entree` naming the program as missing (or as not
// started). True when it started.
bool DemarreOuSignale(const QString& entree, const QString& programme, platform::ui::WindowStyle style,
                      const QString& dossier = QString());
// Brings the window of that title to the front, looking again within the window bound; false, and the
// box for `entree`, when it does not come.
bool ActiveFenetreOuSignale(const QString& entree, const QString& titre);
// Types the sends into the window of that title alone, once it is there (within the window bound);
// empty sends are passed over. False, nothing typed and the box for `entree`, when it does not come.
bool TapeDansFenetre(const QString& entree, const QString& titre, const SequenceTouches& touches);

}  // namespace imaging
