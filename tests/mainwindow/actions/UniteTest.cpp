// The line actions write their files as one unit: another workstation holding one of them makes the
// whole action fail, every file as it was and the user told once; without it, every file changes.
#include "ActionsFixture.h"
#include "tests/support/Poste.h"

using mainwindow::HistoBase;

using namespace actionstest;
using namespace platform::ui;
using dbtest::Poste;

namespace {

// Adds to the actions fixture a way to keep a database file busy from outside, and a check on the
// messages shown. A busy file makes a commit fail without damaging any table.
class Unite : public Actions {
protected:
    // The file held by another workstation for `ms` milliseconds so that a unit cannot commit there (a read
    // lock on a file, the write lock on the server).
    std::unique_ptr<Poste> tientOccupee(const QString& chemin, int ms) {
        // The caller has to keep the returned object and wait on it before expecting the file to
        // be free again.
        return std::make_unique<Poste>(QStringList{QStringLiteral("hold"), chemin, QString::number(ms)}, true);
    }
    // A busy file is an expected situation with its own wording, so no box shown so far may be the
    // generic numbered error.
    void pasDErreurNumerotee() {
        for (const auto& b : services.shownBoxes())
            EXPECT_FALSE(b.text.contains(QStringLiteral("Erreur n°"))) << b.text.toStdString();
    }
};

// The end of the message, common to every file; the test puts the name of the busy database in
// front of it.
const QString kOccupee =
    QStringLiteral("est utilisée en ce moment par un autre poste ou un autre programme. Aucune base n'a été modifiée");

}  // namespace

TEST_F(Unite, AFamilyReceiptIsDeletedFromTheFourFilesOrFromNone) {
    const long long membre = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    executeSql(QStringLiteral("Lienfam.mdb"), QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"),
               {membre, patient});
    ajouteRecette(5);
    for (long long p : {patient, membre})
        executeSql(QStringLiteral("Lienfamr.mdb"),
                   QStringLiteral("insert into TabLienFamRg (NumRecet, NumPat) values (5, ?)"), {p});
    const long long chef = ajoutePaiement(patient, QStringLiteral("30"), 5);
    ajoutePaiement(membre, QStringLiteral("20"), 5);
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = 15 where Cptid = ?"),
               {membre});
    HistoBase& h = ouvre();
    // One string gathers, in order, the payments, the receipts, the member's balance, the head's
    // history line and the split rows. A single comparison then catches a change in any of them.
    auto etat = [&] {
        return QStringList{
            QString::number(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements"))),
            QString::number(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet"))),
            montantHis(membre),
            QString::number(lignesHisto(chef, 4)),
            QString::number(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg"))),
        }
            .join(u' ');
    };
    // Checks the starting point, so that the same string after the failure really means nothing
    // moved.
    ASSERT_EQ(etat(), QStringLiteral("2 1 15 1 2"));

    // Patient.mdb held by another workstation through the commit.
    {
        // The hold must outlast the whole attempt to commit, including any waiting the action
        // does; a shorter one could let the deletion succeed.
        auto lecteur = tientOccupee(fichiers(QStringLiteral("Patient.mdb")), 7000);
        ASSERT_TRUE(choisit(h, chef, 4));
        supprime(h, vbYes,
                 {{QStringLiteral("règlements familiaux"), vbYes},
                  {QStringLiteral("Rien n'a été enregistré : la base « Patient.mdb » ") + kOccupee}});
        // Waiting here ensures the file has been released before the second attempt, and the 0
        // shows that the holder itself ran properly.
        EXPECT_EQ(lecteur->wait(), 0);
    }
    EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Attention"));
    EXPECT_EQ(etat(), QStringLiteral("2 1 15 1 2"));
    pasDErreurNumerotee();

    // Free again: all four at once (and the family split).
    ASSERT_TRUE(choisit(h, chef, 4));
    supprime(h, vbYes, {{QStringLiteral("règlements familiaux"), vbYes}});
    // Everything is gone and the member's balance is 15 - 20 = -5.
    EXPECT_EQ(etat(), QStringLiteral("0 0 -5 0 0"));
}

TEST_F(Unite, DevalidationWritesTheActAndTheHistoryTogether) {
    Acte v = acte(QStringLiteral("30,00"));
    v.valide = true;
    v.lettre = QStringLiteral("C");
    const long long a = ajouteActe(v);
    HistoBase& h = ouvre();
    // The validation flag and the letter are read from the act and from its history line, since
    // the two copies must change together.
    auto etat = [&] {
        return valeur(QStringLiteral("Actes.mdb"),
                      QStringLiteral("select Validé & '/' & retienlettress from Actes where NumActe = ?"), {a})
                   .toText() +
               u' ' +
               Database(common::CheminActesEffectues())
                   .scalar(QStringLiteral("select Validé & '/' & retienlettress from AffichageHisto where "
                                          "NumLigneHisto = ? and typeligne = '1'"),
                           {QString::number(a)})
                   .toText();
    };
    // Kept as a snapshot, so the test does not depend on how the database writes a boolean as
    // text.
    const QString avant = etat();
    {
        // The history file is the busy one here. Actes.mdb stays free, so an action that wrote
        // each file on its own would leave the act changed and the history not.
        auto lecteur = tientOccupee(common::CheminActesEffectues(), 7000);
        ASSERT_TRUE(choisit(h, a, 1));
        services.expectMsgBox(QStringLiteral("Confirmer l'opération ?"), vbYes);
        services.expectMsgBox(QStringLiteral("« ActesEffectues.mdb »"));
        h.Btn_Devalide->click();
        EXPECT_EQ(lecteur->wait(), 0);
    }
    EXPECT_EQ(etat(), avant);
    pasDErreurNumerotee();

    ASSERT_TRUE(choisit(h, a, 1));
    devalide(h);
    // The difference alone only shows that something moved; the next check settles that the act is
    // no longer validated.
    EXPECT_NE(etat(), avant);
    EXPECT_EQ(
        valeur(QStringLiteral("Actes.mdb"), QStringLiteral("select Validé from Actes where NumActe = ?"), {a}).toBool(),
        false);
}
