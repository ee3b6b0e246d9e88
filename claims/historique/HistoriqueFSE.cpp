/*
 * Reads claims and their detail lines from the database and turns them into the display texts of
 * two grids. LitHistoFSE builds one query from the criteria, formats each row through
 * FormateMontantGrilleFSE and CalculeEtatFSE, then sorts the rows by claim number; LitDetailFSE
 * does the same job for one claim, without the sort. The current day is passed in by the caller
 * and not read from the clock. Nothing is kept between calls: the text caches live inside one
 * LitHistoFSE call, and each read opens its own Database.
 */
#include "claims/historique/HistoriqueFSE.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace claims {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

namespace {

const QString kEuro = QStringLiteral(" €");

// A plain decimal text ("16,10", "-3.5", "23"), read without the general number reader; anything
// else is left to it.
std::optional<double> nombreSimple(const QString& t) {
    // At 15 characters at most, the digits stay below 10^15, so the sums below cannot overflow and
    // each integer converts exactly to a double.
    const int n = int(t.size());
    if (n == 0 || n > 15) return std::nullopt;
    int i = 0;
    bool negatif = false;
    if (t[0] == QLatin1Char('-')) {
        negatif = true;
        i = 1;
    }
    // The digits on both sides of the separator are gathered as integers and divided once at the
    // end: "16,10" gives entier 16, fraction 10, diviseur 100, so 16.1.
    long long entier = 0, fraction = 0, diviseur = 1;
    bool chiffre = false, virgule = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            chiffre = true;
            if (virgule) {
                fraction = fraction * 10 + (c - u'0');
                diviseur *= 10;
            } else {
                entier = entier * 10 + (c - u'0');
            }
        } else if ((c == u',' || c == u'.') && !virgule) {
            // A second separator falls into the branch below, so "1.234,5" is refused here and
            // goes to the general reader.
            virgule = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses "-" or "," alone, while "5," and ",5" are accepted as 5 and 0.5.
    if (!chiffre) return std::nullopt;
    const double v = double(entier) + double(fraction) / double(diviseur);
    return negatif ? -v : v;
}

// A text of digits only (a claim number, a date key) as a number; none otherwise.
std::optional<long long> numeroFSE(const QString& t) {
    // 18 digits always fit in a long long; a longer text counts as no number.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    long long v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// A stored value as its text, or nothing when it is Null.
std::optional<QString> texte(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toText();
}

// The sent-claim rule of "EXP".
bool PatientPaye(const Variant& dateEnvoi, const Variant& cmu, const Variant& tiersPayant, const QDate& aujourdhui) {
    const auto envoi = texte(dateEnvoi);
    const auto c = texte(cmu);
    const auto tp = texte(tiersPayant);
    if (!envoi || !c || !tp) return false;
    const QString t = envoi->trimmed();
    std::optional<double> cle;
    if (const auto n = numeroFSE(t)) cle = double(*n);  // a "yyyymmdd" key, read without the number reader
    else cle = platform::parseNumber(t);
    if (!cle) return false;
    // Both sides are yyyymmdd keys. On 15 March 2024 the day is 20240315: a claim sent on 20240308
    // gives 7 and passes, one sent on 20240309 gives 6 and does not.
    const double jour = aujourdhui.year() * 10000.0 + aujourdhui.month() * 100.0 + aujourdhui.day();
    return jour - *cle > 6 && *c == QLatin1String("non") && *tp == QLatin1String("1");
}

}  // namespace

QString CalculeEtatFSE(const Variant& etat, const Variant& dateEnvoi, const Variant& cmu, const Variant& tiersPayant,
                       const QDate& aujourdhui) {
    // States are matched exactly, case and accents included. "EXP" is kept out of the table
    // because its label depends on the other three values.
    static const std::pair<QString, QString> kEtats[] = {
        {QStringLiteral("PAY"), QStringLiteral("Praticien Payé")},
        {QStringLiteral("NPA"), QStringLiteral("Non Paiement")},
        {QStringLiteral("APA"), QStringLiteral("Absence Paiement")},
        {QStringLiteral("VER"), QStringLiteral("Envoyée")},
        {QStringLiteral("ARL"), QStringLiteral("Attente Paiement")},
        {QStringLiteral("Sécurisée"), QStringLiteral("Sécurisée")},
        {QStringLiteral("Dégradée"), QStringLiteral("Dégradée")},
        {QStringLiteral("Créée"), QStringLiteral("Créée")},
    };
    const auto e = texte(etat);
    if (!e) return QStringLiteral("Erreur");
    if (*e == QLatin1String("EXP"))
        return PatientPaye(dateEnvoi, cmu, tiersPayant, aujourdhui) ? QStringLiteral("Patient Payé")
                                                                    : QStringLiteral("Envoyée");
    for (const auto& [code, libelle] : kEtats)
        if (*e == code) return libelle;
    return QStringLiteral("Erreur");
}

QDate CalculeDateDebutHistoFSE(const QDate& aujourdhui) {
    // Outside January, going back 30 days stays within the year: 1 February gives 2 January.
    if (aujourdhui.month() == 1) return QDate(aujourdhui.year(), 1, 1);
    return aujourdhui.addDays(-30);
}

QString FormateMontantGrilleFSE(const Variant& montant) {
    std::optional<double> v;
    if (const QString* t = montant.text())
        v = nombreSimple(*t);
    else if (montant.kind() == Variant::Kind::Double)
        v = *montant.tryDouble();
    if (!v) v = montant.tryDouble();
    // The 1e15 limit keeps the number of cents within a long long. A larger or non-finite value is
    // shown as its own text, and an unreadable one as the euro sign alone.
    if (!v || !std::isfinite(*v) || std::abs(*v) > 1e15) return v ? montant.toText() + kEuro : kEuro;
    // "##0.00": at least one digit before the decimal comma, two after, halves away from zero.
    const long long centimes = std::llround(*v * 100.0);
    // Negating in unsigned arithmetic is defined for every value, unlike negating a signed one.
    unsigned long long a = centimes < 0 ? 0ULL - static_cast<unsigned long long>(centimes) : centimes;
    char16_t tampon[32];
    // The text is written from right to left: 16.1 becomes 1610 cents, then the sign, "10", the
    // comma and "16", giving "16,10 €". The limit above allows 18 digits at most, so 32 places are
    // enough.
    int i = 32;
    tampon[--i] = u'\u20AC';
    tampon[--i] = u' ';
    tampon[--i] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--i] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--i] = u',';
    // The loop runs at least once, so that zero reads "0,00 €".
    do {
        tampon[--i] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a);
    // The sign comes from the rounded cents, so -0.001 reads "0,00 €" without a minus.
    if (centimes < 0) tampon[--i] = u'-';
    return QString(reinterpret_cast<const QChar*>(tampon + i), 32 - i);
}

std::vector<LigneGrilleHistoFSE> LitHistoFSE(const CriteresHistoFSE& c, const QDate& aujourdhui) {
    std::vector<LigneGrilleHistoFSE> lignes;
    const auto debut = platform::parseNumber(c.debut);
    const auto fin = platform::parseNumber(c.fin);
    // An empty code list would produce "in ()", which is not valid SQL; an unreadable date gives
    // an empty list as well.
    if (c.codes.isEmpty() || !debut || !fin) return lignes;
    QString sql = QStringLiteral(
        "select NumFSE, CodePrat, NumLot, LettreValid, DateEnvoi, NumPatient, NomPatient, PrenomPatient, NumSS, "
        "MontantFacture, MontantRemboursable, MontantRestant, Etat, cmu, TiersPayant from histo where CodePrat in (");
    Params p;
    // The values are bound by position, so each push_back must follow the order of the question
    // marks: codes, first day, last day, patient.
    for (int i = 0; i < c.codes.size(); ++i) {
        sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
        p.push_back(c.codes[i]);
    }
    // The sending dates are "yyyymmdd" keys: between two keys as texts is between them as numbers.
    sql += QStringLiteral(") and DateEnvoi >= ? and DateEnvoi <= ?");
    p.push_back(c.debut);
    p.push_back(c.fin);
    switch (c.type) {
        case TypeFSE::Toutes: break;
        case TypeFSE::Securisees: sql += QStringLiteral(" and (Etat = 'Sécurisée' or Etat = 'Dégradée')"); break;
        case TypeFSE::Retour: sql += QStringLiteral(" and Etat <> 'Sécurisée' and Etat <> 'Dégradée'"); break;
        case TypeFSE::Payees: sql += QStringLiteral(" and Etat = 'PAY'"); break;
    }
    if (c.numPatient) {
        sql += QStringLiteral(" and clng(NumPatient) = ?");
        p.push_back(Variant(c.numPatient->valeur()));
    }
    // Dates, stored amounts and states repeat from claim to claim: a cell equal to the one above
    // shares its text instead of being formatted again.
    struct Recent {
        QString cle, texte;
    };
    Recent date;
    Recent montants[3];
    std::vector<Recent> etats;  // the few states met, with their labels
    // A deque grows without moving the rows already stored.
    std::deque<LigneGrilleHistoFSE> lues;
    Database db(Bases::FSE());
    db.forEachRow(sql, p, [&](const Row& r) {
        LigneGrilleHistoFSE& l = lues.emplace_back();
        // Columns 0 to 12 of the select are the grid's cells in order; 13 and 14 serve only the
        // "EXP" rule. Changing the select means changing these indexes.
        for (int i = 0; i < 4; ++i) l.cellules[std::size_t(i)] = r.text(i);
        if (!r.isNull(4)) {
            const QString cle = r.text(4);
            // The isNull test forces the first conversion, since an empty first key would equal
            // the initial cle.
            if (cle != date.cle || date.texte.isNull()) date = {cle, common::InverseeVersDate(cle)};
            l.cellules[4] = date.texte;
        }
        for (int i = 5; i < 9; ++i) l.cellules[std::size_t(i)] = r.text(i);
        for (int i = 9; i < 12; ++i) {
            const Variant v = r.value(i);
            // Each amount column has its own slot, so three different amounts on a row do not
            // evict one another.
            Recent& m = montants[i - 9];
            if (const QString* t = v.text()) {
                if (*t != m.cle || m.texte.isNull()) m = {*t, FormateMontantGrilleFSE(v)};
                l.cellules[std::size_t(i)] = m.texte;
            } else {
                l.cellules[std::size_t(i)] = FormateMontantGrilleFSE(v);
            }
        }
        // Only "EXP" reads the other columns: every other state's label is the state's own.
        const Variant e = r.value(12);
        const QString* code = e.text();
        if (code && *code != QLatin1String("EXP")) {
            auto vu = std::find_if(etats.begin(), etats.end(), [&](const Recent& x) { return x.cle == *code; });
            if (vu == etats.end()) vu = etats.insert(etats.end(), {*code, CalculeEtatFSE(e, {}, {}, {}, aujourdhui)});
            l.cellules[12] = vu->texte;
        } else {
            l.cellules[12] = CalculeEtatFSE(e, r.value(4), r.value(13), r.value(14), aujourdhui);
        }
    });

    // By claim number, highest first: numbers of different lengths ("9", "10") in their numeric order,
    // numbers that are not all digits after them, as texts.
    std::vector<std::pair<std::optional<long long>, std::size_t>> cles;
    cles.reserve(lues.size());
    // Numbers are parsed once here, not at each comparison, and the index leads back to the row.
    for (std::size_t i = 0; i < lues.size(); ++i) cles.emplace_back(numeroFSE(lues[i].cellules[0]), i);
    // The stable sort leaves claims with the same number, for instance from two practitioners, in
    // the order they were read.
    std::stable_sort(cles.begin(), cles.end(), [&](const auto& a, const auto& b) {
        if (a.first && b.first) return *a.first > *b.first;
        if (a.first || b.first) return bool(a.first);
        return lues[a.second].cellules[0] > lues[b.second].cellules[0];
    });
    lignes.reserve(lues.size());
    // Each index occurs once in cles, so no row is moved twice.
    for (const auto& c : cles) lignes.push_back(std::move(lues[c.second]));
    return lignes;
}

QStringList LitCodesPraticiensFSE() {
    QStringList codes;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select codeprat from Praticien"), {}, [&](const Row& r) { codes << r.text(0); });
    return codes;
}

std::vector<LigneGrilleDetailFSE> LitDetailFSE(const QString& numFSE, const QString& codePrat) {
    std::vector<LigneGrilleDetailFSE> lignes;
    const QString numero = numFSE.trimmed();
    if (numero.isEmpty()) return lignes;
    Params p;
    QString sql = QStringLiteral(
        "select NumFSE, DateExecution, Code, Coefficient, Montant, MontantRemboursable, MontantRestant from detail "
        "where ");
    // A numeric claim number is compared as a number, so "0012" finds lines stored under "12"; any
    // other is compared as text.
    if (const auto n = Variant(numero).tryLong()) {
        sql += QStringLiteral("clng(NumFSE) = ?");
        p.push_back(Variant(static_cast<long long>(*n)));
    } else {
        sql += QStringLiteral("NumFSE = ?");
        p.push_back(numero);
    }
    sql += QStringLiteral(" and (CodePrat = ? or CodePrat is null or CodePrat = '')");
    p.push_back(codePrat.trimmed());
    Database db(Bases::FSE());
    db.forEachRow(sql, p, [&](const Row& r) {
        LigneGrilleDetailFSE l;
        l.cellules[0] = r.text(0);
        l.cellules[1] = common::InverseeVersDate(r.text(1));
        l.cellules[2] = r.text(2);
        l.cellules[3] = r.text(3);
        // Amounts keep their stored text here, without rounding or padding: "23" reads "23 €",
        // where the claims list shows "23,00 €".
        for (int i = 4; i < 7; ++i) l.cellules[std::size_t(i)] = r.text(i) + kEuro;
        lignes.push_back(std::move(l));
    });
    return lignes;
}

}  // namespace claims
