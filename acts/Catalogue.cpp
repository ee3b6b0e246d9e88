/*
 * Reads, checks, writes and deletes the rows of fisoinparprat, the table that holds the act codes
 * of each practitioner. Rows are selected by the number that NumeroPraticien gives for a
 * practitioner's code. The reads share one column list and one row mapper. A save passes through
 * VerifieFicheCatalogue before it opens a write transaction, and an add can be spread over the
 * practitioners listed in a second database. The functions open their own Database, so nothing is
 * kept between calls.
 */
#include "acts/Catalogue.h"

#include "common/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <algorithm>

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The order is a contract with ligne(), which reads these columns by position: a column inserted
// in the middle would shift the later ones into the wrong fields.
const QString kChamps = QStringLiteral("code, Libelle, complet2, codess, quantite, Montant, famindex, Matiere");

LigneCatalogue ligne(const platform::db::Row& r) {
    LigneCatalogue l;
    l.code = r.text(0);
    l.Libelle = r.text(1);
    l.complet2 = r.text(2);
    l.codess = r.text(3);
    l.quantite = r.text(4);
    l.Montant = r.value(5);
    l.famindex = r.text(6);
    l.Matiere = r.text(7);
    return l;
}

std::vector<LigneCatalogue> lit(const QString& sql, const platform::db::Params& p) {
    std::vector<LigneCatalogue> lignes;
    Database db(Bases::Fisoin());
    db.forEachRow(sql, p, [&](const platform::db::Row& r) { lignes.push_back(ligne(r)); });
    return lignes;
}

// Runs on the caller's connection, so that EnregistreCodeCatalogue can test other practitioners
// inside its own transaction.
bool existe(Database& db, long long prat, const QString& code) {
    return db.scalar(QStringLiteral("select count(*) from fisoinparprat where clng(numeroPraticien) = ? and code = ?"),
                     {Variant(prat), Variant(code)})
               .toLong() > 0;
}

Variant texteOuNull(const QString& t) { return t.trimmed().isEmpty() ? Variant() : Variant(t); }

}  // namespace

std::vector<LigneCatalogue> LitCatalogue(const QString& codePraticien, const std::optional<QString>& prefixe) {
    const Variant prat(NumeroPraticien(codePraticien));
    if (!prefixe)
        return lit(QStringLiteral("select ") + kChamps +
                       QStringLiteral(" from fisoinparprat where clng(numeroPraticien) = ? order by code"),
                   {prat});
    // Distinct folds only rows equal in all eight columns: two rows with the same code but
    // different amounts both come back. A prefix that is present but empty still takes this path.
    return lit(QStringLiteral("select distinct ") + kChamps +
                   QStringLiteral(" from fisoinparprat where clng(numeroPraticien) = ? and code like ? order by code"),
               {prat, Variant(MotifPrefixe(*prefixe))});
}

std::vector<LigneCatalogue> LitFamilleCatalogue(const QString& codePraticien, int famindex) {
    return lit(QStringLiteral("select ") + kChamps +
                   QStringLiteral(" from fisoinparprat where clng(numeroPraticien) = ? and famindex = ? order by code"),
               {Variant(NumeroPraticien(codePraticien)), Variant(famindex)});
}

// The checks that need no database come first, and the first failure gives the result. Enregistree
// here means only that the record may be written.
EcritureCatalogue VerifieFicheCatalogue(const QString& codePraticien, const FicheCatalogue& fiche,
                                        const QString& codeModifie) {
    if (fiche.code.trimmed().isEmpty()) return EcritureCatalogue::CodeVide;
    if (fiche.code.size() > kLongueurCodeCatalogue) return EcritureCatalogue::CodeTropLong;
    if (fiche.Libelle.size() > kLongueurLibelleCatalogue) return EcritureCatalogue::LibelleTropLong;
    // A change that keeps its code (case aside) is no duplicate of itself.
    const bool memeCode =
        !codeModifie.isEmpty() && fiche.code.trimmed().compare(codeModifie.trimmed(), Qt::CaseInsensitive) == 0;
    // With codeModifie "ab1", a new code "AB1" skips the lookup, while "AB2" is looked up, for
    // this practitioner only.
    if (!memeCode) {
        Database db(Bases::Fisoin());
        if (existe(db, NumeroPraticien(codePraticien), fiche.code)) return EcritureCatalogue::CodeExistant;
    }
    return EcritureCatalogue::Enregistree;
}

QStringList LitCodesPraticiens() {
    QStringList codes;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select distinct codeprat from Praticien order by codeprat"), {},
                  [&](const platform::db::Row& r) {
                      const QString c = r.text(0).trimmed();
                      // Distinct works on the stored text, before this trim: "01" and "01 " may
                      // arrive as two rows, and contains() keeps one.
                      if (!c.isEmpty() && !codes.contains(c)) codes << c;
                  });
    return codes;
}

// A non-empty codeModifie makes this a change: one update, for this practitioner alone, with tous
// ignored. Otherwise it is an add, for this practitioner or, with tous, for the others as well.
EcritureCatalogue EnregistreCodeCatalogue(const QString& codePraticien, const FicheCatalogue& fiche, bool tous,
                                          const QString& codeModifie) {
    const EcritureCatalogue verif = VerifieFicheCatalogue(codePraticien, fiche, codeModifie);
    if (verif != EcritureCatalogue::Enregistree) return verif;
    const long long prat = NumeroPraticien(codePraticien);
    const Variant complet2(fiche.complet2.isEmpty() ? QStringLiteral(" ") : fiche.complet2);
    const Variant montant = texteOuNull(fiche.Montant);
    Database db(Bases::Fisoin());
    if (!codeModifie.isEmpty()) {
        Database::WriteTransaction t(db);
        // The row is found by its old code, since this same update may replace it.
        db.execute(
            QStringLiteral("update fisoinparprat set code = ?, Libelle = ?, complet2 = ?, codess = ?, "
                           "quantite = ?, Montant = ?, famindex = ?, Matiere = ? "
                           "where clng(numeroPraticien) = ? and code = ?"),
            {Variant(fiche.code), Variant(fiche.Libelle), complet2, Variant(fiche.codess), Variant(fiche.quantite),
             montant, Variant(fiche.famindex), Variant(fiche.Matiere), Variant(prat), Variant(codeModifie)});
        t.commit();
        return EcritureCatalogue::Enregistree;
    }
    // The requesting practitioner comes first, whatever the number; others need a number above 0
    // and are added once. With prat 3 and codes giving 3, 0, 5 and 5, the list is 3, 5.
    std::vector<long long> praticiens{prat};
    if (tous)
        for (const QString& c : LitCodesPraticiens()) {
            const long long n = NumeroPraticien(c);
            if (n > 0 && std::find(praticiens.begin(), praticiens.end(), n) == praticiens.end())
                praticiens.push_back(n);
        }
    Database::WriteTransaction t(db);
    for (const long long n : praticiens) {
        // The requesting practitioner was already checked by VerifieFicheCatalogue. Another one
        // who has the code keeps that row unchanged, and the loop goes on.
        if (n != prat && existe(db, n, fiche.code)) continue;
        db.execute(
            QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, complet, "
                           "codess, quantite, Montant, famindex, Matiere) values (?, ?, ?, ?, '', ?, ?, ?, ?, ?)"),
            {Variant(n), Variant(fiche.code), Variant(fiche.Libelle), complet2, Variant(fiche.codess),
             Variant(fiche.quantite), montant, Variant(fiche.famindex), Variant(fiche.Matiere)});
    }
    t.commit();
    return EcritureCatalogue::Enregistree;
}

bool SupprimeCodeCatalogue(const QString& codePraticien, const QString& code) {
    Database db(Bases::Fisoin());
    Database::WriteTransaction t(db);
    Recordset rs =
        db.openRecordset(QStringLiteral("select code from fisoinparprat where clng(numeroPraticien) = ? and code = ?"),
                         {Variant(NumeroPraticien(codePraticien)), Variant(code)});
    if (!rs.hasCurrentRow()) return false;
    // Deletes the current row only, not the whole selection; without a match the function has
    // already left, before the commit.
    rs.deleteRow();
    t.commit();
    return true;
}
