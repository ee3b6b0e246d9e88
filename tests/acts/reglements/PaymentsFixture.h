/*
 * Test support that writes rows straight into the practice's databases and reads rows back as
 * text, so a test can set up a state, run the window's actions and check what was stored. The free
 * functions keep no state: each call names its database file or is handed an open one. The
 * Paiements fixture adds a fixed time, the patient and a typed cheque on top of Actions. The
 * inserts and updates need the databases that the fixture prepares, so call them from a test body,
 * after SetUp.
 */
#pragma once
// The main window on a new practice (tests/mainwindow/actions fixture: patient DURAND Paul, clock on
// 15 March 2024) with helpers for the payment and comment tests: a typed payment, rows read back as
// texts by column name, balances, reminders and family links.
#include "acts/Commentaires.h"
#include "acts/reglements/Comptes.h"
#include "acts/reglements/Reglements.h"
#include "common/textes/Montants.h"
#include "common/programme/clsLogger.h"
#include "tests/acts/reglements/SaisieCheque.h"
#include "tests/mainwindow/actions/ActionsFixture.h"
#include "common/programme/EtatCommun.h"

#include <QFile>
#include <map>

namespace paymentstest {

using namespace actionstest;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

using Ligne = std::map<QString, QString>;

// The first row of a select, every column as text (Null as the empty text).
inline Ligne ligneDe(Database& db, const QString& sql, const platform::db::Params& p = {}) {
    Ligne l;
    // A select that finds nothing gives an empty map, while a row of Nulls gives one entry per
    // column. Looking up a missing name with [] also yields an empty text, so test empty() to tell
    // the two cases apart.
    Recordset rs = db.openRecordset(sql, p);
    if (!rs.hasCurrentRow()) return l;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const Variant v = rs.field(i);
        l[rs.fieldName(i)] = v.isNull() || v.isEmpty() ? QString() : v.toText();
    }
    return l;
}
inline Ligne ligne(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichiers(base));
    return ligneDe(db, sql, p);
}
inline Ligne ligneHisto(long long numero, int type) {
    Database db(common::CheminActesEffectues());
    return ligneDe(db, QStringLiteral("select * from AffichageHisto where NumLigneHisto = ? and typeligne = ?"),
                   {QString::number(numero), QString::number(type)});
}
// An empty solde stores Null, whereas "0" stores a value. This is an update, so a cptid without a
// row in TabPat changes nothing.
inline void fixeSolde(long long cptid, const QString& solde) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = ? where Cptid = ?"),
               {solde.isEmpty() ? Variant::null() : Variant(solde), cptid});
}
inline void ajouteRelance(long long cptid, int niveau) {
    executeSql(QStringLiteral("RelancesKorsa.mdb"),
               QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, ?)"), {cptid, niveau});
}
inline long long relance(long long cptid) {
    return valeur(QStringLiteral("RelancesKorsa.mdb"),
                  QStringLiteral("select NumRelance from Relances where NumPatient = ?"), {cptid})
        .toLong();
}
inline void ajouteRecetteExistante(long long rnordre) {
    // rcodeedite gets a single space, which is neither Null nor an empty text.
    executeSql(QStringLiteral("Recette.mdb"),
               QStringLiteral("insert into TabRecet (RNordre, rcodeedite) values (?, ' ')"), {rnordre});
}
// A family link: the member and his head, with the head's and the member's names.
inline void lie(long long membre, long long chef, const QString& nom = QStringLiteral("DURAND"),
                const QString& prenom = QStringLiteral("Enfant")) {
    // The head's name is fixed whatever chef is: lie(12, 5) stores 12, 5, DURAND, Paul, DURAND,
    // Enfant.
    executeSql(QStringLiteral("Lienfam.mdb"),
               QStringLiteral("insert into TabLienFam (NumPat, NumLien, Nom, Prenom, NLienFam, PLienfam) values "
                              "(?, ?, 'DURAND', 'Paul', ?, ?)"),
               {membre, chef, nom, prenom});
}
inline void ajouteCompteBancaire(const QString& prat, const QString& numero, const QString& libelle, int raccourci) {
    executeSql(QStringLiteral("ComptesBanques.mdb"),
               QStringLiteral("insert into Comptes (NumPrat, NumCompteMolvex, LibelléCompte, CompteVirementAssocie, "
                              "CompteTresorerieAssocie, Raccourci) values (?, ?, ?, '512', '531', ?)"),
               {prat, numero, libelle, raccourci});
}

class Paiements : public Actions {
protected:
    void SetUp() override {
        Actions::SetUp();
        // Set after the base SetUp, so that this time is the one the test starts with.
        services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30, 0)));
    }
    void TearDown() override {
        // The journal sits in state shared beyond this fixture, so it is dropped here to keep it
        // from reaching the next test.
        common::EtatDuCommun.JournalAppli.reset();
        Actions::TearDown();
    }
    acts::PatientReglement patientDurand() const {
        return {testsupport::NumeroPatientTest(patient), QStringLiteral("DURAND"), QStringLiteral("Paul")};
    }
    static acts::SaisieReglement saisie(const QString& montant) { return saisieCheque(montant); }
};

}  // namespace paymentstest
