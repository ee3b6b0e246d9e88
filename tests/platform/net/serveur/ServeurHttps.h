#pragma once
// An HTTPS server on 127.0.0.1 for the download tests, run by the test itself on a thread of its
// own: each test makes its certificate (a self-signed one for 127.0.0.1 and localhost, trusted by
// the test alone through its PEM file), serves a few files, then stops the server. Requests are
// served one at a time. A file can be served whole, slowly, cut short (a length announced and not
// sent), behind a login (Basic), or with an error status.
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace testnet {

// A key and its self-signed certificate. `hotes`: the names and addresses it is for ("127.0.0.1",
// "localhost").
struct Certificat {
    QByteArray certificatPem, clePem;
    static Certificat genere(const QStringList& hotes = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")});
    // Writes the certificate (the authority to trust) and returns the file's path.
    QString ecrit(const QString& fichier) const;
};

struct Reponse {
    int statut = 200;
    QByteArray contenu;
    qint64 longueurAnnoncee = -1;  // more than the content: the transfer is cut short
    int morceau = 0;               // bytes per write (0: all at once)
    int pauseMs = 0;               // pause between two writes
    QByteArray identification;     // "user:password" required (Basic), empty: none
};

class ServeurHttps {
public:
    explicit ServeurHttps(const Certificat& certificat);
    ~ServeurHttps();
    ServeurHttps(const ServeurHttps&) = delete;
    ServeurHttps& operator=(const ServeurHttps&) = delete;

    quint16 port() const { return port_; }
    // "https://127.0.0.1:<port>"
    QString adresse() const;
    // `chemin` decoded ("/NePasSupprimer/MAJ Molvex 6.3.exe"); any other path gets 404.
    void sert(const QString& chemin, const Reponse& reponse);
    void retire(const QString& chemin);
    int requetes(const QString& chemin) const;
    // Stops listening and ends the thread; later connections are refused.
    void arrete();

private:
    void boucle();
    void traite(int client);

    struct Etat;
    std::unique_ptr<Etat> etat_;
    int ecoute_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> fin_{false};
    std::thread fil_;
    mutable QMutex mutex_;
    QMap<QString, Reponse> fichiers_;
    QMap<QString, int> requetes_;
};

}  // namespace testnet
