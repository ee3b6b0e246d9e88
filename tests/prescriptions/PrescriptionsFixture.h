/*
 * Prepares a small drug file and an allergic patient on top of the main window's fixture, and
 * drives the windows that choose drugs. The free functions write rows before a window opens and
 * read them back as maps of column name to text. The Prescriptions fixture fills the drug file in
 * SetUp but opens the main window at its first use, so a test can still add rows before that. Its
 * two window helpers register their script first and trigger the opening afterwards.
 */
#pragma once
// The main window on a new practice (tests/mainwindow/actions fixture: patient DURAND Paul, clock on
// 15 March 2024 at 09:00) with a small drug file, and helpers that write the drug file and the
// patient's contra-indications and read prescription rows back.
#include "common/programme/ModesLignes.h"
#include "prescriptions/FNOMMED.h"
#include "prescriptions/LgMedic.h"
#include "prescriptions/Lmedic.h"
#include "tests/mainwindow/actions/ActionsFixture.h"
#include "tests/support/Captures.h"

#include <QDir>
#include <map>

namespace presctest {

using namespace actionstest;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

using Ligne = std::map<QString, QString>;

// Returns the first row of the query. No row gives an empty map, on which `at` throws, so a test
// that reads a column should first make sure the row exists.
inline Ligne ligneDe(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Ligne l;
    Database db(base);
    Recordset rs = db.openRecordset(sql, p);
    if (!rs.hasCurrentRow()) return l;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const Variant v = rs.field(i);
        // Null and empty both become an empty text, so a test cannot tell them apart through this
        // map.
        l[rs.fieldName(i)] = v.isNull() || v.isEmpty() ? QString() : v.toText();
    }
    return l;
}
inline Ligne prescription(long long n) {
    return ligneDe(fichiers(QStringLiteral("Prescriptions.mdb")),
                   QStringLiteral("select * from Prescriptions where NumPrescription = ?"), {n});
}
// The line number is compared as text, hence the conversion of `n`. The type '3' keeps out history
// lines of other kinds that bear the same number.
inline Ligne histo(long long n) {
    return ligneDe(common::CheminActesEffectues(),
                   QStringLiteral("select * from AffichageHisto where NumLigneHisto = ? and typeligne = '3'"),
                   {QString::number(n)});
}
inline long long nombrePrescriptions() {
    return compte(QStringLiteral("Prescriptions.mdb"), QStringLiteral("select count(*) from Prescriptions"));
}
// Counts in the workstation's history, whereas `nombrePrescriptions` counts in the shared table;
// comparing the two shows whether both were written.
inline long long nombreHistoPrescriptions() {
    Database db(common::CheminActesEffectues());
    return db.scalar(QStringLiteral("select count(*) from AffichageHisto where typeligne = '3'")).toLong();
}
// Takes the largest number as the latest prescription, which needs at least one row in the table.
inline long long dernierePrescription() {
    return valeur(QStringLiteral("Prescriptions.mdb"), QStringLiteral("select max(NumPrescription) from Prescriptions"))
        .toLong();
}

// ---- The drug file ----
inline void ajouteFamille(long long numero, const QString& nom) {
    executeSql(QStringLiteral("Medicaments.mdb"),
               QStringLiteral("insert into FamillesMedicament (NumFamille, NomFamille) values (?, ?)"), {numero, nom});
}
// Filled by position in SetUp, so the order of the fields matters: one inserted in the middle
// would shift the values after it.
struct Medicament {
    long long numpoint = 0;
    QString nom;
    // 0 stands for no family, as for PARADOXE below.
    long long fam1 = 0, fam2 = 0;
    // The dosage row; none when `posologie` is unset.
    std::optional<QString> posologie;
    // Read at positions 0 to 3 when the dosage row is written; SetUp gives the first ones and
    // leaves the rest empty.
    prescriptions::ContreIndications ci;
    QString indication, conditionnement, contenance;
};
inline void ajouteMedicament(const Medicament& m) {
    executeSql(QStringLiteral("Medicaments.mdb"),
               QStringLiteral("insert into Medicament (numpoint, NomMedicLong, fam1, fam2, fam3, fam4) values "
                              "(?, ?, ?, ?, 0, 0)"),
               {m.numpoint, m.nom, m.fam1, m.fam2});
    // A drug without dosage has no row at all in Posologies, which is a different case from a row
    // of empty texts.
    if (!m.posologie) return;
    executeSql(
        QStringLiteral("Medicaments.mdb"),
        QStringLiteral("insert into Posologies (numpoint, POSOLOGIE, ContreIndication, ContreIndication2, "
                       "ContreIndication3, ContreIndication4, indication, conditionnement, contenance) values "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {m.numpoint, *m.posologie, m.ci[0], m.ci[1], m.ci[2], m.ci[3], m.indication, m.conditionnement, m.contenance});
}
inline void contreIndicationsPatient(long long patient, const prescriptions::ContreIndications& ci) {
    executeSql(QStringLiteral("Ordonnances.mdb"),
               QStringLiteral("insert into ContreIndication (NumPatient, ContreIndication, ContreIndication2, "
                              "ContreIndication3, ContreIndication4) values (?, ?, ?, ?, ?)"),
               {patient, ci[0], ci[1], ci[2], ci[3]});
}

// Screenshots of the windows, for the notes of the change.
inline void photo(platform::ui::Form& f, const QString& nom) {
    // With no capture folder the function does nothing, so tests can call it freely.
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("presc1"));
    if (dossier.isEmpty()) return;
    // What the screen shows once the pending layouts are done.
    QCoreApplication::processEvents();
    f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// The main window with a drug file: two families, five drugs (two of one name), the patient allergic
// to penicillin.
class Prescriptions : public Actions {
protected:
    // Stays null until `principale` opens the window.
    mainwindow::HistoBase* h = nullptr;
    void SetUp() override {
        Actions::SetUp();
        ajouteFamille(1, QStringLiteral("Antalgiques"));
        ajouteFamille(2, QStringLiteral("Antibiotiques"));
        ajouteMedicament({11,
                          QStringLiteral("PARACETAMOL 500 mg"),
                          1,
                          0,
                          QStringLiteral("1 cp 3 fois par jour"),
                          {QStringLiteral("Allergie au paracetamol")},
                          QStringLiteral("Douleur"),
                          QStringLiteral("Boîte de 16"),
                          QStringLiteral("500 mg")});
        // Same name as drug 11 but for case, accents and what follows, with two contra-indications
        // instead of one.
        ajouteMedicament({12,
                          QStringLiteral("Paracétamol codéiné"),
                          1,
                          0,
                          QStringLiteral("2 cp le soir"),
                          {QStringLiteral("Allergie à la codéine"), QStringLiteral("Grossesse")},
                          QStringLiteral("Douleur forte"),
                          QStringLiteral("Boîte de 8"),
                          QStringLiteral("30 mg")});
        // Its contra-indication is word for word the patient's first one below, so prescribing it
        // meets the allergy.
        ajouteMedicament({13,
                          QStringLiteral("AMOXICILLINE 1 g"),
                          2,
                          0,
                          QStringLiteral("1 cp matin et soir"),
                          {QStringLiteral("Allergie à la penicilline")},
                          QStringLiteral("Infection"),
                          QStringLiteral("Boîte de 12"),
                          QStringLiteral("1 g")});
        // In the same family as amoxicilline but without a dosage row: choosing it after a
        // complete drug shows whether the old dosage fields are emptied.
        ajouteMedicament({14, QStringLiteral("Érythromycine"), 2, 0, std::nullopt, {}, {}, {}, {}});
        // Belongs to no family, so a list filtered by family leaves it out. Its 15 is the largest
        // number, and the next drug created gets 16.
        ajouteMedicament({15, QStringLiteral("PARADOXE"), 0, 0, std::nullopt, {}, {}, {}, {}});
        // The second and third places are empty and the fourth is filled, so code that stopped at
        // the first empty place would miss "Asthme".
        contreIndicationsPatient(
            patient, {QStringLiteral("Allergie à la penicilline"), QString(), QString(), QStringLiteral("Asthme")});
    }
    // Opens the main window once and returns the same one afterwards; rows it must read while
    // opening have to be written before the first call.
    mainwindow::HistoBase& principale() {
        if (!h) h = &ouvre();
        return *h;
    }
    // Btn_medic, with the script run on the line window.
    void nouvelleLigne(std::function<void(prescriptions::LgMedic&)> script) {
        // The script is copied into the lambda and registered before the click that opens the line
        // window.
        services.expectModal(QStringLiteral("LgMedic"),
                             [script](platform::ui::Form& f) { script(static_cast<prescriptions::LgMedic&>(f)); });
        principale().Btn_medic->click();
    }
    // The picker opened by `ouvre`, choosing the line of that drug name (the first one).
    void choisitMedicament(const QString& nom, std::function<void()> ouvre, QStringList* listes = nullptr) {
        // The lambda holds the parameters by reference, so `ouvre` must open the picker before it
        // returns; after that the references are no longer valid. Here `ouvre` is the parameter,
        // which hides the inherited method that `principale` calls.
        services.expectModal(QStringLiteral("FNOMMED"), [&](platform::ui::Form& f) {
            auto& p = static_cast<prescriptions::FNOMMED&>(f);
            auto& g = *p.ListeMedicament;
            // Names are gathered before the choice closes the list, and are added to what `listes`
            // already holds.
            if (listes)
                for (int r = 1; r < g.rows(); ++r) *listes << g.textMatrix(r, 0);
            for (int r = 1; r < g.rows(); ++r)
                if (g.textMatrix(r, 0) == nom) {
                    // The current row is set first because the click carries no row of its own.
                    g.setRow(r);
                    emit g.click();
                    return;
                }
            // A missing name fails the test but still cancels the picker, so the window does not
            // stay open.
            ADD_FAILURE() << "médicament absent de la liste : " << nom.toStdString();
            p.btn_annul->click();
        });
        ouvre();
    }
};

}  // namespace presctest
