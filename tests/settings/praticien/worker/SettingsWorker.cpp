// A second workstation for the settings tests, on the practice under MOLVEX_ROOT (C:\Molvex).
//   settings_worker creation <code>   creates the practitioner: prints "creee" or "existant"
//   settings_worker cabinet <name>    saves the practice identity (dentist)
//   settings_worker praticien <code> <field> <value>   saves the practitioner's record as its editor does,
//                                     one field changed (telephone, Lecteur, NomLogiciel): prints
//                                     "enregistre" or "refuse"
//   settings_worker entete <n>        saves practitioner 1's letterhead n times, line 1 "Poste 2 <k>"
//   settings_worker lecture <n>       reads practitioner 1's letterhead n times: exit code 3 when a read
//                                     finds other than thirty lines
//   settings_worker nommees <n>       stores practitioner 03's named preferences n times
// Each waits for the file "go" of the data root before it writes, so that two start together.
// Exit code 0 when the operation ran.
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "settings/Cabinet.h"
#include "settings/LignesEntete.h"
#include "settings/PreferencesNommees.h"
#include "settings/Praticien.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    std::printf("pret\n");
    std::fflush(stdout);
    const QString go = platform::fs::nativePath(QStringLiteral("C:\\Molvex\\go"));
    for (int i = 0; i < 2000 && !QFile::exists(go); ++i) QThread::msleep(5);
    try {
        if (a.at(1) == QLatin1String("creation")) {
            const bool creee = settings::CreePraticien(a.at(2)) == settings::CreationPraticien::Creee;
            std::printf(creee ? "creee\n" : "existant\n");
        } else if (a.at(1) == QLatin1String("entete")) {
            for (int k = 0; k < a.at(2).toInt(); ++k)
                settings::EnregistreLignesEntete(settings::LitLignesEnteteAModifier(1), {QStringLiteral("Poste 2 %1").arg(k)});
        } else if (a.at(1) == QLatin1String("lecture")) {
            for (int k = 0; k < a.at(2).toInt(); ++k) {
                platform::db::Database db(common::Bases::ParamImpression());
                if (db.scalar(QStringLiteral("select count(*) from Parametres where CodePrat = 1")).toLong() != 30)
                    return 3;
            }
        } else if (a.at(1) == QLatin1String("nommees")) {
            settings::PreferencesNommees p;
            p.options[3] = true;
            for (int k = 0; k < a.at(2).toInt(); ++k) settings::EnregistrePreferencesNommees(settings::LitPreferencesAModifier(QStringLiteral("03")), p);
        } else if (a.at(1) == QLatin1String("cabinet")) {
            // As the practice window saves: over the row it read, or over none.
            const common::LigneSuivie sansLigne = settings::LitLigneCabinet();
            settings::FicheCabinet f = settings::LitCabinet().value_or(settings::FicheCabinet{});
            if (!f.lue) f.lue = sansLigne;
            f.raisonsociale = a.at(2);
            settings::EnregistreCabinet(f, QStringLiteral("1"));
        } else if (a.at(1) == QLatin1String("praticien") && a.size() == 5) {
            auto f = settings::LitParametresPraticien(a.at(2));
            if (!f) return 2;
            if (a.at(3) == QLatin1String("telephone"))
                f->telephone = a.at(4);
            else if (a.at(3) == QLatin1String("Lecteur"))
                f->Lecteur = a.at(4);
            else if (a.at(3) == QLatin1String("NomLogiciel"))
                f->NomLogiciel = a.at(4);
            else
                return 2;
            if (f->ProduitAss.isEmpty()) f->ProduitAss = QStringLiteral("7");
            std::printf(settings::EnregistrePraticien({*f, QString()}).enregistre ? "enregistre\n" : "refuse\n");
        } else {
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
