/*
 * Moves a patient's lines from the view's act database into the workstation's staging table and
 * works out what each line draws. Loading a view and filtering on a tooth take the same path: the
 * lines are read into memory, then they replace the staging rows. The grid is read from the
 * staging table alone, so it shows what the last load or filter left there, and one of them has to
 * run first. Deletion works on the act database and leaves the staging table as it is, so the view
 * has to be loaded again before the grid follows.
 */
#include "chart/VuesPlanBouche.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"

#include <map>
#include <tuple>

namespace chart {

namespace Bases = common::Bases;
using common::VuePlanBouche;

using platform::Variant;
using platform::db::Database;
using platform::db::Row;

namespace {

// Actes leaves the switch and shares the last return, so the function gives a database on every
// path.
QString baseSource(VuePlanBouche vue) {
    switch (vue) {
        case VuePlanBouche::Initialisation: return Bases::Initialisation();
        case VuePlanBouche::Traitement: return Bases::Traitement();
        case VuePlanBouche::Actes: break;
    }
    return Bases::Actes();
}

// The name is joined into the SQL text because a table name cannot be a bound parameter; it comes
// from these literals, not from data.
QString tableStaging(VuePlanBouche vue) {
    switch (vue) {
        case VuePlanBouche::Initialisation: return QStringLiteral("Initialisation");
        case VuePlanBouche::Traitement: return QStringLiteral("Traitement");
        case VuePlanBouche::Actes: break;
    }
    return QStringLiteral("ACTES");
}

// The first row found makes the header and later rows are ignored; with no row the result stays
// empty. Columns 2 and 1 are swapped on purpose, to put the first name before the family name.
std::optional<QString> litEntete(long long patient) {
    Database db(Bases::Patient());
    std::optional<QString> entete;
    db.forEachRow(QStringLiteral("select Cptid,Nom,Prenom from TabPat where clng(Cptid)=?"), {Variant(patient)},
                  [&](const Row& r) {
                      if (!entete)
                          entete = QStringLiteral("Patient n° ") + r.text(0) + QStringLiteral(" : ") + r.text(2) +
                                   QLatin1Char(' ') + r.text(1);
                  });
    return entete;
}

// The columns read from a source line, by name once per read.
enum Colonne {
    // These values index both kColonnes and LigneSource::t, so a new column goes at the same place
    // here and in kColonnes, before cNombre, which sizes the arrays.
    cDate,
    cLibelle,
    cTeinte,
    cFace,
    cCodeSecu,
    cCoefficient,
    cFrancs,
    cEuros,
    cPraticien,
    cDent,
    cValide,
    cNumero,
    cLettre,
    cCodeSoin,
    cFamille,
    cHeure,
    cSolde,
    cNombre
};
// Names of the source columns, in the order of Colonne. They are decoded as UTF-8 before the
// lookup, which matters for the accented ones.
const char* const kColonnes[cNombre] = {"DateActe",    "Libellé",       "lateinte",       "laface",       "CodeSecu",
                                        "Coefficient", "MontantFrancs", "MontantEuros",   "NumPraticien", "NumerosDent",
                                        "Validé",      "NumActe",       "retienlettress", "CodeSoin",     "Codefamille",
                                        "Heure",       "Solde"};

// One source line held in memory: its texts indexed by Colonne, and the validated flag read as a
// boolean, which is the form written to the staging table.
struct LigneSource {
    std::array<QString, cNombre> t;
    bool valide = false;
};

// Reads the patient's lines of the view's source (TEST and the query in one write transaction).
std::vector<LigneSource> litLignes(VuePlanBouche vue, long long patient, const QString& select,
                                   const platform::db::Params& params = {}) {
    std::vector<LigneSource> lignes;
    std::array<int, cNombre> index{};
    bool indexe = false;
    Database source(baseSource(vue));
    source.forEachWithParameter(
        patient, select,
        [&](const Row& r) {
            // The column positions are looked up on the first row and kept for the rest; a result
            // without rows never needs them.
            if (!indexe) {
                for (int i = 0; i < cNombre; ++i)
                    index[std::size_t(i)] = r.columnIndex(QString::fromUtf8(kColonnes[i]));
                indexe = true;
            }
            LigneSource l;
            for (int i = 0; i < cNombre; ++i) {
                const int c = index[std::size_t(i)];
                // A negative position means that the query has no such column; its text then stays
                // empty and the line is still read.
                if (c >= 0) l.t[std::size_t(i)] = r.text(c);
            }
            const int v = index[cValide];
            // An absent column or a null value counts as not validated.
            l.valide = v >= 0 && !r.isNull(v) && r.value(v).toBool();
            lignes.push_back(std::move(l));
        },
        params);
    return lignes;
}

// Replaces the staging table's rows by the lines, copied as the chart lists them.
void ecritStaging(VuePlanBouche vue, long long patient, const std::vector<LigneSource>& lignes) {
    Database staging(common::BasesPoste::ActesPlanBouche());
    // The workstation's own copy, rebuilt at every load: its commits need not wait for the disk.
    staging.setScratch();
    // Emptying and refilling share one transaction. With no lines the return leaves only the
    // lambda, so the deletion stands and the table ends up empty.
    staging.inWriteTransaction([&] {
        staging.execute(QStringLiteral("delete from ") + tableStaging(vue));
        if (lignes.empty()) return;
        std::vector<platform::db::Params> rangs;
        rangs.reserve(lignes.size());
        for (const LigneSource& l : lignes) {
            const auto& t = l.t;
            // An empty text is bound as an empty Variant instead of an empty string. The stored
            // date, the label and the line number are bound as they are, even when empty.
            const auto texte = [](const QString& s) { return s.isEmpty() ? Variant() : Variant(s); };
            // The 18 values follow the column list of the insert below, and both must change
            // together. The source date goes unchanged into DateActeInv, which the grid sorts on,
            // and converted into DateActe. The label joins three texts with two spaces:
            // "Composite", "A2" and "O" give "Composite  A2  O". NumActe is kept as NumLigneHisto,
            // the number by which a line can later be deleted.
            rangs.push_back({Variant(common::InverseeVersDate(t[cDate])), Variant(t[cDate]),
                             Variant(t[cLibelle] + QStringLiteral("  ") + t[cTeinte] + QStringLiteral("  ") + t[cFace]),
                             texte(t[cCodeSecu]), texte(t[cCoefficient]), texte(t[cFrancs]), texte(t[cEuros]),
                             texte(t[cPraticien]), texte(t[cDent]), Variant(patient), Variant(1LL), Variant(l.valide),
                             Variant(t[cNumero]), texte(t[cLettre]), texte(t[cCodeSoin]), texte(t[cFamille]),
                             texte(t[cHeure]), texte(t[cSolde])});
        }
        staging.executeMany(
            QStringLiteral("insert into ") + tableStaging(vue) +
                QStringLiteral(" (DateActe, DateActeInv, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                               "MontantEuros, NumPraticien, NumerosDent, NumPatient, typeligne, Validé, "
                               "NumLigneHisto, retienlettress, CodeSoin, Codefamille, Heure, Solde) "
                               "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            rangs);
    });
}

}  // namespace

// Runs in order: header, source lines, staging table, then drawing rules. A line without a rule is
// therefore still listed and counted in lignes, but has no entry in actes.
VuePlanBoucheChargee ChargeVuePlanBouche(VuePlanBouche vue, std::optional<common::NumeroPatient> numero) {
    // The key the readings and the work table bind.
    const std::optional<long long> patient = numero ? std::optional<long long>(numero->valeur()) : std::nullopt;
    VuePlanBoucheChargee r;
    // The staging table is emptied even without a patient; otherwise the grid would go on showing
    // the lines of the previous one.
    if (!patient) {
        ecritStaging(vue, 0, {});
        return r;
    }
    r.entete = litEntete(*patient);
    // The performed acts also keep a line that has a CodeSecu but no tooth, so it can be listed;
    // the other two views require a tooth.
    const QString select = vue == VuePlanBouche::Actes
                               ? QStringLiteral(
                                     "select * from RequêteActe where NumerosDent<>'' or CodeSecu <> '' "
                                     "order by DateActe,NumActe asc")
                               : QStringLiteral(
                                     "select * from RequêteActe where NumerosDent<>'' order by "
                                     "DateActe,NumActe asc");
    const std::vector<LigneSource> lignes = litLignes(vue, *patient, select);
    ecritStaging(vue, *patient, lignes);
    r.lignes = int(lignes.size());

    // The rule of each line, for the line's own practitioner; one connection, each key read once.
    Database regles(Bases::ParamPlanBouche());
    // Shade is part of the key because the colour can depend on it. A key without a rule is stored
    // too, as an empty optional, so it is not looked up again for the next line.
    std::map<std::tuple<QString, QString, QString>, std::optional<common::DessinPlanBouche>> lus;
    for (const LigneSource& l : lignes) {
        const auto cle = std::make_tuple(l.t[cCodeSoin], l.t[cPraticien], l.t[cTeinte]);
        auto it = lus.find(cle);
        if (it == lus.end())
            it = lus.emplace(cle,
                             common::LitDessinPlanBouche(regles, vue, l.t[cCodeSoin], l.t[cPraticien], l.t[cTeinte]))
                     .first;
        if (!it->second) continue;
        ActePlanBouche a;
        a.NumActe = Variant(l.t[cNumero]).toLong();
        a.NumerosDent = l.t[cDent];
        a.TypeActe = it->second->TypeActe;
        a.dessins = CalculeDessinsActe(a.TypeActe, a.NumerosDent, l.t[cFace]);
        // For a kind drawn in colour, a missing colour gives an empty text and not "0", which
        // would be black. For the other kinds VarCouleur stays empty as well, and
        // dessins.enCouleur tells the two cases apart.
        if (a.dessins.enCouleur)
            a.VarCouleur = it->second->couleurVide ? QString() : QString::number(it->second->couleur);
        r.actes.push_back(std::move(a));
    }
    return r;
}

// Replaces the staging rows, so the next LitGrillePlanBouche shows this tooth only, until the view
// is loaded again. A line whose tooth field holds 36 together with anything else is not listed for
// "36".
std::optional<QString> FiltreVuePlanBouche(VuePlanBouche vue, std::optional<common::NumeroPatient> numero,
                                           const QString& dent) {
    // The key the readings and the work table bind.
    const std::optional<long long> patient = numero ? std::optional<long long>(numero->valeur()) : std::nullopt;
    if (!patient) {
        ecritStaging(vue, 0, {});
        return std::nullopt;
    }
    const auto entete = litEntete(*patient);
    std::vector<LigneSource> lignes =
        litLignes(vue, *patient, QStringLiteral("select * from RequêteActe where NumerosDent=? order by DateActe"),
                  {Variant(dent)});
    // Exactly the tooth: the stored text compared character for character.
    std::erase_if(lignes, [&](const LigneSource& l) { return l.t[cDent] != dent; });
    ecritStaging(vue, *patient, lignes);
    return entete;
}

// For each view the select, the headings and the widths describe the same columns in the same
// order: 7 for the performed acts, 8 for the initial state, 9 for the plan. A column added to one
// must be added to the other two. The zero-width columns keep the patient, practitioner and line
// numbers in the row without showing them.
GrillePlanBouche LitGrillePlanBouche(VuePlanBouche vue) {
    GrillePlanBouche g;
    QString select;
    switch (vue) {
        case VuePlanBouche::Actes:
            select = QStringLiteral(
                "select DateActe,CodeSoin,CodeSecu,Coefficient,NumerosDent,NumPatient,NumPraticien "
                "from Actes order by DateActeInv desc");
            g.format = QStringLiteral("^Date |^Code Acte |^Code SS |^Coeff. |^N° Dents |<N°Patient |<N°PRAT ");
            g.largeurs = {1500, 1200, 1200, 1200, 1200, 0, 0};
            break;
        case VuePlanBouche::Initialisation:
            select = QStringLiteral(
                "select DateActe,CodeSoin,CodeSecu,Coefficient,NumerosDent,NumPatient,NumPraticien,"
                "NumLigneHisto from Initialisation order by DateActeInv desc");
            g.format = QStringLiteral("^Date |^Code Acte |^Code SS |^Coeff. |^N° Dents |<N°Patient |<N°PRAT |<N°Ligne");
            g.largeurs = {1500, 1200, 1200, 1200, 1200, 0, 0, 0};
            break;
        case VuePlanBouche::Traitement:
            select = QStringLiteral(
                "select DateActe,CodeSoin,CodeSecu,Coefficient,NumerosDent,NumPatient,NumPraticien,"
                "NumLigneHisto,MontantEuros from Traitement order by DateActeInv asc");
            g.format = QStringLiteral(
                "^Date |^Code Acte |^Code SS |^Coeff. |^N° Dents |<N°Patient |<N°PRAT |<N°Ligne |>Montant");
            g.largeurs = {1500, 1200, 1200, 1200, 1200, 0, 0, 0, 1200};
            break;
    }
    Database staging(common::BasesPoste::ActesPlanBouche());
    // Every selected column is copied as text, hidden ones included, so a cell's position in the
    // row is its position in the select.
    staging.forEachRow(select, {}, [&](const Row& r) {
        QStringList l;
        for (int i = 0; i < r.columnCount(); ++i) l << r.text(i);
        g.lignes.push_back(l);
    });
    return g;
}

// The table is called Actes in each source file, so vue alone decides where lines are deleted. The
// numbers must come from that same view, since a number may name another line in another file. An
// empty list returns before any database is opened.
long long SupprimeLignesPlanBouche(VuePlanBouche vue, const std::vector<long long>& numeros) {
    if (numeros.empty()) return 0;
    Database db(baseSource(vue));
    std::vector<platform::db::Params> p;
    for (long long n : numeros) p.push_back({Variant(n)});
    // NumActe is a counter key (AUTOINCREMENT), never handed out again: the lines the chart shows, or none.
    const platform::db::WriteWithoutComparison sansComparaisonParCompteur(platform::db::NoComparisonNeeded::CounterKey,
                                                                          {QStringLiteral("Actes")});
    return db.inWriteTransaction(
        [&] { return db.executeMany(QStringLiteral("delete from Actes where clng(NumActe)=?"), p); });
}

}  // namespace chart
