// A second workstation for the settings tests, on the practice under MOLVEX_ROOT (C:\Molvex).
//   settings_worker creation <code>   creates the practitioner: prints "creee" or "existant"
//   settings_worker cabinet <name>    saves the practice identity (dentist)
// Each waits for the file "go" of the data root before it writes, so that two start together.
// Exit code 0 when the operation ran.
#include "common/Globals.h"
#include "platform/fs/Paths.h"
#include "settings/Cabinet.h"
#include "settings/Praticien.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::printf("pret\n");
    std::fflush(stdout);
    const QString go = platform::fs::nativePath(QStringLiteral("C:\\Molvex\\go"));
    for (int i = 0; i < 2000 && !QFile::exists(go); ++i) QThread::msleep(5);
    try {
        if (a.at(1) == QLatin1String("creation")) {
            const bool creee = settings::CreePraticien(a.at(2)) == settings::CreationPraticien::Creee;
            std::printf(creee ? "creee\n" : "existant\n");
        } else if (a.at(1) == QLatin1String("cabinet")) {
            settings::FicheCabinet f;
            f.raisonsociale = a.at(2);
            settings::EnregistreCabinet(f, QStringLiteral("1"));
        } else {
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
