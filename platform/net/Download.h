#pragma once
// Downloads over a secured connection only (libcurl): "https://" and "ftps://" addresses, the
// server's certificate checked against the trusted authorities and its name against the address.
// Any other scheme (plain "http://" or "ftp://" included) is refused before anything is sent.
//
// Logins never come from the practice's data: a server that asks for one gets it from the
// workstation's credentials file (netrc: "machine <host> login <user> password <secret>"), which must
// belong to the user running the program and be readable by that user only; a file that others may
// read is refused, and nothing is sent.
//
// A download into a file is written under a temporary name in the target's folder and takes the
// target's name (an atomic rename) only once whole and, when a digest is expected, once its SHA-256
// matches; otherwise the temporary file is removed. A reader of the target therefore sees the old
// file or the new one, never a partial one.
//
// Every call blocks the calling thread until the transfer ends, fails, stalls (no byte for
// Options::stallSeconds) or runs past its overall deadline (Options::deadlineSeconds, when set): a
// server that trickles a byte now and then is given up all the same.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform::net {

struct Options {
    // A file of trusted authorities (PEM) used instead of the system's; empty: the system's.
    QString caFile;
    // The credentials file (native path); empty: ~/.netrc.
    QString netrcFile;
    // The user name to log in with; its password comes from the credentials file.
    QString user;
    int connectTimeoutSeconds = 30;
    int stallSeconds = 60;
    // The longest a whole transfer may take, connection included (0: no limit).
    int deadlineSeconds = 0;
    // Largest content accepted (-1: no limit); a larger one fails as TooLarge.
    qint64 maxBytes = -1;
};

// The options of the downloads that the program makes without choosing its own: the system's
// authorities and ~/.netrc unless changed here (tests trust their own server's certificate and keep
// their credentials file this way). Process-wide.
void setDefaults(const Options& options);
Options defaults();

enum class Failure {
    None,
    InsecureAddress,  // not https:// nor ftps://, or no host
    Credentials,      // the credentials file may be read by others
    Unreachable,      // host unknown, connection refused, timed out
    Certificate,      // certificate untrusted, or not the server's name; secured connection failed
    LoginRefused,     // the server refused the login (401, 403, FTP 530)
    NotFound,         // the server has no such file
    Interrupted,      // the transfer broke off or the server answered an error
    TooLarge,         // more than Options::maxBytes
    Checksum,         // the SHA-256 is not the one expected
    LocalFile,        // the target cannot be written
    Deadline,         // not done within Options::deadlineSeconds
};

struct Result {
    Failure failure = Failure::None;
    QString message;  // French, naming the server or the file
    bool ok() const { return failure == Failure::None; }
};

// True for the schemes a download accepts ("https", "ftps"), with a host.
bool isSecureAddress(const QUrl& url);

// The whole resource into `content` (cleared first; left empty on failure).
Result fetch(const QUrl& url, QByteArray* content, const Options& options = {});

// The resource into the file `nativeTarget`, as said above. `expectedSha256Hex` (64 hexadecimal
// digits, any case) or empty for no check. The target's folder must exist.
Result fetchToFile(const QUrl& url, const QString& nativeTarget, const QByteArray& expectedSha256Hex = {},
                   const Options& options = {});

// The content written into `nativeTarget` the same way: the old file or the new one, never part.
bool writeFileAtomically(const QString& nativeTarget, const QByteArray& content);

}  // namespace platform::net
