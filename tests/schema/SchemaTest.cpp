// The empty practice: every database and file a practice starts with, and the start-up upgrade,
// and a practice created under a temporary root through the database layer.
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/word/WordDocument.h"
#include "schema/Apply.h"
#include "schema/Practice.h"
#include "schema/Schema.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>

using platform::db::Database;
using platform::db::JetType;
using namespace schema;

namespace {

// Checks the schema at two levels. The first tests read the definitions alone: places, columns,
// widths and starting rows. The later ones create a practice under a temporary root, then open its
// databases, run its queries, damage it and create it again to see what is repaired and what is
// kept. The creation report and a snapshot of the files are the two witnesses that a repeated run
// did nothing. This lookup throws on an unknown name, so a misspelled database fails its test
// instead of giving a null pointer.
const DatabaseDef& db(const char* name) {
    const DatabaseDef* d = findDatabase(QString::fromUtf8(name));
    if (!d) throw std::runtime_error(std::string("base absente : ") + name);
    return *d;
}

// ---------------------------------------------------------------- definitions alone

TEST(SchemaDefinitions, EveryDatabaseOfThePracticeIsDefinedInItsPlaces) {
    // The places are flags joined with |, and the comparison below is on the whole set: a place
    // too many fails just like a missing one.
    const unsigned PF = ProgramFiles, F = DataFiles, PI = ProgramPrint;
    const std::pair<const char*, unsigned> expected[] = {
        {"CheminMolvex.mdb", FixedRoot},
        {"PatientCarnetRDV.mdb", PF},
        {"ChangePatient.mdb", PF},
        {"ActesEffectues.mdb", PF | F},
        {"ActesPlanBouche.mdb", PF},
        {"Impression.mdb", PF},
        {"ImprimeHisto.mdb", PF},
        {"ImpressionMolvex.mdb", PF | F},
        {"Param.MDB", PF | F},
        {"Version.MDB", PF | F},
        {"Album.mdb", PF},
        {"ImpRec.mdb", PF},
        {"Messagerie.mdb", PF},
        {"ImpressionPatients.mdb", PI | F | PF},
        {"Patient.mdb", F},
        {"NouveauPatient.mdb", F},
        {"PatientArchivé.mdb", F},
        {"ListingPatientsCrees.mdb", F},
        {"ListingPatientsVisu.mdb", F},
        {"LIENFAM.MDB", F},
        {"LienAssurSocial.mdb", F},
        {"Alarmes.mdb", F},
        {"Actes.mdb", F},
        {"Initialisation.mdb", F},
        {"Traitement.mdb", F},
        {"Commentaires.mdb", F},
        {"Prescriptions.mdb", F},
        {"Reglements.mdb", F},
        {"Recette.mdb", F},
        {"Recettew.mdb", F},
        {"LIENFAMR.MDB", F},
        {"ComptesBanques.mdb", F},
        {"Fisoin.mdb", F},
        {"CodeSecuSociale.mdb", F},
        {"Psoinuse.mdb", F},
        {"PsoinuseDevis.mdb", F},
        {"CouleurActe.mdb", F | PF},
        {"CouleurActeDevis.mdb", F},
        {"ParamPlanBouche.mdb", F},
        {"Devis.mdb", F},
        {"DétailDevis.mdb", F},
        {"Comm.mdb", F},
        {"DevisType2.mdb", F},
        {"PhraseDevis.mdb", F},
        {"FSE.mdb", F},
        {"TempFSE.mdb", F},
        {"teletrans.mdb", F},
        {"CarteVitaleDegradee.mdb", F},
        {"ParametresFTP.mdb", F},
        {"LastSave.mdb", F},
        {"Medicaments.mdb", F},
        {"Ordonnances.mdb", F},
        {"CarnetRDV.mdb", F},
        {"ZeroRDV.mdb", F},
        {"RelancesKorsa.mdb", F},
        {"Relance.mdb", F},
        {"RelancesWord.mdb", F},
        {"depOrtho.mdb", F},
        {"ExamClinique.mdb", F},
        {"FichePatientOrtho.mdb", F},
        {"ActesRecettes.MDB", F},
        {"ListingPatientRDV.mdb", F},
        {"Contacts.mdb", F},
        {"ParamImpression.mdb", F},
        {"LogicielCompta.MDB", F},
        {"FiPreference.mdb", F | PF},
        {"PreferencesKORSA.mdb", F | PF},
        {"Paramcouleurs.mdb", F | PF},
        {"CouleurPraticien.mdb", F},
    };
    for (const auto& [name, places] : expected) EXPECT_EQ(db(name).places, places) << name;
    // The loop shows that each listed name is defined; equal counts then show that no definition
    // is left out of the list. A new database has to be added here as well.
    EXPECT_EQ(allDatabases().size(), std::size(expected));
}

TEST(SchemaDefinitions, TablesAreWellFormed) {
    for (const auto& d : allDatabases()) {
        // Names are compared in lower case because the databases do not tell "Nom" from "nom": two
        // such tables or columns would clash when created.
        std::set<QString> tables;
        for (const auto& t : d.tables) {
            EXPECT_TRUE(tables.insert(t.name.toLower()).second)
                << d.fileName.toStdString() << " " << t.name.toStdString();
            std::set<QString> names;
            int counters = 0;
            for (const auto& f : t.fields) {
                EXPECT_TRUE(names.insert(f.name.toLower()).second)
                    << t.name.toStdString() << "." << f.name.toStdString();
                // The comparison counts as 1 or 0, so this adds up the automatic number columns.
                // Access accepts one at most per table.
                counters += f.type == JetType::Counter;
            }
            EXPECT_LE(counters, 1) << t.name.toStdString();
            // A starting row is a plain list of values matched by position with rowColumns, so a
            // value missing or in excess would shift or lose the others.
            for (const auto& row : t.rows)
                EXPECT_EQ(row.size(), static_cast<size_t>(t.rowColumns.size())) << t.name.toStdString();
        }
    }
}

TEST(SchemaDefinitions, ColumnTextsAreRead) {
    // Filled in by parseColumn when the text ends with KEY. The calls further down leave the
    // argument out, so it is optional.
    bool key = false;
    const FieldDef f = parseColumn(QStringLiteral("codeprat TEXT(2) KEY"), &key);
    EXPECT_EQ(f.name, QStringLiteral("codeprat"));
    EXPECT_EQ(f.type, JetType::Text);
    EXPECT_EQ(f.size, 2);
    EXPECT_TRUE(key);
    // A text column without a size gets 255, the largest size accepted.
    EXPECT_EQ(parseColumn(QStringLiteral("Libellé TEXT")).size, 255);
    EXPECT_EQ(parseColumn(QStringLiteral("Validé YESNO")).type, JetType::Boolean);
    EXPECT_EQ(parseColumn(QStringLiteral("Date1 DATETIME")).type, JetType::Date);
    // One fault each: no type, an unknown type, a size under 1, a size over 255, a size on a
    // number, and an unknown word where KEY may stand.
    for (const char* bad : {"Nom", "Nom TEXTE", "Nom TEXT(0)", "Nom TEXT(256)", "Num LONG(4)", "Nom TEXT CLE"})
        EXPECT_THROW(parseColumn(QString::fromUtf8(bad)), std::invalid_argument) << bad;
}

// The fields that the start-up upgrade adds must already be there, with the type it gives them.
TEST(SchemaDefinitions, FieldsAddedAtStartAreThere) {
    // The size counts for text columns; the other types carry 0, which is not compared. Names may
    // differ in case from the definitions, as "tabpat" does for TabPat, so the lookups must ignore
    // case.
    const struct {
        const char* db;
        const char* table;
        const char* field;
        JetType type;
        int size;
    } added[] = {
        {"Param.mdb", "praticien", "choixCamera", JetType::Integer, 0},
        {"Param.mdb", "praticien", "CheminCamera", JetType::Text, 255},
        {"ComptesBanques.mdb", "Comptes", "PourcentageRétrocession", JetType::Double, 0},
        {"Contacts.mdb", "Contacts", "profession", JetType::Text, 255},
        {"ListingPatientsCrees.mdb", "LesPatients", "Portable", JetType::Text, 255},
        {"ListingPatientsCrees.mdb", "LesPatients", "NumeroSS", JetType::Text, 255},
        {"Patient.mdb", "tabpat", "NumPraticien", JetType::Text, 2},
        {"Param.mdb", "Cabinet", "TypeCabinet", JetType::Text, 1},
        {"Alarmes.mdb", "Alarme", "UniquementPourPatient", JetType::Boolean, 0},
        {"PreferencesKORSA.mdb", "ModifPatient", "ModificationPatient", JetType::Boolean, 0},
        {"PreferencesKORSA.mdb", "ModifPatient", "codepraticien", JetType::Text, 50},
        {"Actes.mdb", "Actes1", "AFaire", JetType::Boolean, 0},
        {"Actes.mdb", "Actes", "AFaire", JetType::Boolean, 0},
        {"Acteseffectues.mdb", "AffichageHisto", "AFaire", JetType::Boolean, 0},
        {"Paramcouleurs.mdb", "couleur", "RAAF", JetType::Text, 20},
        {"CarnetRDV.mdb", "RDV", "DateInv", JetType::Text, 10},
        {"CarnetRDV.mdb", "RDV", "Fauteuil", JetType::Integer, 0},
        {"CarnetRDV.mdb", "Config", "Fauteuil", JetType::Integer, 0},
    };
    for (const auto& a : added) {
        const TableDef* t = db(a.db).table(QString::fromUtf8(a.table));
        // An assertion rather than an expectation, because the pointer is used on the next line.
        // The first table not found therefore ends the whole test.
        ASSERT_TRUE(t) << a.db << " " << a.table;
        const FieldDef* f = t->field(QString::fromUtf8(a.field));
        ASSERT_TRUE(f) << a.table << "." << a.field;
        EXPECT_EQ(f->type, a.type) << a.field;
        if (a.type == JetType::Text) {
            EXPECT_EQ(f->size, a.size) << a.field;
        }
    }
}

// The start-up widening of text columns: every statement, as it runs at start.
const struct Widening {
    const char* db;
    const char* table;
    const char* column;
    // In characters. It serves both as the size expected in the definition and as the VARCHAR
    // length in the statement run on a real practice further down.
    int width;
} kWidenings[] = {
    {"Acteseffectues.mdb", "AffichageHisto", "CodeSoin", 30},
    {"FSE.mdb", "histo", "LibelleRejet", 200},
    {"FSE.mdb", "histo", "NomPatient", 150},
    {"FSE.mdb", "histo", "PrenomPatient", 150},
    {"CarnetRDV.mdb", "RDV", "Nom", 150},
    {"CarnetRDV.mdb", "RDV", "Prenom", 150},
    {"Fisoin.mdb", "FisoinParPrat", "code", 30},
    {"Fisoin.mdb", "FisoinParPrat", "Libelle", 30},
    {"Psoinuse.mdb", "PsoinPrat", "code", 30},
    {"PsoinuseDevis.mdb", "PsoinPrat", "code", 30},
    {"ImpressionPatients.mdb", "Patient", "Nom", 150},
    {"ImpressionPatients.mdb", "Patient", "Prenom", 150},
    {"LienAssurSocial.mdb", "LiensAssSocial", "NomAssSocial", 150},
    {"LienAssurSocial.mdb", "LiensAssSocial", "PrenomAssSocial", 150},
    {"LienAssurSocial.mdb", "LiensAssSocial", "NomPatient", 150},
    {"LienAssurSocial.mdb", "LiensAssSocial", "PrenomPatient", 150},
    {"LIENFAM.MDB", "TabLienFam", "NLienFam", 150},
    {"LIENFAM.MDB", "TabLienFam", "PlienFam", 150},
    {"LIENFAM.MDB", "TabLienFam", "Nom", 150},
    {"LIENFAM.MDB", "TabLienFam", "Prenom", 150},
    {"LIENFAMR.MDB", "TabLienFamRg", "Nom", 150},
    {"LIENFAMR.MDB", "TabLienFamRg", "Prenom", 150},
    {"NouveauPatient.mdb", "TabPat", "Nom", 150},
    {"NouveauPatient.mdb", "TabPat", "Prenom", 150},
    {"Param.mdb", "Praticien", "Nom", 150},
    {"Param.mdb", "Praticien", "Prenom", 150},
    {"ParamPlanBouche.mdb", "ActeInitialisation", "code", 30},
    {"ParamPlanBouche.mdb", "Actes", "code", 30},
    {"ParamPlanBouche.mdb", "ActeTraitement", "code", 30},
    {"Patient.mdb", "TabPat", "Nom", 150},
    {"Patient.mdb", "TabPat", "Prenom", 150},
    {"Patient.mdb", "TabPat", "NlienFam", 150},
    {"Patient.mdb", "TabPat", "PlienFam", 150},
    {"Patient.mdb", "TabPat", "AssureSocN", 150},
    {"Patient.mdb", "TabPat", "AssureSocP", 150},
    {"PatientArchivé.mdb", "TabPat", "Nom", 150},
    {"PatientArchivé.mdb", "TabPat", "Prenom", 150},
    {"PatientArchivé.mdb", "TabPat", "NlienFam", 150},
    {"PatientArchivé.mdb", "TabPat", "PlienFam", 150},
    {"PatientArchivé.mdb", "TabPat", "AssureSocN", 150},
    {"PatientArchivé.mdb", "TabPat", "AssureSocP", 150},
    {"Recette.mdb", "TabRecet", "RNomPat", 150},
    {"Recette.mdb", "TabRecet", "RPrenomPat", 150},
    {"Recette.mdb", "TabRecet", "RNomPayeur", 150},
    {"Recette.mdb", "TabRecet", "RPrenomPayeur", 150},
    {"Recettew.mdb", "TabRecetw", "RNomPat", 150},
    {"Recettew.mdb", "TabRecetw", "RPrenomPat", 150},
    {"Recettew.mdb", "TabRecetw", "RNomPayeur", 150},
    {"Recettew.mdb", "TabRecetw", "RPrenomPayeur", 150},
    {"teletrans.mdb", "Teletrans", "Nom", 150},
    {"teletrans.mdb", "Teletrans", "prenom", 150},
    {"ZeroRDV.mdb", "RDV", "Nom", 150},
    {"ZeroRDV.mdb", "RDV", "Prenom", 150},
};

TEST(SchemaDefinitions, WidenedColumnsHaveTheirWidth) {
    // Fixes the length of the list, so that an entry lost while editing is noticed. Adding a
    // widening means changing this number too.
    EXPECT_EQ(std::size(kWidenings), 53u);
    for (const auto& w : kWidenings) {
        const TableDef* t = db(w.db).table(QString::fromUtf8(w.table));
        ASSERT_TRUE(t) << w.db << " " << w.table;
        const FieldDef* f = t->field(QString::fromUtf8(w.column));
        ASSERT_TRUE(f) << w.table << "." << w.column;
        EXPECT_EQ(f->type, JetType::Text);
        // The width must be equal, not merely sufficient: a definition wider than the list would
        // be narrowed by the start-up statement.
        EXPECT_EQ(f->size, w.width) << w.db << " " << w.table << "." << w.column;
    }
}

TEST(SchemaDefinitions, ReferenceContent) {
    const TableDef* pref = db("FiPreference.mdb").table(QStringLiteral("Preference"));
    ASSERT_EQ(pref->rows.size(), 23u);
    ASSERT_EQ(pref->fields.size(), 22u);
    EXPECT_EQ(pref->fields[0].name, QStringLiteral("numero"));
    // Columns 2 to 21 are the twenty yes/no settings; column 0 is the number, and column 1 is not
    // checked here.
    for (int n = 2; n <= 21; ++n) EXPECT_EQ(pref->fields[static_cast<size_t>(n)].type, JetType::Boolean);
    // Numbers start at 1 while rows start at 0: the first row holds 1 and the last, at index 22,
    // holds 23.
    for (size_t k = 0; k < 23; ++k) EXPECT_EQ(pref->rows[k][0].toLong(), static_cast<long>(k + 1));

    const TableDef* codes = db("CodeSecuSociale.mdb").table(QStringLiteral("CodesSS"));
    ASSERT_EQ(codes->rows.size(), 20u);
    QStringList letters;
    // Rows with an empty first column are passed over: 20 rows give 13 codes, so 7 have none. The
    // order of the codes is checked as well.
    for (const auto& r : codes->rows)
        if (!r[0].toText().isEmpty()) letters << r[0].toText();
    EXPECT_EQ(letters, (QStringList{"SC", "Z", "DC", "C", "SPR", "K", "V", "KC", "CS", "D", "VS", "DIM", "INKM"}));

    const TableDef* contra = db("Medicaments.mdb").table(QStringLiteral("ContreIndication"));
    ASSERT_EQ(contra->rows.size(), 17u);
    EXPECT_EQ(contra->rows[0][1].toText(), QStringLiteral("Allergie à la penicilline"));
    EXPECT_EQ(contra->rows[16][1].toText(), QStringLiteral("Alcoolisme"));

    const TableDef* config = db("CarnetRDV.mdb").table(QStringLiteral("Config"));
    ASSERT_EQ(config->rows.size(), 2u);
    EXPECT_EQ(config->rows[0][0].toText(), QStringLiteral("Défaut"));
    // Practitioner 01's default, the factory values, so that a new practice books at once.
    EXPECT_EQ(config->rows[1][0].toText(), QStringLiteral("Praticien 01"));
    EXPECT_TRUE(config->rows[1][1].toBool());
    EXPECT_EQ(config->rows[1][2].toLong(), 1);
    // The first three columns are what sets the practitioner's row apart from "Défaut"; from the
    // fourth on, the two rows must hold the same values.
    for (std::size_t c = 3; c < config->rows[0].size(); ++c)
        EXPECT_EQ(config->rows[1][c].toText(), config->rows[0][c].toText()) << c;
}

// ---------------------------------------------------------------- a practice on disk

QString typeText(JetType t) { return platform::db::jetTypeName(t); }

// Every database a workstation or the data root holds, with the definition it came from.
std::vector<PlannedDatabase> everyPath(const Folders& f) {
    // The data root's databases come first, then the workstation's. Each entry keeps its
    // definition beside its path, so a test can compare the file with what it was made from.
    auto v = dataDatabasePaths(f);
    for (auto& p : workstationDatabasePaths(f)) v.push_back(p);
    return v;
}

// Name, size and modification time of every file under the root.
std::map<QString, std::pair<qint64, qint64>> snapshot(const QString& root) {
    // Keyed by path, so two equal maps mean that no file was added, removed, resized or written at
    // another time. Hidden files are included, and times are in milliseconds.
    std::map<QString, std::pair<qint64, qint64>> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        files[fi.filePath()] = {fi.size(), fi.lastModified().toMSecsSinceEpoch()};
    }
    return files;
}

// Creates a full practice before each test, on a temporary root declared first so that it exists
// before the set-up runs and outlives the other members. The databases are released in TearDown,
// which runs before the root is destroyed, as Windows does not delete a file that is still open.
class NewPractice : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    PracticeSetup setup;  // C:\Molvex for both
    // What the creation reported, kept for the test that checks that a first run says what it
    // made.
    QStringList created;
    void SetUp() override { created = createPractice(setup); }
    void TearDown() override { Database::releaseAll(); }
};

TEST_F(NewPractice, EveryDatabaseHasItsTablesColumnsAndRows) {
    for (const auto& planned : everyPath(setup.folders)) {
        SCOPED_TRACE(planned.path.toStdString());
        ASSERT_TRUE(Database::exists(planned.path));
        Database base(planned.path);
        for (const auto& t : planned.def->tables) {
            SCOPED_TRACE(t.name.toStdString());
            ASSERT_TRUE(base.hasTable(t.name));
            const auto fields = base.fields(t.name);
            // Stops here when the counts differ, since the loop below reads both lists by the same
            // index.
            ASSERT_EQ(fields.size(), t.fields.size());
            for (size_t i = 0; i < fields.size(); ++i) {
                EXPECT_EQ(fields[i].name, t.fields[i].name);
                // Compared by name so that a failure shows the type in words rather than as a
                // number.
                EXPECT_EQ(typeText(fields[i].type), typeText(t.fields[i].type)) << t.fields[i].name.toStdString();
                if (t.fields[i].type == JetType::Text) {
                    EXPECT_EQ(base.columnWidth(t.name, fields[i].name), t.fields[i].size);
                }
            }
            auto rs = base.openRecordset(QStringLiteral("select * from [%1]").arg(t.name));
            // The rows that name the practice's folders: its folder settings, and its first reminder level,
            // which comes with its letter.
            if (t.name.compare(QStringLiteral("Chemin"), Qt::CaseInsensitive) == 0 ||
                (planned.def->fileName == QStringLiteral("RelancesWord.mdb") && t.name == QStringLiteral("Relance"))) {
                EXPECT_EQ(rs.recordCount(), 1);
                // The definition's rows cannot be compared for these tables, because their content
                // depends on the folders chosen at set-up. One row is all that is checked here;
                // its values are checked in the tests on folder settings and reminder levels.
                continue;
            }
            // The counts must agree before the rows are compared in step: the loop moves the
            // recordset once for each defined row and relies on both being in the same order.
            ASSERT_EQ(rs.recordCount(), static_cast<long>(t.rows.size()));
            for (const auto& row : t.rows) {
                for (int c = 0; c < t.rowColumns.size(); ++c)
                    EXPECT_EQ(rs.field(t.rowColumns[c]).toText(), row[static_cast<size_t>(c)].toText())
                        << t.rowColumns[c].toStdString();
                rs.moveNext();
            }
        }
    }
}

TEST_F(NewPractice, EverySavedQueryRuns) {
    for (const auto& planned : dataDatabasePaths(setup.folders)) {
        Database base(planned.path);
        for (const auto& q : planned.def->queries) {
            SCOPED_TRACE((planned.path + " " + q.name).toStdString());
            ASSERT_TRUE(base.hasQuery(q.name));
            EXPECT_EQ(base.queryText(q.name), q.sql);
            // An action query changes data and is run as a statement inside a scenario, while the
            // others return rows and are opened like a table. For both the check is that the
            // database accepts the saved text.
            if (q.action)
                testsupport::enScenario([&] { EXPECT_NO_THROW(base.runQuery(q.name)); });
            else
                EXPECT_NO_THROW(base.openRecordset(QStringLiteral("select * from ") + q.name));
        }
    }
}

// The start-up's upgrade finds nothing to add and its widening runs through.
TEST_F(NewPractice, StartUpUpgradeFindsTheUpgradedShape) {
    // Each column already has its width, so the statement asks for what is there; it must still be
    // accepted, because it runs at each start. The table, the column and the width fill %1, %2 and
    // %3 in that order.
    for (const auto& w : kWidenings) {
        const QString path = setup.folders.dataRoot + "\\Fichiers\\" + QString::fromUtf8(w.db);
        Database base(path);
        EXPECT_NO_THROW(base.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 VARCHAR(%3)")
                                         .arg(QString::fromUtf8(w.table), QString::fromUtf8(w.column))
                                         .arg(w.width)))
            << w.db << " " << w.table << "." << w.column;
    }
    Database actes(setup.folders.dataRoot + "\\Fichiers\\Actes.mdb");
    // False means that the field was already there and nothing was added.
    EXPECT_FALSE(actes.addFieldIfMissing(QStringLiteral("Actes"), {QStringLiteral("AFaire"), JetType::Boolean}));
    Database patient(setup.folders.dataRoot + "\\Fichiers\\Patient.mdb");
    EXPECT_FALSE(
        patient.addFieldIfMissing(QStringLiteral("TabPat"), {QStringLiteral("NumPraticien"), JetType::Text, 2}));
}

// The selection and line-edit protocol of each line database, through its own queries.
TEST_F(NewPractice, LineDatabasesSelectAndEditThroughTheirQueries) {
    // The five databases follow the same protocol under different query names, so each entry gives
    // the names and the loop does the work once. The twin is a second table in the same database
    // through which a line is edited.
    const struct {
        const char* file;
        const char* table;
        const char* key;
        const char* label;
        const char* select;
        const char* modify;
        const char* transfer;
        const char* twin;
        const char* writeBack;
    } lines[] = {
        {"Actes.mdb", "Actes", "NumActe", "Libellé", "RequêteActe", "RequeteModifActe", "Requetetransferrequeteactes1",
         "Actes1", "RequeteMAJActe"},
        {"Initialisation.mdb", "Actes", "NumActe", "Libellé", "RequêteActe", "RequeteModifActe",
         "Requetetransferrequeteactes1", "Actes1", "RequeteMAJActe"},
        {"Commentaires.mdb", "Commentaires", "NumCommentaire", "Libellé", "RequeteCommentaire",
         "RequeteModifCommentaire", "Requetetransferrequetecommentaire1", "Commentaires1", "RequeteMAJCommentaire"},
        {"Prescriptions.mdb", "Prescriptions", "NumPrescription", "Libellé", "RequêtePrescription", "RequeteModifPresc",
         "Requetetransferrequeteprescription1", "Prescriptions1", "RequeteMAJPrescr"},
        {"Reglements.mdb", "Règlements", "NumReglement", "Libellé", "RequêteReglement", "RequeteModifRèglement",
         "Requetetransferrequetereglement1", "Règlements1", "RequeteMAJReglement"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.file);
        Database base(setup.folders.dataRoot + "\\Fichiers\\" + QString::fromUtf8(l.file));
        const QString table = QString::fromUtf8(l.table), label = QString::fromUtf8(l.label);
        // The keys of the two lines added below: index 0 belongs to patient 7 and index 1 to
        // patient 8.
        long long numbers[2] = {};
        for (int i = 0; i < 2; ++i) {
            auto rs = base.openRecordset(table);
            rs.addNew();
            rs.setField(QStringLiteral("NumPatient"), 7 + i);
            rs.setField(label, QStringLiteral("ligne %1").arg(i));
            rs.update();
            // The number is given by the database, so it is read back after the update and not
            // before.
            numbers[i] = rs.field(QString::fromUtf8(l.key)).toLong();
        }
        // This query takes a patient number and the next one a line number. With one line per
        // patient, a query that ignored its parameter would return two rows and fail the count.
        auto mine = base.selectWithParameter(7, QStringLiteral("select * from ") + l.select);
        ASSERT_EQ(mine.recordCount(), 1);
        EXPECT_EQ(mine.field(label).toText(), QStringLiteral("ligne 0"));
        auto one = base.selectWithParameter(numbers[1], QStringLiteral("select * from ") + l.modify);
        ASSERT_EQ(one.recordCount(), 1);
        EXPECT_EQ(one.field(label).toText(), QStringLiteral("ligne 1"));

        // The order of the four names matters: the query that fills the twin, the twin table, the
        // key, then the query that writes back. The callback changes the twin's row, and the
        // change must end up in the main table.
        const Database::TwinEdit how{l.transfer, l.twin, l.key, l.writeBack};
        testsupport::enScenario([&] {
            EXPECT_TRUE(base.editThroughTwin(numbers[1], how, [&](platform::db::Recordset& twin) {
                twin.setField(label, QStringLiteral("changée"));
            }));
        });
        EXPECT_EQ(base.scalar(QStringLiteral("select %1 from %2 where %3=%4")
                                  .arg(label, table, QString::fromUtf8(l.key))
                                  .arg(numbers[1]))
                      .toText(),
                  QStringLiteral("changée"));
        // The callback set the label alone; the patient number must come back from the twin
        // unchanged.
        EXPECT_EQ(base.scalar(QStringLiteral("select NumPatient from %1 where %2=%3")
                                  .arg(table, QString::fromUtf8(l.key))
                                  .arg(numbers[1]))
                      .toLong(),
                  8);
        // The other line, patient 7's, must not be reached by the write-back.
        EXPECT_EQ(base.scalar(QStringLiteral("select %1 from %2 where %3=%4")
                                  .arg(label, table, QString::fromUtf8(l.key))
                                  .arg(numbers[0]))
                      .toText(),
                  QStringLiteral("ligne 0"));
    }
}

TEST_F(NewPractice, FoldersFilesAndFolderSettings) {
    EXPECT_FALSE(created.isEmpty());
    // The three lists are joined, so folders on the program side, on the data side and local to
    // the machine are all checked.
    for (const auto& f : programFolders(setup.folders) + dataFolders(setup.folders) + localFolders())
        EXPECT_TRUE(platform::fs::folderExists(f)) << f.toStdString();
    EXPECT_TRUE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Impression\\Existe.txt")));

    Database chemin(QStringLiteral("C:\\CheminMolvex.mdb"));
    // One row holds both folders. They are equal here because the default set-up puts program and
    // data in C:\Molvex; the workstation test has them differ.
    auto rs = chemin.openRecordset(QStringLiteral("select * from Chemin"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("LeChemin").toText(), QStringLiteral("C:\\Molvex"));
    EXPECT_EQ(rs.field("CheminBase").toText(), QStringLiteral("C:\\Molvex"));
}

TEST_F(NewPractice, RunningItAgainChangesNothing) {
    // Databases are released before each snapshot, so that a file still open cannot be written
    // between the two and make them differ.
    Database::releaseAll();
    const auto before = snapshot(root.root());
    // An empty report says that the run found nothing to do; the snapshot below confirms it on the
    // files themselves.
    EXPECT_TRUE(createPractice(setup).isEmpty());
    Database::releaseAll();
    EXPECT_EQ(snapshot(root.root()), before);
}

// A set-up that a crash stopped left databases that lack tables (the folder settings without theirs, the
// social insurance links holding only the column catalogue) and a file under its temporary name. The
// next run completes each database and keeps what it holds, clears the rest and says what it did.
TEST_F(NewPractice, RunningItAgainCompletesWhatAnInterruptedRunLeft) {
    // The table goes but the file stays, so the next run meets a database that exists and yet is
    // incomplete.
    Database(QStringLiteral("C:\\CheminMolvex.mdb")).dropTable(QStringLiteral("Chemin"));
    Database(QStringLiteral("C:\\Molvex\\Fichiers\\LienAssurSocial.mdb")).dropTable(QStringLiteral("LiensAssSocial"));
    {
        Database actes(QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb"));
        // A line of the practice's own, put in before the twin table is dropped: completing the
        // database must add the missing table and leave this row alone.
        actes.execute(QStringLiteral("INSERT INTO Actes (NumPatient, Libellé) VALUES (7, 'Détartrage')"));
        actes.dropTable(QStringLiteral("Actes1"));
    }
    Database::releaseAll();
    // Its name is that of a database with "~creation" added. The Patient.mdb beside it is
    // complete, so the next run has only this leftover to clear.
    root.writeFile(QStringLiteral("c/Molvex/Fichiers/Patient.mdb~creation"), "à moitié écrit");

    const QStringList report = createPractice(setup);
    // The order is part of the check: leftovers first, then the data folder's databases, and the
    // folder settings last.
    const QStringList expected{
        QStringLiteral("Fichiers d'une installation interrompue supprimés : 1 dans C:\\Molvex\\Fichiers"),
        QStringLiteral("Base complétée : C:\\Molvex\\Fichiers\\LienAssurSocial.mdb (table LiensAssSocial)"),
        QStringLiteral("Base complétée : C:\\Molvex\\Fichiers\\Actes.mdb (table Actes1)"),
        QStringLiteral("Base complétée : C:\\CheminMolvex.mdb (table Chemin)"),
    };
    // Joined into one text so that a failure shows both reports whole.
    EXPECT_EQ(report.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_FALSE(QFile::exists(root.native("c/Molvex/Fichiers/Patient.mdb~creation")));
    Database chemin(QStringLiteral("C:\\CheminMolvex.mdb"));
    // The table is back with its row, not just its columns.
    EXPECT_EQ(chemin.scalar(QStringLiteral("select CheminBase from Chemin")).toText(), QStringLiteral("C:\\Molvex"));
    Database actes(QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb"));
    EXPECT_EQ(actes.scalar(QStringLiteral("select Libellé from Actes where NumPatient = 7")).toText(),
              QStringLiteral("Détartrage"));
    // The edit twin as a new file has it: its one row.
    EXPECT_EQ(actes.scalar(QStringLiteral("select count(*) from Actes1")).toLong(), 1);
    Database::releaseAll();
    // Once repaired, the practice counts as complete and a further run reports nothing.
    EXPECT_TRUE(createPractice(setup).isEmpty());
}

// The first reminder level comes with a new practice: its letter on the reminder header, registered as
// level 1 where the levels window lists them. A practice that has a level 1 keeps it (its row, or its
// letter, shared or kept in a program folder, is never replaced); one that has none gets it at the next
// run, and the next level made takes number 2.
TEST_F(NewPractice, TheFirstReminderLevelComesWithThePracticeAndNeverReplacesAPracticesOwn) {
    const QString base = QStringLiteral("C:\\Molvex\\Fichiers\\RelancesWord.mdb");
    const QString lettre = QStringLiteral("c/Molvex/Relances/Relance1.docx");
    // The place in a program folder where a letter may have been kept before the levels were
    // shared.
    const QString poste = QStringLiteral("c/Molvex/Documents/Relance1.docx");
    // Gives each level as "number|path", for instance "1|C:\Molvex\Relances\Relance1.doc". The row
    // names a .doc, while the file looked at on disk is the .docx.
    const auto niveaux = [&] {
        QStringList l;
        Database db(base);
        db.forEachRow(QStringLiteral("select NumRelance, CheminRelance from Relance"), {},
                      [&](const platform::db::Row& r) { l << r.text(0) + QLatin1Char('|') + r.text(1); });
        return l;
    };
    // An absent file gives the same empty result as an empty one, so a check that the letter is
    // not empty also shows that it exists.
    const auto octets = [&](const QString& relatif) {
        QFile f(root.native(relatif));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Takes away both the row and the shared letter, as either one is enough for the practice to
    // count as having a level 1. The release lets the next run open the files afresh.
    const auto sansNiveau1 = [&] {
        testsupport::enScenario([&] { Database(base).execute(QStringLiteral("delete from Relance")); });
        QFile::remove(root.native(lettre));
        Database::releaseAll();
    };
    EXPECT_EQ(niveaux(), QStringList{"1|C:\\Molvex\\Relances\\Relance1.doc"});
    {
        platform::word::WordDocument d;
        // The letter is opened under the .doc name its row gives, as the program would, and must
        // contain the bookmark for the header.
        ASSERT_TRUE(d.open(QStringLiteral("C:\\Molvex\\Relances\\Relance1.doc")));
        EXPECT_TRUE(d.bookmarkExists(QStringLiteral("Entete")));
    }
    // The practice's own letter stays as it is.
    root.writeFile(lettre, "sa lettre");
    Database::releaseAll();
    // With the row in place, a changed letter is no reason to act: the report is empty and the
    // text stays.
    EXPECT_TRUE(createPractice(setup).isEmpty());
    EXPECT_EQ(octets(lettre), QByteArray("sa lettre"));
    EXPECT_EQ(niveaux().size(), 1);
    // A practice of an earlier version, without a level 1: it gets it, and the next level is 2.
    sansNiveau1();
    const QStringList rapport = createPractice(setup);
    EXPECT_TRUE(rapport.contains(QStringLiteral("Lettre de relance n° 1 enregistrée : C:\\Molvex\\Relances\\Relance1.doc")))
        << rapport.join(u'\n').toStdString();
    EXPECT_NE(octets(lettre), QByteArray());
    {
        Database db(base);
        db.execute(QStringLiteral("insert into Relance (CheminRelance) values ('')"));
        // Level 1 was deleted and registered again just before, so 2 shows that it took back
        // number 1 and that numbering goes on from there.
        EXPECT_EQ(db.lastInsertRowId(), 2);
    }
    // Its letter without its row (a run stopped between the two), or kept in the program folder before the
    // levels were shared: registered, the letter kept, none written beside it.
    for (const QString& sienne : {lettre, poste}) {
        SCOPED_TRACE(sienne.toStdString());
        sansNiveau1();
        root.writeFile(sienne, "sa lettre");
        createPractice(setup);
        // With no level at all, value(0) gives an empty text, so the comparison fails instead of
        // reading outside the list.
        EXPECT_EQ(niveaux().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        EXPECT_EQ(octets(sienne), QByteArray("sa lettre"));
        // Applies to the second pass alone: in the first, the shared letter is the practice's own
        // and has to be there.
        if (sienne == poste) {
            EXPECT_FALSE(QFile::exists(root.native(lettre)));
        }
        QFile::remove(root.native(sienne));
    }
}

TEST(PracticeWorkstation, SetsUpOnlyItsOwnPart) {
    testsupport::TempRoot root;
    // On the practice's server, the shared part is its data folder's.
    if (root.serveur()) root.serveur()->sert(QStringLiteral("S:\\Molvex\\Fichiers"));
    PracticeSetup server;
    // The server is its own workstation here, with program and data both on S:.
    server.folders = {QStringLiteral("S:\\Molvex"), QStringLiteral("S:\\Molvex")};
    createPractice(server);
    // Set a shared version that the new workstation must install too.
    {
        // The value is set after the creation, so the workstation can get it from the shared file
        // but not from the starting rows.
        Database v(QStringLiteral("S:\\Molvex\\Fichiers\\Version.MDB"));
        testsupport::enScenario([&] { v.execute(QStringLiteral("update Version set Version_logiciel='5.2'")); });
    }
    Database::releaseAll();
    // Also removes the folder settings that the server's set-up wrote on C:, so the new
    // workstation starts with nothing. The databases are released just before, as open files would
    // stay.
    QDir(root.native("c")).removeRecursively();  // the new workstation's own disk
    const auto shared = snapshot(root.native("s"));

    PracticeSetup poste;
    // Program first, data second: the program is local and the data stay on the server.
    poste.folders = {QStringLiteral("C:\\Molvex"), QStringLiteral("S:\\Molvex")};
    poste.workstationOnly = true;
    const QStringList created = createPractice(poste);
    Database::releaseAll();

    // Setting up a workstation must leave the shared folder as it was, to the size and time of
    // each file.
    EXPECT_EQ(snapshot(root.native("s")), shared);
    for (const auto& line : created) EXPECT_FALSE(line.contains(QStringLiteral("S:\\"))) << line.toStdString();
    for (const auto& planned : workstationDatabasePaths(poste.folders))
        EXPECT_TRUE(platform::fs::fileExists(planned.path)) << planned.path.toStdString();
    // Patient.mdb belongs to the data root alone; a local copy would split the practice's patients
    // in two.
    EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb")));

    Database chemin(QStringLiteral("C:\\CheminMolvex.mdb"));
    // The local settings lead to the server's data, which is how the workstation finds the shared
    // practice.
    EXPECT_EQ(chemin.scalar(QStringLiteral("select CheminBase from Chemin")).toText(), QStringLiteral("S:\\Molvex"));
    Database installed(QStringLiteral("C:\\Molvex\\Fichiers\\Version.MDB"));
    EXPECT_EQ(installed.scalar(QStringLiteral("select Version_logiciel from Version")).toText(), QStringLiteral("5.2"));
}

TEST(PracticeWorkstation, RefusesAMissingDataRoot) {
    testsupport::TempRoot root;
    PracticeSetup poste;
    poste.folders = {QStringLiteral("C:\\Molvex"), QStringLiteral("S:\\Rien")};
    poste.workstationOnly = true;
    // Caught by hand rather than with a throw expectation, because the message is read: it must
    // name the folder that was not found. Without an exception, the FAIL line is reached.
    try {
        createPractice(poste);
        FAIL() << "set-up accepted";
    } catch (const PracticeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("S:\\Rien")));
    }
    // The refusal comes before anything is written: settings left behind would point the
    // workstation at a folder that does not exist.
    EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("C:\\CheminMolvex.mdb")));
}

// A file's own case: on the server the database of the path is its schema, whatever file lies there.
TEST(SchemaApply, NeverTouchesAFileThatExistsOnFiles) {
    testsupport::TempRoot root;
    root.writeFile(QStringLiteral("c/Molvex/Fichiers/Patient.mdb"), "pas une base");
    // False means that nothing was created. The file is not a database at all, and its bytes must
    // still be there afterwards: existing is enough to be left alone, whatever the content.
    EXPECT_FALSE(createDatabase(db("Patient.mdb"), QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb")));
    QFile f(root.native("c/Molvex/Fichiers/Patient.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("pas une base"));
}

}  // namespace
