/*
 * Downloads over https or ftps into memory or into a file, and reports each failure as a kind with
 * a French message for the user. fetch and fetchToFile set up a Sink and hand it to transfer,
 * which checks the address and the credentials file before it configures and runs libcurl. libcurl
 * passes each block to write, which enforces the size limit, stores the bytes and hashes them.
 * When the transfer fails, classify combines libcurl's code, the HTTP status and the Sink's flags.
 * A file target is replaced only after everything has succeeded.
 */
#include "platform/net/Download.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <memory>
#include <mutex>

namespace platform::net {

namespace {

QMutex defaultsMutex;
Options defaultOptions;

void initialiseCurl() {
    static std::once_flag once;
    // libcurl's global set-up must come before the first handle; call_once settles it when several
    // threads start together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the transferred bytes go: a file being written, or memory; hashed on the way.
struct Sink {
    QSaveFile* file = nullptr;
    QByteArray* memory = nullptr;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 received = 0;
    qint64 maxBytes = -1;
    // libcurl reports both refusals as the same write error; these two flags let classify tell
    // them apart.
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t write(char* data, size_t size, size_t count, void* user) {
    Sink& s = *static_cast<Sink*>(user);
    const qint64 n = static_cast<qint64>(size) * static_cast<qint64>(count);
    // The limit is tested before the block is kept: with maxBytes 1000 and 900 received, a block
    // of 100 passes and one of 200 stops the transfer. A negative limit means none.
    if (s.maxBytes >= 0 && s.received + n > s.maxBytes) {
        s.tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    if (s.file && s.file->write(data, n) != n) {
        s.writeFailed = true;
        return 0;
    }
    if (s.memory) s.memory->append(data, n);
    s.hash.addData(QByteArrayView(data, n));
    s.received += n;
    return static_cast<size_t>(n);
}

QString netrcPath(const Options& o) {
    if (!o.netrcFile.isEmpty()) return o.netrcFile;
    return QDir::homePath() + QStringLiteral("/.netrc");
}

// A credentials file that exists must be the user's own and closed to everyone else.
bool netrcIsPrivate(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;  // none: nothing to protect
    // No permission bit for group or others may be set: 0600 & 077 is 0 and passes, 0640 & 077 is
    // 040 and is refused.
    return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

Result failure(Failure f, const QString& message) { return Result{f, message}; }

QString fileName(const QUrl& url) {
    const QString name = url.fileName();
    // An address ending in "/" has no file name; the whole address is shown instead, without any
    // password in it.
    return name.isEmpty() ? url.toDisplayString() : name;
}

Result classify(CURLcode code, long response, const QUrl& url, const Sink& sink, bool pastDeadline,
                const Options& o) {
    const QString host = url.host();
    // libcurl has one code for a connection timeout, a stall and the overall deadline. Only
    // pastDeadline singles out the last; the other two reach the switch below.
    if (code == CURLE_OPERATION_TIMEDOUT && pastDeadline)
        return failure(Failure::Deadline,
                       QStringLiteral("Le téléchargement du fichier « %1 » depuis le serveur « %2 » n'a pas abouti en "
                                      "%3 secondes : il est abandonné.")
                           .arg(fileName(url), host)
                           .arg(o.deadlineSeconds));
    // The flags are read before the code, which for them is a general write error and would end as
    // Interrupted.
    if (sink.tooLarge)
        return failure(Failure::TooLarge,
                       QStringLiteral("Le fichier « %1 » reçu du serveur « %2 » est plus grand que prévu : il n'est "
                                      "pas gardé.")
                           .arg(fileName(url), host));
    if (sink.writeFailed)
        return failure(Failure::LocalFile,
                       QStringLiteral("Le fichier « %1 » ne peut pas être écrit sur ce poste.").arg(fileName(url)));
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return failure(Failure::Unreachable, QStringLiteral("Le serveur « %1 » est introuvable.").arg(host));
        case CURLE_COULDNT_CONNECT:
            return failure(Failure::Unreachable,
                           QStringLiteral("Le serveur « %1 » ne répond pas : la connexion est refusée.").arg(host));
        case CURLE_OPERATION_TIMEDOUT:
            return failure(
                Failure::Unreachable,
                QStringLiteral("Le serveur « %1 » ne répond plus : le délai d'attente est dépassé.").arg(host));
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_USE_SSL_FAILED:
            return failure(Failure::Certificate,
                           QStringLiteral("Le certificat du serveur « %1 » n'a pas pu être vérifié : la connexion "
                                          "sécurisée est refusée.")
                               .arg(host));
        case CURLE_LOGIN_DENIED:
            return failure(Failure::LoginRefused,
                           QStringLiteral("Le serveur « %1 » a refusé l'identification.").arg(host));
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
            return failure(Failure::NotFound,
                           QStringLiteral("Le fichier « %1 » est absent du serveur « %2 ».").arg(fileName(url), host));
        case CURLE_HTTP_RETURNED_ERROR:
            // CURLOPT_FAILONERROR brings HTTP statuses of 400 and above here. One not named below,
            // such as 500, leaves the switch and is reported as Interrupted.
            if (response == 401 || response == 403)
                return failure(Failure::LoginRefused,
                               QStringLiteral("Le serveur « %1 » a refusé l'identification.").arg(host));
            if (response == 404 || response == 410)
                return failure(
                    Failure::NotFound,
                    QStringLiteral("Le fichier « %1 » est absent du serveur « %2 ».").arg(fileName(url), host));
            break;
        default: break;
    }
    return failure(Failure::Interrupted,
                   QStringLiteral("Le transfert du fichier « %1 » depuis le serveur « %2 » a été interrompu.")
                       .arg(fileName(url), host));
}

Result transfer(const QUrl& url, Sink& sink, const Options& o) {
    if (!isSecureAddress(url))
        return failure(Failure::InsecureAddress,
                       QStringLiteral("L'adresse « %1 » n'est pas une adresse sécurisée (https:// ou ftps://) : rien "
                                      "n'a été téléchargé.")
                           .arg(url.toDisplayString()));
    // Checked before any connection, and even when no user is set, since libcurl may still take
    // the host's login from this file.
    const QString netrc = netrcPath(o);
    if (!netrcIsPrivate(netrc))
        return failure(Failure::Credentials,
                       QStringLiteral("Le fichier d'identifiants « %1 » peut être lu par d'autres utilisateurs que "
                                      "son propriétaire : il n'est pas utilisé et rien n'a été téléchargé.")
                           .arg(netrc));
    initialiseCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return failure(Failure::Interrupted, QStringLiteral("Le téléchargement ne peut pas commencer."));
    CURL* c = curl.get();
    // The user name goes in the address: libcurl then looks that user's password up in the file.
    QUrl withUser = url;
    if (!o.user.isEmpty()) withUser.setUserName(o.user);
    const QByteArray address = withUser.toEncoded();
    const QByteArray netrcFile = QFile::encodeName(netrc);
    const QString ca = o.caFile;
    const QByteArray caFile = QFile::encodeName(ca);
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,ftps");
    // Redirects are held to the same schemes: isSecureAddress judges only the first address, and a
    // server could otherwise send the transfer on to plain http.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https,ftps");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to be for this host, beyond being issued by a known
    // authority.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);  // only the authorities of that file
    }
    // Optional means that a missing file is no error: the transfer then goes on without a password
    // from it.
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(c, CURLOPT_NETRC_FILE, netrcFile.constData());
    // Without this an HTTP error page would be received as the file, and the transfer would count
    // as a success.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl's timeouts off signals, which do not suit a program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Molvex");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(o.connectTimeoutSeconds));
    // The transfer ends when it stays below one byte a second for stallSeconds; a slow one that
    // keeps moving is stopped only by the deadline, if one is set.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.stallSeconds));
    if (o.deadlineSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(o.deadlineSeconds));
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);  // passive mode
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    sink.maxBytes = o.maxBytes;

    QElapsedTimer elapsed;
    elapsed.start();
    const CURLcode code = curl_easy_perform(c);
    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    if (code == CURLE_OK && !sink.tooLarge && !sink.writeFailed) return Result{};
    // Half a second of tolerance, in case libcurl's clock and this one differ slightly. With a
    // deadline of 30 seconds, a timeout at 29500 ms or later counts as the deadline, while one
    // after 10 seconds is reported as an unreachable server.
    const bool pastDeadline = o.deadlineSeconds > 0 && elapsed.elapsed() >= o.deadlineSeconds * 1000LL - 500;
    Result r = classify(code, response, url, sink, pastDeadline, o);
    return r;
}

}  // namespace

void setDefaults(const Options& options) {
    QMutexLocker lock(&defaultsMutex);
    defaultOptions = options;
}

// Returns a copy made under the lock, so a later setDefaults does not change options already
// handed out.
Options defaults() {
    QMutexLocker lock(&defaultsMutex);
    return defaultOptions;
}

bool isSecureAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("https") || scheme == QStringLiteral("ftps"));
}

Result fetch(const QUrl& url, QByteArray* content, const Options& options) {
    // Emptied first and again after a failure, so the caller is not left with part of a file. The
    // pointer must not be null.
    content->clear();
    Sink sink;
    sink.memory = content;
    Result r = transfer(url, sink, options);
    if (!r.ok()) content->clear();
    return r;
}

Result fetchToFile(const QUrl& url, const QString& nativeTarget, const QByteArray& expectedSha256Hex,
                   const Options& options) {
    QSaveFile file(nativeTarget);
    // With the fallback, a folder that refuses the temporary file would have its target written
    // directly, and a broken transfer would leave that target damaged.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failure(Failure::LocalFile, QStringLiteral("Le fichier « %1 » ne peut pas être écrit sur ce poste.")
                                               .arg(QFileInfo(nativeTarget).fileName()));
    Sink sink;
    sink.file = &file;
    Result r = transfer(url, sink, options);
    // An empty expected hash skips the check. toHex gives lower-case digits, so the expected text
    // is lowered to match one written in capitals.
    if (r.ok() && !expectedSha256Hex.isEmpty() && sink.hash.result().toHex() != expectedSha256Hex.toLower())
        r = failure(Failure::Checksum,
                    QStringLiteral("Le fichier « %1 » reçu du serveur « %2 » n'est pas celui attendu (empreinte "
                                   "SHA-256 différente) : il n'est pas gardé.")
                        .arg(fileName(url), url.host()));
    if (!r.ok()) {
        file.cancelWriting();  // the temporary file goes with `file`
        return r;
    }
    // The target changes only here, after the hash has agreed; until then an earlier file of that
    // name stays as it was.
    if (!file.commit())
        return failure(Failure::LocalFile, QStringLiteral("Le fichier « %1 » ne peut pas être écrit sur ce poste.")
                                               .arg(QFileInfo(nativeTarget).fileName()));
    return r;
}

// Takes the same QSaveFile route for bytes in hand: the target keeps its old content unless the
// open, the write and the commit all succeed.
bool writeFileAtomically(const QString& nativeTarget, const QByteArray& content) {
    QSaveFile file(nativeTarget);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace platform::net
