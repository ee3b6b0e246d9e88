/*
 * Checks that a patient known by number still has his row in TabPat, reads that row, and tells the
 * user when it is gone. The session supplies only the number; the openers query the database
 * again, and their OuMessage forms turn an empty result into a message box. Writes make the check
 * inside UnitePatient's unit of work, where exigePresent raises an error for a missing row, and
 * SignaleSiPatientDisparu turns that error back into the same message.
 */
#include "common/programme/PatientOuvert.h"

#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

namespace common {

std::optional<PatientLu> LitPatientLu(NumeroPatient numero) {
    // 0 names nobody, so the answer is nothing and Patient.mdb is not opened.
    if (numero.valeur() == 0) return std::nullopt;
    platform::db::Database db(Bases::Patient());
    platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("select Cptid,NumPraticien,Nom,Prenom,DateNais,MontantHis,cmu from TabPat where Cptid = ?"),
        {platform::Variant(numero.valeur())});
    std::optional<PatientLu> p;
    // His number as stored, through the one reading.
    const std::optional<NumeroPatient> cptid = rs.hasCurrentRow() ? LitNumeroPatient(rs, 0) : std::nullopt;
    if (cptid) {
        PatientLu lu(*cptid);
        // Field indexes follow the column order of the select (1 NumPraticien to 6 cmu), so a
        // column inserted there shifts every index after it.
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

std::optional<PatientLu> PatientOuvertLu() {
    if (!FenetrePrincipale) return std::nullopt;
    const auto n = session().patient.numero();
    if (!n) return std::nullopt;
    // The patient may have been deleted, or changed, on another workstation since he became current.
    return LitPatientLu(*n);
}

std::optional<NumeroPatient> PatientOuvert() {
    if (!FenetrePrincipale) return std::nullopt;
    const auto n = session().patient.numero();
    if (!n) return std::nullopt;
    // The patient may have been deleted on another workstation since he became current.
    platform::db::Database db(Bases::Patient());
    return PatientPresent(db, *n) ? n : std::nullopt;
}

bool PatientPresent(platform::db::Database& patients, NumeroPatient numero) {
    if (numero.valeur() == 0) return false;
    return !patients
                .scalar(QStringLiteral("select Cptid from TabPat where Cptid = ?"),
                        {platform::Variant(numero.valeur())})
                .isNull();
}

NumeroPatient NumeroPatientPourEcrire() { return NumeroPatientPourEcrire(session().patient.numero()); }

NumeroPatient NumeroPatientPourEcrire(const std::optional<NumeroPatient>& patient) {
    // Only an empty optional is refused here: a number 0 passes, and exigePresent refuses it later
    // because PatientPresent answers false for 0.
    if (!patient) throw Erreurs::PatientSupprime(std::nullopt);
    return *patient;
}

namespace {
QStringList avecPatients(QStringList bases) {
    // Compared without case, so a caller that already lists Patient.mdb in another case does not
    // get it twice.
    if (!bases.contains(Bases::Patient(), Qt::CaseInsensitive)) bases << Bases::Patient();
    return bases;
}

platform::db::UnitOfWork::Keys clesDuPatient(std::optional<NumeroPatient> patient,
                                            const UnitePatient::SeulementLePatient& portee) {
    // Without a patient the write names no rows of its own: it holds its databases alone.
    if (!patient || patient->valeur() == 0) return {};
    // The patient's own key comes first, then the caller's: a texte() of 42 gives "patient 42"
    // followed by autresCles.
    return {QStringList{QStringLiteral("patient ") + patient->texte()} + portee.autresCles, portee.numerotees};
}
}  // namespace

UnitePatient::UnitePatient(const QStringList& bases, std::optional<NumeroPatient> patient)
    : unite_(avecPatients(bases)), patient_(patient) {
    // Read through the unit's own connection, which avecPatients guarantees by adding Patient.mdb
    // to the list before the unit is built.
    present_ = patient_ && PatientPresent(unite_.base(Bases::Patient()), *patient_);
}

UnitePatient::UnitePatient(const QStringList& bases, std::optional<NumeroPatient> patient,
                           const SeulementLePatient& portee)
    : unite_(avecPatients(bases), clesDuPatient(patient, portee)), patient_(patient) {
    present_ = patient_ && PatientPresent(unite_.base(Bases::Patient()), *patient_);
}

NumeroPatient UnitePatient::exigePresent() const {
    if (!present_) throw Erreurs::PatientSupprime(patient_);
    // present_ is true only when patient_ holds a number, so there is always a value to
    // dereference here.
    return *patient_;
}

void SignaleAucunPatient() {
    platform::ui::services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"),
                                    platform::ui::vbOKOnly | platform::ui::vbCritical,
                                    QStringLiteral("Action Impossible"));
}

void SignalePatientDisparu(NumeroPatient numero) { SignalePatientDisparu(numero, QString()); }

void SignalePatientDisparu(NumeroPatient numero, const QString& suite) {
    // Puts the normal pointer back first, so that a wait pointer set by the interrupted action
    // does not stay over the message box.
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    QString texte = Erreurs::PatientSupprime(numero).description();
    if (!suite.isEmpty()) texte += QLatin1Char('\n') + suite;
    platform::ui::services().msgBox(texte, platform::ui::vbOKOnly | platform::ui::vbCritical,
                                    QStringLiteral("Action Impossible"));
    // Another patient may be current by now: with 12 in the session and 7 refused, the message is
    // shown but 12 stays current.
    if (!FenetrePrincipale || session().patient.numero() != numero) return;
    try {
        FenetrePrincipale->OubliePatientEnCours();
    } catch (const DbError& e) {
        AfficheErreurBase(e);
    }
}

bool PatientPresentOuMessage(std::optional<NumeroPatient> patient) {
    // No patient held counts as success, since there is nobody to have been deleted.
    if (!patient || LitPatientLu(*patient)) return true;
    SignalePatientDisparu(*patient);
    return false;
}

void SignalePatientAbsent(std::optional<NumeroPatient> numero) {
    if (numero)
        SignalePatientDisparu(*numero);
    else
        SignaleAucunPatient();
}

bool SignaleSiPatientDisparu(const DbError& e) {
    const Erreurs::ErreurPatientSupprime* p = CommePatientSupprime(e);
    // Any other database error is left untold, and false leaves it to the caller to handle.
    if (!p) return false;
    SignalePatientAbsent(p->numPatient());
    return true;
}

namespace {
// The refusal of an opener that found no patient open: none in the session, or his row gone.
void signaleNonOuvert() {
    // A number still in the session means that his row was not found; without one, or without a
    // main window, the message says that no patient is selected.
    SignalePatientAbsent(FenetrePrincipale ? session().patient.numero() : std::nullopt);
}
}  // namespace

std::optional<PatientLu> PatientOuvertLuOuMessage() {
    auto p = PatientOuvertLu();
    if (!p) signaleNonOuvert();
    return p;
}

std::optional<NumeroPatient> PatientOuvertOuMessage() {
    const auto n = PatientOuvert();
    if (!n) signaleNonOuvert();
    return n;
}

}  // namespace common
