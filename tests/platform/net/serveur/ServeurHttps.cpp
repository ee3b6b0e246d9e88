/*
 * Makes self-signed certificates with OpenSSL and serves prepared answers over TLS from a
 * background thread. The constructor loads the certificate, opens the listening socket and only
 * then starts the thread, which accepts a client, reads its request, looks the decoded path up and
 * writes the answer. The test's thread and the server's share the answers and the request counts
 * under one mutex, and an atomic flag tells the thread to end. Stopping joins the thread before
 * closing the socket, and the destructor does the same if the test has not.
 */
#include "tests/platform/net/serveur/ServeurHttps.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

namespace testnet {

namespace {

// The pointer obtained belongs to the BIO, so the bytes are copied into the result before the
// caller frees it.
QByteArray pem(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<int>(n));
}

// The certificate is given as both issuer and subject because it signs itself. X509_add_ext stores
// a copy, so the extension made here is freed here.
void ajouteExtension(X509* x, int nid, const char* valeur) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valeur);
    if (!ext) throw std::runtime_error("extension");
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

Certificat Certificat::genere(const QStringList& hotes) {
    EVP_PKEY* cle = EVP_EC_gen("P-256");
    if (!cle) throw std::runtime_error("EVP_EC_gen");
    X509* x = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the one that allows the extensions
    // added below.
    X509_set_version(x, 2);
    // All these certificates carry the same subject and issuer name, so the serial number is what
    // sets them apart within a run.
    static std::atomic<long> serie{1};
    ASN1_INTEGER_set(X509_get_serialNumber(x), serie++);
    // Validity starts an hour in the past, which tolerates a small clock difference, and ends a
    // day from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, cle);
    X509_NAME* nom = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Serveur de test"), -1,
                               -1, 0);
    X509_set_issuer_name(x, nom);
    QStringList noms;
    for (const QString& h : hotes) noms << (h.front().isDigit() ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + h;
    ajouteExtension(x, NID_subject_alt_name, noms.join(u',').toLatin1().constData());
    // Marked as an authority so that a client can be given this same certificate as the one to
    // trust.
    ajouteExtension(x, NID_basic_constraints, "critical,CA:TRUE");
    // The signature covers everything set above, so it has to come last.
    X509_sign(x, cle, EVP_sha256());

    Certificat c;
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    c.certificatPem = pem(b);
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, cle, nullptr, nullptr, 0, nullptr, nullptr);
    c.clePem = pem(b);
    BIO_free(b);
    X509_free(x);
    EVP_PKEY_free(cle);
    return c;
}

// Only the certificate is written; the private key stays in memory.
QString Certificat::ecrit(const QString& fichier) const {
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(certificatPem) != certificatPem.size())
        throw std::runtime_error("certificat");
    return fichier;
}

struct ServeurHttps::Etat {
    SSL_CTX* ctx = nullptr;
    ~Etat() {
        if (ctx) SSL_CTX_free(ctx);
    }
};

ServeurHttps::ServeurHttps(const Certificat& certificat) : etat_(std::make_unique<Etat>()) {
    ::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test
    etat_->ctx = SSL_CTX_new(TLS_server_method());
    BIO* b = BIO_new_mem_buf(certificat.certificatPem.constData(), static_cast<int>(certificat.certificatPem.size()));
    X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    b = BIO_new_mem_buf(certificat.clePem.constData(), static_cast<int>(certificat.clePem.size()));
    EVP_PKEY* cle = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    // The context takes its own references to the certificate and the key, which is why both can
    // be freed just after.
    if (!x || !cle || SSL_CTX_use_certificate(etat_->ctx, x) != 1 || SSL_CTX_use_PrivateKey(etat_->ctx, cle) != 1)
        throw std::runtime_error("certificat du serveur");
    X509_free(x);
    EVP_PKEY_free(cle);

    ecoute_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int oui = 1;
    ::setsockopt(ecoute_, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, read back below with getsockname, so several
    // servers can run at once.
    a.sin_port = 0;
    if (::bind(ecoute_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ecoute_, 8) != 0)
        throw std::runtime_error("bind");
    socklen_t n = sizeof a;
    ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    // Started last, because the loop uses the socket and the TLS context at once. The socket
    // already listens, so a client may connect as soon as the constructor returns.
    fil_ = std::thread([this] { boucle(); });
}

ServeurHttps::~ServeurHttps() { arrete(); }

QString ServeurHttps::adresse() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }

void ServeurHttps::sert(const QString& chemin, const Reponse& reponse) {
    QMutexLocker l(&mutex_);
    fichiers_[chemin] = reponse;
}

void ServeurHttps::retire(const QString& chemin) {
    QMutexLocker l(&mutex_);
    fichiers_.remove(chemin);
}

// Counts every request read for the path, including those answered 401 or 404, and gives 0 for a
// path never asked.
int ServeurHttps::requetes(const QString& chemin) const {
    QMutexLocker l(&mutex_);
    return requetes_.value(chemin);
}

void ServeurHttps::arrete() {
    // Only the first call does the work, so a test may stop the server and the destructor call
    // this again. The thread is joined before the socket is closed because it still polls that
    // descriptor.
    if (fin_.exchange(true)) return;
    if (fil_.joinable()) fil_.join();
    if (ecoute_ >= 0) ::close(ecoute_);
    ecoute_ = -1;
}

void ServeurHttps::boucle() {
    while (!fin_) {
        pollfd p{ecoute_, POLLIN, 0};
        // The wait is limited to 50 ms so that the stop flag is looked at again even when no
        // client comes.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(ecoute_, nullptr, nullptr);
        if (client < 0) continue;
        // A client that goes silent holds a read or a write for 5 seconds at most; without a limit
        // it could keep the thread, and so the join in arrete(), waiting.
        timeval t{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
        traite(client);
        ::close(client);
    }
}

void ServeurHttps::traite(int client) {
    SSL* ssl = SSL_new(etat_->ctx);
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {  // a client that does not trust the certificate stops here
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    QByteArray requete;
    char tampon[4096];
    // Reads up to the blank line that ends the headers. The size limit and a failed read also end
    // the loop, and whatever has arrived is then used.
    while (!requete.contains("\r\n\r\n") && requete.size() < 65536) {
        const int n = SSL_read(ssl, tampon, sizeof tampon);
        if (n <= 0) break;
        requete.append(tampon, n);
    }
    const QList<QByteArray> premiere = requete.left(requete.indexOf("\r\n")).split(' ');
    // "GET /maj/MAJ%20Molvex%206.3.exe HTTP/1.1" gives "/maj/MAJ Molvex 6.3.exe", the form under
    // which sert() stores it.
    const QString chemin = premiere.size() >= 2 ? QUrl::fromPercentEncoding(premiere[1]) : QString();
    Reponse r;
    bool trouve = false;
    {
        // The answer is copied under the lock and sent after its release, so a slow transfer does
        // not block a test that calls sert() or requetes().
        QMutexLocker l(&mutex_);
        ++requetes_[chemin];
        auto it = fichiers_.constFind(chemin);
        if (it != fichiers_.constEnd()) {
            r = *it;
            trouve = true;
        }
    }
    if (!trouve) {
        r.statut = 404;
        r.contenu = "absent";
    } else if (!r.identification.isEmpty() &&
               !requete.contains("\r\nAuthorization: Basic " + r.identification.toBase64() + "\r\n")) {
        // Replacing the whole answer also drops its announced length, pieces and pause, so that
        // the 401 goes out plainly.
        r = Reponse{};
        r.statut = 401;
        r.contenu = "identification";
    }
    const qint64 longueur = r.longueurAnnoncee >= 0 ? r.longueurAnnoncee : r.contenu.size();
    QByteArray entete =
        "HTTP/1.1 " + QByteArray::number(r.statut) + (r.statut == 200 ? " OK" : " Erreur") +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(longueur) +
        "\r\nConnection: close\r\n";
    if (r.statut == 401) entete += "WWW-Authenticate: Basic realm=\"maj\"\r\n";
    entete += "\r\n";
    bool ok = SSL_write(ssl, entete.constData(), static_cast<int>(entete.size())) > 0;
    // With no piece size the step is the whole content, raised to at least 1 so that it is never
    // zero.
    const qint64 pas = r.morceau > 0 ? r.morceau : qMax<qint64>(1, r.contenu.size());
    for (qint64 i = 0; ok && i < r.contenu.size(); i += pas) {
        if (i > 0 && r.pauseMs > 0) ::usleep(static_cast<useconds_t>(r.pauseMs) * 1000);
        // Checked before each piece so that stopping the server does not wait for the rest of a
        // slow transfer.
        if (fin_) break;
        const QByteArray bout = r.contenu.mid(i, pas);
        ok = SSL_write(ssl, bout.constData(), static_cast<int>(bout.size())) > 0;
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
    // OpenSSL keeps its errors in a queue per thread, and this thread serves the next client too,
    // so nothing may be left over from this one.
    ERR_clear_error();
}

}  // namespace testnet
