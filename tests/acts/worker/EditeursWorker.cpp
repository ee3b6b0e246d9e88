// A second workstation for the act-file editors' tests, on the practice under MOLVEX_ROOT
// (C:\Molvex):
//   editors_worker code <n>     adds the codes K0..K<n-1> for every practitioner
//   editors_worker regle <n>    saves the chart rules of K0..K<n-1> for every practitioner
//   editors_worker bouton <n>   pins K<i> on quick button i for every practitioner
//   editors_worker lettres <n>  saves the key letters n times, two sets in turn
//   editors_worker lit <n>      reads the key letters n times; fails when a read finds other than 20
// Exit code 0 when all went as it should.
#include "acts/catalogue/Catalogue.h"
#include "acts/catalogue/CodesRapides.h"
#include "acts/catalogue/GesCodeSSTarifs.h"
#include "acts/catalogue/ParamPlanBoucheRegles.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <exception>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const QString quoi = a.at(1);
    const int n = a.at(2).toInt();
    try {
        for (int i = 0; i < n; ++i) {
            const QString code = QStringLiteral("K%1").arg(i);
            if (quoi == QLatin1String("code")) {
                acts::FicheCatalogue f;
                f.code = code;
                if (acts::EnregistreCodeCatalogue(QStringLiteral("02"), f, true, QString()).etat ==
                    acts::EcritureCatalogue::CodeVide)
                    return 1;
            } else if (quoi == QLatin1String("regle")) {
                // Each save as the editor makes it, over what it read.
                const common::LigneSuivie lue =
                    acts::LitLigneReglePlanBouche(common::VuePlanBouche::Actes, QStringLiteral("02"), code);
                acts::EnregistreReglePlanBouche(common::VuePlanBouche::Actes, QStringLiteral("02"), code,
                                                QStringLiteral("Radios"), 255, true, &lue);
            } else if (quoi == QLatin1String("bouton")) {
                const common::LigneSuivie lue = acts::LitLigneCodeBouton(acts::FenetreCodesRapides::LigneActe, 2, i);
                acts::EnregistreCodeRapide(acts::FenetreCodesRapides::LigneActe, 2, QStringLiteral("02"), i, code,
                                           {4, 5, 6}, true, true, &lue);
            } else if (quoi == QLatin1String("lettres")) {
                acts::LettresCles l;
                l.lue = acts::LitLettresCles().lue;
                for (int s = 0; s < 3 + i % 2; ++s) l.cases[size_t(s)] = {QStringLiteral("L%1").arg(s), platform::Currency::fromUnits(1), std::nullopt};
                if (acts::EnregistreLettresCles(l)) return 1;
            } else if (quoi == QLatin1String("lit")) {
                platform::db::Database db(common::Bases::CodeSecuSociale());
                const long long lignes = db.scalar(QStringLiteral("select count(*) from CodesSS")).toLong();
                if (lignes != 20) {
                    std::fprintf(stderr, "%lld lignes\n", lignes);
                    return 1;
                }
                QThread::msleep(2);
            } else {
                return 2;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (...) {
        return 1;
    }
    return 0;
}
