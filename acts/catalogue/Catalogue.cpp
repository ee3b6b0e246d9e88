/*
 * Reads and writes the practitioners' act codes in the fisoinparprat table. Each listed row
 * carries the tracked copy it was read from, and a change or deletion hands that copy back so that
 * a row altered meanwhile is detected instead of overwritten. Writes do their checks and their
 * changes inside one write transaction. A practitioner is passed as a code and turned into a
 * number, which is what the queries compare.
 */
#include "acts/catalogue/Catalogue.h"

#include "acts/ReglesActes.h"
#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/dialect/JetCollation.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace acts {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// Two rows of the list equal as the table compares them (its texts by the practice's collation).
bool memesValeurs(const std::vector<Variant>& a, const std::vector<Variant>& b) {
    // Two texts are equal when the collation says so, even if their characters differ; other
    // pairs, including a text against a null, use plain equality.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool egales = a[i].text() && b[i].text()
                                ? platform::db::dialect::jetCollate(*a[i].text(), *b[i].text()) == 0
                                : a[i] == b[i];
        if (!egales) return false;
    }
    return true;
}

// The catalogue's rows as its list reads them, each with its row (found again by its row id): the
// values shown are those its deletion compares. `distincts`: rows the table holds as equal, once.
std::vector<LigneCatalogue> litCatalogue(const QString& condition, const platform::db::Params& p, bool distincts) {
    // The order of these names fixes the positions v[0] to v[7] read below, and
    // SupprimeCodeCatalogue takes the first value as the code. Change them together.
    static const QStringList colonnes{QStringLiteral("code"),     QStringLiteral("Libelle"),  QStringLiteral("complet2"),
                                      QStringLiteral("codess"),   QStringLiteral("quantite"), QStringLiteral("Montant"),
                                      QStringLiteral("famindex"), QStringLiteral("Matiere")};
    std::vector<LigneCatalogue> lignes;
    std::vector<std::vector<Variant>> vus;
    for (common::LigneSuivie& lue : common::LitLignesSuiviesUneParUne(Bases::Fisoin(), QStringLiteral("fisoinparprat"),
                                                                       QStringLiteral("rowid"), condition, p, colonnes,
                                                                       QStringLiteral("code, rowid"))) {
        const std::vector<Variant>& v = lue.lue->valeurs();
        if (distincts) {
            // Among equal rows the first one read is kept, and with it the row that a later
            // deletion will aim at.
            if (std::any_of(vus.begin(), vus.end(), [&](const std::vector<Variant>& w) { return memesValeurs(v, w); }))
                continue;
            vus.push_back(v);
        }
        LigneCatalogue l;
        l.code = common::TexteValeur(v[0]);
        l.Libelle = common::TexteValeur(v[1]);
        l.complet2 = common::TexteValeur(v[2]);
        l.codess = common::TexteValeur(v[3]);
        l.quantite = common::TexteValeur(v[4]);
        // The fee stays a Variant, so a null (no fee of its own) is not confused with 0.
        l.Montant = v[5];
        l.famindex = common::TexteValeur(v[6]);
        l.Matiere = common::TexteValeur(v[7]);
        // The move must come after the last use of `v`, which refers to values held inside `lue`.
        l.lue = std::move(lue);
        lignes.push_back(std::move(l));
    }
    return lignes;
}

// clng makes the practitioner comparison numeric, so it doesn't depend on how the column writes
// the number.
bool existe(Database& db, long long prat, const QString& code) {
    return db.scalar(QStringLiteral("select count(*) from fisoinparprat where clng(numeroPraticien) = ? and code = ?"),
                     {Variant(prat), Variant(code)})
               .toLong() > 0;
}


}  // namespace

// Without a prefix, duplicates are listed one by one, each with its own row; with a prefix, rows
// holding equal values appear once.
std::vector<LigneCatalogue> LitCatalogue(const QString& codePraticien, const std::optional<QString>& prefixe) {
    const Variant prat(NumeroPraticien(codePraticien));
    if (!prefixe) return litCatalogue(QStringLiteral("clng(numeroPraticien) = ?"), {prat}, false);
    return litCatalogue(QStringLiteral("clng(numeroPraticien) = ? and code like ?"),
                        {prat, Variant(MotifPrefixe(*prefixe))}, true);
}

std::vector<LigneCatalogue> LitFamilleCatalogue(const QString& codePraticien, int famindex) {
    return litCatalogue(QStringLiteral("clng(numeroPraticien) = ? and famindex = ?"),
                        {Variant(NumeroPraticien(codePraticien)), Variant(famindex)}, false);
}

// Enregistree here means only that the entry may be written; nothing has been stored yet.
// Emptiness is judged on the trimmed code, but lengths are measured on the text as given, blanks
// included.
EcritureCatalogue VerifieFicheCatalogue(const FicheCatalogue& fiche) {
    if (fiche.code.trimmed().isEmpty()) return EcritureCatalogue::CodeVide;
    if (fiche.code.size() > kLongueurCodeCatalogue) return EcritureCatalogue::CodeTropLong;
    if (fiche.Libelle.size() > kLongueurLibelleCatalogue) return EcritureCatalogue::LibelleTropLong;
    return EcritureCatalogue::Enregistree;
}

QStringList LitCodesPraticiens() {
    QStringList codes;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select distinct codeprat from Praticien order by codeprat"), {},
                  [&](const platform::db::Row& r) {
                      // Trimming can make two distinct stored codes equal, such as "01" and "01 ",
                      // so duplicates are removed again after the query.
                      const QString c = r.text(0).trimmed();
                      if (!c.isEmpty() && !codes.contains(c)) codes << c;
                  });
    return codes;
}

// Reads the same eight columns as the list, in the same order. The result can be passed as `lue`
// to EnregistreCodeCatalogue, which then refuses the change if the row has moved on.
common::LigneSuivie LitLigneCatalogueLue(const QString& codePraticien, const QString& code) {
    return common::LitLigneSuivie(
        {Bases::Fisoin(),
         QStringLiteral("fisoinparprat"),
         QStringLiteral("clng(numeroPraticien) = ? and code = ?"),
         {Variant(NumeroPraticien(codePraticien)), Variant(code)},
         {QStringLiteral("code"), QStringLiteral("Libelle"), QStringLiteral("complet2"), QStringLiteral("codess"),
          QStringLiteral("quantite"), QStringLiteral("Montant"), QStringLiteral("famindex"), QStringLiteral("Matiere")},
         {}});
}

// A non-empty `codeModifie` means a change of that code, and `tous` is then ignored; otherwise the
// entry is added for one practitioner or for all. The state starts as Enregistree once the entry
// passes its check and is replaced only by a refusal. Every refusal returns before anything has
// been written.
ResultatCatalogue EnregistreCodeCatalogue(const QString& codePraticien, const FicheCatalogue& fiche, bool tous,
                                          const QString& codeModifie, const common::LigneSuivie* lue) {
    ResultatCatalogue r;
    r.etat = VerifieFicheCatalogue(fiche);
    if (r.etat != EcritureCatalogue::Enregistree) return r;
    const long long prat = NumeroPraticien(codePraticien);
    const Variant montant = MontantCatalogueStocke(fiche.Montant);
    // An empty complet2 is stored as one blank by a change and by an add for a single
    // practitioner; the add for all writes the text as given.
    const Variant blancSiVide(fiche.complet2.isEmpty() ? QStringLiteral(" ") : fiche.complet2);
    // The practitioners of an add for all, read before the catalogue's write lock is taken.
    QStringList autres;
    if (codeModifie.isEmpty() && tous) autres = LitCodesPraticiens();

    Database db(Bases::Fisoin());
    // The duplicate check and the writes share this transaction, so the answer of `existe` still
    // holds when the row is written.
    Database::WriteTransaction t(db);
    // A change that keeps its code (case aside) is no duplicate of itself.
    const bool memeCode =
        !codeModifie.isEmpty() && fiche.code.trimmed().compare(codeModifie.trimmed(), Qt::CaseInsensitive) == 0;
    // Changing "abc" to "ABC" skips this check, as the row would find itself. Changing it to a
    // code the practitioner already has is refused.
    if (!memeCode && existe(db, prat, fiche.code)) {
        r.etat = EcritureCatalogue::CodeExistant;
        return r;
    }
    if (!codeModifie.isEmpty()) {
        Recordset rs =
            db.openRecordset(QStringLiteral("select * from fisoinparprat where clng(numeroPraticien) = ? and code = ?"),
                             {Variant(prat), Variant(codeModifie)});
        if (!rs.hasCurrentRow()) {
            r.etat = EcritureCatalogue::Introuvable;
            return r;
        }
        // The comparison runs under the write lock, so the row can't change between it and the
        // update. Without `lue` the change is made unconditionally.
        if (lue && common::VerifieLignesSuivies(db, {*lue}) != common::EtatLigneLue::LigneInchangee) {
            r.etat = EcritureCatalogue::ChangeeAilleurs;
            return r;
        }
        // Only the columns shown in the entry are set; the practitioner's number and the remaining
        // columns keep their values.
        rs.edit();
        rs.setField(QStringLiteral("code"), Variant(fiche.code));
        rs.setField(QStringLiteral("Libelle"), Variant(fiche.Libelle));
        rs.setField(QStringLiteral("complet2"), blancSiVide);
        rs.setField(QStringLiteral("codess"), Variant(fiche.codess));
        rs.setField(QStringLiteral("quantite"), Variant(fiche.quantite));
        rs.setField(QStringLiteral("Montant"), montant);
        rs.setField(QStringLiteral("famindex"), Variant(fiche.famindex));
        rs.setField(QStringLiteral("Matiere"), Variant(fiche.Matiere));
        rs.update();
        t.commit();
        return r;
    }
    const QString insertion = QStringLiteral(
        "insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, complet, codess, quantite, Montant, "
        "famindex, Matiere, nl) values (?, ?, ?, ?, '', ?, ?, ?, ?, ?, '')");
    auto ajoute = [&](long long n, const Variant& complet2) {
        db.execute(insertion, {Variant(n), Variant(fiche.code), Variant(fiche.Libelle), complet2, Variant(fiche.codess),
                               Variant(fiche.quantite), montant, Variant(fiche.famindex), Variant(fiche.Matiere)});
    };
    if (!tous) {
        ajoute(prat, blancSiVide);
        t.commit();
        return r;
    }
    // Every practitioner of the practice, the current one included even when the practice's table
    // does not list him; each once. Those who hold the code are read in one go.
    std::vector<long long> faits, detenteurs;
    // Read before the first insertion, so the list holds only those who had the code beforehand,
    // not those served by this call.
    db.forEachRow(QStringLiteral("select distinct clng(numeroPraticien) from fisoinparprat where code = ?"),
                  {Variant(fiche.code)},
                  [&](const platform::db::Row& l) { detenteurs.push_back(l.value(0).toLong()); });
    // Two codes may stand for one number, so `faits` is keyed by number and each practitioner is
    // handled once. If "01", "02" and "03" read as 1, 2 and 3, the current one is 1 and 2 already
    // holds the code, rows are added for 1 and 3 and "02" goes into dejaPresents. The current one
    // needs no holder test because `existe` has already ruled it out.
    auto pour = [&](long long n, const QString& code) {
        if (n <= 0 || std::find(faits.begin(), faits.end(), n) != faits.end()) return;
        faits.push_back(n);
        if (n != prat && std::find(detenteurs.begin(), detenteurs.end(), n) != detenteurs.end()) {
            r.dejaPresents << code;
            return;
        }
        ajoute(n, Variant(fiche.complet2));
    };
    // The current practitioner goes first; when his code comes up again in the loop, `faits` skips
    // it.
    pour(prat, codePraticien);
    for (const QString& c : autres) pour(NumeroPraticien(c), c);
    t.commit();
    return r;
}

common::EtatLigneLue SupprimeCodeCatalogue(const QString& codePraticien, const common::LigneSuivie& lue) {
    // Without a tracked copy there is nothing to compare, so the answer comes before the database
    // is opened.
    if (!lue.lue) return common::EtatLigneLue::LigneAbsente;
    Database db(Bases::Fisoin());
    // The deletion and the follow-up search run in one transaction, so both see the same table. If
    // the row is gone but the practitioner has another with that code, the caller learns of a
    // change made elsewhere, not of a missing code, and that other row is kept.
    return db.inWriteTransaction([&] {
        const common::EtatLigneLue e = common::SupprimeLignesSuivies(db, {lue});
        // The row shown gone, another bearing its code is not the code shown either.
        if (e == common::EtatLigneLue::LigneAbsente &&
            existe(db, NumeroPraticien(codePraticien), common::TexteValeur(lue.lue->valeurs().front())))
            return common::EtatLigneLue::LigneChangeeAilleurs;
        return e;
    });
}

}  // namespace acts
