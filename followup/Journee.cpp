/*
 * Builds the journal in memory from separate databases. LitJournee reads the acts, then the
 * payments, into rows that know only a patient number, adding up totals and key letters as it
 * goes. It then fetches the names of those patients in one pass and sorts the rows on keys made
 * from them. Amounts go through LitMontantJournee and are rounded one by one before being added.
 * The other readers are independent of a run: practitioner and act codes, a practitioner's name,
 * and one patient's payments.
 */
#include "followup/Journee.h"

#include "common/donnees/Bases.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>

namespace followup {

namespace Bases = common::Bases;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Row;

// This order becomes the order of Journee::lettres, because LitJournee creates its entries by
// walking this list.
const QStringList& LettresClefsJournee() {
    static const QStringList lettres = {
        QStringLiteral("SC"), QStringLiteral("Z"),   QStringLiteral("DC"),  QStringLiteral("C"),  QStringLiteral("SPR"),
        QStringLiteral("K"),  QStringLiteral("V"),   QStringLiteral("KC"),  QStringLiteral("CS"), QStringLiteral("D"),
        QStringLiteral("VS"), QStringLiteral("DIM"), QStringLiteral("INKM")};
    return lettres;
}

int Journee::nombreActes() const {
    return int(std::count_if(lignes.begin(), lignes.end(), [](const LigneJournee& l) { return l.acte; }));
}
int Journee::nombreReglements() const { return int(lignes.size()) - nombreActes(); }

// Blank text gives nothing rather than zero, which lets the callers leave the amount column empty
// and still add 0 to the totals.
std::optional<Currency> LitMontantJournee(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return common::LitMontant(t);
}

// The raw value counts ten-thousandths, so a cent is 100. Division truncates toward zero and the
// remainder keeps the sign, hence the two tests: 12.345 is raw 123450, giving 1234 remainder 50,
// so 12.35; -12.345 gives -1234 remainder -50, so -12.35.
Currency ArrondiCentimesJournee(Currency montant) {
    const std::int64_t r = montant.raw();
    std::int64_t cents = r / 100;
    const std::int64_t reste = r % 100;
    if (reste >= 50) ++cents;
    if (reste <= -50) --cents;
    return Currency::fromWideRaw(__int128(cents) * 100);
}

// Same method with a unit of 10000: 2.5 is raw 25000, giving 2 remainder 5000, so 3; -2.5 gives
// -3, and 2.4999 gives 2.
long long ArrondiEntierJournee(Currency valeur) {
    const std::int64_t r = valeur.raw();
    std::int64_t unites = r / 10000;
    const std::int64_t reste = r % 10000;
    if (reste >= 5000) ++unites;
    if (reste <= -5000) --unites;
    return unites;
}

namespace {

// Names sort as the database sorts them: case-blind, an accented letter beside its base letter.
QString CleTri(const QString& s) {
    // Decomposition splits an accented letter into its base letter and a mark, and the marks are
    // dropped: "Éloïse " becomes "ELOISE", trailing blanks removed. The key serves only for
    // comparing; the displayed name is left as read.
    QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c.toUpper());
    while (out.endsWith(u' ')) out.chop(1);
    return out;
}

struct NomPatient {
    QString nom, prenom;
};

// The names of these patients, read by number in slices of bound values.
std::unordered_map<long long, NomPatient> LitNomsPatients(std::vector<long long> numeros) {
    // std::unique removes only neighbouring duplicates, so the sort must come first. Each patient
    // is then asked for once, however many rows he has.
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    std::unordered_map<long long, NomPatient> noms;
    noms.reserve(numeros.size());
    Database base(Bases::Patient());
    // Bounds the number of parameters in one statement: 1000 distinct patients are read as 400,
    // 400 and 200.
    const size_t tranche = 400;
    for (size_t i = 0; i < numeros.size(); i += tranche) {
        const size_t n = std::min(tranche, numeros.size() - i);
        QString sql = QStringLiteral("select Cptid, Nom, Prenom from TabPat where Cptid in (");
        Params p;
        p.reserve(n);
        // One placeholder and one value are added together, so their counts and order always
        // agree.
        for (size_t k = 0; k < n; ++k) {
            sql += k ? QStringLiteral(",?") : QStringLiteral("?");
            p.emplace_back(numeros[i + k]);
        }
        sql += u')';
        // A number without a row in TabPat gets no entry in the map, and LitJournee then leaves
        // the name empty.
        base.forEachRow(sql, p, [&](const Row& r) { noms[r.value(0).toLong()] = {r.text(1), r.text(2)}; });
    }
    return noms;
}

// Adds the clause's text and its value together. Placeholders are matched by position, so it must
// be called exactly where its text joins the statement. The column name is inserted as text, not
// bound, so pass only a literal.
QString ClausePraticien(const char* colonne, const CriteresJournee& c, Params& p) {
    if (!c.praticien) return QString();
    p.push_back(Variant(*c.praticien));
    return QStringLiteral(" and clng(%1) = ?").arg(QLatin1String(colonne));
}

}  // namespace

// Rows keep their patient number in Brute until the names are known, because the patients are in
// another database than the acts and payments and are looked up afterwards.
Journee LitJournee(const CriteresJournee& c) {
    Journee j;
    // Every key letter gets an entry at zero, so letters without any act still appear in the
    // result.
    for (const QString& l : LettresClefsJournee()) j.lettres.push_back({l, 0, Currency()});
    QHash<QString, int> indexLettre;
    for (int i = 0; i < int(j.lettres.size()); ++i) indexLettre.insert(j.lettres[i].lettre, i);

    struct Brute {
        long long patient;
        LigneJournee ligne;
    };
    std::vector<Brute> brutes;

    // The acts.
    {
        // Values must follow the placeholders: start, end, then the practitioner and the act code
        // when they are given.
        Params p{Variant(c.debut), Variant(c.fin)};
        QString sql = QStringLiteral(
            "select DateActe, NumPatient, Libellé, CodeSecu, Coefficient, MontantEuros, AFaire from Actes "
            "where DateActe >= ? and DateActe <= ?");
        sql += ClausePraticien("NumPraticien", c, p);
        if (!c.codeActe.isEmpty()) {
            sql += QStringLiteral(" and CodeSoin = ?");
            p.push_back(Variant(c.codeActe));
        }
        sql += QStringLiteral(" order by NumPatient");
        Database base(Bases::Actes());
        base.forEachRow(sql, p, [&](const Row& r) {
            // Leaving here, before anything is added, keeps the act out of the rows, the key
            // letters and the totals alike.
            if (!common::ActeCompte(r.value(6).toBool())) return;
            Brute b;
            b.patient = r.isNull(1) ? 0 : r.value(1).toLong();
            LigneJournee& l = b.ligne;
            l.acte = true;
            l.dateTriee = r.text(0);
            l.date = common::InverseeVersDate(l.dateTriee);
            l.libelle = r.text(2).trimmed();
            const QString code = r.text(3);
            const QString coefTexte = r.text(4);
            // A blank coefficient shows as the key letter and a blank.
            l.typeActe = code + u' ' + (coefTexte.trimmed().isEmpty() ? QString() : coefTexte);
            const std::optional<Currency> montant = LitMontantJournee(r.text(5));
            const Currency arrondi = montant ? ArrondiCentimesJournee(*montant) : Currency();
            if (montant) l.debit = common::FormateTotal(*montant);
            // The code must match a key letter exactly, including case and blanks. Any other act
            // still has its row and counts in totalActes.
            const auto it = indexLettre.constFind(code);
            if (it != indexLettre.constEnd()) {
                const std::optional<Currency> coef = LitMontantJournee(coefTexte);
                // The coefficient is rounded for each act, not on the sum: two acts of 2.5 add 3 +
                // 3 = 6.
                j.lettres[*it].quantite += coef ? ArrondiEntierJournee(*coef) : 0;
                j.lettres[*it].montant += arrondi;
            }
            // The total adds amounts already rounded to the cent: two acts of 10.005 give 20.02,
            // not 20.01.
            j.totalActes += arrondi;
            brutes.push_back(std::move(b));
        });
    }
    // The payments (the act code does not filter them).
    {
        Params p{Variant(c.debut), Variant(c.fin)};
        QString sql = QStringLiteral(
            "select RNoPat, MontantEuro, Rdate, RCompteBanq, Rlibelle from TabRecet "
            "where Rdate >= ? and Rdate <= ?");
        sql += ClausePraticien("RCodePraticien", c, p);
        Database base(Bases::Recette());
        base.forEachRow(sql, p, [&](const Row& r) {
            Brute b;
            b.patient = r.isNull(0) ? 0 : r.value(0).toLong();
            LigneJournee& l = b.ligne;
            // Must be set, since a new LigneJournee is an act by default and the counts and the
            // sort rely on this flag.
            l.acte = false;
            l.dateTriee = r.text(2);
            l.date = common::InverseeVersDate(l.dateTriee);
            l.libelle = r.text(4);
            l.typeActe = r.text(3);
            const std::optional<Currency> montant = LitMontantJournee(r.text(1));
            if (montant) l.credit = common::FormateTotal(*montant);
            j.totalReglements += montant ? ArrondiCentimesJournee(*montant) : Currency();
            brutes.push_back(std::move(b));
        });
    }

    std::vector<long long> numeros;
    numeros.reserve(brutes.size());
    for (const Brute& b : brutes) numeros.push_back(b.patient);
    const auto noms = LitNomsPatients(std::move(numeros));

    // Holds the sort keys beside the row, so that they are computed once per row and not at each
    // comparison.
    struct Triee {
        QString cleNom, clePrenom;
        LigneJournee ligne;
    };
    std::vector<Triee> triees;
    triees.reserve(brutes.size());
    for (Brute& b : brutes) {
        const auto it = noms.find(b.patient);
        if (it != noms.end()) {
            b.ligne.nom = it->second.nom;
            b.ligne.prenom = it->second.prenom;
        }
        // Braced values are evaluated left to right, so both keys are made before the row is moved
        // away. A row without a name has empty keys and sorts first.
        triees.push_back({CleTri(b.ligne.nom), CleTri(b.ligne.prenom), std::move(b.ligne)});
    }
    // Name, first name, date in calendar order, acts before payments; the read order otherwise.
    std::stable_sort(triees.begin(), triees.end(), [](const Triee& a, const Triee& b) {
        if (int k = a.cleNom.compare(b.cleNom)) return k < 0;
        if (int k = a.clePrenom.compare(b.clePrenom)) return k < 0;
        if (int k = a.ligne.dateTriee.compare(b.ligne.dateTriee)) return k < 0;
        // False for two rows of the same kind, as a strict ordering requires; stable_sort then
        // keeps them in the order read.
        return a.ligne.acte && !b.ligne.acte;
    });
    j.lignes.reserve(triees.size());
    for (Triee& t : triees) j.lignes.push_back(std::move(t.ligne));
    return j;
}

QStringList LitCodesPraticiensJournee() {
    QStringList codes;
    Database base(Bases::Param());
    base.forEachRow(QStringLiteral("select codeprat from Praticien"), {}, [&](const Row& r) { codes << r.text(0); });
    return codes;
}

QStringList LitCodesActesJournee(std::optional<long long> praticien) {
    QStringList codes;
    Params p;
    QString sql = QStringLiteral("select distinct code from FisoinParPrat");
    if (praticien) {
        sql += QStringLiteral(" where clng(numeroPraticien) = ?");
        p.push_back(Variant(*praticien));
    }
    Database base(Bases::Fisoin());
    base.forEachRow(sql, p, [&](const Row& r) { codes << r.text(0); });
    return codes;
}

// The first matching row gives the name and later ones are ignored.
std::optional<QString> LitNomPraticienJournee(long long praticien) {
    std::optional<QString> nom;
    Database base(Bases::Param());
    base.forEachRow(QStringLiteral("select Titre, Nom, Prenom from Praticien where clng(codeprat) = ?"),
                    {Variant(praticien)}, [&](const Row& r) {
                        if (!nom) nom = r.text(0) + u' ' + r.text(1) + u' ' + r.text(2);
                    });
    return nom;
}

std::vector<ReglementOstrel> LitReglementsOstrel(long long numPatient) {
    std::vector<ReglementOstrel> lignes;
    Database base(Bases::Recette());
    base.forEachRow(QStringLiteral("select Rdate, Rcodepraticien, Rlibelle, RCompteBanq, MontantEuro from TabRecet "
                                   "where RNoPat = ? order by Rdate"),
                    {Variant(numPatient)}, [&](const Row& r) {
                        ReglementOstrel l;
                        // "20240315" becomes "15/03/24"; an empty date stays empty.
                        const QString d = r.text(0);
                        // dd/mm/yy from "yyyymmdd", by position.
                        if (!d.isEmpty()) l.date = d.right(2) + u'/' + d.right(4).left(2) + u'/' + d.left(4).right(2);
                        l.prat = r.text(1);
                        l.libelle = r.text(2).trimmed();
                        l.compte = QStringLiteral("0") + r.text(3).trimmed();
                        const QString m = r.text(4).trimmed();
                        // Text that is no number is shown trimmed as stored, so the payment does
                        // not appear without its amount.
                        if (const auto montant = LitMontantJournee(m))
                            l.montant = common::FormateSolde(*montant);
                        else
                            l.montant = m;
                        lignes.push_back(std::move(l));
                    });
    return lignes;
}

}  // namespace followup
