// The main window's transmission: dial, send, states, update check and hang-up, its messages in both
// layouts, and the desk menu.
#include "TransmissionFixture.h"

#include "claims/transmission/Teletransmission.h"
#include "common/programme/Globals.h"
#include "tests/support/Scenario.h"

namespace Bases = common::Bases;
using common::EtatChemins;

using namespace transmissiontest;

namespace {

// Runs the whole transmission on three claims of one patient, all starting as "Sécurisée".
// Requests come from the recording library and steps from the trace, so a test can check what was
// sent apart from when it happened.
class Teletrans : public Transmission {
protected:
    void SetUp() override {
        Transmission::SetUp();
        const long long p = testsupport::ajoutePatient(QStringLiteral("DUPONT"));
        ajouteFse({.numero = "101", .patient = p});
        ajouteFse({.numero = "102", .patient = p});
        // Shares its number with a claim of practitioner 01. The sending reply names 102 without a
        // practitioner, and this row must stay as it is.
        ajouteFse({.numero = "102", .prat = "02", .patient = p});
    }
    // Lists the function named in each recorded request, in the order of the calls, including
    // those the library answered with a failure.
    QStringList fonctions() const {
        QStringList out;
        for (const auto& q : bibliotheque.requetes) out << q.textOf("/Requete/Fonction");
        return out;
    }
    // The dial-up, sending, states, update check and hang-up entries of the trace, in order.
    QStringList etapes() const {
        QStringList out;
        for (const QString& t :
             traceDe({"ConnecteInternet", "Envoyer_FSE", "MajEtat_FSE", "VerifieMiseAJour", "RaccrocheConnexions"})) {
            const QString p = t.section(':', 0, 0);
            // Neighbouring entries of one procedure count as one step: two lines from Envoyer_FSE
            // followed by one from MajEtat_FSE give two steps. A procedure that came back after
            // another would be listed again, so a wrong order still shows.
            if (out.isEmpty() || out.last() != p) out << p;
        }
        return out;
    }
};

// Built at program start, before a fixture exists, which is why it can use only the static reply
// builder. It puts 101 and 102 in batch 12.
const QString kEnvoi = Transmission::reponse("EnvoyerFSE", "0", "Envoi effectué",
                                             "<StLotEnvoi><NumFse>101</NumFse><NumLot>12</NumLot>"
                                             "</StLotEnvoi><StLotEnvoi><NumFse>102</NumFse>"
                                             "<NumLot>12</NumLot></StLotEnvoi>"
                                             "<DateLot>20240315</DateLot>");
// Names claim 101 alone and gives it VER. That state can come only from the states request,
// because the sending by itself leaves EXP.
const QString kEtats = Transmission::reponse(
    "ConsulterFSE", "0", "ok",
    "<Fse><NumFacture>101</NumFacture><EtatFSE>VER</EtatFSE><NumLot>012</NumLot><DateLot>20240315</DateLot>"
    "<CodeRejet/><LibelleRejet/><MontantRembourse/><MontantRemboursable/></Fse>");

TEST_F(Teletrans, EachOutcomeIsToldInItsOrderInBothLayouts) {
    const QStringList tout{"ConnecteInternet", "Envoyer_FSE", "MajEtat_FSE", "VerifieMiseAJour", "RaccrocheConnexions"};
    // The two lists of texts differ in kind: demandes holds the functions asked of the library,
    // etapes the procedures seen in the trace. A step such as VerifieMiseAJour appears in the
    // second without a request in the first. A refused sending still fetches the states, so 101
    // ends as VER; a library failure goes straight to the hang-up and leaves it "Sécurisée".
    struct Cas {
        const char* nom;
        QStringList scenario;
        QStringList messages;
        QStringList demandes;
        QStringList etapes;
        QString etat101;
    } cas[] = {
        {"sent",
         {kEnvoi, kEtats},
         {"Télétransmission effectuée avec succès !"},
         {"EnvoyerFSE", "ConsulterFSE"},
         tout,
         "VER"},
        {"nothing to send",
         {reponse("EnvoyerFSE", "0316003000000", "Aucune FSE à transmettre"), kEtats},
         {"Aucune FSE à transmettre", "Récupération des retours effectuée avec succès !"},
         {"EnvoyerFSE", "ConsulterFSE"},
         tout,
         "VER"},
        {"refused",
         {reponse("EnvoyerFSE", "0316999000000", "Refus du serveur"), kEtats},
         {"Refus du serveur", "Erreur de Télétransmission !"},
         {"EnvoyerFSE", "ConsulterFSE"},
         tout,
         "VER"},
        {"library failure",
         {echec("EnvoyerFSE", 9)},
         {"Problème dans l'envoi des FSE !", "Erreur de Télétransmission !"},
         {"EnvoyerFSE"},
         {"ConnecteInternet", "Envoyer_FSE", "RaccrocheConnexions"},
         "Sécurisée"},
    };
    for (bool ecran800 : {false, true})
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (ecran800 ? " (800x600)" : " (1024x768)"));
            // The eight passes, four outcomes in two layouts, share one database and one recorder.
            // Without this reset, 101 would still be VER from an earlier pass when the library
            // failure expects it untouched.
            testsupport::enScenario(
                [&] { Database(Bases::FSE()).execute(QStringLiteral("update histo set Etat = 'Sécurisée'")); });
            bibliotheque.requetes.clear();
            trace.clear();
            scenario(c.scenario);
            // Whether the hang-up came before the last message.
            bool raccrocheAvant = false;
            for (int i = 0; i < c.messages.size(); ++i) {
                // Only the last message gets a handler, which looks at the trace while the box is
                // up. Looking after the transmission has returned would find the hang-up in both
                // layouts.
                if (i + 1 < c.messages.size())
                    services->expectMsgBox(c.messages[i]);
                else
                    services->expectMsgBox(c.messages[i], [&] {
                        raccrocheAvant = etapes().contains("RaccrocheConnexions");
                        return platform::ui::vbOK;
                    });
            }
            claims::Teletransmission(ecran800);
            services->verify();
            EXPECT_EQ(fonctions(), c.demandes);
            EXPECT_EQ(etapes(), c.etapes);
            // The small layout hangs up before the final message; the large one shows the message
            // first and hangs up afterwards.
            EXPECT_EQ(raccrocheAvant, ecran800);
            EXPECT_EQ(histo("101", "01", "Etat"), c.etat101);
            EXPECT_EQ(histo("102", "02", "Etat"), "Sécurisée");
            // The pointer must be back to its default on every outcome, the failed sending
            // included.
            EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
        }
}

TEST_F(Teletrans, StopsBeforeDiallingWithoutThePractitionersCard) {
    // Takes away the card image that SetUp wrote. The settings row is still complete, so the
    // missing file alone stops the transmission before the dial.
    QFile::remove(platform::fs::nativePath(EtatChemins.CheminXml + "\\PS01.xml"));
    services->expectMsgBox(
        "Veuiller renseigner le N° de Facturation et le code WebFSE dans "
        "Utilitaires-->Paramétrage Praticien-->Standard");
    claims::Teletransmission(false);
    EXPECT_TRUE(bibliotheque.requetes.empty());
    EXPECT_TRUE(etapes().isEmpty());
}

TEST_F(Teletrans, FetchesNoStatesWithoutTheServiceCode) {
    testsupport::enScenario([&] {
        Database(Bases::Teletrans())
            .execute(QStringLiteral("update Teletrans set codeWebFSE = null where codeprat = '01'"));
    });
    scenario({kEnvoi, kEtats});
    services->expectMsgBox(
        "Pour la MAJ de l'Etat des FSE, il manque le N° de Facturation, le N° d'ordre ou le code "
        "WebFSE");
    claims::Teletransmission(false);
    // The claims are sent all the same; what is dropped is the states request. 101 therefore stays
    // at EXP, set by the sending, and never reaches VER.
    EXPECT_EQ(fonctions(), QStringList{"EnvoyerFSE"});
    EXPECT_EQ(histo("101", "01", "Etat"), "EXP");
    // The update check goes with the states here, but the line is still hung up.
    EXPECT_EQ(etapes(), (QStringList{"ConnecteInternet", "Envoyer_FSE", "RaccrocheConnexions"}));
    // An empty text is a value.
    testsupport::enScenario([&] {
        Database(Bases::Teletrans())
            .execute(QStringLiteral("update Teletrans set codeWebFSE = '' where codeprat = '01'"));
    });
    scenario({kEnvoi, kEtats});
    services->expectMsgBox("Télétransmission effectuée avec succès !");
    claims::Teletransmission(false);
    // The recorder was not cleared, so it holds one request from the first run and two from the
    // second. The last is the states request, which carries the service code.
    EXPECT_EQ(bibliotheque.requetes.back().textOf("//MdpHisto"), "");
}

TEST_F(Teletrans, TheStatesCoverTheLastCalendarMonth) {
    // The start is the same day one month earlier, or that month's last day when it is shorter: 31
    // March gives 29 February in 2024 and 28 in 2023, and 31 May gives 30 April. January goes back
    // into the previous year.
    struct Cas {
        QDate jour;
        const char* debut;
    } cas[] = {{{2024, 3, 15}, "20240215"},
               {{2024, 3, 31}, "20240229"},
               {{2023, 3, 31}, "20230228"},
               {{2024, 1, 10}, "20231210"},
               {{2024, 5, 31}, "20240430"}};
    for (const Cas& c : cas) {
        const auto p = claims::PeriodeDuMois(c.jour);
        EXPECT_EQ(p.debut, c.debut);
        EXPECT_EQ(p.fin, c.jour.toString("yyyyMMdd"));
    }
    // Repeats the month-end case through a full transmission, to show that the period reaches the
    // request. Index 0 is the sending and index 1 the states.
    services->setNow(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    scenario({kEnvoi, kEtats});
    services->expectMsgBox("Télétransmission effectuée avec succès !");
    claims::Teletransmission(false);
    ASSERT_EQ(bibliotheque.requetes.size(), 2u);
    EXPECT_EQ(bibliotheque.requetes[1].textOf("//DateDebut"), "20240229");
    EXPECT_EQ(bibliotheque.requetes[1].textOf("//DateFin"), "20240331");
}

// Success is not simply a code of 0: 0921001632780 is accepted without a message, while
// 0921999000000 is refused and its label shown.
TEST_F(Teletrans, TheDeskNeedsTheBillingIdentifierAndAcceptsItsOwnCode) {
    struct Cas {
        const char* nom;
        QString scenario;
        QString message;  // empty: none
        bool reussi;
    } cas[] = {
        {"accepted", reponse("Bureau", "0", "ok"), {}, true},
        {"desk's own code", reponse("Bureau", "0921001632780", "Bureau fermé"), {}, true},
        {"refused", reponse("Bureau", "0921999000000", "Carte absente"), "Carte absente", false},
        {"library failure", echec("Bureau", 4), "Problème dans la visualisation du Bureau !", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        bibliotheque.requetes.clear();
        scenario({c.scenario});
        if (!c.message.isEmpty()) services->expectMsgBox(c.message);
        long long code = -1;
        EXPECT_EQ(claims::Bureau("10001234567", "781234567", code), c.reussi);
        services->verify();
        ASSERT_EQ(bibliotheque.requetes.size(), 1u);
        EXPECT_EQ(bibliotheque.requetes[0].textOf("//IdNat"), "10001234567");
        EXPECT_EQ(bibliotheque.requetes[0].textOf("//IdFac"), "781234567");
    }
    // The menu: the current practitioner's numbers.
    bibliotheque.requetes.clear();
    // MenuBureau takes no arguments, so the identifier expected below must come from the settings
    // row of the current practitioner, 01.
    scenario({reponse("Bureau", "0921001632780", "Bureau fermé")});
    claims::MenuBureau();
    ASSERT_EQ(bibliotheque.requetes.size(), 1u);
    EXPECT_EQ(bibliotheque.requetes[0].textOf("//IdFac"), "781234567");
    // First the identifier is emptied, then the rows are deleted, and both must give the same
    // message. The order matters, as the update would find no row after the delete.
    for (const char* sql : {"update Teletrans set NumFact = '' where codeprat = '01'", "delete from Teletrans"}) {
        testsupport::enScenario([&] { Database(Bases::Teletrans()).execute(QString::fromUtf8(sql)); });
        services->expectMsgBox("il manque le N° de Facturation");
        claims::MenuBureau();
        services->verify();
    }
    // Still the one request of the successful call above: neither refusal reached the library.
    EXPECT_EQ(bibliotheque.requetes.size(), 1u);
}

}  // namespace
