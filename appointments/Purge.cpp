/*
 * Moves a practitioner's old appointments from the book to a new archive file, and reads the dates
 * typed in the dialogs. The archive starts as a copy of an empty-book template, gets its chair
 * column if it lacks one, then receives the rows in the same unit of work that deletes them from
 * the book.
 */
#include "appointments/Purge.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"

namespace appointments {

namespace Bases = common::Bases;

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;

namespace carnet {

// The length test turns away short forms such as "1/2/2026"; a ten-character text that is no real
// day, such as "31/02/2026", also gives an invalid date.
QDate LitDateSaisie(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.size() != 10) return QDate();
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// The limit day itself stays in the book: for 31/12/2025 the bound is "20251231", so "20251230" is
// moved and "20251231" is not. Returns the number of rows moved; at 0 the archive remains, with no
// appointment added.
int EnregistrePurge(const QDate& jusquau, const QString& numPraticien, const QString& archive) {
    const QString modele = Bases::ZeroRDV();
    if (!platform::fs::fileExists(modele)) throw DbError::make(DbError::FileNotFound, modele);
    Database::release(archive);
    if (!platform::fs::copyFile(modele, archive, false))
        throw DbError(DbError::InvalidPath, QStringLiteral("Impossible de créer le fichier « %1 ».").arg(archive));
    // The try begins after the copy, so a missing template or a failed copy removes nothing at the
    // archive path.
    try {
        {
            // Archives made from an older template get the chair column before the unit, which
            // cannot change a table.
            Database a(archive);
            a.addFieldIfMissing(QStringLiteral("RDV"),
                                platform::db::FieldDef(QStringLiteral("Fauteuil"), platform::db::JetType::Integer));
            a.close();
        }
        // Shared by the select and the insert, so both keep the same order. RefRDV must stay
        // first, as the delete takes its key from there, and the 14 names must match the 14
        // placeholders.
        static const QString champs = QStringLiteral(
            "RefRDV, Nom, Prenom, Telephone, Description, NumPatient, Date1, HeureDebut, HeureFin, NumPraticien, "
            "Professionnel, Present, Fauteuil, DateInv");
        const Variant praticien(numPraticien.trimmed().toLongLong());
        const QString borne = jusquau.toString(QStringLiteral("yyyyMMdd"));
        platform::db::UnitOfWork u({Bases::CarnetRDV(), archive});
        Database& carnet = u.base(Bases::CarnetRDV());
        Database& arch = u.base(archive);
        // Rows are held in memory and deleted by key, so the delete touches exactly those copied,
        // not whatever meets the condition by then.
        std::vector<platform::db::Params> lignes;
        carnet.forEachRow(QStringLiteral("select ") + champs +
                              QStringLiteral(" from RDV where clng(NumPraticien) = ? and DateInv < ? order by RefRDV"),
                          {praticien, borne}, [&](const platform::db::Row& r) {
                              platform::db::Params p;
                              for (int k = 0; k < r.columnCount(); ++k) p.push_back(r.value(k));
                              lignes.push_back(std::move(p));
                          });
        if (!lignes.empty()) {
            arch.executeMany(QStringLiteral("insert into RDV (") + champs +
                                 QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             lignes);
            std::vector<platform::db::Params> cles;
            for (const auto& l : lignes) cles.push_back({l.front()});
            // The appointments copied to the archive, by their counter keys (AUTOINCREMENT), never handed out again.
            const platform::db::WriteWithoutComparison sansComparaisonParCompteur(
                platform::db::NoComparisonNeeded::CounterKey, {QStringLiteral("RDV")});
            carnet.executeMany(QStringLiteral("delete from RDV where RefRDV = ?"), cles);
        }
        u.commit();
        Database::release(archive);
        return int(lignes.size());
    } catch (...) {
        // The new archive goes: nothing was moved.
        Database::release(archive);
        platform::fs::removeFile(archive);
        throw;
    }
}

}  // namespace carnet

}  // namespace appointments
