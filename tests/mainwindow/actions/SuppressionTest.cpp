// Deleting a history line: the source row, the history row and the balances change together, under
// the refusals that protect validated acts, transferred receipts, family payments and closed requests.
#include "ActionsFixture.h"

using mainwindow::HistoBase;

using namespace actionstest;
using namespace platform::ui;

using Suppression = Actions;

// The balance is payments less acts: 100 - 20 - 30 gives the 50 stored below, and removing the
// 20,00 act must bring it to 70. One act is plain and the other validated with a letter, so a
// single window serves both the accepted and the refused deletion.
TEST_F(Suppression, AnActGoesFromItsTableTheHistoryAndTheBalance) {
    const long long a = ajouteActe(acte(QStringLiteral("20,00")));
    Acte v = acte(QStringLiteral("30,00"), QStringLiteral("20240111"));
    v.valide = true;
    v.lettre = QStringLiteral("C");
    const long long b = ajouteActe(v);
    ajoutePaiement(patient, QStringLiteral("100"), 1);
    // The balance as the postings left it.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = 50 where Cptid = ?"),
               {patient});
    HistoBase& h = ouvre();
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("50,00"));

    // No: nothing changes.
    ASSERT_TRUE(choisit(h, a, 1));
    // The answer passed here goes to the confirmation question. With vbNo the action has to stop
    // before it touches a table, so both acts are still counted.
    supprime(h, vbNo);
    EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes")), 2);

    supprime(h);
    EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes where NumActe = ?"), {a}), 0);
    EXPECT_EQ(lignesHisto(a, 1), 0);
    // lignesHisto counts the stored history rows, while choisit looks for the line in the open
    // window. Both are checked because the stored row could go while the grid still showed it.
    EXPECT_FALSE(choisit(h, a, 1));
    // The displayed balance and the stored MontantHis are compared separately: 50 + 20 = 70 in
    // each, with two decimals on screen and none in the field.
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("70,00"));
    EXPECT_EQ(montantHis(patient), QStringLiteral("70"));

    // A validated act is refused, whatever its letter; nothing changes.
    ASSERT_TRUE(choisit(h, b, 1));
    // The list holds the boxes expected after the confirmation, each by a piece of its text. The
    // confirmation is still answered yes here, so it is the validated act that stops the deletion.
    supprime(h, vbYes, {{QStringLiteral("Vous ne pouvez pas supprimer un Acte validé !")}});
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
    // The style is a set of bits that can also carry the buttons, hence the mask rather than a
    // plain comparison.
    EXPECT_EQ(services.shownBoxes().back().style & vbCritical, vbCritical);
    EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes where NumActe = ?"), {b}), 1);
    EXPECT_EQ(lignesHisto(b, 1), 1);
}

// The history line is a copy of the source row and can outlive it. Deleting such a line reports
// the failure on the source, yet must still remove the line, or the user could never get rid of
// it.
TEST_F(Suppression, ALineWhoseSourceRowIsGoneLeavesTheHistoryAllTheSame) {
    const long long a = ajouteActe(acte(QStringLiteral("20,00")));
    const long long c =
        ajouteCommentaire(patient, QStringLiteral("20240112"), QStringLiteral("090000"), QStringLiteral("rdv"));
    const long long p = ajoutePrescription(patient, QStringLiteral("20240113"), QStringLiteral("090000"),
                                           QStringLiteral("Paracétamol"));
    HistoBase& h = ouvre();
    // Another workstation deleted the source rows meanwhile.
    executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("delete from Actes"));
    // The deletes come after the window is opened, so the grid still offers lines whose source
    // rows no longer exist.
    executeSql(QStringLiteral("Commentaires.mdb"), QStringLiteral("delete from Commentaires"));
    // The type is the kind of history line: 1 for an act, 2 for a comment, 3 for a prescription
    // and 4 for a payment. A number is looked up with its type, since separate tables can give out
    // the same number.
    const struct {
        long long numero;
        int type;
        const char* message;
    } cas[] = {
        {a, 1, "Suppression de l'Acte Impossible !"},
        {c, 2, "Suppression du Commentaire Impossible !"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.message);
        ASSERT_TRUE(choisit(h, k.numero, k.type));
        supprime(h, vbYes, {{QString::fromUtf8(k.message)}});
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur Suppression"));
        EXPECT_EQ(lignesHisto(k.numero, k.type), 0);
    }
    // A prescription that is there goes without a message.
    ASSERT_TRUE(choisit(h, p, 3));
    // No box is listed, so after the confirmation this deletion is expected to run silently.
    supprime(h);
    EXPECT_EQ(compte("Prescriptions.mdb", QStringLiteral("select count(*) from Prescriptions")), 0);
    EXPECT_EQ(lignesHisto(p, 3), 0);
    EXPECT_EQ(h.HistoGrid->rows(), 2);  // the heading and the blank row of an empty history
    EXPECT_EQ(h.HistoGrid->textMatrix(1, 8), QString());
}

// One receipt, number 5, is shared by the head (30) and a member (20), while receipt 6 belongs to
// the head alone. Deletion works on the whole receipt, so it must take both shares of 5 and leave
// the 7 paid under 6.
TEST_F(Suppression, AFamilyPaymentGoesWholeFromTheHeadsHistoryOnly) {
    const long long membre = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    // NumLien holds the head and NumPat the member, so patient is the head of the family in this
    // test.
    executeSql(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
               {membre, patient});
    ajouteRecette(5);
    ajouteRecette(6);
    for (long long p : {patient, membre})
        executeSql(QStringLiteral("Lienfamr.mdb"),
                   QStringLiteral("insert into TabLienFamRg (NumRecet, NumPat) values (5, ?)"), {p});
    const long long chef = ajoutePaiement(patient, QStringLiteral("30"), 5);
    const long long part = ajoutePaiement(membre, QStringLiteral("20"), 5);
    const long long autre = ajoutePaiement(patient, QStringLiteral("7"), 6);
    // The head's balance as his postings left it.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = 37 where Cptid = ?"),
               {patient});
    HistoBase& h = ouvre();

    // From the member's history: refused.
    changePatient(h, membre);
    // The member's share appears in the member's own history, but removing it there would leave
    // the head's share with a receipt that no longer adds up, so the action sends the user to the
    // head.
    ASSERT_TRUE(choisit(h, part, 4));
    supprime(h, vbYes, {{QStringLiteral("vous devez supprimez le Réglement du chef de famille!!!")}});
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Message"));
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 3);

    // From the head's: the question, then every share, the split and the receipt.
    changePatient(h, patient);
    // 15 is deliberately not the sum of the member's payments. Recomputing the balance after the
    // deletion would give 0, so the -5 expected below shows that the share is subtracted from the
    // stored figure.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = 15 where Cptid = ?"),
               {membre});
    ASSERT_TRUE(choisit(h, chef, 4));
    // There are two questions in a row: the general confirmation gets yes, the family one gets no.
    // Refusing the second must be as harmless as refusing the first, so all three payments remain.
    supprime(h, vbYes, {{QStringLiteral("Attention vous allez supprimer tous les règlements familiaux"), vbNo}});
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 3);

    supprime(h, vbYes, {{QStringLiteral("Attention vous allez supprimer tous les règlements familiaux"), vbYes}});
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements where NumLigneRecette = 5")), 0);
    // The head's other payment is looked up by its own number, which shows that the deletion is
    // limited to the receipt and not to the patient.
    EXPECT_EQ(
        compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements where NumReglement = ?"), {autre}), 1);
    EXPECT_EQ(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg")), 0);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet where RNordre = 5")), 0);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet where RNordre = 6")), 1);
    EXPECT_EQ(lignesHisto(chef, 4), 0);
    EXPECT_EQ(montantHis(membre), QStringLiteral("-5"));  // 15 less the member's share of 20
    EXPECT_EQ(montantHis(patient), QStringLiteral("7"));  // the head's, his 30 taken off
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("7,00"));
}

// While the family question is open, another workstation deletes the payment with its receipt and
// records another payment, whose receipt takes the same number (the largest + 1): that payment stays.
TEST_F(Suppression, AFamilyPaymentDeletedElsewhereDuringTheQuestionSparesTheReceiptNumberedAgain) {
    const long long membre = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    executeSql(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
               {membre, patient});
    ajouteRecette(5);
    executeSql(QStringLiteral("Lienfamr.mdb"), QStringLiteral("insert into TabLienFamRg (NumRecet, NumPat) values (5, ?)"),
               {patient});
    const long long chef = ajoutePaiement(patient, QStringLiteral("30"), 5);
    HistoBase& h = ouvre();
    ASSERT_TRUE(choisit(h, chef, 4));
    // Filled in by the callback below, which captures it by reference; it is only meaningful once
    // the click has returned.
    long long autre = 0;
    services.expectMsgBox(QStringLiteral("Confirmer la suppression ?"), vbYes);
    // A callable in place of a fixed answer runs while the box is open, so the other workstation's
    // changes fall between the user's choice and the deletion. Its return value is the button
    // pressed.
    services.expectMsgBox(QStringLiteral("Attention vous allez supprimer tous les règlements familiaux"), [&] {
        executeSql(QStringLiteral("Reglements.mdb"), QStringLiteral("delete from Règlements"));
        executeSql(QStringLiteral("Lienfamr.mdb"), QStringLiteral("delete from TabLienFamRg"));
        executeSql(QStringLiteral("Recette.mdb"), QStringLiteral("delete from TabRecet"));
        ajouteRecette(5);
        autre = ajoutePaiement(membre, QStringLiteral("40"), 5);
        return int(vbYes);
    });
    // The action has to look at the payment again after the question. Trusting the receipt number
    // read earlier would delete the new payment of 40, which also carries number 5.
    services.expectMsgBox(QStringLiteral("Ce règlement a été modifié ou supprimé sur un autre poste"));
    h.Btn_Sup->click();
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements where NumReglement = ?"), {autre}), 1);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet where RNordre = 5")), 1);
    EXPECT_EQ(lignesHisto(chef, 4), 0) << "the history shows what is stored";
}

// Neither kind of transferred receipt may be deleted, even by a user who has said yes to
// everything. The family question comes first where there is one, so the refusal must also hold
// after it.
TEST_F(Suppression, ATransferredReceiptIsRefusedAfterTheFamilyQuestion) {
    const long long membre = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    executeSql(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
               {membre, patient});
    // The first case carries both marks and expects the accounting message, so that check wins
    // over the cheque deposit. The second has only the deposit mark.
    const struct {
        const char* code;
        const char* bordereau;
        bool familial;
        const char* message;
    } cas[] = {
        {"*", "B", true, "Vous ne pouvez pas supprimer un règlement qui a été transféré en comptabilité !!!"},
        {" ", "B", false,
         "Vous ne pouvez pas supprimer un règlement qui a été transféré en tant que Dépot de chèque !!!"},
    };
    long long recette = 10;
    std::vector<long long> paiements;
    for (const auto& k : cas) {
        ajouteRecette(recette, QString::fromUtf8(k.code), QString::fromUtf8(k.bordereau));
        // The patient is head of a family in both cases, but only the first receipt gets a split
        // row. The family question therefore depends on the receipt and not on the patient.
        if (k.familial)
            executeSql(QStringLiteral("Lienfamr.mdb"),
                       QStringLiteral("insert into TabLienFamRg (NumRecet, NumPat) values (?, ?)"), {recette, membre});
        paiements.push_back(ajoutePaiement(patient, QStringLiteral("10"), recette));
        ++recette;
    }
    HistoBase& h = ouvre();
    for (size_t i = 0; i < paiements.size(); ++i) {
        SCOPED_TRACE(cas[i].message);
        ASSERT_TRUE(choisit(h, paiements[i], 4));
        if (cas[i].familial)
            supprime(h, vbYes, {{QStringLiteral("règlements familiaux"), vbYes}, {QString::fromUtf8(cas[i].message)}});
        else
            supprime(h, vbYes, {{QString::fromUtf8(cas[i].message)}});
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
    }
    // The totals cover both refusals at once: two payments, one split row, two receipts and two
    // history lines, exactly as set up.
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 2);
    EXPECT_EQ(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg")), 1);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 2);
    EXPECT_EQ(lignesHisto(paiements[0], 4) + lignesHisto(paiements[1], 4), 2);
}

// The deletion spans several files, so a failure in a late one has to undo what the earlier ones
// have already done.
TEST_F(Suppression, AFailureHalfWayLeavesEveryFileAsItWas) {
    ajouteRecette(5);
    executeSql(QStringLiteral("Lienfamr.mdb"),
               QStringLiteral("insert into TabLienFamRg (NumRecet, NumPat) values (5, ?)"), {patient});
    executeSql(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (99, ?)"),
               {patient});
    const long long p = ajoutePaiement(patient, QStringLiteral("30"), 5);
    HistoBase& h = ouvre();
    // The balances cannot be written (the patient file keeps his number alone): the split rows, already
    // deleted, come back.
    {
        // The table is replaced after the window has loaded, so that only the deletion meets the
        // missing MontantHis column. The block ends the connection before the click.
        Database db(fichiers(QStringLiteral("Patient.mdb")));
        db.dropTable(QStringLiteral("TabPat"));
        db.execute(QStringLiteral("create table TabPat (Cptid long)"));
        db.execute(QStringLiteral("insert into TabPat (Cptid) values (?)"), {patient});
    }
    ASSERT_TRUE(choisit(h, p, 4));
    // Both questions get yes, so the failure happens during the writing itself and is reported
    // with an error number.
    supprime(h, vbYes, {{QStringLiteral("règlements familiaux"), vbYes}, {QStringLiteral("Erreur n° : ")}});
    EXPECT_EQ(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg")), 1);
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 1);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 1);
    EXPECT_EQ(lignesHisto(p, 4), 1);
}

// A comment can stand for a request: the number in brackets is NumDemande and the last argument is
// NumGroupe. Deleting the comment deletes that request too, provided its state allows it.
TEST_F(Suppression, ARequestCommentDeletesAnOpenRequestOnly) {
    auto demande = [&](long long groupe, long long numero, const char* etat) {
        executeSql(QStringLiteral("depOrtho.mdb"),
                   QStringLiteral(
                       "insert into Feuille (NumPatient, NumGroupe, NumDemande, EstModifiable) values (?, ?, ?, ?)"),
                   {patient, groupe, numero, QString::fromUtf8(etat)});
    };
    auto rappel = [&](const QString& texte) {
        executeSql(QStringLiteral("Alarmes.mdb"),
                   QStringLiteral("insert into Alarme (NumPatient, Description) values (?, ?)"), {patient, texte});
    };
    // Requests (2,1) and (2,2) share a group and (2,1) and (3,1) share a number, so a deletion
    // that matched on one column alone would take too many rows.
    demande(2, 1, "N");
    demande(2, 2, "O");
    demande(3, 1, "C");
    // The deleted request is number 2, and the reminder that must go names 3, the number after it.
    // The one for 21 begins with the same digit 2, which a loose text match could catch.
    rappel(QStringLiteral("Avez-vous créé la demande d'entente n°21 ?"));
    rappel(QStringLiteral("Avez-vous créé la demande d'entente n°3 ?"));
    const long long ouverte =
        ajouteCommentaire(patient, QStringLiteral("20240110"), QStringLiteral("090000"),
                          QStringLiteral("Demande d'Entente (2) : Surveillance"), QStringLiteral("2"));
    const long long fermee = ajouteCommentaire(patient, QStringLiteral("20240111"), QStringLiteral("090000"),
                                               QStringLiteral("Demande d'Entente (1) : Début"), QStringLiteral("3"));
    // The text starts like the other two but has no number in brackets and no group.
    const long long libre = ajouteCommentaire(patient, QStringLiteral("20240112"), QStringLiteral("090000"),
                                              QStringLiteral("Demande d'Entente à faire"));
    HistoBase& h = ouvre();

    ASSERT_TRUE(choisit(h, fermee, 2));
    // This comment points to request (3,1), whose state is C. The refusal keeps the comment as
    // well as the request, so the two never part.
    supprime(h, vbYes, {{QStringLiteral("Vous ne pouvez pas effacer cette demande d'entente.")}});
    EXPECT_EQ(lignesHisto(fermee, 2), 1);
    EXPECT_EQ(compte("depOrtho.mdb", QStringLiteral("select count(*) from Feuille")), 3);

    // This one points to (2,2), in state O: three requests become two, and the comment leaves both
    // its own table and the history.
    ASSERT_TRUE(choisit(h, ouverte, 2));
    supprime(h);
    EXPECT_EQ(
        compte("depOrtho.mdb", QStringLiteral("select count(*) from Feuille where NumGroupe = 2 and NumDemande = 2")),
        0);
    EXPECT_EQ(compte("depOrtho.mdb", QStringLiteral("select count(*) from Feuille")), 2);
    EXPECT_EQ(compte("Commentaires.mdb", QStringLiteral("select count(*) from Commentaires where NumCommentaire = ?"),
                     {ouverte}),
              0);
    EXPECT_EQ(lignesHisto(ouverte, 2), 0);
    // The reminder of request 3 goes, not the one of request 21.
    EXPECT_EQ(valeur(QStringLiteral("Alarmes.mdb"), QStringLiteral("select Description from Alarme")).toText(),
              QStringLiteral("Avez-vous créé la demande d'entente n°21 ?"));
    EXPECT_EQ(compte("Alarmes.mdb", QStringLiteral("select count(*) from Alarme")), 1);

    // A comment that names no request is an ordinary comment.
    ASSERT_TRUE(choisit(h, libre, 2));
    supprime(h);
    EXPECT_EQ(lignesHisto(libre, 2), 0);
}
