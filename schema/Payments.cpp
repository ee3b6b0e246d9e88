// Payments and the receipts journal, family payments, comments and the bank accounts.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

// The lines table is finished first, index included, because editTwin and lineQueries both take it
// as their source: a column added to the table reaches them without a second list to maintain. The
// names "Règlements1" and "NumReglement" are each passed to both helpers and must stay identical
// there, or the queries would be built for a twin or a key that the database does not have.
DatabaseDef reglements() {
    // MontantFrancs, MontantEuros and Solde are TEXT, so the database compares and sorts them as
    // characters: "100" comes before "20". Code that totals or ranks payments has to convert them
    // first. NumReglement is a COUNTER, so the database numbers a new payment itself.
    TableDef lines = table("Règlements", {
                                             "NumReglement COUNTER KEY",
                                             "DateReglement TEXT",
                                             "Libellé TEXT",
                                             "MontantFrancs TEXT",
                                             "MontantEuros TEXT",
                                             "NumPatient LONG",
                                             "NumPraticien TEXT(2)",
                                             "CompteBanque TEXT(2)",
                                             "NomPayeur TEXT",
                                             "PrenomPayeur TEXT",
                                             "CodeLieu INTEGER",
                                             "ModePaiement INTEGER",
                                             "NumLigneRecette LONG",
                                             "Heure TEXT(6)",
                                             "Solde TEXT",
                                             "RDateDepot TEXT",
                                         });
    // The patient selections join on NumPatient.
    lines = withIndex(lines, QStringLiteral("NumPatient"), {QStringLiteral("NumPatient")});
    // Query texts in the pattern of the acts' queries.
    return database(
        "Reglements.mdb", DataFiles,
        {lines, editTwin(lines, QStringLiteral("Règlements1"), QStringLiteral("NumReglement")), parameterTable()},
        lineQueries(lines, QStringLiteral("Règlements1"), QStringLiteral("NumReglement"),
                    {QStringLiteral("RequêteReglement"), QStringLiteral("RequeteModifRèglement"),
                     QStringLiteral("Requetetransferrequetereglement1"), QStringLiteral("RequeteMAJReglement")}));
}

// The table name is a parameter because two databases share this layout: TabRecet and TabRecetw. A
// column changed here changes in both, while indexes are left to the caller. RNordre has neither
// COUNTER nor KEY, so the number must come with the row. RCompteBanq is a LONG where CompteBanque
// of Règlements is TEXT(2): an account written "01" there can only be 1 here, and comparing the
// two needs a conversion.
TableDef recettes(const QString& name) {
    // The receipts journal: RNordre is numbered max + 1 by the writers.
    return table(name, {
                           "RNordre LONG",
                           "Rdate TEXT",
                           "RNoPat LONG",
                           "Rmontant TEXT",
                           "MontantEuro TEXT",
                           "RNomPat TEXT(150)",
                           "RPrenomPat TEXT(150)",
                           "RNomPayeur TEXT(150)",
                           "RPrenomPayeur TEXT(150)",
                           "Rlibelle TEXT",
                           "RCompteBanq LONG",
                           "rcodeedite TEXT(1)",
                           "Rcodepraticien TEXT(2)",
                           "Rcodelieu TEXT(1)",
                           "RModepaiement INTEGER",
                           "RDateDepot TEXT",
                           "Bordereau TEXT",
                           "Devise TEXT(1)",
                       });
}

// Built in the same steps as reglements: index first, then the twin and the queries derived from
// the indexed table. "Commentaires1" and "NumCommentaire" are given to both helpers and have to be
// renamed in both calls together.
DatabaseDef commentaires() {
    // NumPraticien is a LONG here but TEXT(2) in Règlements, so the practitioner stored as "01"
    // there is 1 here, and a selection over both tables must convert one side. NumPatient is a
    // LONG in both and joins directly.
    TableDef lines = table("Commentaires", {
                                               "NumCommentaire COUNTER KEY",
                                               "DateCommentaire TEXT(8)",
                                               "Heure TEXT(6)",
                                               "Libellé TEXT",
                                               "NumDent TEXT",
                                               "NumPatient LONG",
                                               "NumPraticien LONG",
                                           });
    // The patient selections join on NumPatient.
    lines = withIndex(lines, QStringLiteral("NumPatient"), {QStringLiteral("NumPatient")});
    // Query texts in the pattern of the acts' queries.
    return database(
        "Commentaires.mdb", DataFiles,
        {lines, editTwin(lines, QStringLiteral("Commentaires1"), QStringLiteral("NumCommentaire")), parameterTable()},
        lineQueries(lines, QStringLiteral("Commentaires1"), QStringLiteral("NumCommentaire"),
                    {QStringLiteral("RequeteCommentaire"), QStringLiteral("RequeteModifCommentaire"),
                     QStringLiteral("Requetetransferrequetecommentaire1"), QStringLiteral("RequeteMAJCommentaire")}));
}

}  // namespace

// The six databases all carry DataFiles, the place that dataDatabasePaths in Practice.cpp selects
// by, so they belong to the practice's shared data. The definitions are built anew on each call
// and returned by value, so a caller may alter its copy, as createPractice does with the rows of
// some databases.
std::vector<DatabaseDef> paymentDatabases() {
    // The nested withIndex calls work from the inside out: the inner one adds Rdate, the outer one
    // takes that result and adds RNoPat. In the Comptes row, values match the named columns by
    // position, not the table's own order: "5800000" goes to CompteVirementAssocie and "5300000"
    // to CompteTresorerieAssocie. NumCompteBancaire is left out of the names, so seven values
    // serve eight columns; a column added to the names needs its value at the same position.
    return {
        reglements(),
        // The journal reads the receipts by date, the patient listing by patient number.
        database("Recette.mdb", DataFiles,
                 {withIndex(withIndex(recettes(QStringLiteral("TabRecet")), QStringLiteral("Rdate"),
                                      {QStringLiteral("Rdate")}),
                            QStringLiteral("RNoPat"), {QStringLiteral("RNoPat")})}),
        // Same layout, kept for the start-up widening only.
        database("Recettew.mdb", DataFiles, {recettes(QStringLiteral("TabRecetw"))}),
        database("Lienfamr.mdb", DataFiles,
                 {
                     // The members' shares of a family payment, once stored as texts.
                     withEarlierColumn(table("TabLienFamRg",
                                             {
                                                 "NumRecet LONG",
                                                 "NumPat LONG",
                                                 "Nom TEXT(150)",
                                                 "Prenom TEXT(150)",
                                                 "FilStr TEXT",
                                                 "Date TEXT(8)",
                                                 "FilInt INTEGER",
                                                 "Montant CURRENCY",
                                             }),
                                       "Montant TEXT"),
                 }),
        commentaires(),
        database("ComptesBanques.mdb", DataFiles,
                 {
                     // The first practitioner's cash box, bound to cash payments, with the ledger
                     // accounts the account editor proposes for it: a payment can be recorded at once.
                     withRows(table("Comptes",
                                    {
                                        "NumPrat TEXT(2)",
                                        "NumCompteMolvex TEXT(2)",
                                        "LibelléCompte TEXT",
                                        "NumCompteBancaire TEXT",
                                        "CompteVirementAssocie TEXT",
                                        "CompteTresorerieAssocie TEXT",
                                        "Raccourci INTEGER",
                                        "PourcentageRétrocession DOUBLE",
                                    }),
                              {"NumPrat", "NumCompteMolvex", "LibelléCompte", "CompteVirementAssocie",
                               "CompteTresorerieAssocie", "Raccourci", "PourcentageRétrocession"},
                              {{"01", "01", "Caisse", "5800000", "5300000", 0, 0.0}}),
                 }),
    };
}

}  // namespace schema::defs
