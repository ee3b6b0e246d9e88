/*
 * Turns errno values into French words for messages, falling back to the number itself for a value
 * without words of its own.
 */
#include "platform/fs/SystemError.h"

#include <cerrno>

namespace platform::fs {

QString systemErrorText(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return QStringLiteral("accès refusé");
        case ENOSPC: return QStringLiteral("disque plein");
        case EDQUOT: return QStringLiteral("quota du disque atteint");
        case EROFS: return QStringLiteral("disque en lecture seule");
        case EBUSY: return QStringLiteral("fichier occupé");
        case ENOENT: return QStringLiteral("fichier introuvable");
        case EISDIR: return QStringLiteral("c'est un dossier");
        case EIO: return QStringLiteral("erreur d'entrée-sortie");
        default: return QStringLiteral("erreur système n° %1").arg(error);
    }
}

// A user's quota can run out while the disk still has room; both mean that nothing more can be
// written.
bool diskFull(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace platform::fs
