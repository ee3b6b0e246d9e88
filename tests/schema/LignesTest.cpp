// The row writers the tests and the benchmarks fill a practice with write into the new practice's own
// tables: each adds its one row there.
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"
#include "tests/support/PracticeTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace Bases = common::Bases;
using platform::db::Database;

// Checks the row writers through one table of cases, each pairing a database and a table with a
// call that writes a single row. The loop counts the rows, runs the call and counts again, so the
// cases depend neither on each other nor on what the new practice already holds. What the row
// contains is not looked at here.
class LignesEcrites : public testsupport::PracticeTest {};

// Opens the database by its path at each call and counts through SQL. The table name is joined to
// the statement as it is, so it must be one that needs no brackets.
long long compte(const QString& base, const QString& table) {
    return Database(base).scalar(QStringLiteral("select count(*) from ") + table).toLong();
}

TEST_F(LignesEcrites, EachWriterAddsItsRowToItsTable) {
    using namespace testsupport;
    // The write is kept as a function so that building the list writes nothing; it runs between
    // the two counts.
    struct Cas {
        QString base, table;
        std::function<void()> ecrit;
    };
    // Some writers appear twice because an extra argument sends the row elsewhere: ajouteActes
    // takes another database, and the two ParamPlanBouche writers take a flag that selects the
    // initialisation table.
    const Cas cas[] = {
        {Bases::Actes(), QStringLiteral("Actes"), [] { ajouteActes({Acte{}}); }},
        {Bases::Initialisation(), QStringLiteral("Actes"), [] { ajouteActes({Acte{}}, Bases::Initialisation()); }},
        {Bases::Reglements(), QStringLiteral("Règlements"), [] { ajouteReglements({Reglement{}}); }},
        {Bases::Commentaires(), QStringLiteral("Commentaires"), [] { ajouteCommentaires({LigneCommentaire{}}); }},
        {Bases::Prescriptions(), QStringLiteral("Prescriptions"), [] { ajoutePrescriptions({LignePrescription{}}); }},
        {Bases::Patient(), QStringLiteral("TabPat"), [] { ajoutePatients({LignePatient{QStringLiteral("DURAND")}}); }},
        {Bases::Param(), QStringLiteral("Praticien"), [] { ajoutePraticiens({{QStringLiteral("09")}}); }},
        {Bases::Fisoin(), QStringLiteral("fisoinparprat"),
         [] {
             // The outer braces are the list of rows and the inner ones a single row, so the count
             // must grow by exactly one. A second inner group would make it two and fail the case.
             ajouteSoinsParPrat({{1, QStringLiteral("HB1")}});
         }},
        {Bases::ParamPlanBouche(), QStringLiteral("Actes"), [] { ajouteCodesPlanBouche({{QStringLiteral("C1")}}); }},
        {Bases::ParamPlanBouche(), QStringLiteral("ActeInitialisation"),
         [] { ajouteCodesPlanBouche({{QStringLiteral("C1")}}, true); }},
        {Bases::ParamPlanBouche(), QStringLiteral("Matières"),
         [] { ajouteMatieresPlanBouche({{QStringLiteral("Or")}}); }},
        {Bases::ParamPlanBouche(), QStringLiteral("MatièresInitialisation"),
         [] { ajouteMatieresPlanBouche({{QStringLiteral("Or")}}, true); }},
        {Bases::Lienfam(), QStringLiteral("TabLienFam"),
         [] {
             ajouteLiensFamille({{8, 7}});
         }},
        {Bases::Recette(), QStringLiteral("TabRecet"),
         [] {
             ajouteRecettes({{1, QStringLiteral("20240110"), 7}});
         }},
        {Bases::CarnetRDV(), QStringLiteral("RDV"), [] { ajouteRendezVous({{QStringLiteral("DURAND")}}); }},
        {Bases::CarnetRDV(), QStringLiteral("Config"), [] { ajouteConfigsCarnet({{QStringLiteral("Fauteuil 1")}}); }},
        {Bases::Medicaments(), QStringLiteral("FamillesMedicament"),
         [] {
             ajouteFamillesMedicament({{1, QStringLiteral("Antalgiques")}});
         }},
        {Bases::Medicaments(), QStringLiteral("Medicament"), [] { ajouteMedicaments({{1}}); }},
        {Bases::Medicaments(), QStringLiteral("Posologies"), [] { ajoutePosologies({{1}}); }},
        {Bases::FSE(), QStringLiteral("histo"), [] { ajouteFsesEnvoyees({{QStringLiteral("1")}}); }},
        {Bases::Teletrans(), QStringLiteral("Teletrans"), [] { ajouteTeletrans({LigneTeletrans{}}); }},
        {Bases::RelancesKorsa(), QStringLiteral("Relances"), [] { ajouteRelances({{7}}); }},
        {Bases::Devis(), QStringLiteral("Devis"), [] { ajouteLignesDevis({{7}}); }},
        {Bases::CouleurPraticien(), QStringLiteral("LesCouleurs"),
         [] {
             ajouteCouleursPraticien({{QStringLiteral("01"), 255}});
         }},
    };
    for (const Cas& c : cas) {
        // Taken just before the write because a table may start with rows: one that holds 2 must
        // come to 3.
        const long long avant = compte(c.base, c.table);
        c.ecrit();
        // The message gives the database too, since a table called Actes exists in three of them.
        EXPECT_EQ(compte(c.base, c.table), avant + 1) << c.table.toStdString() << " of " << c.base.toStdString();
    }
}

}  // namespace
