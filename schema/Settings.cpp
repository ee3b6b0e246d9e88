// Practice and practitioner settings, letterhead lines, accounting program, numbered and named
// preferences, colours, last backup date and the update settings.
#include "schema/Definitions.h"

namespace schema::defs {

namespace {

// Only codeprat carries KEY, so it alone forms the primary index and is the one required column;
// any row written here must give it. firstPractitioner fills this layout by column name, building
// the names of the families message1 to message9, pme1 to pme9 and me1 to me9 in a loop. Renaming
// or removing one of those columns here without changing the loop makes withRows throw. Nom and
// Prenom are 150 wide, while the texts without a width are 255.
TableDef praticien() {
    // One row per practitioner, codeprat "01" to "20". The workstation's copy of Param.MDB has the
    // same layout: its rows carry the imaging, camera and accounting folder of each practitioner.
    return table("Praticien", {
                                  "CheminRadio TEXT",
                                  "CheminSauvegarde TEXT",
                                  "choiximage LONG",
                                  "choiximpr LONG",
                                  "codeprat TEXT(2) KEY",
                                  "DossierCompta TEXT",
                                  "LatenceFSE LONG",
                                  "me1 TEXT",
                                  "me2 TEXT",
                                  "me3 TEXT",
                                  "me4 TEXT",
                                  "me5 TEXT",
                                  "me6 TEXT",
                                  "me7 TEXT",
                                  "me8 TEXT",
                                  "me9 TEXT",
                                  "message1 TEXT",
                                  "message2 TEXT",
                                  "message3 TEXT",
                                  "message4 TEXT",
                                  "message5 TEXT",
                                  "message6 TEXT",
                                  "message7 TEXT",
                                  "message8 TEXT",
                                  "message9 TEXT",
                                  "NbLignesHisto LONG",
                                  "Nom TEXT(150)",
                                  "nor TEXT",
                                  "noradio TEXT",
                                  "noradiopano TEXT",
                                  "nossordre TEXT",
                                  "PasPrat TEXT",
                                  "PasPratStat TEXT",
                                  "pme1 TEXT",
                                  "pme2 TEXT",
                                  "pme3 TEXT",
                                  "pme4 TEXT",
                                  "pme5 TEXT",
                                  "pme6 TEXT",
                                  "pme7 TEXT",
                                  "pme8 TEXT",
                                  "pme9 TEXT",
                                  "pora TEXT",
                                  "pqua TEXT",
                                  "PraticienDésactivé YESNO",
                                  "Prenom TEXT(150)",
                                  "ProduitAss TEXT",
                                  "ptel TEXT",
                                  "Ptnp TEXT",
                                  "qua TEXT",
                                  "Qualite TEXT",
                                  "Salari CURRENCY",
                                  "Salarie YESNO",
                                  "tel TEXT",
                                  "telephone TEXT",
                                  "Titre TEXT",
                                  "tnp TEXT",
                                  "Word YESNO",
                                  "choixCamera INTEGER",
                                  "CheminCamera TEXT(255)",
                              });
}

// The first practitioner, as the practitioner creation writes a new one, with the values that the
// practitioner editor's save gives the columns the creation leaves unset.
TableDef firstPractitioner() {
    // `columns` and `row` grow side by side: the value at a position belongs to the column at the
    // same position, so each step below must add as many values as names. The lists start with 7
    // columns, then gain 17 empty texts, 27 numbered ones and 4 more, which makes 55 of the 60
    // columns. The five left unset are choiximpr, PraticienDésactivé, Salari, Salarie and Word.
    QStringList columns = {"codeprat",   "CheminSauvegarde", "LatenceFSE",  "NbLignesHisto",
                           "choiximage", "choixCamera",      "CheminCamera"};
    // In the order of the names above: LatenceFSE is 2, NbLignesHisto 13, choiximage and
    // choixCamera 0, and CheminCamera an empty text. The code is the text "01" with its zero,
    // since codeprat is a TEXT(2) and "1" would be another key.
    Row row = {"01", "c:\\", 2, 13, 0, 0, ""};
    // These columns get an empty text and not a null, so code that reads them finds a text of no
    // length.
    for (const char* empty :
         {"Titre", "Nom", "Prenom", "Qualite", "telephone", "noradio", "nossordre", "Ptnp", "pqua", "ptel", "pora",
          "ProduitAss", "PasPrat", "DossierCompta", "noradiopano", "PasPratStat", "CheminRadio"}) {
        columns << QString::fromUtf8(empty);
        row.push_back("");
    }
    // Each turn adds three names and three values in the same order: for i = 1, message1 and pme1
    // get an empty text and me1 gets "000". Changing the order of the names without that of the
    // values would put "000" into a message, which withRows would not notice, as it compares only
    // the number of values.
    for (int i = 1; i <= 9; ++i) {
        columns << QStringLiteral("message%1").arg(i) << QStringLiteral("pme%1").arg(i)
                << QStringLiteral("me%1").arg(i);
        row.push_back("");
        row.push_back("");
        row.push_back("000");
    }
    // These four columns take the same "000" as me1 to me9. It is a text, because the columns are
    // TEXT and the three characters must stay; a number 0 would lose two of them.
    for (const char* style : {"tnp", "qua", "tel", "nor"}) {
        columns << QString::fromUtf8(style);
        row.push_back("000");
    }
    // Last check of the lists built above: withRows throws if a name is not a column of
    // praticien() or if the row is shorter or longer than the list of names. Names match whatever
    // their case, but "tel" and "telephone" are different columns, as are "tnp" and "Ptnp".
    return withRows(praticien(), columns, {row});
}

// adr1 is the key and therefore required, which is why practice() must give it a value although
// the other address columns may stay unset. TypeCabinet holds one character, so a code of two
// would not fit. The spelling of the names varies in case, as in Padr1 and padr2; lookups through
// TableDef::field ignore it.
TableDef cabinet() {
    // The practice row; adr1 finds it again. TypeCabinet comes last, as the start-up adds it.
    return table("Cabinet", {
                                "adr1 TEXT KEY",
                                "adr2 TEXT",
                                "adr3 TEXT",
                                "Adresse1 TEXT",
                                "Adresse2 TEXT",
                                "ChoixPratRecettes LONG",
                                "ChoixSauve LONG",
                                "codecabinet TEXT",
                                "comptid LONG",
                                "Comptrecet LONG",
                                "Cond LONG",
                                "Condfss LONG",
                                "cpostal TEXT",
                                "expa LONG",
                                "LignePD INTEGER",
                                "LignePL INTEGER",
                                "LignePPth INTEGER",
                                "LignePSS INTEGER",
                                "MargeBD INTEGER",
                                "MargeBL INTEGER",
                                "MargeBPth INTEGER",
                                "MargeBSS INTEGER",
                                "MargeHD INTEGER",
                                "MargeHL INTEGER",
                                "MargeHPth INTEGER",
                                "MargeHSS INTEGER",
                                "norm LONG",
                                "NormFss LONG",
                                "Padr1 TEXT",
                                "padr2 TEXT",
                                "PasGene TEXT",
                                "pcp TEXT",
                                "Polynesie YESNO",
                                "prai TEXT",
                                "ptel TEXT",
                                "Pvil TEXT",
                                "rai TEXT",
                                "raisonsociale TEXT",
                                "retienpatient TEXT",
                                "retienpratencours TEXT",
                                "tailleCondense INTEGER",
                                "tailleCondenseFSS INTEGER",
                                "tailleExpanse INTEGER",
                                "taillenormal INTEGER",
                                "taillenormalFSS INTEGER",
                                "tel TEXT",
                                "Telephone1 TEXT",
                                "Ville TEXT",
                                "TypeCabinet TEXT(1)",
                            });
}

// The practice row with the defaults the practice identity window gives a new one.
TableDef practice() {
    // The 31 names and 31 values match by position only, so a new column needs its value at the
    // same place in the second list; withRows notices a missing value but not two that are
    // swapped. Read in groups of three (MargeH, MargeB, LigneP), the numbers are 5, 0, 60 for D,
    // 5, 0, 60 for L, 3, 0, 0 for SS and 6, 0, 0 for Pth. Then come the sizes: 14 for
    // tailleExpanse, 12 for taillenormal, 8 for tailleCondense, and 12 and 8 for the two FSS ones.
    // comptid and Comptrecet both start at 0.
    return withRows(cabinet(),
                    {"adr1",
                     "retienpatient",
                     "retienpratencours",
                     "PasGene",
                     "raisonsociale",
                     "Adresse1",
                     "Adresse2",
                     "cpostal",
                     "Ville",
                     "Telephone1",
                     "Polynesie",
                     "TypeCabinet",
                     "MargeHD",
                     "MargeBD",
                     "LignePD",
                     "MargeHL",
                     "MargeBL",
                     "LignePL",
                     "MargeHSS",
                     "MargeBSS",
                     "LignePSS",
                     "MargeHPth",
                     "MargeBPth",
                     "LignePPth",
                     "tailleExpanse",
                     "taillenormal",
                     "tailleCondense",
                     "taillenormalFSS",
                     "tailleCondenseFSS",
                     "comptid",
                     "Comptrecet"},
                    {{"00", "1", "1", "", "", "", "", "", "", "", false, "1", 5, 0, 60, 5,
                      0,    60,  3,   0,  0,  6,  0,  0,  14, 12, 8,     12,  8, 0, 0}});
}

// CodePrat is a LONG here, while codeprat in Praticien is a TEXT(2): the lines numbered 1 belong
// to the practitioner "01", and code that joins the two must convert. A line is found by CodePrat
// and NumLigne together, and no column is marked KEY, so the table has no primary index.
TableDef letterhead() {
    // Thirty letterhead lines per practitioner, written at the practitioner's creation.
    TableDef t = table("Parametres", {
                                         "CodePrat LONG",
                                         "NumLigne INTEGER",
                                         "LgPerso TEXT",
                                         "mode TEXT",
                                         "HautNom INTEGER",
                                         "GaucheNom INTEGER",
                                         "ColNom INTEGER",
                                         "LgNom INTEGER",
                                         "HautDate INTEGER",
                                         "GaucheDate INTEGER",
                                         "ColDate INTEGER",
                                         "LgDate INTEGER",
                                         "HautCpt INTEGER",
                                         "GaucheCpt INTEGER",
                                         "ColCpt INTEGER",
                                         "LgCpt INTEGER",
                                     });
    std::vector<Row> rows;
    // Each row gives all 16 columns: the practitioner 1, the line number, an empty text, the mode
    // "000", then twelve zeros for the four groups Nom, Date and Cpt of Haut, Gauche, Col and Lg.
    // The first row is thus 1, 1, "", "000" and zeros, the last 1, 30, "", "000" and zeros. A
    // column added to the table and to the list below needs one more value here, or withRows
    // throws.
    for (int line = 1; line <= 30; ++line) rows.push_back({1, line, "", "000", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return withRows(std::move(t),
                    {"CodePrat", "NumLigne", "LgPerso", "mode", "HautNom", "GaucheNom", "ColNom", "LgNom", "HautDate",
                     "GaucheDate", "ColDate", "LgDate", "HautCpt", "GaucheCpt", "ColCpt", "LgCpt"},
                    std::move(rows));
}

// A caption's place in the list is its number: the first gets numero 1, the sixth, on the quotes'
// letterhead, gets 6, and the last gets 23. Programs find an option by that number, so a new
// caption belongs at the end; one put in the middle would shift the number of each caption after
// it, and practices already installed would keep the old numbers.
TableDef preference() {
    // The numbered options: numero, the option's caption (never read by position), then one
    // yes/no column per practitioner, "01" at position 2 to "20" at position 21.
    const char* captions[] = {
        "Supprimer l'impression du Schéma Dentaire sur la feuille d'entente préalable",
        "Ne pas imprimer les lignes blanches dans l'entête du praticien",
        "Tronquer le montant des feuilles de Sécurité Sociale",
        "Arrondir le montant des feuilles de Sécurité Sociale",
        "Imprimer le 1 er message bas de page, sur les feuilles de sécurité sociale",
        "Ne pas imprimer l'entête praticien dans les devis",
        "Ne pas imprimer l'entête praticien dans les ordonnances",
        "Ne pas imprimer l'entête praticien dans les lettres de relance",
        "Ne pas imprimer l'entête praticien dans les notes d'honoraires",
        "Détail du remboursement sécurité sociale et mutuelle à l'impression du Devis",
        "Information sur le numéro de praticien au démarrage",
        "Option Tiers Payant",
        "Entête Personalisée",
        "Edition d'un Bordereau d'espèces",
        "Bordereaux, système personnalisé",
        "Impression du numéro de personnel sur les feuilles SS",
        "Feuille Stomato",
        "Lettres clés dans le Devis",
        "Option Réunion",
        "Autre Tarifs dans le fichier des Actes",
        "Nouvelles Feuilles de Soins",
        "Molvex en gris",
        "Deux feuilles d'ordonnance",
    };
    // The two fixed columns come first because the practitioner columns are read by position.
    // Counting from 0, numero is 0 and Libelle 1, so practitioner n sits at n + 1.
    TableDef t = table("Preference", {"numero LONG", "Libelle TEXT"});
    for (int n = 1; n <= 20; ++n)
        t.fields.push_back(parseColumn(QStringLiteral("Prat%1 YESNO").arg(n, 2, 10, QLatin1Char('0'))));
    std::vector<Row> rows;
    int numero = 0;
    for (const char* caption : captions) rows.push_back({++numero, caption});
    // The rows name only the number and the caption, so the twenty practitioner columns are left
    // unset and no option is switched on here. The columns added in the loop must be in the table
    // before `t` is moved.
    return withRows(std::move(t), {"numero", "Libelle"}, std::move(rows));
}

// The value column comes as a full column text, such as "LibelleVide YESNO", because its name and
// type differ from one option to another. It is always the second column, after the practitioner's
// code. The layout declares no key, so keeping to one row per practitioner rests on the code that
// writes the table.
TableDef option(const QString& name, const char* valueColumn) {
    // One row per practitioner at most; no row means the option is off.
    return table(name, {"CodePraticien TEXT(2)", valueColumn});
}

// One small table per option, so that an option can be added without changing the layout of the
// others. Two differ from the rest: Devis holds an INTEGER and not a yes/no, and ModifPatient has
// its columns in the opposite order, so it cannot go through option(). ModifPatient is also marked
// as created on demand, because an older practice may lack it. The name Devis is also that of the
// quote lines' table in Devis.mdb; lookups stay clear of each other because they go by file first.
DatabaseDef preferencesKorsa() {
    return database("PreferencesKORSA.mdb", DataFiles | ProgramFiles,
                    {
                        option(QStringLiteral("AutreActeVide"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("PrefReglement"), "LibelleVide YESNO"),
                        option(QStringLiteral("ModifActe"), "ModifActe YESNO"),
                        option(QStringLiteral("ImpressionLigneCommentaire"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("ImpressionLigneCommentaire2"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("ImpressionLigneCommentaire3"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("LigneCommNoteHonnoraire"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("AfficheSolde"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("ImprimeDouble"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("DevisDouble"), "ValeurBoolean YESNO"),
                        option(QStringLiteral("Recu"), "ValeurBoolean YESNO"),
                        // As the start-up creates it: the value first, the code as a text of the default width.
                        createdOnDemand(table("ModifPatient", {"ModificationPatient YESNO", "codepraticien TEXT(50)"})),
                        option(QStringLiteral("Devis"), "DEVIS INTEGER"),
                    });
}

}  // namespace

// Every database here has the DataFiles flag and none of the tables is a protocol one, so
// shownTable answers true for all of them, including the four files that also lie in the program
// folder. The starting rows must agree with each other: practitioner "01" in Param.mdb and the
// thirty lines of CodePrat 1 in ParamImpression.mdb describe the same person, so changing the
// first code means changing the other.
std::vector<DatabaseDef> settingsDatabases() {
    // The name Parametres occurs twice with unrelated columns, in ParamImpression.mdb for the
    // letterhead and in ParametresFTP.mdb for the updates, so a table must be looked up within its
    // database and not by its name alone. The practitioner's code also varies by table: a TEXT(2)
    // in Logiciel, Couleur and LesCouleurs, but a number in the letterhead lines. Logiciel,
    // Couleur and LesCouleurs start without rows, so code that reads them must cope with finding
    // none for a practitioner.
    return {
        // The shared Param.mdb and each workstation's Param.MDB: one file when the data root is the
        // program folder, so one layout and the same first rows.
        database("Param.mdb", DataFiles | ProgramFiles, {practice(), firstPractitioner()}),
        database("ParamImpression.mdb", DataFiles, {letterhead()}),
        database("LogicielCompta.MDB", DataFiles,
                 {
                     table("Logiciel", {"codeprat TEXT(2)", "NomLogiciel TEXT"}),
                 }),
        database("FiPreference.mdb", DataFiles | ProgramFiles, {preference()}),
        preferencesKorsa(),
        database("Paramcouleurs.mdb", DataFiles | ProgramFiles,
                 {
                     // History colours per practitioner (packed RGB); RAAF is text, as the start-up adds it.
                     table("Couleur",
                           {
                               "NumPrat TEXT(2)",
                               "RAS LONG",
                               "RAP LONG",
                               "RASV LONG",
                               "RAPV LONG",
                               "RC LONG",
                               "RR LONG",
                               "RP LONG",
                               "DemandeEntente LONG",
                               "RAAF TEXT(20)",
                           }),
                 }),
        database("CouleurPraticien.mdb", DataFiles,
                 {
                     table("LesCouleurs", {"CodePraticien TEXT(2)", "couleur LONG"}),
                 }),
        database("LastSave.mdb", DataFiles,
                 {
                     // The backup items edit the first row and never add one.
                     withRows(table("DerniereSauvegarde", {"DateDerniereSauv TEXT(10)"}), {"DateDerniereSauv"}, {{""}}),
                 }),
        database("ParametresFTP.mdb", DataFiles,
                 {
                     // No row: the installation has no update server; the version check is skipped.
                     table("Parametres",
                           {
                               "SiteFTP TEXT",
                               "login TEXT",
                               "Motdepasse TEXT",
                               "NomFichierVersion TEXT",
                               "adresseMail TEXT",
                           }),
                 }),
    };
}

}  // namespace schema::defs
