/*
 * Copies practitioner 1's rows to another practitioner, in the act catalogue and in the six chart
 * tables. Both copies turn the code into a number, refuse 1 and anything not positive, and leave
 * out rows whose code or material the target already has, so a repeated call adds no second copy.
 * The catalogue rows pass through memory because one field is reworked, while the chart rows are
 * copied inside the database by insert-select. Each copy works in one write transaction, committed
 * at its end.
 */
#include "common/passerelles/CopieCatalogue.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"

#include <vector>

namespace common {

using platform::Variant;
using platform::db::Database;

void CopieFichierActes(const QString& codePraticien) {
    Database db(Bases::Fisoin());
    CopieFichierActes(db, codePraticien);
}

void CopieFichierActes(Database& db, const QString& codePraticien) {
    const auto n = Variant(codePraticien.trimmed()).tryLong();
    if (!n || *n == 1 || *n <= 0) return;
    Database::WriteTransaction t(db);
    // The rows are collected first and inserted once the read is over, since both statements work
    // on the same table.
    std::vector<platform::db::Params> lignes;
    db.forEachRow(
        QStringLiteral("select code, Libelle, codess, quantite, Montant, famindex, Matiere, nl, complet, "
                       "complet2 from fisoinparprat where clng(numeroPraticien) = 1 and code not in "
                       "(select code from fisoinparprat where clng(numeroPraticien) = ?)"),
        {Variant(*n)}, [&](const platform::db::Row& r) {
            // Columns 8 and 9 are complet and complet2. When complet is an empty text, but not
            // null, the copy gets a single blank in complet2; otherwise complet2 is carried over
            // unchanged.
            const bool completVide = !r.isNull(8) && r.text(8).isEmpty();
            lignes.push_back({Variant(*n), r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5),
                              r.value(6), r.value(7), completVide ? Variant(QStringLiteral(" ")) : r.value(9)});
        });
    if (!lignes.empty())
        db.executeMany(
            QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, codess, quantite, Montant, "
                           "famindex, Matiere, nl, complet2, complet) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
            lignes);
    t.commit();
}

void CopieReglesPlanBouche(Database& db, const QString& codePraticien) {
    const QString code = codePraticien.trimmed();
    const auto n = Variant(code).tryLong();
    if (!n || *n == 1 || *n <= 0) return;
    Database::WriteTransaction t(db);
    for (const char* table : {"Actes", "ActeInitialisation", "ActeTraitement"}) {
        const QString nom = QString::fromUtf8(table);
        // The table name cannot be a bound parameter, so it comes from the fixed list. The code is
        // bound twice: as text for the stored NumPrat ("02") and as a number for the comparison
        // (2).
        db.execute(QStringLiteral("insert into %1 (code, NumPrat, TypeActe, couleur) select code, ?, TypeActe, couleur "
                                  "from %1 where clng(NumPrat) = 1 and code not in (select code from %1 where "
                                  "clng(NumPrat) = ?)")
                       .arg(nom),
                   {Variant(code), Variant(*n)});
    }
    for (const char* table : {"Matières", "MatièresInitialisation", "MatièresTraitement"}) {
        const QString nom = QString::fromUtf8(table);
        db.execute(QStringLiteral("insert into %1 (Matières, MatièresEntières, NumPrat, couleur) select Matières, "
                                  "MatièresEntières, ?, couleur from %1 where clng(NumPrat) = 1 and Matières not in "
                                  "(select Matières from %1 where clng(NumPrat) = ?)")
                       .arg(nom),
                   {Variant(code), Variant(*n)});
    }
    t.commit();
}

}  // namespace common
