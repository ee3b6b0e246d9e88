#pragma once
// What molvex-install does for a practice whose shared databases are on a PostgreSQL server:
//   - a new practice on it (--serveur): the programs' role (with the right to log in and nothing more), the
//     practice's database owned by it, its schemas made by that role, and this workstation;
//   - a further workstation (--poste --serveur): its program folder and own data root, on a server that
//     holds the practice;
//   - a practice of files moved onto it (--vers-serveur): each shared database copied into a new database
//     of the server, every table's rows counted and checksummed on both sides, the workstation switched
//     only when all are equal; on any failure the new database is dropped. The files are never touched:
//     they are the way back.
// Each writes the server into the workstation's settings (CheminServeur of C:\CheminMolvex.mdb); the
// password is never written anywhere (the workstation's ~/.pgpass holds it).
#include "platform/db/Server.h"
#include "schema/Practice.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace installation {

struct ServeurCabinet {
    platform::db::ServerConnection connexion;     // the programs' connection (their role, the practice's database)
    QString administrateur = QStringLiteral("postgres");  // the server's role that makes roles and databases
    QByteArray motDePasse;  // the password the programs' role is made with, when it is made; empty: none
    // The server's administration connection: the same server, its maintenance database, as the administrator.
    platform::db::ServerConnection administration() const;
};

QStringList installeSurServeur(schema::PracticeSetup setup, const ServeurCabinet& serveur);
QStringList installePosteSurServeur(schema::PracticeSetup setup, const platform::db::ServerConnection& serveur);
// A further workstation on the practice's files (--poste <dossier>): its own part completed as installe does,
// then its settings name that data root and no server, whatever they named before (a workstation that was on
// the practice's server comes back to its files so); each change said.
QStringList installePosteSurDonnees(const schema::PracticeSetup& setup);
QStringList deplaceVersServeur(const schema::PracticeSetup& setup, const ServeurCabinet& serveur);

// A plain re-run on a workstation whose settings (or MOLVEX_SERVEUR) name a server: the data folder served
// from it, and the set-up told so, for what the run completes to be completed there.
void serveDepuisLesReglages(schema::PracticeSetup& setup);

}  // namespace installation
