// The history table: rebuild from the four databases, running balances, all patients' balances,
// and two workstations rebuilding at once.
#include "tests/support/Modele.h"
#include "tests/support/Construction.h"
#include "HistoryFixture.h"

#include "common/programme/PatientOuvert.h"
#include "common/regles/SoldePatient.h"
#include "platform/db/DbError.h"
#include "tests/support/Scenario.h"

#include <QProcess>

using common::LigneHisto;
using common::LitAffichageHisto;
using common::RemplitAffichageHisto;

using namespace histotest;

namespace {

// Finds a line by kind and number together, because each kind has its own numbering: in the
// running balance test, act 1:11 and comment 2:1 sit in the same table. The pointer goes into the
// caller's vector, so that vector must outlive it. No match gives null, hence the ASSERT_TRUE
// before each use.
const LigneHisto* ligne(const std::vector<LigneHisto>& lignes, const QString& type, const QString& num) {
    for (const auto& l : lignes)
        if (l.typeligne == type && l.NumLigneHisto == num) return &l;
    return nullptr;
}

}  // namespace

using Rebuild = Practice;

TEST_F(Rebuild, CopiesEveryKindOfLineOfThePatientOnly) {
    {
        // A leftover line of patient 3, put in before the rebuild. The count of six further down
        // fails if the rebuild adds to the table instead of replacing its content.
        Database h(common::CheminActesEffectues());
        h.execute(
            QStringLiteral("insert into AffichageHisto (NumLigneHisto, typeligne, NumPatient) values ('5', '1', '3')"));
    }
    Acte prothese;
    prothese.libelle = QStringLiteral("Couronne");
    prothese.teinte = QStringLiteral("A2");
    prothese.face = QStringLiteral("MO");
    prothese.dent = QStringLiteral("14-15-16");
    prothese.famille = QStringLiteral("6");
    prothese.valide = true;
    prothese.lettre = QStringLiteral("B");
    const auto numProthese = ajouteActe(prothese);
    // This act keeps the fixture's default label and sets neither shade nor face, to show what the
    // composed label becomes when both are missing.
    Acte prevu;
    prevu.aFaire = true;
    const auto numPrevu = ajouteActe(prevu);
    const auto numCom = ajouteCommentaire(7, QStringLiteral("20240111"), QStringLiteral("090000"),
                                          QStringLiteral("Douleur"), QStringLiteral("15"), 2);
    const auto numPresc = ajoutePrescription(7, QStringLiteral("20240112"), QStringLiteral("090000"),
                                             QStringLiteral("Amoxicilline"), QStringLiteral("3"));
    Reglement cheque;
    const auto numCheque = ajouteReglement(cheque);
    Reglement sansCompte;
    // A null account rather than an empty one: the rebuild must still compose a label for the
    // payment and not drop the line.
    sansCompte.compte = Variant::null();
    sansCompte.libelle = QStringLiteral("Espèces");
    const auto numEspeces = ajouteReglement(sansCompte);
    // Patient 8 gets an act and a comment, so a rebuild that forgot the patient filter in either
    // of those sources would bring in extra lines.
    Acte autre;
    autre.patient = 8;
    ajouteActe(autre);
    ajouteCommentaire(8, QStringLiteral("20240111"), QStringLiteral("090000"), QStringLiteral("Autre patient"));

    RemplitAffichageHisto(testsupport::NumeroPatientTest(7));
    const auto lignes = LitAffichageHisto();
    // Six is two acts, one comment, one prescription and two payments of patient 7. The leftover
    // line of patient 3 and the two lines of patient 8 must not be counted.
    ASSERT_EQ(lignes.size(), 6u);
    for (const auto& l : lignes) EXPECT_EQ(l.NumPatient, "7");

    const LigneHisto* a = ligne(lignes, "1", QString::number(numProthese));
    ASSERT_TRUE(a);
    // The label is the act's own label, two blanks, the shade, two blanks, then the face.
    EXPECT_EQ(a->Libelle, "Couronne  A2  MO");
    EXPECT_EQ(a->DateActe, "20240110");
    EXPECT_EQ(a->Heure, "100000");
    EXPECT_EQ(a->CodeSecu, "SC");
    EXPECT_EQ(a->CodeSoin, "HBJD001");
    EXPECT_EQ(a->Coefficient, "1");
    EXPECT_EQ(a->MontantEuros, "20,00");
    EXPECT_EQ(a->NumerosDent, "14-15-16");
    EXPECT_EQ(a->NumPraticien, "01");
    EXPECT_EQ(a->Codefamille, "6");
    EXPECT_EQ(a->retienlettress, "B");
    EXPECT_EQ(a->Solde, "99");  // as stored, until the running balance is computed
    EXPECT_TRUE(a->Valide);
    EXPECT_FALSE(a->AFaire);

    const LigneHisto* p = ligne(lignes, "1", QString::number(numPrevu));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Libelle, "Détartrage    ");  // no shade, no face: the four blanks stay
    EXPECT_TRUE(p->AFaire);

    const LigneHisto* c = ligne(lignes, "2", QString::number(numCom));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Libelle, "Douleur");
    EXPECT_EQ(c->DateActe, "20240111");
    EXPECT_EQ(c->NumerosDent, "15");
    EXPECT_EQ(c->NumPraticien, "2");
    // A comment carries no money: amount and balance are empty texts, not "0,00", so the line
    // shows nothing in those columns.
    EXPECT_EQ(c->MontantEuros, "");
    EXPECT_EQ(c->Solde, "");
    EXPECT_FALSE(c->Valide);

    const LigneHisto* o = ligne(lignes, "3", QString::number(numPresc));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Libelle, "Amoxicilline");
    EXPECT_EQ(o->Coefficient, "3");
    EXPECT_EQ(o->DateActe, "20240112");

    const LigneHisto* r = ligne(lignes, "4", QString::number(numCheque));
    ASSERT_TRUE(r);
    // A payment's label is followed by two blanks and "Cpt n°" with the account. With a null
    // account, as in the cash payment below, the text stops after "n°".
    EXPECT_EQ(r->Libelle, "Chèque  Cpt n°01");
    EXPECT_EQ(r->MontantEuros, "20,00");
    EXPECT_EQ(r->Solde, "98");
    const LigneHisto* e = ligne(lignes, "4", QString::number(numEspeces));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Libelle, "Espèces  Cpt n°");

    // Another patient without any line: the table ends empty, and the balances write nothing.
    RemplitAffichageHisto(testsupport::NumeroPatientTest(42));
    EXPECT_TRUE(LitAffichageHisto().empty());
    common::CalculeSoldesHisto();
    EXPECT_TRUE(LitAffichageHisto().empty());
}

// Blanks around the digits are ignored and 0 is accepted, while a sign, a decimal comma, an
// exponent or trailing letters refuse the whole text. The twenty-digit case does not fit a long
// long and must give no number, not a wrapped or clipped one.
TEST(NumeroPatient, OnlyAWholeNumberIsAPatientNumber) {
    const struct {
        const char* texte;
        std::optional<long long> numero;
    } cas[] = {{"57", 57},          {" 57 ", 57},         {"", std::nullopt},   {"   ", std::nullopt},
               {"abc", std::nullopt}, {"12a", std::nullopt}, {"1,5", std::nullopt}, {"0", 0},
               {"-3", std::nullopt},  {"1e3", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& c : cas) {
        const auto n = testsupport::LitNumeroPatientTest(QString::fromUtf8(c.texte));
        EXPECT_EQ(n ? std::optional<long long>(n->valeur()) : std::nullopt, c.numero) << c.texte;
    }
}

using RebuildForTheMainWindow = WindowPractice;

// Called without an argument, the rebuild takes the patient from the window's NumPatientEnCours. A
// text that is no number must empty the table, not fall back on patient 1.
TEST_F(RebuildForTheMainWindow, ABlankNumberIsNoPatientNotPatient1) {
    Acte a;
    a.patient = 1;
    a.libelle = QStringLiteral("P1");
    ajouteActe(a);
    ajoutePatient(QStringLiteral("PREMIER"), QStringLiteral("Jean"), QStringLiteral("01/01/1990"), 1);
    f->NumPatientEnCours->setText(QStringLiteral("1"));
    RemplitAffichageHisto();
    // Proves that patient 1 does have a line. Without this check the empty results below would
    // also pass on a practice with no data at all.
    ASSERT_EQ(LitAffichageHisto().size(), 1u);
    for (const char* aucun : {"", "abc"}) {
        f->NumPatientEnCours->setText(QString::fromLatin1(aucun));
        RemplitAffichageHisto();
        EXPECT_TRUE(LitAffichageHisto().empty()) << aucun;
    }
}

TEST_F(Rebuild, RunningBalanceOrderAndFormats) {
    // Same date and time: acts 10 and 9 (text order: "10" first), a comment, then a payment.
    Acte a10;
    // Numbers 10 and 9 are chosen because text order and numeric order disagree on them.
    a10.numero = 10;
    a10.montant = QStringLiteral("2,50");
    ajouteActe(a10);
    Acte a9;
    a9.numero = 9;
    // A decimal point here and a comma in the other act: both spellings must be read as amounts,
    // or the balance after this line would not be -12,50.
    a9.montant = QStringLiteral("10.00");
    ajouteActe(a9);
    ajouteCommentaire(7, a9.date, a9.heure, QStringLiteral("Note"));
    Reglement r;
    r.numero = 3;
    r.montant = QStringLiteral("12,50");
    ajouteReglement(r);
    // Later: an act without amount keeps the balance, and so does a planned act; a large payment.
    Acte vide;
    vide.numero = 11;
    vide.date = QStringLiteral("20240201");
    vide.montant = QString();
    ajouteActe(vide);
    Acte prevu;
    prevu.numero = 12;
    prevu.date = QStringLiteral("20240301");
    prevu.montant = QStringLiteral("30");
    prevu.aFaire = true;
    ajouteActe(prevu);
    Reglement gros;
    gros.numero = 4;
    gros.date = QStringLiteral("20240302");
    gros.montant = QStringLiteral("1234,5");
    ajouteReglement(gros);

    RemplitAffichageHisto(testsupport::NumeroPatientTest(7));
    // The rebuild only copies the stored balances; this second step replaces them by the running
    // ones, so it has to come after the rebuild and before the read.
    common::CalculeSoldesHisto();
    const auto lignes = LitAffichageHisto();
    QStringList ordre, soldes;
    for (const auto& l : lignes) {
        ordre << l.typeligne + ":" + l.NumLigneHisto;
        soldes << l.Solde;
    }
    // Lines are sorted by date, then time, then kind, then number as text. The four lines of the
    // same moment therefore come out as acts, comment, payment.
    EXPECT_EQ(ordre.join(' '), "1:10 1:9 2:1 4:3 1:11 1:12 4:4");
    // Acts lower the balance and payments raise it: -2,50, then -12,50, a blank for the comment,
    // then 0,00 after the payment of 12,50. The act without amount and the planned act of 30 leave
    // it at 0,00, and 1234,5 brings it to 1234,50.
    EXPECT_EQ(soldes, QStringList({"-2,50", "-12,50", "", "0,00", "0,00", "0,00", "1234,50"}));
}

TEST_F(Rebuild, FormatsOfAmounts) {
    using platform::Currency;
    struct Cas {
        double valeur;
        const char* solde;
        const char* total;
    };
    // The thousands separator depends on the locale, so the expected totals are written with '#'
    // and the real separator is put in at comparison time.
    const QString sep = QLocale().groupSeparator();
    // The cases cover rounding to two decimals: 0.005 goes up to 0,01, and -0.004 becomes 0,00
    // without a minus sign. The last one shows that only the total groups its thousands; the
    // balance never does.
    for (const Cas& c : {Cas{0, "0,00", "0,00"}, Cas{-12.5, "-12,50", "-12,50"}, Cas{0.005, "0,01", "0,01"},
                         Cas{-0.004, "0,00", "0,00"}, Cas{1234567.891, "1234567,89", "1#234#567,89"}}) {
        EXPECT_EQ(common::FormateSolde(Currency::fromDouble(c.valeur)), c.solde);
        EXPECT_EQ(common::FormateTotal(Currency::fromDouble(c.valeur)), QString(c.total).replace('#', sep));
    }
}

class AllBalances : public WindowPractice {};

TEST_F(AllBalances, EveryPatientGetsTheBalanceTheHistoryShows) {
    const auto doit = ajoutePatient(QStringLiteral("DOIT"));
    const auto rien = ajoutePatient(QStringLiteral("RIEN"));
    const auto prevu = ajoutePatient(QStringLiteral("PREVU"));
    const auto mixte = ajoutePatient(QStringLiteral("MIXTE"));
    {
        Database db(fichiers("Patient.mdb"));
        // Every patient starts from a wrong balance of 77, so a patient the computation skipped is
        // noticed, even one whose right balance is 0.
        testsupport::enScenario([&] { db.execute(QStringLiteral("update TabPat set MontantHis = 77")); });
    }
    Acte a;
    a.patient = doit;
    a.montant = QStringLiteral("12,50");
    ajouteActe(a);
    Reglement r;
    r.patient = doit;
    r.montant = QStringLiteral("2,50");
    ajouteReglement(r);
    Acte p;
    p.patient = prevu;
    p.montant = QStringLiteral("50");
    p.aFaire = true;
    ajouteActe(p);
    // An amount that is not a number counts for nothing and must not stop the sum: -100 and
    // -33,33, then the payment of 200, leave 66,67.
    for (const char* m : {"100", "abc", "33,33"}) {
        Acte x;
        x.patient = mixte;
        x.montant = QString::fromUtf8(m);
        ajouteActe(x);
    }
    Reglement y;
    y.patient = mixte;
    y.montant = QStringLiteral("200");
    ajouteReglement(y);

    // Answering No changes nothing.
    services->expectMsgBox(
        QStringLiteral("Attention cette procédure peut durée plus d'une heure !\nEtes-vous sur de vouloir continuer ?"),
        platform::ui::vbNo);
    // The refusal is visible twice: in the false result and in the 77 that is still stored.
    EXPECT_FALSE(mainwindow::CalculSoldePatients());
    EXPECT_EQ(montantHis(doit), "77");

    services->expectMsgBox(QStringLiteral("Etes-vous sur"), platform::ui::vbYes);
    EXPECT_TRUE(mainwindow::CalculSoldePatients());
    EXPECT_EQ(services->shownBoxes().back().title, "Attention");
    EXPECT_EQ(common::RecalculeSoldesPatients(2), 4);  // in batches of two: the same result
    // DOIT has -12,50 + 2,50 = -10. RIEN has no line, and PREVU only a planned act of 50 that does
    // not count, so both get 0.
    const std::pair<long long, const char*> attendus[] = {{doit, "-10"}, {rien, "0"}, {prevu, "0"}, {mixte, "66,67"}};
    for (const auto& [patient, solde] : attendus) {
        SCOPED_TRACE(patient);
        EXPECT_EQ(montantHis(patient), solde);
        const QString recalcule = montantHis(patient);
        f->NumPatientEnCours->setText(QString::number(patient));
        RemplitAffichageHisto();
        mainwindow::AfficheHisto();
        // Showing the history must leave the stored balance as the bulk computation wrote it; the
        // two ways of computing have to agree to the cent.
        EXPECT_EQ(montantHis(patient), recalcule);
        // Compared as numbers, because the text on screen and the stored text may write the same
        // balance differently.
        EXPECT_EQ(Variant(f->txtSolde->text()).toDouble(), Variant(recalcule).toDouble());
    }
}

TEST_F(Rebuild, TwoWorkstationsRebuildingAtOnceEachGetTheirOwnPatient) {
    // The second workstation has its own program folder, C:\Poste2, but shares the data folder
    // C:\Molvex with the first one.
    schema::PracticeSetup poste2;
    poste2.folders = {QStringLiteral("C:\\Poste2"), QStringLiteral("C:\\Molvex")};
    poste2.workstationOnly = true;
    testsupport::CreePratique(poste2);
    // Three acts and three payments make the six lines the first worker is told to expect; the two
    // acts and two comments of patient 8 make four. Every label starts with "P7 " or "P8 ", since
    // the worker recognises a patient's lines by that prefix.
    for (int i = 0; i < 3; ++i) {
        Acte a;
        a.patient = 7;
        a.libelle = QStringLiteral("P7 acte %1").arg(i);
        ajouteActe(a);
        Reglement r;
        r.patient = 7;
        r.libelle = QStringLiteral("P7 chèque");
        ajouteReglement(r);
    }
    for (int i = 0; i < 2; ++i) {
        Acte a;
        a.patient = 8;
        a.libelle = QStringLiteral("P8 acte %1").arg(i);
        ajouteActe(a);
        ajouteCommentaire(8, a.date, a.heure, QStringLiteral("P8 note"));
    }
    // A third patient, whose number a third process keeps writing into the TEST rows meanwhile.
    Acte intrus;
    intrus.patient = 999;
    intrus.libelle = QStringLiteral("P999 intrus");
    ajouteActe(intrus);
    // The parent lets go of its databases before the three processes start working on the same
    // files.
    Database::releaseAll();

    QProcess perturbateur, un, deux;
    // Started first, so that it is already running when the rebuilds begin. The word "perturbe"
    // selects the worker's endless writing mode.
    perturbateur.start(testsupport::programme(HISTORY_REBUILD_WORKER), {"perturbe", "C:\\Molvex", "999"});
    ASSERT_TRUE(perturbateur.waitForStarted());
    // Arguments are program folder, data root, patient, expected line count and rounds. start()
    // does not wait for the end, so both workers run their 150 rebuilds side by side.
    un.start(testsupport::programme(HISTORY_REBUILD_WORKER), {"C:\\Molvex", "C:\\Molvex", "7", "6", "150"});
    deux.start(testsupport::programme(HISTORY_REBUILD_WORKER), {"C:\\Poste2", "C:\\Molvex", "8", "4", "150"});
    ASSERT_TRUE(un.waitForFinished(120000));
    ASSERT_TRUE(deux.waitForFinished(120000));
    // The disturber never ends by itself. It is killed only after both workers are done, so that
    // it interferes during all their rounds.
    perturbateur.kill();
    perturbateur.waitForFinished();
    // Code 1 means a round saw a wrong count or another patient's label, 2 a database error; the
    // worker's error output gives the details.
    EXPECT_EQ(un.exitCode(), 0) << un.readAllStandardError().toStdString();
    EXPECT_EQ(deux.exitCode(), 0) << deux.readAllStandardError().toStdString();
}
