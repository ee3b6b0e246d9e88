/*
 * Exercises clsDataAccess on a three-row Jet file: opening, retrying and reopening, detached
 * results, transactions, and the wording of its errors. The file is made anew before each test,
 * which then opens its own wrapper on chemin and sends SQL through it. Failures are caught by
 * erreur() and compared by number, description and source, the source being a chain to which each
 * operation adds its name on the way out. An opener stores its settings even when it fails, and
 * several tests rest on the wrapper using them again later.
 */
#include "tests/common/enregistrements/Fixture.h"

#include <QElapsedTimer>

using common::clsDataAccess;
using platform::db::DbError;

using namespace recordstest;

namespace {

class DataAccess : public Practice {
protected:
    // The counter numbers the rows 1 to 3. The second one holds an apostrophe in Nom and a Null in
    // Ville, which the array and text tests look for; the updating test changes the third.
    DataAccess() {
        TableDef t;
        t.name = QStringLiteral("Essai");
        t.fields = {FieldDef(QStringLiteral("Id"), JetType::Counter),
                    FieldDef(QStringLiteral("Nom"), JetType::Text, 50),
                    FieldDef(QStringLiteral("Ville"), JetType::Text, 50)};
        Database db = cree(QStringLiteral("Essai.mdb"), {t});
        db.execute(QStringLiteral("INSERT INTO Essai (Nom, Ville) VALUES ('Dupont', 'Lyon')"));
        db.execute(QStringLiteral("INSERT INTO Essai (Nom, Ville) VALUES ('D''Arc', Null)"));
        db.execute(QStringLiteral("INSERT INTO Essai (Nom, Ville) VALUES ('Martin', 'Nice')"));
    }
    // This initialiser runs before the constructor's body but after the Practice base is complete.
    // That order matters, since fichier() reads the folder that Practice sets.
    const QString chemin = fichier(QStringLiteral("Essai.mdb"));
};

TEST_F(DataAccess, AccessOpenerKeepsItsConnectionStringAndSettings) {
    clsDataAccess cn;
    EXPECT_FALSE(cn.IsConnected());
    EXPECT_TRUE(cn.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString()));
    EXPECT_TRUE(cn.IsConnected());
    const auto c = cn.cnConnection();
    EXPECT_EQ(c->Provider, QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    // User and password stand in the string even when empty, whereas the two Jet properties are
    // added only when given.
    EXPECT_EQ(c->ConnectionString, QStringLiteral("Data Source=") + chemin + QStringLiteral(";User ID=;Password=;"));
    EXPECT_TRUE(c->Properties.isEmpty());
    EXPECT_EQ(c->ConnectionTimeout, 30);

    clsDataAccess avecUtilisateur;
    // After the file, user and password come the system database and the database's own password.
    // These last two travel as named properties and do not appear in the connection string.
    avecUtilisateur.OpenConnectionAccess(chemin, QStringLiteral("admin"), QStringLiteral("pw"),
                                         QStringLiteral("C:\\sys.mdw"), QStringLiteral("secret"));
    const auto c2 = avecUtilisateur.cnConnection();
    EXPECT_EQ(c2->ConnectionString,
              QStringLiteral("Data Source=") + chemin + QStringLiteral(";User ID=admin;Password=pw;"));
    EXPECT_EQ(c2->Properties.value(QStringLiteral("Jet OLEDB:Database Password")), QStringLiteral("secret"));
    EXPECT_EQ(c2->Properties.value(QStringLiteral("Jet OLEDB:System Database")), QStringLiteral("C:\\sys.mdw"));
}

TEST_F(DataAccess, FailuresNameTheOperationsFromTheInnermostOutwards) {
    // No opener ever called: the select tries the saved (empty) settings first.
    clsDataAccess jamais;
    // The select calls the opener, so the opener's name comes first and the select's own name is
    // added after it.
    DbError e = erreur([&] { jamais.SQLSelect_ReadOnly(QStringLiteral("SELECT * FROM Essai")); });
    EXPECT_TRUE(e.source().endsWith(
        QStringLiteral(": clsDataAccess -> OpenConnectionAccess: clsDataAccess -> SQLSelect_ReadOnly")))
        << e.source().toStdString();
    // A fresh object, so that the opening attempted by the select above cannot influence these
    // checks.
    clsDataAccess jamais2;
    e = erreur([&] { jamais2.cnConnection(); });
    EXPECT_EQ(e.number(), common::ErrPasDeConnexion);
    EXPECT_EQ(e.description(),
              QStringLiteral("There is no connection set - OpenConnection method must be used first."));
    // Compared whole and not by its end: the error is raised in the property itself, so nothing
    // stands before this name.
    EXPECT_EQ(e.source(), QStringLiteral(": clsDataAccess -> Property Get cnConnection"));
    e = erreur([&] { jamais2.SQLExecute(QStringLiteral("DELETE FROM Essai")); });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> SQLExecute")));

    // A statement the database refuses: its own number and description, then the wrapper's text.
    clsDataAccess cn;
    cn.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
    e = erreur([&] { cn.SQLExecute(QStringLiteral("DELETE FROM Absente")); });
    EXPECT_EQ(e.number(), DbError::ObjectNotFound);
    // A refused statement is signed err_SQLExecute, while a call without a connection was signed
    // SQLExecute above. The source thus tells the two situations apart.
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> err_SQLExecute")));
    e = erreur([&] { cn.SQLSelectArrayTabString(QStringLiteral("SELECT * FROM Absente")); });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> SQLSelectArrayTabString")));
    e = erreur([&] { cn.SQLSelectAllArray(QStringLiteral("SELECT * FROM Absente")); });
    // The name reported here is shorter than that of the method called. The text is compared as it
    // stands, so renaming either one must take the other into account.
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> SQLSelectArray")));
    // True speaks of the statement and not of the rows: a delete that finds nothing still
    // succeeds.
    EXPECT_TRUE(cn.SQLExecute(QStringLiteral("DELETE FROM Essai WHERE Nom = 'Personne'")));
}

TEST_F(DataAccess, AFailedOpenIsTriedAgainWithItsSettings) {
    clsDataAccess cn;
    const QString autre = fichier(QStringLiteral("Autre.mdb"));
    DbError e = erreur([&] { cn.OpenConnectionAccess(autre, QString(), QString(), QString(), QString()); });
    EXPECT_EQ(e.number(), DbError::FileNotFound);
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> OpenConnectionAccess")));
    // IsConnected is True after a failed open, so it cannot be taken as proof that the file is
    // open. It goes with the stored settings, whose path databaseName gives back.
    EXPECT_TRUE(cn.IsConnected());
    EXPECT_EQ(cn.databaseName(), autre);

    TableDef t;
    t.name = QStringLiteral("T");
    t.fields = {FieldDef(QStringLiteral("A"), JetType::Long)};
    cree(QStringLiteral("Autre.mdb"), {t});
    // The file exists by now. Asking for the connection opens it with the stored path, without
    // another call to the opener, and the insert then lands in Autre.mdb.
    EXPECT_EQ(cn.cnConnection()->State(), common::AdoConnection::adStateOpen);
    EXPECT_TRUE(cn.SQLExecute(QStringLiteral("INSERT INTO T (A) VALUES (1)")));
}

TEST_F(DataAccess, AClosedConnectionIsReopenedByTheNextSelect) {
    clsDataAccess cn;
    cn.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
    // Close is called on the connection object and not on the wrapper, which has to discover the
    // closed state when the select arrives.
    cn.cnConnection()->Close();
    auto rs = cn.SQLSelect_ReadOnly(QStringLiteral("SELECT Nom FROM Essai ORDER BY Id"));
    ASSERT_TRUE(cn.CheckValidRecordset(rs));
    EXPECT_EQ(rs.field(0).toText(), QStringLiteral("Dupont"));
}

TEST_F(DataAccess, SelectsGiveDetachedRowsArraysAndText) {
    // Declared outside the block so that it outlives the wrapper: what is read from it at the end
    // can only come from rows it holds itself.
    platform::db::Recordset rs;
    {
        clsDataAccess cn;
        cn.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
        // A recordset that was never opened and one without rows are both reported as not valid,
        // so callers need a single check before reading a field.
        EXPECT_FALSE(cn.CheckValidRecordset(platform::db::Recordset()));
        EXPECT_FALSE(
            cn.CheckValidRecordset(cn.SQLSelect_ReadOnly(QStringLiteral("SELECT * FROM Essai WHERE Id = 99"))));

        // Without rows, the array form gives no value at all and the text form an empty text.
        EXPECT_FALSE(cn.SQLSelectAllArray(QStringLiteral("SELECT Nom FROM Essai WHERE Id = 99")).has_value());
        EXPECT_EQ(cn.SQLSelectArrayTabString(QStringLiteral("SELECT Nom FROM Essai WHERE Id = 99")), QString());

        const auto t = cn.SQLSelectAllArray(QStringLiteral("SELECT Nom, Ville FROM Essai ORDER BY Id"));
        ASSERT_TRUE(t.has_value());
        ASSERT_EQ(t->size(), 2u);       // columns
        ASSERT_EQ((*t)[0].size(), 3u);  // rows
        // The first index is the column and the second the row, as with ADO's GetRows: [0][1] is
        // the second row's Nom, [1][1] its Null Ville and [1][2] the third row's Ville.
        EXPECT_EQ((*t)[0][1].toText(), QStringLiteral("D'Arc"));
        EXPECT_TRUE((*t)[1][1].isNull());
        EXPECT_EQ((*t)[1][2].toText(), QStringLiteral("Nice"));

        // A tab separates columns and a carriage return ends each row, the last one included. A
        // Null becomes an empty text, hence the tab directly followed by a return after D'Arc.
        EXPECT_EQ(cn.SQLSelectArrayTabString(QStringLiteral("SELECT Nom, Ville FROM Essai ORDER BY Id")),
                  QStringLiteral("Dupont\tLyon\rD'Arc\t\rMartin\tNice\r"));
        // ADO wildcards.
        EXPECT_EQ(cn.SQLSelectArrayTabString(QStringLiteral("SELECT Nom FROM Essai WHERE Nom LIKE 'D%' ORDER BY Id")),
                  QStringLiteral("Dupont\rD'Arc\r"));
        rs = cn.SQLSelect_ReadOnly(QStringLiteral("SELECT * FROM Essai ORDER BY Id"));
    }
    ASSERT_TRUE(rs.hasCurrentRow());
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("Nom")).toText(), QStringLiteral("Martin"));
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_F(DataAccess, TransactionsAndUpdatableRows) {
    clsDataAccess cn;
    cn.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
    cn.BeginTransaction();
    cn.SQLExecute(QStringLiteral("DELETE FROM Essai"));
    cn.RollbackTransaction();
    // One row of one column, so the text is the count and its closing return. All three rows are
    // back after the rollback.
    EXPECT_EQ(cn.SQLSelectArrayTabString(QStringLiteral("SELECT count(*) FROM Essai")), QStringLiteral("3\r"));

    auto rs = cn.SQLSelect_Updateable(QStringLiteral("SELECT * FROM Essai WHERE Nom = 'Martin'"));
    // As in DAO, a field is set between edit and update, and update is what writes the row.
    rs.edit();
    rs.setField(QStringLiteral("Ville"), Variant(QStringLiteral("Paris")));
    rs.update();
    EXPECT_TRUE(cn.ReconnectRecordsetForUpdate(rs));
    EXPECT_EQ(cn.SQLSelectArrayTabString(QStringLiteral("SELECT Ville FROM Essai WHERE Nom = 'Martin'")),
              QStringLiteral("Paris\r"));
}

TEST_F(DataAccess, EachConnectionHasItsOwnTransaction) {
    clsDataAccess a, b;
    a.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
    b.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
    // Counts through B, to show what a connection other than A sees at each stage.
    auto compte = [&] { return b.SQLSelectArrayTabString(QStringLiteral("SELECT count(*) FROM Essai")); };

    // B's insert, made and answered True before A's transaction, outlives A's rollback.
    EXPECT_TRUE(b.SQLExecute(QStringLiteral("INSERT INTO Essai (Nom) VALUES ('B1')")));
    // B1 has made four rows out of three. A1 becomes a fifth, which only A counts until its
    // transaction ends.
    a.BeginTransaction();
    a.SQLExecute(QStringLiteral("INSERT INTO Essai (Nom) VALUES ('A1')"));
    EXPECT_EQ(compte(), QStringLiteral("4\r"));  // A's work is not seen before its commit
    EXPECT_EQ(a.SQLSelectArrayTabString(QStringLiteral("SELECT count(*) FROM Essai")), QStringLiteral("5\r"));

    // While A writes, B's write says at once that the file is busy (waiting for a connection of the
    // same program would only wait for itself): never a silent loss.
    QElapsedTimer t;
    t.start();
    // An explicit try in place of erreur(), so that an insert that goes through fails with a
    // message saying where it went.
    try {
        b.SQLExecute(QStringLiteral("INSERT INTO Essai (Nom) VALUES ('B2')"));
        ADD_FAILURE() << "B's insert went into A's transaction";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::LockedByOther);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> err_SQLExecute")));
    }
    // Staying under a second shows that the write was refused and did not wait for the lock.
    EXPECT_LT(t.elapsed(), 1000);
    a.RollbackTransaction();
    EXPECT_EQ(compte(), QStringLiteral("4\r"));
    // B2 must still be missing after A has ended: a refused insert is not kept to be applied
    // later.
    EXPECT_EQ(b.SQLSelectArrayTabString(QStringLiteral("SELECT Nom FROM Essai WHERE Nom LIKE 'B%'")),
              QStringLiteral("B1\r"));

    // Committed, A's insert is there for every connection; nested levels commit with the outermost.
    a.BeginTransaction();
    a.BeginTransaction();
    a.SQLExecute(QStringLiteral("INSERT INTO Essai (Nom) VALUES ('A2')"));
    // This closes the inner level only, so B still counts four rows. The second commit makes A2
    // visible as the fifth.
    a.CommitTransaction();
    EXPECT_EQ(compte(), QStringLiteral("4\r"));
    a.CommitTransaction();
    EXPECT_EQ(compte(), QStringLiteral("5\r"));
    EXPECT_TRUE(b.SQLExecute(QStringLiteral("INSERT INTO Essai (Nom) VALUES ('B3')")));
    EXPECT_EQ(a.SQLSelectArrayTabString(QStringLiteral("SELECT count(*) FROM Essai")), QStringLiteral("6\r"));

    // A connection released inside its transaction keeps nothing of it.
    {
        clsDataAccess c;
        c.OpenConnectionAccess(chemin, QString(), QString(), QString(), QString());
        c.BeginTransaction();
        c.SQLExecute(QStringLiteral("DELETE FROM Essai"));
    }
    // The block's end destroyed c without a commit, so its delete of the whole table is undone.
    EXPECT_EQ(compte(), QStringLiteral("6\r"));
}

TEST_F(DataAccess, ServerOpenersSayNoServerIsReachable) {
    clsDataAccess cn;
    DbError e = erreur(
        [&] { cn.OpenConnectionOracle(QStringLiteral("ORA1"), QStringLiteral("scott"), QStringLiteral("tiger")); });
    EXPECT_EQ(e.number(), common::ErrConnexionServeur);
    EXPECT_TRUE(e.description().contains(QStringLiteral("ORA1")));
    // The description carries a log of the steps passed, one to a line. It ends with the step
    // under way when the opening failed.
    EXPECT_TRUE(e.description().endsWith(QStringLiteral("\r\nCreating Connection properties...\r\nConnection Open...")))
        << e.description().toStdString();
    EXPECT_TRUE(
        e.description().contains(QStringLiteral("\r\nSet Function = False...\r\nCreated Connection Object...")));
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> OpenConnectionOracle")));
    // The server's name is stored before the attempt and survives its failure, while the backend
    // type changes only on success.
    EXPECT_EQ(cn.server(), QStringLiteral("ORA1"));
    EXPECT_EQ(cn.backendType(), clsDataAccess::Jet);  // unchanged by a failed opener

    e = erreur([&] {
        cn.OpenConnectionSQLServer(QStringLiteral("SRV"), QStringLiteral("Base"), QStringLiteral("u"),
                                   QStringLiteral("p"));
    });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> OpenConnectionSQLServer")));
    e = erreur([&] { cn.OpenConnectionSybase(QStringLiteral("SYB"), QStringLiteral("u"), QStringLiteral("p")); });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> OpenConnectionSybase")));
    // Still True after three failed server openers, as after the failed Jet one.
    EXPECT_TRUE(cn.IsConnected());
}

}  // namespace
