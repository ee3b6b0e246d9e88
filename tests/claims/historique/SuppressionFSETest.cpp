// Deleting a claim from the claims history window: the service is asked first, then the claim's rows
// go and exactly its acts are set free, in one unit; every refusal leaves everything as it was.
#include "tests/claims/HistoFSEFixture.h"

#include "claims/historique/SuppressionFSE.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/Globals.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/db/Faults.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/fs/Paths.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Scenario.h"

#include <QFile>

using claims::frmHistoFSE;

using namespace histofsetest;
using namespace platform::ui;
using namespace platform::claims;

namespace {

// The library as the program sees it, keeping each request before the stand-in answers it.
struct Enregistreur : ClaimsLibrary {
    // Rooted at the same folder as cheminDonnees in SetUp; its scenarioPath() is the file that
    // reponses writes.
    StandInClaimsService service{StandInClaimsService::folderFor(QStringLiteral("C:\\Molvex"))};
    QList<QByteArray> requetes;
    // The request is copied into a QByteArray before the call is passed on, so the tests can read
    // it after the caller's buffer is gone. The return code and the filled buffer are handed back
    // unchanged. The number of entries in requetes tells whether a refusal came before or after
    // the service was asked.
    std::int16_t execute(const char* requete, char* tampon, std::int32_t taille) override {
        requetes << QByteArray(requete);
        return service.execute(requete, tampon, taille);
    }
};

// Fixture of one current practitioner, "01", with his reader row and identifiers, one patient, and
// a library that records. The tests build claims, links and lines with the helpers, script the
// service's answer, click delete and then compare the databases.
class Suppression : public HistoFSE {
protected:
    // Registered by address in SetUp, so TearDown must unregister it before the fixture is
    // destroyed.
    Enregistreur bibliotheque;
    // Cptid of the patient made in SetUp. acte, lie and claim all use it, so whatever they create
    // belongs to the same person.
    long long patient = 0;

    // The base fixture goes first, since the inserts below need its databases. A failed ASSERT
    // here makes googletest skip the test body.
    void SetUp() override {
        HistoFSE::SetUp();
        ClaimsContext ctx;
        ctx.cheminDonnees = QStringLiteral("C:\\Molvex");
        ctx.cheminXml = QStringLiteral("C:\\Molvex\\Xml");
        ctx.cheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
        // The current practitioner stays "01" whatever the list of the window shows. The test
        // without a reader row relies on this: the claim belongs to "02" while the reader is
        // looked up for "01".
        ctx.pratEnCours = [] { return QStringLiteral("01"); };
        setClaimsContext(ctx);
        setClaimsLibrary(&bibliotheque);
        // The deletion request as the exchange folder holds it.
        const QString modele = QStringLiteral("C:\\Molvex\\Xml\\supprimer_FSE.xml");
        // An existing template is left alone. The one written here has empty IdNat, IdFac and
        // NumFse elements, which the program fills: the first test reads the three values back
        // from the recorded request.
        if (!platform::fs::fileExists(modele)) {
            QFile f(platform::fs::nativePath(modele));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Requete><Fonction>SupprimerFSE</Fonction>"
                "<IdNat/><IdFac/><NumFse/></Requete>");
        }
        // This row is the source of the identifiers in the request: nossordre comes out as IdNat
        // and NumFact as IdFac. The refusal tests spoil its columns one after the other.
        execute("teletrans.mdb",
                "insert into Teletrans (codeprat, Lecteur, NumFact, nossordre) values ('01', 'L1', '123456789', "
                "'10000000001')");
        // The patient's own letter, set to C just below, differs from the B of the claims, so a
        // deletion that touched it would show.
        patient = testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"));
        execute("Patient.mdb", "update TabPat set LettreSS = 'C' where Cptid = ?", {Variant(patient)});
        // The main window shows him: a deletion of his claim redraws his history.
        testsupport::RendPatientCourant(patient);
    }
    // Library and context are cleared before the base tears down, so no global keeps pointing at a
    // member of a finished test.
    void TearDown() override {
        setClaimsLibrary(nullptr);
        setClaimsContext({});
        HistoFSE::TearDown();
    }
    // Static, so that the lambdas of the refusal table can call it without capturing the fixture.
    // The SQL is converted from UTF-8 because a column such as Validé has an accent.
    static void execute(const char* fichier, const char* sql, const platform::db::Params& p = {}) {
        testsupport::enScenario([&] {
            Database(testsupport::CabinetNeuf::fichier(QString::fromUtf8(fichier))).execute(QString::fromUtf8(sql), p);
        });
    }
    // The service's answer to the next deletions.
    void reponses(const QString& entrees) {
        // Opening with WriteOnly empties the file, so a new call replaces the earlier answers
        // instead of adding to them. The file is closed when f goes out of scope, before the
        // service can read it. A failed ASSERT leaves this helper but not the test that called it.
        QFile f(platform::fs::nativePath(bibliotheque.service.scenarioPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scenario>") + entrees +
                 QStringLiteral("</Scenario>"))
                    .toUtf8());
    }
    // Code 0 is what the program takes as agreement. Tests that expect a local refusal also call
    // this, so a request sent by mistake would be granted and would show in the databases.
    void accepte() {
        reponses(
            QStringLiteral("<Reponse fonction=\"SupprimerFSE\"><Code>0</Code><Libelle>FSE supprimée.</Libelle>"
                           "</Reponse>"));
    }
    // A validated act of the patient, also in the workstation's history table.
    long long acte(const QString& date, const QString& lettre) {
        // The act is written twice, in Actes and in AffichageHisto, under the same number:
        // NumLigneHisto is the text of the NumActe just given. etatActe depends on that equality
        // to compare the two tables.
        testsupport::Acte a;
        a.patient = patient;
        a.date = date;
        a.valide = true;
        a.lettre = lettre;
        const long long n = testsupport::ajouteActe(a);
        execute("ActesEffectues.mdb",
                "insert into AffichageHisto (NumLigneHisto, DateActe, typeligne, NumPatient, Validé, retienlettress) "
                "values (?, ?, '1', ?, ?, ?)",
                {QString::number(n), date, QString::number(patient), Variant(true), lettre});
        return n;
    }
    // Links an act to a claim in ActesFSE. A claim without such a row has its acts found by letter
    // and dates instead, so calling this or not decides which of the two rules a test exercises.
    void lie(const QString& numero, const QString& prat, long long numActe) {
        execute("FSE.mdb", "insert into ActesFSE (NumFSE, CodePrat, NumPatient, NumActe) values (?, ?, ?, ?)",
                {numero, prat, Variant(patient), Variant(numActe)});
    }
    // "lettre/validé" of an act in Actes and in the history table.
    static QString etatActe(long long n) {
        // Gives "B/Vrai" for a validated act that holds letter B and "/Faux" for a freed one,
        // whose letter is empty and whose Validé is off. The same text is built from the history
        // table and compared, so a deletion that updated one table and not the other fails here,
        // with the act's number in the message.
        const QString a =
            valeur("Actes.mdb", "select retienlettress from Actes where NumActe = ?", {Variant(n)}).toText() +
            QLatin1Char('/') + valeur("Actes.mdb", "select Validé from Actes where NumActe = ?", {Variant(n)}).toText();
        const QString h =
            valeur("ActesEffectues.mdb", "select retienlettress from AffichageHisto where NumLigneHisto = ?",
                   {QString::number(n)})
                .toText() +
            QLatin1Char('/') +
            valeur("ActesEffectues.mdb", "select Validé from AffichageHisto where NumLigneHisto = ?",
                   {QString::number(n)})
                .toText();
        EXPECT_EQ(a, h) << n;
        return a;
    }
    // Counts in FSE.mdb, where histo, detail and ActesFSE are; acts and patients are read with
    // valeur.
    static long long compte(const char* sql, const platform::db::Params& p = {}) {
        return valeur("FSE.mdb", sql, p).toLong();
    }
    // The namespace must be written out in the call: this member has the same name and hides the
    // fixture's free function.
    static Variant valeur(const char* fichier, const char* sql, const platform::db::Params& p = {}) {
        return histofsetest::valeur(QString::fromUtf8(fichier), QString::fromUtf8(sql), p);
    }
    // An unsent claim of the fixture's patient by default, with letter B like the acts it is meant
    // to cover. Passing "EXP" makes it a claim already sent.
    Fse claim(const QString& numero, const QString& etat = QStringLiteral("Sécurisée")) {
        Fse f;
        f.numero = numero;
        f.etat = etat;
        f.patient = QString::number(patient);
        f.lettre = QStringLiteral("B");
        return f;
    }
    // Opens the window, makes row `ligne` current and clicks the delete button.
    void supprime(frmHistoFSE& h, int ligne) {
        // The deletion works on the current row, so the row is set before the click. Setting the
        // button's value to true runs the whole deletion, message boxes included, so the expected
        // boxes must be queued before this helper is called.
        h.GrilleHistoFSE->setRow(ligne);
        h.cmd_supprimer->setValue(true);
    }
};

// Four decoys surround the claim: the same number under practitioner 02, an unlinked act of the
// same letter and date, another claim and that claim's linked act. A deletion by number alone, or
// by letter alone, would damage one of them.
TEST_F(Suppression, AnUnsentClaimGoesWithItsLinesAndFreesExactlyItsActs) {
    ajoutePraticien(QStringLiteral("02"));
    const long long a1 = acte("20240310", "B"), a2 = acte("20240310", "B");
    const long long autreFeuille = acte("20240310", "B");  // a paper sheet of the same letter
    const long long autreFse = acte("20240311", "C");
    ajouteFSE(claim("100"));
    lie("100", "01", a1);
    lie("100", "01", a2);
    ajouteLigne("100", "01", "20240310", "C", 23);
    ajouteLigne("100", "01", "20240310", "SC", 28.92);
    ajouteFSE({.numero = "100", .prat = "02"});  // another practitioner's claim of that number
    ajouteLigne("100", "02", "20240310", "C", 23);
    ajouteFSE(claim("101"));
    lie("101", "01", autreFse);
    ajouteLigne("101", "01", "20240311", "C", 23);
    accepte();
    ouvre([&](frmHistoFSE& h) {
        // Both claims numbered 100 must be visible, so that the practitioner of the chosen row is
        // what tells them apart.
        h.cmbChoixPrat->setListIndex(2);  // "Tous"
        ASSERT_EQ(numeros(h), QStringList({"101", "100", "100"}));
        // The order of the two rows numbered 100 is not assumed; column 1 holds the practitioner's
        // code and picks the one of "01".
        const int ligne = h.GrilleHistoFSE->textMatrix(2, 1) == "01" ? 2 : 3;
        services->expectMsgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer cette FSE ?"), vbYes);
        services->expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
        supprime(h, ligne);
        // The list is the current practitioner's again, while the box keeps its text.
        EXPECT_EQ(h.cmbChoixPrat->text(), "Tous");
        // The claim 100 of practitioner 02 is missing here because of the list's filter, not
        // because it was deleted: the counts below still find it.
        EXPECT_EQ(numeros(h), QStringList({"101"}));
    });
    // Must hold before requetes[0] is read, and shows that one click asks the service once.
    ASSERT_EQ(bibliotheque.requetes.size(), 1);
    platform::xml::XmlDocument req;
    ASSERT_TRUE(req.loadBytes(bibliotheque.requetes[0]));
    EXPECT_EQ(req.textOf("//IdNat"), "10000000001");
    EXPECT_EQ(req.textOf("//IdFac"), "123456789");
    EXPECT_EQ(req.textOf("//NumFse"), "100");
    EXPECT_EQ(common::EtatDuCommun.CodeRetourServiceFSE, "0");

    EXPECT_EQ(compte("select count(*) from histo where NumFSE = '100' and CodePrat = '01'"), 0);
    EXPECT_EQ(compte("select count(*) from detail where NumFSE = '100' and CodePrat = '01'"), 0);
    // No practitioner in the condition: the two links to number 100 were both made for "01", so
    // none may remain.
    EXPECT_EQ(compte("select count(*) from ActesFSE where NumFSE = '100'"), 0);
    EXPECT_EQ(compte("select count(*) from histo where NumFSE = '100' and CodePrat = '02'"), 1);
    EXPECT_EQ(compte("select count(*) from detail where NumFSE = '100' and CodePrat = '02'"), 1);
    EXPECT_EQ(compte("select count(*) from ActesFSE where NumFSE = '101'"), 1);
    EXPECT_EQ(etatActe(a1), "/Faux");
    EXPECT_EQ(etatActe(a2), "/Faux");
    // It has the letter B and the date of the claim's lines, so the rule by letter and dates would
    // have freed it. The claim has links, and then the links alone decide.
    EXPECT_EQ(etatActe(autreFeuille), "B/Vrai");
    EXPECT_EQ(etatActe(autreFse), "C/Vrai");
    EXPECT_EQ(valeur("Patient.mdb", "select LettreSS from TabPat where Cptid = ?", {Variant(patient)}).toText(), "C");
    // Two acts were freed, yet the history is redrawn once.
    EXPECT_EQ(f->redessins, 1);
}

// No row of ActesFSE here, so the acts are found through the patient, the claim's letter B and the
// dates of its lines, 20240308 and 20240310. The act of 20240301 fails on the date and the one
// with letter A on the letter, so both stay as they were.
TEST_F(Suppression, AClaimRecordedWithoutLinkFreesThePatientsActsOfItsLetterOnItsLinesDates) {
    const long long jour1 = acte("20240308", "B"), jour2 = acte("20240310", "B");
    const long long autreJour = acte("20240301", "B"), autreLettre = acte("20240310", "A");
    ajouteFSE(claim("100"));
    // The empty practitioner must not exclude this line: its date is what frees jour1, and the
    // line itself has to go with the claim, as the count of detail shows.
    ajouteLigne("100", "", "20240308", "SC", 28.92);  // lines of an older file, without practitioner
    ajouteLigne("100", "01", "20240310", "C", 23);
    accepte();
    ouvre([&](frmHistoFSE& h) {
        services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbYes);
        services->expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
        supprime(h, 1);
        // An emptied list keeps one blank row, so the result is one empty number and not an empty
        // list.
        EXPECT_EQ(numeros(h), QStringList({""}));
    });
    EXPECT_EQ(etatActe(jour1), "/Faux");
    EXPECT_EQ(etatActe(jour2), "/Faux");
    EXPECT_EQ(etatActe(autreJour), "B/Vrai");
    EXPECT_EQ(etatActe(autreLettre), "A/Vrai");
    EXPECT_EQ(compte("select count(*) from detail"), 0);
    EXPECT_EQ(compte("select count(*) from histo"), 0);
}

// The list puts 101 on row 1 and the sent claim 100 on row 2. Three attempts follow: the user
// answers no, the claim has already been sent, and the row holds no claim.
TEST_F(Suppression, NoAnswerASentClaimOrTheBlankRowChangeNothing) {
    const long long a = acte("20240310", "B");
    ajouteFSE(claim("100", "EXP"));
    ajouteFSE(claim("101"));
    lie("100", "01", a);
    accepte();
    ouvre([&](frmHistoFSE& h) {
        // No second box is queued: answering no must end the deletion at once.
        services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbNo);
        supprime(h, 1);
        services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbYes);
        services->expectMsgBox(QStringLiteral("Impossible de supprimer cette FSE : elle a déjà été Télétransmise !"));
        supprime(h, 2);
        // Confirms that row 2 was the sent claim: state EXP is shown as "Envoyée" in column 12.
        ASSERT_EQ(h.GrilleHistoFSE->textMatrix(2, 12), "Envoyée");
        // Neither claim is paid, so this filter leaves the blank row. It meets the same refusal as
        // a sent claim.
        h.Payees->setValue(true);  // an empty list: its blank row
        services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbYes);
        services->expectMsgBox(QStringLiteral("Impossible de supprimer cette FSE : elle a déjà été Télétransmise !"));
        supprime(h, 1);
    });
    // The service would have agreed, so an empty record means the window stopped all three
    // attempts by itself.
    EXPECT_TRUE(bibliotheque.requetes.isEmpty());
    EXPECT_EQ(compte("select count(*) from histo"), 2);
    EXPECT_EQ(etatActe(a), "B/Vrai");
    EXPECT_EQ(f->redessins, 0);
}

// The cases run in one window and build on each other: a prepare changes the settings left by the
// case before it. Reordering them changes what they test.
TEST_F(Suppression, EachRefusalIsToldAndNothingLocalChanges) {
    const long long a = acte("20240310", "B");
    ajouteFSE(claim("100"));
    lie("100", "01", a);
    ajouteLigne("100", "01", "20240310", "C", 23);
    // message may be a part of the box's text, as in the second case. requete tells whether the
    // refusal comes from the service, after a request, or from the checks made before it.
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
        QString message;
        bool requete;
    } cas[] = {
        // The identifiers missing are named, with the box of the practitioner's record that holds each.
        {"billing identifier", [] { execute("teletrans.mdb", "update Teletrans set NumFact = ''"); },
         "Impossible de supprimer cette FSE ! il manque le N° de Facturation ou le N° d'ordre\nRenseignez "
         "l'identifiant de facturation (« Identifiant Facturation ») dans la fiche du praticien 01 : menu Utilitaires "
         "--> Paramètrage Praticien --> Standard.",
         false},
        {"both identifiers", [] { execute("teletrans.mdb", "update Teletrans set nossordre = ' '"); },
         "Renseignez l'identifiant de facturation (« Identifiant Facturation ») et le N° d'ordre (« N° d'ordre ») dans "
         "la fiche du praticien 01",
         false},
        {"reader",
         [] {
             // Gives back the two identifiers emptied by the earlier cases, so that the reader is
             // the one thing left to refuse. The value '____' is not empty but still counts as no
             // reader number.
             execute("teletrans.mdb",
                     "update Teletrans set NumFact = '123456789', nossordre = '10000000001', Lecteur = '____'");
         },
         "Vous n'avez pas parametré votre N° de lecteur", false},
        {"library",
         [&] {
             // The reader is valid again, so the request leaves. This answer has a Resultat and no
             // Code or Libelle, and the user gets the general message.
             execute("teletrans.mdb", "update Teletrans set Lecteur = 'L1'");
             reponses("<Reponse fonction=\"SupprimerFSE\"><Resultat>3</Resultat></Reponse>");
         },
         "Problème dans la suppression de la FSE !", true},
        {"service",
         [&] {
             // Here the service did answer, with a code other than 0, and its own label is what
             // the user reads.
             reponses(
                 "<Reponse fonction=\"SupprimerFSE\"><Code>31</Code><Libelle>FSE déjà télétransmise.</Libelle>"
                 "</Reponse>");
         },
         "FSE déjà télétransmise.", true},
    };
    ouvre([&](frmHistoFSE& h) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            c.prepare();
            // Requests pile up in the record over the loop, so the difference is checked, not the
            // total: three cases add none and the last two add one each.
            const auto avant = bibliotheque.requetes.size();
            services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbYes);
            services->expectMsgBox(c.message);
            supprime(h, 1);
            EXPECT_EQ(bibliotheque.requetes.size(), avant + (c.requete ? 1 : 0));
            EXPECT_EQ(numeros(h), QStringList({"100"}));
        }
    });
    // The code and label of the last case remain in the common state after the refusal.
    EXPECT_EQ(common::EtatDuCommun.CodeRetourServiceFSE, "31");
    EXPECT_EQ(common::EtatDuCommun.LibelleRetourServiceFSE, "FSE déjà télétransmise.");
    EXPECT_EQ(compte("select count(*) from histo"), 1);
    EXPECT_EQ(compte("select count(*) from detail"), 1);
    EXPECT_EQ(compte("select count(*) from ActesFSE"), 1);
    EXPECT_EQ(etatActe(a), "B/Vrai");
}

// The claim's practitioner and the current one play different parts: the identifiers come from the
// claim's, "02", and the reader is looked up for the current one, "01". A missing reader row gives
// a message and no more, whereas a row holding '____' stops the deletion, as the refusal table
// shows.
TEST_F(Suppression, WithoutAReaderRowForTheCurrentPractitionerTheLookupSaysSoAndTheDeletionGoesOn) {
    ajoutePraticien(QStringLiteral("02"));
    // Moves the single row of SetUp from "01" to "02", so "02" has identifiers and "01" has
    // nothing.
    execute("teletrans.mdb", "update Teletrans set codeprat = '02'");
    Fse autre = claim("100");
    autre.prat = QStringLiteral("02");
    ajouteFSE(autre);
    accepte();
    ouvre([&](frmHistoFSE& h) {
        h.cmbChoixPrat->setListIndex(1);  // "02"
        ASSERT_EQ(numeros(h), QStringList({"100"}));
        services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbYes);
        services->expectMsgBox(QStringLiteral("Vous n'avez pas parametré votre N° de lecteur"));
        services->expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
        supprime(h, 1);
    });
    // The request left in spite of the reader message.
    ASSERT_EQ(bibliotheque.requetes.size(), 1);
    EXPECT_EQ(compte("select count(*) from histo"), 0);
}

// The row disappears between the display of the list and the click. The user is told, the list is
// read again, and claim 99 keeps its link and its act, although that act has the patient and the
// letter of claim 100.
TEST_F(Suppression, AClaimAlreadyGoneFromThisSideIsSaidAndLeavesTheOthers) {
    const long long a = acte("20240310", "B");
    ajouteFSE(claim("100"));
    ajouteFSE(claim("99"));
    lie("99", "01", a);
    accepte();
    ouvre([&](frmHistoFSE& h) {
        // 100 stands above 99, although "99" is the greater of the two as text.
        ASSERT_EQ(numeros(h), QStringList({"100", "99"}));
        execute("FSE.mdb", "delete from histo where NumFSE = '100'");  // another workstation
        services->expectMsgBox(QStringLiteral("supprimer cette FSE"), vbYes);
        services->expectMsgBox(QStringLiteral("La FSE n° 100 avait déjà été supprimée depuis un autre poste"));
        supprime(h, 1);
        EXPECT_EQ(numeros(h), QStringList({"99"}));
    });
    EXPECT_EQ(etatActe(a), "B/Vrai");
    EXPECT_EQ(compte("select count(*) from ActesFSE"), 1);
}

// Calls Supprimer_FSE directly, without the window, so no confirmation box is expected. The
// service has agreed by the time the local write fails, and the message has to say that the claim
// is still in the history.
TEST_F(Suppression, ADatabaseFailureAfterTheServiceSaidYesWritesNothing) {
    const long long a = acte("20240310", "B");
    ajouteFSE(claim("100"));
    lie("100", "01", a);
    accepte();
    // The workstation's history table cannot be opened: the unit is refused as a whole.
    Database::releaseAll();
    // Done after releaseAll, so that no connection still open keeps the table reachable. The
    // claims and the acts are in other files, which shows that the failure of one database holds
    // back the writes to the others.
    platform::db::faults::remove(QStringLiteral("C:\\Molvex\\Fichiers\\ActesEffectues.mdb"));
    services->expectMsgBox(QStringLiteral("n'a pas pu la retirer de l'historique"));
    EXPECT_FALSE(claims::Supprimer_FSE(QStringLiteral("100"), QStringLiteral("10000000001"),
                                       QStringLiteral("123456789"), QStringLiteral("01")));
    EXPECT_EQ(compte("select count(*) from histo"), 1);
    EXPECT_EQ(compte("select count(*) from ActesFSE"), 1);
    // etatActe cannot be used here, because it also reads the history table that was just removed.
    EXPECT_EQ(valeur("Actes.mdb", "select retienlettress from Actes where NumActe = ?", {Variant(a)}).toText(), "B");
}

}  // namespace
