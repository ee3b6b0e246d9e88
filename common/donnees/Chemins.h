#pragma once
// The folder settings of the workstation: the one row of table Chemin in "C:\CheminMolvex.mdb"
// (LeChemin: the program folder; CheminBase: the data root of the practice) and, for a practice whose
// shared databases are on a server, the row of CheminServeur that names it. Both programs read them at
// start.
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/Server.h"

#include <QString>
#include <optional>

namespace common {

// "C:\CheminMolvex.mdb".
QString FichierChemins();

// The server of a practice's shared databases, as the settings and the folder window name it.
using ServeurCabinet = platform::db::ServerConnection;

struct ReglageChemins {
    QString LeChemin;    // program folder of the workstation
    QString CheminBase;  // data root of the practice
    // The server of the practice's shared databases; none: the files of CheminBase's Fichiers folder.
    std::optional<platform::db::ServerConnection> Serveur;
    // With a server: this workstation is a further one of the practice (molvex-install --poste --serveur, or
    // the folder window), not the one the practice was installed on or moved from.
    bool PosteSecondaire = false;
};

// Whether the workstation is the practice's main one, the one its shared installation is on and the update
// download comes to (the version check offers it there, and asks the others to follow): the one whose program
// folder is the data root (the same text, letter case included), unless its settings name it a further
// workstation of a practice on a server, where every workstation's program folder is also its data root.
bool EstPostePrincipal(const CheminsPoste& chemins);

// The column PosteSecondaire added to the CheminServeur of settings written before it (their workstations
// then read as the main ones, as they were taken until then).
void CompleteCheminServeur(platform::db::Database& reglages);

// The first row of Chemin, with the server of CheminServeur's first row (settings written before that
// table existed name none); nullopt when Chemin has no row. Raises the database layer's error when the
// settings database cannot be read, or 3151 when its server row is incomplete.
std::optional<ReglageChemins> LitChemins();

// The server a workstation's settings and environment give it: MOLVEX_SERVEUR when it is set (the tools'
// and the tests' override), else the settings' own.
std::optional<platform::db::ServerConnection> ServeurDuPoste(const std::optional<ReglageChemins>& reglage);

}  // namespace common
