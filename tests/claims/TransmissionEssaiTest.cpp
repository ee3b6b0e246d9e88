// A claim from its creation to its automatic payment, as a new user would go: the cards read, the
// acts entered, "FSE", then the transmission the same day and four days later, the claims service
// being the stand-in on its own clock (nothing forced).
#include "tests/claims/CreationFSEFixture.h"

#include "common/regles/Historique.h"

using mainwindow::HistoBase;

using namespace fsetest;

namespace {

class EssaiTransmission : public CreationFSE {
protected:
    QString histoFse(const QString& colonne) {
        return valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select %1 from histo").arg(colonne)).toText();
    }
    void clicTele(HistoBase& m, std::initializer_list<QString> messages) {
        for (const QString& t : messages) services.expectMsgBox(t);
        EXPECT_TRUE(m.Btn_tele->enabled());
        m.Btn_tele->click();
        services.verify();
    }
    QString solde() {
        return common::FormateSolde(
            common::LitMontant(valeur(QStringLiteral("Patient.mdb"),
                                      QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {patient})
                                   .toText())
                .value_or(platform::Currency()));
    }
};

TEST_F(EssaiTransmission, TheClaimIsSentThenPaidIntoThePatientsAccountOnce) {
    executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set NumCompteCMU = '03'"));
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = '-57,84' where Cptid = ?"),
               {patient});
    acte(de("20240110", "SC", "12", "28,92", "SC12"));
    acte(de("20240111", "SC", "12", "28,92", "SC12"));
    // Universal coverage on the card: both insurers pay the practitioner.
    HistoBase& m = pret(carteDurand(QStringLiteral("99999997")));
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    const QString numero = histoFse("NumFSE");
    EXPECT_EQ(histoFse("Etat"), "Sécurisée");
    EXPECT_EQ(histoFse("TiersPayant"), "3");
    EXPECT_EQ(histoFse("cmu"), "oui");

    // The same day: sent in the practitioner's first batch; nothing has come back yet.
    clicTele(m, {QStringLiteral("Télétransmission effectuée avec succès !")});
    EXPECT_EQ(histoFse("Etat"), "EXP");
    EXPECT_EQ(histoFse("NumLot"), "001");
    EXPECT_EQ(histoFse("DateLot"), "20240315");
    EXPECT_EQ(librairie->de(QStringLiteral("EnvoyerFSE")).size(), 1u);
    EXPECT_EQ(librairie->de(QStringLiteral("ConsulterFSE")).size(), 1u);

    // Four days later on the service's clock: nothing left to send, the claim paid.
    ASSERT_TRUE(librairie->service.setClockOffset(4));
    m.txtTotReglements->setText(QStringLiteral("0,00"));
    clicTele(m, {QStringLiteral("Aucune FSE à télétransmettre."),
                 QStringLiteral("Récupération des retours effectuée avec succès !")});
    EXPECT_EQ(histoFse("NumFSE"), numero);
    EXPECT_EQ(histoFse("Etat"), "PAY");
    EXPECT_EQ(histoFse("ReglementCMU"), "oui");
    EXPECT_EQ(lignes(QStringLiteral("Recette.mdb"), QStringLiteral("TabRecet")), 1);
    EXPECT_EQ(valeur(QStringLiteral("Recette.mdb"), QStringLiteral("select MontantEuro from TabRecet")).toText(),
              "57,84");
    EXPECT_EQ(valeur(QStringLiteral("Reglements.mdb"), QStringLiteral("select Libellé from Règlements")).toText(),
              "automatique");
    EXPECT_EQ(solde(), "0,00");
    EXPECT_EQ(m.txtTotReglements->text(), "57,84");
    EXPECT_EQ(m.txtSolde->text(), "0,00");

    // Reported paid again: not posted twice.
    clicTele(m, {QStringLiteral("Aucune FSE à télétransmettre."),
                 QStringLiteral("Récupération des retours effectuée avec succès !")});
    EXPECT_EQ(lignes(QStringLiteral("Recette.mdb"), QStringLiteral("TabRecet")), 1);
    EXPECT_EQ(solde(), "0,00");
}

TEST_F(EssaiTransmission, ARefundAboveWhatTheInsurersOweThePractitionerIsNamedAndNotPosted) {
    executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set NumCompteCMU = '01'"));
    executeSql(QStringLiteral("Patient.mdb"),
               QStringLiteral("update TabPat set IdMutuelle = '12345678', MontantHis = '-28,92' where Cptid = ?"),
               {patient});
    acte(de("20240110", "SC", "12", "28,92", "SC12"));
    HistoBase& m = pret();
    // Only the mandatory insurer pays the practitioner (direct payment "2"); the mutual insurer's part
    // goes to the patient.
    scenario(QStringLiteral("<Reponse fonction=\"%1\"><Modifier><TiersPayant>2</TiersPayant></Modifier></Reponse>")
                 .arg(fonctionCreation()));
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    const QString numero = histoFse("NumFSE");
    EXPECT_EQ(histoFse("TiersPayant"), "2");
    EXPECT_EQ(histoFse("cmu"), "non");
    EXPECT_EQ(histoFse("MontantFacture"), "28,92");
    EXPECT_EQ(histoFse("MontantRemboursable"), "20,24");  // 70 %
    EXPECT_EQ(histoFse("MontantRestant"), "0,00");        // the mutual insurer's 8,68 included
    clicTele(m, {QStringLiteral("Télétransmission effectuée avec succès !")});

    // Four days later the service reports the claim paid for both insurers' parts: beyond what the
    // practitioner is owed, passed over and named, nothing posted.
    ASSERT_TRUE(librairie->service.setClockOffset(4));
    scenario(QStringLiteral("<Reponse fonction=\"ConsulterFSE\" fse=\"%1\" fois=\"1\"><Modifier>"
                            "<MontantRembourse>2892</MontantRembourse></Modifier></Reponse>")
                 .arg(numero));
    clicTele(m, {QStringLiteral("Aucune FSE à télétransmettre."),
                 QStringLiteral("Ces FSE n'ont pas été mises à jour, rien n'a été passé pour elles :\nn° %1 : montant "
                                "remboursé (28,92 €) supérieur au montant remboursable de la FSE (20,24 €)")
                     .arg(numero),
                 QStringLiteral("Récupération des retours effectuée avec succès !")});
    EXPECT_EQ(histoFse("Etat"), "EXP");
    EXPECT_EQ(histoFse("ReglementCMU"), "");
    EXPECT_EQ(lignes(QStringLiteral("Recette.mdb"), QStringLiteral("TabRecet")), 0);
    EXPECT_EQ(solde(), "-28,92");

    // The service's own answer, the mandatory part, is posted.
    clicTele(m, {QStringLiteral("Aucune FSE à télétransmettre."),
                 QStringLiteral("Récupération des retours effectuée avec succès !")});
    EXPECT_EQ(histoFse("Etat"), "PAY");
    EXPECT_EQ(histoFse("ReglementCMU"), "oui");
    EXPECT_EQ(valeur(QStringLiteral("Recette.mdb"), QStringLiteral("select MontantEuro from TabRecet")).toText(),
              "20,24");
    EXPECT_EQ(solde(), "-8,68");
}

}  // namespace
