// Electronic claims: claims and their lines, the claim being built, the claims settings per
// practitioner and the code tables of the degraded card window.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

TableDef codeTable(const QString& name, const char* code, const char* label) {
    return withRows(table(name, {"Code TEXT(10)", "Libelle TEXT"}), {"Code", "Libelle"}, {{code, label}});
}

}  // namespace

std::vector<DatabaseDef> claimDatabases() {
    return {
        database("FSE.mdb", DataFiles,
                 {
                     // One row per claim, identified by (NumFSE, CodePrat). The history window reads
                     // the claims of its practitioners over a range of sending dates.
                     withIndex(table("histo",
                                     {
                                         "NumFSE TEXT",
                                         "CodePrat TEXT(2)",
                                         "NumPatient TEXT",
                                         "NomPatient TEXT(150)",
                                         "PrenomPatient TEXT(150)",
                                         "NumSS TEXT",
                                         "DateEnvoi TEXT(8)",
                                         "LettreValid TEXT",
                                         "MontantFacture DOUBLE",
                                         "MontantRemboursable TEXT",
                                         "MontantRestant TEXT",
                                         "TiersPayant TEXT",
                                         "cmu TEXT",
                                         "ModeReglement TEXT",
                                         "Etat TEXT",
                                         "NumLot TEXT",
                                         "DateLot TEXT",
                                         "CodeRejet TEXT",
                                         "LibelleRejet TEXT(200)",
                                         "ReglementCMU TEXT",
                                     }),
                               QStringLiteral("CodePratDateEnvoi"), {"CodePrat", "DateEnvoi"}),
                     // One row per line of a claim, identified with its claim by (NumFSE, CodePrat).
                     table("detail",
                           {
                               "NumFSE TEXT",
                               "CodePrat TEXT(2)",
                               "DateExecution TEXT(8)",
                               "Code TEXT",
                               "Coefficient DOUBLE",
                               "Montant DOUBLE",
                               "MontantRemboursable TEXT",
                               "MontantRestant TEXT",
                           }),
                     // The acts each claim validated: what its deletion frees again.
                     createdOnDemand(table("ActesFSE",
                                           {
                                               "NumFSE TEXT",
                                               "CodePrat TEXT(2)",
                                               "NumPatient LONG",
                                               "NumActe LONG",
                                           })),
                     // The last claim and batch numbers the claims service drew for each practitioner
                     // (his national number), kept with the claims so that every workstation of the
                     // practice draws from the same numbering.
                     createdOnDemand(table("CompteursService",
                                           {
                                               "IdNat TEXT(20)",
                                               "Nature TEXT(10)",
                                               "Dernier LONG",
                                           })),
                 }),
        database("TempFSE.mdb", DataFiles,
                 {
                     table("FSE", {"NumLigne LONG"}),
                 }),
        database("teletrans.mdb", DataFiles,
                 {
                     // One row per practitioner, added by the practitioner editor's first OK.
                     table("Teletrans",
                           {
                               "codeprat TEXT(2)",
                               "Nom TEXT(150)",
                               "prenom TEXT(150)",
                               "nossordre TEXT",
                               "CodePorteur TEXT",
                               "Lecteur TEXT",
                               "NumFact TEXT",
                               "codeWebFSE TEXT",
                               "NumCompteCMU TEXT",
                           }),
                 }),
        database("CarteVitaleDegradee.mdb", DataFiles,
                 {
                     // The entries the degraded card window chooses on opening.
                     codeTable(QStringLiteral("CodeRegime"), "01", "Régime général"),
                     codeTable(QStringLiteral("CodeGestion"), "10", "Régime général"),
                     codeTable(QStringLiteral("Rang"), "1", "enfant sans jumeau ou bien 1er jumeau ou triplé"),
                     codeTable(QStringLiteral("Qualite"), "0", "Assurés"),
                     codeTable(QStringLiteral("ALD"), "0", "Pas d'Affection Longue Durée"),
                 }),
    };
}

}  // namespace schema::defs
