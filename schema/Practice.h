#pragma once
// A new practice, or one more workstation of an existing practice: the folder settings, the
// folders, the databases and the delivered files that the two programs expect. Only what is
// missing is created; nothing that exists is changed.
#include "platform/db/Server.h"
#include "schema/Schema.h"

#include <QStringList>
#include <stdexcept>

namespace schema {

struct PracticeSetup {
    Folders folders{QStringLiteral("C:\\Molvex"), QStringLiteral("C:\\Molvex")};
    // True for a further workstation against an existing data root: only the workstation's own
    // part (folder settings, program folder, its databases, the local backup folders).
    bool workstationOnly = false;
    // The installer's new practice: the databases it creates carry the starter catalogue, its chart
    // rules and the national key letters (schema/StarterCatalogue.h); a database that exists is left as
    // it is.
    bool starterCatalogue = false;
    // The server that holds the practice's shared databases, written into the workstation's folder
    // settings (their CheminServeur row) when they are created; none: the data root's files.
    std::optional<platform::db::ServerConnection> server;
};

// Refusal of a set-up that cannot be made (its message is for the user).
class PracticeError : public std::runtime_error {
public:
    explicit PracticeError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Creates what is missing and returns one line, in French, per folder, database or file created
// (empty when the practice was complete). Throws PracticeError, or the database layer's error.
QStringList createPractice(const PracticeSetup& setup);

// The files that show a folder is what it is said to be: a few that the installer creates there and
// that no other folder holds together (paths relative to the folder). A workstation's program folder:
// its version, its hand-over databases with the appointment book and the marker of its print folder;
// a practice's data root: its version, settings and patients.
QStringList programFolderMarks();
QStringList dataRootMarks();
// The first of the marks missing under the folder, as a Windows path text
// ("C:\Molvex\Fichiers\ChangePatient.mdb"); empty when the folder holds them all.
QString firstMissingMark(const QString& folder, const QStringList& marks);

// The folders a practice uses, as Windows path texts.
QStringList programFolders(const Folders& folders);
QStringList dataFolders(const Folders& folders);
QStringList localFolders();  // fixed folders of each workstation (tooth pictures, quit-time copy)

// The Windows paths of every database of one part, in creation order.
struct PlannedDatabase {
    const DatabaseDef* def;
    QString path;
};
std::vector<PlannedDatabase> workstationDatabasePaths(const Folders& folders);  // folder settings first
std::vector<PlannedDatabase> dataDatabasePaths(const Folders& folders);

}  // namespace schema
