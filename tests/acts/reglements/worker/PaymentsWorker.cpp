// A second workstation for the receipt numbering test (MOLVEX_ROOT comes from the caller):
// data root, patient number, count: records that many payments of 1 euro for the patient, family
// payments every third one. Exit code 0 when all were recorded, 2 on an error.
#include "acts/reglements/Reglements.h"
#include "common/Globals.h"
#include "platform/db/DbError.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/acts/reglements/SaisieCheque.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: programme donnees patient nombre\n");
        return 2;
    }
    platform::ui::ScriptedServices services;
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    platform::ui::setServices(&services);
    CheminProgramme = QStringLiteral("C:\\Poste2");
    CheminDonnees = args[1];
    CheminFichiers = args[1] + QStringLiteral("\\Fichiers");
    acts::PatientReglement p{args[2].toLongLong(), QStringLiteral("POSTE2"), QStringLiteral("Deux")};
    acts::SaisieReglement s = saisieCheque(QStringLiteral("1"));
    s.libelle = QStringLiteral("Poste 2");
    try {
        for (int i = 0, n = args[3].toInt(); i < n; ++i) {
            if (i % 3 == 2)
                acts::EnregistreReglementFamille(s, p, p.numero, {{p.numero, platform::Currency::fromUnits(1)}});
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
