// Quotes: quote lines and headers, stock comments, treatment-plan quotes and their phrases.
#include "schema/Definitions.h"

namespace schema::defs {

// Each column is one text that parseColumn turns into a typed field: "DateDevis TEXT(8)" becomes a
// text 8 wide, a plain "Code TEXT" one of 255. The texts are read as UTF-8, which keeps the
// accents of names such as "Désignation". A misspelt type or a width outside 1 to 255 throws
// std::invalid_argument while allDatabases builds its list, so a mistake here shows at the first
// use of any definition, not only of the quotes.
std::vector<DatabaseDef> quoteDatabases() {
    // The patient and quote numbers are LONG in Devis but TEXT in DétailDevis and LesDevis, so
    // code that matches a line to its quote must convert one side: 12 in the first is "12" in the
    // others. No column carries KEY, so keyFields() is empty for these tables, and the index
    // LigneDevis is added beside the columns as a non-primary one. No table gets starting rows,
    // and none is a protocol table, so shownTable answers true for each of them.
    return {
        database("Devis.mdb", DataFiles,
                 {
                     // A line is identified by (NumPatient, NumDevis, NumLigneDevis).
                     withIndex(table("Devis",
                                     {
                                         "NumPatient LONG",
                                         "NumDevis LONG",
                                         "NumLigneDevis LONG",
                                         "Code TEXT",
                                         "Nature TEXT",
                                         "Nature2 TEXT",
                                         "LcDev TEXT",
                                         "CoeffDev TEXT",
                                         "element TEXT",
                                         "honoraire DOUBLE",
                                         "basess DOUBLE",
                                         "restacharg TEXT",
                                         "DateDevis TEXT(8)",
                                     }),
                               QStringLiteral("LigneDevis"), {"NumPatient", "NumDevis", "NumLigneDevis"}),
                 }),
        database("DétailDevis.mdb", DataFiles,
                 {
                     // One row per quote (NumPatient, NumDevis); every column is text.
                     table("DétailDevis",
                           {
                               "NumPatient TEXT",    "NumDevis TEXT",    "Désignation TEXT", "Transitoire TEXT",
                               "Matériaux TEXT",     "Matériaux2 TEXT",  "Matériaux3 TEXT",  "Matériaux4 TEXT",
                               "Matériaux5 TEXT",    "Matériaux6 TEXT",  "Matériaux7 TEXT",  "Matériaux8 TEXT",
                               "Accepte TEXT",       "Commentaire MEMO", "TauxMut TEXT",     "BaseRembMut TEXT",
                               "mesdevmont0 TEXT",   "mesdevmont1 TEXT", "RembMutMont TEXT", "TotRemb TEXT",
                               "ChargePatMont TEXT",
                           }),
                 }),
        database("Comm.mdb", DataFiles,
                 {
                     table("TabComm",
                           {
                               "NomComm TEXT",
                               "Commentaire MEMO",
                               "Type INTEGER",
                           }),
                 }),
        database("DevisType2.mdb", DataFiles,
                 {
                     table("LesDevis",
                           {
                               "NumPatient TEXT",
                               "NumDevis TEXT",
                               "Endroit TEXT(4)",
                               "Ligne TEXT",
                           }),
                 }),
        database("PhraseDevis.mdb", DataFiles,
                 {
                     table("LesPhrases",
                           {
                               "Numéro TEXT",
                               "DébutPhrase TEXT",
                               "FinPhrase TEXT",
                           }),
                 }),
    };
}

}  // namespace schema::defs
