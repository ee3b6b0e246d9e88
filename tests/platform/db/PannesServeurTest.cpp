// The server's faults as the programs meet them: each told in French under its number, nothing of the unit
// in progress kept, and the next action on a server that answers again goes on.
#include "platform/db/Server.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"
#include "tests/support/Serveur.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <unistd.h>

using namespace platform::db;

namespace {

// The administrator's own session on a database of the server, for what another party does to it.
class Administrateur {
public:
    explicit Administrateur(const ServerConnection& s) : c_(PQconnectdb(s.text().toUtf8().constData())) {}
    ~Administrateur() { PQfinish(c_); }
    void execute(const QString& sql) {
        PGresult* r = PQexec(c_, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << PQerrorMessage(c_);
        PQclear(r);
    }

private:
    PGconn* c_;
};

class PannesServeur : public ::testing::Test {
public:
    void SetUp() override {
        if (!testsupport::surServeur()) GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : pas de panne à essayer";
    }
    void TearDown() override {
        Database::releaseAll();
        for (const QString& b : bases_) dropServerDatabase(testsupport::connexionAdministration(), b);
    }
    // A database of its own on the test's server, its folder "C:\Panne<n>\Fichiers" served from it, with a
    // table of one row; `avant` runs on the server's database before the programs first connect to it.
    QString base(int n, const std::function<void(Administrateur&)>& avant = {}) {
        ServerConnection s = *testsupport::serveurDeTest();
        const QString gabarit = s.database;
        s.database = QStringLiteral("essai_panne_%1_%2").arg(getpid()).arg(n);
        createServerDatabase(testsupport::connexionAdministration(), s.database, gabarit);
        bases_ << s.database;
        if (avant) {
            ServerConnection a = testsupport::connexionAdministration();
            a.database = s.database;
            Administrateur admin(a);
            avant(admin);
        }
        const QString dossier = QStringLiteral("C:\\Panne%1\\Fichiers").arg(n);
        serveFolder(dossier, s);
        const QString chemin = dossier + QStringLiteral("\\Essai.mdb");
        Database db(chemin, Database::OpenMode::Create);
        db.execute(QStringLiteral("CREATE TABLE Lignes (Id LONG, Nom TEXT(20))"));
        db.execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (1, 'première')"));
        connexions_[chemin] = s;
        return chemin;
    }
    static long lignes(const QString& chemin) {
        return static_cast<long>(Database(chemin).scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong());
    }
    ServerConnection administrationDe(const QString& chemin) {
        ServerConnection a = testsupport::connexionAdministration();
        a.database = connexions_[chemin].database;
        return a;
    }

    testsupport::TempRoot root;
    QStringList bases_;
    std::map<QString, ServerConnection> connexions_;
};

TEST_F(PannesServeur, EachFaultIsToldInFrenchNothingOfTheUnitIsKeptAndTheNextActionGoesOn) {
    struct Cas {
        const char* nom;
        long numero;
        const char* message;
        // Makes the practice's database and returns it, with what the fault leaves to undo afterwards.
        std::function<QString(PannesServeur&, std::function<void()>& apres)> prepare;
        // What the program does when the fault strikes.
        std::function<void(const QString& chemin)> agit;
    };
    const Cas cas[] = {
        {"le serveur arrêté avant le départ", DbError::ServerUnreachable, "ne répond pas : rien n'a été lu ni enregistré",
         [](PannesServeur& t, std::function<void()>& apres) {
             const QString chemin = t.base(1);
             // The same practice named where no server listens (a server stopped, a socket gone).
             ServerConnection arrete = t.connexions_[chemin];
             arrete.host = platform::fs::nativePath(QStringLiteral("C:\\ServeurArrete"));
             serveFolder(QStringLiteral("C:\\Panne1\\Fichiers"), arrete);
             apres = [&t, chemin] { serveFolder(QStringLiteral("C:\\Panne1\\Fichiers"), t.connexions_[chemin]); };
             return chemin;
         },
         [](const QString& chemin) {
             UnitOfWork u({chemin});
             u.base(chemin).execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (2, 'perdue')"));
             u.commit();
         }},
        {"la connexion coupée au milieu d'une unité", DbError::ServerConnectionLost, "a été perdue",
         [](PannesServeur& t, std::function<void()>&) { return t.base(2); },
         [](const QString& chemin) {
             UnitOfWork u({chemin});
             u.base(chemin).execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (2, 'perdue')"));
             // The server ends this workstation's session (a restart, an administrator, the network).
             ServerConnection a = testsupport::connexionAdministration();
             a.database = QStringLiteral("essai_panne_%1_2").arg(getpid());
             Administrateur(a).execute(QStringLiteral(
                 "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                 "AND pid <> pg_backend_pid()"));
             u.base(chemin).execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (3, 'perdue')"));
             u.commit();
         }},
        {"un compte que le serveur refuse", DbError::AuthenticationRefused, "refuse la connexion de ce poste",
         [](PannesServeur& t, std::function<void()>& apres) {
             const QString chemin = t.base(3);
             ServerConnection refuse = t.connexions_[chemin];
             refuse.role = QStringLiteral("inconnu_du_serveur");
             serveFolder(QStringLiteral("C:\\Panne3\\Fichiers"), refuse);
             apres = [&t, chemin] { serveFolder(QStringLiteral("C:\\Panne3\\Fichiers"), t.connexions_[chemin]); };
             return chemin;
         },
         [](const QString& chemin) { Database(chemin).execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (2, 'x')")); }},
        {"une opération au-delà du délai du serveur", DbError::StatementTimeout, "a interrompu une opération trop longue",
         [](PannesServeur& t, std::function<void()>& apres) {
             const QString chemin = t.base(4, [](Administrateur& a) {
                 a.execute(QStringLiteral("ALTER DATABASE \"essai_panne_%1_4\" SET statement_timeout = '300ms'").arg(getpid()));
             });
             // Another party keeps the table locked longer than the server lets a statement run.
             auto bloque = std::make_shared<Administrateur>(t.administrationDe(chemin));
             bloque->execute(QStringLiteral("BEGIN; SET LOCAL statement_timeout = 0"));
             bloque->execute(QStringLiteral(
                 "DO $$ DECLARE t text; BEGIN SELECT format('%I.%I', table_schema, table_name) INTO t FROM "
                 "information_schema.tables WHERE table_schema ILIKE 'essai' AND table_name ILIKE 'lignes'; "
                 "EXECUTE 'LOCK TABLE ' || t || ' IN EXCLUSIVE MODE'; END $$"));
             apres = [bloque] { bloque->execute(QStringLiteral("ROLLBACK")); };
             return chemin;
         },
         [](const QString& chemin) {
             UnitOfWork u({chemin});
             u.base(chemin).execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (2, 'perdue')"));
             u.commit();
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::function<void()> apres;
        const QString chemin = c.prepare(*this, apres);
        try {
            c.agit(chemin);
            ADD_FAILURE() << "aucune erreur";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), c.numero) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message))) << e.description().toStdString();
        }
        if (apres) apres();
        // Nothing of the unit kept; the next action finds the server again.
        EXPECT_EQ(lignes(chemin), 1);
        Database(chemin).execute(QStringLiteral("INSERT INTO Lignes (Id, Nom) VALUES (9, 'ensuite')"));
        EXPECT_EQ(lignes(chemin), 2);
    }
}

}  // namespace
