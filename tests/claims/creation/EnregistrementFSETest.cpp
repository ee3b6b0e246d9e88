// The records of a claim: what a creation reply gives the histo and detail rows, the acts the claim
// keeps, and the start-up step that brings an older FSE.mdb to the layout that keeps them.
#include "tests/claims/ReponseFSE.h"
#include "claims/creation/EnregistrementFSE.h"
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "tests/support/PracticeTest.h"

namespace Bases = common::Bases;
using claims::EnregistrementFSE;
using claims::ReponseFSEIllisible;

using namespace fsetest;
using platform::Variant;
using platform::db::Database;
using platform::db::UnitOfWork;
using platform::xml::XmlDocument;

namespace {

// A failed parse is reported but does not stop the test: gtest's ASSERT macros need a void
// function, so EXPECT is used here and the document is returned either way.
XmlDocument document(const ReponseCreation& r) {
    XmlDocument d;
    EXPECT_TRUE(d.loadXml(r.xml()));
    return d;
}

// Reads the reply in memory with a fixed practitioner, patient, sending date and letter, which the
// tests below expect back in the histo row. A ReponseFSEIllisible passes through to the caller, as
// the refusal test needs.
EnregistrementFSE lit(const ReponseCreation& r) {
    return claims::LitEnregistrementFSE(document(r), QStringLiteral("01"), testsupport::NumeroPatientTest(7),
                                        QStringLiteral("20240315"), QStringLiteral("B"));
}

// Gives an absent amount a visible text, so that one table can expect either an amount or no
// amount, and an absent one is not mistaken for an empty one.
QString ouNull(const std::optional<QString>& t) { return t ? *t : QStringLiteral("<Null>"); }

// Invoice 100.00, mandatory insurer 60.00, complementary 25.00; one prestation of 40.00 refunded
// 24.00 + 10.00.
ReponseCreation cent(const QString& tiersPayant) {
    // The reply carries amounts in cents, without a separator: "10000" is 100.00. The parts are
    // chosen so that each way of deducting them gives a different remainder: 100 - 60 = 40 with
    // the mandatory part alone, 100 - 60 - 25 = 15 with both.
    ReponseCreation r;
    r.tiersPayant = tiersPayant;
    r.facture = QStringLiteral("10000");
    r.amo = QStringLiteral("6000");
    r.theAmc = QStringLiteral("2500");
    r.prestations[0].montant = QStringLiteral("4000");
    r.prestations[0].partAmo = QStringLiteral("2400");
    r.prestations[0].partAmc = QStringLiteral("1000");
    return r;
}

TEST(RecordsOfAClaim, WhatThePatientIsLeftToPayFollowsTheDirectPaymentCode) {
    // For codes 2 to 4 the line follows the same rule as the claim: 40 - 24 - 10 = 6,00. Code 5
    // and an empty code leave the remainder without a value, which is not the same as 0,00.
    const struct {
        const char* tiers;
        const char* histo;
        const char* detail;
    } cas[] = {
        {"1", "100,00", "40,00"},  // the patient pays the whole invoice
        {"2", "15,00", "6,00"},    // both insurers' parts deducted, not the mandatory one alone
        {"3", "15,00", "6,00"},   {"4", "15,00", "6,00"}, {"5", "<Null>", "<Null>"}, {"", "<Null>", "<Null>"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tiers);
        const EnregistrementFSE e = lit(cent(QString::fromLatin1(c.tiers)));
        EXPECT_EQ(ouNull(e.histo.montantRestant), QString::fromUtf8(c.histo));
        // An assertion that stops the test, because the next lines index the first detail.
        ASSERT_EQ(e.details.size(), 1u);
        EXPECT_EQ(ouNull(e.details[0].montantRestant), QString::fromUtf8(c.detail));
        // The claim's refund is the mandatory insurer's part alone; a line's is both parts.
        EXPECT_EQ(e.histo.montantRemboursable, QStringLiteral("60,00"));
        EXPECT_EQ(e.details[0].montantRemboursable, QStringLiteral("34,00"));
        EXPECT_DOUBLE_EQ(e.histo.montantFacture, 100.0);
    }
}

TEST(RecordsOfAClaim, PaymentModeUniversalCoverageAndStateFromTheReply) {
    // The code is matched exactly, case included: "esp" and the unlisted "VIR" give an empty
    // label, and the reply is still accepted.
    const struct {
        const char* mode;
        const char* attendu;
    } modes[] = {{"ESP", "Espèces"}, {"CHQ", "Chèque"}, {"CB", "CB"}, {"DIF", "Différé"},
                 {"", ""},           {"VIR", ""},       {"esp", ""}};
    for (const auto& m : modes) {
        ReponseCreation r;
        r.modeReglement = QString::fromLatin1(m.mode);
        EXPECT_EQ(lit(r).histo.modeReglement, QString::fromUtf8(m.attendu)) << m.mode;
    }
    // The whole number has to match: "9999999", one digit short, gives "non", as does an empty
    // one.
    const struct {
        const char* mutuelle;
        const char* cmu;
    } mutuelles[] = {{"88888888", "oui"}, {"99999997", "oui"}, {"12345678", "non"}, {"", "non"}, {"9999999", "non"}};
    for (const auto& m : mutuelles) {
        ReponseCreation r;
        r.mutuelle = QString::fromLatin1(m.mutuelle);
        EXPECT_EQ(lit(r).histo.cmu, QString::fromLatin1(m.cmu)) << m.mutuelle;
    }
    // An empty mode is not refused; it is recorded as "Dégradée", like mode 2.
    const struct {
        const char* mode;
        const char* etat;
    } etats[] = {{"3", "Sécurisée"}, {"2", "Dégradée"}, {"", "Dégradée"}};
    for (const auto& m : etats) {
        ReponseCreation r;
        r.modeSecur = QString::fromLatin1(m.mode);
        EXPECT_EQ(lit(r).histo.etat, QString::fromUtf8(m.etat)) << m.mode;
    }
}

TEST(RecordsOfAClaim, EachPrestationGivesALineInTheReplysOrder) {
    ReponseCreation r;
    r.numFse = QStringLiteral("000123");
    PrestationReponse depassement;
    // Date and time run together; the detail keeps the first eight characters, 20240112.
    depassement.date = QStringLiteral("202401120000");
    depassement.code = QStringLiteral("FDA");
    depassement.montant = QStringLiteral("5000");
    // Coefficients come in hundredths: "100" is read as 1.0.
    depassement.coefficient = QStringLiteral("100");
    depassement.partAmo = QStringLiteral("0");
    depassement.partAmc = QStringLiteral("0");
    PrestationReponse grand;  // a coefficient beyond 327.67 is kept as it is
    grand.code = QStringLiteral("SPR");
    // 40000 hundredths make 400.0. The raw figure is above 32767, the largest signed 16-bit
    // integer, so reading it into a short would break this case.
    grand.coefficient = QStringLiteral("40000");
    r.prestations.push_back(depassement);
    r.prestations.push_back(grand);
    const EnregistrementFSE e = lit(r);
    // The claim number is kept as text: its leading zeros must survive.
    EXPECT_EQ(e.histo.numFSE, QStringLiteral("000123"));
    EXPECT_EQ(e.histo.codePrat, QStringLiteral("01"));
    EXPECT_EQ(e.histo.numPatient, QStringLiteral("7"));
    EXPECT_EQ(e.histo.nomPatient, QStringLiteral("DURAND"));
    EXPECT_EQ(e.histo.prenomPatient, QStringLiteral("Paul"));
    EXPECT_EQ(e.histo.numSS, QStringLiteral("180067512345678"));
    EXPECT_EQ(e.histo.dateEnvoi, QStringLiteral("20240315"));
    EXPECT_EQ(e.histo.lettreValid, QStringLiteral("B"));
    ASSERT_EQ(e.details.size(), 3u);
    // The first line is the one the fixture's reply already holds; the two pushed above follow it
    // at indexes 1 and 2.
    EXPECT_EQ(e.details[0].code, QStringLiteral("SC"));
    EXPECT_EQ(e.details[0].dateExecution, QStringLiteral("20240110"));
    EXPECT_DOUBLE_EQ(e.details[0].coefficient, 12.0);
    EXPECT_DOUBLE_EQ(e.details[0].montant, 28.92);
    EXPECT_EQ(e.details[1].code, QStringLiteral("FDA"));
    EXPECT_EQ(e.details[1].dateExecution, QStringLiteral("20240112"));
    EXPECT_DOUBLE_EQ(e.details[1].coefficient, 1.0);
    // A part of "0" is an amount and is written "0,00". With nothing refunded, the whole 50,00 is
    // left to pay under any of the codes 1 to 4.
    EXPECT_EQ(e.details[1].montantRemboursable, QStringLiteral("0,00"));
    EXPECT_EQ(*e.details[1].montantRestant, QStringLiteral("50,00"));
    EXPECT_DOUBLE_EQ(e.details[2].coefficient, 400.0);
}

TEST(RecordsOfAClaim, AReplyThatCannotBeRecordedIsRefusedWithTheNodeNamed) {
    // Each case starts from a valid reply and spoils one point of it. The expected text is only a
    // fragment of the message, enough to show which node or line was at fault.
    const struct {
        const char* cas;
        std::function<void(ReponseCreation&)> change;
        const char* message;
    } cas[] = {
        {"no claim number", [](ReponseCreation& r) { r.sansNumFse = true; }, "nœud NumFSE"},
        {"empty claim number", [](ReponseCreation& r) { r.numFse.clear(); }, "pas de N° de FSE"},
        {"amount no number", [](ReponseCreation& r) { r.facture = QStringLiteral("12,5"); }, "MontantFacture"},
        {"complementary part missing for direct payment",
         [](ReponseCreation& r) {
             // Code 3 is one of those whose remainder deducts the complementary part, so an
             // unreadable part leaves nothing to calculate with.
             r.tiersPayant = QStringLiteral("3");
             r.theAmc = QStringLiteral("x");
         },
         "MontantTheAMC"},
        {"short prestation", [](ReponseCreation& r) { r.prestations[0].enfants = 18; }, "incomplète"},
        {"prestation amount", [](ReponseCreation& r) { r.prestations[0].montant = QStringLiteral("?"); },
         "prestation n° 1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ReponseCreation r;
        c.change(r);
        // Caught by hand rather than with EXPECT_THROW, because the message has to be examined
        // too. An exception of another type is not caught here and fails the test.
        try {
            lit(r);
            ADD_FAILURE() << "accepted";
        } catch (const ReponseFSEIllisible& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// The tests above work on a reply in memory; those below need the practice's databases on disk.
class ClaimRecords : public testsupport::PracticeTest {};

TEST_F(ClaimRecords, TheClaimItsLinesAndItsActsAreWrittenInTheUnitOnly) {
    ReponseCreation r = cent(QStringLiteral("2"));
    r.numFse = QStringLiteral("42");
    // The same prestation twice: identical lines are not merged, and the count further down
    // expects both.
    r.prestations.push_back(r.prestations[0]);
    // Practitioner 03 and letter C differ from the values in lit, so a row written with fixed
    // values would show.
    const EnregistrementFSE e =
        claims::LitEnregistrementFSE(document(r), QStringLiteral("03"), testsupport::NumeroPatientTest(7),
                                     QStringLiteral("20240315"), QStringLiteral("C"));
    {
        // The unit is destroyed at the end of this block without a commit, which must undo the
        // histo row.
        UnitOfWork u({Bases::FSE()});
        claims::EnregistreFSE(u, e, testsupport::NumeroPatientTest(7), {11, 12, 11, 13});
        // Not committed: nothing stays.
    }
    Database db(Bases::FSE());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from histo")).toLong(), 0);
    {
        UnitOfWork u({Bases::FSE()});
        // Act 11 is given twice and must be kept once: three rows are expected in ActesFSE, not
        // four.
        claims::EnregistreFSE(u, e, testsupport::NumeroPatientTest(7), {11, 12, 11, 13});
        u.commit();
    }
    auto rs = db.openRecordset(QStringLiteral("select * from histo"));
    ASSERT_TRUE(rs.hasCurrentRow());
    EXPECT_EQ(rs.field(QStringLiteral("NumFSE")).toText(), QStringLiteral("42"));
    EXPECT_EQ(rs.field(QStringLiteral("CodePrat")).toText(), QStringLiteral("03"));
    EXPECT_EQ(rs.field(QStringLiteral("NumPatient")).toText(), QStringLiteral("7"));
    EXPECT_EQ(rs.field(QStringLiteral("LettreValid")).toText(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("MontantFacture")).toDouble(), 100.0);
    EXPECT_EQ(rs.field(QStringLiteral("MontantRemboursable")).toText(), QStringLiteral("60,00"));
    EXPECT_EQ(rs.field(QStringLiteral("MontantRestant")).toText(), QStringLiteral("15,00"));
    EXPECT_EQ(rs.field(QStringLiteral("Etat")).toText(), QStringLiteral("Sécurisée"));
    EXPECT_EQ(rs.field(QStringLiteral("DateEnvoi")).toText(), QStringLiteral("20240315"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from detail where NumFSE = '42' and CodePrat = '03' and "
                                       "MontantRestant = '6,00' and Coefficient = 12"))
                  .toLong(),
              2);
    QStringList actes;
    // Sorted by act number, since SQL promises no order without it and the lists are compared item
    // by item.
    db.forEachRow(QStringLiteral("select NumFSE, CodePrat, NumPatient, NumActe from ActesFSE order by NumActe"), {},
                  [&](const platform::db::Row& row) {
                      actes << QStringList{row.value(0).toText(), row.value(1).toText(), row.value(2).toText(),
                                           row.value(3).toText()}
                                   .join('/');
                  });
    EXPECT_EQ(actes, (QStringList{"42/03/7/11", "42/03/7/12", "42/03/7/13"}));
}

TEST_F(ClaimRecords, AnOlderClaimsDatabaseGetsTheActsTableAndThePractitionerOfItsLines) {
    {
        Database db(Bases::FSE());
        // Inserted before the column is dropped, so the upgrade meets a table that already holds a
        // line. The block then closes this connection before the upgrade runs.
        db.execute(QStringLiteral("insert into detail (NumFSE, Code) values ('9', 'SC')"));
        db.dropTable(QStringLiteral("ActesFSE"));
        db.dropField(QStringLiteral("detail"), QStringLiteral("CodePrat"));
        ASSERT_FALSE(db.hasTable(QStringLiteral("ActesFSE")));
    }
    // Run twice in a row, since a start-up step meets its own result at the next start: the second
    // call must neither fail nor add anything.
    claims::MajBaseFSE();
    claims::MajBaseFSE();  // once there, nothing more
    Database db(Bases::FSE());
    ASSERT_TRUE(db.hasTable(QStringLiteral("ActesFSE")));
    const auto champ = db.field(QStringLiteral("detail"), QStringLiteral("CodePrat"));
    ASSERT_TRUE(champ.has_value());
    // Two characters, the length of practitioner codes such as "01".
    EXPECT_EQ(db.columnWidth(QStringLiteral("detail"), QStringLiteral("CodePrat")), 2);
    // The older line keeps its values; its practitioner reads Null.
    EXPECT_TRUE(db.scalar(QStringLiteral("select CodePrat from detail where NumFSE = '9'")).isNull());
    // As many columns as the previous test reads back: claim, practitioner, patient and act.
    EXPECT_EQ(db.fields(QStringLiteral("ActesFSE")).size(), 4u);
}

}  // namespace
