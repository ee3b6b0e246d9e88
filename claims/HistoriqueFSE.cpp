/*
 * Reads the claims base and turns its rows into display-ready cells for the claims history and for
 * one claim's detail lines. The list query is built from the criteria with bound parameters, then
 * each row passes through the date, amount and state helpers, which take stored values that may be
 * Null. The state shown is worked out from Etat and, for one code, from the sending date and
 * payment fields, so the caller passes in today's date.
 */
#include "claims/HistoriqueFSE.h"

#include "common/Bases.h"
#include "common/Dates.h"
#include "platform/db/Database.h"

#include <QLocale>

using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

namespace {

const QString kEuro = QStringLiteral(" €");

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
    // All three values are needed. When one is missing the claim does not count as paid by the
    // patient, and CalculeEtatFSE shows it as sent.
    if (!envoi || !c || !tp) return false;
    const auto cle = platform::parseNumber(envoi->trimmed());
    if (!cle) return false;
    const double jour = aujourdhui.year() * 10000.0 + aujourdhui.month() * 100.0 + aujourdhui.day();
    return jour - *cle > 6 && *c == QLatin1String("non") && *tp == QLatin1String("1");
}

}  // namespace

QString CalculeEtatFSE(const Variant& etat, const Variant& dateEnvoi, const Variant& cmu, const Variant& tiersPayant,
                       const QDate& aujourdhui) {
    const auto e = texte(etat);
    if (!e) return QStringLiteral("Erreur");
    static const std::pair<const char*, const char*> kEtats[] = {
        {"PAY", "Praticien Payé"},   {"NPA", "Non Paiement"},    {"APA", "Absence Paiement"}, {"VER", "Envoyée"},
        {"ARL", "Attente Paiement"}, {"Sécurisée", "Sécurisée"}, {"Dégradée", "Dégradée"},    {"Créée", "Créée"},
    };
    // "EXP" is handled ahead of the table because it has two possible labels, chosen by
    // PatientPaye.
    if (*e == QLatin1String("EXP"))
        return PatientPaye(dateEnvoi, cmu, tiersPayant, aujourdhui) ? QStringLiteral("Patient Payé")
                                                                    : QStringLiteral("Envoyée");
    for (const auto& [code, libelle] : kEtats)
        if (*e == QString::fromUtf8(code)) return QString::fromUtf8(libelle);
    // A code outside the table gets the same label as a Null state.
    return QStringLiteral("Erreur");
}

// Goes back 30 days except in January, which starts on the 1st: 15 March 2023 gives 13 February
// 2023, and 10 January gives 1 January. The earliest other case, 1 February, gives 2 January, so
// the start stays in the current year.
QDate CalculeDateDebutHistoFSE(const QDate& aujourdhui) {
    if (aujourdhui.month() == 1) return QDate(aujourdhui.year(), 1, 1);
    return aujourdhui.addDays(-30);
}

// A value that is no number gives the euro sign alone. 1234.5 gives "1234,50 €", with no separator
// between thousands.
QString FormateMontantFSE(const Variant& montant) {
    const auto v = montant.tryDouble();
    if (!v) return kEuro;
    QLocale l(QLocale::French);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = l.toString(*v, 'f', 2);
    // A tiny negative such as -0.001 rounds to "-0,00"; the sign is dropped.
    if (t == QLatin1String("-0,00")) t = QStringLiteral("0,00");
    return t + kEuro;
}

std::vector<LigneHistoFSE> LitHistoFSE(const CriteresHistoFSE& c, const QDate& aujourdhui) {
    std::vector<LigneHistoFSE> lignes;
    const auto debut = platform::parseNumber(c.debut);
    const auto fin = platform::parseNumber(c.fin);
    // Without a practitioner code the "in ()" list would be empty, and without two numeric bounds
    // there is no period, so no query is run.
    if (c.codes.isEmpty() || !debut || !fin) return lignes;
    QString sql = QStringLiteral(
        "select NumFSE, CodePrat, NumLot, LettreValid, DateEnvoi, NumPatient, NomPatient, PrenomPatient, NumSS, "
        "MontantFacture, MontantRemboursable, MontantRestant, Etat, cmu, TiersPayant from histo where CodePrat in (");
    Params p;
    // One placeholder per code, with its value pushed at the same time. The parameters must stay
    // in the order of the question marks: codes, start, end, then patient.
    for (int i = 0; i < c.codes.size(); ++i) {
        sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
        p.push_back(c.codes[i]);
    }
    sql += QStringLiteral(") and clng(DateEnvoi) >= ? and clng(DateEnvoi) <= ?");
    p.push_back(Variant(static_cast<long long>(*debut)));
    p.push_back(Variant(static_cast<long long>(*fin)));
    switch (c.type) {
        case TypeFSE::Toutes: break;
        case TypeFSE::Securisees: sql += QStringLiteral(" and (Etat = 'Sécurisée' or Etat = 'Dégradée')"); break;
        // In SQL a Null Etat satisfies neither "=" nor "<>", so such a claim is listed only under
        // Toutes.
        case TypeFSE::Retour: sql += QStringLiteral(" and Etat <> 'Sécurisée' and Etat <> 'Dégradée'"); break;
        case TypeFSE::Payees: sql += QStringLiteral(" and Etat = 'PAY'"); break;
    }
    if (c.numPatient) {
        sql += QStringLiteral(" and clng(NumPatient) = ?");
        p.push_back(Variant(*c.numPatient));
    }
    // Numbers of different lengths ("9", "10") come in their numeric order.
    sql += QStringLiteral(" order by clng(NumFSE) desc, NumFSE desc");
    Database db(Bases::FSE());
    // The cells follow the select's column order: 0 to 3 as text, 4 the date, 5 to 8 as text, 9 to
    // 11 amounts, 12 the state. Columns 13 and 14 only feed the state, so a change to the select
    // must be carried through here.
    db.forEachRow(sql, p, [&](const Row& r) {
        LigneHistoFSE l;
        for (int i = 0; i < 4; ++i) l.cellules[std::size_t(i)] = r.text(i);
        l.cellules[4] = r.isNull(4) ? QString() : InverseeVersDate(r.text(4));
        for (int i = 5; i < 9; ++i) l.cellules[std::size_t(i)] = r.text(i);
        for (int i = 9; i < 12; ++i) l.cellules[std::size_t(i)] = FormateMontantFSE(r.value(i));
        l.cellules[12] = CalculeEtatFSE(r.value(12), r.value(4), r.value(13), r.value(14), aujourdhui);
        lignes.push_back(std::move(l));
    });
    return lignes;
}

QStringList LitCodesPraticiensFSE() {
    QStringList codes;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select codeprat from Praticien"), {}, [&](const Row& r) { codes << r.text(0); });
    return codes;
}

std::vector<LigneDetailFSE> LitDetailFSE(const QString& numFSE, const QString& codePrat) {
    std::vector<LigneDetailFSE> lignes;
    const QString numero = numFSE.trimmed();
    if (numero.isEmpty()) return lignes;
    Params p;
    QString sql = QStringLiteral(
        "select NumFSE, DateExecution, Code, Coefficient, Montant, MontantRemboursable, MontantRestant from detail "
        "where ");
    // A numeric claim number is compared as a number, so "0012" finds "12"; any other is compared
    // as text.
    if (const auto n = Variant(numero).tryLong()) {
        sql += QStringLiteral("clng(NumFSE) = ?");
        p.push_back(Variant(static_cast<long long>(*n)));
    } else {
        sql += QStringLiteral("NumFSE = ?");
        p.push_back(numero);
    }
    // Lines stored without a practitioner code are accepted for whichever practitioner is asked;
    // those carrying another code are left out.
    sql += QStringLiteral(" and (CodePrat = ? or CodePrat is null or CodePrat = '')");
    p.push_back(codePrat.trimmed());
    Database db(Bases::FSE());
    db.forEachRow(sql, p, [&](const Row& r) {
        LigneDetailFSE l;
        l.cellules[0] = r.text(0);
        l.cellules[1] = InverseeVersDate(r.text(1));
        l.cellules[2] = r.text(2);
        l.cellules[3] = r.text(3);
        for (int i = 4; i < 7; ++i) l.cellules[std::size_t(i)] = r.text(i) + kEuro;
        lignes.push_back(std::move(l));
    });
    return lignes;
}
