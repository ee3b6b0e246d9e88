#include "quotes/PhrasesDevisDonnees.h"

#include "common/donnees/Bases.h"
#include "common/programme/PatientOuvert.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

namespace quotes {

using platform::Variant;
using platform::db::Database;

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
        p.push_back({r.text(0), debut.isEmpty() ? r.text(2) : debut + QStringLiteral(" ** ") + r.text(2)});
    });
    return p;
}

namespace {
// The quote's rows: NumPatient and NumDevis compared as whole numbers ("01" finds "1").
const QString kRowsDuDevis = QStringLiteral("clng(NumPatient) = ? and clng(NumDevis) = ?");
}  // namespace

QStringList LitLignesPhrasesDevis(long long numPatient, const QString& numDevis) {
    QStringList l;
    const auto devis = Variant(numDevis.trimmed()).tryLong();
    if (!devis) return l;
    Database db(common::Bases::DevisType2());
    db.forEachRow(QStringLiteral("select Endroit, Ligne from LesDevis where %1 order by rowid").arg(kRowsDuDevis),
                  {Variant(numPatient), Variant(*devis)},
                  [&](const platform::db::Row& r) { l << r.text(0) + r.text(1); });
    return l;
}

void EnregistreLignesPhrasesDevis(common::NumeroPatient numPatient, const QString& numDevis,
                                  const QStringList& lignes) {
    const long long devis = Variant(numDevis.trimmed()).tryLong().value_or(0);
    common::EcritPourPatient(common::Bases::DevisType2(), numPatient, [&](Database& db) {
        db.execute(QStringLiteral("delete from LesDevis where %1").arg(kRowsDuDevis),
                   {Variant(numPatient.valeur()), Variant(devis)});
        std::vector<platform::db::Params> rows;
        // Appended in list order: the row key keeps it for the readers.
        for (const QString& l : lignes)
            rows.push_back({Variant(numPatient.texte()), Variant(numDevis), Variant(l.left(4)), Variant(l.mid(4))});
        if (!rows.empty())
            db.executeMany(
                QStringLiteral("insert into LesDevis (NumPatient, NumDevis, Endroit, Ligne) values (?, ?, ?, ?)"),
                rows);
    });
}

QString EndroitDent(int index) {
    if (index < 8) return QStringLiteral("HG: ");
    if (index < 16) return QStringLiteral("HD: ");
    if (index < 24) return QStringLiteral("BG: ");
    return QStringLiteral("BD: ");
}

int NumeroDent(int index) {
    if (index < 8) return 18 - index;
    if (index < 16) return 21 + index - 8;
    if (index < 24) return 48 - (index - 16);
    return 31 + index - 24;
}

QuadrantsDevis LitQuadrantsDevis(long long numPatient, const QString& numDevis) {
    QuadrantsDevis q;
    for (const QString& l : LitLignesPhrasesDevis(numPatient, numDevis)) {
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
