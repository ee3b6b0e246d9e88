// Secured downloads against an HTTPS server on 127.0.0.1 that each test starts and stops itself.
#include "platform/net/Download.h"
#include "tests/platform/net/serveur/ServeurHttps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>

namespace net = platform::net;
using testnet::Certificat;
using testnet::Reponse;
using testnet::ServeurHttps;

namespace {

// A file that cannot be opened reads as "<absent>" rather than as empty, so a comparison tells a
// missing file from one with no content.
QByteArray lit(const QString& fichier) {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The permissions are set once the file is closed, and only when some are given; otherwise the
// file keeps those it was created with. The function returns void because ASSERT_TRUE needs that,
// and a failed assertion leaves this helper only, not the test that called it.
void ecrit(const QString& fichier, const QByteArray& contenu, QFile::Permissions droits = {}) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
    f.close();
    if (droits) f.setPermissions(droits);
}

QByteArray sha256(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

// GoogleTest builds a new fixture for each test, so folder, certificate and server are never
// shared between tests. The certificate is declared before the server because members are
// initialised in that order and the server is built from it. The members are public so that the
// functions of the refusal table can change them through a reference to the fixture.
class Telechargement : public ::testing::Test {
public:
    QTemporaryDir dossier;
    Certificat certificat = Certificat::genere();
    std::unique_ptr<ServeurHttps> serveur = std::make_unique<ServeurHttps>(certificat);
    std::unique_ptr<ServeurHttps> autre;
    net::Options options;

    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        options.caFile = certificat.ecrit(chemin(QStringLiteral("ca.pem")));
        options.netrcFile = chemin(QStringLiteral("netrc"));  // none unless a test writes it
        options.stallSeconds = 5;
    }
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    // The address is read from the current server at each call. Its port changes when the server
    // is replaced, so an address built earlier must not be kept across a replacement.
    QUrl url(const QString& fichier) const { return QUrl(serveur->adresse() + QStringLiteral("/maj/") + fichier); }
    // The names in the folder, but the test's own files.
    QStringList reste() const {
        // Hidden files are listed too, so that a partial download left under a dotted name would
        // also show up. The list comes sorted by name, which the comparisons of whole lists rely
        // on.
        QStringList l = QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden);
        l.removeAll(QStringLiteral("ca.pem"));
        l.removeAll(QStringLiteral("netrc"));
        return l;
    }
};

TEST_F(Telechargement, FetchesOverHttpsWithTheServersCertificateTrusted) {
    serveur->sert(QStringLiteral("/maj/version.txt"), Reponse{200, "6.3\n"});
    QByteArray contenu;
    const net::Result r = net::fetch(url(QStringLiteral("version.txt")), &contenu, options);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(contenu, "6.3\n");

    // The options given for the whole process.
    net::setDefaults(options);
    EXPECT_EQ(net::defaults().caFile, options.caFile);
    // The defaults belong to the process, not to the fixture: left in place, they would reach the
    // tests that run afterwards and point at a folder that is gone.
    net::setDefaults({});
    EXPECT_TRUE(net::defaults().caFile.isEmpty());
}

TEST_F(Telechargement, AFileIsKeptWholeAndCheckedOrNotAtAll) {
    const QByteArray installeur(300000, 'x');
    // The 300000 bytes leave in pieces of 65536, so four full pieces and a last one of 37856, with
    // 5 ms between them. The client therefore has to assemble the file from several reads.
    serveur->sert(QStringLiteral("/maj/MAJ Molvex 6.3.exe"), Reponse{200, installeur, -1, 65536, 5});
    const QString cible = chemin(QStringLiteral("MAJ Molvex 6.3.exe"));
    // The sha256 helper gives lowercase hexadecimal, so passing it in capitals checks that the
    // comparison of checksums ignores case.
    const net::Result r =
        net::fetchToFile(url(QStringLiteral("MAJ Molvex 6.3.exe")), cible, sha256(installeur).toUpper(), options);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(lit(cible), installeur);
    EXPECT_EQ(reste(), QStringList{QStringLiteral("MAJ Molvex 6.3.exe")});

    // A failed download leaves the earlier file as it was and no file of its own.
    ecrit(cible, "ancien");
    // The transfer itself is complete here and only the expected checksum is wrong, so the refusal
    // comes after all the bytes have arrived. That is the latest moment at which the earlier file
    // could be lost.
    EXPECT_EQ(net::fetchToFile(url(QStringLiteral("MAJ Molvex 6.3.exe")), cible, sha256("autre"), options).failure,
              net::Failure::Checksum);
    EXPECT_EQ(lit(cible), "ancien");
    EXPECT_EQ(reste(), QStringList{QStringLiteral("MAJ Molvex 6.3.exe")});
}

// One way for a download to fail. The loop below first restores a working server and options, then
// calls `prepare` to break one thing, and expects the same failure from the fetch to memory and
// from the fetch to a file.
struct CasRefuse {
    const char* nom;
    std::function<QUrl(Telechargement&)> prepare;  // sets the case up, returns the address to fetch
    net::Failure attendu;
    const char* message;  // part of the message
};

TEST_F(Telechargement, RefusedAndFailedDownloadsKeepNothingAndSayWhy) {
    const QByteArray contenu = "contenu du fichier";
    const std::vector<CasRefuse> cas = {
        {"plain http", [](Telechargement& t) { return QUrl(QStringLiteral("http://127.0.0.1/maj/f")); },
         net::Failure::InsecureAddress, "n'est pas une adresse sécurisée"},
        {"plain ftp", [](Telechargement& t) { return QUrl(QStringLiteral("ftp://127.0.0.1/maj/f")); },
         net::Failure::InsecureAddress, "(https:// ou ftps://)"},
        {"untrusted certificate",
         [](Telechargement& t) {
             // This certificate is for the same names but has another key, so the authority the
             // client trusts did not sign the one the server presents.
             t.options.caFile = Certificat::genere().ecrit(t.chemin(QStringLiteral("autre.pem")));
             return t.url(QStringLiteral("f"));
         },
         net::Failure::Certificate, "Le certificat du serveur « 127.0.0.1 »"},
        {"certificate of another name",
         [](Telechargement& t) {
             // Here the authority is the right one and only the name differs: the certificate is
             // for molvex.invalid while the address says 127.0.0.1. This isolates the check of the
             // name from the check of the signature.
             t.serveur->arrete();
             Certificat c = Certificat::genere({QStringLiteral("molvex.invalid")});
             t.options.caFile = c.ecrit(t.chemin(QStringLiteral("autre.pem")));
             t.autre = std::make_unique<ServeurHttps>(c);
             t.autre->sert(QStringLiteral("/maj/f"), Reponse{200, "x"});
             return QUrl(t.autre->adresse() + QStringLiteral("/maj/f"));
         },
         net::Failure::Certificate, "n'a pas pu être vérifié"},
        {"missing file", [](Telechargement& t) { return t.url(QStringLiteral("absent")); }, net::Failure::NotFound,
         "Le fichier « absent » est absent du serveur « 127.0.0.1 »."},
        {"cut short",
         [&](Telechargement& t) {
             // The content is 18 bytes long and 118 are announced, so the connection ends with 100
             // bytes still expected.
             t.serveur->sert(QStringLiteral("/maj/f"), Reponse{200, contenu, contenu.size() + 100});
             return t.url(QStringLiteral("f"));
         },
         net::Failure::Interrupted, "a été interrompu"},
        {"server error",
         [&](Telechargement& t) {
             t.serveur->sert(QStringLiteral("/maj/f"), Reponse{500, "erreur"});
             return t.url(QStringLiteral("f"));
         },
         net::Failure::Interrupted, "a été interrompu"},
        {"server stopped",
         [](Telechargement& t) {
             // The stopped server still remembers its port, so the address stays well formed but
             // nothing listens there any more.
             t.serveur->arrete();
             return t.url(QStringLiteral("f"));
         },
         net::Failure::Unreachable, "Le serveur « 127.0.0.1 » ne répond pas"},
        {"too large",
         [&](Telechargement& t) {
             // The limit of 4 bytes is below the 18 bytes that the loop's default answer holds.
             t.options.maxBytes = 4;
             return t.url(QStringLiteral("f"));
         },
         net::Failure::TooLarge, "plus grand que prévu"},
        {"login without credentials",
         [&](Telechargement& t) {
             // The loop has removed the credentials file by now, so the request goes out without a
             // login and the server answers 401.
             t.serveur->sert(QStringLiteral("/maj/f"), Reponse{200, contenu, -1, 0, 0, "molvex:secret"});
             return t.url(QStringLiteral("f"));
         },
         net::Failure::LoginRefused, "a refusé l'identification"},
        {"credentials readable by others",
         [&](Telechargement& t) {
             t.serveur->sert(QStringLiteral("/maj/f"), Reponse{200, contenu, -1, 0, 0, "molvex:secret"});
             // The login and password are the right ones, so only the read permission given to
             // group and others can cause the refusal.
             ecrit(t.options.netrcFile, "machine 127.0.0.1 login molvex password secret\n",
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
             return t.url(QStringLiteral("f"));
         },
         net::Failure::Credentials, "peut être lu par d'autres utilisateurs"},
    };
    for (const CasRefuse& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case on a fresh server, trusted unless the case says otherwise.
        autre.reset();
        // The new server is built before the old one is destroyed, so both listen for a moment,
        // each on its own port.
        serveur = std::make_unique<ServeurHttps>(certificat);
        serveur->sert(QStringLiteral("/maj/f"), Reponse{200, contenu});
        // Starting from new options drops what the previous case changed, such as its size limit
        // or its other authority.
        options = net::Options{};
        options.caFile = chemin(QStringLiteral("ca.pem"));
        options.netrcFile = chemin(QStringLiteral("netrc"));
        options.stallSeconds = 5;
        QFile::remove(options.netrcFile);
        const QUrl adresse = c.prepare(*this);
        const QString cible = chemin(QStringLiteral("f"));
        ecrit(cible, "ancien");

        // The buffer starts with some content, so finding it empty afterwards proves that a failed
        // fetch clears it.
        QByteArray memoire = "avant";
        const net::Result enMemoire = net::fetch(adresse, &memoire, options);
        EXPECT_EQ(enMemoire.failure, c.attendu) << enMemoire.message.toStdString();
        EXPECT_TRUE(memoire.isEmpty());
        // The checksum given is that of the usual content, so a checksum mismatch cannot stand in
        // for the failure expected.
        const net::Result r = net::fetchToFile(adresse, cible, sha256(contenu), options);
        EXPECT_EQ(r.failure, c.attendu);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(lit(cible), "ancien");
        QStringList attendus{QStringLiteral("f")};
        // Only the two certificate cases write autre.pem. It goes first because the folder's list
        // is sorted by name, and it is removed at the end of the turn so that the next case does
        // not find it.
        if (QFile::exists(chemin(QStringLiteral("autre.pem")))) attendus.prepend(QStringLiteral("autre.pem"));
        EXPECT_EQ(reste(), attendus);
        QFile::remove(chemin(QStringLiteral("autre.pem")));
    }
}

TEST_F(Telechargement, ALoginComesFromTheWorkstationsPrivateCredentialsFile) {
    serveur->sert(QStringLiteral("/maj/f"), Reponse{200, "protégé", -1, 0, 0, "molvex:secret"});
    // Same entry as in the refused case above, but readable by its owner alone, which is what
    // makes it acceptable.
    ecrit(options.netrcFile, "machine 127.0.0.1 login molvex password secret\n", QFile::ReadOwner | QFile::WriteOwner);
    QByteArray contenu;
    net::Result r = net::fetch(url(QStringLiteral("f")), &contenu, options);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(contenu, QByteArray("protégé"));

    // A user name given must be the one of the file's entry.
    options.user = QStringLiteral("molvex");
    r = net::fetch(url(QStringLiteral("f")), &contenu, options);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    // The file has an entry for molvex only, so no password goes with this name and the server's
    // refusal is what comes back.
    options.user = QStringLiteral("autre");
    EXPECT_EQ(net::fetch(url(QStringLiteral("f")), &contenu, options).failure, net::Failure::LoginRefused);
}

TEST(AdresseSecurisee, OnlyHttpsAndFtpsWithAHost) {
    // Only the first element names std::pair: the type of the list is deduced from it and the
    // other braces convert to it. The last two addresses fail for lack of a host and of a scheme
    // respectively.
    for (auto [adresse, sure] : {std::pair{"https://maj.example/x", true},
                                 {"ftps://maj.example/x", true},
                                 {"HTTPS://maj.example/x", true},
                                 {"http://maj.example/x", false},
                                 {"ftp://maj.example/x", false},
                                 {"file:///etc/passwd", false},
                                 {"https:///x", false},
                                 {"maj.example", false}})
        EXPECT_EQ(net::isSecureAddress(QUrl(QString::fromUtf8(adresse))), sure) << adresse;
}

}  // namespace
