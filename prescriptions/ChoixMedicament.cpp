/*
 * Reads drugs for a picker: a list filtered by family and name prefix, or the data of one drug
 * found by number or by name. Both single-drug lookups hand their query to one helper, which then
 * reads the dosage row by the drug's number. Each public function opens its own Database for the
 * call and returns plain values, so nothing is kept between calls.
 */
#include "prescriptions/ChoixMedicament.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "prescriptions/FichierMedicaments.h"

namespace prescriptions {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Row;

namespace {

QString net(const Variant& v) { return common::trimSpaces(common::TexteValeur(v)); }

// `sql` must have exactly one placeholder, bound to `cle`, and must select numpoint and
// NomMedicLong, which are read by name. Just the first row counts. A drug without a dosage row
// still comes back, with posologieTrouvee false. Unlike the dosage texts, the name does not go
// through net().
std::optional<DonneesMedicament> medicament(Database& db, const QString& sql, const Variant& cle) {
    Recordset m = db.openRecordset(sql, {cle});
    if (!m.hasCurrentRow()) return std::nullopt;
    DonneesMedicament d;
    d.numpoint = m.field(QStringLiteral("numpoint")).tryLong().value_or(0);
    d.nom = common::TexteValeur(m.field(QStringLiteral("NomMedicLong")));
    Recordset p = db.openRecordset(
        QStringLiteral("select POSOLOGIE, ContreIndication, ContreIndication2, ContreIndication3, ContreIndication4, "
                       "indication, conditionnement, contenance from Posologies where numpoint = ?"),
        {Variant(d.numpoint)});
    if (!p.hasCurrentRow()) return d;
    d.posologieTrouvee = true;
    d.posologie = net(p.field(0));
    // Read by position, so the indexes follow the column order of the select above: columns 1 to 4
    // are the contra-indications, 5 to 7 the texts after them.
    for (int i = 0; i < 4; ++i) d.contreIndications[size_t(i)] = net(p.field(1 + i));
    d.indication = net(p.field(5));
    d.conditionnement = net(p.field(6));
    d.contenance = net(p.field(7));
    return d;
}

}  // namespace

std::vector<MedicamentListe> LitMedicamentsChoix(const QString& famille, const QString& prefixe) {
    std::vector<MedicamentListe> liste;
    Database db(Bases::Medicaments());
    QString sql = QStringLiteral("select numpoint, NomMedicLong from Medicament");
    QStringList conditions;
    // Bound by position: values must be pushed in the order their conditions are added. Prefix
    // "dol" with family number 7 binds 3, "DOL", 7, 7, 7, 7.
    platform::db::Params valeurs;
    if (!prefixe.isEmpty()) {
        // The upper-cased start of the name, compared exactly with the upper-cased prefix: no
        // character of the prefix is a wildcard.
        conditions << QStringLiteral("ucase(left(NomMedicLong, ?)) = ?");
        valeurs.push_back(Variant(qlonglong(prefixe.size())));
        valeurs.push_back(Variant(prefixe.toUpper()));
    }
    if (famille != ToutesLesFamilles) {
        const long long numero = LitNumeroFamille(famille);
        conditions << QStringLiteral("(clng(fam1) = ? or clng(fam2) = ? or clng(fam3) = ? or clng(fam4) = ?)");
        for (int i = 0; i < 4; ++i) valeurs.push_back(Variant(numero));
    }
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // numpoint settles the order of drugs bearing the same name.
    sql += QStringLiteral(" order by NomMedicLong asc, numpoint");
    db.forEachRow(sql, valeurs, [&](const Row& r) { liste.push_back({r.value(0).tryLong().value_or(0), r.text(1)}); });
    return liste;
}

std::optional<DonneesMedicament> LitMedicamentChoisi(long long numpoint) {
    Database db(Bases::Medicaments());
    return medicament(db, QStringLiteral("select numpoint, NomMedicLong from Medicament where numpoint = ?"),
                      Variant(numpoint));
}

std::optional<DonneesMedicament> LitMedicamentParNom(const QString& nom) {
    Database db(Bases::Medicaments());
    return medicament(db, QStringLiteral("select numpoint, NomMedicLong from Medicament where NomMedicLong = ?"),
                      Variant(nom));
}

}  // namespace prescriptions
