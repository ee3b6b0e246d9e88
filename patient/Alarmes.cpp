/*
 * Reads, adds and deletes the rows of Alarme. The due tests and the list reader build their
 * queries from the same two SQL tails, so the indicators and the list agree on what is due. A new
 * alarm goes straight to the alarms base, or through EcritPourPatient when it is linked to a
 * patient. The list is read in two passes, the alarms first and then the patients' names and
 * telephones from another base.
 */
#include "patient/Alarmes.h"

#include "common/donnees/Bases.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"

namespace patient {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {
// The dates are compared as yyyymmdd texts, whose alphabetical order is also their order in time:
// "20240131" <= "20240201". The parameters are positional, so the date must come before the
// patient number in the argument lists.
const QString kSelectionGenerale = QStringLiteral(" from Alarme where DateAlarmeInver<=? and UniquementPourPatient=0");
const QString kSelectionPatient =
    QStringLiteral(" from Alarme where DateAlarmeInver<=? and UniquementPourPatient<>0 and NumPatient=?");
Variant jourInverse(const QDate& d) { return Variant(d.toString(QStringLiteral("yyyyMMdd"))); }
}  // namespace

bool AlarmesGeneralesDues(const QDate& aujourdhui) {
    Database db(Bases::Alarmes());
    return !db.scalar(QStringLiteral("select top 1 IdAlarme") + kSelectionGenerale, {jourInverse(aujourdhui)}).isNull();
}

bool AlarmesPatientDues(Database& alarmes, long long patient, const QDate& aujourdhui) {
    return !alarmes
                .scalar(QStringLiteral("select top 1 IdAlarme") + kSelectionPatient,
                        {jourInverse(aujourdhui), Variant(patient)})
                .isNull();
}

bool AlarmesPatientDues(common::NumeroPatient patient, const QDate& aujourdhui) {
    Database db(Bases::Alarmes());
    return AlarmesPatientDues(db, patient.valeur(), aujourdhui);
}

void EnregistreAlarme(const NouvelleAlarme& a, const QDate& aujourdhui) {
    const auto ecrit = [&](Database& db) {
        db.execute(
            QStringLiteral("insert into Alarme (DateCréation, DateAlarme, DateAlarmeInver, Description, CodePraticien, "
                           "NumPatient, UniquementPourPatient) values (?, ?, ?, ?, ?, ?, ?)"),
            {Variant(aujourdhui.toString(QStringLiteral("dd/MM/yyyy"))), Variant(a.dateAlarme),
             Variant(common::DateVersInversee(a.dateAlarme)), Variant(a.description), Variant(a.codePraticien),
             Variant(common::NumeroOu(a.numPatient, 0)), Variant(a.uniquementPourPatient)});
    };
    // EcritPourPatient checks the patient and runs the insert in one unit; an alarm without a
    // patient has nobody to check and is inserted directly with number 0.
    if (a.numPatient) {
        common::EcritPourPatient(Bases::Alarmes(), a.numPatient, ecrit);
        return;
    }
    Database db(Bases::Alarmes());
    ecrit(db);
}

std::vector<LigneAlarme> LitAlarmesDuJour(bool generales, long long patient, const QDate& aujourdhui) {
    const Variant jour(aujourdhui.toString(QStringLiteral("yyyyMMdd")));
    std::vector<LigneAlarme> lignes;
    // Runs parallel to lignes: patients[i] is the patient number of lignes[i], and a null number
    // is kept as 0.
    std::vector<long long> patients;
    {
        Database db(Bases::Alarmes());
        auto lit = [&](const platform::db::Row& r) {
            lignes.push_back({r.text(0), r.text(1), QString(), QString(), r.value(2).toLong()});
            patients.push_back(r.isNull(3) ? 0 : r.value(3).toLong());
        };
        const QString colonnes = QStringLiteral("select DateAlarme, Description, IdAlarme, NumPatient");
        if (generales)
            db.forEachRow(colonnes + kSelectionGenerale, {jour}, lit);
        else
            db.forEachRow(colonnes + kSelectionPatient, {jour, Variant(patient)}, lit);
    }
    Database pat(Bases::Patient());
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (patients[i] == 0) continue;
        Recordset rs = pat.openRecordset(QStringLiteral("select Nom, Prenom, telephone from TabPat where Cptid = ?"),
                                         {Variant(patients[i])});
        // A linked patient no longer in TabPat leaves the name and telephone empty, but the alarm
        // stays in the list and can still be deleted.
        if (!rs.hasCurrentRow()) continue;
        lignes[i].nomPrenom = rs.field(0).toText() + QStringLiteral(" ") + rs.field(1).toText();
        lignes[i].telephone = rs.field(2).toText();
    }
    return lignes;
}

void SupprimeAlarmes(const std::vector<long long>& ids) {
    // Nothing is opened or locked for an empty selection.
    if (ids.empty()) return;
    Database db(Bases::Alarmes());
    db.inWriteTransaction([&] {
        // Reminders deleted by IdAlarme, a counter key (AUTOINCREMENT) never handed out again: those the list
        // shows, or none.
        const platform::db::WriteWithoutComparison sansComparaisonParCompteur(
            platform::db::NoComparisonNeeded::CounterKey, {QStringLiteral("Alarme")});
        for (long long id : ids) db.execute(QStringLiteral("delete from Alarme where IdAlarme = ?"), {Variant(id)});
    });
}

}  // namespace patient
