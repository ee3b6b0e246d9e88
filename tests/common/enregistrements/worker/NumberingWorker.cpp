// A workstation numbering orthodontic request groups as the request window does: the largest group
// number of patient 58 read by SelectMax and the next one inserted, in one write transaction, again
// and again. Arguments: the shared data folder (CheminFichiers), the number of rows to add.
// Exit code 0 when done, 2 on a database error (its text on standard error).
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "common/enregistrements/ModuleSQL.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) return 3;
    EtatChemins.CheminFichiers = a[1];
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    try {
        platform::db::Database dep(EtatChemins.CheminFichiers + QStringLiteral("\\depOrtho.mdb"));
        for (int i = 0; i < a[2].toInt(); ++i) {
            dep.inWriteTransaction([&] {
                const platform::Variant max =
                    common::SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"),
                                      QStringLiteral("NumGroupe"), QStringLiteral("NumPatient = 58"));
                const long long suivant = max.isNull() ? 1 : max.toLong() + 1;
                dep.execute(QStringLiteral("INSERT INTO Feuille (NumPatient, NumGroupe, NumDemande) VALUES (58, ?, 1)"),
                            {platform::Variant(suivant)});
            });
            // A breath between two numberings, as between two users' clicks: back-to-back write
            // transactions on a loaded machine would starve the others' waits, which is not what is tried.
            QThread::usleep(500);
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
