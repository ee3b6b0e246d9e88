// The schema upgrade and the widening of text columns run at every start: a new practice is
// already in their shape, an older one is brought to it, a second run changes nothing, and the
// failures reach the start-up with their numbers.
#include "common/programme/Globals.h"
#include "mainwindow/ElargitColonnes.h"
#include "mainwindow/MajStructureBases.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/fs/Paths.h"
#include "schema/Objects.h"
#include "schema/Practice.h"
#include "schema/Schema.h"
#include "tests/support/Arret.h"
#include "tests/support/Modele.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <iostream>
#include <memory>
#include <random>

using common::EtatChemins;
using common::EtatTypeCabinet;
using mainwindow::ElargitColonnesTexte;
using mainwindow::MajStructureBases;
using mainwindow::MiseEnPageTypeCabinet;
using platform::db::DbError;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::JetType;

namespace {

using Catalogue = std::map<QString, QString>;

// A workstation whose program folder is not the data root: the two Param.mdb are apart.
schema::Folders folders() { return {QStringLiteral("C:\\Molvex"), QStringLiteral("C:\\Cabinet")}; }

// The part of the path after the source root is appended to the target: from "/a", the file
// "/a/x/b.mdb" goes to "/b/x/b.mdb" when the target is "/b". Folders are made on the way, so an
// empty folder is not copied. QFile::copy does not replace an existing file, so the target should
// not hold a previous practice.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + f.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(f, target);
    }
}

// A copy of a practice in another root: its files, and its database on the server when the suite runs on one.
void copyPractice(const testsupport::TempRoot& from, const testsupport::TempRoot& to) {
    // Connections are released before the copy, so that the files are not read while a connection
    // still has them open.
    Database::releaseAll();
    copyTree(from.root(), to.root());
    // serveur() is null when the suite runs on files alone, and the file copy is then enough.
    // Otherwise both roots must be on the server: the source's database is copied, and the data
    // root's Fichiers folder is then served from that copy.
    if (to.serveur()) {
        to.serveur()->recopie(from.serveur()->connexion().database);
        to.serveur()->sert(folders().dataRoot + QStringLiteral("\\Fichiers"));
    }
}

// The practices are costly to make, so the suite builds two models once and the tests work on
// copies of them. A test must change its copy and leave the models alone, since later tests copy
// them again.
class Upgrade : public ::testing::Test {
protected:
    enum Shape { New, Older };

    // The two practices every test starts from, made once: a new one, and one taken back to the
    // shape of an older version (see makeOlder).
    static inline std::unique_ptr<testsupport::TempRoot> newPractice, olderPractice;
    // The shape of a new practice, which is also the expected result of upgrading an older one.
    static inline Catalogue newCatalogue;

    // The order matters: the catalogue is taken right after the new practice is made, before the
    // older one exists, and the older one begins as an exact copy from which makeOlder removes
    // things. Whatever makeOlder does not touch is therefore identical in both.
    static void SetUpTestSuite() {
        setGlobals();
        newPractice = std::make_unique<testsupport::TempRoot>();
        schema::PracticeSetup setup;
        setup.folders = folders();
        testsupport::CreePratique(setup);
        newCatalogue = catalogue();
        Database::releaseAll();
        olderPractice = std::make_unique<testsupport::TempRoot>();
        copyPractice(*newPractice, *olderPractice);
        makeOlder();
        Database::releaseAll();
    }
    // The databases are released before the roots that hold their files are given up.
    static void TearDownTestSuite() {
        Database::releaseAll();
        olderPractice.reset();
        newPractice.reset();
    }

    testsupport::TempRoot root;
    testsupport::TestServices services;

    // The data files end up in C:\Cabinet\Fichiers and the program's own in C:\Molvex\Fichiers.
    // data() and program() build their paths from these globals, so this must run before either is
    // used.
    static void setGlobals() {
        EtatChemins.CheminProgramme = folders().program;
        EtatChemins.CheminDonnees = folders().dataRoot;
        EtatChemins.CheminFichiers = EtatChemins.CheminDonnees + QStringLiteral("\\Fichiers");
    }
    // Puts a copy of a practice under the current root.
    static void practice(Shape shape, const testsupport::TempRoot& under) {
        copyPractice(*(shape == New ? newPractice : olderPractice), under);
    }
    void practice(Shape shape) const { practice(shape, root); }

    // These globals outlive a test. The type is emptied and its "modified" mark raised so that a
    // test can see the upgrade set the one and lower the other.
    void SetUp() override {
        setGlobals();
        EtatTypeCabinet.TypeCabinetEnCours.clear();
        EtatTypeCabinet.TypeCabinetModifie = true;
        MiseEnPageTypeCabinet = nullptr;
    }
    // The layout callbacks set by the tests capture local variables by reference, so one left in
    // place would be called after those variables are gone.
    void TearDown() override {
        MiseEnPageTypeCabinet = nullptr;
        Database::releaseAll();
    }

    // The same file name leads to two files: data("Param.mdb") is the practice's, holding Cabinet,
    // and program("Param.mdb") is the workstation's, holding Praticien.
    static QString data(const QString& file) { return EtatChemins.CheminFichiers + u'\\' + file; }
    static QString program(const QString& file) {
        return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\") + file;
    }

    // Every field (type, width, required) and every saved query text of every database of the
    // practice, in the program folder and in the data folder.
    static Catalogue catalogue() {
        // Three kinds of keys share the map: "path|table" with the value "table",
        // "path|table.field" with type, width and required, and "path|query name" with the query's
        // text. Comparing two maps thus compares two whole practices.
        Catalogue c;
        for (const auto& def : schema::allDatabases()) {
            for (auto place : {schema::ProgramFiles, schema::DataFiles}) {
                // places is a set of bits, since a database may lie in both folders; each copy
                // gets its own entries because the path is part of the key.
                if (!(def.places & place)) continue;
                const QString path = schema::databasePath(def, place, folders());
                // An absent database adds no entries, so against a complete catalogue it appears
                // as "missing" lines and not as an error.
                if (!Database::exists(path)) continue;
                Database base(path);
                for (const QString& table : base.tableNames()) {
                    // rows() picks out the tables by this exact value, so the two must change
                    // together.
                    c[path + u'|' + table] = QStringLiteral("table");
                    for (const auto& f : base.fields(table))
                        c[path + u'|' + table + u'.' + f.name] =
                            QStringLiteral("%1 %2 %3").arg(int(f.type)).arg(f.size).arg(f.required);
                }
                for (const QString& q : base.queryNames()) c[path + QStringLiteral("|query ") + q] = base.queryText(q);
            }
        }
        return c;
    }

    // The differences between two catalogues, one line each, for the failure messages.
    static std::string differences(const Catalogue& expected, const Catalogue& actual) {
        // The first pass finds what is missing or changed, the second what is extra. Equal
        // catalogues give an empty text. A changed line shows the actual value, not the expected
        // one.
        std::string out;
        for (const auto& [k, v] : expected) {
            auto it = actual.find(k);
            if (it == actual.end())
                out += "missing " + k.toStdString() + "\n";
            else if (it->second != v)
                out += "changed " + k.toStdString() + ": " + it->second.toStdString() + "\n";
        }
        for (const auto& [k, v] : actual)
            if (!expected.count(k)) out += "extra " + k.toStdString() + "\n";
        return out;
    }

    // A digest of every file under the root, and of every table's rows in their stored order (those of the
    // databases on the server with them).
    std::map<QString, QByteArray> files() const {
        // The bytes of the files are compared as well as the rows, so a second run that rewrites a
        // value with itself can still be noticed when the file changes.
        std::map<QString, QByteArray> out;
        QDirIterator it(root.root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile file(f);
            if (file.open(QIODevice::ReadOnly))
                out[f] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        }
        // The two sets of keys cannot collide: a file is listed by its real path, a table by its
        // "path|table" key. The files are hashed first, before the catalogue opens the databases.
        out.merge(rows(catalogue()));
        return out;
    }
    static std::map<QString, QByteArray> rows(const Catalogue& tables) {
        std::map<QString, QByteArray> out;
        for (const auto& [key, v] : tables) {
            // The key is cut at the first bar: "C:\Cabinet\Fichiers\Actes.mdb|Actes" gives the
            // database's path and the table Actes.
            if (v != QLatin1String("table")) continue;
            const QString path = key.section(u'|', 0, 0), table = key.section(u'|', 1);
            QCryptographicHash h(QCryptographicHash::Sha1);
            Database(path).forEachRow(table, {}, [&](const platform::db::Row& r) {
                for (int c = 0; c < r.columnCount(); ++c) {
                    // Null has its own marker, so that it does not hash like an empty text, and
                    // the bar closes each column: "ab", "c" becomes "ab|c|" while "a", "bc"
                    // becomes "a|bc|".
                    h.addData(r.isNull(c) ? QByteArray("<null>") : r.text(c).toUtf8());
                    h.addData("|");
                }
            });
            out[key] = h.result();
        }
        Database::releaseAll();
        return out;
    }

    // Makes a table again from its definition, with `change` applied (its rows are lost).
    static void remake(const QString& path, const char* file, const char* table,
                       const std::function<void(schema::TableDef&)>& change) {
        // The definition is copied before it is changed, because the shared one describes the
        // current shape and serves as the reference elsewhere. path says which file to alter and
        // file which definition to look up; both the database and the table must exist among the
        // definitions, as the results are used unchecked.
        schema::TableDef def = *schema::findDatabase(QString::fromUtf8(file))->table(QString::fromUtf8(table));
        change(def);
        Database base(path);
        base.dropTable(def.name);
        base.createTable(def);
    }
    // The name must match exactly; a column that is not found leaves the definition as it was,
    // without an error.
    static void narrow(schema::TableDef& def, const char* column, int width) {
        for (auto& f : def.fields)
            if (f.name == QString::fromUtf8(column)) f.size = width;
    }

    // Takes the practice back to the shape of an older version: none of the fields, table and
    // query texts that the upgrade adds, and some text columns narrower than the widening makes them.
    static void makeOlder() {
        {
            // The queries are rewritten before the fields are dropped, so that no saved text names
            // a column that is already gone.
            Database actes(data(QStringLiteral("Actes.mdb")));
            // The leading comma is part of the match, so the list stays well formed. An assignment
            // such as ", Actes.AFaire = [Actes1].[AFaire]" goes as a whole, and so does a plain ",
            // Actes.AFaire" in a list of columns. A query with AFaire first in its list would not
            // be matched.
            static const QRegularExpression afaire(
                QStringLiteral(", (Actes1?\\.AFaire = \\[\\w+\\]\\.\\[AFaire\\]|Actes\\.AFaire)"));
            for (const QString& q : actes.queryNames()) {
                QString older = actes.queryText(q);
                older.replace(afaire, QString());
                actes.setQueryText(q, older);
            }
            actes.dropField(QStringLiteral("Actes"), QStringLiteral("AFaire"));
            actes.dropField(QStringLiteral("Actes1"), QStringLiteral("AFaire"));
        }
        // Fields that the upgrade adds back, with the database each one belongs to. A field newly
        // added by the upgrade needs its line here, otherwise the older practice already has it
        // and its addition goes untested.
        const struct {
            QString path;
            const char* table;
            const char* field;
        } added[] = {
            {program("Param.mdb"), "Praticien", "choixCamera"},
            {program("Param.mdb"), "Praticien", "CheminCamera"},
            {data("ComptesBanques.mdb"), "Comptes", "PourcentageRétrocession"},
            {data("Contacts.mdb"), "Contacts", "profession"},
            {data("ListingPatientsCrees.mdb"), "LesPatients", "Portable"},
            {data("ListingPatientsCrees.mdb"), "LesPatients", "NumeroSS"},
            {data("Patient.mdb"), "TabPat", "NumPraticien"},
            {data("Param.mdb"), "Cabinet", "TypeCabinet"},
            {data("Alarmes.mdb"), "Alarme", "UniquementPourPatient"},
            {data("Paramcouleurs.mdb"), "Couleur", "RAAF"},
            {data("FSE.mdb"), "detail", "CodePrat"},
        };
        for (const auto& a : added) Database(a.path).dropField(QString::fromUtf8(a.table), QString::fromUtf8(a.field));
        // These tables are dropped whole. MajFaites holds the mark of the one-time balance
        // correction, so an older practice also lacks that table.
        Database(data(QStringLiteral("PreferencesKORSA.mdb"))).dropTable(QStringLiteral("ModifPatient"));
        Database(data(QStringLiteral("FSE.mdb"))).dropTable(QStringLiteral("ActesFSE"));
        Database(data(QStringLiteral("Patient.mdb"))).dropTable(QStringLiteral("MajFaites"));
        // A column is narrowed by making its table again. CodeSoin goes down to 10 here and the
        // widening takes it to 30.
        remake(data(QStringLiteral("Acteseffectues.mdb")), "ActesEffectues.mdb", "AffichageHisto",
               [](schema::TableDef& d) {
                   std::erase_if(d.fields, [](const auto& f) { return f.name == QLatin1String("AFaire"); });
                   narrow(d, "CodeSoin", 10);
               });
        // Nom and Prenom go down to 50 and are widened to 150. Montant is replaced by a plain text
        // field of the same name, which keeps nothing else of its definition, so that the
        // conversion into amounts has something to do.
        remake(data(QStringLiteral("LIENFAMR.MDB")), "LIENFAMR.MDB", "TabLienFamRg", [](schema::TableDef& d) {
            narrow(d, "Nom", 50);
            narrow(d, "Prenom", 50);
            // The members' shares were texts.
            for (auto& f : d.fields)
                if (f.name == QLatin1String("Montant")) f = platform::db::FieldDef(f.name, JetType::Text);
        });
        // LibelleRejet goes down to 100 and is widened to 200.
        remake(data(QStringLiteral("FSE.mdb")), "FSE.mdb", "histo",
               [](schema::TableDef& d) { narrow(d, "LibelleRejet", 100); });
    }

    // The structure comes first, the widths second. An error thrown by the first leaves this
    // helper at once, and the widening is then not run.
    static void upgrade() {
        MajStructureBases();
        ElargitColonnesTexte();
    }

    static Variant value(const QString& path, const QString& sql) { return Database(path).scalar(sql); }
    static bool hasField(const QString& path, const char* table, const char* field) {
        return Database(path).field(QString::fromUtf8(table), QString::fromUtf8(field)).has_value();
    }
    // A column that does not exist gives -1, which matches no expected width, so the check fails
    // with a readable value.
    static int width(const QString& path, const char* table, const char* column) {
        return Database(path).columnWidth(QString::fromUtf8(table), QString::fromUtf8(column)).value_or(-1);
    }
    // Makes the database refuse every change, as a read-only file does.
    static void makeReadOnly(const QString& path) {
        // The refusal has to outlast this connection, because the upgrade opens the database
        // through its own.
        Database base(path);
        platform::db::faults::readOnly(base, true);
    }
};

// Nothing may change in the shape, yet the run still has its effect on the globals: the practice
// type is read and its "modified" mark lowered.
TEST_F(Upgrade, NewPracticeIsAlreadyInTheUpgradedShape) {
    practice(New);
    upgrade();
    EXPECT_EQ(newCatalogue, catalogue()) << differences(newCatalogue, catalogue());
    EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, "1");
    EXPECT_FALSE(EtatTypeCabinet.TypeCabinetModifie);
}

TEST_F(Upgrade, OlderPracticeIsUpgradedAndASecondRunChangesNothing) {
    const Catalogue& fresh = newCatalogue;
    practice(Older);
    // This guards the test itself: if the older practice had the new shape already, the comparison
    // after the upgrade would prove nothing.
    ASSERT_NE(fresh, catalogue());

    upgrade();
    const Catalogue upgraded = catalogue();
    EXPECT_EQ(fresh, upgraded) << differences(fresh, upgraded);
    EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, "1");
    EXPECT_EQ(value(data("Param.mdb"), "select TypeCabinet from Cabinet").toText(), "1");
    // Rows already there read False in an added yes/no field.
    EXPECT_EQ(value(data("Actes.mdb"), "select AFaire from Actes1").toBool(), false);

    // The digest is taken after the first run and compared after the second. The catalogue check
    // in between opens the databases again, hence the release before the files are read a second
    // time.
    const auto bytes = files();
    upgrade();
    EXPECT_EQ(fresh, catalogue()) << differences(fresh, catalogue());
    Database::releaseAll();
    EXPECT_TRUE(bytes == files()) << "a second run wrote into a database";
}

// An older practice holds only its definitions' objects, some missing and some in their earlier form, and so
// does it once upgraded: a backup of it, before or after, is restored (schema/Objects.h).
TEST_F(Upgrade, AnOlderPracticeHoldsOnlyItsDefinitionsObjectsBeforeAndAfterItsUpgrade) {
    // This looks in four places where catalogue() looks in two, so databases in the fixed root and
    // the print folder are compared too. The local name hides the fixture's differences(); it
    // returns one line per database that departs from its definition, and an empty text when none
    // does.
    const auto differences = [] {
        QStringList found;
        const QTemporaryDir work;
        for (const auto& def : schema::allDatabases())
            for (const auto place :
                 {schema::FixedRoot, schema::ProgramFiles, schema::ProgramPrint, schema::DataFiles}) {
                const QString path = schema::databasePath(def, place, folders());
                if (!(def.places & place) || !Database::exists(path)) continue;
                Database base(path);
                if (const auto d = schema::differenceFromDefinition(def, platform::db::readStoredContent(base), work.path()))
                    found << path + ": " + *d;
            }
        Database::releaseAll();
        return found.join(u'\n').toStdString();
    };
    practice(Older);
    EXPECT_EQ(differences(), "");
    upgrade();
    EXPECT_EQ(differences(), "");
}

// The conversion takes the whole column or nothing. One unreadable share, "douze", keeps the five
// texts as they were; once it is corrected the next start converts them, and the start after that
// must leave the file untouched.
TEST_F(Upgrade, FamilySharesStoredAsTextsBecomeAmountsOnceAndAnUnreadableOneKeepsThemAll) {
    const QString lienfamr = data("Lienfamr.mdb");
    auto ajoute = [&](long long recette, const Variant& montant) {
        Database(lienfamr).execute(
            "insert into TabLienFamRg (NumRecet, NumPat, Nom, Prenom, FilStr, Date, FilInt, Montant) "
            "values (?, 1, 'DURAND', 'Paul', ' ', '20240315', 0, ?)",
            {recette, montant});
    };
    auto type = [&] { return Database(lienfamr).field("TabLienFamRg", "Montant")->type; };
    auto montants = [&] {
        QStringList l;
        // Null is spelled out so that it can be told from an empty text or a zero in the lists
        // below.
        Database(lienfamr).forEachRow("select Montant from TabLienFamRg order by NumRecet", {},
                                      [&](const platform::db::Row& r) {
                                          l << (r.isNull(0) ? QStringLiteral("Null") : r.value(0).toText());
                                      });
        return l;
    };
    practice(Older);
    ASSERT_EQ(type(), JetType::Text);
    // The samples cover a comma, a negative amount, no value, a point in place of the comma, and a
    // word that is not a number.
    ajoute(1, "12,50");
    ajoute(2, "-3,00");
    ajoute(3, Variant::null());
    ajoute(4, "7.25");
    ajoute(5, "douze");
    // A text that is no amount: every share stays as it is, the start goes on.
    upgrade();
    EXPECT_EQ(type(), JetType::Text);
    EXPECT_EQ(montants(), (QStringList{"12,50", "-3,00", "Null", "7.25", "douze"}));
    testsupport::enScenario(
        [&] { Database(lienfamr).execute("update TabLienFamRg set Montant = '12' where NumRecet = 5"); });
    upgrade();
    EXPECT_EQ(type(), JetType::Currency);
    // As amounts the texts lose their trailing zeros: "12,50" reads 12,5 and "-3,00" reads -3,
    // while "7.25" shows a comma. Null stays Null and does not become 0.
    EXPECT_EQ(montants(), (QStringList{"12,5", "-3", "Null", "7,25", "12"}));
    // 12,5 - 3 + 7,25 + 12 = 28,75, the Null adding nothing. A sum computed by the database shows
    // that the values are stored as numbers.
    EXPECT_EQ(Database(lienfamr).scalar("select sum(Montant) from TabLienFamRg").toText(), "28,75");
    const auto bytes = files();
    upgrade();
    Database::releaseAll();
    EXPECT_TRUE(bytes == files()) << "converted twice";
}

// A planned act was once taken off the balance when recorded. The next start sets the stored balance of
// every patient who has a planned act to his payments minus his acts performed, once: the other
// balances are not the rule's to change, and a balance changed afterwards is left to the program.
TEST_F(Upgrade, BalancesStoredWithPlannedActsTakenOffAreSetRightOnceAtTheNextStart) {
    practice(New);  // the shape of the version before: the acts have their planned mark
    // The balance is given directly, as an earlier version would have stored it. The returned row
    // id serves as the patient's Cptid and as NumPatient in the acts and payments.
    const auto patient = [](const Variant& solde) {
        Database db(data("Patient.mdb"));
        db.execute("insert into TabPat (Nom, MontantHis) values ('X', ?)", {solde});
        return db.lastInsertRowId();
    };
    const auto acte = [](long long p, const char* montant, bool aFaire) {
        Database(data("Actes.mdb"))
            .execute("insert into Actes (NumPatient, MontantEuros, AFaire) values (?, ?, ?)", {p, montant, aFaire});
    };
    const auto montant = [](long long p) {
        return Database(data("Patient.mdb")).scalar("select MontantHis from TabPat where Cptid = ?", {p});
    };
    // 20 - 50 - 100 = -130 is the wrong balance; without the planned act it is 20 - 50 = -30.
    const long long prevu = patient(-130.0);  // a planned act of 100 taken off, a done act of 50, 20 paid
    acte(prevu, "100,00", true);
    acte(prevu, "50,00", false);
    Database(data("Reglements.mdb"))
        .execute("insert into Règlements (NumPatient, MontantEuros) values (?, '20,00')", {prevu});
    // This patient has a planned act of 25, but his balance already leaves it out: 0 - 10 = -10.
    // The correction computes the balance afresh instead of adding planned acts back, which would
    // have given 15.
    const long long juste = patient(-10.0);
    acte(juste, "10", false);
    acte(juste, "25", true);
    // The rule would give 0 - 10 = -10 here, so -99 after the upgrade shows that this patient was
    // not touched.
    const long long sansPrevu = patient(-99.0);  // no planned act: whatever it holds stays
    acte(sansPrevu, "10", false);
    // A balance that was not filled in, for a patient without acts, must stay Null and not turn
    // into 0.
    const long long jamais = patient(Variant::null());

    upgrade();
    EXPECT_EQ(montant(prevu).toText(), "-30");
    EXPECT_EQ(montant(juste).toText(), "-10");
    EXPECT_EQ(montant(sansPrevu).toText(), "-99");
    EXPECT_TRUE(montant(jamais).isNull());
    // One row in MajFaites records that the correction was made, with its date as eight digits:
    // year, month, day.
    EXPECT_EQ(value(data("Patient.mdb"), "select count(*) from MajFaites").toLong(), 1);
    EXPECT_EQ(value(data("Patient.mdb"), "select DateMaj from MajFaites").toText(), "20040315");

    // The balance is put back to the very value that was corrected before. It stays at -130
    // because the mark decides whether the correction runs, not the look of the balance.
    testsupport::enScenario(
        [&] { Database(data("Patient.mdb")).execute("update TabPat set MontantHis = -130 where Cptid = ?", {prevu}); });
    upgrade();
    EXPECT_EQ(montant(prevu).toText(), "-130") << "corrected again at a later start";
    EXPECT_EQ(value(data("Patient.mdb"), "select count(*) from MajFaites").toLong(), 1);
}

// Null and an empty text both become "1", in the global and in the stored row, while "2" and "3"
// are kept. The globals are reset for each case, since the previous one left them set.
TEST_F(Upgrade, PracticeTypeIsReadAndAnEmptyOneBecomesDentist) {
    const struct {
        Variant stored;
        const char* read;
    } cases[] = {{Variant::null(), "1"}, {"", "1"}, {"2", "2"}, {"3", "3"}};
    practice(New);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        testsupport::enScenario(
            [&] { Database(data("Param.mdb")).execute("UPDATE Cabinet SET TypeCabinet = ?", {c.stored}); });
        EtatTypeCabinet.TypeCabinetEnCours.clear();
        EtatTypeCabinet.TypeCabinetModifie = true;
        QStringList laidOutFor;
        // The callback checks the order: the "modified" mark is already lowered when the layout is
        // called. It notes the type it finds, so a list with a single entry also proves that the
        // layout ran once.
        MiseEnPageTypeCabinet = [&] {
            EXPECT_FALSE(EtatTypeCabinet.TypeCabinetModifie);
            laidOutFor << EtatTypeCabinet.TypeCabinetEnCours;
        };
        MajStructureBases();
        EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, c.read);
        EXPECT_EQ(laidOutFor, QStringList({c.read}));
        EXPECT_EQ(value(data("Param.mdb"), "select TypeCabinet from Cabinet").toText(), c.read);
    }
}

// Writing the type into a row with empty settings must succeed and leave them empty; ChoixSauve is
// read back as Null to show it.
TEST_F(Upgrade, OlderPracticeRowWithEmptySettingsGetsItsType) {
    // A practice row of an older version: the type column is new, and settings are empty.
    practice(Older);
    testsupport::enScenario([&] {
        Database(data("Param.mdb")).execute("UPDATE Cabinet SET ChoixSauve = Null, MargeHD = Null, comptid = Null");
    });
    MajStructureBases();
    EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, "1");
    EXPECT_EQ(value(data("Param.mdb"), "select TypeCabinet from Cabinet").toText(), "1");
    EXPECT_TRUE(value(data("Param.mdb"), "select ChoixSauve from Cabinet").isNull());
}

// The layout is worked out as plain values, so it can be checked without a window. In the last
// case an empty type gets the dentist's picture but does not hide the orthodontic menu, which "1"
// does.
TEST(PracticeTypeLayout, PictureMenuAndLabelsByTypeAndScreen) {
    EtatChemins.CheminProgramme = "C:\\Molvex";
    const struct {
        const char* type;
        bool small;
        bool hidesOrtho;
        const char* picture;
        int left1, left2;  // -1: left as designed
    } cases[] = {
        {"1", false, true, "C:\\Molvex\\Dents\\Sreenshoot\\1024x764.jpg", -1, -1},
        {"2", false, false, "C:\\Molvex\\Dents\\Sreenshoot\\interface_principal 1024ortho.jpg", 5640, 2040},
        {"3", true, false, "C:\\Molvex\\Dents\\Sreenshoot\\interface_principal 800ortho.jpg", 4100, 1560},
        {"", true, false, "C:\\Molvex\\Dents\\Sreenshoot\\800x600version1.jpg", -1, -1},
    };
    for (const auto& c : cases) {
        const mainwindow::DispositionTypeCabinet d = mainwindow::DispositionPourTypeCabinet(c.type, c.small);
        EXPECT_EQ(d.masqueMenuOrtho, c.hidesOrtho) << c.type;
        EXPECT_EQ(d.image, c.picture);
        // An absent position means that the label keeps its designed place; the table writes it as
        // -1.
        EXPECT_EQ(d.gaucheTautresTodf.value_or(-1), c.left1);
        EXPECT_EQ(d.gaucheTprothesesTsoins.value_or(-1), c.left2);
    }
}

// A refused change ends the stage it belongs to, not the start. With Contacts.mdb read-only, the
// bank field is there, Portable in the patient list is given up, and the fields in Patient.mdb and
// Paramcouleurs.mdb are still added.
TEST_F(Upgrade, ATableThatRefusesChangesShowsItsMessageAndEndsItsStage) {
    const struct {
        const char* readOnly;
        const char* message;
        // Each pair is a file and a "table.field", which the check below cuts at the point. added
        // lists what must exist despite the failure, notAdded what the interrupted stage must not
        // have reached.
        std::vector<std::pair<const char*, const char*>> added, notAdded;  // in the data folder
    } cases[] = {
        {"Contacts.mdb",
         "Erreur ajout de champ dans la base contact ",
         {{"ComptesBanques.mdb", "Comptes.PourcentageRétrocession"},
          {"Patient.mdb", "TabPat.NumPraticien"},
          {"Paramcouleurs.mdb", "Couleur.RAAF"}},
         {{"ListingPatientsCrees.mdb", "LesPatients.Portable"}}},
        {"Actes.mdb",
         "Erreur ajout de champ dans la table Actes1 de la base Acte ",
         {{"Alarmes.mdb", "Alarme.UniquementPourPatient"}},
         {{"Acteseffectues.mdb", "AffichageHisto.AFaire"}, {"Paramcouleurs.mdb", "Couleur.RAAF"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readOnly);
        testsupport::TempRoot fresh;  // each case on its own practice
        practice(Older, fresh);
        makeReadOnly(data(c.readOnly));
        // The boxes add up over the cases, so the number before the run is kept and exactly one
        // more is expected.
        const size_t shown = services.shownBoxes().size();
        services.expectMsgBox(c.message);
        MajStructureBases();
        ASSERT_EQ(services.shownBoxes().size(), shown + 1);
        EXPECT_EQ(services.shownBoxes().back().text, c.message);
        EXPECT_EQ(services.shownBoxes().back().style, platform::ui::vbCritical);
        EXPECT_EQ(services.shownBoxes().back().title, "Erreur");
        auto has = [&](const std::pair<const char*, const char*>& f) {
            const QStringList tf = QString::fromUtf8(f.second).split('.');
            return Database(data(f.first)).field(tf[0], tf[1]).has_value();
        };
        for (const auto& f : c.added) EXPECT_TRUE(has(f)) << f.second;
        for (const auto& f : c.notAdded) EXPECT_FALSE(has(f)) << f.second;
        Database::releaseAll();
    }
}

// A read-only patient file stops the stage with its message, yet the practice type is read and laid
// out all the same: a dentist's practice does not get the orthodontic menu.
TEST_F(Upgrade, APracticeTypeIsReadWhateverStageFailed) {
    // The stored type is prepared in three ways. In the first case the column is missing and the
    // patient file fails, and the type must still come out as "1".
    const struct {
        const char* stored;  // nullptr: the older practice row has no type column yet
        const char* read;
    } cases[] = {{nullptr, "1"}, {"1", "1"}, {"2", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no column");
        testsupport::TempRoot fresh;
        practice(Older, fresh);
        if (c.stored) {
            // The column is added by hand with a width of 1, because the older practice lacks it
            // and the update that follows needs it. This connection ends with the block, before
            // the patient file is made read-only.
            Database param(data("Param.mdb"));
            param.addFieldIfMissing("Cabinet", platform::db::FieldDef("TypeCabinet", platform::db::JetType::Text, 1));
            testsupport::enScenario(
                [&] { param.execute("UPDATE Cabinet SET TypeCabinet = ?", {QString::fromLatin1(c.stored)}); });
        }
        Database::releaseAll();
        makeReadOnly(data("Patient.mdb"));
        EtatTypeCabinet.TypeCabinetEnCours.clear();
        QStringList laidOutFor;
        MiseEnPageTypeCabinet = [&] { laidOutFor << EtatTypeCabinet.TypeCabinetEnCours; };
        services.expectMsgBox("Erreur ajout de champ dans la base Patient (Portable)");
        MajStructureBases();
        EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, QString::fromLatin1(c.read));
        EXPECT_EQ(laidOutFor, QStringList{QString::fromLatin1(c.read)});
        // The callback holds a reference to laidOutFor, which ends with this round of the loop.
        MiseEnPageTypeCabinet = nullptr;
        Database::releaseAll();
    }
}

// The upgrade rewrites the texts of queries that exist. One that is absent stays absent and does
// not stop the others from getting theirs.
TEST_F(Upgrade, MissingQueryIsNotCreatedAndTheOthersGetTheirTexts) {
    practice(Older);
    Database(data("Actes.mdb")).deleteQuery("RequeteMAJActe");
    MajStructureBases();
    Database actes(data("Actes.mdb"));
    EXPECT_FALSE(actes.hasQuery("RequeteMAJActe"));
    // The expected texts come from the definitions, so a query changed there is checked here
    // without touching the test.
    const auto& expected = schema::findDatabase("Actes.mdb")->queries;
    for (const auto& q : expected)
        if (q.name != "RequeteMAJActe") {
            EXPECT_EQ(actes.queryText(q.name), q.sql) << q.name.toStdString();
        }
}

// The small window's variant widens the other tables and leaves AffichageHisto at 10. The full one
// then takes it to 30, and running that again changes nothing in the catalogue.
TEST_F(Upgrade, WideningTwiceIsANoOpAndTheSmallWindowLeavesTheHistoryAlone) {
    practice(Older);
    mainwindow::ElargitColonnesTexteHisto2();
    EXPECT_EQ(width(data("Acteseffectues.mdb"), "AffichageHisto", "CodeSoin"), 10);
    EXPECT_EQ(width(data("LIENFAMR.MDB"), "TabLienFamRg", "Prenom"), 150);
    EXPECT_EQ(width(data("FSE.mdb"), "histo", "LibelleRejet"), 200);
    ElargitColonnesTexte();
    EXPECT_EQ(width(data("Acteseffectues.mdb"), "AffichageHisto", "CodeSoin"), 30);
    const Catalogue once = catalogue();
    ElargitColonnesTexte();
    EXPECT_EQ(once, catalogue());
}

// Some absences stop the start with an error number, others are passed over. Each case damages a
// fresh older practice, runs one entry point and compares the number; its last function then shows
// how far the run got.
TEST_F(Upgrade, FailuresReachTheStartWithTheirNumbers) {
    auto removeFile = [](const QString& path) { platform::db::faults::remove(path); };
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> run;
        long number;  // 0: the run goes on
        // What must hold after the run. With Alarmes.mdb missing, for example, AFaire is not in
        // the history, so the error came before that step; with ZeroRDV.mdb missing, Nom is
        // already 150 wide, so that table was widened before the error.
        std::function<bool()> after;
    } cases[] = {
        {"Alarmes.mdb missing", [&] { removeFile(data("Alarmes.mdb")); }, MajStructureBases, DbError::FileNotFound,
         [] { return !hasField(data("Acteseffectues.mdb"), "AffichageHisto", "AFaire"); }},
        {"table Comptes missing", [] { Database(data("ComptesBanques.mdb")).dropTable("Comptes"); }, MajStructureBases,
         DbError::ObjectNotFound, [] { return !hasField(data("Contacts.mdb"), "Contacts", "profession"); }},
        {"PreferencesKORSA.mdb missing", [&] { removeFile(data("PreferencesKORSA.mdb")); }, MajStructureBases,
         DbError::FileNotFound, [] { return EtatTypeCabinet.TypeCabinetEnCours == "1"; }},
        {"Paramcouleurs.mdb missing", [&] { removeFile(data("Paramcouleurs.mdb")); }, MajStructureBases, 0,
         [] { return hasField(data("Acteseffectues.mdb"), "AffichageHisto", "AFaire"); }},
        {"Actes.mdb missing", [&] { removeFile(data("Actes.mdb")); }, MajStructureBases, 0,
         [] { return hasField(data("Acteseffectues.mdb"), "AffichageHisto", "AFaire"); }},
        {"ZeroRDV.mdb missing", [&] { removeFile(data("ZeroRDV.mdb")); }, ElargitColonnesTexte, DbError::FileNotFound,
         [] { return width(data("LIENFAMR.MDB"), "TabLienFamRg", "Nom") == 150; }},
        {"a widened column missing", [] { Database(data("teletrans.mdb")).dropField("Teletrans", "prenom"); },
         ElargitColonnesTexte, DbError::FieldNotFound, [] { return true; }},
        {"history missing, large window", [&] { removeFile(data("Acteseffectues.mdb")); }, ElargitColonnesTexte,
         DbError::FileNotFound, [] { return width(data("LIENFAMR.MDB"), "TabLienFamRg", "Nom") == 50; }},
        {"history missing, small window", [&] { removeFile(data("Acteseffectues.mdb")); },
         mainwindow::ElargitColonnesTexteHisto2, 0,
         [] { return width(data("LIENFAMR.MDB"), "TabLienFamRg", "Nom") == 150; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempRoot fresh;  // each case on its own practice
        practice(Older, fresh);
        c.prepare();
        // The number stays 0 when nothing is thrown, which is what the tolerated cases expect. An
        // exception other than DbError is not caught here and fails the test.
        long number = 0;
        try {
            c.run();
        } catch (const DbError& e) {
            number = e.number();
            EXPECT_FALSE(e.description().isEmpty());
        }
        EXPECT_EQ(number, c.number);
        EXPECT_TRUE(c.after());
        Database::releaseAll();
    }
}

// The saved queries as the upgrade writes them: a patient's acts only; a line edit never moves an
// act to another patient nor renumbers it.
TEST_F(Upgrade, ActQueriesSelectOnePatientAndWriteBackKeepsTheKeys) {
    practice(Older);
    MajStructureBases();
    Database actes(data("Actes.mdb"));
    long long numbers[3] = {};
    const struct {
        int patient;
        const char* label;
    } acts[] = {{7, "Détartrage"}, {8, "Couronne"}, {7, "Extraction"}};
    for (int i = 0; i < 3; ++i) {
        actes.execute(
            "INSERT INTO Actes (DateActe, Libellé, NumPatient, NumPraticien, CodeSoin) VALUES "
            "('20040315', ?, ?, '01', 'C')",
            {acts[i].label, acts[i].patient});
        numbers[i] = actes.lastInsertRowId();
    }
    auto labelsOf = [&](int patient) {
        QStringList labels;
        // The query's parameter is the patient's number. The order by NumActe makes the labels
        // come out in the order of the inserts.
        auto rs = actes.selectWithParameter(patient, "select * from RequêteActe order by NumActe");
        for (; !rs.eof(); rs.moveNext()) labels << rs.field("Libellé").toText();
        return labels;
    };
    EXPECT_EQ(labelsOf(7), QStringList({"Détartrage", "Extraction"}));
    EXPECT_EQ(labelsOf(8), QStringList({"Couronne"}));
    EXPECT_TRUE(labelsOf(9).isEmpty());

    // The act is edited in its twin table Actes1, found by NumActe, and the last query named here
    // brings the changes back into Actes.
    const platform::db::Database::TwinEdit how{"Requetetransferrequeteactes1", "Actes1", "NumActe", "RequeteMAJActe"};
    testsupport::enScenario([&] {
        // A failed ASSERT leaves the inner function, not the test, so the checks below still run
        // in that case.
        ASSERT_TRUE(actes.editThroughTwin(numbers[0], how, [](platform::db::Recordset& twin) {
            twin.setField("Libellé", "Détartrage complet");
            twin.setField("AFaire", true);
            // The patient is changed in the twin on purpose, if the twin has the column; the act
            // in Actes must still belong to patient 7 afterwards.
            if (twin.fieldIndex("NumPatient") >= 0) twin.setField("NumPatient", 8);
        }));
    });
    auto row = actes.openRecordset(
        QStringLiteral("select NumActe, NumPatient, Libellé, AFaire from Actes where NumActe = %1").arg(numbers[0]));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.field("NumPatient").toLong(), 7);
    EXPECT_EQ(row.field("Libellé").toText(), "Détartrage complet");
    EXPECT_TRUE(row.field("AFaire").toBool());
    EXPECT_EQ(labelsOf(8), QStringList({"Couronne"}));
    // Still three acts: the write-back changed the existing row and did not add a second one.
    EXPECT_EQ(actes.scalar("select count(*) from Actes").toLong(), 3);
}

// A start stopped by a kill -9 at any moment of the upgrade, then started again, ends as an upgrade that
// ran uninterrupted: the same fields, tables and query texts, and the same rows (the family shares turned
// into amounts once, never twice nor half; the one-time correction's mark written once).
TEST_F(Upgrade, AStartKilledAtAnyMomentOfTheUpgradeEndsAsAnUninterruptedOneAfterTheNextStart) {
    practice(Older);
    const QString lienfamr = data(QStringLiteral("Lienfamr.mdb"));
    // Forty shares, from "1,25" to "40,25", give the conversion enough rows for a kill to fall in
    // the middle of it.
    for (int i = 1; i <= 40; ++i)
        Database(lienfamr).execute(
            "insert into TabLienFamRg (NumRecet, NumPat, Nom, Prenom, FilStr, Date, FilInt, Montant) "
            "values (?, 1, 'DURAND', 'Paul', ' ', '20240315', 0, ?)",
            {Variant(i), Variant(QStringLiteral("%1,25").arg(i))});
    Database::releaseAll();
    testsupport::TempRoot seeded;  // the older practice as each start finds it
    copyPractice(root, seeded);
    // The root is emptied first because copyTree does not replace files that are already there, so
    // remains of the previous round would otherwise survive.
    const auto restart = [&] {
        Database::releaseAll();
        QDir(root.root()).removeRecursively();
        copyPractice(seeded, root);
    };
    // Every table's rows, in order, and the catalogue.
    const auto state = [&] {
        // Shape and rows are kept together, so that one comparison covers both.
        const Catalogue tables = catalogue();
        return std::make_pair(tables, rows(tables));
    };
    // This run does two jobs: it measures in microseconds how long an undisturbed upgrade takes,
    // and it leaves the result that the killed ones are compared with.
    long span = testsupport::DureeDansUnProcessus([] { upgrade(); });
    const auto expected = state();
    ASSERT_EQ(expected.first, newCatalogue) << differences(newCatalogue, expected.first);
    // The seed is fixed so that the draws do not vary by themselves; the delays still depend on
    // the measured span.
    std::mt19937 random(2104);
    int killed = 0, equal = 0;
    const int runs = 15;
    for (int i = 0; i < runs; ++i) {
        restart();
        const long delay = std::uniform_int_distribution<long>(0, span)(random);
        // The call returns true when the process was killed before it had finished. When it
        // finished first, its delay becomes the new upper limit: with a span of 400000 and a run
        // that ends within 300000, the later delays are drawn from 0 to 300000, which makes kills
        // during the work likelier.
        if (testsupport::DansUnProcessus([] { upgrade(); }, delay))
            ++killed;
        else
            span = delay;  // it ended in time: the span was drawn under a heavier load
        // The second start runs here without interruption and has to finish whatever the killed
        // one left half done.
        upgrade();  // the next start
        const auto found = state();
        EXPECT_EQ(expected.first, found.first) << "killed after " << delay << " µs\n"
                                               << differences(expected.first, found.first);
        EXPECT_TRUE(expected.second == found.second) << "killed after " << delay << " µs: rows differ";
        equal += expected == found;
    }
    std::cout << "[ mise à jour de démarrage arrêtée au hasard, durée " << span / 1000 << " ms ] " << runs << " arrêts ("
              << runs - killed << " allés au bout) ; après le démarrage suivant, " << equal
              << " cabinets égaux à une mise à jour sans arrêt" << std::endl;
    // With 15 runs at least 6 must have been killed; with fewer, the equal results would say
    // little about interrupted upgrades.
    EXPECT_GT(killed, runs / 3);  // the moments are drawn over the length of one run, which the load varies
}

}  // namespace
