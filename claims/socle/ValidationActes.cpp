#include "claims/socle/ValidationActes.h"

#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/Session.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

namespace claims {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::UnitOfWork;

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
    // The sheet was filled with acts no sheet had validated: one validated since keeps its own letter.
    for (long long n : actes) {
        Recordset etat =
            base.openRecordset(QStringLiteral("select Validé, NumPatient from Actes where NumActe = ?"), {Variant(n)});
        if (etat.hasCurrentRow() && etat.field(0).toBool() && common::LitNumeroPatient(etat, 1) == patient)
            v.actesDejaValides.push_back(n);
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
    for (long long n : actes) {
        Recordset proprietaire =
            base.openRecordset(QStringLiteral("select NumPatient from Actes where NumActe = ?"), {Variant(n)});
        if (!proprietaire.hasCurrentRow() || common::LitNumeroPatient(proprietaire, 0) != patient ||
            !base.editThroughTwin(n, edition, [&](Recordset& rs) {
                rs.setField(QStringLiteral("Validé"), true);
                rs.setField(QStringLiteral("retienlettress"), v.lettre);
            })) {
            v.actesAbsents.push_back(n);
            continue;
        }
        histo.execute(QStringLiteral("update AffichageHisto set Validé = ?, retienlettress = ? where "
                                     "NumLigneHisto = ? and typeligne = '1'"),
                      {Variant(true), Variant(v.lettre), Variant(QString::number(n))});
    }
    return v;
}

}  // namespace claims
