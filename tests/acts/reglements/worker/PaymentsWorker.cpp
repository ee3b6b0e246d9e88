// A second workstation for the receipt numbering test (MOLVEX_ROOT comes from the caller):
// data root, patient number, count: records that many payments of 1 euro for the patient, family
// payments every third one. Exit code 0 when all were recorded, 2 on an error.
// With "compte" for the patient number: adds practitioner 01's accounts 10 to 10 + count - 1, and
// prints how many it created (the others existed).
// With "tient" before the patient number and ms for the count: opens a payment's write for the patient,
// says "pret", and ms later numbers its receipt, prints the number and commits.
#include "acts/reglements/Comptes.h"
#include "common/donnees/Bases.h"
#include "common/programme/PatientOuvert.h"
#include "acts/reglements/Reglements.h"
#include "common/programme/Globals.h"
#include "platform/db/DbError.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/acts/reglements/SaisieCheque.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList args = app.arguments();
    if (args.size() != 4 && !(args.size() == 5 && args[2] == QLatin1String("tient"))) {
        std::fprintf(stderr, "usage: programme donnees patient nombre\n");
        return 2;
    }
    platform::ui::ScriptedServices services;
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    platform::ui::setServices(&services);
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Poste2");
    EtatChemins.CheminDonnees = args[1];
    EtatChemins.CheminFichiers = args[1] + QStringLiteral("\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    if (args[2] == QLatin1String("tient")) {
        namespace Bases = common::Bases;
        try {
            common::UnitePatient u({Bases::Recette(), Bases::Reglements(), Bases::Patient(), Bases::RelancesKorsa()},
                                   testsupport::LitNumeroPatientTest(args[3]),
                                   {.numerotees = {{Bases::Recette(), QStringLiteral("TabRecet")}}, .autresCles = {}});
            u.exigePresent();
            std::printf("pret\n");
            std::fflush(stdout);
            QThread::msleep(args[4].toULong());
            platform::db::Database& recette = u.base(Bases::Recette());
            const long long n = recette.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
            recette.execute(QStringLiteral("insert into TabRecet (RNordre, rcodeedite) values (?, ' ')"), {n});
            u.commit();
            std::printf("%lld\n", n);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        return 0;
    }
    if (args[2] == QLatin1String("compte")) {
        int creees = 0;
        try {
            for (int i = 0, n = args[3].toInt(); i < n; ++i) {
                acts::Compte c;
                c.praticien = QStringLiteral("01");
                c.numero = QString::number(10 + i);
                c.libelle = QStringLiteral("Poste 2");
                c.compteVirement = QStringLiteral("512");
                c.compteTresorerie = QStringLiteral("531");
                if (acts::EnregistreCompte(c, true, false) == acts::EcritureCompte::Enregistre) ++creees;
            }
        } catch (const platform::db::DbError& e) {
            std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
            return 2;
        }
        std::printf("%d\n", creees);
        return 0;
    }
    acts::PatientReglement p{testsupport::LitNumeroPatientTest(args[2]), QStringLiteral("POSTE2"),
                             QStringLiteral("Deux")};
    acts::SaisieReglement s = saisieCheque(QStringLiteral("1"));
    s.libelle = QStringLiteral("Poste 2");
    try {
        for (int i = 0, n = args[3].toInt(); i < n; ++i) {
            if (i % 3 == 2)
                acts::EnregistreReglementFamille(s, p, *p.numero, {{*p.numero, platform::Currency::fromUnits(1)}});
            else
                acts::EnregistreReglement(s, p);
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        return 2;
    }
    platform::ui::setServices(nullptr);
    return 0;
}
