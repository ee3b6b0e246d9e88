/*
 * Reads a patient's acts from the Actes base, for a sheet still to be validated or for a
 * duplicate, and adds up coefficients by key letter. Both readers share ColonnesActe and acteDe,
 * so the column order of the one fixes the positions read in the other. Class and amount are
 * tested row by row in C++, after the SQL has narrowed the rows. The table functions work in
 * sequence: emptying, one call per act, then the summary, which relies on rows being filled from
 * the top without a gap.
 */
#include "claims/feuilles/EntenteExecutee.h"

#include "claims/socle/Etat.h"

#include "common/donnees/Bases.h"
#include "common/regles/LettresCles.h"
#include "common/textes/Dates.h"
#include "common/passerelles/FamillesActes.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace claims {


namespace Bases = common::Bases;
using common::ArrondiDemiPair;

using platform::Currency;
using platform::Variant;
using platform::db::Database;

namespace {

constexpr int PremiereLigneTable = 1, DerniereLigneTable = 19;


// The three-letter code of the family at the numeric value of Codefamille.
QString codeFamille(const QString& famille) {
    const auto n = Variant(common::trimSpaces(famille)).tryDouble();
    const QStringList& codes = common::CodesTroisLettresFamilles();
    // The tests run in this order so that the casts get a number within the list: 2.5 is refused
    // because it differs from 2, and a value equal to the size is already past the end.
    if (!n || *n < 0 || *n >= codes.size() || *n != double(static_cast<long long>(*n))) return {};
    return codes.at(int(*n));
}

ActeEntente acteDe(const platform::db::Row& r) {
    ActeEntente a;
    a.numActe = r.value(0).toLong();
    a.date = common::InverseeVersDate(r.text(1));
    a.codeSoin = r.text(2);
    a.dent = r.text(3);
    a.codeSecu = r.text(4);
    a.coefficient = r.text(5);
    a.montant = r.text(6);
    a.montantEuros = MontantEntente(a.montant).value_or(Currency());
    a.famille = codeFamille(r.text(7));
    return a;
}

// The readers append their where clause directly, hence the blank at the end. acteDe and the
// filters address these columns by position, 6 being MontantEuros and 7 Codefamille, so a new
// column belongs at the end.
const QString ColonnesActe = QStringLiteral(
    "select NumActe, DateActe, CodeSoin, NumerosDent, CodeSecu, Coefficient, MontantEuros, Codefamille from Actes ");

}  // namespace

std::optional<Currency> MontantEntente(const QString& montant) {
    const QString m = common::trimSpaces(montant);
    if (m.isEmpty()) return std::nullopt;
    return Variant(m).tryCurrency();
}

std::vector<ActeEntente> LitActesEntente(long long patient, long long praticien, bool salarie) {
    std::vector<ActeEntente> actes;
    Database db(Bases::Actes());
    QString sql = ColonnesActe + QStringLiteral("where NumPatient = ? and Validé = False");
    platform::db::Params p{Variant(patient)};
    if (!salarie) {
        sql += QStringLiteral(" and clng(NumPraticien) = ?");
        // Pushed second because the parameters bind by position to the question marks.
        p.push_back(Variant(praticien));
    }
    sql += QStringLiteral(" order by DateActe, NumActe desc");
    db.forEachRow(sql, p, [&](const platform::db::Row& r) {
        if (ClasseColonneFamille(r.value(7)) != 3) return;
        const auto m = MontantEntente(r.text(6));
        if (!m || m->raw() <= 0) return;
        actes.push_back(acteDe(r));
    });
    return actes;
}

QString CalculeLigneListeEntente(const ActeEntente& a) {
    return QStringList{a.date,        a.codeSoin, a.dent,    a.codeSecu,
                       a.coefficient, a.montant,  a.famille, QString::number(a.numActe)}
        .join(QLatin1Char('\t'));
}

void VideTotauxCoefficientsEntente(TableLettresCles& t) {
    for (int i = PremiereLigneTable; i <= DerniereLigneTable; ++i) {
        t[i][0] = QString();
        t[i][1] = Variant(0LL);
    }
}

// One pass both looks up the letter and finds the free row: reaching an empty row shows that no
// earlier row holds the letter.
void AjouteTotalLettreCleEntente(TableLettresCles& t, const QString& codeSecu, const QString& coefficient) {
    for (int i = PremiereLigneTable; i <= DerniereLigneTable; ++i) {
        const QString lettre = common::TexteValeur(t[i][0]);
        if (lettre.isEmpty()) {
            t[i][0] = codeSecu;
            // The first coefficient is stored as given, neither rounded nor checked; rounding
            // starts when a second act brings the same letter.
            t[i][1] = coefficient.isEmpty() ? Variant(0LL) : Variant(coefficient);
            return;
        }
        if (lettre != codeSecu) continue;
        const auto c = Variant(common::trimSpaces(coefficient)).tryDouble();
        if (!c) return;
        // A first coefficient that was no number counts 0 once a number joins it.
        const auto total =
            t[i][1].isText() ? Variant(common::trimSpaces(common::TexteValeur(t[i][1]))).tryDouble() : t[i][1].tryDouble();
        // Each term is rounded before the sum, so 2.5 followed by 3.5 gives 2 + 4 = 6. The total
        // is then stored as a whole number, no longer as text.
        t[i][1] = static_cast<long long>(ArrondiDemiPair(*c, 0) + ArrondiDemiPair(total.value_or(0.0), 0));
        return;
    }
}

QString CalculeResumeEntente(const TableLettresCles& t) {
    QString r;
    for (int i = PremiereLigneTable; i <= DerniereLigneTable; ++i) {
        const QString lettre = common::TexteValeur(t[i][0]);
        if (lettre.isEmpty()) break;
        r += QLatin1Char(' ') + lettre + common::TexteValeur(t[i][1]);
    }
    return r;
}

bool CalculeDepassement(const ActeEntente& acte, std::optional<Currency> valeurLettre) {
    const QString coefficient = common::trimSpaces(acte.coefficient);
    const auto c = Variant(coefficient).tryCurrency();
    if (!c || coefficient.isEmpty() || !valeurLettre) return false;
    return DepasseTarif(acte.montantEuros, *c, *valeurLettre);
}

CollecteDuplicataEntente LitActesDuplicataEntente(long long patient, long long praticien, const QString& lettre) {
    CollecteDuplicataEntente c;
    Database db(Bases::Actes());
    db.forEachRow(ColonnesActe + QStringLiteral("where NumPatient = ? and clng(NumPraticien) = ? and "
                                                "ucase(retienlettress) = ? order by DateActe, NumActe"),
                  {Variant(patient), Variant(praticien), Variant(lettre.toUpper())}, [&](const platform::db::Row& r) {
                      // Set ahead of the filters, so a letter whose acts are all left out below
                      // still counts as found.
                      c.trouve = true;
                      const short classe = ClasseColonneFamille(r.value(7));
                      if (classe != 4 && classe != 3 && classe != 2) return;
                      const auto m = MontantEntente(r.text(6));
                      if (!m || m->raw() <= 0) return;
                      // Later rows are still read but dropped, which keeps the nine earliest.
                      if (c.actes.size() < 9) c.actes.push_back(acteDe(r));
                  });
    return c;
}

}  // namespace claims
