/*
 * Gives quote tests a prepared practice and direct SQL access to its tables. Each SQL helper opens
 * its own Database on the path it is given, so a test checks what is stored rather than what a
 * window holds. Inserts and deletes go through executeSql, while quote lines are read back through
 * quotes::LitDevis, the program's own reader. One fixture prepares data only; the other adds the
 * window, the session and the act services. The helpers rely on the practice, so they are called
 * after SetUp.
 */
#pragma once
// A new practice with patient 7 and practitioner "01" in the stand-in main window, the act entry's
// services installed for the quote line, and helpers that write quote lines, catalogue codes,
// key-letter tariffs and preferences, and read rows back.
#include "acts/ReglesActes.h"
#include "acts/ServicesDevisActes.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/ServicesDevis.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/ModesLignes.h"
#include "platform/db/Database.h"
#include "quotes/Devis.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

namespace quotestest {

using platform::Variant;
using platform::db::Database;

inline Variant valeur(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(base);
    return db.scalar(sql, p);
}
inline void executeSql(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(base);
    testsupport::enScenario([&] { db.execute(sql, p); });
}
inline long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    return valeur(base, sql, p).toLong();
}
// One stored line, written as another workstation or an older quote would have it.
inline void ligne(long long patient, long long devis, long long numero, const QString& nature2, double honoraire,
                  double basess, const QString& element = QStringLiteral("1"),
                  const QString& code = QStringLiteral("X"), const QString& lc = QString(),
                  const QString& coeff = QString()) {
    // The patient's share is derived here as the fee less 70% of the base: 100 and 60 give 100 -
    // 42 = 58. It is bound as formatted text, whereas fee and base are bound as numbers. The
    // parameters follow the column order, so element comes before honoraire, unlike in the
    // signature.
    executeSql(common::Bases::Devis(),
               QStringLiteral("insert into Devis (NumPatient, NumDevis, NumLigneDevis, Code, Nature, Nature2, LcDev, "
                              "CoeffDev, element, honoraire, basess, restacharg, DateDevis) values "
                              "(?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, '20240101')"),
               {patient, devis, numero, code, nature2, lc, coeff, element, honoraire, basess,
                quotes::FormateMontantDevis(honoraire - basess * 0.7)});
}
// Keeps the order in which LitDevis returns the lines, so a comparison checks order as well as
// presence.
inline std::vector<long long> numeros(long long patient, long long devis) {
    std::vector<long long> n;
    for (const quotes::LigneDevis& l : quotes::LitDevis(patient, devis).lignes) n.push_back(l.NumLigneDevis);
    return n;
}
// The line numbered `numero` as a window reads it (its key and every value).
inline quotes::LigneDevis lue(long long patient, long long devis, long long numero) {
    for (const quotes::LigneDevis& l : quotes::LitDevis(patient, devis).lignes)
        if (l.NumLigneDevis == numero) return l;
    // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with a
    // default-constructed line.
    ADD_FAILURE() << "no line " << numero;
    return {};
}
inline void ajouteCode(const QString& code, const QString& libelle, const QString& codess, const QString& quantite,
                       const QString& montant, int famindex, long long prat = 1) {
    executeSql(common::Bases::Fisoin(),
               QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                              "Montant, famindex) values (?, ?, ?, ' ', ?, ?, ?, ?)"),
               {prat, code, libelle, codess, quantite, montant, famindex});
}
inline void tarif(const QString& code, double montant) {
    // Deleting first lets a second call for the same code replace its amount.
    executeSql(common::Bases::CodeSecuSociale(), QStringLiteral("delete from CodesSS where Code = ?"), {code});
    executeSql(common::Bases::CodeSecuSociale(),
               QStringLiteral("insert into CodesSS (Code, Montant, MontantSaisi) values (?, ?, 0)"), {code, montant});
}
inline void preference(const QString& table, const QString& colonne, const Variant& v, const QString& prat = "01") {
    // Replaces the practitioner's whole row, so setting a second column of the same table drops
    // the first. Table and column are spliced into the SQL because identifiers cannot be bound;
    // values are bound. Only rows under this exact code are targeted.
    executeSql(common::Bases::PreferencesKORSA(), QStringLiteral("delete from %1 where CodePraticien = ?").arg(table),
               {prat});
    executeSql(common::Bases::PreferencesKORSA(),
               QStringLiteral("insert into %1 (CodePraticien, %2) values (?, ?)").arg(table, colonne), {prat, v});
}

// For tests that need stored quotes but no main window.
class DevisDonnees : public testsupport::PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        // Patient 7 exists: every write of a quote reads its patient in TabPat.
        testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/06/1980"), 7);
    }
};

class DevisFenetre : public testsupport::WindowPracticeTest<> {
protected:
    void SetUp() override {
        WindowPracticeTest::SetUp();
        // Patient 7 exists: the quote opener refuses a patient who does not.
        testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/06/1980"), 7);
        testsupport::RendPatientCourant(7, 43);
        // The session is shared program state; "01" matches the default practitioner of
        // preference().
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        acts::InstalleServicesDevis();
        common::ReinitialiseModesLignes();
        acts::ReinitialiseEtatActes();
    }
    void TearDown() override {
        // This global pointer outlives the fixture, so it is cleared before the base teardown and
        // the next test does not inherit it.
        common::EtatDuCommun.ActesPourDevis = nullptr;
        WindowPracticeTest::TearDown();
    }
};

}  // namespace quotestest
