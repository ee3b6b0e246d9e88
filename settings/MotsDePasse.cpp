/*
 * Reads and replaces the password columns of the shared database, and keeps the statistics scope
 * file in step with its row. lit() is the common reader: LitMotDePasse calls it on a connection of
 * its own, EnregistreMotsDePasse calls it within its write transaction. The save keeps a fixed
 * order: check and update each accepted column, write the scope file, then commit, with the file
 * restored if the commit throws.
 */
#include "settings/MotsDePasse.h"

#include "common/donnees/Bases.h"
#include "common/donnees/MotDePasse.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace settings {

namespace Bases = common::Bases;
using common::EtatChemins;

using platform::Variant;
using platform::db::Database;

namespace {

// An empty result means no row, which is not the same as a row holding a null value. forEachRow
// goes on through the rows, hence the test that keeps the first. code plays no part for Logiciel.
std::optional<Variant> lit(Database& db, ColonneMotDePasse colonne, const QString& code) {
    std::optional<Variant> v;
    if (colonne == ColonneMotDePasse::Logiciel) {
        db.forEachRow(QStringLiteral("select PasGene from Cabinet"), {}, [&](const platform::db::Row& r) {
            if (!v) v = r.value(0);
        });
    } else {
        // A column name cannot be a bound parameter, so each column has its full query and only
        // the code is bound.
        const QString sql = colonne == ColonneMotDePasse::Praticien
                                ? QStringLiteral("select PasPrat from Praticien where codeprat = ?")
                                : QStringLiteral("select PasPratStat from Praticien where codeprat = ?");
        db.forEachRow(sql, {Variant(code)}, [&](const platform::db::Row& r) {
            if (!v) v = r.value(0);
        });
    }
    return v;
}

// Record 1's first two bytes; false when the file cannot be written.
bool ecritPortee(const QString& chemin, int portee) {
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // ReadWrite creates a missing file but does not truncate an existing one, so the bytes after
    // the first two stay as they were.
    if (!f.open(QIODevice::ReadWrite)) return false;
    // Low byte first: a scope of 1 gives the bytes 01 00.
    const char octets[2] = {static_cast<char>(portee & 0xFF), static_cast<char>((portee >> 8) & 0xFF)};
    return f.seek(0) && f.write(octets, 2) == 2 && f.flush();
}

}  // namespace

QString FichierPorteeStatistiques(const QString& codePraticien) {
    return EtatChemins.CheminFichiers + QStringLiteral("\\FiOrMp.") + codePraticien.left(2);
}

QStringList LitCodesMotsDePasse() {
    QStringList codes;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select codeprat from Praticien"), {},
                  [&](const platform::db::Row& r) { codes << r.text(0); });
    return codes;
}

std::optional<Variant> LitMotDePasse(ColonneMotDePasse colonne, const QString& codePraticien) {
    Database db(Bases::Param());
    return lit(db, colonne, codePraticien);
}

ResultatMotsDePasse EnregistreMotsDePasse(const ChangementMotsDePasse& c) {
    // With no accepted column the save succeeds without opening the database.
    if (!c.praticien && !c.statistiques && !c.logiciel) return ResultatMotsDePasse::Enregistre;
    Database db(Bases::Param());
    Database::WriteTransaction t(db);
    struct Colonne {
        ColonneMotDePasse quoi;
        const std::optional<NouveauMotDePasse>& valeur;
        const char* sql;
    };
    // valeur refers into c, so this table must not outlive the call. The Cabinet statement has one
    // placeholder and the others two, hence the two forms of execute below.
    const Colonne colonnes[] = {
        {ColonneMotDePasse::Praticien, c.praticien, "update Praticien set PasPrat = ? where codeprat = ?"},
        {ColonneMotDePasse::Statistiques, c.statistiques, "update Praticien set PasPratStat = ? where codeprat = ?"},
        {ColonneMotDePasse::Logiciel, c.logiciel, "update Cabinet set PasGene = ?"},
    };
    // A password replaced once the old one is checked: a secret, never shown.
    const platform::db::WriteWithoutComparison sansComparaisonSecret(
        platform::db::NoComparisonNeeded::NotShown, {QStringLiteral("Cabinet"), QStringLiteral("Praticien")});
    for (const Colonne& col : colonnes) {
        if (!col.valeur) continue;
        const std::optional<Variant> stocke = lit(db, col.quoi, c.codePraticien);
        if (!stocke) return ResultatMotsDePasse::PraticienAbsent;
        // A return here may follow the update of an earlier column. The commit is not reached, so
        // one refused password drops them all.
        if (!common::VerifieMotDePasse(col.valeur->ancien, *stocke)) return ResultatMotsDePasse::AncienRefuse;
        const QString empreinte = common::EmpreinteMotDePasse(col.valeur->nouveau);
        if (col.quoi == ColonneMotDePasse::Logiciel)
            db.execute(QString::fromUtf8(col.sql), {Variant(empreinte)});
        else
            db.execute(QString::fromUtf8(col.sql), {Variant(empreinte), Variant(c.codePraticien)});
    }
    // The scope file with its row, put back as it was when the rows are not kept.
    const QString chemin = platform::fs::nativePath(FichierPorteeStatistiques(c.codePraticien));
    // Stays empty when the old file could not be opened; the catch block then removes the file
    // instead of restoring bytes.
    std::optional<QByteArray> avant;
    if (c.statistiques) {
        QFile ancien(chemin);
        if (ancien.open(QIODevice::ReadOnly)) avant = ancien.readAll();
        // Comes before the commit because a file failure can still abandon the rows here;
        // committed rows could not be taken back.
        if (!ecritPortee(chemin, c.portee)) return ResultatMotsDePasse::FichierNonEcrit;
    }
    try {
        t.commit();
    } catch (...) {
        // Rolled back: the scope file goes back to what it was (or away), then the error goes on.
        if (c.statistiques) {
            if (avant) {
                QFile f(chemin);
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(*avant);
            } else {
                QFile::remove(chemin);
            }
        }
        throw;
    }
    return ResultatMotsDePasse::Enregistre;
}

}  // namespace settings
