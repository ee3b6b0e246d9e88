#pragma once
// The folder settings of the workstation: the one row of table Chemin in "C:\CheminMolvex.mdb"
// (LeChemin: the program folder; CheminBase: the data root of the practice), and the folder globals
// of common/programme/Globals.h derived from it.
//
// What the main window does with it:
//   - at start, ChargeChemins() first: it reads the row, or shows the folder window SelectionChemin in
//     its first-time mode when there is none; when it returns false the start ends the program (the
//     user left the window, or the stored program folder is empty);
//   - after a failure during the start, and for the menu entry "Source de données",
//     OuvreSelectionChemin(): the window in its change mode when the row exists (a save there ends the
//     program), in its first-time mode otherwise (a save there switches the running program to the
//     new folders).
#include "common/donnees/Chemins.h"

#include <QString>
#include <optional>

// FichierChemins, ReglageChemins and LitChemins are in common/donnees/Chemins.h.

namespace mainwindow {

// Writes the two folders into the row of Chemin: the existing row when `modifie` and there is one,
// else a new row; and the server of the practice's shared databases into CheminServeur's row (none:
// the row is removed, the databases are the data root's files), the table added to settings made
// before it. A server's row made here names a further workstation of the practice on it (the one it was
// installed on or moved from is set up by the installer); one edited keeps what it said. Returns whether the
// row names a further workstation. Database errors go to the caller.
bool EnregistreChemins(bool modifie, const QString& leChemin, const QString& cheminBase,
                       const std::optional<platform::db::ServerConnection>& serveur = std::nullopt);

// Sets the folder globals from the two folders: CheminProgramme = P, CheminDocuments = P\Documents,
// CheminImpression = P\Impression, CheminFichiers = D\Fichiers, CheminPlanBouche = D\Plan Bouche,
// CheminAlbum = D\Album, CheminXml = D\Xml, CheminDonnees = D; the shared databases of D\Fichiers
// served from `serveur` (or MOLVEX_SERVEUR, which overrides it), else from their files; PosteSecondaire
// from `posteSecondaire`, what the settings' server row says (common::EstPostePrincipal).
void AppliqueChemins(const QString& leChemin, const QString& cheminBase,
                     const std::optional<platform::db::ServerConnection>& serveur = std::nullopt,
                     bool posteSecondaire = false);

// At start, on a practice whose databases are on a server: empty when the server answers, else the
// French message that names it, says why it does not answer and where its settings are changed.
QString VerifieServeurAuDemarrage();

// The start's folder step (see above). Clears the folder globals first. A settings database that
// cannot be read is reported in a message and gives false. A server that does not answer is told
// (VerifieServeurAuDemarrage) and the folder window opens in its change mode; nothing of the practice
// is opened, and the result is false unless the window saved a server that answers (the program then
// ends, and starts again on it).
bool ChargeChemins();

// Opens SelectionChemin modally, in its change mode when the row exists (boxes filled, VientDe
// "Modif"). Returns true when the window saved: in the change mode the program has then been ended
// (platform::ui::forms().ended()); in the first-time mode the globals hold the new folders.
bool OuvreSelectionChemin();

// Checks of a folder chosen in the folder window: empty text when it can be used, else the French
// message that says why not. A program folder must exist and hold the files the installer puts in a
// workstation's program folder (schema::programFolderMarks: its version, its hand-over databases with
// the appointment book and its print folder's marker), so that a data root or a folder holding a
// lone Version.MDB is refused; a data root must exist and hold the practice's databases
// (schema::dataRootMarks: Fichiers\Version.MDB, Param.mdb and Patient.mdb) as a start on it with no
// server in the settings opens them: its files (or MOLVEX_SERVEUR's), whatever serves that folder now.
QString VerifieDossierProgramme(const QString& dossier);
QString VerifieDossierDonnees(const QString& dossier);
// The data root of a practice on a server: a folder that exists.
QString VerifieDossierExistant(const QString& dossier);
// The same for a practice on a server: it answers (tryServer), and its database holds the practice's
// databases (the marks of the data root's Fichiers, as schemas of the server).
QString VerifieServeur(const platform::db::ServerConnection& serveur, const QString& dossier);

}  // namespace mainwindow
