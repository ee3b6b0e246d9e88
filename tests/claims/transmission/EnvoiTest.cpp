// Sending the practitioner's waiting claims: what the request carries, how the reply marks the claim
// records, and every way it can fail.
#include "TransmissionFixture.h"
#include "platform/db/Faults.h"

#include "claims/transmission/EnvoiFSE.h"
#include "common/programme/Globals.h"
#include "tests/support/Scenario.h"


namespace Bases = common::Bases;
using common::EtatChemins;

using namespace transmissiontest;
using claims::Envoyer_FSE;

namespace {

// Each test starts from two waiting claims of practitioner 01 and one of practitioner 02. A test
// loads the library's reply with scenario(), calls Envoyer_FSE, then compares the claim records,
// the requests kept by the fake library and the reply saved as FSE.xml. Message boxes have to be
// announced before the call that shows them.
class Envoi : public Transmission {
protected:
    void SetUp() override {
        Transmission::SetUp();
        // No state is given, so this claim takes the helper's default, Sécurisée; with the
        // Dégradée one below, both states that get sent are covered.
        ajouteFse({.numero = QStringLiteral("101")});
        ajouteFse({.numero = QStringLiteral("102"), .etat = QStringLiteral("Dégradée")});
        // Another practitioner's claim under one of the numbers the reply lists.
        ajouteFse({.numero = QStringLiteral("102"), .prat = QStringLiteral("02")});
    }
    // A file that is missing or cannot be opened gives an empty text, which the failure test reads
    // as "no reply was kept".
    QString fichierReponse() const {
        QFile r(platform::fs::nativePath(EtatChemins.CheminXml + QStringLiteral("\\FSE.xml")));
        return r.open(QIODevice::ReadOnly) ? QString::fromLatin1(r.readAll()) : QString();
    }
    // Claim 101 comes first, then 102; the expected lists below follow that order.
    QStringList etatsDe01() const { return {histo("101", "01", "Etat"), histo("102", "01", "Etat")}; }
};

TEST_F(Envoi, TheRepliedClaimsAreMarkedSentWithTheirOwnBatch) {
    // Claim 999 has no record here, yet it must not stop the others from being marked. The later
    // DateLot of 20240101 is there to be ignored.
    scenario({reponse(QStringLiteral("EnvoyerFSE"), QStringLiteral("0"), QStringLiteral("Envoi effectué"),
                      lots({{"101", "12"}, {"102", "4567"}, {"999", "3"}}, QStringLiteral("20240315")) +
                          QStringLiteral("<DateLot>20240101</DateLot>"))});
    // Starts away from 0, so the check below shows that the call itself wrote the 0.
    long long code = 5;
    EXPECT_TRUE(Envoyer_FSE(QStringLiteral("01"), code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(histo("101", "01", "Etat"), "EXP");
    EXPECT_EQ(histo("101", "01", "NumLot"), "012");
    EXPECT_EQ(histo("102", "01", "NumLot"), "4567");
    EXPECT_EQ(histo("101", "01", "DateLot"), "20240315");  // the reply's first DateLot
    EXPECT_EQ(histo("102", "01", "DateLot"), "20240315");
    // The other practitioner's claim of the same number is left as it was.
    EXPECT_EQ(histo("102", "02", "Etat"), "Sécurisée");
    EXPECT_EQ(histo("102", "02", "NumLot"), "");
    // The request: the reader, the card's national number, the billing identifier.
    ASSERT_EQ(bibliotheque.requetes.size(), 1u);
    const auto& q = bibliotheque.requetes[0];
    EXPECT_EQ(q.textOf("//IdLecteur"), "L1");
    EXPECT_EQ(q.textOf("//IdNat"), "10001234567");
    EXPECT_EQ(q.textOf("//IdFac"), "781234567");
    EXPECT_TRUE(fichierReponse().contains("<NumLot>4567</NumLot>"));
    // One entry per claim listed, the unknown one included; no "fin".
    EXPECT_EQ(traceDe({"Envoyer_FSE"}), (QStringList{"Envoyer_FSE:debut", "Envoyer_FSE:Envoyer_FSE",
                                                     "Envoyer_FSE:Envoyer_FSE", "Envoyer_FSE:Envoyer_FSE"}));
}

// Each case loads one reply and expects one box, a false return and unchanged claim states. The
// cases differ in what is left behind: the code handed back and whether the reply was saved.
TEST_F(Envoi, FailuresAndRefusalsLeaveTheRecordsAsTheyWere) {
    struct Cas {
        const char* nom;
        QString scenario;
        QString message;  // a part of the one box shown
        // 99999999 stands for the reply "nothing to send" (0316003000000). Another refusal or an
        // unreadable reply gives 0, and a failing library gives its own result, here 7. A code of
        // 0 is thus no proof of success; the return value is.
        long long code;
        bool envoye;  // a request reached the library
        // Even a refusal or an unreadable reply is saved to FSE.xml; only the library failure,
        // which brings no reply, leaves no file.
        bool reponseGardee;
    } cas[] = {
        {"rien à envoyer", reponse("EnvoyerFSE", "0316003000000", "Aucune FSE à envoyer"), "Aucune FSE à envoyer",
         99999999, true, true},
        {"refus", reponse("EnvoyerFSE", "0316999000000", "Service indisponible"), "Service indisponible", 0, true,
         true},
        {"échec de la bibliothèque", echec("EnvoyerFSE", 7), "Problème dans l'envoi des FSE !", 7, true, false},
        {"réponse illisible", QStringLiteral("<Reponse fonction=\"EnvoyerFSE\"><Texte>pas du xml</Texte></Reponse>"),
         "Réponse illisible du service", 0, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Without this, the file saved by the previous case would pass for this one's reply.
        QFile::remove(platform::fs::nativePath(EtatChemins.CheminXml + QStringLiteral("\\FSE.xml")));
        // The fake library adds to its list at each call, so the count of one request per case
        // needs an empty list.
        bibliotheque.requetes.clear();
        scenario({c.scenario});
        services->expectMsgBox(c.message);
        long long code = 0;
        EXPECT_FALSE(Envoyer_FSE(QStringLiteral("01"), code));
        // Called inside the loop so that a box that never came is reported under the case it
        // belongs to.
        services->verify();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(bibliotheque.requetes.size(), c.envoye ? 1u : 0u);
        EXPECT_EQ(etatsDe01(), (QStringList{"Sécurisée", "Dégradée"}));
        EXPECT_EQ(!fichierReponse().isEmpty(), c.reponseGardee);
    }
}

// Both settings are checked before anything is sent, so no request reaches the library and the
// claims keep their states. The two refusals treat code differently: a missing billing identifier
// sets it to 1, a missing reader leaves the caller's value.
TEST_F(Envoi, NothingIsSentWithoutABillingIdentifierOrAReader) {
    {
        Database db(Bases::Teletrans());
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update Teletrans set NumFact = null where codeprat = '01'")); });
    }
    services->expectMsgBox(
        "Veuillez sélectionner un identifiant de facturation dans Utilitaires --> Paramétrage Praticien --> Standard");
    long long code = 0;
    EXPECT_FALSE(Envoyer_FSE(QStringLiteral("01"), code));
    EXPECT_EQ(code, 1);
    {
        // The billing identifier is put back, since its check would otherwise stop the call before
        // the reader is looked at. A reader of '____' counts as not set.
        Database db(Bases::Teletrans());
        testsupport::enScenario([&] {
            db.execute(
                QStringLiteral("update Teletrans set NumFact = '781234567', Lecteur = '____' where codeprat = '01'"));
        });
    }
    services->expectMsgBox("Vous n'avez pas parametré votre N° de lecteur");
    code = 42;
    EXPECT_FALSE(Envoyer_FSE(QStringLiteral("01"), code));
    EXPECT_EQ(code, 42);  // left as given
    EXPECT_TRUE(bibliotheque.requetes.empty());
    EXPECT_EQ(etatsDe01(), (QStringList{"Sécurisée", "Dégradée"}));
}

// With no settings row at all the sending goes on, unlike a row whose NumFact is Null, which stops
// it. The reader's box is still shown, but here it is only a warning: the request leaves, the call
// returns true and the claim is marked.
TEST_F(Envoi, APractitionerWithoutSettingsSendsAnEmptyBillingIdentifier) {
    {
        Database db(Bases::Teletrans());
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Teletrans")); });
    }
    scenario({reponse("EnvoyerFSE", "0", "ok", lots({{"101", "1"}}, "20240315"))});
    services->expectMsgBox("Vous n'avez pas parametré votre N° de lecteur");
    long long code = 3;
    EXPECT_TRUE(Envoyer_FSE(QStringLiteral("01"), code));
    ASSERT_EQ(bibliotheque.requetes.size(), 1u);
    EXPECT_EQ(bibliotheque.requetes[0].textOf("//IdFac"), "");
    EXPECT_EQ(histo("101", "01", "NumLot"), "001");
}

// The marking is all or nothing: claim 101 is written first, and the failure on 102 takes it back
// too. The call still returns true with code 0, because the service has accepted the claims; only
// the local record is behind.
TEST_F(Envoi, AMarkingThatFailsKeepsNothingAndSaysTheClaimsLeft) {
    scenario({reponse("EnvoyerFSE", "0", "ok", lots({{"101", "12"}, {"102", "13"}}, "20240315"))});
    {
        // The second row's write fails, as on a file made read-only while the first was being marked.
        Database db(Bases::FSE());
        // The fault strikes only updates of the histo row whose NumFSE is 102, so the write for
        // 101 goes through beforehand.
        platform::db::faults::plant(db, {QStringLiteral("histo"), platform::db::faults::Write::Update,
                                         QStringLiteral("NumFSE"), QStringLiteral("102")});
    }
    services->expectMsgBox("Les FSE sont bien parties, mais leur état n'a pas pu être enregistré");
    long long code = 9;
    EXPECT_TRUE(Envoyer_FSE(QStringLiteral("01"), code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(etatsDe01(), (QStringList{"Sécurisée", "Dégradée"}));
    EXPECT_EQ(histo("101", "01", "NumLot"), "");
}

// Zeros are added in front of short numbers only. 4567 is not cut, and A1, which is not a number,
// is left as it is although it has fewer than three characters.
TEST(NumeroDeLot, IsAtLeastThreeDigits) {
    EXPECT_EQ(claims::FormateNumLot("7"), "007");
    EXPECT_EQ(claims::FormateNumLot("12"), "012");
    EXPECT_EQ(claims::FormateNumLot("4567"), "4567");
    EXPECT_EQ(claims::FormateNumLot("A1"), "A1");
}

}  // namespace
