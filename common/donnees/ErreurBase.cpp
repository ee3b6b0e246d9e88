/*
 * Rethrows the stored exception to learn its type, then brings each kind to a DbError so that
 * AfficheErreurBase alone words and shows them.
 */
#include "common/donnees/ErreurBase.h"

#include "common/donnees/Erreurs.h"

#include <new>

namespace common {

void AfficheExceptionAuBord(std::exception_ptr erreur) {
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    try {
        // std::bad_alloc must be caught before std::exception, its base, or it would be told as
        // error 5.
        std::rethrow_exception(erreur);
    } catch (const platform::db::DbError& e) {
        AfficheErreurBase(e);
    } catch (const std::bad_alloc&) {
        AfficheErreurBase(DbError(7, QStringLiteral("Mémoire insuffisante"), Erreurs::Source));
    } catch (const std::exception& e) {
        AfficheErreurBase(Erreurs::AppelProcedureIncorrect(QString::fromUtf8(e.what())));
    } catch (...) {
        AfficheErreurBase(Erreurs::AppelProcedureIncorrect(QStringLiteral("Erreur inattendue du programme")));
    }
}

}  // namespace common
