// The rows of a list as read, one token a row, and the deletion of what a window shows: only the rows
// as read, compared inside the deletion's transaction; a key given again to another row is refused.
#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "platform/db/DbError.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

namespace {

using common::EtatLigneLue;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;

class LignesLues : public testsupport::PracticeTest {
protected:
    long long ajoute(Database& db, const QString& nom, const QString& prenom) {
        db.execute(QStringLiteral("insert into Contacts (Nom, Prenom) values (?, ?)"), {Variant(nom), Variant(prenom)});
        return db.lastInsertRowId();
    }
    long long compte(Database& db) { return db.scalar(QStringLiteral("select count(*) from Contacts")).toLong(); }
};

TEST_F(LignesLues, ADeletionTakesTheRowsAsReadAndRefusesAnotherGivenTheirKey) {
    Database db(common::Bases::Contacts());
    const long long dupont = ajoute(db, QStringLiteral("Dupont"), QStringLiteral("Jean"));
    const long long durand = ajoute(db, QStringLiteral("Durand"), QStringLiteral("Luc"));
    ajoute(db, QStringLiteral("Zola"), QStringLiteral("Emile"));
    const auto lues = common::LitLignesSuiviesUneParUne(common::Bases::Contacts(), QStringLiteral("Contacts"),
                                                        QStringLiteral("rowid"), QStringLiteral("Nom like ?"),
                                                        {Variant(QStringLiteral("D*"))},
                                                        {QStringLiteral("Nom"), QStringLiteral("Prenom")},
                                                        QStringLiteral("Nom desc"));
    ASSERT_EQ(lues.size(), 2u);
    EXPECT_EQ(lues[0].valeurs, platform::db::Params{Variant(durand)});
    ASSERT_TRUE(lues[0].lue);
    EXPECT_EQ(lues[0].lue->valeurs(), (std::vector<Variant>{Variant(QStringLiteral("Durand")), Variant(QStringLiteral("Luc"))}));

    // Outside a transaction the comparison, and so the deletion, cannot run.
    try {
        common::SupprimeLignesSuivies(db, {lues[1]});
        ADD_FAILURE() << "no 3034";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::TransactionMisuse);
    }
    auto supprime = [&](const common::LigneSuivie& l) {
        return db.inWriteTransaction([&] { return common::SupprimeLignesSuivies(db, {l}); });
    };
    // Durand, the last row, deleted elsewhere and his row id given to Martin: Martin stays.
    testsupport::enScenario(
        [&] { db.execute(QStringLiteral("delete from Contacts where rowid = ?"), {Variant(durand)}); });
    testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Contacts where Nom = 'Zola'")); });
    ASSERT_EQ(ajoute(db, QStringLiteral("Martin"), QStringLiteral("Paul")), durand);
    EXPECT_EQ(supprime(lues[0]), EtatLigneLue::LigneChangeeAilleurs);
    EXPECT_EQ(compte(db), 2);
    // Dupont as read: deleted, and only he; then gone already.
    EXPECT_EQ(supprime(lues[1]), EtatLigneLue::LigneInchangee);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Contacts where rowid = ?"), {Variant(dupont)}).toLong(), 0);
    EXPECT_EQ(compte(db), 1);
    EXPECT_EQ(supprime(lues[1]), EtatLigneLue::LigneAbsente);
    EXPECT_EQ(compte(db), 1);
}

}  // namespace
