/*
 * Adds one line to a planning table: it looks the care code up in the catalogue, converts the
 * amount, then inserts the row in a unit opened on the database chosen by the mode.
 */
#include "acts/LignesPlan.h"

#include "acts/ActesSoins.h"
#include "common/donnees/Bases.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "common/textes/Montants.h"
#include "platform/db/Database.h"

namespace acts {

using platform::Variant;
using platform::db::Database;

long long EnregistreLignePlan(const QString& mode, const LignePlanSaisie& l) {
    const auto ligne = LitCodeCatalogue(l.pratEnCours, l.codeSoin.trimmed());
    const MontantsStockes m = MontantsActeStockes(l.montant);
    const QString base = mode == QLatin1String("PT") ? common::Bases::Traitement() : common::Bases::Initialisation();
    common::UnitePatient u({base}, l.patient);
    // The insert uses the number returned by this check, not l.patient, which may be empty.
    const common::NumeroPatient patient = u.exigePresent();
    Database& db = u.base(base);
    // Values follow the column order, not the field names: matiere goes into lateinte and teinte
    // into CodeProthesite. A code not found in the catalogue leaves Codefamille empty and does not
    // stop the insert.
    db.execute(
        QStringLiteral(
            "insert into Actes (laface, lateinte, CodeProthesite, DateActe, Libellé, CodeSecu, "
            "Coefficient, MontantFrancs, MontantEuros, NumPatient, NumPraticien, NumerosDent, "
            "Codefamille, CodeSoin, Heure, Solde) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, Null)"),
        {Variant(l.faces), Variant(l.matiere), Variant(l.teinte), Variant(common::DateVersInversee(l.dateSoin)),
         Variant(l.libelle.trimmed()), Variant(l.codeSS.trimmed().toUpper()), Variant(l.coefficient.trimmed()),
         Variant(m.francs), Variant(m.euros), Variant(patient.valeur()), Variant(l.praticien), Variant(l.dents),
         Variant(ligne ? ligne->famindex : QString()), Variant(l.codeSoin.trimmed()), Variant(l.heure)});
    // The number is read right after the insert, before another one on this connection could
    // replace it.
    const long long numero = db.lastInsertRowId();
    u.commit();
    return numero;
}

}  // namespace acts
