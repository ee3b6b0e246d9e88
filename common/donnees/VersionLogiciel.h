#pragma once
// Program versions and the update files, as both the start-up version check and the update download
// (during a transmission) read them: one reading for both, so that they never disagree.
//
// A version text is digits with at most one point ("6", "6.2", "6.10"); it is read as a decimal
// number whose separator is the point, so "6.10" is 6.1 and counts as older than "6.9".
//
// The version file that the update server offers (and that the download leaves in the data root's
// Impression folder) holds, one item a line:
//   line 1: the version offered ("6.3");
//   line 2: the SHA-256 of that version's installer, 64 hexadecimal digits, optionally followed by
//           blanks and anything else (the output of sha256sum fits).
// Lines end with LF or CR LF. A file that does not hold both, well formed, is no version file.
#include <QByteArray>
#include <QString>
#include <optional>

namespace common {

// True when the text is a version: ^[0-9]+(\.[0-9]+)?$, nothing around it.
bool EstNumeroVersion(const QString& version);

// The number of a version text (blanks around it are ignored). Any other text raises the conversion
// error 13 (DbError, "Incompatibilité de type").
double VersionVersNombre(const QString& version);

// The update installer of a version: "MAJ Molvex <version>.exe" in the folder given (Windows path
// text); empty when the text is no version (so that no name can lead out of the folder).
QString InstalleurMiseAJour(const QString& dossierImpression, const QString& version);

struct FichierVersion {
    QString version;    // the version offered
    QByteArray sha256;  // the installer's digest, 64 lower-case hexadecimal digits
};

// Reads the content of a version file; nothing when it is not one (see above).
std::optional<FichierVersion> LitFichierVersion(const QByteArray& contenu);

// The SHA-256 of a file (Windows path text) as 64 lower-case hexadecimal digits; empty when the file
// cannot be read.
QByteArray EmpreinteFichier(const QString& fichier);

}  // namespace common
