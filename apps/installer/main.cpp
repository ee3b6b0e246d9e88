// molvex-install: creates a practice under MOLVEX_ROOT, or sets up one more workstation against an
// existing data root. Only what is missing is created; it says what it created.
//
//   molvex-install                          a practice in "C:\Molvex" (program folder and data root)
//   molvex-install --donnees "D:\Cabinet"   the data root elsewhere
//   molvex-install --poste "S:\Molvex"      a further workstation of the practice whose data root is S:\Molvex
//   molvex-install --programme "C:\Molvex"  the workstation's program folder (default "C:\Molvex")
#include "chart/ImagesDents.h"
#include "appointments/ImagesBlocs.h"
#include "appointments/ModelesCarnet.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "prescriptions/ModelesOrdonnance.h"
#include "schema/Practice.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QStringList>
#include <QTextStream>

namespace carnet = appointments::carnet;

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
             "  --poste      installe un poste de plus sur les données existantes de ce dossier\n";
}

// The main window's background pictures, which its start loads: plain pictures when none is
// delivered yet.
QStringList writeBackgrounds(const QString& programFolder) {
    QStringList report;
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"1024x764.jpg", 1024, 764},
        {"interface_principal 1024ortho.jpg", 1024, 764},
        {"800x600version1.jpg", 800, 600},
        {"interface_principal 800ortho.jpg", 800, 600},
    };
    for (const auto& p : pictures) {
        const QString path = programFolder + QStringLiteral("\\Dents\\Sreenshoot\\") + QString::fromUtf8(p.name);
        if (platform::fs::fileExists(path)) continue;
        QImage image(p.w, p.h, QImage::Format_RGB32);
        image.fill(QColor(0xE8, 0xF0, 0xF8));
        if (!image.save(platform::fs::nativePath(path), "JPG"))
            throw schema::PracticeError(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(path));
        report << QStringLiteral("Fichier créé : %1").arg(path);
    }
    return report;
}

}  // namespace

int main(int argc, char* argv[]) {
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
            setup.folders.dataRoot = args[++i];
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

    try {
        QStringList report = schema::createPractice(setup);
        report << writeBackgrounds(setup.folders.program);
        // The chart's tooth pictures, in their fixed folders, and its background.
        report << chart::EcritImagesDents(setup.folders.program);
        report << carnet::EcritImagesBlocs(setup.folders.program);
        report << carnet::EcritModelesCarnet(setup.folders.program,
                                             setup.folders.dataRoot + QStringLiteral("\\Fichiers"));
        QString erreur;
        if (!prescriptions::EcritModelesOrdonnance(setup.folders.program, &report, &erreur))
            throw schema::PracticeError(erreur);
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
