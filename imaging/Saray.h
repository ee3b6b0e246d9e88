#pragma once
// The SARAY family of imaging programs: SARAY (choice 4: image import, exchange file, deletions read
// back), SARAY MEDIPRO. (choice 5: the exchange file, then basedon.exe) and SARAY 95 (choice 6: the
// client Ddecli.exe typed into). The pure parts are here; the launch is LanceSaray, LanceSarayMedipro,
// LanceSaray95 (imaging/LanceSaray.h).
#include "imaging/Lancement.h"
#include "imaging/Touches.h"

#include "platform/core/Variant.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include <optional>

namespace imaging {

// The exchange file, at the root of the current drive.
inline const QString FichierEchangeSaray = QStringLiteral("\\sraywin\\{currnt}.ptd");
inline const QString FenetreDdeClient = QStringLiteral("DdeClientForm");
inline constexpr int MaxImagesSaray = 100;

// The last five characters of "00000" and the text without its leading blanks («00123», «08642»).
QString FormateCinqChiffres(const QString& texte);
// The patient's image folder name: the number with at least five digits («00123», «108642»).
QString NumeroDossierImages(long long numero);
// The two characters before the last four of an image name («07» for «00481907.img»); empty for a
// name of five characters or fewer.
QString ExtraitNumeroImage(const QString& nom);
// Sorts the names by character codes (upper case before lower case), Shell's method.
void TrieListeImages(QStringList& noms);

// A record of SARAY's patient list ("patient.dat").
struct PatientSaray {
    int numero = 0;   // SARAY's own number (its patient folder's name)
    QString nom;      // "NOM Prénom" as stored, accents converted, trimmed
};
// The first record whose name matches "NOM PRÉNOM" (each trimmed, upper case); records whose number
// does not fit a 16-bit whole number are passed over. Reads from the device's current position to
// its end (the 1031-byte head included).
std::optional<PatientSaray> TrouvePatientSaray(QIODevice& liste, const QString& nom, const QString& prenom);
// The value of an 8-character number field read as the original reads it: blanks skipped, up to the
// first character that cannot continue a whole number; nothing when it does not fit 16 bits.
std::optional<int> LitNumeroSaray(const QByteArray& champ);

// The header text of an image file (type 8, then its length and its bytes); nothing otherwise.
std::optional<QByteArray> LitEnteteImage(QIODevice& image);
// The exchange line of one image of the patient's folder `dossier` (labelled from its header text).
QString LigneImageSaray(const QString& dossier, const QString& nom, const std::optional<QByteArray>& entete,
                        const QString& p5);

// The identity lines of the exchange file.
struct IdentiteSaray {
    long long numero = 0;
    QString nom;       // as shown
    QString prenom;    // as shown
    // NumeroSS as read: nothing when the patient has no row ("0"); a value that does not read as a
    // 32-bit whole number leaves the line out.
    std::optional<platform::Variant> numeroSS;
};
// The text of line 3, or nothing when the line is left out.
std::optional<QString> LigneNumeroSS(const std::optional<platform::Variant>& numeroSS);
// The exchange text of choice 4 (every line with CR LF, the extra CR LF included): identity, the
// patient's folder `dossier`, the sorted image names and their lines.
QString TexteEchangeSaray(const IdentiteSaray& id, const QString& dossier, const QStringList& imagesTriees,
                          const QStringList& lignesImages);
// The same from the patient's folder: its first 100 "*.img" files (a folder of that name is no image),
// sorted, each labelled from its header.
QString TexteEchangeDuDossier(const IdentiteSaray& id, const QString& dossierPatient);
// The exchange text of choice 5: line 1, empty, the number, empty, then the extra CR LF.
QString TexteEchangeMedipro(const IdentiteSaray& id);
// The names that the "CMD=DELETE:" lines of the exchange file read back name, in order.
QStringList LitSuppressionsSaray(const QString& texte);

// SARAY 95: the patient as typed (each trimmed; the defaults for a missing value).
struct PatientSaray95 {
    long long numero = 0;
    QString nom, prenom;
    platform::Variant dateNais, adresse1, codePostal, ville;  // TabPat's; Null without a row
};
// The 33 sends of the script, in order.
SequenceTouches SequenceSaray95(const PatientSaray95& p);

// Stage 1 of choice 4: the images SARAY filed under its own number for a patient of the same name are
// moved into the patient's folder once the user agrees; a source goes only once its copy holds the same
// bytes; the copies that failed are told once, their sources kept. Two workstations may run it at once.
void ImporteImagesSaray(const ContexteLancement& c);
// The branches of choices 4, 5 and 6.
void BrancheSaray(const ContexteLancement& c);
void BrancheSarayMedipro(const ContexteLancement& c);
void BrancheSaray95(const ContexteLancement& c);

}  // namespace imaging
