/*
 * Reads the stock phrases and reads, replaces and groups the phrase lines of a quote. Every read
 * of a quote's lines goes through LecturePhrasesDevis::lit, which returns them with the values
 * needed to detect a later change. The save runs the same read again inside its transaction,
 * compares, then deletes and inserts. Each line is a four-character place followed by its text, a
 * cut that the save and LitQuadrantsDevis both rely on.
 */
#include "quotes/PhrasesDevisDonnees.h"

#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/PatientOuvert.h"
#include "platform/db/Database.h"

namespace quotes {

using platform::Variant;
using platform::db::Database;

// The number is bound as a parameter and the rows are ordered by rowid, which gives the stored
// order.
std::vector<PhraseStock> LitPhrasesStock(const std::optional<QString>& numero) {
    std::vector<PhraseStock> p;
    Database db(common::Bases::PhraseDevis());
    QString sql = QStringLiteral("select Numéro, DébutPhrase, FinPhrase from LesPhrases");
    platform::db::Params params;
    if (numero) {
        sql += QStringLiteral(" where Numéro = ?");
        params.push_back(Variant(*numero));
    }
    db.forEachRow(sql + QStringLiteral(" order by rowid"), params, [&](const platform::db::Row& r) {
        const QString debut = r.text(1);
        // "Couronne" and "à prévoir" are listed as "Couronne ** à prévoir", where "**" marks the
        // spot for the teeth; without a beginning the end stands alone.
        p.push_back({r.text(0), debut.isEmpty() ? r.text(2) : debut + QStringLiteral(" ** ") + r.text(2)});
    });
    return p;
}

namespace {
// The quote's rows: NumPatient and NumDevis compared as whole numbers ("01" finds "1").
const QString kRowsDuDevis = QStringLiteral("clng(NumPatient) = ? and clng(NumDevis) = ?");

// The two values follow the order of the placeholders in kRowsDuDevis. The quote number is trimmed
// and read as a whole number, so " 12 " gives 12 and an unreadable text gives 0.
platform::db::Params rangsDuDevis(const PhrasesDevisLues& l) {
    const long long devis = Variant(l.numDevis().trimmed()).tryLong().value_or(0);
    return {Variant(l.numPatient()), Variant(devis)};
}
}  // namespace

// A struct because PhrasesDevisLues names it as its friend: this is how the private fields of a
// token get filled.
struct LecturePhrasesDevis {
    // The quote's rows on `db` (inside a write's transaction, what that write sees).
    static PhrasesDevisLues lit(Database& db, long long numPatient, const QString& numDevis) {
        PhrasesDevisLues l;
        l.numPatient_ = numPatient;
        l.numDevis_ = numDevis;
        l.lue_ = true;
        db.forEachRow(QStringLiteral("select Endroit, Ligne from LesDevis where %1 order by rowid").arg(kRowsDuDevis),
                      rangsDuDevis(l), [&](const platform::db::Row& r) {
                          // The two columns are kept apart for the comparison, since the joined
                          // text can hide a difference: "HD: " with "abc" and "HD" with ": abc"
                          // show the same line.
                          l.lues_.push_back(r.value(0));
                          l.lues_.push_back(r.value(1));
                          l.lignes_ << r.text(0) + r.text(1);
                      });
        return l;
    }
};

PhrasesDevisLues LitLignesPhrasesDevis(long long numPatient, const QString& numDevis) {
    Database db(common::Bases::DevisType2());
    return LecturePhrasesDevis::lit(db, numPatient, numDevis);
}

std::optional<PhrasesDevisLues> EnregistreLignesPhrasesDevis(common::NumeroPatient numPatient,
                                                             const PhrasesDevisLues& lues, const QStringList& lignes) {
    // A token read for another patient was never this patient's quote.
    if (numPatient.valeur() != lues.numPatient()) return std::nullopt;
    return common::EcritPourPatient(common::Bases::DevisType2(), numPatient,
                                    [&](Database& db) -> std::optional<PhrasesDevisLues> {
        // Reading again on the transaction's own connection makes the comparison and the
        // replacement one step for the other workstations.
        if (common::VerifieValeursLues(db, LecturePhrasesDevis::lit(db, lues.numPatient(), lues.numDevis()), lues) !=
            common::EtatLigneLue::LigneInchangee)
            return std::nullopt;
        db.execute(QStringLiteral("delete from LesDevis where %1").arg(kRowsDuDevis), rangsDuDevis(lues));
        // "HD: Couronne" is stored as "HD: " and "Couronne"; a line of four characters or fewer
        // gets an empty Ligne. An empty list inserts nothing, which leaves the quote without rows.
        std::vector<platform::db::Params> rows;
        // Appended in list order: the row key keeps it for the readers.
        for (const QString& l : lignes)
            rows.push_back({Variant(numPatient.texte()), Variant(lues.numDevis()), Variant(l.left(4)), Variant(l.mid(4))});
        if (!rows.empty())
            db.executeMany(
                QStringLiteral("insert into LesDevis (NumPatient, NumDevis, Endroit, Ligne) values (?, ?, ?, ?)"),
                rows);
        // Read back rather than built from lignes, so that the token holds the values as the
        // database returns them.
        return LecturePhrasesDevis::lit(db, lues.numPatient(), lues.numDevis());
    });
}

QString EndroitDent(int index) {
    if (index < 8) return QStringLiteral("HG: ");
    if (index < 16) return QStringLiteral("HD: ");
    if (index < 24) return QStringLiteral("BG: ");
    return QStringLiteral("BD: ");
}

// Follows the two-digit tooth numbering across the button rows: 0 gives 18, 7 gives 11, 8 gives
// 21, 16 gives 48, 24 gives 31 and 31 gives 38. The bounds must stay those of EndroitDent.
int NumeroDent(int index) {
    if (index < 8) return 18 - index;
    if (index < 16) return 21 + index - 8;
    if (index < 24) return 48 - (index - 16);
    return 31 + index - 24;
}

// Lines "HD: a", "HG: b", "HD: c" give "a" and "c" on two lines in HD and "b" in HG; a quarter
// without lines stays empty.
QuadrantsDevis LitQuadrantsDevis(long long numPatient, const QString& numDevis) {
    QuadrantsDevis q;
    const QStringList lignes = LitLignesPhrasesDevis(numPatient, numDevis).lignes();
    for (const QString& l : lignes) {
        const QString endroit = l.left(4);
        QString* bloc = endroit == QLatin1String("HD: ")   ? &q.HD
                        : endroit == QLatin1String("HG: ") ? &q.HG
                        : endroit == QLatin1String("BG: ") ? &q.BG
                        : endroit == QLatin1String("BD: ") ? &q.BD
                                                           : nullptr;
        if (!bloc) continue;  // a row of no place is kept, never printed
        // An empty text at the head leaves no leading line feed.
        *bloc = bloc->isEmpty() ? l.mid(4) : *bloc + QLatin1Char('\n') + l.mid(4);
    }
    return q;
}

}  // namespace quotes
