// A practice file read by a plain SQLite connection, as the sqlite3 shell reads it: without the
// loadable extension it cannot even be checked; with it, checks, orders and writes as the program does.
#include "tests/support/Construction.h"
#include "platform/db/Database.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::db;

namespace {

// Runs one statement and keeps the first column of each row as text, SQL NULL as "NULL". Through
// rc it reports SQLITE_OK when the statement ran to its end, otherwise the code that stopped it; a
// statement that fails to prepare skips the loop and gives no rows.
QStringList rows(sqlite3* db, const char* sql, int* rc = nullptr) {
    QStringList out;
    sqlite3_stmt* s = nullptr;
    int r = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (r == SQLITE_OK || r == SQLITE_ROW) {
        if ((r = sqlite3_step(s)) != SQLITE_ROW) break;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The text is copied at once, because SQLite's pointer is good only until the next step or
        // the finalize.
        out << (t ? QString::fromUtf8(t) : QStringLiteral("NULL"));
    }
    sqlite3_finalize(s);
    if (rc) *rc = r == SQLITE_DONE ? SQLITE_OK : r;
    return out;
}

TEST(JetFrExtensionTest, APracticeFileOpensInAPlainSqliteConnectionOnFiles) {
    testsupport::TempRoot root;
    const QString path = QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb");
    {
        Database db(path, Database::OpenMode::Create);
        db.createTable({"TabPat",
                        {{"Cptid", JetType::Counter},
                         {"Nom", JetType::Text, 10},
                         {"DateNais", JetType::Date},
                         {"Solde", JetType::Currency}},
                        {}});
        db.createIndex("TabPat", {"TabPatNom", {"Nom"}});
        for (const char* n : {"Éric", "eve", "Dupont", "emile", "DUPONT "})
            db.execute("INSERT INTO TabPat (Nom, DateNais, Solde) VALUES (?, '2005-01-15', 12.5)",
                       {QString::fromUtf8(n)});
        db.setQueryText("PatientsD", "select Nom from TabPat where Nom like 'D*' and clng(Cptid) > 0");
        db.close();
        // The program lets go of the file before the plain connection opens it.
        Database::releaseAll();
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(root.native("c/Molvex/Fichiers/Patient.mdb").toUtf8().constData(), &raw), SQLITE_OK);
    int rc = SQLITE_OK;
    rows(raw, "PRAGMA integrity_check", &rc);
    EXPECT_NE(rc, SQLITE_OK) << "the collation is missing without the extension";

    // SQLite refuses to load extensions on a connection until this switch is on.
    sqlite3_enable_load_extension(raw, 1);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_load_extension(raw, testsupport::programme(MOLVEX_JETFR_EXTENSION).toUtf8().constData(), nullptr, &err), SQLITE_OK) << (err ? err : "");
    EXPECT_EQ(rows(raw, "PRAGMA integrity_check"), QStringList{"ok"});
    // "Dupont" and "DUPONT " compare equal, the final space and the case ignored, so Cptid puts
    // the first written first. Éric sorts as "eric", between emile and eve.
    EXPECT_EQ(rows(raw, "SELECT Nom FROM TabPat ORDER BY Nom, Cptid").join(u','),
              QString::fromUtf8("Dupont,DUPONT ,emile,Éric,eve"));
    // The saved query is read as a view whose functions now come from the extension; Dupont and
    // "DUPONT " match 'D*'.
    EXPECT_EQ(rows(raw, "SELECT count(*) FROM PatientsD"), QStringList{"2"});
    // The columns' rules hold for SQL typed in the tool too.
    rows(raw, "INSERT INTO TabPat (Nom, DateNais, Solde) VALUES ('Zoé', '16/1/2005', '0,1')", &rc);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(raw);
    // 'ZOÉ' finds 'Zoé' through the column's collation, and '0,1' is held as 0.1 x 10000 = 1000.
    EXPECT_EQ(rows(raw, "SELECT DateNais || ' ' || Solde FROM TabPat WHERE Nom = 'ZOÉ'"),
              QStringList{"16/01/2005 1000"});
    rows(raw, "INSERT INTO TabPat (Nom) VALUES ('Nom bien trop long')", &rc);
    EXPECT_NE(rc, SQLITE_OK);
    // The message carries the error number, the field and its width: the text has 18 characters
    // for 10.
    EXPECT_STREQ(sqlite3_errmsg(raw), "MVX|3163|Nom|10");
    sqlite3_close(raw);
}

}  // namespace
