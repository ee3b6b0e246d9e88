/*
 * Hands out increasing numbers from a counter row kept for each IdNat and Nature pair. Reading the
 * row, computing the number and storing it happen inside one write transaction, and a database
 * failure is traced and turned into an empty result.
 */
#include "claims/socle/NumerotationService.h"

#include "claims/socle/TeletransPraticien.h"
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteCheck.h"

#include <algorithm>

namespace claims {

using platform::Variant;
using platform::db::Database;

std::optional<long long> NumeroteServiceFSE(const QString& idNat, const QString& nature, long long auMoins) {
    try {
        Database db(common::Bases::FSE());
        long long numero = 0;
        db.inWriteTransaction([&] {
            // The counter, read and increased in the one transaction, shown nowhere in between.
            const platform::db::WriteWithoutComparison sansComparaisonCompteur(
                platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("CompteursService")});
            const Variant dernier =
                db.scalar(QStringLiteral("select Dernier from CompteursService where IdNat = ? and Nature = ?"),
                          {idNat, nature});
            // A pair with no counter yet starts at 1, and auMoins can only raise the result: with
            // a stored 12 and auMoins 500 it gives 500, with a stored 700 it gives 701. The raised
            // value is what gets stored, so later draws go on from it.
            numero = std::max<long long>(auMoins, dernier.isNull() ? 1 : dernier.toLong() + 1);
            if (dernier.isNull())
                db.execute(QStringLiteral("insert into CompteursService (IdNat, Nature, Dernier) values (?, ?, ?)"),
                           {idNat, nature, numero});
            else
                db.execute(QStringLiteral("update CompteursService set Dernier = ? where IdNat = ? and Nature = ?"),
                           {numero, idNat, nature});
        });
        // Reached only once the transaction has returned without a DbError, so a number that could
        // not be recorded is not handed out.
        return numero;
    } catch (const platform::db::DbError& e) {
        TraceTeletrans(QStringLiteral("NumeroteServiceFSE"),
                       QStringLiteral("numérotation %1 impossible : %2").arg(nature, e.description()));
        return std::nullopt;
    }
}

}  // namespace claims
