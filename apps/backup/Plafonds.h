#pragma once
// The caps a zip package is held to before anything of it is used: a backup archive, and every package
// inside one (the Word documents the practice received and those written for its patients). A package may
// hold so many files, so many bytes once unpacked, and compress so much, and no more: past a cap it is no
// file of a practice, whatever its name says. The caps are read from the package's directory; the bytes of
// its files are then counted as they are read, so that a directory that lies stops the reading at the
// size it gave, and no package is ever unpacked to disk to be measured.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace sauvegarde {

struct Plafonds {
    qint64 entrees;            // files at most
    quint64 total;             // bytes of all its files at most
    quint64 tailleSurveillee;  // a file larger than this...
    quint64 rapport;           // ...weighs at most this many times its compressed size
    quint64 totalSurveille;    // all its files, past this many bytes...
    quint64 rapportTotal;      // ...weigh at most this many times the package
};

// A backup: more files or bytes than any practice holds. A practice's databases and documents compress a
// few times, not hundreds.
inline constexpr Plafonds kPlafondsSauvegarde{500000, 256ull << 30, 16ull << 20, 200, 64ull << 20, 100};
// A Word document: a few dozen parts, a few hundred with its pictures, some megabytes; compressed as the
// backup's files are.
inline constexpr Plafonds kPlafondsDocument{2000, 256ull << 20, 16ull << 20, 200, 64ull << 20, 100};

// A cap that a package passes.
struct Depassement {
    enum class Plafond { Entrees, Total, RapportFichier, RapportTotal };
    Plafond plafond = Plafond::Entrees;
    quint64 valeur = 0;     // files, bytes, or bytes of the file (RapportFichier)
    quint64 limite = 0;     // Entrees, Total: the cap
    quint64 compresse = 0;  // RapportFichier: the file's compressed size; RapportTotal: the package's size
    QString fichier;        // RapportFichier: the file
};

// A file of a package as its directory gives it.
struct FichierPaquet {
    QString nom;
    quint64 taille = 0, compresse = 0;
};

// The caps a package of `nombre` files passes: the count, then each file, then the whole.
std::optional<Depassement> depassementNombre(const Plafonds& p, qint64 nombre);
std::optional<Depassement> depassementTailles(const Plafonds& p, const std::vector<FichierPaquet>& fichiers,
                                              quint64 taillePaquet);

// How the messages name a package: "La sauvegarde « … »" (feminine, "aucun cabinet", "dans l'archive",
// "d'archive"), "Le document « … » de la sauvegarde « … »"...
struct Designation {
    QString sujet;
    bool feminin = false;
    QString aucun;
    QString dans;
    QString de;
};
// "La sauvegarde « … » contient 600 000 fichiers, plus qu'aucun cabinet n'en a (500 000 au plus)".
QString texteDepassement(const Depassement& d, const Designation& qui);

// A package inside a backup, once written beside its target, held to its caps.
struct ExamenPaquet {
    enum class Etat {
        Sain,
        PasUnPaquet,         // no zip package (a letter that is damaged, or no Word document at all)
        Endommage,           // a file of it cannot be read whole (a checksum that does not match...)
        Depasse,             // past a cap: `depassement`
        PlusGrandQuAnnonce,  // a file longer than its directory says: `fichier`
    };
    Etat etat = Etat::Sain;
    std::optional<Depassement> depassement;
    QString fichier;
    bool document = false;  // holds the list of contents of a Word package ("[Content_Types].xml")
};
// Reads the package's directory, holds it to the caps, then reads every file of it through, counting its
// bytes; nothing is written.
ExamenPaquet examinePaquet(const QString& fichier, const Plafonds& p);

}  // namespace sauvegarde
