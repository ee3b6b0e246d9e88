// Two workstations on one data folder: template lines recorded at once each link their own history
// row, and a template replaced on one is read whole, old or new, on the other.
#include "tests/support/Construction.h"
#include "tests/prescriptions/OrdonnanceFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <map>

using prescriptions::Lmedic;

using namespace ordotest;

namespace {

// Runs the second workstation as a separate process and ties its life to the object. The
// constructor returns once the process has announced itself, the test then works alongside it, and
// attend collects its result.
class Poste {
public:
    explicit Poste(const QStringList& args) {
        p_.setProgram(testsupport::programme(PRESCRIPTIONS_POSTE));
        p_.setArguments(args);
        p_.start();
        EXPECT_TRUE(p_.waitForStarted(10000));
        // Waiting for the "pret" line keeps the caller from starting its own work while the other
        // process is still loading, which would leave little or no overlap to test.
        EXPECT_TRUE(p_.waitForReadyRead(20000));
        EXPECT_EQ(p_.readLine().trimmed(), "pret");
    }
    ~Poste() {
        // Still running here means that the test left early, for example through a failed ASSERT;
        // the process must not go on writing to the data folder.
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    // Polls the process (its state changes only when asked).
    bool enCours() {
        // This test must come first: waitForFinished also returns false for a process that has
        // already ended, and the negation below would then report it as running for ever.
        if (p_.state() == QProcess::NotRunning) return false;
        return !p_.waitForFinished(0);
    }
    int attend() {
        if (p_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(p_.waitForFinished(120000));
        }
        // Anything on the error output fails the test, even when the exit code is 0.
        const QByteArray err = p_.readAllStandardError();
        if (!err.isEmpty()) ADD_FAILURE() << err.toStdString();
        return p_.exitCode();
    }

private:
    QProcess p_;
};

}  // namespace

TEST_F(OrdonnanceTest, TwoWorkstationsRecordingTemplateLinesAtOnceEachLinkTheirOwnHistoryRow) {
    Poste autre({QStringLiteral("lignes"), QStringLiteral("40")});
    // One call per line, so that 40 separate recordings interleave with the 40 of the other
    // process.
    for (int k = 1; k <= 40; ++k)
        prescriptions::EnregistreLignesOrdonnance(testsupport::NumeroPatientTest(7), 1,
                                                  {{QStringLiteral("Poste1-%1").arg(k), QStringLiteral("1"), {}}});
    EXPECT_EQ(autre.attend(), 0);
    // Keyed by line number, so two lines sharing a number would collapse into one entry and the
    // size would fall below 80.
    std::map<QString, QString> libelles;
    Database presc(common::Bases::Prescriptions());
    presc.forEachRow(QStringLiteral("select NumPrescription, Libellé from Prescriptions"), {},
                     [&](const platform::db::Row& r) { libelles[r.text(0)] = r.text(1); });
    EXPECT_EQ(libelles.size(), 80u);
    int lignes = 0;
    Database histo(common::BasesPoste::ActesEffectues());
    histo.forEachRow(QStringLiteral("select NumLigneHisto, Libellé from AffichageHisto where typeligne = '3'"), {},
                     [&](const platform::db::Row& r) {
                         ++lignes;
                         // A history row pointing at a number that no line has gets an empty label
                         // from the map, and so fails here like a row linked to the wrong line.
                         EXPECT_EQ(libelles[r.text(0)], r.text(1)) << r.text(0).toStdString();
                     });
    EXPECT_EQ(lignes, 80);
}

TEST_F(OrdonnanceTest, ATemplateReplacedOnOneWorkstationIsReadWholeOnTheOther) {
    // The state read before the first write is handed to the recording call below, along with the
    // new lines.
    const common::LigneSuivie lue = prescriptions::LitLignesOrdoType(1, QStringLiteral("Soins"));
    prescriptions::EnregistreOrdoType(
        QStringLiteral("01"), QStringLiteral("Soins"),
        {{QStringLiteral("V0-1"), {}, {}}, {QStringLiteral("V0-2"), {}, {}}, {QStringLiteral("V0-3"), {}, {}}}, &lue);
    Poste autre({QStringLiteral("modele"), QStringLiteral("150")});
    static const QRegularExpression forme(QStringLiteral("^V(\\d+)-(\\d+)$"));
    int lectures = 0;
    QElapsedTimer temps;
    temps.start();
    // The second condition guarantees one read even if the other process has already finished; the
    // time limit stops the loop if it hangs.
    while ((autre.enCours() || lectures == 0) && temps.elapsed() < 90000) {
        const auto lignes = prescriptions::LitOrdoType(1, QStringLiteral("Soins"));
        ++lectures;
        ASSERT_FALSE(lignes.empty());
        const auto premiere = forme.match(lignes[0].libelle);
        ASSERT_TRUE(premiere.hasMatch()) << lignes[0].libelle.toStdString();
        const int version = premiere.captured(1).toInt();
        // Version 0 and the even versions have three lines, the odd ones five: V7 must show five,
        // V150 three. As the length changes at each replacement, a template read halfway shows up
        // as a wrong count or as mixed versions.
        const size_t attendu = version == 0 ? 3 : (version % 2 ? 5 : 3);
        ASSERT_EQ(lignes.size(), attendu) << "version " << version;
        // Every line must carry the version of the first and its own rank: for version 7, V7-1 to
        // V7-5.
        for (size_t i = 0; i < lignes.size(); ++i)
            EXPECT_EQ(lignes[i].libelle, QStringLiteral("V%1-%2").arg(version).arg(i + 1));
    }
    EXPECT_EQ(autre.attend(), 0);
    EXPECT_GT(lectures, 1);
    // The last replacement (the 150th, three lines) is what stays.
    EXPECT_EQ(prescriptions::LitOrdoType(1, QStringLiteral("Soins")).size(), 3u);
}

// A has the template "Soins" chosen in the prescription window; B replaces it on his workstation; A
// changes a line and saves it under its name: B's template is kept, A is told and shown it as now
// stored; saved again, A's change goes in on B's lines.
TEST_F(OrdonnanceTest, ATemplateSavedOnAnotherWorkstationSinceItWasChosenIsNotOverwritten) {
    for (int i = 1; i <= 3; ++i)
        ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("V0-%1").arg(i));
    // Reads the stored template and not the window, so that the two can be compared.
    const auto libelles = [] {
        QStringList l;
        for (const prescriptions::LigneOrdonnance& o : prescriptions::LitOrdoType(1, QStringLiteral("Soins")))
            l << o.libelle;
        return l;
    };
    ouvre([&](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("Soins"));
        ASSERT_EQ(w.Ligne(2)->caption(), QStringLiteral("V0-3"));
        {
            // The window still shows version 0 while this process replaces the template; attend
            // makes sure the replacement is complete before the save is tried.
            Poste autre({QStringLiteral("modele"), QStringLiteral("1")});  // five lines "V1-<line>"
            ASSERT_EQ(autre.attend(), 0);
        }
        // Lines count from 0: index 3 is the fourth, just after V0-3.
        w.poseLigne(3, {QStringLiteral("Ajout"), QStringLiteral("1"), QString()});
        services->expectMsgBox(QStringLiteral("Voulez-vous modifier cette ordonnance type ?"), platform::ui::vbYes);
        services->expectMsgBox(
            QStringLiteral("Cette ordonnance type a été modifiée sur un autre poste depuis son "
                           "affichage : rien n'a été enregistré"));
        w.btn_creer_Click();
        ASSERT_TRUE(services->verify());
        EXPECT_EQ(libelles(), (QStringList{"V1-1", "V1-2", "V1-3", "V1-4", "V1-5"}));
        EXPECT_EQ(w.NomOrdoType->text(), QStringLiteral("Soins"));
        EXPECT_EQ(w.Ligne(4)->caption(), QStringLiteral("V1-5"));
        // The window now shows the five stored lines, so the addition goes to index 5. Only the
        // question is expected this time, since what is shown matches what is stored.
        w.poseLigne(5, {QStringLiteral("Ajout"), QStringLiteral("1"), QString()});
        services->expectMsgBox(QStringLiteral("Voulez-vous modifier cette ordonnance type ?"), platform::ui::vbYes);
        w.btn_creer_Click();
        w.btn_sortie_Click();
    });
    EXPECT_EQ(libelles(), (QStringList{"V1-1", "V1-2", "V1-3", "V1-4", "V1-5", "Ajout"}));
}
