/*
 * Hands the current patient to three imaging programs, two through an exchange file and one
 * through typed keys. Parsers and text builders come first; the branches combine them with folder
 * listings, boxes and program starts. The longest path, BrancheSaray, imports images, lists the
 * patient's folder into the exchange file, starts the program, waits on a box, then reads the same
 * file again for deletions. The order matters: the list must include what the import brought in,
 * and nothing starts when the file cannot be written. A database error makes a branch go on with
 * substitute values.
 */
#include "imaging/Saray.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "imaging/Ansi.h"
#include "imaging/AutresProgrammes.h"
#include "imaging/Plan.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/AutresProgrammes.h"
#include "platform/ui/MousePointer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace imaging {

// Leading blanks go first, then the text is padded on the left and cut to its last five
// characters. "123" becomes "00000123", hence "00123"; "108642" loses its first digit; an empty
// text gives "00000".
QString FormateCinqChiffres(const QString& texte) {
    qsizetype i = 0;
    while (i < texte.size() && texte[i] == QLatin1Char(' ')) ++i;
    return (QStringLiteral("00000") + texte.mid(i)).right(5);
}

// Five is a minimum width here, not a cut: 108642 keeps its six digits, so distinct numbers keep
// distinct folders, which FormateCinqChiffres would not ensure.
QString NumeroDossierImages(long long numero) { return QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')); }

QString ExtraitNumeroImage(const QString& nom) {
    // The cut starts at size - 6, so six characters are the least that keep the start at zero or
    // above.
    if (nom.size() <= 5) return QString();
    return nom.mid(nom.size() - 6, 2);
}

void TrieListeImages(QStringList& noms) {
    const qsizetype n = noms.size();
    // The gap halves down to 1, and the last pass at gap 1 is a plain insertion sort that settles
    // the order; six names use gaps 3 then 1. A list of zero or one name starts with a gap of 0
    // and is left alone.
    for (qsizetype ecart = n / 2; ecart > 0; ecart /= 2) {
        for (qsizetype i = 0; i + ecart < n; ++i) {
            // After a swap the smaller name moves back by one gap and is compared again. The j >=
            // 0 test must come first, since j drops below zero once the name reaches the front of
            // its chain.
            for (qsizetype j = i; j >= 0 && noms[j] > noms[j + ecart]; j -= ecart) noms.swapItemsAt(j, j + ecart);
        }
    }
}

// Reads a prefix: "  42 x7" gives 42, a sign counts only before the first digit, and blanks are
// skipped even between digits, so "1 2" reads as 12. A field without any digit gives 0, not an
// absent value.
std::optional<int> LitNumeroSaray(const QByteArray& champ) {
    long long valeur = 0;
    bool chiffres = false, negatif = false, signe = false;
    for (const char c : champ) {
        if (c == ' ') continue;
        if (!chiffres && !signe && (c == '-' || c == '+')) {
            signe = true;
            negatif = c == '-';
            continue;
        }
        if (c < '0' || c > '9') break;
        chiffres = true;
        valeur = valeur * 10 + (c - '0');
        // This cut-off keeps valeur from overflowing however many digits follow. It lies beyond
        // both 16-bit limits, so no value that fits is lost.
        if (valeur > 100000) return std::nullopt;
    }
    if (negatif) valeur = -valeur;
    if (valeur < -32768 || valeur > 32767) return std::nullopt;
    return static_cast<int>(valeur);
}

std::optional<PatientSaray> TrouvePatientSaray(QIODevice& liste, const QString& nom, const QString& prenom) {
    const QString cherche =
        common::trimSpaces(nom).toUpper() + QLatin1Char(' ') + common::trimSpaces(prenom).toUpper();
    // skip can pass over fewer bytes than asked near the end, so a short count means that the list
    // holds no record.
    if (liste.skip(1031) < 1031) return std::nullopt;
    for (int rang = 0;; ++rang) {
        // Of these 39 bytes, 0 to 7 hold the number, 8 is not used, and 9 to 38 hold the name.
        const QByteArray partie = liste.read(39);
        if (partie.size() < 39) return std::nullopt;
        const QString nomSaray = common::ConvertitAccentsOem(partie.mid(9, 30));
        if (common::trimSpaces(nomSaray).toUpper() == cherche) {
            // A number that does not fit cannot name SARAY's folder: that record is passed over.
            if (const auto numero = LitNumeroSaray(partie.left(8))) return PatientSaray{*numero, nomSaray};
        }
        // The gap after a record alternates, so records start 1031, 1270 (39 + 200 further) and
        // 1543 (39 + 234 further) bytes from the starting position, and so on. rang must count the
        // records passed over too, or the reading would slip out of step.
        const qint64 queue = rang % 2 == 0 ? 200 : 234;
        if (liste.skip(queue) < queue) return std::nullopt;
    }
}

// A file too short for the four bytes, or for the length they announce, gives nothing rather than
// a partial text. A length of zero gives an empty text, which is still a present value.
std::optional<QByteArray> LitEnteteImage(QIODevice& image) {
    const QByteArray debut = image.read(4);
    if (debut.size() < 4) return std::nullopt;
    // Two bytes, low byte first: 08 00 34 01 gives type 8 and length 308. The step through quint8
    // keeps a byte above 127 from being sign-extended where char is signed.
    const auto mot = [&](int i) { return quint16(quint8(debut[i])) | quint16(quint8(debut[i + 1])) << 8; };
    if (mot(0) != 8) return std::nullopt;
    const int longueur = mot(2);
    QByteArray texte = image.read(longueur);
    if (texte.size() < longueur) return std::nullopt;
    return texte;
}

// Has two possible results: the bare path, when the header is absent or lacks its separators, and
// the labelled line, in which p5 takes the place of what the header holds after its '~'.
QString LigneImageSaray(const QString& dossier, const QString& nom, const std::optional<QByteArray>& entete,
                        const QString& p5) {
    const QString simple = dossier + QLatin1Char('\\') + nom;
    if (!entete) return simple;
    // The header is ANSI text; its positions count from 1.
    const QString h = QString::fromLatin1(*entete);
    // The search starts at the 26th character and the result counts from 1. Not found is 0, since
    // indexOf then gives -1; a header shorter than 26 characters is answered without a search.
    const auto position = [&](QChar c) { return h.size() < 26 ? 0 : int(h.indexOf(c, 25)) + 1; };
    const int t = position(QLatin1Char('~'));
    const int s = position(QLatin1Char(';'));
    // At least one character must stand between '~' and ';'. The same test covers a missing ';',
    // where s is 0.
    if (t == 0 || s < t + 2) return simple;
    // For folder D:\P, image 00481907.img, label AB and p5 00123, the finished line is
    // S_A_RAY;D:\P\00481907.img;AB~00123~07.
    QString ligne = QStringLiteral("S_A_RAY;") + simple + QLatin1Char(';');
    // The label starts at character 26 and stops two characters short of the '~': with t at 30,
    // mid(25, 2) keeps characters 26 and 27 and drops 28 and 29. With t at 27 the length would be
    // -1, which mid takes as everything to the end, hence the test.
    if (t >= 28) ligne += h.mid(25, t - 28) + QLatin1Char('~');
    ligne += p5;
    if (nom.size() >= 6) ligne += QLatin1Char('~') + ExtraitNumeroImage(nom);
    return ligne;
}

// Keeps three outcomes apart: no row gives "0", a Null or unreadable value removes the line, and a
// readable number is rewritten in plain decimal form, so the text " 0042 " gives "42".
std::optional<QString> LigneNumeroSS(const std::optional<platform::Variant>& numeroSS) {
    if (!numeroSS) return QStringLiteral("0");
    if (numeroSS->isNull()) return std::nullopt;
    if (numeroSS->isNumber()) {
        const double v = numeroSS->toDouble();
        // The range is tested on the double, before the conversion: 4000000000 leaves the line
        // out.
        if (v < -2147483648.0 || v > 2147483647.0) return std::nullopt;
        return QString::number(numeroSS->toLong());
    }
    bool ok = false;
    // toInt refuses an empty text, stray characters and overflow alike, so a fifteen-digit number
    // stored as text also ends with no line.
    const qint32 v = common::trimSpaces(numeroSS->toText()).toInt(&ok);
    if (!ok) return std::nullopt;
    return QString::number(v);
}

namespace {

// For number 108642 the first line is "~08642;NOM Prénom N  108642;": five digits at the front,
// the full number at the end, and two blanks after the N.
QString LignesIdentite(const IdentiteSaray& id) {
    const QString crlf = QStringLiteral("\r\n");
    QString t = QLatin1Char('~') + FormateCinqChiffres(QString::number(id.numero)) + QLatin1Char(';') +
                common::rtrimSpaces(id.nom) + QLatin1Char(' ') + common::rtrimSpaces(id.prenom) + QStringLiteral(" N ") +
                QLatin1Char(' ') + QString::number(id.numero) + QLatin1Char(';') + crlf;
    t += crlf;
    // Without a value nothing is written here, not even an empty line, so the lines that follow
    // move up by one.
    if (const auto ss = LigneNumeroSS(id.numeroSS)) t += *ss + crlf;
    return t;
}

}  // namespace

QString TexteEchangeSaray(const IdentiteSaray& id, const QString& dossier, const QStringList& imagesTriees,
                          const QStringList& lignesImages) {
    const QString crlf = QStringLiteral("\r\n");
    QString t = LignesIdentite(id);
    t += QStringLiteral("S_A_RAY;") + dossier + QLatin1Char('\\') + crlf;
    // The list must arrive sorted, because its last name is written here on its own, ahead of the
    // image lines. An empty list still fills this line, with a fixed name.
    t += dossier + QLatin1Char('\\') + (imagesTriees.isEmpty() ? QStringLiteral("molvex00.img") : imagesTriees.last()) + crlf;
    for (const QString& l : lignesImages) t += l + crlf;
    return t + crlf;
}

QString TexteEchangeMedipro(const IdentiteSaray& id) {
    const QString crlf = QStringLiteral("\r\n");
    return LignesIdentite(id) + crlf + crlf;
}

// Takes at most one name per line, the text between the first ';' after the command and the next
// one: "CMD=DELETE:1;D:\P\07.img;" gives "D:\P\07.img". Names are returned as found, so the caller
// must check them before removing anything.
QStringList LitSuppressionsSaray(const QString& texte) {
    QStringList noms;
    for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
        const QString l = ligne.endsWith(QLatin1Char('\r')) ? ligne.chopped(1) : ligne;
        const qsizetype p = l.indexOf(QLatin1String("CMD=DELETE:"));
        if (p < 0) continue;
        const qsizetype a = l.indexOf(QLatin1Char(';'), p);
        if (a < 0) continue;
        const qsizetype b = l.indexOf(QLatin1Char(';'), a + 1);
        // Covers both a missing second ';', where b is -1, and two adjacent ones, which would give
        // an empty name.
        if (b < a + 2) continue;
        noms << l.mid(a + 1, b - a - 1);
    }
    return noms;
}

namespace {

// The test comes after the trim, so a value made only of blanks also takes the default.
QString ValeurOuDefaut(const platform::Variant& v, const QString& defaut) {
    const QString t = common::trimSpaces(common::TexteValeur(v));
    return t.isEmpty() ? defaut : t;
}

}  // namespace

// The patient's own text goes through literalKeys because characters such as % and { have a
// meaning in key strings; constants such as {TAB} stay raw because that meaning is wanted. Blank
// details get defaults, while a blank name or first name is sent as it is.
SequenceTouches SequenceSaray95(const PatientSaray95& p) {
    using platform::ui::literalKeys;
    const QString p7 = QStringLiteral("%1").arg(p.numero, 7, 10, QLatin1Char('0'));
    const QString entree = QStringLiteral("{ENTER}");
    const QString tab = QStringLiteral("{TAB}");
    SequenceTouches s{
        {QStringLiteral("%{F}"), true},
        {entree, true},
        {QStringLiteral("%{C}"), true},
        {entree, true},
        {p7, false},
        {entree, true},
        {QStringLiteral(" "), true},
        {entree, true},
        {QStringLiteral("%{C}"), false},
        {QStringLiteral("{A}"), false},
        {entree, true},
    };
    // Seven backspaces match the seven characters of p7 sent earlier, before the number is sent
    // again.
    for (int i = 0; i < 7; ++i) s << Touches{QStringLiteral("{BACKSPACE}"), false};
    s << Touches{p7, false} << Touches{tab, false} << Touches{literalKeys(common::trimSpaces(p.nom)), false}
      << Touches{QStringLiteral(" "), false} << Touches{literalKeys(common::trimSpaces(p.prenom)), false}
      << Touches{tab, false} << Touches{tab, false}
      << Touches{literalKeys(ValeurOuDefaut(p.dateNais, QStringLiteral("01/01/1971"))), false} << Touches{tab, false}
      << Touches{tab, false} << Touches{literalKeys(ValeurOuDefaut(p.adresse1, QStringLiteral("999999"))), false}
      << Touches{tab, false} << Touches{literalKeys(ValeurOuDefaut(p.codePostal, QStringLiteral("99999"))), false}
      << Touches{tab, false} << Touches{literalKeys(ValeurOuDefaut(p.ville, QStringLiteral("999999"))), true};
    return s;
}


namespace {

using platform::ui::StartResult;
using platform::ui::WindowStyle;

const QString kDossierSaray = QStringLiteral("sraywin\\");

// The imaging root of the practitioner's RepRvg file (the text inside its quotes), followed by
// "\images"; CheminFichiers's "\images" when the file is missing or its value blank.
QString LitDossierImages(const QString& codePraticien) {
    QFile f(platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\RepRvg.") + codePraticien));
    QString racine;
    if (f.open(QIODevice::ReadOnly)) {
        const QString ligne = DecodeAnsi(f.readLine()).trimmed();
        // A quoted root may contain commas and ends at the closing quote, or at the end of the
        // line when there is none; an unquoted one ends at the first comma. So "D:\A,B",x gives
        // D:\A,B, whereas the same text without quotes gives D:\A.
        if (ligne.startsWith(QLatin1Char('"'))) {
            const qsizetype fin = ligne.indexOf(QLatin1Char('"'), 1);
            racine = fin < 0 ? ligne.mid(1) : ligne.mid(1, fin - 1);
        } else {
            racine = ligne.section(QLatin1Char(','), 0, 0);
        }
    }
    // One test covers every fallback: racine is still empty when the file is missing or cannot be
    // opened, and blank when the line holds no value.
    if (common::EstVide(platform::Variant(racine))) racine = common::EtatChemins.CheminFichiers;
    return racine + QStringLiteral("\\images");
}

// Number 123 leads to the child "00123.pat" of the images root. The import and the exchange file
// both take the folder from here, so they agree on it.
QString DossierPatientImages(const QString& dossierImages, long long numero) {
    QString d;
    platform::fs::childPath(dossierImages, NumeroDossierImages(numero) + QStringLiteral(".pat"), &d);
    return d;
}

// A file that cannot be opened counts as different, which makes the import keep its source. Sizes
// are compared first, then contents in blocks of 65536 bytes, so a large image is not held whole
// in memory.
bool MemesOctets(const QString& a, const QString& b) {
    QFile fa(platform::fs::nativePath(a)), fb(platform::fs::nativePath(b));
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16)) return false;
    }
    return true;
}

// rmdir refuses a folder that still holds something, so no count is needed beforehand, and images
// left behind or just arrived keep their folder.
void SupprimeDossierVide(const QString& dossier) { QDir().rmdir(platform::fs::nativePath(dossier)); }

// A name read back from a deletion line may go only when it is a plain file directly in the patient's
// folder: no "..", no wildcard, no link, no folder.
bool SuppressionPermise(const QString& nom, const QString& dossierPatient) {
    if (nom.contains(QLatin1Char('*')) || nom.contains(QLatin1Char('?')) || nom.contains(QChar(u'\0'))) return false;
    // Both separators are brought to one so that each component of the path is examined; the trim
    // also catches dots with blanks around them.
    const QStringList parties = QString(nom).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    for (const QString& p : parties)
        if (p.trimmed() == QLatin1String("..") || p.trimmed() == QLatin1String(".")) return false;
    const qsizetype barre = nom.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
    // A bare name is refused because it would be resolved against the current folder, not the
    // patient's.
    if (barre < 0) return false;
    QString verifie;
    if (!platform::fs::childPath(dossierPatient, nom.mid(barre + 1), &verifie)) return false;
    const QFileInfo dossierNom(platform::fs::nativePath(nom.left(barre)));
    const QFileInfo dossier(platform::fs::nativePath(dossierPatient));
    // canonicalFilePath resolves links and relative parts, so two spellings of one folder compare
    // equal. It is empty for a folder that does not exist, hence the first test: two missing
    // folders would otherwise match.
    if (dossierNom.canonicalFilePath().isEmpty() || dossierNom.canonicalFilePath() != dossier.canonicalFilePath()) return false;
    const QFileInfo fichier(platform::fs::nativePath(nom));
    return !fichier.isSymLink() && fichier.isFile();
}

// Writes the exchange file; false, after the box for `entree`, when it cannot be written (the program
// would read the previous patient's).
bool EcritFichierEchange(const QString& entree, const QString& texte) {
    const QByteArray octets = EnWindows1252(texte);
    QFile f(platform::fs::nativePath(FichierEchangeSaray));
    // flush pushes the buffered bytes out while the result can still be tested, so an error at
    // that point also counts as a failed write.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size() && f.flush()) return true;
    SignalePatientNonTransmis(entree, RaisonFichierNonEcrit(QStringLiteral("{currnt}.ptd")));
    return false;
}

// The patient's images in a folder: the files named "*.img" (a folder of that name is no image).
QStringList ImagesDuDossier(const QString& dossier) {
    QStringList images;
    for (const QString& nom : platform::fs::listFolder(dossier, QStringLiteral("*.img"))) {
        QString chemin;
        if (platform::fs::childPath(dossier, nom, &chemin) &&
            QFileInfo(platform::fs::nativePath(chemin)).isFile())
            images << nom;
    }
    return images;
}

// Keeps three cases apart for LigneNumeroSS: a row gives its stored value, no row leaves numeroSS
// absent, and a database error falls back to the value carried by the launch context.
IdentiteSaray Identite(const ContexteLancement& c) {
    IdentiteSaray id{c.numero, c.nomPatient, c.prenomPatient, std::nullopt};
    try {
        if (const auto p = LitPatientImagerie(c.numero)) id.numeroSS = platform::Variant(p->numeroSS);
    } catch (const platform::db::DbError&) {
        id.numeroSS = platform::Variant(c.valeurs.numeroSS);
    }
    return id;
}

}  // namespace

// The early returns are silent and let BrancheSaray go on: no list, no matching name, no image or
// a refusal by the user is an ordinary case, not a failed launch.
void ImporteImagesSaray(const ContexteLancement& c) {
    const QString dossierImages = LitDossierImages(c.codePraticien);
    const QString dossierSaray = c.valeurs.dossier + kDossierSaray;
    QFile liste(platform::fs::nativePath(dossierSaray + QStringLiteral("patient.dat")));
    if (!liste.open(QIODevice::ReadOnly)) return;
    const auto trouve = TrouvePatientSaray(liste, c.nomPatient, c.prenomPatient);
    // Closed before the box below, which may stay on screen for long, so the list is not held open
    // meanwhile.
    liste.close();
    if (!trouve) return;
    QString source;
    if (!platform::fs::childPath(dossierSaray, QString::number(trouve->numero), &source)) return;
    const QStringList images = ImagesDuDossier(source);
    if (images.isEmpty()) {
        SupprimeDossierVide(source);
        return;
    }
    const int reponse = platform::ui::services().msgBox(
        QStringLiteral("SARAY a des images pour « %1 » (son n° %2) : les rattacher à ce patient ?")
            .arg(common::trimSpaces(trouve->nom))
            .arg(trouve->numero),
        platform::ui::vbYesNo | platform::ui::vbQuestion);
    if (reponse != platform::ui::vbYes) return;
    platform::fs::makeFolder(dossierImages);
    const QString destination = DossierPatientImages(dossierImages, c.numero);
    platform::fs::makeFolder(destination);
    QStringList echecs;
    for (const QString& image : images) {
        QString de, vers;
        if (!platform::fs::childPath(source, image, &de) || !platform::fs::childPath(destination, image, &vers)) continue;
        const bool copie = platform::fs::copyFile(de, vers, true);
        // Both conditions guard the removal: a copy reported as done but different on disk sends
        // the image to echecs, and its source stays.
        if (copie && MemesOctets(de, vers)) {
            platform::fs::removeFile(de);
        } else if (platform::fs::fileExists(de)) {
            echecs << image;
        }
        // A source gone meanwhile was moved by another workstation: its copy is in the folder.
    }
    if (!echecs.isEmpty())
        platform::ui::services().msgBox(
            QStringLiteral("Ces images n'ont pas pu être copiées et restent dans SARAY : %1.").arg(echecs.join(QStringLiteral(", "))),
            platform::ui::vbOKOnly | platform::ui::vbExclamation);
    SupprimeDossierVide(source);
}

QString TexteEchangeDuDossier(const IdentiteSaray& id, const QString& dossierPatient) {
    // The first hundred names of the listing (in the listing's order: by name, case-blind), then sorted.
    QStringList images = ImagesDuDossier(dossierPatient).mid(0, MaxImagesSaray);
    TrieListeImages(images);
    const QString p5 = FormateCinqChiffres(QString::number(id.numero));
    QStringList lignes;
    for (const QString& image : images) {
        QFile f(platform::fs::nativePath(dossierPatient + QLatin1Char('\\') + image));
        std::optional<QByteArray> entete;
        // An image that cannot be opened leaves entete absent and still gets its line, with the
        // bare path.
        if (f.open(QIODevice::ReadOnly)) entete = LitEnteteImage(f);
        lignes << LigneImageSaray(dossierPatient, image, entete, p5);
    }
    return TexteEchangeSaray(id, dossierPatient, images, lignes);
}

void BrancheSaray(const ContexteLancement& c) {
    auto& services = platform::ui::services();
    const QString entree = QStringLiteral("SARAY");
    // Runs before the folder is listed, so that images moved in now appear in the exchange file.
    // Its outcome is not tested: the launch goes on either way.
    ImporteImagesSaray(c);
    const QString dossierImages = LitDossierImages(c.codePraticien);

    // Stage 2: the exchange file. The images root is made at its last level only.
    if (!platform::fs::folderExists(dossierImages)) {
        const QString parent = QFileInfo(platform::fs::nativePath(dossierImages)).absolutePath();
        if (!QFileInfo(parent).isDir()) {
            SignalePatientNonTransmis(entree, RaisonDossierIntrouvable(dossierImages));
            return;
        }
        platform::fs::makeFolder(dossierImages);
    }
    const QString dossierPatient = DossierPatientImages(dossierImages, c.numero);
    platform::fs::makeFolder(dossierPatient);
    if (!EcritFichierEchange(entree, TexteEchangeDuDossier(Identite(c), dossierPatient))) return;

    // Stage 3: SARAY, then back to the main window and the deletions SARAY asked for.
    common::FenetrePrincipaleInterface* principale = common::FenetrePrincipale;
    // State 1, set before the start, is followed by state 2 on both ways out below, the failed
    // start and the normal return. A new early return between them must set it too.
    if (principale) principale->EtatFenetrePrincipale(1);
    const QString programme = c.valeurs.dossier + kDossierSaray + QStringLiteral("regamb.exe");
    const StartResult r = DemarreProgramme(programme, WindowStyle::Normal);
    if (r != StartResult::Started) {
        // Nothing to come back from: the main window is back before the box, and SARAY's deletions are
        // not read.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        if (principale) principale->EtatFenetrePrincipale(2);
        SignalePatientNonTransmis(entree, RaisonEchecDemarrage(programme, r));
        return;
    }
    // The box holds the branch until the user confirms, and only then is the exchange file read
    // back. Read straight after the start, it could still hold just the text written above,
    // without SARAY's requests.
    services.msgBox(QStringLiteral("Retour au programme MOLVEX"), platform::ui::vbOKOnly);
    if (principale) principale->EtatFenetrePrincipale(2);
    QFile echange(platform::fs::nativePath(FichierEchangeSaray));
    if (!echange.open(QIODevice::ReadOnly)) return;
    const QStringList noms = LitSuppressionsSaray(DecodeAnsi(echange.readAll()));
    echange.close();
    // A request that fails the check is dropped without a message, and the remaining names are
    // still handled.
    for (const QString& nom : noms)
        if (SuppressionPermise(nom, dossierPatient)) platform::fs::removeFile(nom);
}

// Writes to the same exchange file as BrancheSaray, so each launch replaces the other's text, but
// reads nothing back. The pointer is reset here only when the start fails.
void BrancheSarayMedipro(const ContexteLancement& c) {
    const QString entree = QStringLiteral("SARAY MEDIPRO.");
    if (!EcritFichierEchange(entree, TexteEchangeMedipro(Identite(c)))) return;
    if (!DemarreOuSignale(entree, c.valeurs.dossier + QStringLiteral("sray\\basedon.exe"), WindowStyle::Minimised))
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
}

void BrancheSaray95(const ContexteLancement& c) {
    auto& autres = platform::ui::otherPrograms();
    // A client window already open is sent Alt+F4 first, because the patient's keys are later
    // aimed at a window found by this same title.
    if (autres.activateWindow(FenetreDdeClient)) autres.sendKeys(FenetreDdeClient, QStringLiteral("%{F4}"), true);
    const QString entree = QStringLiteral("SARAY 95");
    if (!DemarreOuSignale(entree, c.valeurs.dossier + QStringLiteral("SRAYWIN\\Ddecli.exe"), WindowStyle::Normal)) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        return;
    }
    // The four details start as Null and stay so without a row, in which case SequenceSaray95
    // sends its defaults.
    PatientSaray95 p{c.numero, c.nomPatient, c.prenomPatient, platform::Variant::null(), platform::Variant::null(),
                     platform::Variant::null(), platform::Variant::null()};
    try {
        if (const auto ligne = LitPatientImagerie(c.numero)) {
            p.dateNais = ligne->dateNais;
            p.adresse1 = platform::Variant(ligne->adresse1);
            p.codePostal = platform::Variant(ligne->codePostal);
            p.ville = platform::Variant(ligne->ville);
        }
    } catch (const platform::db::DbError&) {
        // Patient.mdb cannot be read: every default is typed.
    }
    // Reached only once the client has started. Number and names come from the launch context, so
    // they are sent even when the database gave nothing.
    TapeDansFenetre(entree, FenetreDdeClient, SequenceSaray95(p));
}

}  // namespace imaging
