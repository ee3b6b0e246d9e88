// Recording, changing and splitting payments: what each recording writes in the receipts journal,
// the payments, the split, the balances, the reminders and the history, all together or nothing.
#include "tests/support/Modele.h"
#include "tests/support/Construction.h"
#include "PaymentsFixture.h"
#include "common/programme/EtatCommun.h"
#include "tests/support/Serveur.h"

#include <QElapsedTimer>
#include <QProcess>
#include <set>

using acts::EnregistreReglement;
using acts::LitFamille;
using acts::LitReglementAModifier;
using acts::ModifReglement;
using acts::PatientReglement;
using acts::ReglementAModifier;
using acts::ResultatReglement;
using acts::SaisieReglement;
using common::EtatDuCommun;

using namespace paymentstest;
using namespace platform::ui;

using Enregistrement = Paiements;

// The payment goes through several databases, and each assertion block opens one of them. A
// balance below zero is money owed: -50 plus a payment of 50 gives 0, so the reminder at level 2
// has to fall to 0 as well.
TEST_F(Enregistrement, ANewPaymentWritesReceiptPaymentHistoryBalanceAndReminder) {
    ajouteRecetteExistante(41);
    fixeSolde(patient, QStringLiteral("-50"));
    ajouteRelance(patient, 2);
    SaisieReglement s = saisie(QStringLiteral("50"));
    s.libelle = QStringLiteral(" Solde ");
    s.compte = QStringLiteral("03");
    const ResultatReglement r = EnregistreReglement(s, patientDurand());
    // Receipt 41 is already in the journal, so the next number is the highest one plus one. The
    // same number comes back to the caller and is the key used for the reads below.
    EXPECT_EQ(r.recette, 42);
    EXPECT_EQ(r.nouveauSolde, QStringLiteral("0,00"));

    const auto recette =
        ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet where RNordre = 42"));
    EXPECT_EQ(recette.at("Rdate"), QStringLiteral("20240315"));
    EXPECT_EQ(recette.at("MontantEuro"), QStringLiteral("50,00"));
    // The receipt holds the account without its leading zero, "03" becoming "3", while the history
    // label further down keeps "03". A query that joins on the account must allow for both forms.
    EXPECT_EQ(recette.at("RCompteBanq"), QStringLiteral("3"));
    EXPECT_EQ(recette.at("Rlibelle"), QStringLiteral(" Solde "));
    EXPECT_EQ(recette.at("rcodeedite"), QStringLiteral(" "));
    EXPECT_EQ(recette.at("Devise"), QStringLiteral("E"));
    EXPECT_EQ(recette.at("RModepaiement"), QStringLiteral("2"));
    EXPECT_EQ(recette.at("RDateDepot"), QString());

    const auto regl = ligne(QStringLiteral("Reglements.mdb"), QStringLiteral("select * from Règlements"));
    EXPECT_EQ(regl.at("NumReglement"), QString::number(r.numReglement));
    // This column ties a payment to its receipt. Several payments can carry the same value, as the
    // family split shows.
    EXPECT_EQ(regl.at("NumLigneRecette"), QStringLiteral("42"));
    EXPECT_EQ(regl.at("Libellé"), QStringLiteral(" Solde "));
    EXPECT_EQ(regl.at("Solde"), QStringLiteral("0,00"));
    EXPECT_EQ(regl.at("Heure"), QStringLiteral("093000"));

    // History rows are looked up by payment number, not by receipt number. The label is trimmed on
    // both sides before the account is added after two spaces, whereas the receipt and the payment
    // keep " Solde " with its spaces.
    const auto histo = ligneHisto(r.numReglement, 4);
    EXPECT_EQ(histo.at("Libellé"), QStringLiteral("Solde  Cpt n°03"));
    // The history row holds the amounts as the payment row does, as a rebuilt history shows them.
    EXPECT_EQ(histo.at("MontantEuros"), QStringLiteral("50"));
    // Comparing the two rows directly guards the textual form too: the receipt has "50,00" for
    // this amount, but the payment and its history row have "50".
    EXPECT_EQ(histo.at("MontantEuros"), regl.at("MontantEuros"));
    EXPECT_EQ(histo.at("MontantFrancs"), regl.at("MontantFrancs"));
    EXPECT_EQ(histo.at("Solde"), QStringLiteral("0,00"));
    EXPECT_EQ(histo.at("Heure"), QStringLiteral("093000"));
    // The patient's balance reads back as "0", unlike the "0,00" text stored with the payment and
    // the history, so the two cannot be compared as strings.
    EXPECT_EQ(montantHis(patient), QStringLiteral("0"));
    EXPECT_EQ(relance(patient), 0);
}

// The cases sit on both sides of zero: -50 + 49,99 leaves -0,01 and keeps level 3, while -50 + 50
// = 0 and -50 + 80 = 30 both reset it. An empty balance counts as zero, so 12,5 gives 12,50.
TEST_F(Enregistrement, TheReminderIsResetOnlyWhenNothingIsOwed) {
    const struct {
        const char* solde;
        const char* montant;
        const char* nouveau;
        int relance;
    } cas[] = {
        {"-50", "50", "0,00", 0}, {"-50", "49,99", "-0,01", 3}, {"-50", "80", "30,00", 0}, {"", "12,5", "12,50", 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.montant);
        fixeSolde(patient, QString::fromUtf8(c.solde));
        ajouteRelance(patient, 3);
        EXPECT_EQ(EnregistreReglement(saisie(QString::fromUtf8(c.montant)), patientDurand()).nouveauSolde,
                  QString::fromUtf8(c.nouveau));
        EXPECT_EQ(relance(patient), c.relance);
        // Each pass adds its own reminder at level 3, so the previous one is removed to keep
        // relance() from reading a leftover row. Receipts and payments may pile up, since the loop
        // looks at the returned balance and the reminder alone.
        executeSql(QStringLiteral("RelancesKorsa.mdb"), QStringLiteral("delete from Relances"));
    }
}

// The same input is stored differently by each table: the receipt cuts names to 20 characters and
// keeps their spaces, the payment trims them and keeps their full length. The apostrophes in the
// name and in the label must reach every row unchanged.
TEST_F(Enregistrement, NamesAmountsAndDatesTakeTheirStoredForms) {
    SaisieReglement s = saisie(QStringLiteral("12,5"));
    s.nomPayeur = QStringLiteral("D'ARTAGNAN-ÉLÉONORE DU PONT ");  // 29 characters
    s.prenomPayeur = QStringLiteral("   ");
    s.libelle = QStringLiteral("Chèque l'été");
    // This date does not exist. The recording stores it as an empty deposit date and goes on,
    // whereas VerifieReglement refuses the same text when its second argument is true, so a caller
    // that wants the refusal must run the check first.
    s.dateDepot = QStringLiteral("31/02/2024");
    // The franc flag changes the currency letter of the receipt to "F". The amount typed is still
    // taken as euros, as MontantEuro shows with 12,50.
    s.francs = true;
    // -1 stands for no mode chosen. A new payment then stores an empty mode in both tables, unlike
    // a change, which keeps the mode already stored.
    s.mode = -1;
    PatientReglement p = patientDurand();
    p.nom = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    p.prenom = QStringLiteral("Marie-Françoise");  // 15 characters
    const ResultatReglement r = EnregistreReglement(s, p);
    const auto recette = ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet"));
    EXPECT_EQ(recette.at("RNordre"), QStringLiteral("1"));
    // 25 letters go in and the first 20 come out, A to T. The first name below has 15 characters
    // and is stored whole.
    EXPECT_EQ(recette.at("RNomPat"), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(recette.at("RPrenomPat"), QStringLiteral("Marie-Françoise"));
    // The cut is made on the untrimmed text, so the stored name ends with the space that is its
    // 20th character.
    EXPECT_EQ(recette.at("RNomPayeur"), s.nomPayeur.left(20));
    EXPECT_EQ(recette.at("RPrenomPayeur"), QStringLiteral("   "));
    EXPECT_EQ(recette.at("MontantEuro"), QStringLiteral("12,50"));
    EXPECT_EQ(recette.at("RDateDepot"), QString());
    EXPECT_EQ(recette.at("Devise"), QStringLiteral("F"));
    EXPECT_EQ(recette.at("RModepaiement"), QString());
    const auto regl = ligne(QStringLiteral("Reglements.mdb"), QStringLiteral("select * from Règlements"));
    EXPECT_EQ(regl.at("NomPayeur"), QStringLiteral("D'ARTAGNAN-ÉLÉONORE DU PONT"));
    // Three spaces trim down to nothing in the payment, while the receipt above keeps them as
    // typed.
    EXPECT_EQ(regl.at("PrenomPayeur"), QString());
    // The payment keeps the short form "12,5" where the receipt pads the same amount to "12,50".
    EXPECT_EQ(regl.at("MontantEuros"), QStringLiteral("12,5"));
    EXPECT_EQ(regl.at("Libellé"), QStringLiteral("Chèque l'été"));
    EXPECT_EQ(regl.at("ModePaiement"), QString());
    EXPECT_EQ(ligneHisto(r.numReglement, 4).at("Libellé"), QStringLiteral("Chèque l'été  Cpt n°01"));
    EXPECT_EQ(ligneHisto(r.numReglement, 4).at("MontantEuros"), QStringLiteral("12,5"));  // as the payment row
}

// The early rows hold several faults at once, so the phrase returned tells which check comes
// first. With the flag true, the bad deposit date wins over the bad care date; with it false, the
// same input is refused for the care date. The account comes next, then the amount.
TEST_F(Enregistrement, TheGateChecksComeInTheirOrder) {
    // The rows that expect acceptance need account 01 to exist. Account 31 is meant to be unknown:
    // it is well formed and its amount is valid, so it gets the phrase about selecting an account.
    ajouteCompteBancaire(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("Caisse"), 0);
    // The negative limit follows from the francs at 6,55957 per euro. -15244,90 gives -99999,99,
    // which takes 9 characters with its sign, and -15244,91 gives -100000,05, which takes 10 and
    // is refused. The last row also shows that "1" is accepted for account 01.
    const struct {
        const char* date;
        const char* depot;
        const char* compte;
        const char* montant;
        bool ok;
        const char* message;
        const char* champ;
    } cas[] = {
        {"31/02/2024", "31/02/2024", "", "", true, "La Date de dépot est erronée!", "LrDateDepot"},
        {"31/02/2024", "31/02/2024", "", "", false, "Vous devez saisir une date avant de valider la feuille!",
         "LRdatesoin"},
        {"15/03/2024", "__/__/____", " ", "", true, "Vous devez saisir un compte bancaire avant de valider la feuille!",
         "LRcb"},
        {"15/03/2024", "__/__/____", "0A", "", true,
         "Vous devez saisir un compte bancaire avant de valider la feuille!", "LRcb"},
        {"15/03/2024", "__/__/____", "01", "", true, "Le montant en Euros ne peux être vide !", "TxtMontantEuro"},
        {"15/03/2024", "__/__/____", "01", "12a", false, "Vous devez saisir un montant avant de valider la feuille!",
         "TxtMontantEuro"},
        {"15/03/2024", "__/__/____", "01", "1000000", true, "Vous devez saisir un montant avant de valider la feuille!",
         "TxtMontantEuro"},
        {"15/03/2024", "__/__/____", "31", "10", true, "Vous devez sélectionner un Compte !", "LRcb"},
        // The francs of 99 999,99 are the largest that hold in the stored form's 9 characters.
        {"15/03/2024", "__/__/____", "01", "100000", true, "Vous devez saisir un montant avant de valider la feuille!",
         "TxtMontantEuro"},
        {"15/03/2024", "01/04/2024", "01", "99999,99", true, "", ""},
        {"15/03/2024", "__/__/____", "01", "-15244,91", true, "Vous devez saisir un montant avant de valider la feuille!",
         "TxtMontantEuro"},
        {"15/03/2024", "01/04/2024", "1", "-15244,90", true, "", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.message);
        SaisieReglement s = saisie(QString::fromUtf8(c.montant));
        s.dateSoin = QString::fromUtf8(c.date);
        s.dateDepot = QString::fromUtf8(c.depot);
        s.compte = QString::fromUtf8(c.compte);
        const auto r = acts::VerifieReglement(s, c.ok);
        // The result is false when the payment is refused, and refus() is read in that case alone.
        // An accepted row compares as two empty strings, which is why its phrase and field are
        // empty in the table.
        EXPECT_EQ(r ? QString() : r.refus().phrase, QString::fromUtf8(c.message));
        EXPECT_EQ(r ? QString() : r.refus().champ, QString::fromUtf8(c.champ));
    }
}

TEST_F(Enregistrement, APatientWithoutHisRowIsRefusedAndNothingIsWritten) {
    PatientReglement p = patientDurand();
    // No patient has this number, so there is no balance row to move. The exception has to leave
    // the receipt, the payment and the history uncommitted, although they live in different
    // databases.
    p.numero = testsupport::NumeroPatientTest(999);
    EXPECT_THROW(EnregistreReglement(saisie(QStringLiteral("10")), p), platform::db::DbError);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 0);
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 0);
    Database histo(common::CheminActesEffectues());
    EXPECT_EQ(histo.scalar(QStringLiteral("select count(*) from AffichageHisto")).toLong(), 0);
}

TEST_F(Enregistrement, TheTraceHoldsTheEntriesOfTheRecording) {
    EtatDuCommun.JournalAppli->LogFile(QStringLiteral("C:\\Molvex.log"));
    EtatDuCommun.JournalAppli->LogLevel(3);
    ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    SaisieReglement s = saisie(QStringLiteral("20"));
    s.dateDepot = QStringLiteral("20/03/2024");
    EnregistreReglement(s, patientDurand());
    EtatDuCommun.JournalAppli->StopLogging();
    // The journal is stopped and released before its file is read back, so that the list below is
    // compared with a finished trace.
    EtatDuCommun.JournalAppli.reset();
    QFile f(cabinet->racine().native(QStringLiteral("c/Molvex.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList messages;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The routine's name stands between the first colon of the line and the next semicolon. A
        // colon added earlier in the line, in a time for instance, would shift this parsing and
        // fail every entry.
        EXPECT_EQ(l.section(QLatin1Char(':'), 1).section(QLatin1Char(';'), 0, 0),
                  QStringLiteral("EnregistreReglement"));
        // The message is the second field between semicolons, so a message that held a semicolon
        // would be cut here.
        messages << l.section(QLatin1Char(';'), 1, 1);
    }
    // Order matters in this list: the receipt's fields come first, then the payment's. It also
    // shows the two account forms, "1" for the receipt and "01" for the payment, and the francs
    // derived from the euros: 20 x 6,55957 = 131,19.
    EXPECT_EQ(
        messages,
        (QStringList{"demarrage reglement", "Rdate = 20240315", "rnordre = 1", "RNoPat = " + QString::number(patient),
                     "Rlibelle = Chèque", "RCompteBanq = 1", "Rcodepraticien = 01", "RDateDepot = 20240320",
                     "DateReglement = 20240315", "Libellé = Chèque", "MontantFrancs = 131,19", "MontantEuros = 20",
                     "NumPatient = " + QString::number(patient), "NumPraticien = 01", "CompteBanque = 01",
                     "NomPayeur = DURAND", "PrenomPayeur = Paul", "fin reglement"}));
}

// Both processes take numbers from the same journal while recording for the same patient, so the
// test covers two races at once: the receipt number and the running balance.
TEST_F(Enregistrement, TwoWorkstationsRecordingAtOnceGetDistinctReceiptNumbers) {
    schema::PracticeSetup poste2;
    poste2.folders = {QStringLiteral("C:\\Poste2"), QStringLiteral("C:\\Molvex")};
    poste2.workstationOnly = true;
    testsupport::CreePratique(poste2);
    Database::releaseAll();
    QProcess autre;
    // The worker makes every third payment a family one, 10 of its 30, so both recording paths
    // compete for numbers with the loop below.
    autre.start(testsupport::programme(PAYMENTS_WORKER),
                {QStringLiteral("C:\\Molvex"), QString::number(patient), QStringLiteral("30")});
    ASSERT_TRUE(autre.waitForStarted());
    for (int i = 0; i < 30; ++i) EnregistreReglement(saisie(QStringLiteral("1")), patientDurand());
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    std::set<long long> numeros;
    Database db(fichiers(QStringLiteral("Recette.mdb")));
    Recordset rs = db.openRecordset(QStringLiteral("select RNordre from TabRecet"));
    for (; rs.hasCurrentRow(); rs.moveNext()) numeros.insert(rs.field(0).toLong());
    // 60 distinct numbers with 60 as the highest mean exactly 1 to 60: no number used twice and
    // none skipped. A duplicate would shrink the set, and a gap would push the highest above 60.
    EXPECT_EQ(numeros.size(), 60u);
    EXPECT_EQ(*numeros.rbegin(), 60);
    // Every payment row names a receipt of its own workstation's recording.
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(distinct NumLigneRecette) from Règlements")), 60);
    // 30 payments of 1 euro from each side add up to 60. Had one process written a balance
    // computed from a stale reading, the total would be lower.
    EXPECT_EQ(montantHis(patient), QStringLiteral("60"));
}

// Another workstation is in the middle of a payment for another patient, its receipt not yet numbered: on
// the server this one's payment is recorded without waiting for it (the receipts are numbered only from the
// number to the commit), and the other's receipt takes the next number; the files hold the whole file.
TEST_F(Enregistrement, APaymentWaitsForAnotherPatientsPaymentOnlyOnceThatOneIsNumbered) {
    // The other payment is for a different patient, so that any wait measured here comes from the
    // receipts or the files and not from two writes on one patient's row.
    const long long autrePatient = ajoutePatient(QStringLiteral("MARTIN"));
    schema::PracticeSetup poste2;
    poste2.folders = {QStringLiteral("C:\\Poste2"), QStringLiteral("C:\\Molvex")};
    poste2.workstationOnly = true;
    testsupport::CreePratique(poste2);
    Database::releaseAll();
    // Milliseconds the worker holds its write open between "pret" and taking its number. The time
    // limits below are derived from it.
    constexpr int kTenue = 1500;
    QProcess autre;
    autre.start(testsupport::programme(PAYMENTS_WORKER), {QStringLiteral("C:\\Molvex"), QStringLiteral("tient"),
                                                          QString::number(autrePatient), QString::number(kTenue)});
    // The worker prints "pret" once its write is open and the patient's row is checked, but before
    // it numbers the receipt. Starting the clock earlier would count its launch, and recording
    // earlier might not overlap with it at all.
    ASSERT_TRUE(autre.waitForReadyRead(20000)) << autre.readAllStandardError().toStdString();
    ASSERT_EQ(autre.readLine().trimmed(), "pret");
    QElapsedTimer t;
    t.start();
    // On the server this recording finishes first and takes 1, in under 700 ms. On files it waits
    // for the worker's commit and takes 2, after at least 1000 ms; the 500 ms of slack covers what
    // passes between "pret" and the start of the clock.
    EXPECT_EQ(EnregistreReglement(saisie(QStringLiteral("10")), patientDurand()).recette,
              testsupport::surServeur() ? 1 : 2);
    if (testsupport::surServeur())
        EXPECT_LT(t.elapsed(), kTenue - 800);
    else
        EXPECT_GE(t.elapsed(), kTenue - 500);
    ASSERT_TRUE(autre.waitForFinished(20000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    // The "pret" line has already been consumed, so what is left on the output is the number the
    // worker printed after its commit. It must be the other one of the pair.
    EXPECT_EQ(autre.readAllStandardOutput().trimmed().toLongLong(), testsupport::surServeur() ? 2 : 1);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(distinct RNordre) from TabRecet")), 2);
}

// ---- Change ----

using Modification = Paiements;

// Two changes in a row follow the balance: -70 + 50 = -20 on recording, then -20 + (30 - 50) =
// -40, then -40 + (80 - 30) = 10. The reminder stays at 1 while money is owed and falls to 0 with
// the last step.
TEST_F(Modification, TheBalanceMovesByNewMinusOldAndEveryRowFollows) {
    fixeSolde(patient, QStringLiteral("-70"));
    ajouteRelance(patient, 1);
    const ResultatReglement r = EnregistreReglement(saisie(QStringLiteral("50")), patientDurand());
    EXPECT_EQ(montantHis(patient), QStringLiteral("-20"));
    // Marks the receipt with values a recording does not write, so that the assertions below can
    // tell that the change put rcodeedite back to a space and emptied Bordereau.
    executeSql(QStringLiteral("Recette.mdb"), QStringLiteral("update TabRecet set rcodeedite = 'X', Bordereau = 'Y'"));
    SaisieReglement s = saisie(QStringLiteral("30"));
    s.libelle = QStringLiteral("Chèque");
    s.compte = QStringLiteral("03");
    s.surPlace = false;
    s.mode = -1;
    s.nomPayeur = QStringLiteral("DURAND ");
    QString solde;
    // The state read here is handed to ModifReglement with the new values. It describes the row
    // before the change, so the second change further down reads again instead of reusing this
    // one.
    const acts::ReglementAModifier lu = acts::LitReglementAModifier(r.numReglement);  // as the window reads it
    ASSERT_TRUE(ModifReglement(r.numReglement, s, patientDurand(), &solde, nullptr, &lu.lue));
    EXPECT_EQ(solde, QStringLiteral("-40,00"));
    EXPECT_EQ(montantHis(patient), QStringLiteral("-40"));
    EXPECT_EQ(relance(patient), 1);
    const auto regl = ligne(QStringLiteral("Reglements.mdb"), QStringLiteral("select * from Règlements"));
    // A change stores the padded "30,00" in the payment, where a new recording stores the short
    // form, such as "50". Code that reads this column must accept both.
    EXPECT_EQ(regl.at("MontantEuros"), QStringLiteral("30,00"));
    // surPlace set to false is stored as place code 2, in the payment and in the receipt alike.
    EXPECT_EQ(regl.at("CodeLieu"), QStringLiteral("2"));
    EXPECT_EQ(regl.at("ModePaiement"), QStringLiteral("2"));  // kept: no mode chosen
    EXPECT_EQ(regl.at("NomPayeur"), QStringLiteral("DURAND"));
    // The payment keeps the time of its first recording, and so does its history row.
    EXPECT_EQ(regl.at("Heure"), QStringLiteral("093000"));
    // The change rewrites the existing receipt under its number; no second receipt is created.
    EXPECT_EQ(regl.at("NumLigneRecette"), QString::number(r.recette));
    const auto recette = ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet"));
    EXPECT_EQ(recette.at("rcodeedite"), QStringLiteral(" "));
    EXPECT_EQ(recette.at("Bordereau"), QString());
    // As on a new recording, the receipt keeps the trailing space that the payment trims.
    EXPECT_EQ(recette.at("RNomPayeur"), QStringLiteral("DURAND "));
    EXPECT_EQ(recette.at("Rcodelieu"), QStringLiteral("2"));
    EXPECT_EQ(recette.at("MontantEuro"), QStringLiteral("30,00"));
    const auto histo = ligneHisto(r.numReglement, 4);
    EXPECT_EQ(histo.at("Libellé"), QStringLiteral("Chèque  Cpt n°03"));
    EXPECT_EQ(histo.at("Heure"), QStringLiteral("093000"));
    EXPECT_EQ(histo.at("Solde"), QStringLiteral("-40,00"));

    // Up to 80 on a balance of -40: 10,00 and the reminder reset; the card mode stores 5.
    s = saisie(QStringLiteral("80"));
    // The stored mode is the chosen index plus one, so 4 becomes 5. Unlike the -1 of the first
    // change, it replaces the mode in both the payment and the receipt.
    s.mode = 4;
    const acts::ReglementAModifier relu = acts::LitReglementAModifier(r.numReglement);
    ASSERT_TRUE(ModifReglement(r.numReglement, s, patientDurand(), &solde, nullptr, &relu.lue));
    EXPECT_EQ(solde, QStringLiteral("10,00"));
    EXPECT_EQ(relance(patient), 0);
    EXPECT_EQ(ligne(QStringLiteral("Reglements.mdb"), QStringLiteral("select * from Règlements")).at("ModePaiement"),
              QStringLiteral("5"));
    EXPECT_EQ(ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet")).at("RModepaiement"),
              QStringLiteral("5"));
}

// The payment row is deleted behind the program's back while its receipt and history remain. The
// change must return false before moving anything: a balance of -40 here would mean that the
// difference 30 - 50 had been applied to a payment that is gone.
TEST_F(Modification, APaymentRemovedMeanwhileChangesNothing) {
    fixeSolde(patient, QStringLiteral("-70"));
    const ResultatReglement r = EnregistreReglement(saisie(QStringLiteral("50")), patientDurand());
    executeSql(QStringLiteral("Reglements.mdb"), QStringLiteral("delete from Règlements"));
    EXPECT_FALSE(ModifReglement(r.numReglement, saisie(QStringLiteral("30")), patientDurand()));
    EXPECT_EQ(montantHis(patient), QStringLiteral("-20"));
    EXPECT_EQ(ligneHisto(r.numReglement, 4).at("MontantEuros"), QStringLiteral("50"));
    EXPECT_EQ(ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet")).at("MontantEuro"),
              QStringLiteral("50,00"));
}

// ---- Family ----

using Famille = Paiements;

// The view shows what each person owes, so the sign is the reverse of the balance: -45,5 appears
// as 45,5 and a credit of 12 as -12.
TEST_F(Famille, TheViewListsTheHeadThenHisMembers) {
    const long long a = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    const long long b = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Tom"));
    fixeSolde(a, QStringLiteral("-45,5"));
    fixeSolde(b, QStringLiteral("12"));
    lie(a, patient, QStringLiteral("DURAND"), QStringLiteral("Léa"));
    lie(b, patient, QStringLiteral("DURAND"), QStringLiteral("Tom"));
    // The balance of the patient being viewed is passed in by the caller, here -30, and appears as
    // 30 on his line.
    const auto vue = LitFamille(patientDurand(), platform::Currency::fromUnits(-30));
    ASSERT_EQ(vue.size(), 3u);
    EXPECT_EQ(vue[0].nom, QStringLiteral("DURAND Paul"));
    EXPECT_EQ(vue[0].montantE, QStringLiteral("30"));
    EXPECT_EQ(vue[1].nom, QStringLiteral("DURAND  Léa"));
    EXPECT_EQ(vue[1].montantE, QStringLiteral("45,5"));
    // 45,5 x 6,55957 = 298,46 francs.
    EXPECT_EQ(vue[1].montantF, QStringLiteral("298,46"));
    EXPECT_EQ(vue[2].montantE, QStringLiteral("-12"));
    // Seen from a member: the head first (his name as stored with the link), the member among the rest.
    PatientReglement lea{testsupport::NumeroPatientTest(a), QStringLiteral("DURAND"), QStringLiteral("Léa")};
    executeSql(QStringLiteral("Lienfam.mdb"), QStringLiteral("update TabLienFam set Nom = 'DURAND', Prenom = 'Paul'"));
    // fromRaw counts in ten-thousandths, so -455000 is -45,5, the balance given to Léa above.
    const auto depuisMembre = LitFamille(lea, platform::Currency::fromRaw(-455000));
    ASSERT_EQ(depuisMembre.size(), 3u);
    EXPECT_EQ(depuisMembre[0].numero, patient);
    EXPECT_EQ(depuisMembre[1].numero, a);
    // The label depends on the place in the link: a linked member gets "Famille", the patient the
    // others are linked to gets "Chef Famille".
    EXPECT_EQ(acts::LitLienFamille(testsupport::NumeroPatientTest(a)).libelle, QStringLiteral("Famille"));
    EXPECT_EQ(acts::LitLienFamille(testsupport::NumeroPatientTest(patient)).libelle, QStringLiteral("Chef Famille"));
    // A patient with no link gets an empty view, not a view holding himself alone.
    EXPECT_TRUE(LitFamille({testsupport::NumeroPatientTest(b + 100), {}, {}}, std::nullopt).empty());
}

// 55 euros are split as 30 for a and 25 for b. The paying patient is not in the list of shares but
// still gets a payment and a split row of 0, hence three rows of each for a single receipt.
TEST_F(Famille, OneReceiptOnePaymentAndOneSplitRowPerCoveredMember) {
    const long long a = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    const long long b = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Tom"));
    fixeSolde(a, QStringLiteral("-30"));
    // A null balance must count as zero: b ends at 0 + 25 = 25.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = null where Cptid = ?"),
               {b});
    fixeSolde(patient, QStringLiteral("5"));
    ajouteRelance(a, 2);
    lie(a, patient);
    lie(b, patient);
    const acts::ResultatFamille r = acts::EnregistreReglementFamille(
        saisie(QStringLiteral("55")), patientDurand(), testsupport::NumeroPatientTest(patient),
        {{testsupport::NumeroPatientTest(a), platform::Currency::fromUnits(30)},
         {testsupport::NumeroPatientTest(b), platform::Currency::fromUnits(25)}});
    EXPECT_EQ(r.recette, 1);
    ASSERT_EQ(r.reglements.size(), 3u);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 1);
    const auto recette = ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet"));
    // 55 x 6,55957 = 360,78 francs for the whole receipt; b's share below is 25 x 6,55957 =
    // 163,99.
    EXPECT_EQ(recette.at("Rmontant"), QStringLiteral("360,78"));
    EXPECT_EQ(recette.at("MontantEuro"), QStringLiteral("55,00"));
    EXPECT_EQ(recette.at("RNoPat"), QString::number(patient));
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements where NumLigneRecette = 1")), 3);
    EXPECT_EQ(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg where NumRecet = 1")), 3);
    EXPECT_EQ(valeur("Reglements.mdb", QStringLiteral("select MontantEuros from Règlements where NumPatient = ?"), {b})
                  .toText(),
              QStringLiteral("25,00"));
    EXPECT_EQ(valeur("Reglements.mdb", QStringLiteral("select MontantFrancs from Règlements where NumPatient = ?"), {b})
                  .toText(),
              QStringLiteral("163,99"));
    // The shares are amounts: they sum to the receipt.
    EXPECT_EQ(
        valeur("Lienfamr.mdb", QStringLiteral("select Montant from TabLienFamRg where NumPat = ?"), {patient}).toText(),
        QStringLiteral("0"));
    EXPECT_EQ(valeur("Lienfamr.mdb", QStringLiteral("select sum(Montant) from TabLienFamRg where NumRecet = 1"))
                  .tryCurrency(),
              platform::Currency::fromDouble(55));
    EXPECT_EQ(valeur("Lienfamr.mdb", QStringLiteral("select Prenom from TabLienFamRg where NumPat = ?"), {a}).toText(),
              QStringLiteral("Léa"));
    // Each balance moves by its own share: a goes from -30 to 0, which also resets the reminder at
    // level 2, and the payer keeps his 5 since his share is 0.
    EXPECT_EQ(montantHis(a), QStringLiteral("0"));
    EXPECT_EQ(relance(a), 0);
    EXPECT_EQ(montantHis(b), QStringLiteral("25"));
    EXPECT_EQ(montantHis(patient), QStringLiteral("5"));
    // The current patient's share is in his history.
    EXPECT_EQ(ligneHisto(r.reglements.back(), 4).at("MontantEuros"), QStringLiteral("0,00"));
    // A share is not opened for a change: the head's and a member's refusals differ.
    EXPECT_EQ(LitReglementAModifier(r.reglements.back()).etat, ReglementAModifier::Etat::FamilialChef);
    // The returned payment numbers run from the members to the current patient: the first belongs
    // to a member, the last to the head.
    EXPECT_EQ(LitReglementAModifier(r.reglements.front()).etat, ReglementAModifier::Etat::FamilialMembre);
    EXPECT_EQ(LitReglementAModifier(9999).etat, ReglementAModifier::Etat::Absent);
}

// The first member is valid and the second has no row, so the failure can come after work on the
// first has begun. Nothing of that work may remain.
TEST_F(Famille, AMemberWithoutHisRowIsRefusedAndNothingIsWritten) {
    const long long a = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    lie(a, patient);
    EXPECT_THROW(acts::EnregistreReglementFamille(
                     saisie(QStringLiteral("40")), patientDurand(), testsupport::NumeroPatientTest(patient),
                     {{testsupport::NumeroPatientTest(a), platform::Currency::fromUnits(10)},
                      {testsupport::NumeroPatientTest(777), platform::Currency::fromUnits(30)}}),
                 platform::db::DbError);
    for (const auto& [base, sql] : {std::pair{"Recette.mdb", "select count(*) from TabRecet"},
                                    std::pair{"Reglements.mdb", "select count(*) from Règlements"},
                                    std::pair{"Lienfamr.mdb", "select count(*) from TabLienFamRg"}})
        EXPECT_EQ(compte(QString::fromUtf8(base), QString::fromUtf8(sql)), 0) << base;
    // The first member's share was 10; a balance of 10 here would mean that his part had been kept
    // although the payment as a whole was refused.
    EXPECT_EQ(montantHis(a), QStringLiteral("0"));
}
