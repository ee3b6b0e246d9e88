// A server reached over the network proves who it is by its TLS certificate: one this workstation refuses is
// told as such, under its own number, naming the server and the likely causes, and never as a server that
// does not answer.
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "tests/support/Construction.h"
#include "tests/support/Serveur.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

using namespace platform::db;

namespace {

// Runs a command; its output when it fails.
QString lanceCommande(const QString& programme, const QStringList& arguments, QString* sortie = nullptr) {
    QProcess p;
    // Error output is merged in, so that the text returned on failure holds what the command
    // complained of.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    // False as well when the program could not be started, for instance when it is not installed;
    // sortie is then left untouched.
    if (!p.waitForFinished(60000)) return QStringLiteral("%1 ne s'est pas terminé").arg(programme);
    const QString dit = QString::fromLocal8Bit(p.readAll());
    // Filled whether the command succeeded or not; trimming drops the final line break, which the
    // reading of the last line in SetUp relies on.
    if (sortie) *sortie = dit.trimmed();
    // An empty text means success. The exit status is looked at first because the exit code means
    // nothing after a crash.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : dit;
}

// A cluster of the test's own on two loopback addresses, TLS only, whose certificate the practice's authority
// signed for the first address alone; and the certificates a workstation may hold.
class CertificatServeur : public ::testing::Test {
protected:
    // Makes the certificates, starts the cluster with them, then keeps the connection the script
    // gives. A skip or a failed ASSERT leaves at once, yet TearDown still runs, hence demarre_.
    void SetUp() override {
        if (!testsupport::surServeur())
            GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : le serveur en TLS n'est pas essayé";
        ASSERT_TRUE(certificats_.isValid());
        const auto openssl = [&](const QStringList& a) {
            const QString echec = lanceCommande(QStringLiteral("openssl"), a);
            EXPECT_TRUE(echec.isEmpty()) << echec.toStdString();
        };
        // Two self-signed authorities: cabinet signs the server's certificate below, autre signs
        // nothing and serves as the wrong one to trust. Without -nodes, openssl would ask for a
        // passphrase for each key.
        for (const char* autorite : {"cabinet", "autre"})
            openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                     QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                     QStringLiteral("/CN=%1").arg(QString::fromUtf8(autorite)), QStringLiteral("-keyout"),
                     fichier(QStringLiteral("%1.key").arg(QString::fromUtf8(autorite))), QStringLiteral("-out"),
                     fichier(QStringLiteral("%1.crt").arg(QString::fromUtf8(autorite)))});
        openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                 QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.2"), QStringLiteral("-keyout"),
                 fichier(QStringLiteral("serveur.key")), QStringLiteral("-out"), fichier(QStringLiteral("serveur.csr"))});
        QFile nom(fichier(QStringLiteral("nom.ext")));
        ASSERT_TRUE(nom.open(QIODevice::WriteOnly));
        nom.write("subjectAltName=IP:127.0.0.2\n");
        // Closed before openssl reads it, so that the buffered line is on disk.
        nom.close();
        openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-in"), fichier(QStringLiteral("serveur.csr")), QStringLiteral("-CA"),
                 fichier(QStringLiteral("cabinet.crt")), QStringLiteral("-CAkey"), fichier(QStringLiteral("cabinet.key")),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-extfile"), fichier(QStringLiteral("nom.ext")),
                 QStringLiteral("-out"), fichier(QStringLiteral("serveur.crt"))});
        // The server's folder is one its own user reaches: under /tmp, not the test's private folder.
        groupe_ = QStringLiteral("/tmp/molvex-tls-%1").arg(getpid());
        QString echec, connexion;
        // A port may already be taken, so up to five are tried.
        for (int essai = 0; essai < 5; ++essai) {
            // Ports run from 20000 to 49999 and depend on the process, so that tests running side
            // by side seldom meet. Process 1234 tries 28638, then 32737, 36836, 40935 and 45034;
            // five steps of 4099 never come back to the same port.
            const int port = 20000 + (getpid() * 7 + essai * 4099) % 30000;
            echec = lanceCommande(QStringLiteral("bash"),
                            {testsupport::fichierSource(TEST_SERVER_SCRIPT), QStringLiteral("start"), groupe_,
                             QStringLiteral("127.0.0.2,127.0.0.3"), QString::number(port), fichier(QStringLiteral("serveur.crt")),
                             fichier(QStringLiteral("serveur.key"))},
                            &connexion);
            if (echec.isEmpty()) break;
            // The next attempt uses the same folder, so what this one left is stopped first.
            lanceCommande(QStringLiteral("bash"), {testsupport::fichierSource(TEST_SERVER_SCRIPT), QStringLiteral("stop"), groupe_});
        }
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
        // Set only once a start has succeeded; failed attempts were already stopped in the loop.
        demarre_ = true;
        QString pourquoi;
        // The connection is the last line the script prints; anything it says before that, errors
        // included, is passed over.
        const auto s = ServerConnection::fromText(connexion.section(u'\n', -1), &pourquoi);
        ASSERT_TRUE(s) << pourquoi.toStdString();
        serveur_ = *s;
        ASSERT_FALSE(serveur_.isLocal());  // reached as a remote server is: its certificate checked
    }
    void TearDown() override {
        // The variable belongs to the whole process: left set, it would point later tests at a
        // certificate deleted with this folder.
        qunsetenv("PGSSLROOTCERT");
        if (demarre_)
            lanceCommande(QStringLiteral("bash"), {testsupport::fichierSource(TEST_SERVER_SCRIPT), QStringLiteral("stop"), groupe_});
    }
    QString fichier(const QString& nom) const { return certificats_.filePath(nom); }

    // Removed with the fixture, after TearDown has stopped the server that was given its
    // certificate and key.
    QTemporaryDir certificats_;
    QString groupe_;
    bool demarre_ = false;
    ServerConnection serveur_;
};

TEST_F(CertificatServeur, ACertificateTheWorkstationRefusesIsToldWithItsLikelyCauses) {
    struct Cas {
        const char* nom;
        const char* autorite;  // the certificate of the authority the workstation trusts; empty: none there
        const char* hote;
        bool accepte;
    };
    // The server stays the same throughout; only the authority trusted and the address called
    // change. The last case shows that the refusals come from those two, and not from a server
    // that cannot be reached.
    const Cas cas[] = {
        {"signé par une autre autorité que celle du poste", "autre.crt", "127.0.0.2", false},
        {"fait pour un autre nom que celui par lequel le poste l'appelle", "cabinet.crt", "127.0.0.3", false},
        {"aucun certificat du cabinet sur le poste", "", "127.0.0.2", false},
        {"signé par le cabinet, pour son nom", "cabinet.crt", "127.0.0.2", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // No step creates absent.crt. Naming a missing file, rather than leaving the variable
        // unset, keeps libpq from falling back on a root certificate in the home folder of whoever
        // runs the test.
        const QString autorite = *c.autorite ? fichier(QString::fromUtf8(c.autorite)) : fichier(QStringLiteral("absent.crt"));
        qputenv("PGSSLROOTCERT", QFile::encodeName(autorite));
        // A copy, so that one case's address does not carry over to the next.
        ServerConnection s = serveur_;
        s.host = QString::fromUtf8(c.hote);
        // Nothing comes back when the server is accepted; otherwise, the text to show.
        const std::optional<QString> refus = tryServer(s);
        if (c.accepte) {
            EXPECT_FALSE(refus) << refus.value_or(QString()).toStdString();
            continue;
        }
        // An ASSERT, because the lines below read the text.
        ASSERT_TRUE(refus);
        EXPECT_EQ(*refus, DbError::describe(DbError::ServerCertificateRefused, s.shown()));
        // The comparison above takes both sides from the same describe, so it would not notice a
        // cause dropped from the message; these fragments would.
        for (const char* dit : {"refuse le certificat du serveur", "rien n'a été lu ni enregistré", "signé par celui du cabinet",
                                "un autre nom", "expiré", "~/.postgresql/root.crt"})
            EXPECT_TRUE(refus->contains(QString::fromUtf8(dit))) << dit;
        EXPECT_TRUE(refus->contains(s.host)) << refus->toStdString();
    }
}

}  // namespace
