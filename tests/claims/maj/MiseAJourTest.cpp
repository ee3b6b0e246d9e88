// The update download of the transmission, against an HTTPS server on 127.0.0.1 that each test
// starts and stops, and the start-up check that reads what it leaves.
#include "claims/transmission/MiseAJour.h"
#include "common/donnees/Bases.h"
#include "mainwindow/Version.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/net/Download.h"
#include "tests/platform/net/serveur/ServeurHttps.h"
#include "tests/support/Construction.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace Bases = common::Bases;
using claims::VerifieMiseAJour;
using mainwindow::VerifVersionMajMolvex;

using namespace platform::ui;
using platform::db::Database;
using testnet::Certificat;
using testnet::Reponse;
using testnet::ServeurHttps;

namespace {

QByteArray sha256(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

QByteArray lit(const QString& windowsPath) {
    QFile f(platform::fs::nativePath(windowsPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

class MiseAJour : public testsupport::WindowPracticeTest<> {
public:
    QTemporaryDir dossier;
    Certificat certificat = Certificat::genere();
    std::unique_ptr<ServeurHttps> serveur = std::make_unique<ServeurHttps>(certificat);
    QString ca, netrc;
    const QByteArray installeur = QByteArray("MZ installeur 6.3 ") + QByteArray(200000, 'i');

    void SetUp() override {
        WindowPracticeTest::SetUp();
        ASSERT_TRUE(dossier.isValid());
        ca = certificat.ecrit(dossier.filePath(QStringLiteral("ca.pem")));
        netrc = dossier.filePath(QStringLiteral("netrc"));
        platform::net::Options o;
        o.caFile = ca;
        o.netrcFile = netrc;
        o.stallSeconds = 5;
        platform::net::setDefaults(o);
        parametres(serveur->adresse());
        versionPartagee(QStringLiteral("6.2"));
    }
    void TearDown() override {
        platform::net::setDefaults({});
        serveur.reset();
        WindowPracticeTest::TearDown();
    }

    void parametres(const QString& site, const QString& login = QString(), const QString& motDePasse = QString()) {
        Database db(Bases::ParametresFTP());
        testsupport::enScenario([&] { db.execute(QStringLiteral("DELETE FROM Parametres")); });
        db.execute(QStringLiteral("INSERT INTO Parametres (SiteFTP, login, Motdepasse, NomFichierVersion, adresseMail) "
                                  "VALUES (?, ?, ?, 'version.txt', 'support@molvex.fr')"),
                   {site, login, motDePasse});
    }
    void versionPartagee(const QString& v) {
        testsupport::enScenario([&] {
            Database(Bases::Version()).execute(QStringLiteral("UPDATE Version SET Version_logiciel = ?"), {v});
        });
    }
    // The server's version file, offering `version` with the digest of `pour`.
    void offre(const QByteArray& version, const QByteArray& pour) {
        serveur->sert(QStringLiteral("/NePasSupprimer/version.txt"),
                      Reponse{200, version + "\r\n" + sha256(pour) + "\r\n"});
    }
    void sertInstalleur(const Reponse& r) { serveur->sert(QStringLiteral("/NePasSupprimer/MAJ Molvex 6.3.exe"), r); }
    static QString impression(const QString& nom) { return QStringLiteral("C:\\Molvex\\Impression\\") + nom; }
    static QStringList fichiersImpression() {
        return QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Impression")))
            .entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(MiseAJour, ANewerVersionIsOfferedAndItsInstallerDownloadedOnYes) {
    offre("6.3", installeur);
    sertInstalleur(Reponse{200, installeur});

    services->expectMsgBox(QStringLiteral("La mise à jour 6.3 Molvex est disponible.\nVoulez-vous la télécharger ?"),
                           vbYes);
    services->expectMsgBox(QStringLiteral("Mise à jour 6.3 téléchargée avec succès !"));
    VerifieMiseAJour();
    ASSERT_EQ(services->shownBoxes().size(), 2u);
    EXPECT_EQ(services->shownBoxes()[0].text,
              QStringLiteral("La mise à jour 6.3 Molvex est disponible.\nVoulez-vous la télécharger ?"));
    EXPECT_EQ(services->shownBoxes()[0].title, QStringLiteral("Mise à jour Molvex"));
    EXPECT_EQ(services->shownBoxes()[0].style, vbYesNo);
    EXPECT_EQ(services->shownBoxes()[1].title, QStringLiteral("Téléchargement"));
    EXPECT_EQ(lit(impression(QStringLiteral("MAJ Molvex 6.3.exe"))), installeur);
    EXPECT_EQ(lit(impression(QStringLiteral("version.txt"))), "6.3\r\n" + sha256(installeur) + "\r\n");

    // The start of the server workstation now offers it.
    services->expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 6.3 d'Molvex ?"), vbNo);
    EXPECT_TRUE(VerifVersionMajMolvex());
}

TEST_F(MiseAJour, NoDownloadsNothingMore) {
    offre("6.3", installeur);
    sertInstalleur(Reponse{200, installeur});
    services->expectMsgBox(QStringLiteral("La mise à jour 6.3 Molvex est disponible."), vbNo);
    VerifieMiseAJour();
    EXPECT_EQ(serveur->requetes(QStringLiteral("/NePasSupprimer/MAJ Molvex 6.3.exe")), 0);
    EXPECT_FALSE(fichiersImpression().contains(QStringLiteral("MAJ Molvex 6.3.exe")));
    EXPECT_TRUE(VerifVersionMajMolvex());  // nothing to offer without the installer
}

TEST_F(MiseAJour, AVersionNotNewerAsksNothingAndKeepsTheVersionFile) {
    for (const char* offerte : {"6.10", "6.2", "5.9"}) {
        offre(offerte, installeur);
        VerifieMiseAJour();
        EXPECT_EQ(lit(impression(QStringLiteral("version.txt"))),
                  QByteArray(offerte) + "\r\n" + sha256(installeur) + "\r\n");
        EXPECT_TRUE(VerifVersionMajMolvex()) << offerte;
    }
    EXPECT_TRUE(services->shownBoxes().empty());
    EXPECT_EQ(serveur->requetes(QStringLiteral("/NePasSupprimer/MAJ Molvex 6.3.exe")), 0);
}

TEST_F(MiseAJour, WithoutSettingsNothingIsChecked) {
    testsupport::enScenario(
        [&] { Database(Bases::ParametresFTP()).execute(QStringLiteral("DELETE FROM Parametres")); });
    VerifieMiseAJour();
    EXPECT_EQ(serveur->requetes(QStringLiteral("/NePasSupprimer/version.txt")), 0);
    EXPECT_TRUE(services->shownBoxes().empty());
}

TEST_F(MiseAJour, AServerWithoutTheVersionFileEndsSilently) {
    VerifieMiseAJour();
    EXPECT_EQ(serveur->requetes(QStringLiteral("/NePasSupprimer/version.txt")), 1);
    EXPECT_TRUE(services->shownBoxes().empty());
}

struct CasHostile {
    const char* nom;
    std::function<void(MiseAJour&)> prepare;
    bool questionPosee;  // the offer is made (and accepted) before it fails
    const char* message;
};

TEST_F(MiseAJour, AHostileOrFailingServerLeavesTheEarlierFilesAsTheyWere) {
    const QByteArray ancien = "installeur 6.2";
    const QByteArray versionAncienne = "6.2\r\n" + sha256(ancien) + "\r\n";
    const std::vector<CasHostile> cas = {
        {"wrong checksum", [&](MiseAJour& t) { t.offre("6.3", "un autre installeur"); }, true,
         "Le téléchargement a échoué !"},
        {"truncated transfer",
         [&](MiseAJour& t) {
             t.sertInstalleur(Reponse{200, t.installeur.left(1000), t.installeur.size()});
         },
         true, "Le téléchargement a échoué !"},
        {"installer missing",
         [&](MiseAJour& t) { t.serveur->retire(QStringLiteral("/NePasSupprimer/MAJ Molvex 6.3.exe")); }, true,
         "Le téléchargement a échoué !"},
        {"version ../x", [&](MiseAJour& t) { t.offre("../x", t.installeur); }, false,
         "n'est pas valide (version « ../x »)"},
        {"version 6.3.1", [&](MiseAJour& t) { t.offre("6.3.1", t.installeur); }, false, "(version « 6.3.1 »)"},
        {"empty first line", [&](MiseAJour& t) { t.offre("", t.installeur); }, false,
         "n'est pas valide (première ligne vide)"},
        {"no checksum",
         [&](MiseAJour& t) {
             t.serveur->sert(QStringLiteral("/NePasSupprimer/version.txt"), Reponse{200, "6.3\r\n"});
         },
         false, "n'est pas valide (version « 6.3 »)"},
        {"untrusted certificate",
         [&](MiseAJour& t) {
             platform::net::Options o = platform::net::defaults();
             o.caFile = Certificat::genere().ecrit(t.dossier.filePath(QStringLiteral("autre.pem")));
             platform::net::setDefaults(o);
         },
         false, "Le certificat du serveur « 127.0.0.1 » n'a pas pu être vérifié"},
        {"ftp site", [&](MiseAJour& t) { t.parametres(QStringLiteral("ftp://127.0.0.1")); }, false,
         "Le serveur de mise à jour « ftp://127.0.0.1 » n'a pas une adresse sécurisée"},
        {"http site", [&](MiseAJour& t) { t.parametres(QStringLiteral("http://127.0.0.1")); }, false,
         "seules les adresses https:// et ftps:// sont acceptées"},
        {"server stopped", [&](MiseAJour& t) { t.serveur->arrete(); }, false,
         "Impossible de rechercher la mise à jour de Molvex :\nLe serveur « 127.0.0.1 » ne répond pas"},
        {"password only in the shared data",
         [&](MiseAJour& t) {
             t.parametres(t.serveur->adresse(), QStringLiteral("molvex"), QStringLiteral("secret"));
             t.serveur->sert(QStringLiteral("/NePasSupprimer/version.txt"),
                             Reponse{200, "6.3\r\n" + sha256(t.installeur) + "\r\n", -1, 0, 0, "molvex:secret"});
         },
         false, "Le serveur « 127.0.0.1 » a refusé l'identification."},
    };
    for (const CasHostile& c : cas) {
        SCOPED_TRACE(c.nom);
        // The earlier download: version 6.2 and its installer, both whole.
        cabinet->racine().writeFile(QStringLiteral("c/Molvex/Impression/version.txt"), versionAncienne);
        cabinet->racine().writeFile(QStringLiteral("c/Molvex/Impression/MAJ Molvex 6.2.exe"), ancien);
        const QStringList avant = fichiersImpression();
        serveur = std::make_unique<ServeurHttps>(certificat);
        parametres(serveur->adresse());
        platform::net::Options o = platform::net::defaults();
        o.caFile = ca;
        platform::net::setDefaults(o);
        offre("6.3", installeur);
        sertInstalleur(Reponse{200, installeur});
        c.prepare(*this);

        if (c.questionPosee) services->expectMsgBox(QStringLiteral("La mise à jour 6.3 Molvex est disponible."), vbYes);
        services->expectMsgBox(QString::fromUtf8(c.message));
        VerifieMiseAJour();
        EXPECT_TRUE(services->verify());
        EXPECT_EQ(services->shownBoxes().back().style & vbCritical, vbCritical);
        EXPECT_EQ(fichiersImpression(), avant);
        EXPECT_EQ(lit(impression(QStringLiteral("version.txt"))), versionAncienne);
        EXPECT_EQ(lit(impression(QStringLiteral("MAJ Molvex 6.2.exe"))), ancien);
        // The start of the server workstation offers nothing new.
        EXPECT_TRUE(VerifVersionMajMolvex());
        EXPECT_TRUE(services->verify());
    }
}

TEST_F(MiseAJour, ALoginTakesItsPasswordFromTheWorkstationsCredentialsFile) {
    parametres(serveur->adresse(), QStringLiteral("molvex"));
    serveur->sert(QStringLiteral("/NePasSupprimer/version.txt"),
                  Reponse{200, "6.3\r\n" + sha256(installeur) + "\r\n", -1, 0, 0, "molvex:secret"});
    sertInstalleur(Reponse{200, installeur, -1, 0, 0, "molvex:secret"});
    QFile f(netrc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("machine 127.0.0.1 login molvex password secret\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    services->expectMsgBox(QStringLiteral("La mise à jour 6.3 Molvex est disponible."), vbYes);
    services->expectMsgBox(QStringLiteral("Mise à jour 6.3 téléchargée avec succès !"));
    VerifieMiseAJour();
    EXPECT_EQ(lit(impression(QStringLiteral("MAJ Molvex 6.3.exe"))), installeur);
}

TEST(AdresseFichierMiseAJour, BuildsASecuredAddressInTheUpdateFolder) {
    struct Cas {
        const char* site;
        const char* nom;
        const char* adresse;  // empty: refused
    };
    for (const Cas& c : std::vector<Cas>{
             {"maj.molvex.fr", "version.txt", "https://maj.molvex.fr/NePasSupprimer/version.txt"},
             {" maj.molvex.fr:8443 ", "version.txt", "https://maj.molvex.fr:8443/NePasSupprimer/version.txt"},
             {"https://maj.molvex.fr/molvex/", "MAJ Molvex 6.3.exe",
              "https://maj.molvex.fr/molvex/NePasSupprimer/MAJ%20Molvex%206.3.exe"},
             {"ftps://maj.molvex.fr", "version.txt", "ftps://maj.molvex.fr/NePasSupprimer/version.txt"},
             {"ftp://maj.molvex.fr", "version.txt", ""},
             {"http://maj.molvex.fr", "version.txt", ""},
             {"file:///etc", "passwd", ""},
             {"https://molvex:secret@maj.molvex.fr", "version.txt", ""},
             {"", "version.txt", ""},
             {"https://maj.molvex.fr", "../version.txt", ""},
             {"https://maj.molvex.fr", "a/b.txt", ""},
             {"https://maj.molvex.fr", "", ""},
         }) {
        const auto url = claims::AdresseFichierMiseAJour(QString::fromUtf8(c.site), QString::fromUtf8(c.nom));
        EXPECT_EQ(url ? QString::fromLatin1(url->toEncoded()) : QString(), QString::fromUtf8(c.adresse)) << c.site;
        if (!url) {
            EXPECT_FALSE(url.refus().texte().contains(QStringLiteral("secret"))) << "a password is never shown";
        }
    }
}

// Two workstations on one data folder: the other one downloads (slowly) while this one starts. The
// start sees the old files or the new ones, never a partial installer nor a partial version file.
TEST_F(MiseAJour, AStartDuringADownloadSeesTheOldFilesOrTheNew) {
    const QByteArray ancien = "installeur 6.2";
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/Impression/version.txt"), "6.2\r\n" + sha256(ancien) + "\r\n");
    cabinet->racine().writeFile(QStringLiteral("c/Molvex/Impression/MAJ Molvex 6.2.exe"), ancien);
    versionPartagee(QStringLiteral("6.1"));  // the start offers the earlier download, 6.2, until 6.3 is whole
    offre("6.3", installeur);
    sertInstalleur(Reponse{200, installeur, -1, 8192, 30});

    QProcess autre;
    autre.start(testsupport::programme(MAJ_WORKER), {QStringLiteral("maj"), ca, netrc});
    ASSERT_TRUE(autre.waitForStarted(10000));
    QSet<QString> vus;
    QElapsedTimer t;
    t.start();
    while (autre.state() != QProcess::NotRunning && t.elapsed() < 60000) {
        const size_t avant = services->shownBoxes().size();
        services->expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour "), vbNo);
        EXPECT_TRUE(VerifVersionMajMolvex());
        ASSERT_EQ(services->shownBoxes().size(), avant + 1) << "an unreadable or partial download was taken for none";
        const QString offert = services->shownBoxes().back().text;
        vus.insert(offert);
        if (offert.contains(QStringLiteral("6.3"))) {
            EXPECT_EQ(lit(impression(QStringLiteral("MAJ Molvex 6.3.exe"))), installeur);
        }
        autre.waitForFinished(20);
    }
    if (autre.state() != QProcess::NotRunning) {
        ASSERT_TRUE(autre.waitForFinished(60000));
    }
    EXPECT_EQ(autre.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    EXPECT_TRUE(vus.contains(QStringLiteral("Voulez-vous installer la mise à jour 6.2 d'Molvex ?")));
    // The installer came in many pieces: the start ran many times meanwhile.
    services->expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 6.3 d'Molvex ?"), vbNo);
    EXPECT_TRUE(VerifVersionMajMolvex());
    EXPECT_EQ(lit(impression(QStringLiteral("MAJ Molvex 6.3.exe"))), installeur);
}

}  // namespace

// A server that trickles a byte now and then never stalls the transfer: the overall deadline ends it,
// the user is told, and nothing is kept.
TEST_F(MiseAJour, AServerThatTricklesIsGivenUpAtItsDeadlineAndNothingIsKept) {
    claims::ChangeDelaisMiseAJour({2, 2});
    const QStringList avant = fichiersImpression();
    QElapsedTimer t;
    t.start();
    serveur->sert(QStringLiteral("/NePasSupprimer/version.txt"),
                  Reponse{200, "6.3\r\n" + sha256(installeur) + "\r\n", -1, 1, 400});
    services->expectMsgBox(QStringLiteral("Impossible de rechercher la mise à jour de Molvex :\nLe téléchargement du "
                                          "fichier « version.txt » depuis le serveur « 127.0.0.1 » n'a pas abouti en 2 "
                                          "secondes"));
    VerifieMiseAJour();
    offre("6.3", installeur);
    sertInstalleur(Reponse{200, installeur, -1, 4000, 300});
    services->expectMsgBox(QStringLiteral("La mise à jour 6.3 Molvex est disponible."), vbYes);
    services->expectMsgBox(QStringLiteral("Le téléchargement a échoué !\nLe téléchargement du fichier « MAJ Molvex "
                                          "6.3.exe » depuis le serveur « 127.0.0.1 » n'a pas abouti en 2 secondes"));
    VerifieMiseAJour();
    claims::ChangeDelaisMiseAJour({});
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(fichiersImpression(), avant);
    EXPECT_TRUE(VerifVersionMajMolvex());
}
