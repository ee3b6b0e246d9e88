#include "claims/socle/ValidationActes.h"

#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/Session.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

#include <algorithm>

namespace claims {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Recordset;
using platform::db::UnitOfWork;

namespace {

// Line numbers bound to one statement at most.
constexpr size_t kLot = 200;

// "?, ?, ?": the markers of n bound values.
QString marques(size_t n) {
    QString m;
    m.reserve(int(n) * 3);
    for (size_t i = 0; i < n; ++i) m += i ? QLatin1String(", ?") : QLatin1String("?");
    return m;
}

}  // namespace

std::map<long long, EtatActe> LitEtatsActes(Database& actes, const std::vector<long long>& numeros) {
    std::map<long long, EtatActe> etats;
    for (size_t debut = 0; debut < numeros.size(); debut += kLot) {
        const size_t fin = std::min(numeros.size(), debut + kLot);
        Params p;
        for (size_t i = debut; i < fin; ++i) p.emplace_back(numeros[i]);
        actes.forEachRow(QStringLiteral("select NumActe, Validé, NumPatient from Actes where NumActe in (") +
                             marques(fin - debut) + QLatin1Char(')'),
                         p, [&](const platform::db::Row& r) {
                             const std::optional<std::int64_t> n = r.value(0).tryLong();
                             if (n) etats[*n] = EtatActe{r.value(1).toBool(), common::LitNumeroPatient(r, 2)};
                         });
    }
    return etats;
}

QString CalculeProchaineLettre(const Variant& lettreSS) {
    const QString s = common::TexteValeur(lettreSS);
    if (lettreSS.isNull() || common::trimSpaces(s).isEmpty()) return QStringLiteral("A");
    const ushort c = s.at(0).unicode();
    if (c < 65 || c >= 90) return QStringLiteral("A");
    return QString(QChar(c + 1));
}

ValidationFeuille EnregistreValidationFeuille(common::NumeroPatient patient, const std::vector<long long>& actes) {
    UnitOfWork u({Bases::Patient(), Bases::Actes(), BasesPoste::ActesEffectues()});
    ValidationFeuille v = ValideActesDansUnite(u, patient, actes);
    // Without a patient, or with an act validated meanwhile, the unit is rolled back: nothing written.
    if (v.patientAbsent || !v.actesDejaValides.empty()) return v;
    u.commit();
    common::AnnonceChangement(patient, common::Changement::LignesHisto);
    return v;
}

ValidationFeuille ValideActesDansUnite(UnitOfWork& u, common::NumeroPatient patient,
                                       const std::vector<long long>& actes) {
    static const Database::TwinEdit edition{QStringLiteral("Requetetransferrequeteactes1"), QStringLiteral("Actes1"),
                                            QStringLiteral("NumActe"), QStringLiteral("RequeteMAJActe")};
    ValidationFeuille v;
    Database& patients = u.base(Bases::Patient());
    Recordset pat = patients.openRecordset(QStringLiteral("select LettreSS from TabPat where Cptid = ?"),
                                           {Variant(patient.valeur())});
    if (!pat.hasCurrentRow()) {
        v.patientAbsent = true;
        return v;
    }
    const Variant derniere = pat.field(0);
    pat.close();
    Database& base = u.base(Bases::Actes());
    const std::map<long long, EtatActe> etats = LitEtatsActes(base, actes);
    // The sheet was filled with acts no sheet had validated: one validated since keeps its own letter.
    for (long long n : actes) {
        const auto e = etats.find(n);
        if (e != etats.end() && e->second.valide && e->second.patient == patient) v.actesDejaValides.push_back(n);
    }
    if (!v.actesDejaValides.empty()) return v;
    v.lettre = CalculeProchaineLettre(derniere);
    // The patient's claim letter, read and moved on in the one transaction.
    const platform::db::WriteWithoutComparison sansComparaisonLettre(platform::db::NoComparisonNeeded::ReadInTheWrite,
                                                                     {QStringLiteral("TabPat")});
    patients.execute(QStringLiteral("update TabPat set LettreSS = ? where Cptid = ?"),
                     {v.lettre, Variant(patient.valeur())});
    // Validation of the acts of the sheet: their state set in the unit that reads them (the history row is
    // this workstation's work table).
    const platform::db::WriteWithoutComparison sansComparaisonValidation(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Actes"), QStringLiteral("AffichageHisto")});
    Database& histo = u.base(BasesPoste::ActesEffectues());
    // The patient's acts, each edited through the twin.
    std::vector<long long> siens;
    for (long long n : actes)
        if (const auto e = etats.find(n); e != etats.end() && e->second.patient == patient) siens.push_back(n);
    const std::vector<bool> edites = base.editEachThroughTwin(siens, edition, [&](Recordset& rs) {
        rs.setField(QStringLiteral("Validé"), true);
        rs.setField(QStringLiteral("retienlettress"), v.lettre);
    });
    std::vector<long long> valides;
    size_t k = 0;
    for (long long n : actes) {
        if (k < siens.size() && siens[k] == n) {
            if (edites[k++]) {
                valides.push_back(n);
                continue;
            }
        }
        v.actesAbsents.push_back(n);
    }
    // Their history lines stamped alike, each found by its number through the table's index (a list of
    // numbers would be compared with every line of the table on the server).
    std::vector<Params> lignes;
    lignes.reserve(valides.size());
    for (long long n : valides) lignes.push_back({Variant(true), Variant(v.lettre), QString::number(n)});
    histo.executeMany(QStringLiteral("update AffichageHisto set Validé = ?, retienlettress = ? where NumLigneHisto = ? "
                                     "and typeligne = '1'"),
                      lignes);
    return v;
}

}  // namespace claims
