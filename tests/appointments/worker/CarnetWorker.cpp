// A second workstation of the appointment book, on the practice under MOLVEX_ROOT (C:\Molvex).
//   carnet_worker ajoute <n>: books n ranges of 10 minutes from 08:00 on 15/01/2003 (practitioner
//   01, chair 0) as the add dialog does; prints "<added> <taken>".
// Exit code 0 when done, 2 on a database error (its text on standard error).
#include "appointments/Creneaux.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"

#include <QCoreApplication>
#include <cstdio>

namespace carnet = appointments::carnet;

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    try {
        if (a.at(1) == QStringLiteral("ajoute")) {
            int ajoutes = 0, occupes = 0;
            for (int i = 0; i < a.at(2).toInt(); ++i) {
                carnet::RendezVous r;
                r.Nom = QStringLiteral("POSTE");
                r.Date1 = QDate(2003, 1, 15);
                r.HeureDebut = QTime(8, 0).addSecs(600 * i);
                r.HeureFin = r.HeureDebut.addSecs(600);
                r.NumPraticien = QStringLiteral("01");
                (carnet::AjouteRDV(r).resultat == carnet::AjoutRDV::Ajoute ? ajoutes : occupes)++;
            }
            std::printf("%d %d", ajoutes, occupes);
            return 0;
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
    return 2;
}
