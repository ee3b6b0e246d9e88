// molvex-install: creates a practice under MOLVEX_ROOT, or sets up one more workstation against an
// existing data root. Only what is missing is created; it says what it created.
//
//   molvex-install                          a practice in "C:\Molvex" (program folder and data root)
//   molvex-install --donnees "D:\Cabinet"   the data root elsewhere
//   molvex-install --poste "S:\Molvex"      a further workstation of the practice whose data root is S:\Molvex (a
//                                           workstation set up before, on other data or on a server, is set on it)
//   molvex-install --poste "/srv/molvex"    the same on the practice whose root ("Racine : /srv/molvex") is that
//   molvex-install --programme "C:\Molvex"  the workstation's program folder (default "C:\Molvex")
//   molvex-install --serveur "host=... port=5432 dbname=cabinet user=molvex"
//                                           a practice on that server (its database, its schemas, the programs'
//                                           role), and this workstation on it
//   molvex-install --poste --serveur "..."  a further workstation of the practice on that server
//   molvex-install --vers-serveur "..."     the practice of files of this workstation moved onto that server
//   --administrateur <compte>               the server's role that makes the role and the database (postgres)
// The programs' role, when it is made, gets the password typed (asked twice on a terminal, one line read
// otherwise; empty: none); nothing keeps it: each workstation's ~/.pgpass holds it.
#include "platform/core/Console.h"
#include "platform/core/RuntimeFolder.h"
#include "apps/installer/Installation.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"

#include "apps/installer/Serveur.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

using platform::err;
using platform::out;

void usage() {
    out() << "Utilisation : molvex-install [--programme <dossier>] [--donnees <dossier> | --poste <dossier des "
             "données>]\n"
             "  Crée un cabinet (dossiers, bases et fichiers) sous MOLVEX_ROOT, sans rien modifier de ce qui existe.\n"
             "  --programme  dossier du programme du poste (par défaut C:\\Molvex)\n"
             "  --donnees    dossier des données du cabinet (par défaut celui du programme)\n"
             "  --poste      installe un poste de plus sur les données existantes de ce dossier : le dossier des\n"
             "               données du cabinet (S:\\Molvex), ou la racine que l'installation a affichée sur le\n"
             "               premier poste (« Racine : … », la ligne entière ou le dossier seul) ; un poste déjà\n"
             "               installé, sur d'autres données ou sur un serveur, est mis sur celles-ci\n"
             "       molvex-install [--programme <dossier>] [--donnees <dossier>] [--poste] --serveur <connexion>\n"
             "       molvex-install [--programme <dossier>] [--donnees <dossier>] --vers-serveur <connexion>\n"
             "  --serveur       un cabinet neuf sur ce serveur, ou avec --poste un poste de plus du cabinet qu'il tient ;\n"
             "                  la connexion : \"host=<serveur ou dossier du socket> port=5432 dbname=<base> user=<compte>\"\n"
             "  --vers-serveur  déplace sur ce serveur le cabinet des fichiers de ce poste (les fichiers restent tels quels)\n"
             "  --administrateur  le compte du serveur qui crée le compte des programmes et la base (postgres)\n"
             "  Le mot de passe du compte des programmes n'est jamais écrit : il se met dans ~/.pgpass sur chaque poste.\n";
}

// The programs' role's password, when the role is to be made: typed twice on a terminal, without echo; one
// line read from a pipe. Never shown, written or kept beyond the call that sends its verifier.
QByteArray litMotDePasse(const QString& compte) {
    const auto ligne = [] {
        std::string l;
        std::getline(std::cin, l);
        return QByteArray::fromStdString(l);
    };
    if (!isatty(STDIN_FILENO)) return ligne();
    termios avant{};
    tcgetattr(STDIN_FILENO, &avant);
    termios muet = avant;
    muet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    for (;;) {
        out() << "Mot de passe du compte « " << compte << " » des programmes (vide : aucun) : " << Qt::flush;
        tcsetattr(STDIN_FILENO, TCSANOW, &muet);
        const QByteArray un = ligne();
        out() << "\nLe même, encore : " << Qt::flush;
        const QByteArray deux = ligne();
        tcsetattr(STDIN_FILENO, TCSANOW, &avant);
        out() << '\n';
        if (un == deux) return un;
        err() << "Les deux mots de passe diffèrent.\n";
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::ensureRuntimeFolder();  // before Qt looks for it (platform/core/RuntimeFolder.h)
    QCoreApplication app(argc, argv);
    schema::PracticeSetup setup;
    bool dataGiven = false;
    installation::ServeurCabinet serveur;
    bool surServeur = false, versServeur = false, posteSeul = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const bool connexion = a == QLatin1String("--serveur") || a == QLatin1String("--vers-serveur");
        if ((a == QLatin1String("--programme") || a == QLatin1String("--donnees") || connexion ||
             a == QLatin1String("--administrateur") ||
             (a == QLatin1String("--poste") && !(hasValue && args[i + 1] == QLatin1String("--serveur")))) &&
            !hasValue) {
            err() << "Erreur : l'option " << a << (connexion ? " demande une connexion.\n" : " demande un dossier.\n");
            return 2;
        }
        if (connexion) {
            QString pourquoi;
            const auto s = platform::db::ServerConnection::fromText(args[++i], &pourquoi);
            if (!s) {
                err() << "Erreur : " << pourquoi << '\n';
                return 2;
            }
            serveur.connexion = *s;
            (a == QLatin1String("--serveur") ? surServeur : versServeur) = true;
        } else if (a == QLatin1String("--administrateur")) {
            serveur.administrateur = args[++i];
        } else if (a == QLatin1String("--poste") && args[i + 1] == QLatin1String("--serveur")) {
            posteSeul = true;
        } else if (a == QLatin1String("--programme")) {
            setup.folders.program = args[++i];
        } else if (a == QLatin1String("--donnees")) {
            setup.folders.dataRoot = args[++i];
            dataGiven = true;
        } else if (a == QLatin1String("--poste")) {
            setup.folders.dataRoot = installation::workstationDataRoot(args[++i]);
            setup.workstationOnly = true;
            dataGiven = true;
        } else if (a == QLatin1String("--aide") || a == QLatin1String("-h") || a == QLatin1String("--help")) {
            usage();
            return 0;
        } else {
            err() << "Erreur : option inconnue « " << a << " ».\n";
            usage();
            return 2;
        }
    }
    if ((surServeur && versServeur) || (posteSeul && !surServeur) || (setup.workstationOnly && surServeur)) {
        err() << "Erreur : --serveur, --poste --serveur et --vers-serveur ne se combinent pas ainsi.\n";
        usage();
        return 2;
    }
    if (!dataGiven) setup.folders.dataRoot = setup.folders.program;
    for (QString* f : {&setup.folders.program, &setup.folders.dataRoot})
        while (f->size() > 3 && (f->endsWith(QLatin1Char('\\')) || f->endsWith(QLatin1Char('/')))) f->chop(1);

    // A restore running on the data, or one a crash interrupted, comes first.
    const platform::fs::DataRootStart start =
        platform::fs::startOnDataRoot(setup.folders.dataRoot, QStringLiteral("Installation"));
    if (!start.mayStart) {
        err() << "Erreur : " << start.message << '\n';
        return 1;
    }
    if (!start.message.isEmpty()) out() << start.message << '\n';
    try {
        const auto besoinDuMotDePasse = [&] {
            if (!platform::db::roleExists(serveur.administration(), serveur.connexion.role))
                serveur.motDePasse = litMotDePasse(serveur.connexion.role);
        };
        QStringList report;
        if (versServeur) {
            besoinDuMotDePasse();
            report = installation::deplaceVersServeur(setup, serveur);
        } else if (surServeur && posteSeul) {
            report = installation::installePosteSurServeur(setup, serveur.connexion);
        } else if (surServeur) {
            besoinDuMotDePasse();
            report = installation::installeSurServeur(setup, serveur);
        } else {
            // A workstation already on a server completes the practice there, never beside it in files.
            if (setup.workstationOnly) {
                report = installation::installePosteSurDonnees(setup);
            } else {
                installation::serveDepuisLesReglages(setup);
                report = installation::installe(setup);
            }
        }
        serveur.motDePasse.fill('\0');
        for (const auto& line : report) out() << line << '\n';
        if (report.isEmpty())
            out() << "Rien à créer : tout existe déjà.\n";
        else if (versServeur)
            out() << "Cabinet déplacé sur le serveur " << serveur.connexion.shown() << ".\n";
        else if (surServeur && posteSeul)
            out() << "Poste installé sur le cabinet du serveur " << serveur.connexion.shown() << ".\n";
        else if (surServeur)
            out() << "Cabinet installé sur le serveur " << serveur.connexion.shown() << ".\n";
        else if (setup.workstationOnly)
            out() << "Poste installé sur les données de " << setup.folders.dataRoot << ".\n";
        else
            out() << "Cabinet installé dans " << setup.folders.dataRoot << ".\n";
        out() << "Racine : " << platform::fs::rootFolder() << '\n';
    } catch (const schema::PracticeError& e) {
        err() << "Erreur : " << e.message() << '\n';
        return 1;
    } catch (const platform::db::DbError& e) {
        err() << "Erreur n° " << e.number() << " : " << e.description() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err() << "Erreur : " << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
    return 0;
}
