// The claims history as a user works it on the real main window, with claims made through the "FSE"
// button against the claims service's stand-in: the menu of both layouts and of the patient record,
// the list, a claim's lines, its deletion freeing its acts for a care sheet; and a claim deleted on one
// workstation while the other lists it.
#include "tests/claims/CreationFSEFixture.h"
#include "claims/transmission/MajEtatFSE.h"
#include "claims/historique/SuppressionFSE.h"
#include "claims/historique/frmDetailFSE.h"
#include "claims/historique/frmHistoFSE.h"
#include "patient/Ident_Pat.h"
#include "tests/support/Captures.h"
#include "tests/support/Construction.h"
#include "common/programme/EtatCommun.h"

#include <QDir>
#include <QProcess>

using claims::frmDetailFSE;
using claims::frmHistoFSE;
using claims::FssN;
using mainwindow::HistoBase;
using patient::Ident_Pat;

using namespace fsetest;

namespace {

// Base of the history tests: avecUneFSE builds one claim from two acts and returns the main
// window, and the tests then work on that claim through the forms. The helpers read the databases
// directly, so what a form shows is checked against what was stored.
class EssaiHistoFSE : public CreationFSE {
protected:
    // Numbers of the two acts, 0 until avecUneFSE or a test creates them; they are kept here to
    // check the acts after the claim is gone.
    long long sc = 0, dent = 0;

    // Two acts of the patient, made into a claim by the "FSE" button.
    HistoBase& avecUneFSE(QSize ecran = QSize(1024, 768), const VitaleCard& carte = carteDurand()) {
        // The acts are stored before pret returns the window, so no refresh is needed before the
        // button is used. Their amounts, 28,92 and 6,00, make the 34,92 € that the list shows.
        sc = acte(de("20240310", "SC", "12", "28,92", "SC12"));
        ActeFeuille d = de("20240311", "D", "3", "6,00", "D3");
        d.dent = QStringLiteral("36");
        dent = acte(d);
        HistoBase& m = pret(carte, ecran);
        clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
        // A claim validates its acts as it is created; the tests below rely on this starting
        // state.
        EXPECT_TRUE(valideActe(sc));
        return m;
    }
    static QString numeroFSE() {
        // The query has no condition, so it is meaningful only while histo holds a single claim.
        // Once that claim is deleted there is no row left to read, so a test that needs the number
        // afterwards copies it first.
        return valeur(QStringLiteral("FSE.mdb"), QStringLiteral("select NumFSE from histo")).toText();
    }
    static void capture(QWidget& w, const QString& nom) {
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("fsehisto"));
        // Without a capture folder nothing is shown or written, and the test goes on as usual.
        if (dossier.isEmpty()) return;
        w.show();
        // Pending events are handled first so that the form is laid out and painted when it is
        // grabbed.
        QCoreApplication::processEvents();
        w.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }

    // The whole life of one claim, run at both screen sizes: listed, opened, deleted, then its
    // acts taken up again by a care sheet. Only the names of the captures depend on the size.
    void essai(QSize ecran) {
        HistoBase& m = avecUneFSE(ecran);
        const QString numero = numeroFSE();
        ASSERT_FALSE(numero.isEmpty());
        const QString suffixe = ecran.width() >= 1024 ? QString() : QStringLiteral("-800");
        ASSERT_TRUE(m.menuVisuFSE->enabled());
        // This only registers what to do with the form: the body runs later, inside the menu click
        // below, while the form is open. Each body has to close its own form, otherwise the click
        // would not return.
        services.expectModal(QStringLiteral("frmHistoFSE"), [&](Form& f) {
            auto& h = static_cast<frmHistoFSE&>(f);
            EXPECT_EQ(h.caption(), "Historique des FSE");
            EXPECT_EQ(h.cmbChoixPrat->text(), "01");
            // The period proposed ends on the current day and goes back 30 days: from 14/02 to
            // 15/03 in a leap year is 15 + 15.
            EXPECT_EQ(h.txtdatefin->text(), "15/03/2024");
            EXPECT_EQ(h.txtdatedebut->text(), "14/02/2024");
            EXPECT_FALSE(h.txtNomPatient->visible());
            const FlexGrid& g = *h.GrilleHistoFSE;
            // Row 0 holds the headings, so two rows mean one claim.
            ASSERT_EQ(g.rows(), 2);
            EXPECT_EQ(g.textMatrix(1, 0), numero);
            EXPECT_EQ(g.textMatrix(1, 1), "01");
            EXPECT_EQ(g.textMatrix(1, 3), "A");
            EXPECT_EQ(g.textMatrix(1, 4), "15/03/2024");
            EXPECT_EQ(g.textMatrix(1, 6), "DURAND");
            EXPECT_EQ(g.textMatrix(1, 9), "34,92 €");
            EXPECT_EQ(g.textMatrix(1, 12), "Sécurisée");
            h.GrilleHistoFSE->setRow(1);
            h.GrilleHistoFSE_Click();
            capture(h, QStringLiteral("historique-fse") + suffixe);
            // Its lines.
            services.expectModal(QStringLiteral("frmDetailFSE"), [&](Form& d) {
                auto& detail = static_cast<frmDetailFSE&>(d);
                // The headings and one row per act, the SC of the 10th before the D of the 11th.
                ASSERT_EQ(detail.GrilleDetailFSE->rows(), 3);
                EXPECT_EQ(detail.GrilleDetailFSE->textMatrix(1, 1), "10/03/2024");
                EXPECT_EQ(detail.GrilleDetailFSE->textMatrix(1, 2), "SC");
                EXPECT_EQ(detail.GrilleDetailFSE->textMatrix(2, 2), "D");
                capture(detail, QStringLiteral("detail-fse") + suffixe);
                detail.cmd_sortie->click();
            });
            h.GrilleHistoFSE_DblClick();
            // Its deletion.
            services.expectMsgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer cette FSE ?"), vbYes);
            services.expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
            h.cmd_supprimer->click();
            // An emptied list keeps one blank row under its headings, so the row count is the same
            // with one claim as with none; the cell's text makes the difference.
            EXPECT_EQ(g.rows(), 2);
            EXPECT_EQ(g.textMatrix(1, 0), "");
            h.cmd_sortie->click();
        });
        m.menuVisuFSE->click();
        // Fails if an expected form or message never came up, which would otherwise leave the
        // checks in the bodies above unrun.
        services.verify();
        // The service must have been asked exactly once, with the practitioner, the invoicing
        // identifier and the number taken before the deletion.
        const auto suppressions = librairie->de(fonctionSuppression());
        ASSERT_EQ(suppressions.size(), 1u);
        EXPECT_EQ(suppressions[0].textOf(QStringLiteral("//IdNat")), "10001234567");
        EXPECT_EQ(suppressions[0].textOf(QStringLiteral("//IdFac")), "F01");
        EXPECT_EQ(suppressions[0].textOf(QStringLiteral("//NumFse")), numero);
        EXPECT_TRUE(librairie->service.claims(QStringLiteral("10001234567")).empty());
        // Freed means three things for each act: no longer validated, and its letter removed both
        // from the act and from its history line.
        for (long long a : {sc, dent}) {
            EXPECT_FALSE(valideActe(a));
            EXPECT_EQ(lettreActe(a), "");
            EXPECT_EQ(lettreHisto(a), "");
        }
        // The patient's last letter is not taken back with the claim: it stays at A, so the next
        // sheet goes on with B.
        EXPECT_EQ(lettreSS(patient), "A");
        EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
        EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("detail")), 0);
        EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("ActesFSE")), 0);
        // The freed acts go on a care sheet again, under the next letter.
        FssN& fs = feuille();
        // Both acts must be there again; one left validated or still lettered by the deletion
        // would be missing from the sheet.
        EXPECT_EQ(designations(fs).size(), 2);
        fs.unload();
    }
};

TEST_F(EssaiHistoFSE, TheMenuListsShowsAndDeletesAClaimMadeByTheButton) { essai(QSize(1024, 768)); }
TEST_F(EssaiHistoFSE, TheSmallWindowsMenuDoesTheSame) { essai(QSize(800, 600)); }

TEST_F(EssaiHistoFSE, AnActOfAClaimIsNotDevalidatedUntilTheClaimIsDeleted) {
    HistoBase& m = avecUneFSE();
    // Finds the act's line in the grid by its number in column 7 with "1" in column 8, then
    // presses the button. The confirmation is asked in both cases; refuse adds the message naming
    // the claim, which has to be queued after it.
    auto devalide = [&](long long acte, bool refuse) {
        const FlexGrid& g = *m.HistoGrid;
        int ligne = 0;
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 7) == QString::number(acte) && g.textMatrix(r, 8) == QLatin1String("1")) ligne = r;
        // Row 0 is the headings, so 0 here means the act was not found. The assertion leaves the
        // lambda only, not the test, but the failure is recorded.
        ASSERT_GT(ligne, 0);
        m.HistoGrid->setRow(ligne);
        services.expectMsgBox(QStringLiteral("Confirmer l'opération ?"), vbYes);
        if (refuse)
            services.expectMsgBox(QStringLiteral("Cet acte fait partie de la FSE n° %1 : supprimez d'abord cette FSE "
                                                 "(Historique des FSE) pour pouvoir le dévalider.")
                                      .arg(numeroFSE()));
        m.Btn_Devalide->click();
        services.verify();
    };
    devalide(sc, true);
    // The refusal must leave the act exactly as it was: validated, with its letter in both places.
    EXPECT_TRUE(valideActe(sc));
    EXPECT_EQ(lettreActe(sc), "A");
    EXPECT_EQ(lettreHisto(sc), "A");
    // Nothing is left for a second claim.
    clicFSE(m, {QStringLiteral("Aucun acte non validé pour crééer une FSE !")});
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 1);
    // ActesFSE has one row per act of the claim, and this link is still complete after the refused
    // attempt.
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("ActesFSE")), 2);

    // Once the claim is deleted its acts are open, and devalidating one again is allowed.
    services.expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
    // Called directly and not through the list, so no confirmation box is expected, only the final
    // message.
    ASSERT_TRUE(
        claims::Supprimer_FSE(numeroFSE(), QStringLiteral("10001234567"), QStringLiteral("F01"), QStringLiteral("01")));
    services.verify();
    // The deletion did not go through this window, so the grid is refreshed before devalide looks
    // for the act's line in it.
    m.RafraichitHisto();
    devalide(sc, false);
    EXPECT_FALSE(valideActe(sc));
}

// The history as shown: the header, every cell of the grid, the totals, the balance and the category
// totals.
std::string ecran(HistoBase& m) {
    // Everything is flattened into one text, cells separated by a bar and rows by a line break, so
    // that two screens compare in one check and a failure shows the line that differs.
    QStringList r{m.lblPatient->caption(), m.txtSolde->text(),  m.txtTotReglements->text(),
                  m.txtTotActes->text(),   m.Tsoins->caption(), m.Tprotheses->caption(),
                  m.Todf->caption(),       m.Tautres->caption(), m.cmdActesEncours->caption()};
    for (int row = 0; row < m.HistoGrid->rows(); ++row) {
        QStringList l;
        for (int col = 0; col < m.HistoGrid->cols(); ++col) l << m.HistoGrid->textMatrix(row, col);
        r << l.join(u'|');
    }
    return r.join(u'\n').toStdString();
}

// The views in which the screen is compared: the last lines, the complete history and the open
// acts only.
enum class Vue { Dernieres, Complete, EnCours };

// Checks that the window, updated step by step as things happen, shows the same as when the
// patient is opened afresh. A total or a line missed by an update shows up as a difference between
// the two texts.
class EcranFrais : public EssaiHistoFSE {
protected:
    // This overload hides the inherited essai(QSize) within the class. It takes one view through a
    // claim's creation, then its payment, and compares the screen with a fresh opening after each.
    void essai(Vue vue) {
        // A payment first, then the acts of the claim.
        executeSql(QStringLiteral("Reglements.mdb"),
                   QStringLiteral("insert into Règlements (DateReglement, Libellé, MontantEuros, NumPatient, "
                                  "NumPraticien, ModePaiement) values ('20240301', 'Chèque', '10,00', ?, '01', '1')"),
                   {patient});
        ActeFeuille plus = de("20240302", "SC", "12", "28,92", "SC12");
        for (int i = 0; i < 14; ++i) acte(plus);  // more lines than the last-lines view shows
        auto metVue = [&](HistoBase& m) {
            // The captions are read first because the open-acts button switches back and forth:
            // pressing it when the view is already on would leave that view.
            if (vue == Vue::Complete && m.menuHistoComplet->caption() == QStringLiteral("&Histo Complet"))
                m.menuHistoCompletClick();
            if (vue == Vue::EnCours && m.cmdActesEncours->caption() == QStringLiteral("Tous")) m.cmdActesEncoursClick();
        };
        // A fresh opening, in the complete view when that was shown (the open-acts view is left by a
        // refresh, as by any change of lines).
        auto fraiche = [&](HistoBase& m) {
            // The same window is reopened, not a second one, so calling this replaces what was on
            // screen and may change the view.
            m.RendPatientEnCours(testsupport::NumeroPatientTest(patient), common::VarianteIndicateurs::Complete);
            if (vue == Vue::Complete) metVue(m);
            return ecran(m);
        };
        HistoBase& m = pret();
        metVue(m);
        // This act arrives while the window is already open, so the grid must be refreshed before
        // the button is pressed.
        sc = acte(de("20240310", "SC", "12", "28,92", "SC12"));
        m.RafraichitHisto();
        clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
        // Taken into a variable before the comparison: fraiche redraws the same window, and the
        // order in which arguments are evaluated is not fixed.
        const std::string apresCreation = ecran(m);
        EXPECT_EQ(apresCreation, fraiche(m)) << "after the claim's creation";

        // The claim paid directly to the practitioner: its automatic payment posted for the patient.
        executeSql(QStringLiteral("FSE.mdb"), QStringLiteral("update histo set TiersPayant = '2', cmu = 'non'"));
        executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set NumCompteCMU = '03'"));
        // The reply is prepared before the states are asked for and carries the real claim number,
        // so that the answer can be matched to the stored claim.
        scenario(repond(fonctionDe(QStringLiteral("consulter_FSE.xml")),
                        QStringLiteral("<Reponse><Code>0</Code><Libelle>ok</Libelle><Fse><NumFacture>%1</NumFacture>"
                                       "<EtatFSE>PAY</EtatFSE><NumLot>7</NumLot><DateLot>20240314</DateLot>"
                                       "<CodeRejet/><LibelleRejet/><MontantRembourse>2000</MontantRembourse>"
                                       "<MontantRemboursable>2000</MontantRemboursable></Fse></Reponse>")
                            .arg(numeroFSE())));
        // The period, 15/02 to 15/03, includes the claim's date; a state of PAY on it must lead to
        // one posted payment.
        const claims::ResultatEtatsFSE etats = claims::MajEtat_FSE(
            QStringLiteral("20240215"), QStringLiteral("20240315"), QStringLiteral("10001234567"), QStringLiteral("W01"));
        ASSERT_TRUE(etats.complet);
        EXPECT_EQ(etats.bilan.reglements, 1);
        // No refresh is asked for between the update and this reading, so the payment's line can
        // only be there if the update itself reached the open window.
        const std::string apresPaiement = ecran(m);
        // Without this check, two screens that both lacked the payment would still compare equal.
        EXPECT_NE(apresPaiement.find("Règlement : automatique"), std::string::npos);
        EXPECT_EQ(apresPaiement, fraiche(m)) << "after the automatic payment";
        // The open-acts toggle, there and back, ends on the last lines of a fresh opening.
        m.cmdActesEncoursClick();
        m.cmdActesEncoursClick();
        const std::string basculee = ecran(m);
        // Reopened directly and not through fraiche, which would go back to the complete view in
        // that case, while the toggle ends on the last lines.
        m.RendPatientEnCours(testsupport::NumeroPatientTest(patient), common::VarianteIndicateurs::Complete);
        EXPECT_EQ(basculee, ecran(m)) << "after the open-acts toggle";
    }
};

TEST_F(EcranFrais, InTheLastLinesView) { essai(Vue::Dernieres); }
TEST_F(EcranFrais, InTheCompleteView) { essai(Vue::Complete); }
TEST_F(EcranFrais, InTheOpenActsView) { essai(Vue::EnCours); }

TEST_F(EssaiHistoFSE, ThePatientRecordListsThatPatientsClaimsUnderItsName) {
    HistoBase& m = avecUneFSE();
    // A patient without any claim, to prove that the list opened from a record is limited to its
    // patient.
    const long long autre = ajoutePatient(QStringLiteral("BERNARD"), QStringLiteral("Luc"));
    // Two levels of forms: the record opens inside OuvreFichePatient below, and each click on its
    // menu opens a list inside the record. Each opening of the list has its own expectation,
    // queued just before the click.
    services.expectModal(QStringLiteral("Ident_Pat"), [&](Form& f) {
        auto& fiche = static_cast<Ident_Pat&>(f);
        fiche.AfficheDonneesPatient(testsupport::NumeroPatientTest(patient));
        ASSERT_TRUE(fiche.menuVisuFSE->enabled());
        services.expectModal(QStringLiteral("frmHistoFSE"), [&](Form& w) {
            auto& h = static_cast<frmHistoFSE&>(w);
            EXPECT_TRUE(h.lblNomPatient->visible());
            EXPECT_TRUE(h.txtNomPatient->visible());
            // The name is made of the surname, two blanks and the first name.
            EXPECT_EQ(h.txtNomPatient->text(), "DURAND  Paul");
            EXPECT_EQ(h.txtNumPatient->text(), QString::number(patient));
            EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), numeroFSE());
            capture(h, QStringLiteral("historique-fse-fiche"));
            h.cmd_sortie->click();
        });
        fiche.menuVisuFSE->click();
        // Another patient's record lists none of this claim.
        fiche.AfficheDonneesPatient(testsupport::NumeroPatientTest(autre));
        services.expectModal(QStringLiteral("frmHistoFSE"), [&](Form& w) {
            auto& h = static_cast<frmHistoFSE&>(w);
            EXPECT_EQ(h.txtNomPatient->text(), "BERNARD  Luc");
            EXPECT_EQ(h.GrilleHistoFSE->rows(), 2);
            EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), "");
            h.cmd_sortie->click();
        });
        fiche.menuVisuFSE->click();
        // The record is closed last, which lets OuvreFichePatient return.
        fiche.btn_sortie->click();
    });
    m.OuvreFichePatient();
    services.verify();
}

// A claim sent by the transmission, then followed on the service's clock: the list shows where it
// stands, and it can no longer be deleted.
TEST_F(EssaiHistoFSE, ASentClaimShowsItsStateAndCannotBeDeleted) {
    // Universal coverage: the insurers pay the practitioner.
    HistoBase& m = avecUneFSE(QSize(1024, 768), carteDurand(QStringLiteral("99999997")));
    const QString numero = numeroFSE();
    services.expectMsgBox(QStringLiteral("Télétransmission effectuée avec succès !"));
    m.Btn_tele->click();
    services.verify();
    // Opens the list and tries each filter on the claim. supprime stands for the claim that is
    // sent but not yet paid: the paid filter must then leave it out, and a deletion is tried and
    // refused.
    auto liste = [&](const QString& etat, bool supprime) {
        services.expectModal(QStringLiteral("frmHistoFSE"), [&](Form& f) {
            auto& h = static_cast<frmHistoFSE&>(f);
            ASSERT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), numero);
            EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 12), etat);
            EXPECT_FALSE(h.GrilleHistoFSE->textMatrix(1, 2).isEmpty());  // its batch
            // The filters are cumulative checks on one claim: returned claims show it in both
            // states, paid ones only after the payment, secured ones no longer since it was sent.
            h.Retour->setValue(true);
            EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), numero);
            h.Payees->setValue(true);
            EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), supprime ? QString() : numero);
            h.Securise->setValue(true);
            EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), "");
            // The previous filter left the list empty, so all claims are shown again before row 1
            // is selected.
            h.Toute->setValue(true);
            if (supprime) {
                h.GrilleHistoFSE->setRow(1);
                services.expectMsgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer cette FSE ?"), vbYes);
                services.expectMsgBox(
                    QStringLiteral("Impossible de supprimer cette FSE : elle a déjà été Télétransmise !"));
                h.cmd_supprimer->click();
            }
            h.cmd_sortie->click();
        });
        m.menuVisuFSE->click();
        services.verify();
    };
    liste(QStringLiteral("Envoyée"), true);
    // Some days later the service has paid the practitioner.
    services.setNow(services.now().addDays(4));
    services.expectMsgBox(QStringLiteral("Aucune FSE à télétransmettre."));
    services.expectMsgBox(QStringLiteral("Récupération des retours effectuée avec succès !"));
    m.Btn_tele->click();
    services.verify();
    liste(QStringLiteral("Praticien Payé"), false);
    // The refusal came from the program itself: no deletion request ever reached the service.
    EXPECT_TRUE(librairie->de(fonctionSuppression()).empty());
    EXPECT_TRUE(valideActe(sc));
}

// Workstation B deletes the claim while workstation A lists it: A's deletion is refused by the
// service, and nothing is changed a second time (the acts that a care sheet took meanwhile keep it).
TEST_F(EssaiHistoFSE, AClaimDeletedOnAnotherWorkstationIsRefusedHereAndNothingChangesTwice) {
    HistoBase& m = avecUneFSE();
    const QString numero = numeroFSE();
    services.expectModal(QStringLiteral("frmHistoFSE"), [&](Form& f) {
        auto& h = static_cast<frmHistoFSE&>(f);
        ASSERT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), numero);
        // A real second process plays workstation B, so the two share only the stored data and the
        // service, not the memory in which A's list is held.
        QProcess autre;
        autre.setProgram(testsupport::programme(CLAIMS_WORKER));
        autre.setArguments({QStringLiteral("supprime"), numero, QStringLiteral("01")});
        autre.start();
        ASSERT_TRUE(autre.waitForStarted(10000));
        ASSERT_TRUE(autre.waitForFinished(60000));
        EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
        // The worker's output gives the result of the deletion, then the message it met, one per
        // line.
        EXPECT_EQ(QString::fromUtf8(autre.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                  QStringList({"supprimée", "Suppression de la FSE effectuée avec succès !"}));
        EXPECT_FALSE(valideActe(sc));
        // Meanwhile a paper sheet takes the freed acts.
        const claims::ValidationFeuille v =
            claims::EnregistreValidationFeuille(testsupport::NumeroPatientTest(patient), {sc, dent});
        // The claim had used A and the patient's letter was kept, so the sheet gets B. This also
        // makes the acts easy to tell from those of the claim.
        ASSERT_EQ(v.lettre, "B");
        // A's list still shows the claim: its deletion is refused by the service.
        h.GrilleHistoFSE->setRow(1);
        services.expectMsgBox(QStringLiteral("Etes-vous sûr de vouloir supprimer cette FSE ?"), vbYes);
        services.expectMsgBox(QString());  // the service's own text
        h.cmd_supprimer->click();
        // The service's refusal code stays in the shared state after the call, and the claim stays
        // in A's list because nothing was removed on this side.
        EXPECT_EQ(common::EtatDuCommun.CodeRetourServiceFSE, "30");
        EXPECT_EQ(h.GrilleHistoFSE->textMatrix(1, 0), numero);
        h.cmd_sortie->click();
    });
    m.menuVisuFSE->click();
    services.verify();
    // The point of the test: had A freed the acts after the refusal, they would have lost the
    // validation and the letter given by the paper sheet.
    for (long long a : {sc, dent}) {
        EXPECT_TRUE(valideActe(a));
        EXPECT_EQ(lettreActe(a), "B");
    }
    EXPECT_EQ(lettreSS(patient), "B");
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
    // One deletion carried out by the service, one refused.
    QFile journal(platform::fs::nativePath(librairie->service.journalPath()));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString j = QString::fromUtf8(journal.readAll());
    // Both requests are in the service's journal, whichever workstation sent them. The second
    // pattern is a longer form of the first, so 2 and 1 mean that exactly one request ended with
    // 0;0.
    EXPECT_EQ(j.count(QStringLiteral(";SupprimerFSE;")), 2) << j.toStdString();
    EXPECT_EQ(j.count(QStringLiteral(";SupprimerFSE;;0;0")), 1) << j.toStdString();
}

}  // namespace
