#include "common/passerelles/LectureCartes.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"
#include "tests/support/TempRoot.h"
#include "common/programme/EtatCommun.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

using common::EtatDuCommun;
using common::Lire_CPS;
using common::Lire_CV;

using namespace platform::claims;
using platform::xml::XmlDocument;

namespace {

// The data root as the program sees it. The same folder is reached in the temporary tree as
// c/Molvex, the form used with root_.
const QString kData = QStringLiteral("C:\\Molvex");

// Three beneficiaries under one insured number, of whom just the second has complementary cover.
// That lets a test tell a field read for the right person from one copied to the whole family.
VitaleCard familyCard() {
    VitaleCard c;
    c.numImmat = QStringLiteral("185057512345678");
    c.caisseGest = QStringLiteral("011");
    c.centreGest = QStringLiteral("0101");
    c.beneficiaries = {{QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("19850512")},
                       {QStringLiteral("DUPONT"), QStringLiteral("Léa"), QStringLiteral("20120304")},
                       {QStringLiteral("DUPONT"), QStringLiteral("Marc"), QStringLiteral("20150607")}};
    c.beneficiaries[1].identMutuelle = QStringLiteral("99999997");
    c.beneficiaries[1].dateFinAmc = QStringLiteral("20271231");
    return c;
}

// A fresh practice made by the installer, whose practitioner 01 reads cards in reader "L1" holding
// the Dupont family's card, and whose practitioner 03 has a reader "L3" holding his own card.
class CardReadingTest : public ::testing::Test {
protected:
    // The order matters: the scripted services come first so that a box shown while the practice
    // is made is caught, and the practice must exist before teletrans.mdb is opened. Practitioner
    // 04 gets the reader name "____", which stands for a reader not set up, and 02 gets no row at
    // all.
    void SetUp() override {
        services_.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        platform::ui::setServices(&services_);
        testsupport::CreePratique({});
        ClaimsContext ctx;
        ctx.cheminDonnees = kData;
        ctx.cheminXml = kData + QStringLiteral("\\Xml");
        ctx.cheminFichiers = kData + QStringLiteral("\\Fichiers");
        // Each trace line is kept as procedure:message, without its level, which lets the tests
        // compare whole lines such as "Lire_CV:debut".
        ctx.trace = [this](const QString& proc, int level, const QString& msg) {
            trace_ << proc + QLatin1Char(':') + msg;
        };
        setClaimsContext(ctx);
        common::EtatChemins.CheminFichiers = ctx.cheminFichiers;
        praticien(QStringLiteral("01"));
        platform::db::Database db(kData + QStringLiteral("\\Fichiers\\teletrans.mdb"));
        db.execute(QStringLiteral("insert into Teletrans (codeprat, Lecteur) values ('01', 'L1')"));
        db.execute(QStringLiteral("insert into Teletrans (codeprat, Lecteur) values ('03', 'L3')"));
        db.execute(QStringLiteral("insert into Teletrans (codeprat, Lecteur) values ('04', '____')"));
        ASSERT_TRUE(service_.insertVitaleCard(QStringLiteral("L1"), vitaleCardDocument(familyCard())));
        PractitionerCard ps;
        ps.nom = QStringLiteral("MARTIN");
        ps.prenom = QStringLiteral("Claire");
        ps.identNat = QStringLiteral("10001234567");
        // Two billing situations on one card, so that a saved image holding just the first would
        // be noticed.
        ps.situations = {{QStringLiteral("781234567")}, {QStringLiteral("789999999")}};
        ASSERT_TRUE(service_.insertPractitionerCard(QStringLiteral("L3"), practitionerCardDocument(ps)));
    }
    // verify reports expected boxes that were not shown. The global pointers are then cleared
    // because they refer to members of this fixture, and the databases are released while the
    // temporary tree still exists.
    void TearDown() override {
        services_.verify();
        platform::ui::setServices(nullptr);
        setClaimsContext({});
        platform::db::Database::releaseAll();
    }
    // The session's current practitioner, whose reader the insurance card is read in.
    static void praticien(const QString& code) { common::sessionModifiable().codePraticien = code; }
    // Writes the whole scenario file anew, so the entries of an earlier call are gone. An empty
    // string leaves a scenario that forces nothing.
    void scenario(const QString& entries) {
        root_.writeFile(QStringLiteral("c/Molvex/ServiceFSE/Scenario.xml"),
                        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scenario>") + entries +
                         QStringLiteral("</Scenario>"))
                            .toUtf8());
    }
    // One entry per request the service has received. A file that does not exist gives an empty
    // list, which the tests read as "nothing was sent".
    QStringList journal() const {
        QFile f(root_.native(QStringLiteral("c/Molvex/ServiceFSE/Journal.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                           : QStringList();
    }

    // Declared first so that the temporary tree is there before the other members are built and
    // goes after them.
    testsupport::TempRoot root_;
    platform::ui::ScriptedServices services_;
    StandInClaimsService service_{StandInClaimsService::folderFor(kData)};
    QStringList trace_;
};

}  // namespace

TEST_F(CardReadingTest, TheInsuranceCardIsReadWithItsBeneficiariesInCardOrder) {
    // 99 is a value no reading here returns, so finding 0 afterwards proves that the call set it.
    short code = 99;
    XmlDocument reply;
    ASSERT_TRUE(Lire_CV(code, reply));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(EtatDuCommun.CodeRetourServiceFSE, QStringLiteral("0"));
    // The closing trace line is written on success; the refusals tested further on must not have
    // it.
    EXPECT_EQ(trace_, (QStringList{QStringLiteral("Lire_CV:debut"), QStringLiteral("Lire_CV:fin")}));
    const auto rows = cardBeneficiaries(reply);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].prenom, QStringLiteral("Jean"));
    EXPECT_EQ(rows[2].prenom, QStringLiteral("Marc"));
    for (const auto& r : rows) EXPECT_EQ(r.numImmat, QStringLiteral("185057512345678"));
    EXPECT_EQ(rows[0].dateNaissance, QStringLiteral("19850512"));
    // A beneficiary without complementary rights gets an empty date, not the date of the one who
    // has them.
    EXPECT_EQ(rows[0].dateFinAmc, QString());  // only the second has complementary rights
    EXPECT_EQ(rows[1].dateFinAmc, QStringLiteral("20271231"));
    EXPECT_EQ(rows[1].identMutuelle, QStringLiteral("99999997"));
    EXPECT_EQ(rows[1].caisseGest, QStringLiteral("011"));
    // The reply is the card image the patient record keeps as CV.xml.
    EXPECT_EQ(reply.textOf(QStringLiteral("//StBenefZone[1]/DateNaissance")), QStringLiteral("198505120000"));
    ASSERT_TRUE(reply.save(kData + QStringLiteral("\\Xml\\CV.xml")));
    XmlDocument image;
    ASSERT_TRUE(image.load(kData + QStringLiteral("\\Xml\\CV.xml")));
    EXPECT_EQ(cardBeneficiaries(image).size(), 3u);
    // The journal line names the operation and the reader, which shows that the request went to
    // L1, the reader of practitioner 01.
    EXPECT_TRUE(journal().last().endsWith(QStringLiteral(";LireCarteVitale;L1;0;0")));
}

// Two levels of failure are told apart. When the library itself fails, the caller gets its
// negative code and the service code is left alone. When the library succeeds but the reply is a
// refusal or cannot be used, the caller's code is 0 and just the return value and the box tell of
// the failure.
TEST_F(CardReadingTest, TheScenarioForcesRefusalsFailuresAndMalformedReplies) {
    struct Case {
        const char* name;
        QString scenario;
        short code;           // the result code the caller gets
        const char* message;  // the box the user sees
        // Null means that the shared service code must keep the value set before the call; an
        // empty string means that it must have been replaced by an empty one.
        const char* serviceCode;
    };
    const Case cases[] = {
        {"refused card",
         QStringLiteral("<Reponse fonction=\"LireCarteVitale\"><Code>12</Code><Libelle>Carte Vitale en "
                        "opposition</Libelle></Reponse>"),
         0, "Carte Vitale en opposition", "12"},
        {"library failure", QStringLiteral("<Reponse fonction=\"*\"><Resultat>-7</Resultat></Reponse>"), -7,
         "Problème dans la lecture de la carte vitale !", nullptr},
        {"malformed reply",
         QStringLiteral("<Reponse fonction=\"LireCarteVitale\"><Texte>&lt;Reponse&gt;&lt;Code&gt;0</Texte></Reponse>"),
         0, "Réponse illisible du service de télétransmission.", ""},
        {"reply without a code",
         QStringLiteral(
             "<Reponse fonction=\"LireCarteVitale\"><Xml><Reponse><Libelle>?</Libelle></Reponse></Xml></Reponse>"),
         0, "Réponse illisible du service de télétransmission.", ""},
        {"reply without a label",
         QStringLiteral("<Reponse fonction=\"LireCarteVitale\"><Xml><Reponse><Code>0</Code></Reponse></Xml></Reponse>"),
         0, "Réponse illisible du service de télétransmission.", "0"},
        {"empty reader", QString(), 0, "Aucune carte Vitale dans le lecteur.", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the last case this clears the forced reply of the one before, so the answer comes
        // from the reader, now emptied.
        scenario(c.scenario);
        if (QLatin1String(c.name) == QLatin1String("empty reader")) service_.removeCard(QStringLiteral("L1"), true);
        // A marker in the shared state, which makes "not touched" distinguishable from "set to
        // empty".
        EtatDuCommun.CodeRetourServiceFSE = QStringLiteral("avant");
        services_.expectMsgBox(QString::fromUtf8(c.message));
        short code = 99;
        XmlDocument reply;
        // The caller's document starts with content of its own, to check that a failed reading
        // does not replace it with the refused or broken reply.
        reply.loadXml(QStringLiteral("<Appelant/>"));
        EXPECT_FALSE(Lire_CV(code, reply));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(reply.documentElement().name(), QStringLiteral("Appelant"));  // left as given
        EXPECT_EQ(EtatDuCommun.CodeRetourServiceFSE,
                  c.serviceCode ? QString::fromUtf8(c.serviceCode) : QStringLiteral("avant"));
        EXPECT_FALSE(trace_.contains(QStringLiteral("Lire_CV:fin")));
        // Verified inside the loop so that a missing box is reported under the name of its case
        // and does not spill over into the next.
        EXPECT_TRUE(services_.verify());
    }
}

TEST_F(CardReadingTest, AScenarioEntryWithACountServesThatManyTimes) {
    // fois="1" limits the entry to one use. The first reading gets -3 from it, and the second goes
    // through to the card in L1.
    scenario(QStringLiteral("<Reponse fonction=\"LireCarteVitale\" fois=\"1\"><Resultat>-3</Resultat></Reponse>"));
    short code = 0;
    XmlDocument reply;
    services_.expectMsgBox(QStringLiteral("Problème dans la lecture de la carte vitale !"));
    EXPECT_FALSE(Lire_CV(code, reply));
    EXPECT_EQ(code, -3);
    EXPECT_TRUE(Lire_CV(code, reply));  // the entry is used up: the card in the reader is read
    EXPECT_EQ(code, 0);
    // A forced reply is journalled like a real one, so the two readings leave two lines.
    EXPECT_EQ(journal().size(), 2);
}

TEST_F(CardReadingTest, TheReaderMustBeSetUpForThePractitioner) {
    // "____": one message, the result code untouched, nothing sent.
    praticien(QStringLiteral("04"));
    // A reader that is not set up ends the reading before the library is called, which is why the
    // code stays at 99 and the journal is empty.
    services_.expectMsgBox(QStringLiteral("Vous n'avez pas parametré votre N° de lecteur"));
    short code = 99;
    XmlDocument reply;
    EXPECT_FALSE(Lire_CV(code, reply));
    EXPECT_EQ(code, 99);
    EXPECT_EQ(services_.shownBoxes().back().title, QStringLiteral("Message MOLVEX"));
    EXPECT_TRUE(journal().isEmpty());
    // No Teletrans row: the message, then the request goes out without a reader and the library fails.
    praticien(QStringLiteral("02"));
    // Two boxes are expected in this order for one call, because a missing row does not stop the
    // reading: the request is still sent, and the library then answers that it does not know the
    // reader.
    services_.expectMsgBox(QStringLiteral("Vous n'avez pas parametré votre N° de lecteur"));
    services_.expectMsgBox(QStringLiteral("Problème dans la lecture de la carte vitale !"));
    EXPECT_FALSE(Lire_CV(code, reply));
    EXPECT_EQ(code, StandInClaimsService::kUnknownReader);
    // The code read as a number: 1 finds the row of 01.
    EXPECT_EQ(common::LitNumeroLecteur(QStringLiteral("1")), QStringLiteral("L1"));
}

TEST_F(CardReadingTest, ThePractitionersCardIsSavedAsTheLibraryReturnedIt) {
    short code = 99;
    // The practitioner's code is passed in and not taken from the session, which is still 01 here.
    // It also names the saved image, PS03.xml.
    ASSERT_TRUE(Lire_CPS(QStringLiteral("03"), code));
    EXPECT_EQ(code, 0);
    XmlDocument image;
    ASSERT_TRUE(image.load(kData + QStringLiteral("\\Xml\\PS03.xml")));
    EXPECT_EQ(image.textOf(QStringLiteral("//Nom")), QStringLiteral("MARTIN"));
    EXPECT_EQ(image.textOf(QStringLiteral("//IdentNat")), QStringLiteral("10001234567"));
    EXPECT_EQ(image.selectNodes(QStringLiteral("//NumIdentFact")).size(), 2);
    // Selects the situation by its billing number, so the second one must be there with its own
    // content and not as a repeat of the first.
    EXPECT_EQ(image.selectNodes(QStringLiteral("//StSituation[NumIdentFact = '789999999']")).size(), 1);

    // Not set up: 1; refused by the service: -1, and the earlier image stays.
    services_.expectMsgBox(QStringLiteral("Vous n'avez pas parametré"));
    EXPECT_FALSE(Lire_CPS(QStringLiteral("04"), code));
    EXPECT_EQ(code, 1);
    // The false picks the practitioner card; true, used elsewhere in these tests, picks the
    // insurance card.
    service_.removeCard(QStringLiteral("L3"), false);
    services_.expectMsgBox(QStringLiteral("Aucune carte de professionnel de santé dans le lecteur."));
    EXPECT_FALSE(Lire_CPS(QStringLiteral("03"), code));
    EXPECT_EQ(code, -1);
    // A refused reading must not remove or empty the last good image, since it is written after
    // the reply has been accepted.
    EXPECT_TRUE(platform::fs::fileExists(kData + QStringLiteral("\\Xml\\PS03.xml")));
}

TEST_F(CardReadingTest, TheSeamKeepsToTheBufferAndTheTemplates) {
    // A card too big for the 10000-character buffer of a reading.
    VitaleCard big = familyCard();
    // With these 60 added to the family's three, the reply holds 63 beneficiaries and no longer
    // fits. The service must report that by a code instead of returning a cut document.
    for (int i = 0; i < 60; ++i)
        big.beneficiaries.push_back(
            {QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom"), QStringLiteral("20000101")});
    ASSERT_TRUE(service_.insertVitaleCard(QStringLiteral("L1"), vitaleCardDocument(big)));
    services_.expectMsgBox(QStringLiteral("Problème dans la lecture de la carte vitale !"));
    short code = 0;
    XmlDocument reply;
    EXPECT_FALSE(Lire_CV(code, reply));
    EXPECT_EQ(code, StandInClaimsService::kReplyTooLarge);

    // A missing template says which.
    platform::fs::removeFile(kData + QStringLiteral("\\Xml\\lire_cv.xml"));
    services_.expectMsgBox(QStringLiteral("lire_cv.xml"));
    EXPECT_FALSE(Lire_CV(code, reply));
    EXPECT_EQ(code, kTemplateMissing);

    // Straight at the seam: a request that is no XML, and an unknown operation.
    char buffer[100];
    // Calling the library entry directly bypasses Lire_CV, so no box is expected and the bare
    // result codes can be compared.
    EXPECT_EQ(WFA_Execute("pas du XML", buffer, 100), StandInClaimsService::kUnreadableRequest);
    EXPECT_EQ(WFA_Execute("<Requete><Fonction>Inconnue</Fonction></Requete>", buffer, 100),
              StandInClaimsService::kUnknownFunction);
    // Reader names that would leave the service's folder are refused.
    QString error;
    // The name would climb out of the readers' folder and land on the database folder. It is
    // turned down with an explanation in error.
    EXPECT_FALSE(service_.addReader(QStringLiteral("..\\..\\Fichiers"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(CardReadingTest, TheIndicatorFollowsThePatientsCardImage) {
    // The presence of an image named after the patient is what makes the card count as read; the
    // content here is a bare root element.
    root_.writeFile(QStringLiteral("c/Molvex/Xml/57.xml"), "<Reponse/>");
    struct Case {
        const char* patient;
        int colour;
        const char* tip;
    };
    // The last entry leads to the same 57.xml if it is simply joined to the folder. It must still
    // count as unread, so a patient number holding path parts is not followed. An empty number is
    // treated like a patient without an image.
    const Case cases[] = {{"57", 65280, "Carte Vitale déjà lue"},
                          {"58", 255, "Carte Vitale à lire"},
                          {"", 255, "Carte Vitale à lire"},
                          {"..\\Xml\\57", 255, "Carte Vitale à lire"}};
    for (const Case& c : cases) {
        const common::EtatCarte e = common::EtatCarteVitale(QString::fromUtf8(c.patient));
        EXPECT_EQ(e.couleur, c.colour) << c.patient;
        EXPECT_EQ(e.infoBulle, QString::fromUtf8(c.tip)) << c.patient;
    }
}

TEST_F(CardReadingTest, TheInstallerShipsTheTemplatesAndTheDegradedSkeleton) {
    XmlDocument lireCv;
    ASSERT_TRUE(lireCv.load(kData + QStringLiteral("\\Xml\\lire_cv.xml")));
    // The reader's number is filled into this node, so a template without it could not say which
    // reader to use.
    EXPECT_FALSE(lireCv.selectSingleNode(QStringLiteral("//IdLecteur")).isNull());
    XmlDocument lireCps;
    ASSERT_TRUE(lireCps.load(kData + QStringLiteral("\\Xml\\lire_cps.xml")));
    EXPECT_EQ(lireCps.textOf(QStringLiteral("//Fonction")), QStringLiteral("LireCartePS"));
    XmlDocument skeleton;
    ASSERT_TRUE(skeleton.load(kData + QStringLiteral("\\Xml\\CarteVitaleDegradee.xml")));
    // Every node the degraded-mode form sets is there, once.
    for (const char* xpath :
         {"//NumImmat", "//TypeImmat", "//CodeRegime", "//CodeGest", "//StBenefZone/Rang", "//StBenefZone/Qualite",
          "//StBenefZone/StCouverture/CodeALD", "//StBenefZone/StCouverture/CodeSituation", "//CaisseGest",
          "//CentreGest", "//StBenefZone/NomPatro", "//StBenefZone/Prenom", "//StBenefZone/DateNaissance",
          "//TypeCarte"})
        EXPECT_EQ(skeleton.selectNodes(QString::fromUtf8(xpath)).size(), 1) << xpath;
    // The empty skeleton already counts as one beneficiary, which gives the degraded-mode form a
    // person to fill in.
    EXPECT_EQ(cardBeneficiaries(skeleton).size(), 1u);
    EXPECT_TRUE(platform::fs::folderExists(kData + QStringLiteral("\\ServiceFSE\\Lecteurs")));
}

TEST_F(CardReadingTest, TheCardToolPutsCardsInReadersAndRegistersAReader) {
    // Runs the card tool as a separate process and returns its exit code. Standard output and
    // standard error are joined in out, so a message is found whichever of the two it was written
    // to.
    auto run = [&](const QStringList& args, QString* out = nullptr) {
        QProcess p;
        p.start(testsupport::programme(MOLVEX_CARTES), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    // The tool finds the data root through the workstation's C:\CheminMolvex.mdb.
    EXPECT_EQ(run({QStringLiteral("enregistre-lecteur"), QStringLiteral("2"), QStringLiteral("Poste 2")}, &out), 0)
        << out.toStdString();
    // The practitioner was given as "2" and comes back as 02: the tool pads the number to the two
    // digits used as codes in Teletrans.
    EXPECT_TRUE(out.contains(QStringLiteral("Le praticien 02 lit ses cartes dans le lecteur « Poste 2 »")));
    EXPECT_EQ(run({QStringLiteral("insere-vitale"), QStringLiteral("Poste 2"), QStringLiteral("--immat"),
                   QStringLiteral("260117512345611"), QStringLiteral("--caisse"), QStringLiteral("011"),
                   QStringLiteral("--beneficiaire"), QStringLiteral("LEROY;Anaïs;17/01/2026;88888888;31/12/2026")},
                  &out),
              0)
        << out.toStdString();
    // The tool changed the files from another process. Releasing this process's databases makes
    // the reading below open them again and find the new reader.
    platform::db::Database::releaseAll();
    praticien(QStringLiteral("02"));
    short code = 0;
    XmlDocument reply;
    ASSERT_TRUE(Lire_CV(code, reply));
    const auto rows = cardBeneficiaries(reply);
    ASSERT_EQ(rows.size(), 1u);
    // The tool takes dates as day/month/year and the card holds them as year, month, day:
    // 17/01/2026 comes back as 20260117. The fourth and fifth parts of the beneficiary are the
    // complementary insurer and the end of its rights.
    EXPECT_EQ(rows[0].prenom, QStringLiteral("Anaïs"));
    EXPECT_EQ(rows[0].dateNaissance, QStringLiteral("20260117"));
    EXPECT_EQ(rows[0].dateFinAmc, QStringLiteral("20261231"));

    EXPECT_EQ(run({QStringLiteral("lecteurs")}, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Poste 2 : carte Vitale")));
    // Taking the card out leaves the reader empty, which the check after the bad input relies on:
    // a card found there could only come from that call.
    EXPECT_EQ(run({QStringLiteral("retire"), QStringLiteral("Poste 2")}, &out), 0);
    EXPECT_FALSE(service_.hasCard(QStringLiteral("Poste 2"), true));
    // Bad input: a clear message, nothing written.
    EXPECT_EQ(run({QStringLiteral("insere-vitale"), QStringLiteral("Poste 2"), QStringLiteral("--immat"),
                   QStringLiteral("1"), QStringLiteral("--caisse"), QStringLiteral("011"),
                   QStringLiteral("--beneficiaire"), QStringLiteral("LEROY;Anaïs;2026-01-17")},
                  &out),
              1);
    // The date 2026-01-17 is not in the expected form, so the whole beneficiary is turned down and
    // the message shows the form to use.
    EXPECT_TRUE(out.contains(QStringLiteral("il faut NOM;Prénom;jj/mm/aaaa")));
    EXPECT_FALSE(service_.hasCard(QStringLiteral("Poste 2"), true));
    // Practitioner numbers run from 1 to 20, so 25 is refused with exit code 1 and the message
    // gives the range.
    EXPECT_EQ(run({QStringLiteral("enregistre-lecteur"), QStringLiteral("25"), QStringLiteral("X")}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("de 01 à 20")));
}
