// Two workstations creating claims at the same time on the same patients, for two practitioners, the
// claims stand-in answering both: each claim validates its own practitioner's acts only, each under a
// letter of its own.
#include "tests/support/Construction.h"
#include "tests/claims/CreationFSEFixture.h"
#include "claims/transmission/EnvoiFSE.h"

#include <QProcess>
#include <set>

using namespace fsetest;

namespace {

// Both tests lay down acts and cards, start a second process (CLAIMS_WORKER), create claims here
// with CreeFSE while it runs, and read the databases once both are done. In this first one the two
// sides walk the same six patients in the same order, one for practitioner 01 and the other for
// 02, so they compete for each patient's next letter. The second test gives each side its own
// patients and keeps one practitioner, so the competition is over claim and batch numbers.
TEST_F(CreationFSE, TwoWorkstationsCreatingAtOnceValidateTheirOwnActs) {
    executeSql(QStringLiteral("teletrans.mdb"),
               QStringLiteral("insert into Teletrans (codeprat, Lecteur, NumFact, nossordre, codeWebFSE) values "
                              "('02', 'L2', 'F02', '10009999999', 'W02')"));
    // The card has to agree with the row just inserted: its identifier is that row's nossordre and
    // its situation F02 is that row's NumFact.
    PractitionerCard carte2 = carteDocteur();
    carte2.identNat = QStringLiteral("10009999999");
    carte2.situations = {{QStringLiteral("F02")}};
    ASSERT_TRUE(librairie->service.insertPractitionerCard(QStringLiteral("L2"), practitionerCardDocument(carte2)));
    std::vector<long long> patients;
    std::map<long long, std::array<long long, 2>> actes;  // per patient: the act of 01, the act of 02
    for (int i = 0; i < 6; ++i) {
        const long long p = ajoutePatient(QStringLiteral("PATIENT%1").arg(i));
        // The index is the last digit, so each patient has a number of his own: 180067512345670
        // for the first, 180067512345675 for the sixth.
        executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = ? where Cptid = ?"),
                   {QStringLiteral("18006751234567%1").arg(i), p});
        patients.push_back(p);
        for (int prat = 0; prat < 2; ++prat) {
            ActeFeuille a = de("20240110", "SC", "12", "28,92", "SC12");
            a.patient = p;
            a.prat = prat == 0 ? QStringLiteral("01") : QStringLiteral("02");
            actes[p][prat] = acte(a);
        }
    }
    // No insurance card is read, as pret would file it for the fixture's own patient and not for
    // these six. pret reads 01's practitioner card only, so 02's is read next, before the worker
    // starts claiming for him.
    pret(std::nullopt);
    short code = 0;
    ASSERT_TRUE(common::Lire_CPS(QStringLiteral("02"), code));
    QStringList numeros;
    for (long long p : patients) numeros << QString::number(p);
    QProcess autre;
    autre.setProgram(testsupport::programme(CLAIMS_WORKER));
    autre.setArguments(QStringList{QStringLiteral("fse"), QStringLiteral("02")} + numeros);
    autre.start();
    // Without this wait the loop below could end before the worker exists, and nothing would
    // overlap.
    ASSERT_TRUE(autre.waitForStarted(10000));
    for (long long p : patients)
        EXPECT_EQ(claims::CreeFSE(testsupport::NumeroPatientTest(p), QStringLiteral("01"), {}, false), 0);
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(autre.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList(6, QStringLiteral("0")));

    Database fse(fichiers(QStringLiteral("FSE.mdb")));
    for (long long p : patients) {
        SCOPED_TRACE(p);
        std::set<QString> lettres;
        for (int prat = 0; prat < 2; ++prat) {
            const QString code = prat == 0 ? QStringLiteral("01") : QStringLiteral("02");
            const long long a = actes[p][prat];
            EXPECT_TRUE(valideActe(a));
            const QString lettre = fse.scalar(QStringLiteral("select LettreValid from histo where NumPatient = ? and "
                                                             "CodePrat = ?"),
                                              {QString::number(p), code})
                                       .toText();
            EXPECT_EQ(lettreActe(a), lettre);
            lettres.insert(lettre);
            // The claim keeps its own practitioner's act, and no other.
            QStringList siens;
            fse.forEachRow(QStringLiteral("select NumActe from ActesFSE where NumPatient = ? and CodePrat = ?"),
                           {p, code}, [&](const platform::db::Row& r) { siens << r.text(0); });
            // Comparing the whole list catches a missing act, one of the other practitioner's and
            // one filed twice.
            EXPECT_EQ(siens, QStringList{QString::number(a)});
        }
        // Which workstation gets A depends on timing, so the letters are compared as a set. If
        // both claims had drawn A, the set would hold a single letter. After two draws the
        // patient's last letter must be B.
        EXPECT_EQ(lettres, (std::set<QString>{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(lettreSS(p), "B");
    }
    // The service numbered each practitioner's claims in turn.
    for (const char* code : {"01", "02"}) {
        QStringList numerosFse;
        // The two series are separate, so number 1 is expected for 01 and again for 02. clng sorts
        // by value, where a text sort would put 10 before 2.
        fse.forEachRow(QStringLiteral("select NumFSE from histo where CodePrat = ? order by clng(NumFSE)"),
                       {QString::fromLatin1(code)}, [&](const platform::db::Row& r) { numerosFse << r.text(0); });
        EXPECT_EQ(numerosFse, (QStringList{"1", "2", "3", "4", "5", "6"})) << code;
    }
}

// Each workstation of a practice on a server has its own data root, so its own claims service: the
// numbers of the claims and of their batches are still the practice's, never drawn twice, and a batch
// holds the claims of the workstation that sent it.
TEST_F(CreationFSE, TwoWorkstationsWithTheirOwnClaimsServiceNeverShareAClaimOrBatchNumber) {
    // This object only prepares the other workstation's folder, with the same reader and
    // practitioner card as here. Claims created in this process still go through librairie.
    StandInClaimsService autreService(StandInClaimsService::folderFor(QStringLiteral("C:\\Poste2")));
    ASSERT_TRUE(autreService.create());
    ASSERT_TRUE(autreService.addReader(QStringLiteral("L1")));
    ASSERT_TRUE(autreService.insertPractitionerCard(QStringLiteral("L1"), practitionerCardDocument(carteDocteur())));
    std::map<QString, int> poste;  // patient number -> the workstation that claims for him
    QStringList ici, autres;
    for (int i = 0; i < 8; ++i) {
        const long long p = ajoutePatient(QStringLiteral("PATIENT%1").arg(i));
        executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = ? where Cptid = ?"),
                   {QStringLiteral("18006751234567%1").arg(i), p});
        ActeFeuille a = de("20240110", "SC", "12", "28,92", "SC12");
        a.patient = p;
        acte(a);
        (i % 2 ? autres : ici) << QString::number(p);
        poste[QString::number(p)] = i % 2;
    }
    pret(std::nullopt);
    QProcess autre;
    autre.setProgram(testsupport::programme(CLAIMS_WORKER));
    autre.setArguments(QStringList{QStringLiteral("poste"), QStringLiteral("C:\\Poste2"), QStringLiteral("01")} +
                       autres);
    autre.start();
    ASSERT_TRUE(autre.waitForStarted(10000));
    for (const QString& p : ici)
        EXPECT_EQ(claims::CreeFSE(*testsupport::LitNumeroPatientTest(p), QStringLiteral("01"), {}, false), 0);
    long long code = 0;
    // This sending follows the four claims made here, perhaps while the worker is still creating
    // or sending its own. A batch that took every unsent claim of practitioner 01 could then mix
    // the two workstations.
    EXPECT_TRUE(claims::Envoyer_FSE(QStringLiteral("01"), code));
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(autre.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"0", "0", "0", "0", "envoi 1"}));

    std::set<QString> numeros;
    std::map<QString, std::set<int>> lots;  // batch -> the workstations of its claims
    Database fse(fichiers(QStringLiteral("FSE.mdb")));
    fse.forEachRow(QStringLiteral("select NumFSE, NumPatient, NumLot from histo where CodePrat = '01'"), {},
                   [&](const platform::db::Row& r) {
                       numeros.insert(r.text(0));
                       EXPECT_FALSE(r.text(2).isEmpty()) << "FSE " << r.text(0).toStdString();
                       lots[r.text(2)].insert(poste.at(r.text(1)));
                   });
    // Duplicates collapse in the set: if both workstations had drawn 5, fewer than eight numbers
    // would be left.
    EXPECT_EQ(numeros, (std::set<QString>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // One batch per workstation: the sets of the two must be {0} and {1}. A mixed batch would hold
    // {0, 1}, of size 2.
    EXPECT_EQ(lots.size(), 2u);
    for (const auto& [lot, postes] : lots) EXPECT_EQ(postes.size(), 1u) << "lot " << lot.toStdString();
}

}  // namespace
