/*
 * Judges a zip package by what its directory claims, then by what its files really unpack to, and
 * words a refusal in French. examinePaquet drives it: the entry count is held to its cap first,
 * then the sizes and compression ratios, and the contents are decompressed only once these pass.
 * The two cap checks return the first cap passed, or nothing, and need no open archive, so they
 * work on any list of sizes. texteDepassement turns such a result into a sentence, using the
 * caller's words for the package.
 */
#include "apps/backup/Plafonds.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <zip.h>

#include <algorithm>

namespace sauvegarde {

namespace {

QString nombre(quint64 n) { return QLocale(QLocale::French).toString(static_cast<qulonglong>(n)); }

// A size in the unit that reads best: "3 Go", "655 Mo", "0,4 Mo", "12 Ko".
QString taille(quint64 octets) {
    const QLocale fr(QLocale::French);
    // The shifts drop the remainder, so each unit starts well above 1 to keep the figure telling:
    // 12.9 Go reads "12 Go", while 200 Ko falls in the decimal branch and reads "0,2 Mo".
    if (octets >= (10ull << 30)) return nombre(octets >> 30) + QStringLiteral(" Go");
    if (octets >= (10ull << 20)) return nombre(octets >> 20) + QStringLiteral(" Mo");
    if (octets >= (100ull << 10)) return fr.toString(double(octets) / (1 << 20), 'f', 1) + QStringLiteral(" Mo");
    return nombre(octets >> 10) + QStringLiteral(" Ko");
}

}  // namespace

std::optional<Depassement> depassementNombre(const Plafonds& p, qint64 n) {
    // The cap itself is allowed: with 2000 entries at most, 2000 pass and 2001 do not.
    if (n <= p.entrees) return std::nullopt;
    Depassement d;
    d.plafond = Depassement::Plafond::Entrees;
    d.valeur = static_cast<quint64>(n);
    d.limite = static_cast<quint64>(p.entrees);
    return d;
}

std::optional<Depassement> depassementTailles(const Plafonds& p, const std::vector<FichierPaquet>& fichiers,
                                              quint64 taillePaquet) {
    quint64 total = 0;
    for (const FichierPaquet& f : fichiers) {
        // Whole-number division: 20 Mo from 100 Ko gives 204, past a cap of 200. The max avoids
        // dividing by zero when the directory gives a compressed size of 0.
        if (f.taille > p.tailleSurveillee && f.taille / std::max<quint64>(f.compresse, 1) > p.rapport) {
            Depassement d;
            d.plafond = Depassement::Plafond::RapportFichier;
            d.valeur = f.taille;
            d.compresse = f.compresse;
            d.fichier = f.nom;
            return d;
        }
        total += f.taille;
    }
    Depassement d;
    d.valeur = total;
    if (total > p.total) {
        d.plafond = Depassement::Plafond::Total;
        d.limite = p.total;
        return d;
    }
    // Measured against the package's size on disk, so many files that each stay under the watched
    // size are still caught together: 100 Mo from a 900 Ko package gives 113, past 100.
    if (total > p.totalSurveille && total / std::max<quint64>(taillePaquet, 1) > p.rapportTotal) {
        d.plafond = Depassement::Plafond::RapportTotal;
        d.compresse = taillePaquet;
        return d;
    }
    return std::nullopt;
}

QString texteDepassement(const Depassement& d, const Designation& qui) {
    switch (d.plafond) {
        case Depassement::Plafond::Entrees:
            // "qu'" is elided here, so `aucun` must begin with a vowel.
            return QStringLiteral("%1 contient %2 fichiers, plus qu'%3 n'en a (%4 au plus)")
                .arg(qui.sujet, nombre(d.valeur), qui.aucun, nombre(d.limite));
        case Depassement::Plafond::Total:
            return QStringLiteral("%1 se décompresserait en %2, plus qu'%3 n'en a (%4 au plus)")
                .arg(qui.sujet, taille(d.valeur), qui.aucun, taille(d.limite));
        case Depassement::Plafond::RapportFichier:
            // One arg() call fills all the places at once, so a "%1" inside the file's name stays
            // as it is.
            return QStringLiteral("%1 contient un fichier anormalement comprimé (« %2 » : %3 pour %4 %5)")
                .arg(qui.sujet, d.fichier, taille(d.valeur), taille(d.compresse), qui.dans);
        case Depassement::Plafond::RapportTotal:
            return QStringLiteral("%1 est anormalement comprimé%2 (%3 de fichiers pour %4 %5)")
                .arg(qui.sujet, qui.feminin ? QStringLiteral("e") : QString(), taille(d.valeur), taille(d.compresse),
                     qui.de);
    }
    return QString();
}

ExamenPaquet examinePaquet(const QString& fichier, const Plafonds& p) {
    ExamenPaquet examen;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(fichier).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) {
        examen.etat = ExamenPaquet::Etat::PasUnPaquet;
        return examen;
    }
    // Every exit after the opening goes through here, which closes the archive without writing;
    // set `depassement` or `fichier` before calling it.
    const auto fin = [&](ExamenPaquet::Etat etat) {
        zip_discard(z);
        examen.etat = etat;
        return examen;
    };
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // Comes before the reserve, so the cap also bounds the memory taken for the list.
    if ((examen.depassement = depassementNombre(p, n))) return fin(ExamenPaquet::Etat::Depasse);
    std::vector<FichierPaquet> fichiers;
    fichiers.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks in `valid` the fields it could fill; the checks below can't do without the
        // name or either size.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_NAME))
            return fin(ExamenPaquet::Etat::Endommage);
        fichiers.push_back({QString::fromUtf8(st.name), st.size, st.comp_size});
        if (fichiers.back().nom == QLatin1String("[Content_Types].xml")) examen.document = true;
    }
    const quint64 taillePaquet = static_cast<quint64>(std::max<qint64>(QFileInfo(fichier).size(), 0));
    if ((examen.depassement = depassementTailles(p, fichiers, taillePaquet))) return fin(ExamenPaquet::Etat::Depasse);
    // Each file read through, never past one byte more than its directory gives.
    static thread_local char tampon[65536];
    for (zip_int64_t i = 0; i < n; ++i) {
        const FichierPaquet& f = fichiers[static_cast<size_t>(i)];
        zip_file_t* lu = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!lu) return fin(ExamenPaquet::Etat::Endommage);
        quint64 octets = 0;
        for (;;) {
            // `octets` never exceeds `f.taille` here, so the subtraction can't wrap. For a 10-byte
            // file, 11 are asked for, then 1: that last read returns 0 at a true end, or the extra
            // byte that proves the directory wrong.
            const quint64 voulu = std::min<quint64>(sizeof tampon, f.taille - octets + 1);
            const zip_int64_t k = zip_fread(lu, tampon, voulu);
            // libzip compares the checksum on reaching the end of the data, so a mismatch shows up
            // as a failed read.
            if (k < 0) {
                zip_fclose(lu);
                return fin(ExamenPaquet::Etat::Endommage);
            }
            if (k == 0) break;
            octets += static_cast<quint64>(k);
            if (octets > f.taille) {
                zip_fclose(lu);
                examen.fichier = f.nom;
                return fin(ExamenPaquet::Etat::PlusGrandQuAnnonce);
            }
        }
        zip_fclose(lu);
    }
    return fin(ExamenPaquet::Etat::Sain);
}

}  // namespace sauvegarde
