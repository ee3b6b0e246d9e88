/*
 * Stores and computes dental quotes: their lines, sub-totals, header, refund estimate and stock
 * comments. Readers turn rows into structures that keep the row key or the values read; the window
 * hands these back when it writes, and the write is refused with false if the stored rows differ
 * by then. The check and the change run inside one write, in that order. Line amounts are worked
 * out in exact Currency arithmetic, while totals and estimates use doubles that go through
 * FormateMontantDevis to become text. Lines are ordered by NumLigneDevis, which sub-totals and
 * insertions rely on.
 */
#include "quotes/Devis.h"

#include "common/donnees/Bases.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

#include <cmath>

namespace quotes {

using common::LigneSuivie;

namespace Bases = common::Bases;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;

namespace {

// The two marks are filled by cle, patient first and then quote; any further parameter of a query
// must come after these two.
const QString kQuote = QStringLiteral("NumPatient = ? and NumDevis = ?");

Params cle(long long patient, long long devis) { return {Variant(patient), Variant(devis)}; }

// The amount as a decimal text: two decimals when they hold it, else in full.
QString montantExact(double v) {
    // 12.5 gives 1250, a whole number of cents, hence "12,50"; 10 / 3 gives 333.33…, hence
    // "3,33333333333333". The tolerance absorbs the binary error of the multiplication.
    const double c = v * 100;
    if (std::fabs(c - std::round(c)) < 1e-7) return FormateMontantDevis(v);
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The indexes follow the order of kColonnes, so a column added or moved there must be changed here
// too. The rowid kept in cle is what later updates and deletions use to find the line again.
LigneDevis ligneDe(const platform::db::Row& r) {
    LigneDevis l;
    l.cle = r.rowId();
    l.NumLigneDevis = r.value(0).toLong();
    l.Code = r.text(1);
    l.Nature = r.text(2);
    l.Nature2 = r.text(3);
    l.LcDev = r.text(4);
    l.CoeffDev = r.text(5);
    l.element = r.text(6);
    // The fee and the base are numbers: shown as the table gives them, with the decimal comma.
    auto nombre = [&](int i) {
        // A null amount becomes an empty text, which NombreDevis reads as no number, so the sums
        // skip it instead of counting a zero.
        if (r.isNull(i)) return QString();
        return r.value(i).toText();
    };
    l.honoraire = nombre(7);
    l.basess = nombre(8);
    l.restacharg = r.text(9);
    l.DateDevis = r.text(10);
    return l;
}

// ligneDe reads these columns by position, from 0 for NumLigneDevis to 10 for DateDevis.
const QString kColonnes = QStringLiteral(
    "NumLigneDevis, Code, Nature, Nature2, LcDev, CoeffDev, element, honoraire, basess, restacharg, DateDevis");

// Sums of a section: act lines added, sub-totals subtracted, values that are no number skipped.
struct Sommes {
    double h = 0, b = 0, r = 0;
    // Subtracting a sub-total cancels the lines it already covers, so what remains belongs to the
    // section after it. With fees 100 and 50, a sub-total of 150 and then a fee of 30, the sum is
    // 100 + 50 - 150 + 30 = 30.
    void compte(const LigneDevis& l) {
        const double s = l.sousTotal() ? -1 : 1;
        if (auto v = NombreDevis(l.honoraire)) h += s * *v;
        if (auto v = NombreDevis(l.basess)) b += s * *v;
        if (auto v = NombreDevis(l.restacharg)) r += s * *v;
    }
};

std::vector<LigneDevis> lignes(Database& db, long long patient, long long devis) {
    std::vector<LigneDevis> out;
    db.forEachRow(QStringLiteral("select %1 from Devis where %2 order by NumLigneDevis").arg(kColonnes, kQuote),
                  cle(patient, devis), [&](const platform::db::Row& r) { out.push_back(ligneDe(r)); });
    return out;
}

// The patient and quote are tested along with the key, so a key that belongs to a row of another
// quote gives nothing.
std::optional<LigneDevis> ligneParCle(Database& db, long long patient, long long devis, long long cleLigne) {
    std::optional<LigneDevis> out;
    db.forEachRow(QStringLiteral("select %1 from Devis where %2 and rowid = ?").arg(kColonnes, kQuote),
                  {Variant(patient), Variant(devis), Variant(cleLigne)},
                  [&](const platform::db::Row& r) { out = ligneDe(r); });
    return out;
}

// Inside the write: the row of the line's key still holds every value the window read.
bool inchangee(Database& db, long long patient, long long devis, const LigneDevis& lue) {
    // A key of 0 stands for no stored row, so it is refused before the table is queried.
    return lue.cle != 0 && common::VerifieValeursLues<std::optional<LigneDevis>>(db, ligneParCle(db, patient, devis, lue.cle),
                                                                                 lue) == common::EtatLigneLue::LigneInchangee;
}

long long prochainNumero(Database& db, long long patient, long long devis) {
    const Variant m =
        db.scalar(QStringLiteral("select max(NumLigneDevis) from Devis where %1").arg(kQuote), cle(patient, devis));
    // An empty quote counts as having a highest number of 1, so its first line takes number 2; a
    // quote whose last line is 6 gives 7.
    return (m.isNull() ? 1 : std::max<long long>(1, m.toLong())) + 1;
}

void renumerote(Database& db, long long patient, long long devis, long long position) {
    db.execute(QStringLiteral("update Devis set NumLigneDevis = NumLigneDevis + 1 where %1 and NumLigneDevis >= ?")
                   .arg(kQuote),
               {Variant(patient), Variant(devis), Variant(position)});
}

// The values of one row about to be written. ecritureLigne and ecritureSousTotal fill it by
// position, so the order of the fields matters: several neighbours share a type, and the compiler
// would not notice a swap.
struct Ecriture {
    QString code, nature, nature2, lc, coeff, element;
    double honoraire = 0, basess = 0, restacharg = 0;
};

// The label of an act goes to Nature2 and Nature is left empty; Nature2 is also where a sub-total
// carries its mark.
Ecriture ecritureLigne(const SaisieLigneDevis& s) {
    const ValeursLigneDevis v = s.valeurs();
    // The fee and the base are number columns, what the patient keeps a text written "#0.00".
    return {s.code,     QString(),           s.libelle,          s.lc, s.coeff, s.element, v.honoraire.toDouble(),
            v.basess.toDouble(), v.restacharg.toDouble()};
}

// The text put in Nature2 is the one EstSousTotal recognises; with another wording the row would
// be added to the sums as an act instead of being subtracted.
Ecriture ecritureSousTotal(const Sommes& s, const QString& nature) {
    return {QString(), nature, QStringLiteral("Sous Total"), QString(), QString(), QString(), s.h, s.b, s.r};
}

// Makes no check of its own and does not move other lines: the caller has already verified the
// quote and freed the number. The fee and base are bound as numbers, while the patient's share is
// bound as formatted text such as "424,75".
void insere(Database& db, long long patient, long long devis, long long numLigne, const Ecriture& e,
            const QString& date) {
    db.execute(QStringLiteral("insert into Devis (NumPatient, NumDevis, NumLigneDevis, Code, Nature, Nature2, LcDev, "
                              "CoeffDev, element, honoraire, basess, restacharg, DateDevis) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Variant(patient), Variant(devis), Variant(numLigne), Variant(e.code), Variant(e.nature),
                Variant(e.nature2), Variant(e.lc), Variant(e.coeff), Variant(e.element), Variant(e.honoraire),
                Variant(e.basess), Variant(FormateMontantDevis(e.restacharg)), Variant(date)});
}

}  // namespace

// ---- Numbers and amounts ----

QString FormateNumDevis(long long numero) {
    // 3 gives "03" and 12 gives "12"; a negative number is written without padding.
    return numero < 10 && numero >= 0 ? QStringLiteral("0") + QString::number(numero) : QString::number(numero);
}

QString FormateMontantDevis(double montant) {
    // Halves away from zero, on the value's shortest decimal writing (0.125 is a half).
    const double x = std::stod(QString::number(std::fabs(montant), 'g', 15).toStdString()) * 100;
    double c = std::floor(x + 0.5 + 1e-9);
    if (montant < 0) c = -c;
    QString t = QString::number(c / 100, 'f', 2);
    // A small negative amount such as -0.001 rounds to a negative zero, which would otherwise be
    // shown with its sign.
    if (t == QLatin1String("-0.00")) t = QStringLiteral("0.00");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Accepts a comma or a point as the decimal mark, so "12,5" and "12.5" both give 12.5. Text with a
// grouping mark fails: "1.234,50" becomes "1.234.50", which is no number. Empty text, infinities
// and NaN give nothing, so callers can tell a missing value from zero.
std::optional<double> NombreDevis(const QString& texte) {
    QString t = texte.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Case is ignored but spaces are not: "SOUS TOTAL" matches, "Sous Total " with a trailing blank
// does not.
bool EstSousTotal(const QString& nature2) {
    return nature2.compare(QLatin1String("Sous Total"), Qt::CaseInsensitive) == 0;
}

namespace {
// The stored code is compared as a number, so a row holding "01" is found for the code "1" as
// well.
const QString kModele = QStringLiteral("select DEVIS from Devis where clng(CodePraticien) = ?");
// A code that is no number is looked up as 0.
Params praticienDe(const QString& codePraticien) { return {Variant(Variant(codePraticien).tryLong().value_or(0))}; }
// The null test is needed because in SQL a null Type compared with 1 is not true, so those
// comments would drop out of the list. Comments added by EnregistreCommentaireDevis get Type 3 and
// are therefore listed.
const QString kNomsCommentaires =
    QStringLiteral("select NomComm from TabComm where Type is null or Type <> 1 order by rowid");
}  // namespace

std::optional<long long> LitModeleDevis(const QString& codePraticien) {
    Database db(Bases::PreferencesKORSA());
    const Variant v = db.scalar(kModele, praticienDe(codePraticien));
    // No row and a null DEVIS both end here, so the caller cannot tell one from the other.
    if (v.isNull()) return std::nullopt;
    return v.toLong();
}

// ---- Number dialog ----

NumerosDevis LitNumerosDevis(long long numPatient) {
    NumerosDevis n;
    long long plusGrand = 0;
    Database db(Bases::Devis());
    db.forEachRow(QStringLiteral("select distinct NumDevis from Devis where NumPatient = ? order by NumDevis"),
                  {Variant(numPatient)}, [&](const platform::db::Row& r) {
                      const long long d = r.value(0).toLong();
                      plusGrand = std::max(plusGrand, d);
                      n.liste << FormateNumDevis(d);
                  });
    // The proposal is one above the highest number in use and gaps are not filled: quotes 1, 2 and
    // 5 propose "06", and a patient without quotes gets "01". It is also put at the end of the
    // list, because NumeroDevisAccepte takes only texts found there.
    n.proposition = FormateNumDevis(plusGrand + 1);
    n.liste << n.proposition;
    return n;
}

// The text must match a list entry exactly, so "3" is refused while the list holds "03".
bool NumeroDevisAccepte(const QString& texte, const QStringList& liste) {
    if (!NombreDevis(texte)) return false;
    return liste.contains(texte);
}

// ---- Lines ----

namespace {
ContenuDevis contenuDe(std::vector<LigneDevis> lues) {
    ContenuDevis c;
    c.lignes = std::move(lues);
    Sommes s;
    for (const LigneDevis& l : c.lignes) {
        // Sub-totals cancel the lines before them, so the totals cover what follows the last
        // sub-total.
        s.compte(l);
        if (l.sousTotal()) c.check1 = false;
        // The last assignment wins, and it is the highest number only because the lines arrive
        // ordered by NumLigneDevis. With no line the field keeps its initial value.
        c.NumDevMax = l.NumLigneDevis;
    }
    c.totalhonoraires = s.h;
    c.totalbss = s.b;
    c.TotRac = s.r;
    return c;
}
}  // namespace

ContenuDevis LitDevis(long long numPatient, long long numDevis) {
    Database db(Bases::Devis());
    return contenuDe(lignes(db, numPatient, numDevis));
}

// Checks a list of two-digit tooth numbers: quadrants 1 to 4 with ranks 1 to 8 for permanent
// teeth, 5 to 8 with ranks 1 to 5 for milk teeth. "11-48 55" passes, "19" and "56" do not. A
// hyphen only separates, so "11-14" is two teeth and not a range. An empty text is accepted.
bool EstSaisieDentsDevis(const QString& texte) {
    static const QRegularExpression separateurs(QStringLiteral("[\\s-]+"));
    for (const QString& d : texte.split(separateurs, Qt::SkipEmptyParts)) {
        if (d.size() != 2 || !common::EstChiffre(d[0]) || !common::EstChiffre(d[1])) return false;
        const int quadrant = d[0].unicode() - u'0', rang = d[1].unicode() - u'0';
        const bool permanente = quadrant >= 1 && quadrant <= 4 && rang >= 1 && rang <= 8;
        const bool lait = quadrant >= 5 && quadrant <= 8 && rang >= 1 && rang <= 5;
        if (!permanente && !lait) return false;
    }
    return true;
}

std::optional<double> LitQuantiteDevis(const QString& texte) {
    // Read as an amount (the same digits and one decimal separator), then bounded.
    const auto q = common::LitMontantSaisi(texte);
    // Currency's raw value counts ten-thousandths, so the bound is 999 units, itself allowed; zero
    // and negative quantities are refused.
    if (!q || q->raw() <= 0 || q->raw() > 999 * 10000) return std::nullopt;
    return q->toDouble();
}

namespace {

// n / d for d > 0, halves away from zero; worked out wide, so that only the result meets the range.
__int128 diviseArrondi(__int128 n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// A quantity (two decimals at most) times an amount, exact for an amount in cents.
Currency produit(double quantite, Currency montant) {
    // The quantity is turned into whole hundredths before multiplying, which keeps floating-point
    // error out of the amount. For 1.5 times 10.00: 150 × 100000 / 100 = 150000 raw, which is
    // 15.00.
    return Currency::fromWideRaw(diviseArrondi(__int128(std::llround(quantite * 100)) * montant.raw(), 100));
}

}  // namespace

// For one act at 500.00 with a base of 107.50, the raw values 5000000 × 10 - 1075000 × 7 give
// 42475000; divided by 1000 that is 42475 cents, and the final × 100 returns to raw units: 424.75.
// The share is computed from the two products, not from the unit amounts, and it turns negative
// when 70 % of the base exceeds the fee.
ValeursLigneDevis CalculeLigneDevis(double quantiteFacturee, double quantiteRemboursee, Currency montant,
                                    Currency base) {
    ValeursLigneDevis v;
    v.honoraire = produit(quantiteFacturee, montant);
    v.basess = produit(quantiteRemboursee, base);
    // fee − 70 % of the base in hundred-thousandths, then to the cent.
    v.restacharg = Currency::fromWideRaw(
        diviseArrondi(__int128(v.honoraire.raw()) * 10 - __int128(v.basess.raw()) * 7, 1000) * 100);
    return v;
}

ValeursLigneDevis SaisieLigneDevis::valeurs() const {
    return CalculeLigneDevis(dqfacture, dqremboursee, dmontant, mrembourse);
}

// The new number is read inside the same write as the insert, so it follows the lines stored at
// that moment rather than those the window showed. It is returned to the caller.
long long AjouteLigneDevis(common::NumeroPatient numPatient, long long numDevis, const SaisieLigneDevis& s,
                           const QString& date) {
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        const long long n = prochainNumero(db, numPatient.valeur(), numDevis);
        insere(db, numPatient.valeur(), numDevis, n, ecritureLigne(s), date);
        return n;
    });
}

// The new line takes the number of avant, which moves down together with the lines after it. The
// check must come first: once renumerote has run, the stored number of avant no longer equals the
// one read and the comparison would fail.
bool InsereLigneDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& avant,
                      const SaisieLigneDevis& s, const QString& date) {
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        if (!inchangee(db, numPatient.valeur(), numDevis, avant)) return false;
        renumerote(db, numPatient.valeur(), numDevis, avant.NumLigneDevis);
        insere(db, numPatient.valeur(), numDevis, avant.NumLigneDevis, ecritureLigne(s), date);
        return true;
    });
}

// NumLigneDevis is not among the columns set, so the line keeps its place in the quote. Nature is
// emptied, as for a new act line, and the date is replaced by the one given.
bool ModifieLigneDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& lue,
                       const SaisieLigneDevis& s, const QString& date) {
    const Ecriture e = ecritureLigne(s);
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        if (!inchangee(db, numPatient.valeur(), numDevis, lue)) return false;
        db.execute(QStringLiteral("update Devis set Code = ?, Nature = ?, Nature2 = ?, LcDev = ?, CoeffDev = ?, "
                                  "element = ?, honoraire = ?, basess = ?, restacharg = ?, DateDevis = ? where rowid = ?"),
                   {Variant(e.code), Variant(e.nature), Variant(e.nature2), Variant(e.lc), Variant(e.coeff),
                    Variant(e.element), Variant(e.honoraire), Variant(e.basess),
                    Variant(FormateMontantDevis(e.restacharg)), Variant(date), Variant(lue.cle)});
        return true;
    });
}

long long AjouteSousTotalDevis(common::NumeroPatient numPatient, long long numDevis, const QString& date) {
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        Sommes s;
        // Every stored line is counted, with earlier sub-totals subtracted, so the new sub-total
        // holds only the lines since the previous one.
        for (const LigneDevis& l : lignes(db, numPatient.valeur(), numDevis)) s.compte(l);
        const long long n = prochainNumero(db, numPatient.valeur(), numDevis);
        // The line form's sub-total leaves Nature empty; the quote window's writes "Sous Total" there.
        insere(db, numPatient.valeur(), numDevis, n, ecritureSousTotal(s, QString()), date);
        return n;
    });
}

bool InsereSousTotalDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& avant,
                          const QString& date) {
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        if (!inchangee(db, numPatient.valeur(), numDevis, avant)) return false;
        Sommes s;
        for (const LigneDevis& l : lignes(db, numPatient.valeur(), numDevis))
            if (l.NumLigneDevis < avant.NumLigneDevis) s.compte(l);
        renumerote(db, numPatient.valeur(), numDevis, avant.NumLigneDevis);
        insere(db, numPatient.valeur(), numDevis, avant.NumLigneDevis,
               ecritureSousTotal(s, QStringLiteral("Sous Total")), date);
        return true;
    });
}

bool SupprimeLigneDevis(common::NumeroPatient numPatient, long long numDevis, const LigneDevis& lue) {
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        if (!inchangee(db, numPatient.valeur(), numDevis, lue)) return false;
        // The remaining lines keep their numbers, so a gap can stay; the reading order does not
        // suffer, and prochainNumero works from the highest number, not from a count.
        db.execute(QStringLiteral("delete from Devis where rowid = ?"), {Variant(lue.cle)});
        return true;
    });
}

bool SupprimeToutDevis(common::NumeroPatient numPatient, long long numDevis, const std::vector<LigneDevis>& lues) {
    return common::EcritPourPatient(Bases::Devis(), numPatient, [&](Database& db) {
        // The whole set of lines is compared, so a line that was added elsewhere and never shown
        // in the window also blocks the deletion.
        if (common::VerifieValeursLues(db, lignes(db, numPatient.valeur(), numDevis), lues) !=
            common::EtatLigneLue::LigneInchangee)
            return false;
        // Only the lines are removed here; the quote's header row in DétailDevis is left as it is.
        db.execute(QStringLiteral("delete from Devis where %1").arg(kQuote), cle(numPatient.valeur(), numDevis));
        return true;
    });
}

std::optional<LigneDevis> LitLigneDevis(long long numPatient, long long numDevis, long long cleLigne) {
    Database db(Bases::Devis());
    return ligneParCle(db, numPatient, numDevis, cleLigne);
}

// Rebuilds the entry fields from the stored products, since the unit amounts are not kept in the
// row. A fee of 300 with quantity "2" reopens as 150,00. A base of 215 with a national unit base
// of 107.5 gives q = 2, so the form shows quantity 2 and 107,50.
ReouvertureLigne CalculeReouverture(const LigneDevis& l, std::optional<double> baseUnitaireNationale) {
    ReouvertureLigne r;
    r.dqfacture = l.element;
    // A quantity that is missing or unreadable counts as 1 for the division, while the field still
    // shows the stored text.
    const double qf = NombreDevis(l.element).value_or(1);
    const double h = NombreDevis(l.honoraire).value_or(0);
    const double b = NombreDevis(l.basess).value_or(0);
    // A quotient that does not fall on a cent is written in full: 100 / 3 cut to 33,33 would come
    // back as 99,99 when multiplied by 3.
    r.dmontant = montantExact(qf != 0 ? h / qf : h);
    // A zero quantity cannot give back a stored fee, so the whole fee is shown as the amount of a
    // single act.
    if (qf == 0 && h != 0) r.dqfacture = QStringLiteral("1");
    const double u = baseUnitaireNationale.value_or(0);
    const double q = u > 0 ? b / u : 0;
    // The split is used only when the base is a whole multiple, at least one, of the unit base.
    // Otherwise, for example 100 against 107.5, or with no unit base known, the whole base is
    // shown with quantity 1.
    if (u > 0 && q >= 1 && std::fabs(q - std::round(q)) < 1e-9) {
        r.dqremboursee = QString::number(std::llround(q));
        r.mrembourse = FormateMontantDevis(u);
    } else {
        r.dqremboursee = QStringLiteral("1");
        r.mrembourse = montantExact(b);
    }
    return r;
}

// ---- Header ----

const std::array<QString, 8>& LibellesMateriaux() {
    // The position of a label is the index of its tick box in EnTeteDevis::materiaux and of its
    // column in champsMateriaux, so the three must keep the same order. These texts are what the
    // header row stores for a ticked material.
    static const std::array<QString, 8> l{
        QStringLiteral("Alliage précieux NF EN ISO 1562"),
        QStringLiteral("Alliage semi-précieux NF EN ISO 8891 2000"),
        QStringLiteral("Alliage non précieux CoCr NF EN 6871/1 1997"),
        QStringLiteral("Alliage non précieux NiCr NF EN 6871/2 1997"),
        QStringLiteral("Résine Base NF EN ISO 1567 2000"),
        QStringLiteral("Résine dent NF EN ISO 3336 1996"),
        QStringLiteral("Céramo-métallique NF EN ISO 9693 2000"),
        QStringLiteral("Céramique dentaire NF EN ISO 6872 1999"),
    };
    return l;
}

namespace {
const QStringList& champsMateriaux() {
    static const QStringList c{QStringLiteral("Matériaux"),  QStringLiteral("Matériaux2"), QStringLiteral("Matériaux3"),
                               QStringLiteral("Matériaux4"), QStringLiteral("Matériaux5"), QStringLiteral("Matériaux6"),
                               QStringLiteral("Matériaux7"), QStringLiteral("Matériaux8")};
    return c;
}
// The header's texts are compared as whole numbers (a stored "3" is the quote 03).
const QString kEnTete = QStringLiteral("clng(NumPatient) = ? and clng(NumDevis) = ?");
// The columns the header's write sets (besides the quote's numbers), as a window keeps them.
const QStringList& colonnesEnTete() {
    // A column written by EnregistreEnTeteDevis but left out of this list would not be compared
    // before a save, and EnTeteDevisLu would read it as empty.
    static const QStringList c =
        QStringList{QStringLiteral("Désignation")} + champsMateriaux() +
        QStringList{QStringLiteral("Transitoire"),  QStringLiteral("Accepte"),     QStringLiteral("BaseRembMut"),
                    QStringLiteral("Commentaire"),  QStringLiteral("TauxMut"),     QStringLiteral("mesdevmont0"),
                    QStringLiteral("mesdevmont1"),  QStringLiteral("RembMutMont"), QStringLiteral("TotRemb"),
                    QStringLiteral("ChargePatMont")};
    return c;
}
}  // namespace

namespace {
// The row the write rewrites: the quote's first.
LigneSuivie ligneEnTete(long long numPatient, long long numDevis) {
    // With several header rows for one quote, the lowest rowid is taken, the same choice
    // EnregistreEnTeteDevis makes, so the row compared is the row rewritten. With none, min gives
    // null and the condition matches nothing.
    return {Bases::DetailDevis(), QStringLiteral("DétailDevis"),
            QStringLiteral("rowid = (select min(rowid) from [DétailDevis] where %1)").arg(kEnTete),
            cle(numPatient, numDevis), colonnesEnTete(), std::nullopt};
}
}  // namespace

LigneSuivie LitLigneEnTeteDevis(long long numPatient, long long numDevis) {
    return common::LitLigneSuivie(ligneEnTete(numPatient, numDevis));
}

std::optional<EnTeteDevis> EnTeteDevisLu(const LigneSuivie& lue) {
    if (!lue.lue) return std::nullopt;
    auto champ = [&](const QString& n) {
        // Values are found by column name, so the order of colonnesEnTete may change freely; a
        // name that is not in the list gives an empty text.
        const qsizetype i = lue.colonnes.indexOf(n);
        return i < 0 || size_t(i) >= lue.lue->valeurs().size() ? QString() : lue.lue->valeurs()[size_t(i)].toText();
    };
    EnTeteDevis e;
    const QString d = champ(QStringLiteral("Désignation"));
    // Each group of boxes is read from a single text; an empty or unexpected text leaves all boxes
    // of the group unticked.
    e.XFixe = d == QLatin1String("Fixe");
    e.Xamovible = d == QLatin1String("Amovible");
    e.XAutre = d == QLatin1String("Autre");
    for (int i = 0; i < 8; ++i) {
        const QString m = champ(champsMateriaux().at(i));
        // Any text other than empty or "0" counts as ticked, so a row saved with a different
        // wording of the label still reads as ticked.
        e.materiaux[size_t(i)] = !m.isEmpty() && m != QLatin1String("0");
    }
    const QString t = champ(QStringLiteral("Transitoire"));
    e.XOui = t == QLatin1String("Oui");
    e.XNon = t == QLatin1String("Non");
    const QString a = champ(QStringLiteral("Accepte"));
    e.AccepteDevis1 = a == QLatin1String("Avant");
    e.AccepteDevis2 = a == QStringLiteral("Après");
    const QString b = champ(QStringLiteral("BaseRembMut"));
    e.RSS = b == QLatin1String("RSS");
    e.BRSS = b == QLatin1String("BRSS");
    e.commglobal = champ(QStringLiteral("Commentaire"));
    e.TauxMut = champ(QStringLiteral("TauxMut"));
    e.mesdevmont0 = champ(QStringLiteral("mesdevmont0"));
    e.mesdevmont1 = champ(QStringLiteral("mesdevmont1"));
    e.RembMutMont = champ(QStringLiteral("RembMutMont"));
    e.TotRemb = champ(QStringLiteral("TotRemb"));
    e.ChargePatMont = champ(QStringLiteral("ChargePatMont"));
    return e;
}

bool EnregistreEnTeteDevis(common::NumeroPatient numPatient, const QString& numDevis, const EnTeteDevis& e,
                           const LigneSuivie* lue) {
    return common::EcritPourPatient(Bases::DetailDevis(), numPatient, [&](Database& db) {
        // Changed on another workstation since the window read it (a header added there included).
        if (lue && common::VerifieLignesSuivies(db, {*lue}) != common::EtatLigneLue::LigneInchangee) return false;
        const long long devis = Variant(numDevis).toLong();
        const Variant rowid = db.scalar(QStringLiteral("select min(rowid) from [DétailDevis] where %1").arg(kEnTete),
                                        cle(numPatient.valeur(), devis));
        QStringList noms{QStringLiteral("NumPatient"), QStringLiteral("NumDevis")};
        // The quote number is stored as the text received, for example "03", whereas the search
        // for the row uses its whole value 3.
        Params valeurs{Variant(numPatient.texte()), Variant(numDevis)};
        auto pose = [&](const QString& n, const QString& v) {
            noms << n;
            valeurs.push_back(Variant(v));
        };
        QString designation;
        // When several boxes of a group are ticked the last test wins: Fixe and Autre together are
        // stored as "Autre".
        if (e.XFixe) designation = QStringLiteral("Fixe");
        if (e.Xamovible) designation = QStringLiteral("Amovible");
        if (e.XAutre) designation = QStringLiteral("Autre");
        pose(QStringLiteral("Désignation"), designation);
        for (int i = 0; i < 8; ++i)
            pose(champsMateriaux().at(i),
                 e.materiaux[size_t(i)] ? LibellesMateriaux()[size_t(i)] : QStringLiteral("0"));
        QString transitoire;
        if (e.XOui) transitoire = QStringLiteral("Oui");
        if (e.XNon) transitoire = QStringLiteral("Non");
        pose(QStringLiteral("Transitoire"), transitoire);
        // With neither acceptance box ticked the stored acceptance stays as it was.
        if (e.AccepteDevis1 || e.AccepteDevis2)
            pose(QStringLiteral("Accepte"), e.AccepteDevis2 ? QStringLiteral("Après") : QStringLiteral("Avant"));
        QString base;
        if (e.RSS) base = QStringLiteral("RSS");
        if (e.BRSS) base = QStringLiteral("BRSS");
        pose(QStringLiteral("BaseRembMut"), base);
        pose(QStringLiteral("Commentaire"), e.commglobal);
        pose(QStringLiteral("TauxMut"), e.TauxMut);
        pose(QStringLiteral("mesdevmont0"), e.mesdevmont0);
        pose(QStringLiteral("mesdevmont1"), e.mesdevmont1);
        pose(QStringLiteral("RembMutMont"), e.RembMutMont);
        pose(QStringLiteral("TotRemb"), e.TotRemb);
        pose(QStringLiteral("ChargePatMont"), e.ChargePatMont);
        QStringList cols;
        // The brackets quote the column names, several of which have accented letters.
        for (const QString& n : noms) cols << QStringLiteral("[%1]").arg(n);
        if (rowid.isNull()) {
            QStringList marques;
            for (int i = 0; i < noms.size(); ++i) marques << QStringLiteral("?");
            db.execute(QStringLiteral("insert into [DétailDevis] (%1) values (%2)")
                           .arg(cols.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                       valeurs);
        } else {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            // The rowid goes in last because its mark, in the where clause, follows those of all
            // the columns set.
            valeurs.push_back(rowid);
            db.execute(
                QStringLiteral("update [DétailDevis] set %1 where rowid = ?").arg(sets.join(QStringLiteral(", "))),
                valeurs);
        }
        return true;
    });
}

std::vector<std::pair<QString, QString>> LitChampsEnTeteDevis(long long numPatient, long long numDevis) {
    std::vector<std::pair<QString, QString>> out;
    Database db(Bases::DetailDevis());
    bool premier = true;
    db.forEachRow(QStringLiteral("select * from [DétailDevis] where %1").arg(kEnTete), cle(numPatient, numDevis),
                  [&](const platform::db::Row& r) {
                      // The query may return several rows; only the first one delivered is kept,
                      // since mixing the fields of two headers would repeat column names.
                      if (!premier) return;
                      premier = false;
                      for (int i = 0; i < r.columnCount(); ++i) out.emplace_back(r.columnName(i), r.text(i));
                  });
    return out;
}

int CompteEnTetesDevis(long long numPatient, long long numDevis) {
    Database db(Bases::DetailDevis());
    return int(
        db.scalar(QStringLiteral("select count(*) from [DétailDevis] where %1").arg(kEnTete), cle(numPatient, numDevis))
            .toLong());
}

std::optional<EnTeteDevis> LitEnTeteDevis(long long numPatient, long long numDevis) {
    return EnTeteDevisLu(LitLigneEnTeteDevis(numPatient, numDevis));
}

// ---- Refund estimate ----

Estimation CalculeEstimation(const std::vector<LigneEstimation>& lignes, const QString& tauxSS, const QString& tauxMut,
                             bool surRSS, bool surBRSS) {
    double f = 0, b = 0;
    for (const LigneEstimation& l : lignes) {
        // A sub-total repeats amounts of the lines before it, so counting it would charge them
        // twice.
        if (EstSousTotal(l.nature)) continue;
        if (auto v = NombreDevis(l.honoraire)) f += *v;
        if (auto v = NombreDevis(l.basess)) b += *v;
    }
    const QString zero = QStringLiteral("0,00");
    Estimation e{zero, zero, zero, zero, zero};
    // With fee 500, base 107.5 and a rate of 70, mesdevmont0 is 75,25 and mesdevmont1 is 424,75. A
    // rate that is no number leaves both at "0,00".
    if (const auto t = NombreDevis(tauxSS)) {
        e.mesdevmont0 = FormateMontantDevis(b * *t / 100);
        e.mesdevmont1 = FormateMontantDevis(f - b * *t / 100);
    }
    if (const auto m = NombreDevis(tauxMut)) {
        // surRSS applies the rate to the rounded mesdevmont0 and takes precedence over surBRSS,
        // which applies it to the base. In the same example a rate of 100 gives 75,25 or 107,50;
        // with neither flag the amount stays "0,00".
        if (surRSS)
            e.RembMutMont = FormateMontantDevis(*m * NombreDevis(e.mesdevmont0).value_or(0) / 100);
        else if (surBRSS)
            e.RembMutMont = FormateMontantDevis(b * *m / 100);
    }
    // The total is added from the rounded texts, not from the raw products, so the figures shown
    // add up to the cent: 75,25 + 75,25 = 150,50, which leaves 349,50 of the 500.
    const double total = NombreDevis(e.mesdevmont0).value_or(0) + NombreDevis(e.RembMutMont).value_or(0);
    e.TotRemb = FormateMontantDevis(total);
    e.ChargePatMont = FormateMontantDevis(f - NombreDevis(e.TotRemb).value_or(0));
    return e;
}

// ---- Stock comments ----

QStringList LitNomsCommentairesDevis() {
    QStringList noms;
    Database db(Bases::Comm());
    db.forEachRow(kNomsCommentaires, {}, [&](const platform::db::Row& r) { noms << r.text(0); });
    return noms;
}

OuvertureDevis LitOuvertureDevis(const QString& codePraticien, long long numPatient, long long numDevis,
                                 bool entete) {
    // Gathers the window's opening data from four databases in one joint reading. The callbacks
    // fill local variables by reference, so nothing is usable until forEachRowTogether has
    // returned.
    OuvertureDevis o;
    Database preferences(Bases::PreferencesKORSA()), devis(Bases::Devis()), detail(Bases::DetailDevis()),
        comm(Bases::Comm());
    std::vector<LigneDevis> lues;
    std::vector<Database::Reading> lectures;
    bool premier = true;
    if (entete) {
        // Its first row, as LitModeleDevis reads it.
        lectures.push_back({&preferences, kModele, praticienDe(codePraticien), [&](const platform::db::Row& r) {
                                // The flag drops after the first row even when its value is null,
                                // so a later row is never used in its place.
                                if (premier && !r.isNull(0)) o.modele = r.value(0).toLong();
                                premier = false;
                            }});
    }
    lectures.push_back({&devis, QStringLiteral("select %1 from Devis where %2 order by NumLigneDevis").arg(kColonnes, kQuote),
                        cle(numPatient, numDevis), [&](const platform::db::Row& r) { lues.push_back(ligneDe(r)); }});
    if (entete) {
        // The description of the header row must be in place before its reading is built from it.
        o.entete = ligneEnTete(numPatient, numDevis);
        lectures.push_back(common::LectureLigneSuivie(detail, *o.entete));
    }
    lectures.push_back({&comm, kNomsCommentaires, {}, [&](const platform::db::Row& r) { o.commentaires << r.text(0); }});
    Database::forEachRowTogether(lectures);
    // The totals can only be worked out here, once the reading has filled lues.
    o.contenu = contenuDe(std::move(lues));
    return o;
}

std::optional<QString> LitCommentaireDevis(const QString& nom) {
    Database db(Bases::Comm());
    std::optional<QString> out;
    db.forEachRow(QStringLiteral("select Commentaire from TabComm where NomComm = ? order by rowid"), {Variant(nom)},
                  [&](const platform::db::Row& r) {
                      // When several comments share the name, the one with the lowest rowid is
                      // returned; nothing is returned if the name is unknown, which differs from a
                      // comment with an empty text.
                      if (!out) out = r.text(0);
                  });
    return out;
}

common::LigneSuivie LitCommentaireDevisLu(const QString& nom) {
    return common::LitLigneSuivie(
        {Bases::Comm(), QStringLiteral("TabComm"), QStringLiteral("NomComm = ?"), {Variant(nom)}, {QStringLiteral("Commentaire")}, {}});
}

std::optional<QString> TexteCommentaireDevisLu(const common::LigneSuivie& lue) {
    // No stored row gives nothing, so a new name is not confused with an empty comment.
    if (!lue.lue || lue.lue->valeurs().empty()) return std::nullopt;
    return lue.lue->valeurs().front().toText();
}

bool EnregistreCommentaireDevis(const QString& nom, const QString& texte, const common::LigneSuivie& lue) {
    Database db(Bases::Comm());
    // The comparison and the write share one transaction, so no other save can slip in between
    // them. Stock comments belong to no patient, hence no patient check as in the quote writes.
    return db.inWriteTransaction([&] {
        if (common::VerifieLignesSuivies(db, {lue}) != common::EtatLigneLue::LigneInchangee) return false;
        const Variant rowid =
            db.scalar(QStringLiteral("select min(rowid) from TabComm where NomComm = ?"), {Variant(nom)});
        // An unknown name creates a comment; a known one has only its text replaced on its first
        // row, and its Type stays as it was.
        if (rowid.isNull())
            db.execute(QStringLiteral("insert into TabComm (NomComm, Commentaire, Type) values (?, ?, 3)"),
                       {Variant(nom), Variant(texte)});
        else
            db.execute(QStringLiteral("update TabComm set Commentaire = ? where rowid = ?"), {Variant(texte), rowid});
        return true;
    });
}

}  // namespace quotes
