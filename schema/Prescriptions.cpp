// Prescriptions, the drug file with its contra-indication families, and the medical file.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

// The indexed table is the single source for the twin and the four queries, so a new prescription
// column is declared once, in the list below. "Prescriptions1" and "NumPrescription" go to both
// editTwin and lineQueries and must agree, since the queries are written for that twin and that
// key.
DatabaseDef prescriptions() {
    // A line has no numpoint column, so nothing in it points to a drug by key: the wording,
    // quantity, packaging and dosage of a prescription stand in its own columns. POSOLOGIE is a
    // MEMO, as in Posologies and OrdoType, so a long dosage text need not be cut when it passes
    // between these tables.
    TableDef lines = table("Prescriptions", {
                                                "NumPrescription COUNTER KEY",
                                                "DatePrescription TEXT(8)",
                                                "Libellé TEXT",
                                                "NumPatient LONG",
                                                "NumPraticien LONG",
                                                "Quantité TEXT",
                                                "conditionnement TEXT",
                                                "contenance TEXT",
                                                "POSOLOGIE MEMO",
                                                "indication TEXT",
                                                "contreindic TEXT",
                                                "Heure TEXT(6)",
                                            });
    // The patient selections join on NumPatient.
    lines = withIndex(lines, QStringLiteral("NumPatient"), {QStringLiteral("NumPatient")});
    // Query texts in the pattern of the acts' queries.
    return database(
        "Prescriptions.mdb", DataFiles,
        {lines, editTwin(lines, QStringLiteral("Prescriptions1"), QStringLiteral("NumPrescription")), parameterTable()},
        lineQueries(lines, QStringLiteral("Prescriptions1"), QStringLiteral("NumPrescription"),
                    {QStringLiteral("RequêtePrescription"), QStringLiteral("RequeteModifPresc"),
                     QStringLiteral("Requetetransferrequeteprescription1"), QStringLiteral("RequeteMAJPrescr")}));
}

// Medicament and Posologies share the numpoint column. It is the key in Medicament but a plain
// LONG in Posologies, so this definition does not itself stop a second dosage row for the same
// drug. It is no COUNTER either: whoever adds a drug must supply an unused number.
DatabaseDef medicaments() {
    // The standard contra-indication families, numbered 1 to 17; the practice adds its own.
    const char* standard[] = {"Allergie à la penicilline",
                              "Allergie aux antibiotiques",
                              "Grossesse",
                              "Allergie aux cephalosporines",
                              "Ulcère",
                              "Anticoagulant",
                              "Insuffisances rénales",
                              "Hypersensbilité aux tetracycline",
                              "Allergie au paracetamol",
                              "Allergie à la codéine",
                              "Enfant",
                              "Affections hépatiques",
                              "Affections rénales",
                              "Allergie à la glaféine",
                              "Insuffisance hepato cellulaire",
                              "Allergie aux macrolydes",
                              "Alcoolisme"};
    // Each row is a number followed by a text, in the order of the two column names given to
    // withRows further down; changing one order without the other would put values in the wrong
    // columns.
    std::vector<Row> families;
    // Starts at 0 because the loop increments before use: the first text gets 1 and the
    // seventeenth gets 17.
    int number = 0;
    // The number comes from the position in the list alone. "Grossesse" is third and gets 3; a
    // text inserted before it would make it 4 and shift all that follow, so a 3 already stored in
    // a practice's data would name another family. Even at the end, a new text would get 18, which
    // a family added by the practice may already hold.
    for (const char* text : standard) families.push_back({++number, text});
    // The families are moved into the table definition, so the vector must not be read after this
    // statement. The name index holds numpoint as its second column, which gives drugs of the same
    // NomMedicLong a fixed order among themselves.
    return database("Medicaments.mdb", DataFiles,
                    {
                        // The drug file window and the pickers list drugs by name.
                        withIndex(table("Medicament",
                              {
                                  "numpoint LONG KEY",
                                  "nommedic TEXT(20)",
                                  "NomMedicLong TEXT",
                                  "conditionnement TEXT",
                                  "contenance TEXT",
                                  "fam1 LONG",
                                  "fam2 LONG",
                                  "fam3 LONG",
                                  "fam4 LONG",
                                  "nl TEXT",
                              }),
                                  QStringLiteral("NomMedicLong"), {"NomMedicLong", "numpoint"}),
                        table("Posologies",
                              {
                                  "numpoint LONG",
                                  "POSOLOGIE MEMO",
                                  "ContreIndication TEXT",
                                  "ContreIndication2 TEXT",
                                  "ContreIndication3 TEXT",
                                  "ContreIndication4 TEXT",
                                  "indication TEXT",
                                  "conditionnement TEXT",
                                  "contenance TEXT",
                              }),
                        table("FamillesMedicament",
                              {
                                  "NumFamille LONG",
                                  "NomFamille TEXT",
                              }),
                        withRows(table("ContreIndication",
                                       {
                                           "NumContreIndication LONG",
                                           "ContreIndication TEXT",
                                       }),
                                 {"NumContreIndication", "ContreIndication"}, std::move(families)),
                    });
}

// NumPatient is not declared KEY in the three patient tables, so the single row per patient
// depends on the writers: they have to look for an existing row before adding one.
// ContreIndication here holds a patient's four texts, whereas the table of that name in
// Medicaments.mdb is the numbered list of families; a query must open the right database. Each
// OrdoType row repeats NumPraticien and NomOrdonnance, and the rows sharing both make up one
// template.
DatabaseDef ordonnances() {
    // The medical file (one row per patient in each table) and the prescription templates.
    return database("Ordonnances.mdb", DataFiles,
                    {
                        table("Antecedants",
                              {
                                  "NumPatient LONG",
                                  "Antecedant MEMO",
                              }),
                        table("Divers",
                              {
                                  "NumPatient LONG",
                                  "Divers MEMO",
                              }),
                        table("ContreIndication",
                              {
                                  "NumPatient LONG",
                                  "ContreIndication TEXT",
                                  "ContreIndication2 TEXT",
                                  "ContreIndication3 TEXT",
                                  "ContreIndication4 TEXT",
                              }),
                        // Template lines in stored order (no line number).
                        table("OrdoType",
                              {
                                  "NumPraticien TEXT(2)",
                                  "NomOrdonnance TEXT",
                                  "LigneOrdonnance MEMO",
                                  "Quantité TEXT",
                                  "POSOLOGIE MEMO",
                              }),
                    });
}

}  // namespace

// All three definitions are placed in DataFiles, so a workstation set-up without a data root of
// its own does not create them.
std::vector<DatabaseDef> prescriptionDatabases() { return {prescriptions(), medicaments(), ordonnances()}; }

}  // namespace schema::defs
