// The balance rule: what counts in a patient's balance, its one posting, and its recomputation.
#include "common/regles/SoldePatient.h"

#include "common/donnees/Bases.h"
#include "common/regles/Historique.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteCheck.h"

#include <QSet>
#include <vector>

namespace common {

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Row;

namespace {

// The first Relances row of the patient gets NumRelance 0.
void remetRelanceAZero(Database& relances, NumeroPatient patient) {
    // The reminder counter, read and reset in the one transaction of the posting.
    const platform::db::WriteWithoutComparison sansComparaisonCompteurRelance(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Relances")});
    Recordset r = relances.openRecordset(QStringLiteral("select NumRelance from Relances where clng(NumPatient) = ?"),
                                         {Variant(patient.valeur())});
    if (r.hasCurrentRow()) {
        r.edit();
        r.setField(0, 0);
        r.update();
    }
    r.close();
}

}  // namespace

bool ActeCompte(bool aFaire) { return !aFaire; }

Currency PartActeDansSolde(std::optional<Currency> montant, bool aFaire) {
    if (!ActeCompte(aFaire) || !montant) return Currency();
    return *montant;
}

std::optional<Currency> AjouteAuSolde(Database& patients, Database& relances, NumeroPatient patient, Currency montant) {
    // The balance, read and added to in the one transaction (a sum, never a value shown).
    const platform::db::WriteWithoutComparison sansComparaisonSoldeLuEtEcrit(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("TabPat")});
    Recordset pat = patients.openRecordset(QStringLiteral("select MontantHis from TabPat where Cptid = ?"),
                                           {Variant(patient.valeur())});
    if (!pat.hasCurrentRow()) return std::nullopt;
    const Currency solde = pat.field(0).tryCurrency().value_or(Currency()) + montant;
    if (solde >= Currency()) remetRelanceAZero(relances, patient);
    pat.edit();
    pat.setField(0, FormateSolde(solde));
    pat.update();
    pat.close();
    return solde;
}

QHash<long long, Currency> CalculeSoldesDesLignes(Database& actes, Database& reglements) {
    // The sums of every patient in one pass over each table.
    QHash<long long, Currency> soldes;
    actes.forEachRow(QStringLiteral("select NumPatient, MontantEuros, AFaire from Actes"), {}, [&](const Row& r) {
        const auto patient = r.value(0).tryLong();
        if (!patient) return;
        soldes[*patient] -= PartActeDansSolde(LitMontant(r.text(1)), r.value(2).toBool());
    });
    reglements.forEachRow(QStringLiteral("select NumPatient, MontantEuros from Règlements"), {}, [&](const Row& r) {
        const auto patient = r.value(0).tryLong();
        if (!patient) return;
        Currency& solde = soldes[*patient];
        if (const auto m = LitMontant(r.text(1))) solde += *m;
    });
    return soldes;
}

long long RecalculeSoldesPatients(int lotPatients) {
    if (lotPatients < 1) lotPatients = 1;
    QHash<long long, Currency> soldes;
    {
        Database actes(Bases::Actes());
        Database regl(Bases::Reglements());
        soldes = CalculeSoldesDesLignes(actes, regl);
    }
    Database patients(Bases::Patient());
    // Every balance recomputed from the stored lines and written as computed: a sum, never a value a window
    // shows written back.
    const platform::db::WriteWithoutComparison sansComparaisonSoldesRecalcules(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("TabPat")});
    Recordset rs = patients.openRecordset(QStringLiteral("select Cptid,MontantHis from TabPat"));
    long long ecrits = 0;
    while (!rs.eof()) {
        patients.inWriteTransaction([&] {
            for (int n = 0; n < lotPatients && !rs.eof(); ++n, rs.moveNext()) {
                const auto cptid = rs.field(0).tryLong();
                const Currency solde = cptid ? soldes.value(*cptid) : Currency();
                rs.edit();
                rs.setField(1, FormateSolde(solde));
                rs.update();
                ++ecrits;
            }
        });
    }
    return ecrits;
}

long long RecalculeSoldesPatients(Database& actes, Database& reglements, Database& patients) {
    QSet<long long> avecActePrevu;
    actes.forEachRow(QStringLiteral("select distinct NumPatient from Actes where AFaire <> False"), {},
                     [&](const Row& r) {
                         if (const auto p = r.value(0).tryLong()) avecActePrevu.insert(*p);
                     });
    if (avecActePrevu.isEmpty()) return 0;
    const QHash<long long, Currency> soldes = CalculeSoldesDesLignes(actes, reglements);
    std::vector<platform::db::Params> changements;
    patients.forEachRow(QStringLiteral("select Cptid, MontantHis from TabPat"), {}, [&](const Row& r) {
        const auto cptid = r.value(0).tryLong();
        if (!cptid || !avecActePrevu.contains(*cptid)) return;
        QString texte = FormateSolde(soldes.value(*cptid));
        const bool vide = r.isNull(1) || r.text(1).trimmed().isEmpty();
        if (!vide && r.value(1).tryCurrency() == LitMontant(texte)) return;  // already right, as stored
        changements.push_back({std::move(texte), Variant(*cptid)});
    });
    // The balances recomputed from the stored lines in the caller's unit: a sum, never a value shown.
    const platform::db::WriteWithoutComparison sansComparaisonSoldesRecalcules(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("TabPat")});
    if (!changements.empty())
        patients.executeMany(QStringLiteral("update TabPat set MontantHis = ? where Cptid = ?"), changements);
    return static_cast<long long>(changements.size());
}

}  // namespace common
