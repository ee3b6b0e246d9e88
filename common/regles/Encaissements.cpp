/*
 * Inserts one receipt row or one payment row from a filled structure and returns the number that
 * identifies it. The receipt's number is known before its insert, the payment's only after.
 * Neither function opens a transaction, so grouping the writes is up to the caller.
 */
#include "common/regles/Encaissements.h"

namespace common {

using platform::db::Database;

long long EcritRecette(Database& recette, const LigneRecette& l, long long numero) {
    if (numero <= 0) numero = recette.nextNumber(QStringLiteral("TabRecet"), QStringLiteral("RNordre"));
    // Values bind by position, so columns, marks and list must change together: 18 columns take 16
    // values, because rcodeedite is written as ' ' and Bordereau as ''.
    recette.execute(
        QStringLiteral("insert into TabRecet (RNordre, Rdate, RNoPat, Rmontant, MontantEuro, RNomPat, RPrenomPat, "
                       "RNomPayeur, RPrenomPayeur, Rlibelle, RCompteBanq, rcodeedite, Rcodepraticien, Rcodelieu, "
                       "RModepaiement, RDateDepot, Bordereau, Devise) values "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, ?, ?, ?, '', ?)"),
        {numero, l.date, l.numPatient.valeur(), l.montantFrancs, l.montantEuros, l.nomPatient, l.prenomPatient,
         l.nomPayeur, l.prenomPayeur, l.libelle, l.compte, l.praticien.texte(), l.codeLieu, l.mode, l.dateDepot,
         l.devise});
    return numero;
}

long long EcritReglement(Database& regl, const LigneReglement& l) {
    regl.execute(QStringLiteral("insert into Règlements (DateReglement, Libellé, MontantFrancs, MontantEuros, "
                                "NumPatient, NumPraticien, CompteBanque, NomPayeur, PrenomPayeur, CodeLieu, "
                                "ModePaiement, NumLigneRecette, Heure, Solde, RDateDepot) values "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {l.date, l.libelle, l.montantFrancs, l.montantEuros, l.numPatient.valeur(), l.praticien.texte(),
                  l.compte, l.nomPayeur, l.prenomPayeur, l.codeLieu, l.mode, l.recette, l.heure, l.solde, l.dateDepot});
    // Read straight after the insert, before another one on this Database can replace it.
    return regl.lastInsertRowId();
}

}  // namespace common
