// Acts (performed, initial state, treatment plan), the act catalogue, key letters and the
// settings of the quick-act buttons and of the chart drawing.
#include "schema/Definitions.h"

#include <QRegularExpression>

namespace schema::defs {

namespace {

// NumActe, a counter key, identifies an act throughout the edit queries below, while NumPatient is
// what the patient's list is joined on. The queries name their columns one by one, so a column
// added here stays out of the lists and of the edit cycle until all four texts in actQueries()
// name it too.
TableDef actes() {
    // One row per act. NumPatient is the patient number, compared with TEST.NumPatient as a number.
    return table("Actes", {
                              "NumActe COUNTER KEY",  "DateActe TEXT(8)",    "Libellé TEXT",      "CodeSecu TEXT",
                              "Coefficient TEXT",     "MontantFrancs TEXT",  "MontantEuros TEXT", "NumPatient LONG",
                              "NumPraticien TEXT(2)", "NumerosDent TEXT",    "Codefamille TEXT",  "CodeSoin TEXT(30)",
                              "Validé YESNO",         "CodeProthesite TEXT", "lateinte TEXT",     "laface TEXT",
                              "retienlettress TEXT",  "Heure TEXT(6)",       "Solde TEXT",        "AFaire YESNO",
                          });
}

// The texts that the start-up of Molvex writes again into Actes.mdb at every start.
std::vector<QueryDef> actQueries() {
    // Two selections read the same parameter, TEST.NumPatient, in two senses: RequêteActe takes it
    // as a patient number and returns his acts, RequeteModifActe takes it as an act number and
    // returns that one act. An edit sets the act number in TEST, runs the transfer into Actes1,
    // changes the row there, then runs RequeteMAJActe, which finds the act again by NumActe. The
    // transfer is an UPDATE, which adds no row, so Actes1 must already hold one to receive the
    // values. Neither update carries NumPatient, so an edit cannot move an act to another patient.
    return {
        select(
            QStringLiteral("RequêteActe"),
            QStringLiteral(
                "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.CodeSecu, Actes.Coefficient, "
                "Actes.MontantFrancs, Actes.MontantEuros, Actes.NumPatient, Actes.NumPraticien, Actes.NumerosDent, "
                "Actes.Codefamille, Actes.CodeSoin, Actes.Validé, Actes.CodeProthesite, Actes.lateinte, Actes.laface, "
                "Actes.retienlettress, TEST.NumPatient, Actes.Heure, Actes.Solde, Actes.AFaire "
                "FROM Actes INNER JOIN TEST ON Actes.NumPatient = TEST.NumPatient;")),
        select(
            QStringLiteral("RequeteModifActe"),
            QStringLiteral(
                "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.CodeSecu, Actes.Coefficient, "
                "Actes.MontantFrancs, Actes.MontantEuros, Actes.NumPatient, Actes.NumPraticien, Actes.NumerosDent, "
                "Actes.Codefamille, Actes.CodeSoin, Actes.Validé, Actes.CodeProthesite, Actes.lateinte, Actes.laface, "
                "Actes.retienlettress, Actes.Heure, Actes.Solde, Actes.AFaire "
                "FROM Actes INNER JOIN TEST ON Actes.NumActe = TEST.NumPatient;")),
        action(QStringLiteral("Requetetransferrequeteactes1"),
               QStringLiteral(
                   "UPDATE RequeteModifActe, Actes1 SET Actes1.NumActe = [RequeteModifActe].[NumActe], "
                   "Actes1.DateActe = [RequeteModifActe].[DateActe], Actes1.Libellé = [RequeteModifActe].[Libellé], "
                   "Actes1.CodeSecu = [RequeteModifActe].[CodeSecu], Actes1.Coefficient = "
                   "[RequeteModifActe].[Coefficient], "
                   "Actes1.MontantFrancs = [RequeteModifActe].[MontantFrancs], "
                   "Actes1.MontantEuros = [RequeteModifActe].[MontantEuros], "
                   "Actes1.NumPraticien = [RequeteModifActe].[NumPraticien], "
                   "Actes1.NumerosDent = [RequeteModifActe].[NumerosDent], "
                   "Actes1.Codefamille = [RequeteModifActe].[Codefamille], Actes1.CodeSoin = "
                   "[RequeteModifActe].[CodeSoin], "
                   "Actes1.Validé = [RequeteModifActe].[Validé], "
                   "Actes1.CodeProthesite = [RequeteModifActe].[CodeProthesite], "
                   "Actes1.lateinte = [RequeteModifActe].[lateinte], Actes1.laface = [RequeteModifActe].[laface], "
                   "Actes1.Heure = [RequeteModifActe].[Heure], Actes1.Solde = [RequeteModifActe].[Solde], "
                   "Actes1.retienlettress = [RequeteModifActe].[retienlettress], "
                   "Actes1.AFaire = [RequeteModifActe].[AFaire];")),
        action(
            QStringLiteral("RequeteMAJActe"),
            QStringLiteral(
                "UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET Actes.DateActe = "
                "[Actes1].[DateActe], "
                "Actes.Libellé = [Actes1].[Libellé], Actes.CodeSecu = [Actes1].[CodeSecu], "
                "Actes.Coefficient = [Actes1].[Coefficient], Actes.MontantFrancs = [Actes1].[MontantFrancs], "
                "Actes.MontantEuros = [Actes1].[MontantEuros], Actes.NumPraticien = [Actes1].[NumPraticien], "
                "Actes.NumerosDent = [Actes1].[NumerosDent], Actes.Codefamille = [Actes1].[Codefamille], "
                "Actes.CodeSoin = [Actes1].[CodeSoin], Actes.Validé = [Actes1].[Validé], "
                "Actes.CodeProthesite = [Actes1].[CodeProthesite], Actes.lateinte = [Actes1].[lateinte], "
                "Actes.laface = [Actes1].[laface], Actes.retienlettress = [Actes1].[retienlettress], "
                "Actes.Heure = [Actes1].[Heure], Actes.Solde = [Actes1].[Solde], Actes.AFaire = [Actes1].[AFaire];")),
    };
}

// The acts of an older practice had no AFaire column, and their queries did not name it.
std::vector<QueryDef> withTextsWithoutAFaire(std::vector<QueryDef> queries) {
    // One pattern covers both ways the column is named. In a select list it takes ",
    // Actes.AFaire"; in an update it takes the whole assignment, so "Actes.Solde =
    // [Actes1].[Solde], Actes.AFaire = [Actes1].[AFaire];" becomes "Actes.Solde =
    // [Actes1].[Solde];". The comma before the name goes with it, which leaves the list well
    // formed only while AFaire is never its first column. Without the Unicode option \w matches
    // ASCII letters only, so a table prefix with an accent would not be recognised.
    static const QRegularExpression afaire(QStringLiteral(", \\w+\\.AFaire(?: = \\[\\w+\\]\\.\\[AFaire\\])?"));
    // QString::remove changes the string it is called on, so it works on a copy and q.sql keeps
    // the current text. The shortened text is appended after any earlier ones the query already
    // has.
    for (QueryDef& q : queries) q.earlierTexts << QString(q.sql).remove(afaire);
    return queries;
}

// Acts, initial state of the mouth and treatment plan share one layout and one set of queries;
// the two chart databases carry the acts' query texts as they stand.
DatabaseDef actDatabase(const QString& fileName) {
    // The patient selections read by NumPatient, the journal and the statistics by date.
    const TableDef lines =
        withIndex(withIndex(actes(), QStringLiteral("NumPatient"), {QStringLiteral("NumPatient")}),
                  QStringLiteral("DateActe"), {QStringLiteral("DateActe")});
    // Only the file name varies: the table is called Actes in all three files, which is what lets
    // one set of query texts serve them. Those texts also name Actes1 and TEST, so renaming a
    // table means rewriting the queries with it.
    return database(fileName, DataFiles,
                    {lines, editTwin(lines, QStringLiteral("Actes1"), QStringLiteral("NumActe")), parameterTable()},
                    withTextsWithoutAFaire(actQueries()));
}

// Starting rows are written only when the table itself is created (addTable in schema/Apply.cpp),
// so tariffs the practice has entered are not reset when its file is completed later.
DatabaseDef codesSecuSociale() {
    // Twenty slots of key letters. The letters the statistics count come first; their tariffs are
    // left at 0 for the practice to set in its tariffs window. The other slots are free.
    const char* letters[] = {"SC", "Z", "DC", "C", "SPR", "K", "V", "KC", "CS", "D", "VS", "DIM", "INKM"};
    // The thirteen letters are followed by seven rows with an empty code, which makes the twenty
    // slots. The filling loop only tops up: a letter added to the array takes the place of a free
    // slot, and beyond twenty letters the table would simply grow.
    std::vector<Row> rows;
    // Each row gives its values in the order of the column list passed to withRows below: code,
    // Montant, MontantSaisi. The two must be changed together.
    for (const char* l : letters) rows.push_back({l, 0.0, 0.0});
    while (rows.size() < 20) rows.push_back({"", 0.0, 0.0});
    // The rows are moved into the definition, so the local vector must not be read after this
    // call.
    return database("CodeSecuSociale.mdb", DataFiles,
                    {
                        withRows(table("CodesSS",
                                       {
                                           "Code TEXT(10)",
                                           "Montant DOUBLE",
                                           "MontantSaisi DOUBLE",
                                       }),
                                 {"Code", "Montant", "MontantSaisi"}, std::move(rows)),
                    });
}

// Shared by PSoinUse.mdb and PsoinuseDevis.mdb, so a change of column reaches the definition of
// both. The practitioner is a number here but a two-character text in couleurActe() and the chart
// tables: 1 on one side and "01" on the other need converting before they are compared.
TableDef psoinPrat() {
    return table("PsoinPrat", {
                                  "numeroPraticien LONG",
                                  "code TEXT(30)",
                                  "Indice TEXT",
                              });
}

// The colour is held as three separate texts, unlike the single LONG couleur of the chart tables,
// so a value cannot be copied from one kind of table to the other without conversion. Both
// CouleurActe.mdb and CouleurActeDevis.mdb take this layout.
TableDef couleurActe() {
    return table("CouleurActe", {
                                    "CodePraticien TEXT(2)",
                                    "IndexActe TEXT",
                                    "Red TEXT",
                                    "Green TEXT",
                                    "Blue TEXT",
                                });
}

// The index is named after the table, so "ActeTraitement" gets "ActeTraitementCode". The table
// called "Actes" made this way belongs to paramplanbouche.mdb and holds drawing rules; it shares
// nothing but its name with the table of acts.
TableDef chartRule(const QString& name) {
    // Looked up by code for every act the chart draws, and at each keystroke of the settings window.
    return withIndex(table(name,
                           {
                               "code TEXT(30)",
                               "NumPrat TEXT(2)",
                               "TypeActe TEXT",
                               "couleur LONG",
                           }),
                     name + QStringLiteral("Code"), {QStringLiteral("code")});
}

// The short code has the same two-character width as Matiere in fisoinparprat, where the column is
// spelled without the accent. Unlike the chart rules, these tables carry no index.
TableDef chartMaterial(const QString& name) {
    return table(name, {
                           "Matières TEXT(2)",
                           "MatièresEntières TEXT",
                           "NumPrat TEXT(2)",
                           "couleur LONG",
                       });
}

}  // namespace

// Builds the definitions of the act files, the catalogue, the key letters and the button and chart
// settings. Changing a column or an index here affects only tables created afterwards:
// completeDatabase() looks for missing tables and queries by name and does not compare their
// contents.
std::vector<DatabaseDef> actDatabases() {
    return {
        actDatabase(QStringLiteral("Actes.mdb")),
        actDatabase(QStringLiteral("Initialisation.mdb")),
        actDatabase(QStringLiteral("Traitement.mdb")),
        database("Fisoin.mdb", DataFiles,
                 {
                     // The act catalogue, per practitioner (numeroPraticien without leading zero),
                     // looked up by code.
                     withIndex(table("fisoinparprat",
                                     {
                                         "numeroPraticien LONG",
                                         "code TEXT(30)",
                                         "Libelle TEXT(30)",
                                         "complet2 TEXT",
                                         "complet TEXT",
                                         "codess TEXT",
                                         "quantite TEXT",
                                         "Montant TEXT",
                                         "famindex INTEGER",
                                         "Matiere TEXT(2)",
                                         "nl TEXT",
                                     }),
                               QStringLiteral("fisoinparpratCode"), {QStringLiteral("code")}),
                 }),
        codesSecuSociale(),
        database("PSoinUse.mdb", DataFiles, {psoinPrat()}),
        database("PsoinuseDevis.mdb", DataFiles, {psoinPrat()}),
        database("CouleurActe.mdb", DataFiles | ProgramFiles, {couleurActe()}),
        database("CouleurActeDevis.mdb", DataFiles, {couleurActe()}),
        database("paramplanbouche.mdb", DataFiles,
                 {
                     chartRule("Actes"),
                     chartRule("ActeInitialisation"),
                     chartRule("ActeTraitement"),
                     chartMaterial("Matières"),
                     chartMaterial("MatièresInitialisation"),
                     chartMaterial("MatièresTraitement"),
                 }),
    };
}

}  // namespace schema::defs
