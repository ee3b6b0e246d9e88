#include "common/regles/Encaissements.h"

#include "common/regles/Historique.h"
#include "platform/db/WriteCheck.h"

namespace common {

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

long long EcritRecette(Database& recette, const LigneRecette& l, long long numero) {
    if (numero <= 0) numero = recette.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
    recette.execute(
        QStringLiteral("insert into TabRecet (RNordre, Rdate, RNoPat, Rmontant, MontantEuro, RNomPat, RPrenomPat, "
                       "RNomPayeur, RPrenomPayeur, Rlibelle, RCompteBanq, rcodeedite, Rcodepraticien, Rcodelieu, "
                       "RModepaiement, RDateDepot, Bordereau, Devise) values "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, ?, ?, ?, '', ?)"),
        {numero, l.date, l.numPatient, l.montantFrancs, l.montantEuros, l.nomPatient, l.prenomPatient, l.nomPayeur,
         l.prenomPayeur, l.libelle, l.compte, l.praticien, l.codeLieu, l.mode, l.dateDepot, l.devise});
    return numero;
}

long long EcritReglement(Database& regl, const LigneReglement& l) {
    regl.execute(QStringLiteral("insert into Règlements (DateReglement, Libellé, MontantFrancs, MontantEuros, "
                                "NumPatient, NumPraticien, CompteBanque, NomPayeur, PrenomPayeur, CodeLieu, "
                                "ModePaiement, NumLigneRecette, Heure, Solde, RDateDepot) values "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {l.date, l.libelle, l.montantFrancs, l.montantEuros, l.numPatient, l.praticien, l.compte, l.nomPayeur,
                  l.prenomPayeur, l.codeLieu, l.mode, l.recette, l.heure, l.solde, l.dateDepot});
    return regl.lastInsertRowId();
}

void RemetRelanceAZero(Database& relances, long long numPatient) {
    // The reminder counter, read and reset in the one transaction.
    const platform::db::WriteWithoutComparison sansComparaisonCompteurRelance(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Relances")});
    Recordset r = relances.openRecordset(QStringLiteral("select NumRelance from Relances where clng(NumPatient) = ?"),
                                         {Variant(numPatient)});
    if (r.hasCurrentRow()) {
        r.edit();
        r.setField(0, 0);
        r.update();
    }
    r.close();
}

std::optional<Currency> AjouteAuSolde(Database& patients, Database& relances, long long numPatient, Currency montant) {
    // The balance, read and added to in the one transaction (a sum, never a value shown).
    const platform::db::WriteWithoutComparison sansComparaisonSoldeLuEtEcrit(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("TabPat")});
    Recordset pat =
        patients.openRecordset(QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {Variant(numPatient)});
    if (!pat.hasCurrentRow()) return std::nullopt;
    const Currency solde = pat.field(0).tryCurrency().value_or(Currency()) + montant;
    if (solde >= Currency()) RemetRelanceAZero(relances, numPatient);
    pat.edit();
    pat.setField(0, FormateSolde(solde));
    pat.update();
    pat.close();
    return solde;
}

}  // namespace common
