// What a program reads of a practice on the server as it starts: each database's tables, columns and saved
// queries, whether it may change each, and the schema of each file, read for all of them at once, give what
// each database reads alone; and the connection that asked whether the server answers serves what follows.
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/db/Server.h"
#include "tests/support/Serveur.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QThread>

using namespace platform::db;

namespace {

const QString kDossier = QStringLiteral("C:\\Molvex\\Fichiers\\");

// A session of the test's role on the test's database, beside the programs': another workstation.
class Session {
public:
    explicit Session(const ServerConnection& s) : c_(PQconnectdb(s.text().toUtf8().constData())) {}
    ~Session() { PQfinish(c_); }
    std::string scalar(const QString& sql) {
        PGresult* r = PQexec(c_, sql.toUtf8().constData());
        std::string v;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            v = PQgetvalue(r, 0, 0);
        else if (PQresultStatus(r) != PGRES_COMMAND_OK)
            ADD_FAILURE() << PQerrorMessage(c_);
        PQclear(r);
        return v;
    }

private:
    PGconn* c_;
};

class CatalogueServeur : public ::testing::Test {
public:
    void SetUp() override {
        if (!testsupport::surServeur()) GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : rien du serveur à lire";
    }
    void TearDown() override { Database::releaseAll(); }

    const ServerConnection& serveur() const { return root.serveur()->connexion(); }

    testsupport::TempRoot root;
};

// A database's description as the layer gives it: its tables with their columns, and its saved queries.
QStringList description(const Database& db) {
    QStringList out;
    QStringList tables = db.tableNames();
    tables.sort(Qt::CaseInsensitive);
    for (const QString& t : tables)
        for (const FieldDef& f : db.fields(t))
            out << QStringLiteral("%1.%2 %3 %4 %5")
                       .arg(t, f.name)
                       .arg(int(f.type))
                       .arg(f.size)
                       .arg(f.required ? 1 : 0);
    QStringList queries = db.queryNames();
    queries.sort(Qt::CaseInsensitive);
    for (const QString& q : queries) out << q + QStringLiteral(" = ") + db.queryText(q);
    return out;
}

}  // namespace

TEST_F(CatalogueServeur, WhatTheStartReadsOfEveryDatabaseIsWhatEachReadsAlone) {
    // Texts the copy of the practice's tables carries as they are: accents, quotes, a tab, a line break and a
    // backslash in a saved query.
    const QString texte = QStringLiteral("SELECT Nom FROM Fiche WHERE Nom = 'l''été\\t\"«»' OR Nom = 'a\tb\nc'");
    {
        Database a(kDossier + QStringLiteral("Première.mdb"), Database::OpenMode::Create);
        a.createTable({QStringLiteral("Fiche"),
                       {{QStringLiteral("Numéro"), JetType::Counter},
                        {QStringLiteral("Nom"), JetType::Text, 30, true},
                        {QStringLiteral("Notes"), JetType::Memo},
                        {QStringLiteral("Naissance"), JetType::Date},
                        {QStringLiteral("Solde"), JetType::Currency}},
                       {}});
        a.createIndex(QStringLiteral("Fiche"), {QStringLiteral("ParNom"), {QStringLiteral("Nom")}});
        a.setQueryText(QStringLiteral("ÉtéEtBlancs"), texte);
        a.setQueryText(QStringLiteral("Vide"), QStringLiteral("DELETE FROM Fiche WHERE Nom IS NULL"));
        Database b(kDossier + QStringLiteral("Seconde.mdb"), Database::OpenMode::Create);
        b.createTable({QStringLiteral("Ligne"), {{QStringLiteral("Id"), JetType::Long}, {QStringLiteral("Code"), JetType::Text, 5}}, {}});
    }
    // Each database read alone: inside a transaction, its own connection reads its own catalogue.
    std::map<QString, QStringList> seul;
    for (const QString& f : {QStringLiteral("Première.mdb"), QStringLiteral("Seconde.mdb")}) {
        Database::releaseAll();
        Database db(kDossier + f);
        db.beginTransaction();
        seul[f] = description(db);
        db.rollbackTransaction();
    }
    ASSERT_EQ(seul[QStringLiteral("Première.mdb")].size(), 7);  // five columns and two queries
    ASSERT_EQ(seul[QStringLiteral("Seconde.mdb")].size(), 2);
    // Then as a start reads them: the whole practice at once.
    Database::releaseAll();
    Database a(kDossier + QStringLiteral("Première.mdb"));
    Database b(kDossier + QStringLiteral("Seconde.mdb"));
    EXPECT_EQ(description(a).join(u'\n').toStdString(), seul[QStringLiteral("Première.mdb")].join(u'\n').toStdString());
    EXPECT_EQ(description(b).join(u'\n').toStdString(), seul[QStringLiteral("Seconde.mdb")].join(u'\n').toStdString());
    EXPECT_EQ(a.queryText(QStringLiteral("ÉtéEtBlancs")).toStdString(), texte.toStdString());
    EXPECT_EQ(a.columnWidth(QStringLiteral("Fiche"), QStringLiteral("Nom")), 30);
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT count(*) FROM Fiche")).toLong(), 0);
}

TEST_F(CatalogueServeur, ADatabaseTheRoleMayNotChangeIsReadOnlyHoweverItIsRead) {
    const QString libre = kDossier + QStringLiteral("Libre.mdb"), fermee = kDossier + QStringLiteral("Fermée.mdb");
    for (const QString& f : {libre, fermee}) {
        Database db(f, Database::OpenMode::Create);
        db.createTable({QStringLiteral("T"), {{QStringLiteral("Id"), JetType::Long}}, {}});
    }
    // The owner takes back its own right to make things in the schema, as an administrator would.
    Session(serveur()).scalar(QStringLiteral("REVOKE CREATE ON SCHEMA \"Fermée\" FROM CURRENT_USER"));
    struct Cas {
        const char* nom;
        bool dansUneTransaction;
    };
    for (const Cas& c : {Cas{"as the start reads the practice", false}, Cas{"in a transaction", true}}) {
        SCOPED_TRACE(c.nom);
        Database::releaseAll();
        Database l(libre), f(fermee);
        if (c.dansUneTransaction) {
            l.beginTransaction();
            f.beginTransaction();
        }
        EXPECT_TRUE(l.hasTable(QStringLiteral("T")));
        EXPECT_TRUE(f.hasTable(QStringLiteral("T")));
        EXPECT_FALSE(l.readOnly());
        EXPECT_TRUE(f.readOnly());
        if (c.dansUneTransaction) {
            l.rollbackTransaction();
            f.rollbackTransaction();
        }
    }
}

TEST_F(CatalogueServeur, EachFileFindsItsSchemaHoweverTheServerSpellsItAndWhenEverItWasMade) {
    Session autre(serveur());
    // Made behind the layer's back, spelt otherwise than the file names them.
    autre.scalar(QStringLiteral("CREATE SCHEMA \"ARCHIVÉ\"; CREATE SCHEMA \"Ωméga\""));
    for (const char* schema : {"ARCHIVÉ", "Ωméga"})
        autre.scalar(QStringLiteral("CREATE TABLE \"%1\".msysmvxcolonnes (nomtable text NOT NULL, nomchamp text NOT "
                                    "NULL, typejet text NOT NULL, largeur int NOT NULL DEFAULT 0); CREATE TABLE "
                                    "\"%1\".msysmvxrequetes (nom text NOT NULL, genre text NOT NULL, texte text NOT NULL)")
                         .arg(QString::fromUtf8(schema)));
    Database::releaseAll();
    EXPECT_TRUE(Database::exists(kDossier + QStringLiteral("Archivé.mdb")));
    EXPECT_TRUE(Database::exists(kDossier + QStringLiteral("ΩMÉGA.mdb")));
    EXPECT_FALSE(Database::exists(kDossier + QStringLiteral("Absente.mdb")));
    Database archive(kDossier + QStringLiteral("archivé.mdb"));
    EXPECT_TRUE(archive.tableNames().isEmpty());

    // One made by another workstation once this one has looked for its databases is found all the same.
    autre.scalar(QStringLiteral("CREATE SCHEMA \"Tardive\""));
    EXPECT_TRUE(Database::exists(kDossier + QStringLiteral("Tardive.mdb")));

    // One this process took away is no longer found.
    Database(kDossier + QStringLiteral("Ôtée.mdb"), Database::OpenMode::Create).close();
    EXPECT_TRUE(Database::exists(kDossier + QStringLiteral("Ôtée.mdb")));
    faults::remove(kDossier + QStringLiteral("Ôtée.mdb"));
    EXPECT_FALSE(Database::exists(kDossier + QStringLiteral("Ôtée.mdb")));
}

TEST_F(CatalogueServeur, TheConnectionThatFoundTheServerAnsweringServesTheStatementsThatFollow) {
    const QString chemin = kDossier + QStringLiteral("Essai.mdb");
    Database(chemin, Database::OpenMode::Create).createTable({QStringLiteral("T"), {{QStringLiteral("Id"), JetType::Long}}, {}});
    Database::releaseAll();
    Session temoin(serveur());
    const QString sessions = QStringLiteral(
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // The sessions the test's database had before are gone (their ends reach the server a moment later).
    QElapsedTimer t;
    t.start();
    while (temoin.scalar(sessions) != "0" && t.elapsed() < 5000) QThread::msleep(10);
    ASSERT_EQ(temoin.scalar(sessions), "0");

    EXPECT_FALSE(tryServer(serveur()));
    const QString laquelle = QStringLiteral("SELECT coalesce(string_agg(pid::text, ','), '') FROM pg_stat_activity "
                                            "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    const std::string essai = temoin.scalar(laquelle);
    EXPECT_EQ(temoin.scalar(sessions), "1");
    Database db(chemin);
    db.execute(QStringLiteral("INSERT INTO T (Id) VALUES (1)"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T")).toLong(), 1);
    EXPECT_EQ(temoin.scalar(laquelle), essai);
}
