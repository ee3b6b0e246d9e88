#pragma once
// How a database failure is told to the user when a handler goes on after it:
// "Erreur n° : " followed by the number, one blank and the description. A text too long for its
// column is a typing matter, not a failure: its description alone, which names the column and its
// width; so is a write refused for a patient gone, told by its one sentence.
#include "common/donnees/Erreurs.h"
#include "platform/db/DbError.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QString>
#include <exception>

namespace common {

// A write refused for a patient gone (Erreurs::PatientSupprime) is told by its one sentence, with no
// number, and the main window then shows no patient (common/programme/PatientOuvert.h): true when `e`
// is that refusal and was so told; the handler then stops.
bool SignaleSiPatientDisparu(const platform::db::DbError& e);

inline QString TexteErreurBase(const platform::db::DbError& e) {
    if (e.number() == platform::db::DbError::FieldTooSmall || CommePatientSupprime(e)) return e.description();
    return QStringLiteral("Erreur n° : ") + QString::number(e.number()) + QLatin1Char(' ') + e.description();
}

inline void AfficheErreurBase(const platform::db::DbError& e,
                              int style = platform::ui::vbOKOnly | platform::ui::vbExclamation) {
    if (SignaleSiPatientDisparu(e)) return;
    platform::ui::services().msgBox(TexteErreurBase(e), style);
}

// What the programs' edge (platform::ui::Application) does with an exception that no handler caught, once
// it is traced and its stack unwound: the hourglass goes, and the user is told as the start-up tells a
// failure. A database failure as AfficheErreurBase shows it; any other as the program's run-time error 5
// with the exception's text ("Erreur n° : 5 Impossible de remplacer « ... »"); memory exhausted as error 7,
// "Mémoire insuffisante"; anything else as error 5, "Erreur inattendue du programme". The program goes on.
void AfficheExceptionAuBord(std::exception_ptr erreur);

// Runs a handler; a database failure is told to the user instead of ending the program.
template <class F>
void ExecuteSansArret(F&& f) {
    try {
        f();
    } catch (const platform::db::DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        AfficheErreurBase(e);
    }
}

}  // namespace common
