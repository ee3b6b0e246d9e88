#pragma once
// The practice's backup archives: one zip file holding every file of the data root (under
// "Donnees/") and, when the workstation's program folder is elsewhere, the workstation's own
// databases (its Fichiers folder, under "Poste/Fichiers/"), with a note "Sauvegarde Molvex.txt" that
// marks the file as a Molvex backup. Databases are copied through SQLite's backup interface, so an
// archive made while a workstation writes still holds whole databases.
//
// Folders are Windows path texts ("C:\Molvex") mapped under MOLVEX_ROOT, or absolute native paths.
#include "platform/db/Server.h"
#include "platform/fs/Presence.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace sauvegarde {

// A failure, with its message for the user (French). The operations end each message with what was
// not done ("Rien n'a été restauré."); a message marked `conclu` says it already.
class Erreur : public std::runtime_error {
public:
    explicit Erreur(const QString& message, bool conclu = false)
        : std::runtime_error(message.toStdString()), conclu_(conclu) {}
    QString message() const { return QString::fromStdString(what()); }
    bool conclu() const { return conclu_; }

private:
    bool conclu_;
};

struct Dossiers {
    QString programme;  // LeChemin: the workstation's program folder
    QString donnees;    // CheminBase: the practice's data root
    // The server of the practice's shared databases (the settings', or MOLVEX_SERVEUR); none: the files.
    // A backup then reads them from it, in one read-only snapshot that no other workstation's write waits
    // for (platform/db/Snapshot.h), into the archive's .mdb files as the files'
    // practice has them; a restore checks them as it checks files, then replaces every table's rows on the
    // server in one transaction, refused while another program is connected to the practice's database.
    std::optional<platform::db::ServerConnection> serveur;
};

// The folders of this workstation, from "C:\CheminMolvex.mdb".
Dossiers litDossiers();

// Where the backups go unless another folder is chosen: "C:\MolvexKorsa\Sauvegardes".
QString dossierParDefaut();
// Where "Restaurer dans C:\Mes Documents" puts a backup's files: "C:\Mes Documents\Restauration Molvex".
QString dossierMesDocuments();

// The name of the note inside each archive.
QString nomNote();

// Writes a new archive "Molvex yyyyMMdd-HHmmss.zip" into the folder (made when missing) and returns
// its native path. The archive is written under a temporary name and renamed when complete.
QString sauvegarde(const Dossiers& dossiers, const QString& dossierCible, const QDateTime& quand);

// The most recent archive of a folder (by its name), native path; empty when there is none.
QString derniereArchive(const QString& dossier);

// The programs of the practice (Molvex, Tolvario) running on the data root, from their presences
// (platform/fs/Presence.h). Molvex of this workstation, which starts the restore and then ends, is
// waited for up to `attenteMs` milliseconds; the others are not waited for.
std::vector<platform::fs::PresenceRecord> programmesOuverts(const Dossiers& dossiers, int attenteMs);

// The warning that names them and says what a restore would do to their work.
QString avertissementProgrammesOuverts(const std::vector<platform::fs::PresenceRecord>& programmes);

// Puts the archive's files back into the data root and the program folder's Fichiers folder.
// The archive is checked whole first: a Molvex backup, names that stay inside their folder, no two entries for
// one file, no symbolic link, and the caps of a backup (apps/backup/Plafonds.h: no more files nor bytes than a
// practice holds, sizes and compression ratios of real files, each file and the archive as a whole), room on the
// disk for the archive's files beside the ones they replace. Then every file is written beside its target and
// checked before any target is replaced: each database a sound practice database that holds the tables its name
// must hold and nothing but that database's objects, each as the practice defines it (schema/Objects.h), each
// Word document held to a document's caps and read through without being unpacked, those the practice received
// (in a Fichiers or Documents folder) sound Word packages; a patient's letter that is no sound package is taken
// as it is. A disk that fills up meanwhile is told as such. The files are then swapped in as one, under a
// journal (platform/fs/FileSwap.h): a refused or failed restore, at any step, leaves every file as it was; a
// crash leaves the journal, which the next program of the practice to start finishes, forward or back. Files
// that are not in the archive are left as they are. A restore's and a database's working files are never taken
// from an archive. It does not look for running programs: the caller asks programmesOuverts() first.
// Returns the number of files restored.
int restaure(const QString& archive, const Dossiers& cibles);

// How a file is moved onto another: a rename by default; tests put a failing one in its place to
// show a restore that fails part-way (nullptr puts the default back).
using Remplacement = std::function<bool(const QString& source, const QString& cible)>;
void setRemplacement(Remplacement r);

// Unpacks the archive into a folder, keeping its layout (Donnees\..., Poste\Fichiers\...), with the
// same checks and the same swap (its journal in that folder, finished by the next unpacking program's
// start). Returns the number of files written.
int extrait(const QString& archive, const QString& dossier);

}  // namespace sauvegarde
