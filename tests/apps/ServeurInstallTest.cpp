// molvex-install on a server: a new practice and a further workstation with its own program folder, and a
// practice of files moved onto a new database, all or nothing, its files left as they were.
#include "apps/installer/Serveur.h"
#include "schema/Rows.h"
#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include "platform/fs/Paths.h"
#include "tests/apps/Lancement.h"
#include "tests/support/Construction.h"
#include "tests/support/Serveur.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

namespace essai_installation_serveur {

using platform::db::ServerConnection;

using essai_apps::Sortie;

// The installer run on the workstation whose root is `racine`, nothing typed, with no server of the tests.
Sortie installe(const QString& racine, const QStringList& arguments) {
    return essai_apps::lance(INSTALL_EXE, racine, arguments);
}

// One statement on the server, as its administrator; the first column of each row.
QStringList requete(const ServerConnection& s, const QString& sql) {
    PGconn* c = PQconnectdb(s.text().toUtf8().constData());
    QStringList l;
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    for (int i = 0; i < PQntuples(r); ++i) l << QString::fromUtf8(PQgetvalue(r, i, 0));
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        ADD_FAILURE() << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return l;
}

// The bytes of every file of a folder, by name.
std::map<QString, QByteArray> sommes(const QString& dossier) {
    std::map<QString, QByteArray> m;
    for (const QFileInfo& f : QDir(dossier).entryInfoList(QDir::Files)) {
        QFile fichier(f.filePath());
        fichier.open(QIODevice::ReadOnly);
        m[f.fileName()] = QCryptographicHash::hash(fichier.readAll(), QCryptographicHash::Sha256);
    }
    return m;
}

// The server's row in a workstation's settings: "host|port|base|compte|principal" (or "poste de plus"), or ""
// for none.
QString serveurDesReglages(const QString& racine) {
    QString r;
    {
        platform::db::Database db(platform::fs::nativePathUnder(racine, QStringLiteral("C:\\CheminMolvex.mdb")));
        if (db.tableNames().contains(QStringLiteral("CheminServeur"), Qt::CaseInsensitive)) {
            auto rs = db.openRecordset(QStringLiteral("select * from CheminServeur"));
            if (!rs.eof())
                r = QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(rs.field(QStringLiteral("Hote")).toText(), rs.field(QStringLiteral("Port")).toText(),
                             rs.field(QStringLiteral("Base")).toText(), rs.field(QStringLiteral("Compte")).toText(),
                             rs.field(QStringLiteral("PosteSecondaire")).toBool() ? QStringLiteral("poste de plus")
                                                                                  : QStringLiteral("principal"));
        }
    }
    platform::db::Database::releaseAll();
    return r;
}

class ServeurInstall : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::surServeur())
            GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : l'installation sur un serveur n'est pas essayée";
        admin_ = testsupport::connexionAdministrateur();
        cabinet_ = admin_;
        cabinet_.database = QStringLiteral("essai_inst_%1").arg(getpid());
        cabinet_.role = QStringLiteral("molvex_essai_%1").arg(getpid());
    }
    void TearDown() override {
        if (!testsupport::surServeur()) return;
        platform::db::Database::releaseAll();
        platform::db::dropServerDatabase(admin_, cabinet_.database);
        requete(admin_, QStringLiteral("DROP ROLE IF EXISTS %1").arg(cabinet_.role));
    }
    QStringList avecAdmin(QStringList a) const { return a << QStringLiteral("--administrateur") << admin_.role; }

    ServerConnection admin_, cabinet_;
};

TEST_F(ServeurInstall, APracticeOnAServerWithARoleOfNoMoreRightsAndAFurtherWorkstationOnIt) {
    const QTemporaryDir premier, second, troisieme;
    const Sortie cabinet = installe(premier.path(), avecAdmin({QStringLiteral("--serveur"), cabinet_.text()}));
    ASSERT_EQ(cabinet.code, 0) << cabinet.dit.toStdString();
    EXPECT_TRUE(cabinet.dit.contains(QStringLiteral("Compte des programmes créé sur le serveur : %1").arg(cabinet_.role)));
    // Log in and nothing more; the practice's schemas are the programs' role's own.
    EXPECT_EQ(requete(admin_, QStringLiteral("SELECT concat_ws(',', rolcanlogin, rolsuper, rolcreatedb, rolcreaterole, "
                                             "rolreplication) FROM pg_roles WHERE rolname = '%1'")
                                  .arg(cabinet_.role)),
              QStringList{QStringLiteral("t,f,f,f,f")});
    ServerConnection dedans = admin_;
    dedans.database = cabinet_.database;
    EXPECT_EQ(requete(dedans, QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'Patient'")),
              QStringList{cabinet_.role});
    const QString attendu = QStringLiteral("%1|%2|%3|%4").arg(cabinet_.host).arg(cabinet_.port).arg(cabinet_.database, cabinet_.role);
    // The workstation the practice is installed on is its main one.
    EXPECT_EQ(serveurDesReglages(premier.path()), attendu + QStringLiteral("|principal"));
    EXPECT_FALSE(QFile::exists(platform::fs::nativePathUnder(premier.path(), QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb"))));

    // A further workstation: its own program folder and data root, the practice's databases the server's.
    const Sortie poste = installe(second.path(), {QStringLiteral("--poste"), QStringLiteral("--serveur"), cabinet_.text()});
    ASSERT_EQ(poste.code, 0) << poste.dit.toStdString();
    EXPECT_EQ(serveurDesReglages(second.path()), attendu + QStringLiteral("|poste de plus"));
    EXPECT_TRUE(QFile::exists(platform::fs::nativePathUnder(second.path(), QStringLiteral("C:\\Molvex\\Fichiers\\ZeroRDV.mdb"))));

    // What is refused, each in French, nothing set up.
    ServerConnection ailleurs = cabinet_;
    ailleurs.database = QStringLiteral("essai_absent_%1").arg(getpid());
    ServerConnection tropDeDroits = cabinet_;
    tropDeDroits.role = admin_.role;
    tropDeDroits.database = ailleurs.database;
    const struct {
        QStringList arguments;
        const char* message;
    } refus[] = {
        {{QStringLiteral("--poste"), QStringLiteral("--serveur"), ailleurs.text()}, "n'existe pas sur le serveur"},
        {avecAdmin({QStringLiteral("--serveur"), tropDeDroits.text()}), "avec plus de droits que les programmes"},
        {{QStringLiteral("--serveur"), cabinet_.text() + QStringLiteral(" password=secret")}, "un mot de passe ne s'écrit jamais"},
    };
    for (const auto& r : refus) {
        SCOPED_TRACE(r.message);
        const Sortie s = installe(troisieme.path(), r.arguments);
        EXPECT_NE(s.code, 0);
        EXPECT_TRUE(s.dit.contains(QString::fromUtf8(r.message))) << s.dit.toStdString();
        EXPECT_FALSE(QFile::exists(platform::fs::nativePathUnder(troisieme.path(), QStringLiteral("C:\\CheminMolvex.mdb"))));
    }
    EXPECT_TRUE(requete(admin_, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(ailleurs.database)).isEmpty());
}

// The data root a workstation's settings name, as a native path.
QString donneesDesReglages(const QString& racine) {
    QString d;
    {
        platform::db::Database db(platform::fs::nativePathUnder(racine, QStringLiteral("C:\\CheminMolvex.mdb")));
        d = db.scalar(QStringLiteral("select CheminBase from Chemin")).toText();
    }
    platform::db::Database::releaseAll();
    return QFileInfo(platform::fs::nativePathUnder(racine, d)).canonicalFilePath();
}

// A workstation on the server set up again on the practice's files (--poste <dossier>): its settings then name
// them and no server; a folder that holds no practice is refused and the workstation stays on the server.
TEST_F(ServeurInstall, AWorkstationOnTheServerComesBackToThePracticesFilesOrIsRefusedAsItWas) {
    const QTemporaryDir premier, poste, fichiers;
    ASSERT_EQ(installe(premier.path(), avecAdmin({QStringLiteral("--serveur"), cabinet_.text()})).code, 0);
    ASSERT_EQ(installe(fichiers.path(), {}).code, 0);
    ASSERT_EQ(installe(poste.path(), {QStringLiteral("--poste"), QStringLiteral("--serveur"), cabinet_.text()}).code, 0);
    const QString surServeur = serveurDesReglages(poste.path());
    ASSERT_FALSE(surServeur.isEmpty());
    const QString sienne = donneesDesReglages(poste.path());
    const QString cabinet = QFileInfo(platform::fs::nativePathUnder(fichiers.path(), QStringLiteral("C:\\Molvex"))).canonicalFilePath();

    const struct {
        QString dossier;
        int code;
        const char* dit;
        QString serveur, donnees;  // the settings after
    } cas[] = {
        {QStringLiteral("C:\\Molvex"), 1, "Aucun cabinet n'est installé dans « C:\\Molvex »", surServeur, sienne},
        {fichiers.path(), 0, "Serveur retiré des réglages du poste : ", QString(), cabinet},
        {fichiers.path(), 0, "Rien à créer : tout existe déjà.", QString(), cabinet},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.dit);
        const Sortie s = installe(poste.path(), {QStringLiteral("--poste"), c.dossier});
        EXPECT_EQ(s.code, c.code) << s.dit.toStdString();
        EXPECT_TRUE(s.dit.contains(QString::fromUtf8(c.dit))) << s.dit.toStdString();
        EXPECT_EQ(serveurDesReglages(poste.path()), c.serveur);
        EXPECT_EQ(donneesDesReglages(poste.path()), c.donnees);
    }
}

TEST_F(ServeurInstall, APracticeOfFilesMovesOntoTheServerAllOrNothingAndItsFilesStayAsTheyWere) {
    const QTemporaryDir racine, abimee;
    for (const QTemporaryDir* r : {&racine, &abimee}) ASSERT_EQ(installe(r->path(), {}).code, 0);
    const QString fichiers = platform::fs::nativePathUnder(racine.path(), QStringLiteral("C:\\Molvex\\Fichiers"));
    {
        // Values of every kind, and a table the practice's definition does not know.
        platform::db::Database db(fichiers + QStringLiteral("/Patient.mdb"));
        db.execute(QStringLiteral("CREATE TABLE Essai (Id COUNTER, Nom TEXT(50), Montant CURRENCY, Quand DATETIME, "
                                  "Taux DOUBLE, Oui YESNO, Vide TEXT(10))"));
        db.execute(QStringLiteral("INSERT INTO Essai (Nom, Montant, Quand, Taux, Oui) VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral("Éloïse d'Aubigné  "), platform::Currency::fromDouble(12.3456),
                    QStringLiteral("2026-12-19 10:30:00"), 0.1, true});
        db.execute(QStringLiteral("INSERT INTO Essai (Nom, Montant) VALUES ('dent 11', 0)"));
    }
    platform::db::Database::releaseAll();
    const auto avant = sommes(fichiers);

    const Sortie deplace = installe(racine.path(), avecAdmin({QStringLiteral("--vers-serveur"), cabinet_.text()}));
    ASSERT_EQ(deplace.code, 0) << deplace.dit.toStdString();
    EXPECT_TRUE(deplace.dit.contains(QStringLiteral("comptées et vérifiées des deux côtés"))) << deplace.dit.toStdString();
    // Counts agree with their nouns: "1 table", "109 tables".
    int uneTable = 0;
    const QRegularExpression nombre(QStringLiteral("(\\d+) (tables?)[ ,)]"));
    for (auto m = nombre.globalMatch(deplace.dit); m.hasNext();) {
        const QRegularExpressionMatch n = m.next();
        SCOPED_TRACE(n.captured(0).toStdString());
        EXPECT_EQ(n.captured(2) == QLatin1String("tables"), n.captured(1).toInt() > 1);
        uneTable += n.captured(1) == QLatin1String("1");
    }
    EXPECT_GT(uneTable, 0) << deplace.dit.toStdString();
    EXPECT_EQ(sommes(fichiers), avant);  // the way back
    EXPECT_EQ(serveurDesReglages(racine.path()).section(u'|', 2, 2), cabinet_.database);
    EXPECT_EQ(serveurDesReglages(racine.path()).section(u'|', 4, 4), QStringLiteral("principal"));  // the one moved from

    // Every table equal, seen from here: the file and the served database.
    platform::db::serveFolder(QStringLiteral("X:\\Essai\\Fichiers"), cabinet_);
    for (const char* base : {"Patient.mdb", "Actes.mdb", "Param.mdb"}) {
        SCOPED_TRACE(base);
        const auto fichier = schema::fingerprints(fichiers + u'/' + QString::fromUtf8(base));
        const auto serveur = schema::fingerprints(QStringLiteral("X:\\Essai\\Fichiers\\") + QString::fromUtf8(base));
        EXPECT_EQ(fichier, serveur);
        EXPECT_FALSE(fichier.empty());
    }
    const auto patient = schema::fingerprints(QStringLiteral("X:\\Essai\\Fichiers\\Patient.mdb"));
    EXPECT_TRUE(std::any_of(patient.begin(), patient.end(), [](const schema::TableFingerprint& e) {
        return e.table == QLatin1String("essai") && e.rows == 2;  // the table the definition does not know came too
    }));
    platform::db::serveFolder(QStringLiteral("X:\\Essai\\Fichiers"), std::nullopt);
    platform::db::Database::releaseAll();

    // Into a database that exists: refused. From a practice whose file does not read: nothing left on the server.
    const Sortie encore = installe(racine.path(), avecAdmin({QStringLiteral("--vers-serveur"), cabinet_.text()}));
    EXPECT_EQ(encore.code, 1);
    EXPECT_TRUE(encore.dit.contains(QStringLiteral("existe déjà sur le serveur"))) << encore.dit.toStdString();
    EXPECT_EQ(sommes(fichiers), avant);

    QFile abime(platform::fs::nativePathUnder(abimee.path(), QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb")));
    ASSERT_TRUE(abime.open(QIODevice::WriteOnly | QIODevice::Truncate));
    abime.write(QByteArray(4096, 'x'));
    abime.close();
    ServerConnection autre = cabinet_;
    autre.database += QStringLiteral("_b");
    const Sortie rate = installe(abimee.path(), avecAdmin({QStringLiteral("--vers-serveur"), autre.text()}));
    EXPECT_EQ(rate.code, 1) << rate.dit.toStdString();
    EXPECT_TRUE(requete(admin_, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(autre.database)).isEmpty());
    EXPECT_EQ(serveurDesReglages(abimee.path()), QString());
}

}  // namespace essai_installation_serveur
