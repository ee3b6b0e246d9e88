#include "common/programme/PatientOuvert.h"

#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

namespace common {

std::optional<PatientLu> LitPatientLu(long long numero) {
    if (numero <= 0) return std::nullopt;
    platform::db::Database db(Bases::Patient());
    platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("select Cptid,NumPraticien,Nom,Prenom,DateNais,MontantHis,cmu from TabPat where Cptid = ?"),
        {platform::Variant(numero)});
    std::optional<PatientLu> p;
    if (rs.hasCurrentRow()) {
        PatientLu lu;
        lu.numero_ = numero;
        lu.praticien_ = TexteValeur(rs.field(1)).trimmed();
        lu.nom_ = TexteValeur(rs.field(2));
        lu.prenom_ = TexteValeur(rs.field(3));
        lu.dateNais_ = TexteValeur(rs.field(4));
        lu.montantHis_ = rs.field(5);
        lu.cmu_ = TexteValeur(rs.field(6)) == QStringLiteral("O");
        p = std::move(lu);
    }
    rs.close();
    db.close();
    return p;
}

std::optional<long long> PatientOuvert() {
    if (!FenetrePrincipale) return std::nullopt;
    const auto n = session().patient.numero();
    if (!n) return std::nullopt;
    // The patient may have been deleted on another workstation since he became current.
    platform::db::Database db(Bases::Patient());
    if (db.scalar(QStringLiteral("select Cptid from TabPat where Cptid = ?"), {platform::Variant(*n)}).isNull())
        return std::nullopt;
    return n;
}

void SignaleAucunPatient() {
    platform::ui::services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"),
                                    platform::ui::vbOKOnly | platform::ui::vbCritical,
                                    QStringLiteral("Action Impossible"));
}

std::optional<long long> PatientOuvertOuMessage() {
    const auto n = PatientOuvert();
    if (!n) SignaleAucunPatient();
    return n;
}

}  // namespace common
