// The claims stand-in as the claims code meets it: requests built from the shipped templates the way
// the creation, sending, states, desk and deletion build them, replies read by the nodes they read.
#include "tests/support/Construction.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/claims/StandInDesk.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/Captures.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <thread>

using namespace platform::claims;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const QString kDataStandIn = QStringLiteral("C:\\Molvex");
const QString kIdNat = QStringLiteral("10001234567");
// Matches the first billing situation of martinCard. The second one, 789999999, serves the tests
// that need a claim or a request under another identifier of the same practitioner.
const QString kIdFac = QStringLiteral("781234567");

// One act of a claim as creation() writes it, with defaults that make a valid act, so a test sets
// just the field it is about. The date is eight digits; creation() adds the time.
struct Act {
    QString date = QStringLiteral("20240110");
    QString code = QStringLiteral("SC");
    QString montant = QStringLiteral("2000");  // cents
    QString coefficient = QStringLiteral("1200");
    // Empty for an ordinary act. The refund test also uses "E" and "N", and "N" takes away both
    // refunds.
    QString qualif;
    QString dent = QStringLiteral("11");
};

// A card with a single beneficiary. The number, name and birth date are the same as those
// creation() writes through the card model, so claims made either way are for the same person. An
// empty mutuelle means no complementary insurer.
VitaleCard dupontCard(const QString& mutuelle = QString()) {
    VitaleCard c;
    c.numImmat = QStringLiteral("185057512345678");
    c.caisseGest = QStringLiteral("011");
    c.centreGest = QStringLiteral("0101");
    c.beneficiaries = {{QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("19850512")}};
    c.beneficiaries[0].identMutuelle = mutuelle;
    return c;
}

// The two situations share one national number. Claims are numbered per national number, while
// sending and deletion also look at the billing identifier.
PractitionerCard martinCard(const QString& idNat = kIdNat) {
    PractitionerCard ps;
    ps.nom = QStringLiteral("MARTIN");
    ps.prenom = QStringLiteral("Claire");
    ps.identNat = idNat;
    ps.situations = {{kIdFac}, {QStringLiteral("789999999")}};
    return ps;
}

// Reads a child by its zero-based position, as claim lines are read. The marker for a missing
// child keeps it apart from a child that is present and empty, so a reply that is too short fails
// with a readable message.
QString childAt(const XmlNode& n, int i) {
    const auto c = n.children();
    return i < c.size() ? c[i].text() : QStringLiteral("<absent>");
}

// Each test gets a new practice, both cards in reader L1 and a workstation clock at 28 January
// 2024, 10:30. Requests go through the claims library's entry points, and service_ is then used to
// look at what the service kept or to change its cards and clock.
class StandInClaimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services_.setNow(QDateTime(QDate(2024, 1, 28), QTime(10, 30)));
        // Installed before the practice and the claims service are used, so that the dates they
        // ask for come from the scripted clock.
        platform::ui::setServices(&services_);
        // Brings the shipped request templates that creation() and fromTemplate() load from the
        // Xml folder.
        testsupport::CreePratique({});
        // The library's entry points take no folder argument; this context tells them where the
        // practice is and that practitioner 01 is at work.
        ClaimsContext ctx;
        ctx.cheminDonnees = kDataStandIn;
        ctx.cheminXml = kDataStandIn + QStringLiteral("\\Xml");
        ctx.cheminFichiers = kDataStandIn + QStringLiteral("\\Fichiers");
        ctx.pratEnCours = [] { return QStringLiteral("01"); };
        setClaimsContext(ctx);
        // ASSERT stops SetUp here when a card is refused, as a test without its cards would fail
        // later for a misleading reason.
        ASSERT_TRUE(service_.insertVitaleCard(QStringLiteral("L1"), vitaleCardDocument(dupontCard())));
        ASSERT_TRUE(service_.insertPractitionerCard(QStringLiteral("L1"), practitionerCardDocument(martinCard())));
    }
    void TearDown() override {
        services_.verify();
        platform::ui::setServices(nullptr);
        // The handler is static and may hold references to a test's local variables, so it must
        // not outlive the test, even one that stopped halfway.
        StandInClaimsService::setDeskHandler({});
        setClaimsContext({});
        // Connections are closed before root_ removes the folder in its destructor.
        platform::db::Database::releaseAll();
    }
    // Writes the whole scenario file, so each call replaces the rules of the one before, and an
    // empty text leaves a scenario without rules. The text is saved as UTF-8, in line with the
    // declaration, which keeps accented labels intact.
    void scenario(const QString& entries) {
        root_.writeFile(QStringLiteral("c/Molvex/ServiceFSE/Scenario.xml"),
                        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scenario>") + entries +
                         QStringLiteral("</Scenario>"))
                            .toUtf8());
    }

    // The creation request as claim creation builds it: the practitioner's identity and situation
    // from his card, the beneficiary from the card image (or from the record through the card model),
    // one prestation per act.
    XmlDocument creation(const std::vector<Act>& acts, bool cardImage = true, const QString& mutuelle = QString(),
                         const PractitionerCard& ps = martinCard()) {
        XmlDocument req;
        EXPECT_TRUE(req.load(kDataStandIn + QStringLiteral("\\Xml\\creer_FSE.xml")));
        req.setTextOf(QStringLiteral("//IdLecteur"), QStringLiteral("L1"));
        XmlDocument psImage = practitionerCardDocument(ps);
        // Done before the beneficiary is added: "//Prenom" must still find the practitioner's
        // node, and a beneficiary brings a node of the same name.
        for (const char* n : {"TypeCarte", "TypeIdentNat", "IdentNat", "CodeCivil", "Nom", "Prenom"})
            req.setTextOf(QStringLiteral("//") + QLatin1String(n),
                          psImage.textOf(QStringLiteral("//") + QLatin1String(n)));
        // Just the situation billed under kIdFac is copied, not the card's whole list. A card
        // without it gives a request without a billing situation, which the service refuses with
        // code 11.
        XmlNode situation = psImage.selectSingleNode(QStringLiteral("//StSituation[NumIdentFact = '%1']").arg(kIdFac));
        if (!situation.isNull()) req.selectSingleNode(QStringLiteral("//StPS")).appendCopy(situation);
        XmlNode vitale = req.selectSingleNode(QStringLiteral("//StVitale"));
        // This choice decides how the claim is secured: with the card image and the card in the
        // reader the mode is "3", through the model it is "2".
        if (cardImage) {
            XmlDocument card = vitaleCardDocument(dupontCard(mutuelle));
            // The beneficiary is copied as a whole subtree, with the insurer that dupontCard put
            // in it.
            vitale.appendCopy(card.selectSingleNode(QStringLiteral("//StBenefZone")));
            for (const char* n :
                 {"TypeCarte", "TypeImmat", "NumImmat", "CodeRegime", "CaisseGest", "CentreGest", "CodeGest"})
                vitale.appendCopy(card.selectSingleNode(QStringLiteral("//") + QLatin1String(n)));
        } else {
            XmlDocument model;
            EXPECT_TRUE(model.load(kDataStandIn + QStringLiteral("\\Xml\\modele_CV.xml")));
            model.setTextOf(QStringLiteral("//NumImmat"), QStringLiteral("185057512345678"));
            model.setTextOf(QStringLiteral("//NomPatro"), QStringLiteral("DUPONT"));
            model.setTextOf(QStringLiteral("//Prenom"), QStringLiteral("Jean"));
            // A birth date takes twelve digits here: 19850512 followed by 0000 for the time.
            model.setTextOf(QStringLiteral("//DateNaissance"), QStringLiteral("198505120000"));
            req.setTextOf(QStringLiteral("//IdentMutuelle"), mutuelle);  // the record's, set before the beneficiary
            // From the model come the number and the beneficiary alone; the card type and the
            // fund's codes are not copied, unlike in the branch above.
            vitale.appendCopy(model.selectSingleNode(QStringLiteral("//NumImmat")));
            vitale.appendCopy(model.selectSingleNode(QStringLiteral("//StBenefZone")));
        }
        XmlNode fse = req.selectSingleNode(QStringLiteral("//StFse"));
        for (const Act& a : acts) {
            XmlNode p = fse.appendElement(QStringLiteral("StPrestation"));
            // The array fixes the order of the nodes in the request. The reply's lines have their
            // own layout: the amount is at position 4 here and is read at position 5 there. The
            // date becomes twelve digits, 20240110 giving 202401100000.
            const std::pair<const char*, QString> children[] = {{"SoumisEP", QStringLiteral("N")},
                                                                {"DateExecution", a.date + QStringLiteral("0000")},
                                                                {"LieuExecution", QStringLiteral("0")},
                                                                {"Code", a.code},
                                                                {"Montant", a.montant},
                                                                {"IdentAppareil", QString()},
                                                                {"QualifDepense", a.qualif},
                                                                {"Coefficient", a.coefficient},
                                                                {"Quantite", QStringLiteral("1")},
                                                                {"DentTraitee", a.dent},
                                                                {"CodeJustifTM", QStringLiteral("0")}};
            for (const auto& [name, value] : children) p.appendElement(QString::fromLatin1(name), value);
        }
        return req;
    }
    // The size is that of the reply buffer, large enough for the listings of many claims.
    ClaimsReply send(const XmlDocument& req) { return executeRequest(req, 1000000); }
    ClaimsReply fromTemplate(const QString& name, const Nodes& nodes, int size = 1000000) {
        return executeTemplate(name, nodes, size);
    }
    // Sends the waiting claims of one billing identifier. An empty idFac lifts that limit and
    // takes the waiting claims of every identifier of the practitioner.
    ClaimsReply sendClaims(const QString& idNat = kIdNat, const QString& idFac = kIdFac) {
        return fromTemplate(QStringLiteral("envoyer_FSE.xml"), {{QStringLiteral("//IdLecteur"), QStringLiteral("L1")},
                                                                {QStringLiteral("//IdNat"), idNat},
                                                                {QStringLiteral("//IdFac"), idFac}});
    }
    // Both dates are eight digits, year first, and are compared with the date of the batch, not
    // with that of the act or of the claim's creation.
    ClaimsReply consult(const QString& from, const QString& to, const QString& idNat = kIdNat) {
        return fromTemplate(QStringLiteral("consulter_FSE.xml"),
                            {{QStringLiteral("//IdNat"), idNat},
                             {QStringLiteral("//DateDebut"), from},
                             {QStringLiteral("//DateFin"), to},
                             {QStringLiteral("//MdpHisto"), QStringLiteral("web")}});
    }
    // The claim number is passed as text because the service repeats it as typed in its answer:
    // "003" deletes claim 3 and the label says 003.
    ClaimsReply remove(const QString& numFse, const QString& idFac = kIdFac) {
        return fromTemplate(QStringLiteral("supprimer_FSE.xml"),
                            {{QStringLiteral("//IdNat"), kIdNat},
                             {QStringLiteral("//IdFac"), idFac},
                             {QStringLiteral("//NumFse"), numFse}},
                            10000);
    }
    // Creates a claim that must be accepted and returns its number. EXPECT is used because ASSERT
    // needs a function returning void; after a failure the test goes on with whatever number the
    // reply holds, perhaps none.
    QString created(const std::vector<Act>& acts = {Act{}}) {
        const ClaimsReply r = send(creation(acts));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.code(), QStringLiteral("0")) << r.label().toStdString();
        return r.document.textOf(QStringLiteral("//NumFSE"));
    }

    // Declared first, so the folder outlives the services and the claims service built on it.
    testsupport::TempRoot root_;
    platform::ui::ScriptedServices services_;
    // A second view of the service's folder: the requests do not pass through this object, yet it
    // shows their claims, since the state they share is in the files. It is built before SetUp
    // creates the practice, so at that point the folder need not hold anything.
    StandInClaimsService service_{StandInClaimsService::folderFor(kDataStandIn)};
};

}  // namespace

TEST_F(StandInClaimsTest, TheInstallerShipsEveryTemplateWithTheNodesItsOperationSets) {
    struct Case {
        const char* file;
        const char* function;
        std::vector<const char*> nodes;
    };
    // Each row names the nodes that the callers set by "//name" in that template, with the
    // function that the service uses to tell the requests apart.
    const Case cases[] = {
        {"creer_FSE.xml",
         "CreerFSE",
         {"IdLecteur", "IdentMutuelle", "TypeCarte", "TypeIdentNat", "IdentNat", "CodeCivil", "Nom", "Prenom", "StPS",
          "StVitale", "TiersPayant", "CodeAccordEP", "DatePresc", "DateDemandeEP", "StFse"}},
        {"envoyer_FSE.xml", "EnvoyerFSE", {"IdLecteur", "IdNat", "IdFac"}},
        {"consulter_FSE.xml", "ConsulterFSE", {"IdNat", "DateDebut", "DateFin", "MdpHisto"}},
        {"consulter_lots.xml", "ConsulterLots", {"IdNat", "DateDebut", "DateFin", "MdpHisto"}},
        {"bureau.xml", "Bureau", {"IdNat", "IdFac"}},
        {"supprimer_FSE.xml", "SupprimerFSE", {"IdNat", "IdFac", "NumFse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        XmlDocument t;
        ASSERT_TRUE(t.load(kDataStandIn + QStringLiteral("\\Xml\\") + QLatin1String(c.file)));
        EXPECT_EQ(t.textOf(QStringLiteral("/Requete/Fonction")), QLatin1String(c.function));
        // One node and no more: a missing node could not be set, and with two of the same name a
        // search by "//name" would reach the first and leave the other as shipped.
        for (const char* n : c.nodes) EXPECT_EQ(t.selectNodes(QStringLiteral("//") + QLatin1String(n)).size(), 1) << n;
    }
    // The first IdentMutuelle and Prenom of the creation template are the ones creation sets before it
    // appends the beneficiary; the invoice passes "1" and "CHQ" on unless the caller changes them.
    XmlDocument t;
    ASSERT_TRUE(t.load(kDataStandIn + QStringLiteral("\\Xml\\creer_FSE.xml")));
    // Checked by its full path, as a beneficiary also carries an IdentMutuelle once it is added.
    EXPECT_FALSE(t.selectSingleNode(QStringLiteral("/Requete/StMutuelle/IdentMutuelle")).isNull());
    EXPECT_EQ(t.textOf(QStringLiteral("//TiersPayant")), QStringLiteral("1"));
    EXPECT_EQ(t.textOf(QStringLiteral("//ModeReglement")), QStringLiteral("CHQ"));
    XmlDocument model;
    ASSERT_TRUE(model.load(kDataStandIn + QStringLiteral("\\Xml\\modele_CV.xml")));
    // The model is filled by "//name" in the same way, so the same rule of one node per name holds
    // for it.
    for (const char* n : {"NumImmat", "StBenefZone", "NomPatro", "Prenom", "DateNaissance"})
        EXPECT_EQ(model.selectNodes(QStringLiteral("//") + QLatin1String(n)).size(), 1) << n;
}

TEST_F(StandInClaimsTest, ACreationIsNumberedPerPractitionerAndAnsweredWithWhatCreationReads) {
    // The first four fields are given and the others keep their defaults, tooth 11 among them.
    Act z{QStringLiteral("20240112"), QStringLiteral("Z"), QStringLiteral("3990"), QStringLiteral("1500")};
    const ClaimsReply r = send(creation({Act{}, z}));
    // Two levels of success: result is the library's return value, and code() is what the service
    // says in the reply. A refusal has result 0 and a code other than "0".
    ASSERT_EQ(r.result, 0);
    ASSERT_TRUE(r.replyReadable);
    const XmlDocument& d = r.document;
    EXPECT_EQ(r.code(), QStringLiteral("0"));
    EXPECT_EQ(d.textOf(QStringLiteral("//NumFSE")), QStringLiteral("1"));
    EXPECT_EQ(d.textOf(QStringLiteral("//ModeSecur")), QStringLiteral("3"));  // card image, card in the reader
    EXPECT_EQ(d.textOf(QStringLiteral("//NomPatro")), QStringLiteral("DUPONT"));
    EXPECT_EQ(d.textOf(QStringLiteral("//Prenom")), QStringLiteral("Jean"));
    EXPECT_EQ(d.textOf(QStringLiteral("//NumImmat")), QStringLiteral("185057512345678"));
    // The sum of both acts in cents, 2000 + 3990.
    EXPECT_EQ(d.textOf(QStringLiteral("//MontantFacture")), QStringLiteral("5990"));
    // Each act is refunded at 70 percent and the claim adds up its acts: 2000 gives 1400 and 3990
    // gives 2793.
    EXPECT_EQ(d.textOf(QStringLiteral("//MontantAMO")), QStringLiteral("4193"));  // 1400 + 2793
    // No complementary insurer was given, so its share is zero, not an empty text.
    EXPECT_EQ(d.textOf(QStringLiteral("//MontantTheAMC")), QStringLiteral("0"));
    EXPECT_EQ(d.textOf(QStringLiteral("//TiersPayant")), QStringLiteral("1"));
    EXPECT_EQ(d.textOf(QStringLiteral("//ModeReglement")), QStringLiteral("CHQ"));
    EXPECT_EQ(d.textOf(QStringLiteral("//StMutuelle/IdentMutuelle")), QString());
    // The prestations, read by position as the claim's lines are.
    const auto lines = d.selectNodes(QStringLiteral("//StPrestation"));
    ASSERT_EQ(lines.size(), 2);
    // The readers go by position, up to 19, so a node left out or added would shift every value
    // after it.
    EXPECT_EQ(lines[1].children().size(), 20);
    // The reply's date carries the time after the day; the first eight digits are the day.
    EXPECT_EQ(childAt(lines[1], 1).left(8), QStringLiteral("20240112"));
    EXPECT_EQ(childAt(lines[1], 3), QStringLiteral("Z"));
    EXPECT_EQ(childAt(lines[1], 5), QStringLiteral("3990"));
    EXPECT_EQ(childAt(lines[1], 7), QStringLiteral("1500"));
    // Positions 13 and 18 hold the shares of the mandatory and of the complementary insurer for
    // this act alone.
    EXPECT_EQ(childAt(lines[1], 13), QStringLiteral("2793"));
    EXPECT_EQ(childAt(lines[1], 18), QStringLiteral("0"));

    // The next claim of the same practitioner, then another practitioner's first.
    EXPECT_EQ(created(), QStringLiteral("2"));
    // The second practitioner's card takes the place of the first in the reader, so the card there
    // and the one in the request agree.
    ASSERT_TRUE(service_.insertPractitionerCard(QStringLiteral("L1"),
                                                practitionerCardDocument(martinCard(QStringLiteral("20009999999")))));
    const ClaimsReply other = send(creation({Act{}}, true, QString(), martinCard(QStringLiteral("20009999999"))));
    // Numbering starts again at 1: two practitioners can each have a claim 1, so a number means
    // something just together with the national number.
    EXPECT_EQ(other.document.textOf(QStringLiteral("//NumFSE")), QStringLiteral("1"));
    const auto held = service_.claims(kIdNat);
    // The other practitioner's claim is not in this list.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].numFse, QStringLiteral("1"));
    // The day of the service's clock, not the days of the acts, which are 10 and 12 January.
    EXPECT_EQ(held[0].dateCreation, QStringLiteral("20240128"));
    EXPECT_EQ(held[0].montantFacture, 5990);
    // An empty batch number is how a claim shows that it is still waiting to be sent.
    EXPECT_TRUE(held[0].numLot.isEmpty());
    EXPECT_TRUE(service_.journalPath().endsWith(QStringLiteral("Journal.txt")));
}

// The rule these cases pin down: the mandatory insurer pays 70 percent, the complementary insurer
// pays the rest when there is one, and an act marked "N" gets nothing from either.
TEST_F(StandInClaimsTest, RefundsFollowTheOneRule) {
    struct Case {
        const char* name;
        QString mutuelle;
        bool cardImage;
        QString qualif;
        QString montant;
        const char* amo;
        const char* amc;
    };
    // The first amount is odd on purpose: 70 percent of 2001 is 1400.7, which must be rounded to
    // 1401, not cut to 1400. The fourth takes its insurer from the record and not from a card:
    // 1000 gives 700 and 300.
    const Case cases[] = {
        {"no complementary insurer", QString(), true, QString(), QStringLiteral("2001"), "1401", "0"},
        {"complementary insurer on the card", QStringLiteral("12345678"), true, QString(), QStringLiteral("2000"),
         "1400", "600"},
        {"universal coverage", QStringLiteral("99999997"), true, QStringLiteral("E"), QStringLiteral("2000"), "1400",
         "600"},
        {"the record's insurer without card image", QStringLiteral("12345678"), false, QString(),
         QStringLiteral("1000"), "700", "300"},
        {"an excess is not refunded", QStringLiteral("12345678"), true, QStringLiteral("N"), QStringLiteral("5000"),
         "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Act a;
        a.qualif = c.qualif;
        a.montant = c.montant;
        const ClaimsReply r = send(creation({a}, c.cardImage, c.mutuelle));
        ASSERT_EQ(r.code(), QStringLiteral("0")) << r.label().toStdString();
        EXPECT_EQ(r.document.textOf(QStringLiteral("//MontantAMO")), QLatin1String(c.amo));
        EXPECT_EQ(r.document.textOf(QStringLiteral("//MontantTheAMC")), QLatin1String(c.amc));
        // The insurer comes back under StMutuelle whether it came with the card's beneficiary or
        // was set from the record.
        EXPECT_EQ(r.document.textOf(QStringLiteral("//StMutuelle/IdentMutuelle")), c.mutuelle);
        const XmlNode line = r.document.selectSingleNode(QStringLiteral("//StPrestation"));
        // With a single act, the line's shares must equal the claim's totals.
        EXPECT_EQ(childAt(line, 13), QLatin1String(c.amo));
        EXPECT_EQ(childAt(line, 18), QLatin1String(c.amc));
        // Position 19 is what the patient is left to pay, and the three shares must add up to the
        // amount to the cent. For 2001 it is 600 beside 1401 and 0; for the excess it is the whole
        // 5000.
        EXPECT_EQ(childAt(line, 19).toLongLong() + childAt(line, 13).toLongLong() + childAt(line, 18).toLongLong(),
                  c.montant.toLongLong());
    }
}

TEST_F(StandInClaimsTest, TheClaimIsSecuredOnlyFromACardReadThatIsInTheReader) {
    // SetUp left the patient's card in L1, and the request carries its image, so both conditions
    // are met.
    EXPECT_EQ(send(creation({Act{}}, true)).document.textOf(QStringLiteral("//ModeSecur")), QStringLiteral("3"));
    // The record's beneficiary through the card model: degraded.
    EXPECT_EQ(send(creation({Act{}}, false)).document.textOf(QStringLiteral("//ModeSecur")), QStringLiteral("2"));
    // A card image whose card is no longer in the reader: degraded.
    service_.removeCard(QStringLiteral("L1"), true);
    // The request is the same as the first one; the change of mode comes from the reader's content
    // alone, which the service looks at when it answers.
    EXPECT_EQ(send(creation({Act{}}, true)).document.textOf(QStringLiteral("//ModeSecur")), QStringLiteral("2"));
}

TEST_F(StandInClaimsTest, ACreationTheServiceCannotTakeIsRefusedAndNothingIsKept) {
    struct Case {
        const char* name;
        // Changes one thing in a request that is valid otherwise, so the refusal can be put down
        // to that change.
        std::function<void(XmlDocument&)> spoil;
        const char* code;
        const char* label;
    };
    // The codes go by subject: 10 the practitioner's identity, 11 his billing situation, 12 the
    // beneficiary, 13 no act at all, 14 an act that cannot be read. The label of 14 names the act,
    // counted from 1, and the field. The national number is also the name of the practitioner's
    // claims file, so text such as "..\x" is refused like a missing number.
    const Case cases[] = {
        {"practitioner's card not read", [](XmlDocument& q) { q.setTextOf(QStringLiteral("//StPS/IdentNat"), {}); },
         "10", "carte du professionnel de santé n'a pas été lue"},
        {"national number that is no number",
         [](XmlDocument& q) { q.setTextOf(QStringLiteral("//StPS/IdentNat"), QStringLiteral("..\\x")); }, "10",
         "incorrect"},
        {"no billing situation",
         [](XmlDocument& q) { q.selectSingleNode(QStringLiteral("//StPS/StSituation")).remove(); }, "11",
         "identifiant de facturation"},
        {"no beneficiary",
         [](XmlDocument& q) { q.selectSingleNode(QStringLiteral("//StVitale/StBenefZone")).remove(); }, "12",
         "Bénéficiaire incomplet"},
        {"no number", [](XmlDocument& q) { q.setTextOf(QStringLiteral("//StVitale/NumImmat"), {}); }, "12",
         "Bénéficiaire incomplet"},
        {"no prestation", [](XmlDocument& q) { q.selectSingleNode(QStringLiteral("//StPrestation")).remove(); }, "13",
         "Aucune prestation"},
        {"amount not a number",
         [](XmlDocument& q) { q.setTextOf(QStringLiteral("//StPrestation/Montant"), QStringLiteral("12,5")); }, "14",
         "Prestation 1 illisible : montant"},
        {"bad date",
         [](XmlDocument& q) { q.setTextOf(QStringLiteral("//StPrestation/DateExecution"), QStringLiteral("2024")); },
         "14", "Prestation 1 illisible : date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new request for each case, as spoil changes it in place.
        XmlDocument req = creation({Act{}});
        c.spoil(req);
        const ClaimsReply r = send(req);
        // A refusal is an ordinary answer: the library call succeeds and the reason is in the
        // reply.
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.code(), QLatin1String(c.code));
        EXPECT_TRUE(r.label().contains(QString::fromUtf8(c.label))) << r.label().toStdString();
        // The node is absent and not merely empty, so a caller cannot take a number from a
        // refusal.
        EXPECT_TRUE(r.document.selectSingleNode(QStringLiteral("//NumFSE")).isNull());
    }
    // A reader the service does not know: the library fails, nothing in the buffer.
    XmlDocument req = creation({Act{}});
    // Here the failure is in the call itself, so it shows in result and there is no reply code to
    // look at.
    req.setTextOf(QStringLiteral("//IdLecteur"), QString());
    EXPECT_EQ(send(req).result, StandInClaimsService::kUnknownReader);
    // Checked before the next creation, which must then get number 1.
    EXPECT_TRUE(service_.claims(kIdNat).empty());
    EXPECT_EQ(created(), QStringLiteral("1"));  // no number was used by the refusals
}

TEST_F(StandInClaimsTest, SendingPutsTheWaitingClaimsInNumberedDatedBatches) {
    created();
    created();
    // Another billing identifier of the same practitioner stays waiting when IdFac names the first.
    {
        XmlDocument req = creation({Act{}});
        // Changes the billing identifier after the request is built; this claim is number 3, in
        // the same sequence as the two others.
        req.setTextOf(QStringLiteral("//StPS/StSituation/NumIdentFact"), QStringLiteral("789999999"));
        EXPECT_EQ(send(req).code(), QStringLiteral("0"));
    }
    const ClaimsReply r = sendClaims();
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.code(), QStringLiteral("0"));
    // One StLotEnvoi per claim, not per batch: two claims sent together give two entries, both
    // with batch number 1.
    const auto sent = r.document.selectNodes(QStringLiteral("//StLotEnvoi"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(r.document.selectNodes(QStringLiteral("//NumFse")).size(), 2);
    EXPECT_EQ(sent[0].child(QStringLiteral("NumFse")).text(), QStringLiteral("1"));
    EXPECT_EQ(sent[1].child(QStringLiteral("NumFse")).text(), QStringLiteral("2"));
    EXPECT_EQ(sent[0].child(QStringLiteral("NumLot")).text(), QStringLiteral("1"));
    EXPECT_EQ(r.document.textOf(QStringLiteral("//DateLot")), QStringLiteral("20240128"));
    const auto held = service_.claims(kIdNat);
    // The batch number is also kept with the claim, which from then on no longer counts as
    // waiting.
    EXPECT_EQ(held[0].numLot, QStringLiteral("1"));
    EXPECT_EQ(held[2].numLot, QString());  // the other billing identifier's

    // Nothing left for this identifier: the service says so; an empty IdFac sends the rest.
    const ClaimsReply none = sendClaims();
    EXPECT_EQ(none.code(), QStringLiteral("0316003000000"));
    EXPECT_EQ(none.label(), QStringLiteral("Aucune FSE à télétransmettre."));
    // The clock moves on by a day so that the date of batch 2 can be told from that of batch 1.
    services_.setNow(QDateTime(QDate(2024, 1, 29), QTime(9, 0)));
    // The claim left over is the one billed under 789999999.
    const ClaimsReply rest = sendClaims(kIdNat, QString());
    EXPECT_EQ(rest.document.textOf(QStringLiteral("//NumLot")), QStringLiteral("2"));
    EXPECT_EQ(rest.document.textOf(QStringLiteral("//DateLot")), QStringLiteral("20240129"));

    // More claims than a batch holds: several batches, numbers going on.
    for (int i = 0; i < StandInClaimsService::kClaimsPerBatch + 1; ++i) created();
    // One claim too many for a batch: the first kClaimsPerBatch go into batch 3 and the last one
    // alone into batch 4.
    const ClaimsReply big = sendClaims();
    const auto lots = big.document.selectNodes(QStringLiteral("//StLotEnvoi/NumLot"));
    ASSERT_EQ(lots.size(), StandInClaimsService::kClaimsPerBatch + 1);
    EXPECT_EQ(lots.first().text(), QStringLiteral("3"));
    EXPECT_EQ(lots.last().text(), QStringLiteral("4"));

    // Refusals: no national number; a reader the service does not know.
    EXPECT_EQ(sendClaims(QString()).code(), QStringLiteral("20"));
    // IdLecteur is left as the template has it, so no reader is named and the call fails before
    // any reply.
    EXPECT_EQ(fromTemplate(QStringLiteral("envoyer_FSE.xml"), {{QStringLiteral("//IdNat"), kIdNat}}).result,
              StandInClaimsService::kUnknownReader);
}

// A claim's state is not set by a request: it follows from the days between its sending and the
// service's clock, and from who pays and whether a refund can be made. The test sends four claims
// on 28 January and then moves the clock alone.
TEST_F(StandInClaimsTest, StatesMoveOnTheServicesClock) {
    // 1: the patient pays (TiersPayant 1); 2: the mandatory insurer pays the practitioner (2);
    // 3: the complementary insurer (4) without one; 4: degraded, both insurers (3).
    created();
    // Sets the payment mode after creation() because the template's "1" is the value otherwise
    // sent.
    auto make = [&](const QString& tp, const QString& mutuelle, bool cardImage) {
        XmlDocument req = creation({Act{}}, cardImage, mutuelle);
        req.setTextOf(QStringLiteral("//TiersPayant"), tp);
        EXPECT_EQ(send(req).code(), QStringLiteral("0"));
    };
    make(QStringLiteral("2"), QStringLiteral("12345678"), true);
    make(QStringLiteral("4"), QString(), true);
    make(QStringLiteral("3"), QStringLiteral("12345678"), false);
    // The four claims go into batch 1 on 28 January, the day from which the states are counted.
    ASSERT_EQ(sendClaims().code(), QStringLiteral("0"));
    struct Case {
        QDate day;
        QStringList states;  // of claims 2, 3 and 4; claim 1 is never listed
        QStringList paid;
    };
    // No refund before the final state, shown as "0" and not as an empty text.
    const QStringList none = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // Nothing on the day of sending, VER after one day, ARL after two and still after three, the
    // final state after four. Claim 2 is then paid its 1400, 70 percent of 2000. Claim 3, which
    // asks a complementary insurer that it does not have, is rejected. Claim 4, made without the
    // card image, stays at APA with nothing paid.
    const Case cases[] = {
        {QDate(2024, 1, 28), {}, {}},
        {QDate(2024, 1, 29), {QStringLiteral("VER"), QStringLiteral("VER"), QStringLiteral("VER")}, none},
        {QDate(2024, 1, 30), {QStringLiteral("ARL"), QStringLiteral("ARL"), QStringLiteral("ARL")}, none},
        {QDate(2024, 1, 31), {QStringLiteral("ARL"), QStringLiteral("ARL"), QStringLiteral("ARL")}, none},
        {QDate(2024, 2, 1),
         {QStringLiteral("PAY"), QStringLiteral("NPA"), QStringLiteral("APA")},
         {QStringLiteral("1400"), QStringLiteral("0"), QStringLiteral("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString().toStdString());
        // Moves the service's own clock; the workstation's scripted clock stays at 28 January.
        ASSERT_TRUE(service_.setClock(QDateTime(c.day, QTime(12, 0))));
        const ClaimsReply r = consult(QStringLiteral("20240101"), QStringLiteral("20240331"));
        ASSERT_EQ(r.code(), QStringLiteral("0"));
        QStringList numbers, states, paid, codes;
        // Four flat lists, in which the same index stands for the same claim. This holds because a
        // claim carries its nodes even when they are empty; a node left out would shift the values
        // of the claims after it.
        for (const XmlNode& n : r.document.selectNodes(QStringLiteral("//NumFacture"))) numbers << n.text();
        for (const XmlNode& n : r.document.selectNodes(QStringLiteral("//EtatFSE"))) states << n.text();
        for (const XmlNode& n : r.document.selectNodes(QStringLiteral("//MontantRembourse"))) paid << n.text();
        for (const XmlNode& n : r.document.selectNodes(QStringLiteral("//CodeRejet"))) codes << n.text();
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(paid, c.paid);
        // With no claim listed, the positions read below would not exist.
        if (states.isEmpty()) continue;
        EXPECT_EQ(numbers, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        // Every Fse carries every node, in the same order, empty where it has nothing.
        EXPECT_EQ(codes.size(), 3);
        // The middle claim is number 3, and its rejection code appears together with the NPA
        // state, not before.
        EXPECT_EQ(codes[1], states[1] == QLatin1String("NPA") ? QStringLiteral("R01") : QString());
        // What can be refunded depends on who pays: claim 2 counts the mandatory share, 1400,
        // while claim 4 counts both shares, 1400 + 600 = 2000.
        EXPECT_EQ(r.document.selectNodes(QStringLiteral("//MontantRemboursable"))[0].text(), QStringLiteral("1400"));
        EXPECT_EQ(r.document.selectNodes(QStringLiteral("//MontantRemboursable"))[2].text(), QStringLiteral("2000"));
        EXPECT_EQ(r.document.selectNodes(QStringLiteral("//NumLot"))[1].text(), QStringLiteral("1"));
        EXPECT_EQ(r.document.selectNodes(QStringLiteral("//DateLot"))[1].text(), QStringLiteral("20240128"));
    }
    // The period is that of the batch date; an offset clock counts from the workstation's.
    EXPECT_TRUE(consult(QStringLiteral("20240129"), QStringLiteral("20240331"))
                    .document.selectSingleNode(QStringLiteral("//Fse"))
                    .isNull());
    // The offset is added to the workstation's day: 28 January plus 3 is the 31st.
    ASSERT_TRUE(service_.setClockOffset(3));
    EXPECT_EQ(service_.clock().date(), QDate(2024, 1, 31));
    // Without a clock of its own the service follows the workstation's, and the batch listing
    // below depends on being back on the day of sending.
    service_.clearClock();
    EXPECT_EQ(service_.clock().date(), QDate(2024, 1, 28));
    // Refusals: dates that are no dates (an empty masked box), no national number.
    EXPECT_EQ(consult(QStringLiteral("__/__/__"), QStringLiteral("20240131")).code(), QStringLiteral("21"));
    // The dates are good here, so code 20 comes from the empty national number.
    EXPECT_EQ(consult(QStringLiteral("20240101"), QStringLiteral("20240131"), QString()).code(), QStringLiteral("20"));
    // The batches of the period hold every claim sent, "EXP" while nothing came back.
    const ClaimsReply lots =
        fromTemplate(QStringLiteral("consulter_lots.xml"), {{QStringLiteral("//IdNat"), kIdNat},
                                                            {QStringLiteral("//DateDebut"), QStringLiteral("20240101")},
                                                            {QStringLiteral("//DateFin"), QStringLiteral("20240131")}});
    ASSERT_EQ(lots.document.selectNodes(QStringLiteral("//Lot")).size(), 1);
    // All four claims, with claim 1, which the patient pays and which the claim listing above
    // leaves out.
    EXPECT_EQ(lots.document.textOf(QStringLiteral("//Lot/NbFse")), QStringLiteral("4"));
    EXPECT_EQ(lots.document.textOf(QStringLiteral("//Lot/Fse/EtatFSE")), QStringLiteral("EXP"));
}

TEST_F(StandInClaimsTest, TheScenarioForcesResultsCodesModesAndAmounts) {
    // Creation: forced mode, direct payment and amount are what the service keeps.
    scenario(
        QStringLiteral("<Reponse fonction=\"CreerFSE\" fois=\"1\"><Modifier><ModeSecur>2</ModeSecur>"
                       "<TiersPayant>3</TiersPayant><MontantAMO>999</MontantAMO><ModeReglement>ESP</ModeReglement>"
                       "</Modifier></Reponse>"));
    // fois="1" makes the rule serve once, so it does not reach later creations.
    ClaimsReply r = send(creation({Act{}}));
    EXPECT_EQ(r.document.textOf(QStringLiteral("//ModeSecur")), QStringLiteral("2"));
    EXPECT_EQ(r.document.textOf(QStringLiteral("//TiersPayant")), QStringLiteral("3"));
    EXPECT_EQ(r.document.textOf(QStringLiteral("//ModeReglement")), QStringLiteral("ESP"));
    // Stands in place of the 1400 that the service would work out for this act.
    EXPECT_EQ(r.document.textOf(QStringLiteral("//MontantAMO")), QStringLiteral("999"));
    ASSERT_EQ(service_.claims(kIdNat).size(), 1u);
    // The forced value is in the stored claim too, not just in the reply, and the states asked for
    // later will follow it.
    EXPECT_EQ(service_.claims(kIdNat)[0].tiersPayant, QStringLiteral("3"));

    // A forced refusal keeps nothing; so does a library failure with a reply "0" in the buffer.
    scenario(
        QStringLiteral("<Reponse fonction=\"CreerFSE\" fois=\"1\"><Modifier><Code>0211001000000</Code>"
                       "<Libelle>Refus</Libelle></Modifier></Reponse>"));
    r = send(creation({Act{}}));
    EXPECT_EQ(r.code(), QStringLiteral("0211001000000"));
    // The reply had been built for number 2 before the rule changed its code, so a number in a
    // reply does not prove that the claim exists; the code has to be read first.
    EXPECT_EQ(r.document.textOf(QStringLiteral("//NumFSE")), QStringLiteral("2"));
    scenario(QStringLiteral("<Reponse fonction=\"CreerFSE\"><Resultat>7</Resultat><Modifier/></Reponse>"));
    r = send(creation({Act{}}));
    // The empty Modifier leaves the reply untouched, and the result alone says that the call
    // failed. The claim count below shows that nothing was kept.
    EXPECT_EQ(r.result, 7);
    EXPECT_EQ(service_.claims(kIdNat).size(), 1u);
    {
        // The buffer holds the reply "0" although the library failed.
        XmlDocument req = creation({Act{}});
        scenario(
            QStringLiteral("<Reponse fonction=\"*\"><Resultat>-2</Resultat><Xml><Reponse><Code>0</Code>"
                           "<Libelle>ok</Libelle></Reponse></Xml></Reponse>"));
        // The library's entry point takes bytes, in Latin-1 like the requests that the other tests
        // send by hand.
        QByteArray text = req.toBytes(platform::xml::Encoding::Latin1);
        QByteArray buffer(1000, ' ');
        // Called directly to see the raw buffer, and with a fixed size that must match the one
        // allocated above.
        EXPECT_EQ(WFA_Execute(text.constData(), buffer.data(), 1000), -2);
        // The buffer is filled in spite of the failure, so a caller has to test the return value
        // before it believes the "0" in the reply.
        EXPECT_TRUE(buffer.startsWith("<?xml"));
        EXPECT_TRUE(buffer.contains("<Code>0</Code>"));
    }
    EXPECT_EQ(service_.claims(kIdNat).size(), 1u);

    // States: one claim forced to "NPA" with its rejection, the other's amount.
    scenario(QString());
    // The rule for every function had no limit of use and would have answered this creation with
    // -2 as well, hence the empty scenario just before. The claim gets number 2.
    created();
    sendClaims();
    // The fse attribute ties a rule to one claim, so a single listing can show a rejection beside
    // a payment.
    scenario(QStringLiteral(
        "<Reponse fonction=\"ConsulterFSE\" fse=\"1\"><Modifier><EtatFSE>NPA</EtatFSE><CodeRejet>R12</CodeRejet>"
        "<LibelleRejet>Assuré inconnu</LibelleRejet></Modifier></Reponse>"
        "<Reponse fonction=\"ConsulterFSE\" fse=\"2\"><Modifier><EtatFSE>PAY</EtatFSE>"
        "<MontantRembourse>2500</MontantRembourse></Modifier></Reponse>"));
    r = consult(QStringLiteral("20240101"), QStringLiteral("20240131"));
    // Both are listed although the clock is still on the day of sending, when nothing has come
    // back, and although claim 2 is paid by the patient. A forced state is enough to put a claim
    // in the listing.
    ASSERT_EQ(r.document.selectNodes(QStringLiteral("//Fse")).size(), 2);
    EXPECT_EQ(r.document.selectNodes(QStringLiteral("//EtatFSE"))[0].text(), QStringLiteral("NPA"));
    EXPECT_EQ(r.document.selectNodes(QStringLiteral("//CodeRejet"))[0].text(), QStringLiteral("R12"));
    // Claim 2 has no rejection, yet its node is there and empty, which keeps the positions in
    // step.
    EXPECT_EQ(r.document.selectNodes(QStringLiteral("//LibelleRejet"))[1].text(), QString());
    EXPECT_EQ(r.document.selectNodes(QStringLiteral("//EtatFSE"))[1].text(), QStringLiteral("PAY"));
    // The forced amount is taken as given, even above the 2000 of the claim.
    EXPECT_EQ(r.document.selectNodes(QStringLiteral("//MontantRembourse"))[1].text(), QStringLiteral("2500"));
    // One claim of a sending forced into its own batch, which the service records.
    created();
    created();
    // Claims 3 and 4 are waiting; the rule names claim 4 alone, so claim 3 keeps the normal next
    // number, 2.
    scenario(
        QStringLiteral("<Reponse fonction=\"EnvoyerFSE\" fse=\"4\"><Modifier><NumLot>12</NumLot></Modifier>"
                       "</Reponse>"));
    r = sendClaims();
    const auto lots = r.document.selectNodes(QStringLiteral("//StLotEnvoi/NumLot"));
    ASSERT_EQ(lots.size(), 2);
    EXPECT_EQ(lots[0].text(), QStringLiteral("2"));
    EXPECT_EQ(lots[1].text(), QStringLiteral("12"));
    // Position 3 is claim 4, as the list starts at zero and no claim has been deleted.
    EXPECT_EQ(service_.claims(kIdNat)[3].numLot, QStringLiteral("12"));
    // A sending told "nothing to send" by the scenario sends nothing.
    created();
    scenario(
        QStringLiteral("<Reponse fonction=\"EnvoyerFSE\"><Modifier><Code>0316003000000</Code></Modifier>"
                       "</Reponse>"));
    EXPECT_EQ(sendClaims().code(), QStringLiteral("0316003000000"));
    // The claim stays waiting: a forced code stops the sending itself and does not merely change
    // the answer.
    EXPECT_TRUE(service_.claims(kIdNat).back().numLot.isEmpty());
}

// A deletion depends on the claim's number, its billing identifier and whether it has been sent.
// Claims 1 and 2 are sent and claim 3 is waiting when the cases begin.
TEST_F(StandInClaimsTest, DeletionTakesAnUnsentClaimAndRefusesASentOrUnknownOne) {
    created();
    created();
    sendClaims();
    created();  // 3, waiting
    struct Case {
        QString numFse;
        QString idFac;
        const char* code;
        const char* label;
    };
    // The order matters: the third case must leave claim 3 in place for the fourth, which deletes
    // it, and the fifth then finds it gone. Under the wrong billing identifier a claim counts as
    // unknown. The number is compared as a number, so "003" finds claim 3.
    const Case cases[] = {
        {QStringLiteral("1"), kIdFac, "31", "La FSE n° 1 a déjà été télétransmise : elle ne peut plus être supprimée."},
        {QStringLiteral("9"), kIdFac, "30", "FSE n° 9 inconnue du service."},
        {QStringLiteral("3"), QStringLiteral("789999999"), "30", "FSE n° 3 inconnue du service."},
        {QStringLiteral("003"), kIdFac, "0", "FSE n° 003 supprimée."},
        {QStringLiteral("3"), kIdFac, "30", "FSE n° 3 inconnue du service."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numFse.toStdString());
        const ClaimsReply r = remove(c.numFse, c.idFac);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.code(), QLatin1String(c.code));
        EXPECT_EQ(r.label(), QString::fromUtf8(c.label));
    }
    // Three claims less the one deleted; the refusals took nothing.
    EXPECT_EQ(service_.claims(kIdNat).size(), 2u);
    // A deleted number is not given again.
    EXPECT_EQ(created(), QStringLiteral("4"));
    // The scenario can refuse the deletion of one claim.
    scenario(
        QStringLiteral("<Reponse fonction=\"SupprimerFSE\" fse=\"4\"><Code>5</Code><Libelle>Non</Libelle>"
                       "</Reponse>"));
    // This rule gives the answer directly, without Modifier, and the deletion is not carried out.
    EXPECT_EQ(remove(QStringLiteral("4")).code(), QStringLiteral("5"));
    // Claims 1, 2 and 4.
    EXPECT_EQ(service_.claims(kIdNat).size(), 3u);
}

TEST_F(StandInClaimsTest, TheDeskShowsThePractitionersClaims) {
    // The handler fills these by reference, so it is removed further down while they still exist.
    std::vector<StandInClaim> shown;
    int opened = 0;
    // With a handler set, the desk calls it in place of opening its window, so a test can look at
    // the claims it would show.
    StandInClaimsService::setDeskHandler(
        [&](const QString& idNat, const QString& idFac, const std::vector<StandInClaim>& c) {
            EXPECT_EQ(idNat, kIdNat);
            EXPECT_EQ(idFac, kIdFac);
            shown = c;
            ++opened;
        });
    auto desk = [&](const QString& idNat, const QString& idFac) {
        return fromTemplate(QStringLiteral("bureau.xml"),
                            {{QStringLiteral("//IdNat"), idNat}, {QStringLiteral("//IdFac"), idFac}});
    };
    ClaimsReply r = desk(kIdNat, kIdFac);
    EXPECT_EQ(r.code(), QStringLiteral("0921001632780"));  // no claim yet: still shown
    EXPECT_EQ(opened, 1);
    created();
    created();
    sendClaims();
    created();
    r = desk(kIdNat, kIdFac);
    // With claims to show, the code is "0"; the code for an empty desk above is thus not a failure
    // to open.
    EXPECT_EQ(r.code(), QStringLiteral("0"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].etat, QString());  // nothing came back the day of sending
    EXPECT_TRUE(shown[2].numLot.isEmpty());
    // The desk needs both identifiers, unlike sending, where an empty IdFac is accepted.
    EXPECT_EQ(desk(kIdNat, QString()).code(), QStringLiteral("22"));
    EXPECT_EQ(desk(QString(), kIdFac).code(), QStringLiteral("20"));
    // Still two: the refused requests did not reach the handler.
    EXPECT_EQ(opened, 2);

    // The window itself, as the user sees it.
    StandInClaimsService::setDeskHandler({});
    // Registered before the request, because the window is modal and the request does not return
    // until it closes. The script runs while it is open.
    services_.expectModal(QStringLiteral("BureauFSE"), [&](platform::ui::Form& f) {
        auto& w = static_cast<BureauFSE&>(f);
        // A heading row and three claims, so claim n is on row n.
        EXPECT_EQ(w.GrilleFSE->rows(), 4);
        EXPECT_EQ(w.GrilleFSE->textMatrix(1, 0), QStringLiteral("1"));
        EXPECT_EQ(w.GrilleFSE->textMatrix(1, 2), QStringLiteral("DUPONT Jean"));
        // Amounts are held in cents: 2000 is shown as 20,00 €.
        EXPECT_EQ(w.GrilleFSE->textMatrix(1, 3), QStringLiteral("20,00 €"));
        EXPECT_EQ(w.GrilleFSE->textMatrix(1, 5), QStringLiteral("Lot 1 du 28/01/2024 : sans retour"));
        EXPECT_EQ(w.GrilleFSE->textMatrix(3, 5), QStringLiteral("En attente d'envoi"));
        EXPECT_EQ(w.lblTotal->caption(), QStringLiteral("3 FSE, dont 1 en attente d'envoi."));
        // The picture is saved just when a folder for captures is given; otherwise the checks run
        // without it.
        const QString shot = testsupport::dossierCaptures(QStringLiteral("fsestandin"));
        if (!shot.isEmpty()) w.grab().save(shot + QStringLiteral("/BureauFSE.png"));
        // Closes the window; without this the desk request below would not come back.
        w.cmdFermer->click();
    });
    EXPECT_EQ(desk(kIdNat, kIdFac).code(), QStringLiteral("0"));
}

TEST_F(StandInClaimsTest, RequestsOfSeveralThreadsGetDistinctNumbers) {
    // Built once on the test's thread and then read by both threads as plain bytes, so no document
    // is shared between them.
    const QByteArray request = creation({Act{}}).toBytes(platform::xml::Encoding::Latin1);
    const QString folder = service_.folder();
    // One list per thread, so that they can add to them without a lock.
    std::vector<QString> numbers[2];
    auto work = [&](int k) {
        // Each thread has its own service object on the same folder, as two programs would. What
        // keeps their numbers apart must therefore lie in the access to the files and not in the
        // object.
        StandInClaimsService own(folder);
        for (int i = 0; i < 8; ++i) {
            QByteArray buffer(100000, ' ');
            // A failed call adds no number, so it shows below as fewer than sixteen.
            if (own.execute(request.constData(), buffer.data(), 100000) != 0) continue;
            XmlDocument d;
            // The reply ends with a zero byte and the rest of the buffer is padding, which the XML
            // reader must not see.
            d.loadBytes(buffer.left(buffer.indexOf('\0')));
            numbers[k].push_back(d.textOf(QStringLiteral("//NumFSE")));
        }
    };
    std::thread a(work, 0), b(work, 1);
    // Both threads must be done before their lists are read.
    a.join();
    b.join();
    QStringList all;
    for (const auto& n : numbers)
        for (const QString& s : n) all << s;
    all.removeDuplicates();
    // Sixteen after the duplicates are removed means both that the 2 x 8 calls succeeded and that
    // no number was given twice.
    EXPECT_EQ(all.size(), 16);
    // The file holds them all too, so neither thread wrote over a claim saved by the other.
    EXPECT_EQ(service_.claims(kIdNat).size(), 16u);
}

TEST_F(StandInClaimsTest, TheCardToolSetsThePractitionersClaimsSettingsAndTheServicesClock) {
    // Runs the card tool as a separate program and returns its exit code. Both output streams are
    // joined, so a message is found whichever one it was written to.
    auto run = [&](const QStringList& args, QString* out) {
        QProcess p;
        p.start(testsupport::programme(MOLVEX_CARTES), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    // The practitioner is typed as "1" and the rows are read back under "01": the tool completes
    // the code to two digits.
    ASSERT_EQ(run({QStringLiteral("praticien"), QStringLiteral("1"), QStringLiteral("--facturation"), kIdFac,
                   QStringLiteral("--nossordre"), kIdNat, QStringLiteral("--code-web"), QStringLiteral("WEB1"),
                   QStringLiteral("--compte-cmu"), QStringLiteral("01"), QStringLiteral("--noradio"),
                   QStringLiteral("R15"), QStringLiteral("--noradiopano"), QStringLiteral("P16")},
                  &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Code WebFSE (codeWebFSE)         « WEB1 »"))) << out.toStdString();
    platform::db::Database teletrans(kDataStandIn + QStringLiteral("\\Fichiers\\teletrans.mdb"));
    platform::db::Database param(kDataStandIn + QStringLiteral("\\Fichiers\\Param.mdb"));
    // The column is put into the SQL text, as a name cannot be bound; the callers below pass fixed
    // names.
    auto teletransOf = [&](const char* column, const char* code) {
        return teletrans
            .scalar(QStringLiteral("select %1 from Teletrans where codeprat = '%2'")
                        .arg(QLatin1String(column), QLatin1String(code)))
            .toText();
    };
    EXPECT_EQ(teletransOf("NumFact", "01"), kIdFac);
    EXPECT_EQ(teletransOf("nossordre", "01"), kIdNat);
    EXPECT_EQ(teletransOf("codeWebFSE", "01"), QStringLiteral("WEB1"));
    EXPECT_EQ(teletransOf("NumCompteCMU", "01"), QStringLiteral("01"));  // the practice's cash box
    // nossordre is kept in both databases, while the two radio numbers are read from Param.mdb.
    // Joining them with "/" checks all three in one reading.
    EXPECT_EQ(param
                  .scalar(QStringLiteral("select nossordre & '/' & noradio & '/' & noradiopano from Praticien "
                                         "where codeprat = '01'"))
                  .toText(),
              kIdNat + QStringLiteral("/R15/P16"));
    // One setting changes alone; an empty value is an empty text.
    ASSERT_EQ(run({QStringLiteral("praticien"), QStringLiteral("01"), QStringLiteral("--code-web"), QString()}, &out),
              0);
    // The tool wrote from another process; this process lets go of its connections before it reads
    // the result.
    platform::db::Database::releaseAll();
    EXPECT_EQ(teletransOf("codeWebFSE", "01"), QString());
    // The billing identifier set by the first run is still there, so an option not given leaves
    // its column alone.
    EXPECT_EQ(teletransOf("NumFact", "01"), kIdFac);
    // Refusals, nothing written: a practitioner without record, an unknown option, a missing value.
    EXPECT_EQ(run({QStringLiteral("praticien"), QStringLiteral("2"), QStringLiteral("--nossordre"), kIdNat}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("le praticien 02 n'a pas de fiche dans Param.mdb"))) << out.toStdString();
    EXPECT_EQ(
        run({QStringLiteral("praticien"), QStringLiteral("2"), QStringLiteral("--bidon"), QStringLiteral("1")}, &out),
        1);
    EXPECT_TRUE(out.contains(QStringLiteral("option inconnue « --bidon »")));
    EXPECT_EQ(run({QStringLiteral("praticien"), QStringLiteral("2"), QStringLiteral("--facturation")}, &out), 1);
    platform::db::Database::releaseAll();
    EXPECT_EQ(teletrans.scalar(QStringLiteral("select count(*) from Teletrans where codeprat = '02'")).toLong(), 0);

    // The clock: a day, an offset from the workstation's, back to the workstation's.
    ASSERT_EQ(run({QStringLiteral("horloge"), QStringLiteral("31/01/2024"), QStringLiteral("09:15")}, &out), 0);
    // The tool and service_ share the clock through a file in the service's folder, so the object
    // sees the change without being built again.
    EXPECT_EQ(service_.clock(), QDateTime(QDate(2024, 1, 31), QTime(9, 15)));
    ASSERT_EQ(run({QStringLiteral("horloge"), QStringLiteral("+2")}, &out), 0);
    EXPECT_EQ(service_.clock().date(), QDate(2024, 1, 30));  // the workstation's (scripted here) day + 2
    ASSERT_EQ(run({QStringLiteral("horloge"), QStringLiteral("--retire")}, &out), 0);
    // Returning to the workstation's clock means that the file is gone, not that it holds an
    // offset of zero.
    EXPECT_FALSE(platform::fs::fileExists(service_.clockPath()));
    // The separators count: dashes are refused, and the message gives the form expected.
    EXPECT_EQ(run({QStringLiteral("horloge"), QStringLiteral("31-01-2024")}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("jj/mm/aaaa")));

    // The claims the service holds.
    created();
    ASSERT_EQ(run({QStringLiteral("fse"), kIdNat}, &out), 0);
    // The tool prints the amount with a point, 20.00 EUR, where the desk's window has a comma.
    // "sécurisée" answers to the secured mode, as the card image was used with the card in the
    // reader.
    EXPECT_TRUE(
        out.contains(QStringLiteral("FSE 1 du 20240128 : DUPONT Jean, 20.00 EUR, tiers payant 1, sécurisée, "
                                    "en attente d'envoi")))
        << out.toStdString();
}

// A file that cannot be read must not be taken for an empty one: the next write would then replace
// the practitioner's claims with a new file and start the numbers again.
TEST_F(StandInClaimsTest, AServiceFileThatCannotBeReadIsNeverOverwritten) {
    created();
    const QString file = QStringLiteral("c/Molvex/ServiceFSE/FSE/") + kIdNat + QStringLiteral(".xml");
    // Replaces the file of the practitioner, which the creation above has made, with XML that is
    // not closed.
    root_.writeFile(file, "<Factures><Fse>");  // cut short
    const ClaimsReply r = send(creation({Act{}}));
    EXPECT_EQ(r.code(), QStringLiteral("90"));
    EXPECT_TRUE(r.label().contains(QStringLiteral("ne peut pas lire son fichier"))) << r.label().toStdString();
    // The operations that would write the file are refused with the same code, 90, so a caller has
    // one case to handle.
    EXPECT_EQ(sendClaims().code(), QStringLiteral("90"));
    EXPECT_EQ(remove(QStringLiteral("1")).code(), QStringLiteral("90"));
    QFile f(root_.native(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte: the damaged file is left as it was for someone to recover.
    EXPECT_EQ(f.readAll(), QByteArray("<Factures><Fse>"));
    // The listing gives an empty result for a file it cannot read, so an empty list alone does not
    // tell it from a practitioner without claims.
    EXPECT_TRUE(service_.claims(kIdNat).empty());
}
