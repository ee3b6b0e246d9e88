#pragma once
// The look for a newer version of the program while the workstation is connected for a transmission:
// when the maker's update server offers one and the user agrees, its installer is downloaded into the
// data root's Impression folder, where the start-up version check offers it.
//
// Settings: the first row of Parametres (ParametresFTP.mdb); no row: no check, as at the start.
// SiteFTP is the server's address, "https://host[/folder]" or "ftps://host[/folder]"; a bare host
// means https://host. A plain ftp:// or http:// address (or any other), or one holding a login, is
// refused with a message and nothing is fetched. The files lie in the server's folder "NePasSupprimer". A login, when the server
// asks one, is the `login` column with its password taken from the workstation's own credentials
// file (~/.netrc, readable by its owner only): the password column of the shared data is not read.
//
// The version file (layout in common/donnees/VersionLogiciel.h) is fetched into memory and checked before
// anything is kept; a file that is no version file is refused with a message and nothing is asked.
// The installer is written under a temporary name and kept under "MAJ Molvex <version>.exe" only
// when its SHA-256 is the one of the version file ("Le téléchargement a échoué !" otherwise). The
// version file replaces the earlier one only once the check is through: offered version not newer,
// user's No, or installer kept; after any failure the earlier files stay as they were, so the
// start-up check never reads a partial or refused file.
//
// Messages: a server that cannot be reached (or whose certificate or login is refused) is named in a
// stop box; a version file the server does not have ends the check silently.
//
// Time: each transfer has an overall deadline besides its stall limit (seconds for the version file,
// minutes for the installer), and runs off the window's thread, the windows kept drawing: a server
// that trickles never holds the transmission's window. A transfer past its deadline is told (the
// version file as a server that cannot be reached, the installer as a failed download) and nothing
// is kept.
#include "claims/socle/Etat.h"
#include "common/donnees/Refus.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace claims {

void VerifieMiseAJour();

// The overall deadlines of the two transfers (DelaisMiseAJour, claims/socle/Etat.h).
// Changes them until the program's reset (tests shorten them).
void ChangeDelaisMiseAJour(const DelaisMiseAJour& d);

// The address of `nomFichier` in the update folder of `siteFTP`; refused, in the update's box, for an
// address that is not secured or a name that is not a plain file name.
common::Resultat<QUrl> AdresseFichierMiseAJour(const QString& siteFTP, const QString& nomFichier);

}  // namespace claims
