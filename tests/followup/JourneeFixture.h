/*
 * Writes the rows that the journal is made from: practitioners with their act codes, acts, and
 * receipts. A test fills an Acte or a Recette with the few fields that matter to it and hands it
 * to the matching ajoute, chosen by type, which inserts it as it stands. praticiens() comes first,
 * as the defaults refer to practitioner 01.
 */
#pragma once
// The journal tests' practice: practitioners 01 and 02, and writers of acts and receipts.
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <array>

namespace journaltest {

using platform::Variant;
using platform::db::Database;

// Tests name the fields they set, and C++ wants those names in declaration order, so moving a
// field here breaks them.
struct Acte {
    QString date = QStringLiteral("20240315");
    long long patient = 0;
    QString lettre = QStringLiteral("SC");
    // Coefficient and amount are variants, so that a test can store a null, blanks, or text that
    // is no number.
    Variant coefficient = QStringLiteral("1");
    Variant montant = QStringLiteral("20,00");
    QString prat = QStringLiteral("01");
    QString code = QStringLiteral("A1");
    QString libelle = QStringLiteral("Détartrage");
};

inline void ajoute(const Acte& a) {
    Database(common::Bases::Actes())
        .execute(QStringLiteral("insert into Actes (DateActe, NumPatient, CodeSecu, Coefficient, MontantEuros, "
                                "NumPraticien, CodeSoin, Libellé) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {a.date, a.patient, a.lettre, a.coefficient, a.montant, a.prat, a.code, a.libelle});
}

struct Recette {
    QString date = QStringLiteral("20240315");
    long long patient = 0;
    QString montant = QStringLiteral("30.00");
    QString prat = QStringLiteral("01");
    long long compte = 1;
    QString libelle = QStringLiteral("Chèque");
    QString nom, prenom;
};

// The names are cut to 20 and 15 characters before they are stored.
inline void ajoute(const Recette& r) {
    Database(common::Bases::Recette())
        .execute(QStringLiteral("insert into TabRecet (Rdate, RNoPat, MontantEuro, Rcodepraticien, RCompteBanq, "
                                "Rlibelle, RNomPat, RPrenomPat) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {r.date, r.patient, r.montant, r.prat, r.compte, r.libelle, r.nom.left(20), r.prenom.left(15)});
}

inline void praticiens() {
    Database p(common::Bases::Param());
    testsupport::enScenario([&] { p.execute(QStringLiteral("delete from Praticien")); });
    const QString sql = QStringLiteral("insert into Praticien (codeprat, Titre, Nom, Prenom) values (?, ?, ?, ?)");
    p.execute(sql, {"01", "Dr", "DUPONT", "Anne"});
    p.execute(sql, {"02", "Dr", "MARTIN", "Paul"});
    // Unlike the practitioners, the codes are added without a delete before them.
    Database f(common::Bases::Fisoin());
    for (const auto& [prat, code] : {std::pair{"01", "A1"}, std::pair{"01", "B2"}, std::pair{"02", "C3"}})
        f.execute(QStringLiteral("insert into fisoinparprat (numeroPraticien, code) values (?, ?)"), {prat, code});
}

}  // namespace journaltest
