// molvex-install: creates a practice under MOLVEX_ROOT, or sets up one more workstation against an
// existing data root. Only what is missing is created; it says what it created.
//
//   molvex-install                          a practice in "C:\Molvex" (program folder and data root)
//   molvex-install --donnees "D:\Cabinet"   the data root elsewhere
//   molvex-install --poste "S:\Molvex"      a further workstation of the practice whose data root is S:\Molvex
//   molvex-install --poste "/srv/molvex"    the same on the practice whose root ("Racine : /srv/molvex") is that
//   molvex-install --programme "C:\Molvex"  the workstation's program folder (default "C:\Molvex")
#include "platform/core/RuntimeFolder.h"
#include "apps/installer/Installation.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

void usage() {
    out() << "Utilisation : molvex-install [--programme <dossier>] [--donnees <dossier> | --poste <dossier des "
             "données>]\n"
             "  Crée un cabinet (dossiers, bases et fichiers) sous MOLVEX_ROOT, sans rien modifier de ce qui existe.\n"
             "  --programme  dossier du programme du poste (par défaut C:\\Molvex)\n"
             "  --donnees    dossier des données du cabinet (par défaut celui du programme)\n"
             "  --poste      installe un poste de plus sur les données existantes de ce dossier : le dossier des\n"
             "               données du cabinet (S:\\Molvex), ou la racine que l'installation a affichée sur le\n"
             "               premier poste (« Racine : … », la ligne entière ou le dossier seul)\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::ensureRuntimeFolder();  // before Qt looks for it (platform/core/RuntimeFolder.h)
    QCoreApplication app(argc, argv);
    schema::PracticeSetup setup;
    bool dataGiven = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == QLatin1String("--programme") || a == QLatin1String("--donnees") || a == QLatin1String("--poste")) &&
            !hasValue) {
            err() << "Erreur : l'option " << a << " demande un dossier.\n";
            return 2;
        }
        if (a == QLatin1String("--programme")) {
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
        const QStringList report = installation::installe(setup);
        for (const auto& line : report) out() << line << '\n';
        if (report.isEmpty())
            out() << "Rien à créer : tout existe déjà.\n";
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
