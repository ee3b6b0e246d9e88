#include "apps/backup/Archive.h"

#include "apps/backup/Plafonds.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/JetDialect.h"
#include "platform/db/Snapshot.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/FileSwap.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "platform/fs/SystemError.h"
#include "platform/fs/WholeFile.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Chemins.h"
#include "schema/Apply.h"
#include "schema/Practice.h"
#include "schema/Rows.h"
#include "schema/Objects.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sauvegarde {

namespace {

const QString kDonnees = QStringLiteral("Donnees/");
const QString kPoste = QStringLiteral("Poste/Fichiers/");

QString natif(const QString& dossier) { return QDir::cleanPath(platform::fs::nativePath(dossier)); }

QString canonique(const QString& chemin) {
    const QString c = QFileInfo(chemin).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(chemin) : c;
}

bool sousDossier(const QString& chemin, const QString& dossier) {
    return chemin == dossier || chemin.startsWith(dossier + QLatin1Char('/'));
}

// The files that are no data of the practice: a database's journals, a restore's working files, what
// an interrupted creation left under its temporary name.
bool fichierDeTravail(const QString& nom) {
    if (platform::db::isSuperJournalName(nom) || platform::fs::isSwapWorkingFile(nom)) return true;
    if (nom.contains(platform::fs::creationName(QString()))) return true;
    for (const char* fin : {"-journal", "-wal", "-shm", "-attente", ".partiel"})
        if (nom.endsWith(QLatin1String(fin), Qt::CaseInsensitive)) return true;
    return false;
}

// What the archive library reports, in French: the library's own texts are English
// ("Not a zip archive", "CRC error").
QString texteErreurZip(const zip_error_t* e) {
    const QString cause =
        zip_error_system_type(e) == ZIP_ET_SYS ? platform::fs::systemErrorText(zip_error_code_system(e)) : QString();
    const auto avecCause = [&](const QString& texte) {
        return cause.isEmpty() ? texte : texte + QStringLiteral(" (") + cause + QLatin1Char(')');
    };
    switch (zip_error_code_zip(e)) {
        case ZIP_ER_OK: return QStringLiteral("aucune erreur");
        case ZIP_ER_NOZIP: return QStringLiteral("ce n'est pas une archive zip");
        case ZIP_ER_INCONS: return QStringLiteral("l'archive zip est incohérente (tronquée ou endommagée)");
        case ZIP_ER_CRC:
            return QStringLiteral("le contenu d'un fichier de l'archive est altéré (somme de contrôle CRC fausse)");
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("les données compressées de l'archive sont altérées");
        case ZIP_ER_EOF: return QStringLiteral("l'archive est tronquée (fin de fichier inattendue)");
        case ZIP_ER_MULTIDISK: return QStringLiteral("les archives en plusieurs volumes ne sont pas prises en charge");
        case ZIP_ER_COMPNOTSUPP: return QStringLiteral("méthode de compression non prise en charge");
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return QStringLiteral("l'archive est chiffrée, ce qu'une sauvegarde de Molvex n'est pas");
        case ZIP_ER_NOENT: return avecCause(QStringLiteral("fichier introuvable"));
        case ZIP_ER_EXISTS: return QStringLiteral("deux de ses fichiers portent le même nom");
        case ZIP_ER_OPEN: return avecCause(QStringLiteral("le fichier ne peut pas être ouvert"));
        case ZIP_ER_READ: return avecCause(QStringLiteral("erreur de lecture"));
        case ZIP_ER_WRITE: return avecCause(QStringLiteral("erreur d'écriture"));
        case ZIP_ER_SEEK:
        case ZIP_ER_TELL: return avecCause(QStringLiteral("erreur de positionnement dans le fichier"));
        case ZIP_ER_CLOSE: return avecCause(QStringLiteral("l'archive ne peut pas être fermée"));
        case ZIP_ER_RENAME: return avecCause(QStringLiteral("le fichier temporaire ne peut pas être renommé"));
        case ZIP_ER_TMPOPEN: return avecCause(QStringLiteral("le fichier temporaire ne peut pas être créé"));
        case ZIP_ER_REMOVE: return avecCause(QStringLiteral("un fichier ne peut pas être supprimé"));
        case ZIP_ER_MEMORY: return QStringLiteral("mémoire insuffisante");
        case ZIP_ER_RDONLY: return QStringLiteral("l'archive est en lecture seule");
        default:
            return avecCause(QStringLiteral("erreur n° %1 de la bibliothèque d'archives").arg(zip_error_code_zip(e)));
    }
}

QString zipErreur(zip_t* z) { return texteErreurZip(zip_get_error(z)); }

QString texteErreurZip(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString texte = texteErreurZip(&e);
    zip_error_fini(&e);
    return texte;
}

struct Entree {
    QString nom;     // inside the archive
    QString source;  // native file
};

void ajoute(zip_t* z, const QString& nom, const QString& fichier) {
    zip_source_t* s = zip_source_file(z, fichier.toUtf8().constData(), 0, -1);
    if (!s || zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        if (s) zip_source_free(s);
        throw Erreur(QStringLiteral("Impossible d'ajouter « %1 » à la sauvegarde : %2.").arg(fichier, zipErreur(z)));
    }
}

// The checked name of an entry: "" for a folder entry; throws for a name that would leave its folder.
QString nomSur(const QString& nom, const QString& archive) {
    const auto refuse = [&] {
        throw Erreur(QStringLiteral("La sauvegarde « %1 » contient un nom de fichier refusé : « %2 ».")
                         .arg(platform::fs::windowsPath(archive), nom));
    };
    if (nom.endsWith(QLatin1Char('/'))) return QString();
    if (nom.contains(QChar(0)) || nom.contains(QLatin1Char('\\')) || nom.startsWith(QLatin1Char('/'))) refuse();
    const QStringList parts = nom.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char(':')))
            refuse();
    if (nom != nomNote() && !nom.startsWith(kDonnees) && !(nom.startsWith(kPoste) && parts.size() == 3)) refuse();
    return nom;
}

struct Archive {
    zip_t* z = nullptr;
    ~Archive() {
        if (z) zip_discard(z);
    }
};

// Room kept free on the disk beyond what a restore writes.
constexpr qint64 kMargeDisque = 64ll << 20;

QString sauvegardeNommee(const QString& archive) {
    return QStringLiteral("La sauvegarde « %1 »").arg(platform::fs::windowsPath(archive));
}

// A cap of the backup's passed: the whole archive is refused before anything is written.
[[noreturn]] void refuseDepassement(const Depassement& d, const QString& archive) {
    const Designation sauvegarde{sauvegardeNommee(archive), true, QStringLiteral("aucun cabinet"),
                                 QStringLiteral("dans l'archive"), QStringLiteral("d'archive")};
    throw Erreur(texteDepassement(d, sauvegarde) + QStringLiteral(" : ce n'est pas une sauvegarde de cabinet."));
}

bool lienSymbolique(zip_t* z, zip_uint64_t index) {
    zip_uint8_t systeme = 0;
    zip_uint32_t attributs = 0;
    if (zip_file_get_external_attributes(z, index, 0, &systeme, &attributs) != 0) return false;
    return systeme == ZIP_OPSYS_UNIX && ((attributs >> 16) & S_IFMT) == S_IFLNK;
}

// The entry's sizes as the archive's directory gives them, once its kind is checked.
FichierPaquet tailles(zip_t* z, zip_uint64_t index, const QString& nom, const QString& archive) {
    if (lienSymbolique(z, index))
        throw Erreur(QStringLiteral("La sauvegarde « %1 » contient un lien symbolique (« %2 ») : elle n'a pas été faite "
                                    "par Molvex.")
                         .arg(platform::fs::windowsPath(archive), nom));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        throw Erreur(QStringLiteral("La sauvegarde « %1 » est endommagée : %2.")
                         .arg(platform::fs::windowsPath(archive), zipErreur(z)));
    return {nom, st.size, st.comp_size};
}

// The name that two entries of the archive share, from a look without the library's checks (which stop at
// the second one without saying which).
QString nomEnDouble(const QString& archive) {
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    if (!z) return QString();
    QSet<QString> vus;
    QString double_;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && double_.isEmpty(); ++i)
        if (const char* brut = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS)) {
            const QString nom = QString::fromUtf8(brut);
            if (vus.contains(nom)) double_ = nom;
            vus.insert(nom);
        }
    zip_discard(z);
    return double_;
}

[[noreturn]] void refuseDouble(const QString& archive, const QString& nom) {
    throw Erreur(QStringLiteral("La sauvegarde « %1 » contient deux fois le fichier « %2 » : ce n'est pas une "
                                "sauvegarde de cabinet.")
                     .arg(platform::fs::windowsPath(archive), nom));
}

// Opens and checks an archive; the names of its files, in order.
std::vector<std::pair<zip_uint64_t, QString>> ouvre(const QString& archive, Archive& a) {
    int err = 0;
    a.z = zip_open(archive.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!a.z) {
        if (err == ZIP_ER_EXISTS)
            if (const QString nom = nomEnDouble(archive); !nom.isEmpty()) refuseDouble(archive, nom);
        throw Erreur(QStringLiteral("Le fichier « %1 » ne peut pas être lu comme une sauvegarde : %2.")
                         .arg(platform::fs::windowsPath(archive), texteErreurZip(err)));
    }
    std::vector<std::pair<zip_uint64_t, QString>> noms;
    bool note = false;
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    if (const auto d = depassementNombre(kPlafondsSauvegarde, n)) refuseDepassement(*d, archive);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* brut = zip_get_name(a.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!brut)
            throw Erreur(QStringLiteral("La sauvegarde « %1 » est endommagée : %2.")
                             .arg(platform::fs::windowsPath(archive), zipErreur(a.z)));
        const QString nom = nomSur(QString::fromUtf8(brut), archive);
        if (nom.isEmpty()) continue;
        if (nom == nomNote()) note = true;
        noms.emplace_back(static_cast<zip_uint64_t>(i), nom);
    }
    if (!note)
        throw Erreur(QStringLiteral("Le fichier « %1 » n'est pas une sauvegarde de Molvex.")
                         .arg(platform::fs::windowsPath(archive)));
    return noms;
}

// Writes an entry into `nouveau`, the working name of `cible`, never more than the size the archive gave for
// it, and puts it on the disk. A disk that fills up meanwhile is told as such.
void litEntree(zip_t* z, zip_uint64_t index, const QString& nouveau, const QString& cible, const QString& archive,
               zip_uint64_t taille) {
    const auto echec = [&](int erreur) {
        if (platform::fs::diskFull(erreur))
            return Erreur(QStringLiteral("Le disque est plein : « %1 » n'a pas pu être écrit en entier.")
                              .arg(platform::fs::windowsPath(cible)));
        return Erreur(QStringLiteral("Impossible d'écrire « %1 » : %2.")
                          .arg(platform::fs::windowsPath(cible), platform::fs::systemErrorText(erreur)));
    };
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f)
        throw Erreur(QStringLiteral("La sauvegarde « %1 » est endommagée : %2.")
                         .arg(platform::fs::windowsPath(archive), zipErreur(z)));
    const int out = ::open(QFile::encodeName(nouveau).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const int erreur = errno;
        zip_fclose(f);
        throw echec(erreur);
    }
    const auto ferme = [&] {
        zip_fclose(f);
        ::close(out);
    };
    char buf[65536];
    zip_uint64_t ecrits = 0;
    for (;;) {
        const zip_int64_t lu = zip_fread(f, buf, sizeof buf);
        if (lu < 0) {
            const QString texte = texteErreurZip(zip_file_get_error(f));
            ferme();
            throw Erreur(QStringLiteral("La sauvegarde « %1 » est endommagée : %2.")
                             .arg(platform::fs::windowsPath(archive), texte));
        }
        if (lu == 0) break;
        ecrits += static_cast<zip_uint64_t>(lu);
        if (ecrits > taille) {
            ferme();
            throw Erreur(QStringLiteral("La sauvegarde « %1 » est endommagée : un fichier est plus grand qu'annoncé.")
                             .arg(platform::fs::windowsPath(archive)));
        }
        for (zip_int64_t fait = 0; fait < lu;) {
            const ssize_t k = ::write(out, buf + fait, static_cast<size_t>(lu - fait));
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                const int erreur = k < 0 ? errno : ENOSPC;
                ferme();
                throw echec(erreur);
            }
            fait += k;
        }
    }
    zip_fclose(f);
    // On the disk before the swap that puts it in place.
    const bool surDisque = ::fsync(out) == 0;
    const int erreur = errno;
    if (::close(out) != 0 || !surDisque) throw echec(surDisque ? errno : erreur);
}

// The tables of a database of this practice's kind: an SQLite file in good order that holds the column catalog
// every practice database has. Nothing when it is not.
std::optional<QStringList> tablesBasePratique(const platform::db::DatabaseFile& base) {
    if (!base.intact()) return std::nullopt;
    auto tables = base.tableNames();
    if (!tables || !tables->removeOne(platform::db::catalogTableName())) return std::nullopt;
    return tables;
}

// A database entry is the database its name says: a sound practice database that holds the tables a
// file of that name must hold (a practice of an older version may lack those the programs create when
// they find them missing), and nothing but that database's objects, each as the practice defines it
// (schema/Objects.h). A file in an older storage form is brought to the present one first, as the programs
// would at their first look; one in write-ahead-log mode goes back to the rollback journal first. The
// definition's reference is made in `travail`. Throws the refusal.
void verifieBase(const QString& fichier, const QString& nom, const QString& archive, const QString& travail) {
    const auto refuse = [&](const QString& pourquoi) {
        return Erreur(QStringLiteral("La sauvegarde « %1 » contient « %2 », qui %3.")
                          .arg(platform::fs::windowsPath(archive), nom, pourquoi));
    };
    const QString enMauvaisEtat = QStringLiteral("n'est pas une base de données de cabinet en bon état");
    if (!platform::db::leaveWriteAheadLog(fichier)) throw refuse(enMauvaisEtat);
    auto base = std::make_unique<platform::db::DatabaseFile>(fichier);
    const auto tables = tablesBasePratique(*base);
    if (!tables) throw refuse(enMauvaisEtat);
    const schema::DatabaseDef* def = schema::findDatabase(nom.section(QLatin1Char('/'), -1));
    if (!def) return;
    const QString pasLaBase = QStringLiteral("n'est pas la base %1 du cabinet : ").arg(def->fileName);
    const QStringList manquent = schema::missingRequiredTables(*def, *tables);
    if (!manquent.isEmpty())
        throw refuse(pasLaBase +
                     QStringLiteral("il y manque %1 %2")
                         .arg(manquent.size() == 1 ? QStringLiteral("la table") : QStringLiteral("les tables"),
                              manquent.join(QStringLiteral(", "))));
    if (!base->storageIsCurrent()) {
        base.reset();
        std::optional<platform::db::DbError> echec;
        try {
            platform::db::Database(fichier).close();  // the database layer brings it to the present form as it opens it
        } catch (const platform::db::DbError& e) {
            echec = e;
        }
        // The working file's own marks of the database layer go with it.
        platform::db::Database::release(fichier);
        for (const char* fin : {"-journal", "-attente"}) QFile::remove(fichier + QLatin1String(fin));
        if (echec && echec->number() == platform::db::DbError::DiskFull)
            throw Erreur(QStringLiteral("Le disque est plein : la base « %1 » de la sauvegarde n'a pas pu être mise à "
                                        "la forme de cette version.")
                             .arg(nom));
        if (echec) throw refuse(QStringLiteral("%1 (%2)").arg(enMauvaisEtat, echec->description()));
        base = std::make_unique<platform::db::DatabaseFile>(fichier);
    }
    std::optional<QString> ecart;
    try {
        ecart = schema::differenceFromDefinition(*def, base->content(), travail);
    } catch (const platform::db::DbError& e) {
        throw Erreur(QStringLiteral("La base « %1 » de la sauvegarde « %2 » n'a pas pu être comparée à la base %3 du "
                                    "cabinet : %4")
                         .arg(nom, platform::fs::windowsPath(archive), def->fileName, e.description()));
    }
    if (ecart) throw refuse(pasLaBase + *ecart);
}

// A document the practice received (a template or a type document of a Fichiers or Documents folder), not
// one written for a patient: a damaged letter of a patient's does not keep the practice from being restored.
bool estDocumentLivre(const QString& nom) {
    const QString dossier = nom.section(QLatin1Char('/'), -2, -2);
    return nom.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive) &&
           (dossier.compare(QLatin1String("Fichiers"), Qt::CaseInsensitive) == 0 ||
            dossier.compare(QLatin1String("Documents"), Qt::CaseInsensitive) == 0);
}

bool estDocument(const QString& nom) { return nom.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive); }

// A Word document (.docx) of the archive is held to a document's caps, read through without being unpacked.
// One the practice received must be a sound Word package; a patient's letter that is no sound package is
// taken as it is (damaged, it is still the practice's), but never one past the caps.
void verifieDocument(const QString& fichier, const QString& nom, const QString& archive) {
    const ExamenPaquet examen = examinePaquet(fichier, kPlafondsDocument);
    const auto refuse = [&](const QString& pourquoi) {
        return Erreur(pourquoi + QStringLiteral(" : ce n'est pas une sauvegarde de cabinet."));
    };
    const QString document =
        QStringLiteral("Le document « %1 » de la sauvegarde « %2 »").arg(nom, platform::fs::windowsPath(archive));
    switch (examen.etat) {
        case ExamenPaquet::Etat::Depasse:
            throw refuse(texteDepassement(*examen.depassement,
                                          {document, false, QStringLiteral("aucun document de cabinet"),
                                           QStringLiteral("dans le document"), QStringLiteral("de document")}));
        case ExamenPaquet::Etat::PlusGrandQuAnnonce:
            throw refuse(
                document +
                QStringLiteral(" contient un fichier plus grand qu'il ne l'annonce (« %1 »)").arg(examen.fichier));
        case ExamenPaquet::Etat::Sain:
            if (examen.document || !estDocumentLivre(nom)) return;
            break;
        case ExamenPaquet::Etat::PasUnPaquet:
        case ExamenPaquet::Etat::Endommage:
            if (!estDocumentLivre(nom)) return;
            break;
    }
    throw refuse(QStringLiteral("La sauvegarde « %1 » contient « %2 », qui n'est pas le document Word que son nom "
                                "annonce")
                     .arg(platform::fs::windowsPath(archive), nom));
}

bool estBase(const QString& nom) { return nom.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive); }

// A name with each letter outside ASCII as its code point ("De[U+0301]tail.docx"): two names that differ only
// by the Unicode form of their accents look alike, written so they can be told apart.
QString pointsDeCode(const QString& nom) {
    QString t;
    for (const char32_t c : nom.toUcs4())
        t += c < 0x80 ? QString(QChar(char16_t(c)))
                      : QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    return t;
}

// Two archive entries for one file, as a message shows them: « a » et « b »; when they look alike (one
// name in two Unicode forms), each also by its code points.
QString deuxNomsLisibles(const QString& a, const QString& b) {
    const QString cites = QStringLiteral("« %1 » et « %2 »").arg(a, b);
    if (a.normalized(QString::NormalizationForm_C) != b.normalized(QString::NormalizationForm_C)) return cites;
    return cites + QStringLiteral(", le même nom écrit de deux façons (« %1 » et « %2 »)").arg(pointsDeCode(a), pointsDeCode(b));
}

// Moves one file onto another (rename in one folder).
bool remplaceParDefaut(const QString& source, const QString& cible) {
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) == 0;
}
Remplacement& remplacement() {
    static Remplacement r = remplaceParDefaut;
    return r;
}

// Where the files of an archive go: the folder that holds the swap's journal, the workstation's own
// folder, and the native target of each entry ("" to leave it out).
struct Destination {
    QString partage, poste;
    platform::fs::SwapLock verrou = platform::fs::SwapLock::SharedFolder;
    std::function<QString(const QString&)> cibleDe;
    // A practice on a server: the entries that are its shared databases, written and checked into this
    // folder (not swapped), and what loads them onto the server, once every file is checked, before the
    // swap of the others: the entry's name and its checked file, each.
    QString dossierCharge = {};
    std::function<bool(const QString&)> estChargee = {};
    std::function<void(const std::vector<std::pair<QString, QString>>&)> charge = {};
};

// The shared databases of a practice on a server, served from it: each one's definition and Windows path.
std::vector<schema::PlannedDatabase> basesDuServeur(const Dossiers& d) {
    std::vector<schema::PlannedDatabase> v;
    if (!d.serveur) return v;
    const QStringList locales = common::BasesEnFichiers();
    platform::db::serveFolder(d.donnees + QStringLiteral("\\Fichiers"), d.serveur, locales);
    for (const auto& p : schema::dataDatabasePaths({d.programme, d.donnees}))
        if (!locales.contains(p.def->fileName, Qt::CaseInsensitive)) v.push_back(p);
    return v;
}

// A new database file (or served database) as the practice defines it, without its first rows.
void creeVide(const schema::DatabaseDef& def, const QString& chemin) {
    schema::DatabaseDef vide = def;
    for (auto& t : vide.tables) t.rows.clear();
    schema::createDatabase(vide, chemin);
}

// Checks the whole archive, writes every file beside its target and checks it, then swaps them all in
// as one (platform/fs/FileSwap.h): a refusal, a failure or a crash at any step leaves every file as it
// was, or, once every new file is in place, the whole archive restored.
int depose(const QString& archive, const Destination& destination) {
    Archive a;
    const auto noms = ouvre(archive, a);
    struct Fichier {
        zip_uint64_t index;
        QString nom, cible;
        zip_uint64_t taille = 0;
        bool chargee = false;
    };
    std::vector<Fichier> fichiers;
    std::vector<FichierPaquet> tous;
    zip_uint64_t total = 0;
    // Two entries that name one file, whatever their case or accents' form: the files' folders are case-blind.
    QHash<QString, QString> nomParCible;
    for (const auto& [index, nom] : noms) {
        tous.push_back(tailles(a.z, index, nom, archive));
        // A restore's or a database's working files are never taken from an archive.
        if (fichierDeTravail(nom)) continue;
        const bool chargee = destination.estChargee && destination.estChargee(nom);
        const QString cible = chargee ? destination.dossierCharge + u'/' + QFileInfo(nom).fileName() : destination.cibleDe(nom);
        if (cible.isEmpty()) continue;
        const QString cle = QDir::cleanPath(cible).normalized(QString::NormalizationForm_C).toCaseFolded();
        if (const auto deja = nomParCible.constFind(cle); deja != nomParCible.constEnd())
            throw Erreur(QStringLiteral("La sauvegarde « %1 » contient deux fichiers pour « %2 » : %3.")
                             .arg(platform::fs::windowsPath(archive), platform::fs::windowsPath(cible),
                                  deuxNomsLisibles(*deja, nom)));
        nomParCible.insert(cle, nom);
        total += tous.back().taille;
        fichiers.push_back({index, nom, cible, tous.back().taille, chargee});
    }
    if (const auto d = depassementTailles(kPlafondsSauvegarde, tous,
                                          static_cast<quint64>(std::max<qint64>(QFileInfo(archive).size(), 0))))
        refuseDepassement(*d, archive);
    // The archive's files and the files they replace are on the disk together until the swap.
    if (!fichiers.empty()) {
        QString dossier = QFileInfo(fichiers.front().cible).absolutePath();
        while (!QFileInfo::exists(dossier) && dossier != QFileInfo(dossier).absolutePath())
            dossier = QFileInfo(dossier).absolutePath();
        const QStorageInfo disque(dossier);
        if (disque.isValid() && static_cast<zip_uint64_t>(std::max<qint64>(disque.bytesAvailable(), 0)) <
                                    total + kMargeDisque)
            throw Erreur(QStringLiteral("Il n'y a pas assez de place sur le disque pour restaurer la sauvegarde « %1 » "
                                        "(%2 Mo nécessaires, %3 Mo libres).")
                             .arg(platform::fs::windowsPath(archive))
                             .arg((total + kMargeDisque) >> 20)
                             .arg(disque.bytesAvailable() >> 20));
    }
    QStringList cibles;
    for (const Fichier& f : fichiers)
        if (!f.chargee) cibles << f.cible;
    // Where each database's reference is made, apart from the practice's folders.
    const QTemporaryDir travail;
    if (!travail.isValid())
        throw Erreur(QStringLiteral("Impossible de créer un dossier temporaire pour vérifier la sauvegarde (%1).")
                         .arg(travail.errorString()));
    platform::fs::FileSwap echange(destination.partage, destination.poste, destination.verrou);
    try {
        echange.begin(cibles);  // finishes first a restore that a crash interrupted
        for (const Fichier& f : fichiers) {
            if (!QDir().mkpath(QFileInfo(f.cible).absolutePath()))
                throw Erreur(QStringLiteral("Impossible de créer le dossier « %1 ».")
                                 .arg(platform::fs::windowsPath(QFileInfo(f.cible).absolutePath())));
            const QString nouveau = f.chargee ? f.cible : platform::fs::FileSwap::newVersion(f.cible);
            litEntree(a.z, f.index, nouveau, f.cible, archive, f.taille);
            if (estBase(f.nom)) verifieBase(nouveau, f.nom, archive, travail.path());
            if (estDocument(f.nom)) verifieDocument(nouveau, f.nom, archive);
        }
        std::vector<std::pair<QString, QString>> chargees;
        for (const Fichier& f : fichiers) {
            if (f.chargee) chargees.push_back({f.nom, f.cible});
            if (estBase(f.nom) && !f.chargee) {
                platform::db::Database::release(f.cible);
                platform::db::settleJournal(f.cible);
            }
        }
        if (destination.charge) destination.charge(chargees);
        return echange.swap(remplacement()) + static_cast<int>(chargees.size());
    } catch (const platform::fs::SwapError& e) {
        throw Erreur(e.message());
    }
}

// Runs an operation; a failure is raised again with what was not done at the end of its message.
template <class F>
auto conclut(const QString& conclusion, F&& f) {
    try {
        return f();
    } catch (const Erreur& e) {
        if (e.conclu()) throw;
        throw Erreur(e.message() + QLatin1Char(' ') + conclusion, true);
    }
}

// The native file of a Windows folder text joined with a relative path of the archive.
QString sous(const QString& dossierWindows, const QString& relatif) {
    QString w = dossierWindows;
    for (const QString& p : relatif.split(QLatin1Char('/'))) w += QLatin1Char('\\') + p;
    return platform::fs::nativePath(w);
}

}  // namespace

void setRemplacement(Remplacement r) { remplacement() = r ? std::move(r) : Remplacement(remplaceParDefaut); }

QString nomNote() { return QStringLiteral("Sauvegarde Molvex.txt"); }

QString dossierParDefaut() { return QStringLiteral("C:\\MolvexKorsa\\Sauvegardes"); }

QString dossierMesDocuments() { return QStringLiteral("C:\\Mes Documents\\Restauration Molvex"); }

Dossiers litDossiers() {
    const QString fichier = QStringLiteral("C:\\CheminMolvex.mdb");
    try {
        platform::db::Database db(fichier);
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from Chemin"));
        if (rs.eof())
            throw Erreur(QStringLiteral("Les dossiers de ce poste ne sont pas réglés (« %1 » est vide) : "
                                        "démarrez Molvex une première fois.")
                             .arg(fichier));
        Dossiers d{rs.field(QStringLiteral("LeChemin")).toText(), rs.field(QStringLiteral("CheminBase")).toText(),
                   std::nullopt};
        if (d.programme.trimmed().isEmpty() || d.donnees.trimmed().isEmpty())
            throw Erreur(QStringLiteral("Les dossiers de ce poste sont incomplets dans « %1 ».").arg(fichier));
        rs.close();
        db.close();
        d.serveur = common::ServeurDuPoste(common::LitChemins());
        return d;
    } catch (const platform::db::DbError& e) {
        throw Erreur(QStringLiteral("Impossible de lire les dossiers de ce poste dans « %1 » : %2")
                         .arg(fichier, e.description()));
    }
}

namespace {

QString sauvegardeDans(const Dossiers& dossiers, const QString& dossierCible, const QDateTime& quand) {
    const QString donnees = natif(dossiers.donnees);
    const QString fichiersPoste = natif(dossiers.programme + QStringLiteral("\\Fichiers"));
    if (!QFileInfo(donnees).isDir())
        throw Erreur(QStringLiteral("Le dossier des données « %1 » est introuvable.").arg(dossiers.donnees));
    const QString cible = natif(dossierCible);
    if (!QDir().mkpath(cible))
        throw Erreur(QStringLiteral("Impossible de créer le dossier de sauvegarde « %1 ».").arg(dossierCible));
    const QString cibleCanonique = canonique(cible);
    if (sousDossier(canonique(donnees), cibleCanonique))
        throw Erreur(
            QStringLiteral("Le dossier de sauvegarde « %1 » ne peut pas contenir les données qu'il sauvegarde.")
                .arg(dossierCible));

    std::vector<Entree> entrees;
    // The presences of the programs running now are no data of the practice.
    const QString presences =
        QFileInfo(donnees + QLatin1Char('/') + platform::fs::presenceFolderName()).absoluteFilePath();
    QDirIterator it(donnees, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir racine(donnees);
    while (it.hasNext()) {
        const QString f = it.next();
        if (fichierDeTravail(f) || sousDossier(canonique(QFileInfo(f).absolutePath()), cibleCanonique) ||
            sousDossier(QFileInfo(f).absolutePath(), presences))
            continue;
        entrees.push_back({kDonnees + racine.relativeFilePath(f), f});
    }
    // On a server, the shared databases are the server's: a file of the same name left in the data folder is
    // none of the practice's.
    const std::vector<schema::PlannedDatabase> serveur = basesDuServeur(dossiers);
    QSet<QString> nomsServeur;
    for (const auto& p : serveur) nomsServeur.insert((kDonnees + QStringLiteral("Fichiers/") + p.def->fileName).toLower());
    std::erase_if(entrees, [&](const Entree& e) { return nomsServeur.contains(e.nom.toLower()); });
    // The workstation's own databases, unless they already lie in the data root.
    if (QFileInfo(fichiersPoste).isDir() && !sousDossier(canonique(fichiersPoste), canonique(donnees))) {
        const QFileInfoList liste =
            QDir(fichiersPoste).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& fi : liste)
            if (!fichierDeTravail(fi.fileName())) entrees.push_back({kPoste + fi.fileName(), fi.absoluteFilePath()});
    }

    const QString nom = QStringLiteral("Molvex %1.zip").arg(quand.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString final = cible + QLatin1Char('/') + nom;
    const QString partiel = final + QStringLiteral(".partiel");
    QFile::remove(partiel);
    // What backups a crash stopped left in the folder (the archive library writes under a name of its own
    // made from ours): never a name that looks like a backup, removed once nothing has written it for a day.
    for (const QFileInfo& reste : QDir(cible).entryInfoList({QStringLiteral("Molvex *.zip.partiel*")}, QDir::Files))
        if (reste.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600) QFile::remove(reste.absoluteFilePath());
    QTemporaryDir copies;
    if (!copies.isValid())
        throw Erreur(QStringLiteral("Impossible de créer un dossier temporaire pour la sauvegarde."));

    int err = 0;
    zip_t* z = zip_open(partiel.toUtf8().constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!z)
        throw Erreur(
            QStringLiteral("Impossible de créer la sauvegarde « %1 ».").arg(platform::fs::windowsPath(partiel)));
    try {
        const QByteArray note =
            QStringLiteral("Sauvegarde Molvex\r\nFormat: 1\r\nDate: %1\r\nLeChemin: %2\r\nCheminBase: %3\r\n")
                .arg(quand.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), dossiers.programme, dossiers.donnees)
                .toUtf8();
        auto noteCopie = std::make_shared<QByteArray>(note);
        zip_source_t* s = zip_source_buffer(z, noteCopie->constData(), static_cast<zip_uint64_t>(noteCopie->size()), 0);
        if (!s || zip_file_add(z, nomNote().toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            throw Erreur(QStringLiteral("Impossible d'écrire la sauvegarde : %1.").arg(zipErreur(z)));
        }
        int k = 0;
        if (!serveur.empty()) {
            // Every shared database read in one snapshot of the server: the archive holds them as they were
            // together at one moment, and the other workstations write meanwhile without waiting for it.
            QStringList chemins;
            for (const auto& p : serveur)
                if (platform::db::Database::exists(p.path)) chemins << p.path;
            platform::db::Snapshot lecture(chemins);
            for (const auto& p : serveur) {
                if (!chemins.contains(p.path)) continue;
                const QString copie = copies.filePath(QString::number(k++));
                creeVide(*p.def, copie);
                {
                    platform::db::Database cible(copie);
                    cible.inWriteTransaction([&] { schema::copyRows(lecture.base(p.path), cible); });
                    cible.close();
                }
                platform::db::Database::release(copie);
                entrees.push_back({kDonnees + QStringLiteral("Fichiers/") + p.def->fileName, copie});
            }
        }
        for (const Entree& e : entrees) {
            QString source = e.source;
            if (e.source.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) && !e.source.startsWith(copies.path())) {
                const QString copie = copies.filePath(QString::number(k++));
                if (platform::db::copyDatabaseFile(e.source, copie)) source = copie;
            }
            ajoute(z, e.nom, source);
        }
        if (zip_close(z) != 0)
            throw Erreur(QStringLiteral("Impossible d'écrire la sauvegarde « %1 » : %2.")
                             .arg(platform::fs::windowsPath(final), zipErreur(z)));
        z = nullptr;
    } catch (...) {
        if (z) zip_discard(z);
        QFile::remove(partiel);
        throw;
    }
    // Named only once whole, and on the disk.
    bool surDisque = false;
    if (QFile f(partiel); f.open(QIODevice::ReadOnly)) surDisque = ::fsync(f.handle()) == 0;
    if (!surDisque ||
        std::rename(QFile::encodeName(partiel).constData(), QFile::encodeName(final).constData()) != 0) {
        QFile::remove(partiel);
        throw Erreur(
            QStringLiteral("Impossible de nommer la sauvegarde « %1 ».").arg(platform::fs::windowsPath(final)));
    }
    return final;
}

}  // namespace

QString sauvegarde(const Dossiers& dossiers, const QString& dossierCible, const QDateTime& quand) {
    return conclut(QStringLiteral("La sauvegarde n'a pas été faite."),
                   [&] { return sauvegardeDans(dossiers, dossierCible, quand); });
}

QString derniereArchive(const QString& dossier) {
    const QDir d(natif(dossier));
    const QStringList noms = d.entryList({QStringLiteral("Molvex *.zip")}, QDir::Files, QDir::Name);
    return noms.isEmpty() ? QString() : d.filePath(noms.last());
}

std::vector<platform::fs::PresenceRecord> programmesOuverts(const Dossiers& dossiers, int attenteMs) {
    const QString poste = QSysInfo::machineHostName();
    QElapsedTimer attente;
    attente.start();
    for (;;) {
        auto presents = platform::fs::presentPrograms(dossiers.donnees);
        // This restore's own presence is not a program working on the data.
        const qint64 moi = QCoreApplication::applicationPid();
        presents.erase(std::remove_if(presents.begin(), presents.end(),
                                      [&](const auto& p) { return p.workstation == poste && p.process == moi; }),
                       presents.end());
        const bool molvexQuiFinit = std::any_of(presents.begin(), presents.end(), [&](const auto& p) {
            return p.workstation == poste && p.program == QLatin1String("Molvex");
        });
        if (!molvexQuiFinit || attente.elapsed() >= attenteMs) {
            // On a server, every other connection to the practice's database is a program at work on it.
            if (dossiers.serveur)
                for (const platform::db::ServerSession& autre : platform::db::otherSessions(*dossiers.serveur))
                    presents.push_back({autre.workstation, autre.program, autre.process,
                                        autre.since.isValid() ? autre.since : QDateTime::currentDateTime()});
            return presents;
        }
        QThread::msleep(200);
    }
}

QString avertissementProgrammesOuverts(const std::vector<platform::fs::PresenceRecord>& programmes) {
    QStringList lignes;
    for (const auto& p : programmes)
        lignes << QStringLiteral("  - %1 sur le poste « %2 » (%3ouvert depuis le %4)")
                      .arg(p.program, p.workstation)
                      .arg(p.process ? QStringLiteral("processus %1, ").arg(p.process) : QString())
                      .arg(QLocale().toString(p.since, QStringLiteral("dd/MM/yyyy à HH:mm")));
    return QStringLiteral(
               "Des programmes du cabinet travaillent en ce moment sur ces données :\n%1\n\n"
               "La restauration remplacerait leurs bases sous eux : tout ce qu'ils enregistreraient "
               "ensuite serait perdu ou mélangé à la sauvegarde. Fermez-les sur chaque poste, puis "
               "relancez la restauration.")
        .arg(lignes.join(QLatin1Char('\n')));
}

int restaure(const QString& archive, const Dossiers& cibles) {
    return conclut(QStringLiteral("Rien n'a été restauré."), [&] {
        const std::vector<schema::PlannedDatabase> serveur = basesDuServeur(cibles);
        QHash<QString, schema::PlannedDatabase> parNom;
        for (const auto& p : serveur) parNom.insert((kDonnees + QStringLiteral("Fichiers/") + p.def->fileName).toLower(), p);
        const QTemporaryDir charge;
        if (!serveur.empty() && !charge.isValid())
            throw Erreur(QStringLiteral("Impossible de créer un dossier temporaire pour la restauration."));
        // The server's part, once every file of the archive is checked and before the files' swap: every
        // table's rows replaced in one transaction, checked against the archive's before it commits.
        const auto surLeServeur = [&](const std::vector<std::pair<QString, QString>>& bases) {
            if (bases.empty()) return;
            QStringList chemins;
            for (const auto& [nom, fichier] : bases) {
                const schema::PlannedDatabase& p = parNom[nom.toLower()];
                if (!platform::db::Database::exists(p.path)) creeVide(*p.def, p.path);
                chemins << p.path;
            }
            platform::db::UnitOfWork u(chemins);
            for (const auto& [nom, fichier] : bases) {
                const schema::PlannedDatabase& p = parNom[nom.toLower()];
                platform::db::Database source(fichier);
                schema::copyRows(source, u.base(p.path), true);
                const QString difference =
                    schema::firstDifference(schema::fingerprints(source), schema::fingerprints(u.base(p.path)));
                if (!difference.isEmpty())
                    throw Erreur(QStringLiteral("La base « %1 » ne s'est pas chargée telle quelle sur le serveur : %2.")
                                     .arg(p.def->fileName, difference));
                source.close();
                platform::db::Database::release(fichier);
            }
            u.commit();
        };
        return depose(archive,
                      {natif(cibles.donnees), natif(cibles.programme + QStringLiteral("\\Fichiers")),
                       platform::fs::SwapLock::SharedFolder, [&](const QString& nom) -> QString {
                           if (nom.startsWith(kDonnees + platform::fs::presenceFolderName() + QLatin1Char('/')))
                               return QString();  // presences belong to the programs running now
                           if (nom.startsWith(kDonnees)) return sous(cibles.donnees, nom.mid(kDonnees.size()));
                           if (nom.startsWith(kPoste))
                               return sous(cibles.programme + QStringLiteral("\\Fichiers"), nom.mid(kPoste.size()));
                           return QString();  // the note stays in the archive
                       },
                       charge.path(), [&](const QString& nom) { return parNom.contains(nom.toLower()); },
                       surLeServeur});
    });
}

int extrait(const QString& archive, const QString& dossier) {
    return conclut(QStringLiteral("Rien n'a été déposé dans « %1 ».").arg(dossier), [&] {
        QDir().mkpath(natif(dossier));
        // A folder of this workstation that only this program writes: no lock to share.
        return depose(archive, {natif(dossier), QString(), platform::fs::SwapLock::None,
                                [&](const QString& nom) { return sous(dossier, nom); }});
    });
}

}  // namespace sauvegarde
