// The backup and restore programs on a practice whose databases are on a server: the archive is the files'
// own (it restores onto files as onto the server), a restore on the server replaces every table at once,
// a kill -9 leaves it wholly old or wholly new, and a restore is refused while another program is connected.
#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "schema/Rows.h"
#include "schema/Schema.h"
#include "tests/apps/Lancement.h"
#include "tests/support/Construction.h"
#include "tests/support/Serveur.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <algorithm>
#include <QThread>
#include <signal.h>
#include <unistd.h>

namespace essai_sauvegarde_serveur {

using platform::db::ServerConnection;
using Empreintes = std::map<QString, std::vector<schema::TableFingerprint>>;

using essai_apps::lance;
using essai_apps::poste;
using essai_apps::Sortie;

class SauvegardeServeur : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::surServeur())
            GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : la sauvegarde d'un cabinet sur serveur n'est pas essayée";
        admin_ = testsupport::connexionAdministrateur();
        cabinet_ = admin_;
        cabinet_.database = QStringLiteral("essai_sauv_%1").arg(getpid());
        cabinet_.role = QStringLiteral("molvex_sauv_%1").arg(getpid());
    }
    void TearDown() override {
        if (!testsupport::surServeur()) return;
        platform::db::Database::releaseAll();
        platform::db::serveFolder(kServi, std::nullopt);
        platform::db::dropServerDatabase(admin_, cabinet_.database);
        PGconn* c = PQconnectdb(admin_.text().toUtf8().constData());
        PQclear(PQexec(c, QStringLiteral("DROP ROLE IF EXISTS %1").arg(cabinet_.role).toUtf8().constData()));
        PQfinish(c);
    }
    // Every shared database as the server holds it now (read through a folder served here), or as the
    // files of a root hold them.
    Empreintes duServeur() {
        platform::db::serveFolder(kServi, cabinet_);
        Empreintes e;
        for (const char* b : kBases) e[QString::fromUtf8(b)] = schema::fingerprints(kServi + u'\\' + QString::fromUtf8(b));
        platform::db::serveFolder(kServi, std::nullopt);
        platform::db::otherSessions(cabinet_);  // closes this process's idle connections: the restore must be alone
        return e;
    }
    static Empreintes desFichiers(const QString& racine) {
        Empreintes e;
        for (const char* b : kBases)
            e[QString::fromUtf8(b)] = schema::fingerprints(
                platform::fs::nativePathUnder(racine, QStringLiteral("C:\\Molvex\\Fichiers\\") + QString::fromUtf8(b)));
        return e;
    }
    // A change on the server that the archive does not hold: Param's rows gone, a row more in Patient's.
    void change() {
        platform::db::serveFolder(kServi, cabinet_);
        {
            const platform::db::WriteWithoutComparison scenario(platform::db::NoComparisonNeeded::TestScenario);
            platform::db::Database param(kServi + QStringLiteral("\\Param.mdb"));
            for (const QString& t : param.tableNames()) param.execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        }
        platform::db::Database::releaseAll();
        platform::db::serveFolder(kServi, std::nullopt);
        platform::db::otherSessions(cabinet_);
    }
    static std::vector<QString> archives(const QString& racine) {
        const QDir d(platform::fs::nativePathUnder(racine, QStringLiteral("C:\\MolvexKorsa\\Sauvegardes")));
        std::vector<QString> v;
        for (const QString& n : d.entryList({QStringLiteral("Molvex *.zip")}, QDir::Files, QDir::Name)) v.push_back(d.filePath(n));
        return v;
    }

    static inline const QString kServi = QStringLiteral("X:\\Sauvegarde\\Fichiers");
    static constexpr const char* kBases[] = {"Patient.mdb", "Actes.mdb", "Param.mdb", "Reglements.mdb", "CarnetRDV.mdb"};
    ServerConnection admin_, cabinet_;
};

TEST_F(SauvegardeServeur, TheArchiveRestoresOntoFilesAndOntoTheServerEveryTableEqualAndAKillLeavesOldOrNew) {
    const QTemporaryDir cabinet, fichiers;
    for (const QTemporaryDir* r : {&cabinet, &fichiers}) ASSERT_EQ(lance(INSTALL_EXE, r->path(), {}).code, 0);
    const Sortie deplace = lance(INSTALL_EXE, cabinet.path(),
                                 {QStringLiteral("--vers-serveur"), cabinet_.text(), QStringLiteral("--administrateur"), admin_.role});
    ASSERT_EQ(deplace.code, 0) << deplace.dit.toStdString();
    const Empreintes sauvee = duServeur();
    EXPECT_EQ(sauvee, desFichiers(cabinet.path()));  // moved as they were

    const Sortie sauve = lance(SAUVMOLVEX_EXE, cabinet.path(), {QStringLiteral("--sans-fenetre")});
    ASSERT_EQ(sauve.code, 0) << sauve.dit.toStdString();
    ASSERT_EQ(archives(cabinet.path()).size(), 1u);
    const QString archive = archives(cabinet.path()).front();

    // Onto a practice of files: every table as the server had it.
    const Sortie surFichiers = lance(RESTAUREMOLVEX_EXE, fichiers.path(), {QStringLiteral("--sans-fenetre"), QStringLiteral("--archive"), archive});
    ASSERT_EQ(surFichiers.code, 0) << surFichiers.dit.toStdString();
    EXPECT_EQ(desFichiers(fichiers.path()), sauvee);

    // Onto the server, after a change there: the archive's tables again.
    change();
    const Empreintes changee = duServeur();
    ASSERT_NE(changee, sauvee);
    const QStringList restaurer = {QStringLiteral("--sans-fenetre"), QStringLiteral("--archive"), archive};
    {
        // Refused while another program is connected to the practice's database.
        ServerConnection autre = cabinet_;
        autre.role = admin_.role;
        PGconn* c = PQconnectdb((autre.text() + QStringLiteral(" application_name=Tolvario")).toUtf8().constData());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK);
        const Sortie refus = lance(RESTAUREMOLVEX_EXE, cabinet.path(), restaurer);
        PQfinish(c);
        EXPECT_EQ(refus.code, 1);
        EXPECT_TRUE(refus.dit.contains(QStringLiteral("Tolvario"))) << refus.dit.toStdString();
        EXPECT_TRUE(refus.dit.contains(QStringLiteral("Rien n'a été restauré"))) << refus.dit.toStdString();
        EXPECT_EQ(duServeur(), changee);
    }
    QElapsedTimer duree;
    duree.start();
    const Sortie surServeur = lance(RESTAUREMOLVEX_EXE, cabinet.path(), restaurer);
    const qint64 dureeRestauration = duree.elapsed();
    ASSERT_EQ(surServeur.code, 0) << surServeur.dit.toStdString();
    EXPECT_EQ(duServeur(), sauvee);

    // Killed at random moments of a restore's length (its start included): the server's databases wholly as
    // before or wholly the archive's.
    // MOLVEX_RESTAURATIONS_TUEES gives another count for a longer run by hand.
    const int essais = qEnvironmentVariableIntValue("MOLVEX_RESTAURATIONS_TUEES") > 0
                           ? qEnvironmentVariableIntValue("MOLVEX_RESTAURATIONS_TUEES")
                           : 8;
    int anciennes = 0, nouvelles = 0, finies = 0;
    for (int i = 0; i < essais; ++i) {
        SCOPED_TRACE(i);
        change();
        QProcess p;
        p.setProcessEnvironment(poste(cabinet.path()));
        p.start(testsupport::programme(RESTAUREMOLVEX_EXE), restaurer);
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(
            QRandomGenerator::global()->bounded(qint64{1}, std::max<qint64>(2, dureeRestauration * 11 / 10))));
        if (p.waitForFinished(0))
            ++finies;
        else
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
        const Empreintes apres = duServeur();
        EXPECT_TRUE(apres == changee || apres == sauvee);
        (apres == sauvee ? nouvelles : anciennes) += 1;
    }
    std::cout << "restaurations tuées : " << anciennes << " laissées anciennes, " << nouvelles << " nouvelles (" << finies
              << " finies avant d'être tuées)\n";
}

TEST_F(SauvegardeServeur, AnotherWorkstationWritesDuringABackupAndTheArchiveHoldsOneMomentOfThePractice) {
    const QTemporaryDir cabinet, fichiers;
    ASSERT_EQ(lance(INSTALL_EXE, fichiers.path(), {}).code, 0);
    const Sortie installe = lance(INSTALL_EXE, cabinet.path(),
                                  {QStringLiteral("--serveur"), cabinet_.text(), QStringLiteral("--administrateur"), admin_.role});
    ASSERT_EQ(installe.code, 0) << installe.dit.toStdString();
    // The backup reads Patient before Actes, and Param after it.
    QStringList ordre;
    for (const auto& p : schema::dataDatabasePaths({QStringLiteral("C:\\Molvex"), QStringLiteral("C:\\Molvex")}))
        ordre << p.def->fileName;
    ASSERT_LT(ordre.indexOf(QStringLiteral("Patient.mdb")), ordre.indexOf(QStringLiteral("Actes.mdb")));
    ASSERT_LT(ordre.indexOf(QStringLiteral("Actes.mdb")), ordre.indexOf(QStringLiteral("Param.mdb")));
    const Empreintes avant = duServeur();

    // Another party holds Actes' tables: the backup stops there, Patient read, Param not yet.
    ServerConnection surLaBase = admin_;
    surLaBase.database = cabinet_.database;
    // (The server's activity is looked at from a session of its own: a transaction sees it as it was at its start.)
    PGconn* bloque = PQconnectdb(surLaBase.text().toUtf8().constData());
    PGconn* guet = PQconnectdb(surLaBase.text().toUtf8().constData());
    ASSERT_EQ(PQstatus(bloque), CONNECTION_OK);
    ASSERT_EQ(PQstatus(guet), CONNECTION_OK);
    const auto admin = [&](PGconn* c, const QString& sql) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const QString lu = ok && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        if (!ok) ADD_FAILURE() << PQerrorMessage(c);
        PQclear(r);
        return lu;
    };
    admin(bloque, QStringLiteral("BEGIN"));
    admin(bloque, QStringLiteral("DO $$ DECLARE t text; BEGIN FOR t IN SELECT format('%I.%I', table_schema, table_name) FROM "
                         "information_schema.tables WHERE table_schema ILIKE 'actes' AND table_type = 'BASE TABLE' AND "
                         "table_name NOT ILIKE 'msys%' LOOP EXECUTE 'LOCK TABLE ' || t || ' IN ACCESS EXCLUSIVE MODE'; "
                         "END LOOP; END $$"));
    QProcess sauvegarde;
    sauvegarde.setProcessEnvironment(poste(cabinet.path()));
    sauvegarde.setProcessChannelMode(QProcess::MergedChannels);
    sauvegarde.start(testsupport::programme(SAUVMOLVEX_EXE), {QStringLiteral("--sans-fenetre")});
    ASSERT_TRUE(sauvegarde.waitForStarted());
    QElapsedTimer attente;
    attente.start();
    const auto arretee = [&] {
        return admin(guet, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                          "wait_event_type = 'Lock' AND query ILIKE '%actes%'")) != QLatin1String("0");
    };
    while (!arretee() && attente.elapsed() < 20000 && sauvegarde.state() == QProcess::Running) QThread::msleep(10);
    ASSERT_TRUE(arretee()) << QString::fromLocal8Bit(sauvegarde.readAll()).toStdString();

    // Meanwhile this workstation writes Patient and Param in one unit, committed while the backup still reads.
    platform::db::serveFolder(kServi, cabinet_);
    try {
        const platform::db::WriteWithoutComparison scenario(platform::db::NoComparisonNeeded::TestScenario);
        platform::db::UnitOfWork u({kServi + QStringLiteral("\\Patient.mdb"), kServi + QStringLiteral("\\Param.mdb")});
        u.base(kServi + QStringLiteral("\\Patient.mdb"))
            .execute(QStringLiteral("INSERT INTO TabPat (Nom, Prenom) VALUES ('PENDANT', 'Sauvegarde')"));
        platform::db::Database& param = u.base(kServi + QStringLiteral("\\Param.mdb"));
        for (const QString& t : param.tableNames()) param.execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        u.commit();
    } catch (const platform::db::DbError& e) {
        ADD_FAILURE() << "l'écriture pendant la sauvegarde est refusée : " << e.description().toStdString();
    }
    EXPECT_TRUE(arretee()) << "l'écriture a attendu la fin de la lecture de la sauvegarde";
    platform::db::Database::releaseAll();
    platform::db::serveFolder(kServi, std::nullopt);
    admin(bloque, QStringLiteral("ROLLBACK"));
    PQfinish(bloque);
    PQfinish(guet);
    ASSERT_TRUE(sauvegarde.waitForFinished(120000));
    ASSERT_EQ(sauvegarde.exitCode(), 0) << QString::fromLocal8Bit(sauvegarde.readAll()).toStdString();
    const Empreintes apres = duServeur();
    ASSERT_NE(apres, avant);

    // The archive holds the practice as it was when the backup began: the patient and Param's rows both as before.
    ASSERT_EQ(archives(cabinet.path()).size(), 1u);
    const Sortie restaure = lance(RESTAUREMOLVEX_EXE, fichiers.path(),
                                  {QStringLiteral("--sans-fenetre"), QStringLiteral("--archive"), archives(cabinet.path()).front()});
    ASSERT_EQ(restaure.code, 0) << restaure.dit.toStdString();
    EXPECT_EQ(desFichiers(fichiers.path()), avant);
}

}  // namespace essai_sauvegarde_serveur
