// The quote windows as a user drives them: the number dialog from the quote button, the quote
// window and its line form, the estimate, the stock comments, print and preview.
#include "DevisFixture.h"
#include "common/regles/Historique.h"
#include "platform/print/Printer.h"
#include "quotes/Fdevis.h"
#include "quotes/Fnumdev.h"
#include "quotes/ImpressionDevis.h"
#include "quotes/OuvertureDevis.h"
#include "quotes/ldevis.h"
#include "tests/support/Captures.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"
#include "quotes/Etat.h"

#include <QProcess>

namespace Bases = common::Bases;
using quotes::Fdevis;
using quotes::Fnumdev;
using quotes::ldevis;
using quotes::OuvreDevisDepuisHisto;

using namespace quotestest;
using namespace platform::ui;

namespace {

// Drives the real windows without a user. Scripts are queued before the action that opens a window
// and run while it is shown, so their checks see the live controls.
class DevisFenetreOuverte : public DevisFenetre {
protected:
    // Opens quote `numero` and runs `script` on the shown window (which is then closed).
    void ouvre(const QString& numero, const std::function<void(Fdevis&)>& script) {
        // Queued before OuvreDevis because the script has to be ready when the window appears.
        // Unloading at the end closes the window and lets the call return.
        services->expectModal("Fdevis", [&](Form& w) {
            script(static_cast<Fdevis&>(w));
            w.unload();
        });
        Fdevis::OuvreDevis(numero);
        EXPECT_TRUE(services->verify());
    }
    // The line form shown by the next click, filled and confirmed by `script`.
    void ligneForm(const std::function<void(ldevis&)>& script) {
        // The script is copied into the queued function: the form opens after this method has
        // returned, when a reference to the parameter would no longer be valid.
        services->expectModal("ldevis", [script](Form& w) { script(static_cast<ldevis&>(w)); });
    }
    // Row 0 holds the headings, so reading starts at 1. A quote without lines still shows one
    // blank row, which gives a list with one empty text and not an empty list.
    static QStringList colonne(const Fdevis& d, int c) {
        QStringList l;
        for (int r = 1; r < d.ActesDevis->rows(); ++r) l << d.ActesDevis->textMatrix(r, c);
        return l;
    }
    // Lines are picked by their number in column 8 and not by grid position, since the two drift
    // apart once a deletion leaves a hole. If the number is not shown, the selection stays where
    // it was.
    static void choisit(Fdevis& d, long long numLigne) {
        for (int r = 1; r < d.ActesDevis->rows(); ++r)
            if (d.ActesDevis->textMatrix(r, 8) == QString::number(numLigne)) d.ActesDevis->setRow(r);
    }
    // Reads the whole table without filtering on patient or quote, so a test using it should keep
    // to one quote. The values are taken as stored text, to catch a change of format as well as of
    // amount.
    static QStringList lignesStockees() {
        QStringList l;
        Database db(Bases::Devis());
        db.forEachRow(
            "select NumLigneDevis, Code, Nature2, element, honoraire, basess, restacharg from Devis "
            "order by NumLigneDevis",
            {}, [&](const platform::db::Row& r) {
                QStringList c;
                for (int i = 0; i < r.columnCount(); ++i) c << r.text(i);
                l << c.join('|');
            });
        return l;
    }
};

}  // namespace

// The dialog hands a number on only if it is in the list; cancelling, or closing by the frame,
// returns no number and opens no quote window.
TEST_F(DevisFenetre, NumberDialogOpensOnlyAListedNumber) {
    // A patient without quote: "01" only.
    services->expectModal("Fnumdev", [](Form& w) {
        auto& d = static_cast<Fnumdev&>(w);
        EXPECT_EQ(d.nodevis->listCount(), 1);
        EXPECT_EQ(d.nodevis->text(), "01");
        emit d.btn_annu->click();
    });
    EXPECT_EQ(OuvreDevisDepuisHisto(), std::nullopt);  // cancelled

    ligne(7, 1, 2, "a", 10, 0);
    ligne(7, 2, 2, "b", 10, 0);
    ligne(7, 5, 2, "c", 10, 0);
    services->expectModal("Fnumdev", [this](Form& w) {
        auto& d = static_cast<Fnumdev&>(w);
        QStringList liste;
        for (int i = 0; i < d.nodevis->listCount(); ++i) liste << d.nodevis->list(i);
        EXPECT_EQ(liste, (QStringList{"01", "02", "05", "06"}));
        EXPECT_EQ(d.nodevis->text(), "06");
        // Quote 3 lies in a gap of the list. The refusal keeps the dialog open and empties the
        // box, so that the user has to choose again.
        d.nodevis->setText("3");
        services->expectMsgBox("Vous devez sélectionner un numéro de devis dans la liste !");
        emit d.BTN_OK->click();
        EXPECT_TRUE(d.isLoaded());
        EXPECT_EQ(d.nodevis->text(), "");
        d.nodevis->setText("05");
        emit d.BTN_OK->click();
    });
    // Queued after the dialog's script because the quote window opens once the dialog has closed.
    // The number arrives in its padded form, "05".
    services->expectModal("Fdevis", [](Form& w) {
        auto& f = static_cast<Fdevis&>(w);
        EXPECT_EQ(f.txtNumDevis->text(), "05");
        EXPECT_TRUE(f.cadrecomm->visible());
        EXPECT_EQ(f.ActesDevis->textMatrix(1, 1), "c");
        w.unload();
    });
    EXPECT_EQ(OuvreDevisDepuisHisto(), QStringLiteral("05"));  // not cancelled

    // Cancel, then the frame: no quote window.
    services->expectModal("Fnumdev", [](Form& w) { emit static_cast<Fnumdev&>(w).btn_annu->click(); });
    EXPECT_EQ(OuvreDevisDepuisHisto(), std::nullopt);
    services->expectModal("Fnumdev", [](Form& w) { w.unload(vbFormControlMenu); });
    EXPECT_EQ(OuvreDevisDepuisHisto(), std::nullopt);
    // The quote button was used four times in this test, and just the confirmed choice opened a
    // quote window.
    EXPECT_EQ(services->modalsShown().count("Fdevis"), 1);
}

// A tariff of 0 means that the key letter has not been priced. A base of 0,00 would look like a
// real result, so the box stays empty and the message names the letter and the menu where its
// price is set.
TEST_F(DevisFenetreOuverte, AKeyLetterWithoutTariffLeavesTheRefundBaseEmptyAndSaysWhereToSetIt) {
    ajouteCode("SC12", "Soins", "SC", "12", "0", 1);
    ajouteCode("RX", "Radio", "Z", "1,5", "0", 1);
    tarif("SC", 0.0);  // as a new practice has it
    tarif("Z", 1.33);
    const QString message = QStringLiteral("La base de remboursement de cet acte n'est pas calculée : la lettre clé "
                                           "« SC » n'a pas de tarif. Saisissez son prix en euros dans le menu "
                                           "Fichiers --> Lettres clés.");
    ouvre("01", [&](Fdevis& d) {
        ligneForm([&](ldevis& l) {
            // After the look-up, and on leaving the coefficient: no base of 0, the message instead.
            services->expectMsgBox(message);
            l.dcode->setText("SC12");
            // Setting the text from code does not leave the box, so the signal is sent by hand;
            // the catalogue look-up hangs on it.
            emit l.dcode->lostFocus();
            EXPECT_EQ(l.dcotation->caption(), "SC");
            EXPECT_EQ(l.mrembourse->text(), "");
            // The message comes again when the coefficient is left, because the base is worked out
            // there too and still has no tariff to use.
            services->expectMsgBox(message);
            l.dcotationpr->setText("10");
            emit l.dcotationpr->lostFocus();
            EXPECT_EQ(l.mrembourse->text(), "");
            // A tariff that is not whole cents: the base as the act's amount is written (1,5 x 1,33 = 1,995).
            l.dcode->setText("RX");
            emit l.dcode->lostFocus();
            EXPECT_EQ(l.mrembourse->text(), "2,00");
            l.dcotationpr->setText("2,5");
            emit l.dcotationpr->lostFocus();
            EXPECT_EQ(l.mrembourse->text(), "3,33");  // 3,325
            emit l.cmdAnnuler->click();
        });
        emit d.cmdAjouter->click();
    });
    // One box for the look-up and one for the coefficient, both for "SC". The two calculations
    // with the priced letter "Z" showed none.
    EXPECT_EQ(services->shownBoxes().size(), 2u);
}

// One quote is followed from its first line to its emptying, so each step relies on the lines and
// numbers left by the one before. Moving or removing a step changes the numbers expected after it.
TEST_F(DevisFenetreOuverte, LinesThroughTheLineForm) {
    ajouteCode("HBLD", "Couronne", "SPR", "50", "120", 5);
    ajouteCode("SC12", "Soins", "SC", "12", "0", 1);
    tarif("SPR", 2.15);
    tarif("SC", 2.40);
    // This preference decides which quote model is selected when the window opens: value 3 selects
    // Devis2.
    preference("Devis", "DEVIS", 3);
    ouvre("01", [this](Fdevis& d) {
        EXPECT_TRUE(d.Devis2->value());
        EXPECT_EQ(d.NumDevMax->text(), "1");
        // The heading and the blank row of an empty quote.
        EXPECT_EQ(d.ActesDevis->rows(), 2);
        EXPECT_EQ(d.totalhonoraires->caption(), "0,00");
        // A catalogue code fills the line; the first line is numbered 2.
        ligneForm([](ldevis& l) {
            l.dcode->setText("HBLD");
            emit l.dcode->lostFocus();
            EXPECT_EQ(l.dlibelle->text(), "Couronne");
            EXPECT_EQ(l.dcotation->caption(), "SPR");
            EXPECT_EQ(l.dcotationpr->text(), "50");
            EXPECT_EQ(l.dqfacture->text(), "1");
            EXPECT_EQ(l.dqremboursee->text(), "1");
            EXPECT_EQ(l.dmontant->text(), "120,00");
            // Coefficient times tariff: 50 x 2,15 = 107,50. With 40 typed it becomes 86,00, and
            // going back to 50 restores the first value.
            EXPECT_EQ(l.mrembourse->text(), "107,50");
            // The coefficient left: the unit base from the key letter's tariff.
            l.dcotationpr->setText("40");
            emit l.dcotationpr->lostFocus();
            EXPECT_EQ(l.mrembourse->text(), "86,00");
            l.dcotationpr->setText("50");
            emit l.dcotationpr->lostFocus();
            emit l.cmdOK->click();
        });
        emit d.cmdAjouter->click();
        EXPECT_EQ(colonne(d, 8), QStringList{"2"});
        EXPECT_EQ(d.totalhonoraires->caption(), "120,00");
        EXPECT_EQ(d.totalbss->caption(), "107,50");
        // 120 less 70 % of 107,50, that is 120 - 75,25 = 44,75. Check1 is ticked as long as the
        // quote holds no sub-total.
        EXPECT_EQ(d.TotRac->caption(), "44,75");
        EXPECT_TRUE(d.Check1->value());
        // A national-tariff line (catalogue amount 0), Nb 2 with 1 refunded; the bridge by the tooth buttons.
        ligneForm([](ldevis& l) {
            l.dcode->setText("SC12");
            emit l.dcode->lostFocus();
            // With a catalogue amount of 0, the fee comes from the tariff as the base does: 12 x
            // 2,40 = 28,80.
            EXPECT_EQ(l.dmontant->text(), "28,80");
            l.dqfacture->setText("2");
            l.dlibelle->setText("Bridge");
            emit l.ladentdev->lostFocus();
            // The clicks build the label piece by piece, "13", "à", "15", after the text already
            // typed. The tooth box ends up with just the last tooth, 15.
            emit l.ListeDts(5)->click();
            emit l.ListeDts(32)->click();
            emit l.ListeDts(3)->click();
            EXPECT_EQ(l.dlibelle->text(), "Bridge 13 à 15");
            EXPECT_EQ(l.ladentdev->text(), "15");
            // A typed point becomes a comma at once, as the text changes, without waiting for the
            // box to be left.
            l.mrembourse->setText("28.");
            EXPECT_EQ(l.mrembourse->text(), "28,");
            l.mrembourse->setText("28,80");
            emit l.cmdOK->click();
        });
        emit d.cmdAjouter->click();
        EXPECT_EQ(colonne(d, 8), (QStringList{"2", "3"}));
        EXPECT_EQ(colonne(d, 1)[1], "Bridge 13 à 15");
        // 120 for the crown and 2 x 28,80 = 57,60 for the bridge. The single refunded act affects
        // the base and not the fee.
        EXPECT_EQ(d.totalhonoraires->caption(), "177,60");
        // "Modifier" then OK changes nothing, for both lines.
        const QStringList avant = lignesStockees();
        for (long long n : {2, 3}) {
            choisit(d, n);
            ligneForm([](ldevis& l) {
                // "Autre acte" adds further lines, so it is disabled while an existing one is
                // being modified.
                EXPECT_FALSE(l.cmdAutreActe->enabled());
                emit l.cmdOK->click();
            });
            emit d.cmdModifier->click();
        }
        auto sansDate = [](QStringList l) { return l; };
        EXPECT_EQ(sansDate(lignesStockees()), avant);
        // "Insérer" before line 3 renumbers.
        choisit(d, 3);
        ligneForm([this](ldevis& l) {
            l.dlibelle->setText("Inlay « onlay » d'essai");
            // A quantity or an amount that is not one is refused; emptied, they count 1 and 0.
            l.dmontant->setText("abc");
            l.dqfacture->setText("x");
            services->expectMsgBox("Erreur de saisie de la quantité !");
            emit l.cmdOK->click();
            l.dqfacture->setText("");
            services->expectMsgBox("Erreur de saisie du montant en Euros !");
            emit l.cmdOK->click();
            l.dmontant->setText("");
            emit l.cmdOK->click();
        });
        emit d.cmdInserer->click();
        EXPECT_EQ(colonne(d, 8), (QStringList{"2", "3", "4"}));
        EXPECT_EQ(colonne(d, 1)[1], "Inlay « onlay » d'essai");
        EXPECT_EQ(colonne(d, 5)[1], "0,00");  // amounts in one format
        // The form's mode is shared state and must be back at 0 once it closes, or the next
        // opening would take up the previous mode.
        EXPECT_EQ(quotes::EtatDesDevis.ModeLigneDevis, 0);
        // Sub-total from the window, before line 4: lines 2 and 3.
        choisit(d, 4);
        emit d.cmdSousTotal->click();
        EXPECT_EQ(colonne(d, 1)[2], "Sous Total");
        EXPECT_EQ(colonne(d, 5)[2], "120,00");
        EXPECT_FALSE(d.Check1->value());
        EXPECT_EQ(d.totalhonoraires->caption(), "57,60");
        // And from the line form, at the end.
        ligneForm([](ldevis& l) { emit l.cmdSousTotal->click(); });
        emit d.cmdAjouter->click();
        EXPECT_EQ(colonne(d, 5).last(), "57,60");
        EXPECT_EQ(d.totalhonoraires->caption(), "0,00");
        // A sub-total is not modified.
        choisit(d, 6);
        services->expectMsgBox("Un sous-total ne se modifie pas");
        emit d.cmdModifier->click();
        // "Supp." asks; No keeps the line.
        choisit(d, 3);
        services->expectMsgBox("Confirmer la suppression ?", vbNo);
        emit d.CmdSupprimer->click();
        EXPECT_EQ(colonne(d, 8).size(), 5);
        services->expectMsgBox("Confirmer la suppression ?", vbYes);
        emit d.CmdSupprimer->click();
        // The remaining lines keep their numbers after a deletion; only an insertion renumbers.
        EXPECT_EQ(colonne(d, 8), (QStringList{"2", "4", "5", "6"}));
        // "Annuler" writes nothing.
        const QStringList avantAnnuler = lignesStockees();
        ligneForm([](ldevis& l) {
            l.dlibelle->setText("rien");
            emit l.cmdAnnuler->click();
        });
        emit d.cmdAjouter->click();
        EXPECT_EQ(lignesStockees(), avantAnnuler);
        // "Sup. All" asks, then empties the quote and keeps its header.
        quotes::EnregistreEnTeteDevis(testsupport::NumeroPatientTest(7), "01", quotes::EnTeteDevis{});
        services->expectMsgBox("Confirmer la suppression de toutes les lignes du Devis ?", vbYes);
        emit d.cmdSupprimerTout->click();
        EXPECT_EQ(d.ActesDevis->rows(), 2);
        EXPECT_EQ(d.totalhonoraires->caption(), "0,00");
        EXPECT_EQ(d.NumDevMax->text(), "1");
        EXPECT_EQ(quotes::CompteEnTetesDevis(7, 1), 1);
    });
}

// Each command meets a line that another process changed after the grid or the form had read it.
// It must write nothing, say so, and reload the grid, which is why each step below selects from
// the refreshed numbers.
TEST_F(DevisFenetreOuverte, ALineChangedOnAnotherWorkstationIsNeverWrittenOverAndTheGridIsRefreshed) {
    // The other workstation, as its quote window writes: "change <before> <delete>" (tests/quotes/worker).
    auto autrePoste = [](const QStringList& args) {
        QProcess p;
        p.start(testsupport::programme(QUOTES_WORKER), QStringList{"7", "1", "change"} + args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    auto natures = [] {
        QStringList l;
        for (const quotes::LigneDevis& x : quotes::LitDevis(7, 1).lignes)
            l << QString::number(x.NumLigneDevis) + ' ' + x.Nature2;
        return l;
    };
    const QString refus = "Cette ligne du devis a été modifiée ou supprimée sur un autre poste depuis son affichage";
    ligne(7, 1, 2, "A", 10, 0);
    ligne(7, 1, 3, "B", 20, 0);
    ligne(7, 1, 4, "C", 30, 0);
    ouvre("01", [&](Fdevis& d) {
        // "Modifier" on B; meanwhile the other workstation inserts before B and deletes C; then OK.
        choisit(d, 3);
        ligneForm([&](ldevis& l) {
            EXPECT_EQ(l.dlibelle->text(), "B");
            // The insertion comes first and the deletion uses the new numbers: B moves from 3 to 4
            // and C from 4 to 5, so 5 removes C. B itself is unchanged, but the number under which
            // the form read it now holds another line.
            autrePoste({"3", "5"});
            l.dlibelle->setText("B changé");
            services->expectMsgBox(refus);
            emit l.cmdOK->click();
        });
        emit d.cmdModifier->click();
        const QStringList apresModifier{"2 A", "3 Autre poste", "4 B"};
        EXPECT_EQ(natures(), apresModifier);
        EXPECT_EQ(colonne(d, 1), (QStringList{"A", "Autre poste", "B"}));
        // 10 for A, 10 for the other workstation's line and 20 for B: the totals are refreshed
        // along with the rows.
        EXPECT_EQ(d.totalhonoraires->caption(), "40,00");
        // "Insérer" before B, which the other workstation deletes while the form is open.
        choisit(d, 4);
        // Here the line that marks the place has gone. The new line is dropped instead of being
        // put at a guessed position.
        ligneForm([&](ldevis& l) {
            autrePoste({"0", "4"});
            l.dlibelle->setText("Nouvelle");
            services->expectMsgBox(refus);
            emit l.cmdOK->click();
        });
        emit d.cmdInserer->click();
        EXPECT_EQ(natures(), (QStringList{"2 A", "3 Autre poste"}));
        EXPECT_EQ(colonne(d, 8), (QStringList{"2", "3"}));
        // "S. Total" and "Supp." on a line the other workstation has moved since the grid showed it.
        choisit(d, 3);
        autrePoste({"3", "0"});
        services->expectMsgBox(refus);
        emit d.cmdSousTotal->click();
        EXPECT_EQ(natures(), (QStringList{"2 A", "3 Autre poste", "4 Autre poste"}));
        choisit(d, 2);
        autrePoste({"2", "0"});
        // The confirmation comes first and the comparison with the table afterwards, so the
        // refusal appears even though the user said yes. Without it, the line just inserted at 2
        // would be deleted in place of A.
        services->expectMsgBox("Confirmer la suppression ?", vbYes);
        services->expectMsgBox(refus);
        emit d.CmdSupprimer->click();
        EXPECT_EQ(natures(), (QStringList{"2 Autre poste", "3 A", "4 Autre poste", "5 Autre poste"}));
        EXPECT_EQ(colonne(d, 1)[1], "A");
        // "Modifier" on a line deleted since: told before the form opens.
        choisit(d, 3);
        autrePoste({"0", "3"});
        services->expectMsgBox(refus);
        emit d.cmdModifier->click();
        // The two forms counted are those of the first "Modifier" and of "Insérer". This last
        // attempt is stopped by a fresh read before any form opens.
        EXPECT_EQ(services->modalsShown().count("ldevis"), 2);
        EXPECT_EQ(colonne(d, 1), (QStringList{"Autre poste", "Autre poste", "Autre poste"}));
    });
}

// Another workstation deletes the quote shown and makes another under its number (the largest + 1):
// "Sup. All" deletes none of its lines, says so and shows it.
TEST_F(DevisFenetreOuverte, DeletingAllSparesAnotherQuoteGivenTheNumberOfTheOneShown) {
    ligne(7, 1, 2, "A", 10, 0);
    ouvre("01", [&](Fdevis& d) {
        executeSql(common::Bases::Devis(), QStringLiteral("delete from Devis"));
        ligne(7, 1, 2, "De l'autre poste", 30, 0);
        // The two boxes appear in this order: the question, then the refusal after a yes.
        services->expectMsgBox("Confirmer la suppression de toutes les lignes du Devis ?", vbYes);
        services->expectMsgBox("Ce devis a été modifié sur un autre poste");
        emit d.cmdSupprimerTout->click();
        EXPECT_EQ(colonne(d, 1), QStringList{"De l'autre poste"});
        EXPECT_EQ(d.totalhonoraires->caption(), "30,00");
    });
    EXPECT_EQ(quotes::LitDevis(7, 1).lignes.size(), 1u);
}

// Each bad value is tried with OK and with "Autre acte", because both buttons save the line and
// must apply the same checks.
TEST_F(DevisFenetreOuverte, HostileValuesInTheLineAreRefusedAndNothingIsWritten) {
    const char* montant = "Erreur de saisie du montant en Euros !";
    const char* quantite = "Erreur de saisie de la quantité !";
    const char* dent = "Erreur de saisie du numéro de dent (par exemple 16, ou 11 21 pour une liste) !";
    // A pointer to member names the box to fill, so one loop serves the amounts, the quantities
    // and the tooth. The messages are shared pointers, which lets the loop recognise the tooth
    // cases by comparing addresses.
    const struct {
        TextBox* ldevis::*champ;
        const char* texte;
        const char* message;
    } cas[] = {{&ldevis::dmontant, "1e308", montant},    {&ldevis::dmontant, "99999999999999999999", montant},
               {&ldevis::dmontant, "12,34,56", montant}, {&ldevis::dmontant, "31/02/2026", montant},
               {&ldevis::dmontant, "100000", montant},   {&ldevis::mrembourse, "1e308", montant},
               {&ldevis::mrembourse, "trente", montant}, {&ldevis::dqfacture, "deux", quantite},
               {&ldevis::dqfacture, "1e308", quantite},  {&ldevis::dqfacture, "0", quantite},
               {&ldevis::dqremboursee, "-1", quantite},  {&ldevis::ladentdev, "abc", dent},
               {&ldevis::ladentdev, "19", dent},         {&ldevis::ladentdev, "1", dent},
               {&ldevis::ladentdev, "56", dent},         {&ldevis::ladentdev, "11 21 x", dent},
               // Digits of other scripts read as 11 by QChar: Arabic-Indic, then full-width.
               {&ldevis::ladentdev, "\u0661\u0661", dent}, {&ldevis::ladentdev, "\uFF11\uFF11", dent}};
    ouvre("01", [&](Fdevis& d) {
        ligneForm([&](ldevis& l) {
            l.dlibelle->setText("Couronne");
            l.dmontant->setText("120");
            for (const auto& c : cas) {
                SCOPED_TRACE(c.texte);
                TextBox* champ = l.*c.champ;
                // The earlier text is kept and put back after each case, so that exactly one box
                // is wrong at a time and the message can be tied to it.
                const QString avant = champ->text();
                champ->setText(QString::fromUtf8(c.texte));
                services->expectMsgBox(QString::fromUtf8(c.message));
                emit l.cmdOK->click();
                services->expectMsgBox(QString::fromUtf8(c.message));
                emit l.cmdAutreActe->click();
                EXPECT_TRUE(l.isLoaded());
                // After a wrong tooth the cursor must be back in the tooth box, ready for
                // correction.
                if (c.message == dent) EXPECT_EQ(l.focusWidget(), champ->widget());
                champ->setText(avant);
            }
            EXPECT_TRUE(lignesStockees().isEmpty());
            // The form still works after all the refusals: 2 x 120 = 240,00 is stored as a single
            // line.
            l.dqfacture->setText("2");
            emit l.cmdOK->click();
        });
        emit d.cmdAjouter->click();
        EXPECT_EQ(lignesStockees().size(), 1);
        EXPECT_EQ(d.totalhonoraires->caption(), "240,00");
    });
}

// The line form reads its amounts once, as it checks them: typed with their thousands apart, they are
// written whole, in the row and in the quote's totals.
TEST_F(DevisFenetreOuverte, AmountsTypedWithTheirThousandsApartAreWrittenWhole) {
    ouvre("01", [&](Fdevis& d) {
        ligneForm([](ldevis& l) {
            l.dlibelle->setText("Bridge");
            l.dqfacture->setText("2");
            l.dmontant->setText("1 234,50");
            l.mrembourse->setText(QStringLiteral("1\u00A0000"));
            emit l.cmdOK->click();
        });
        emit d.cmdAjouter->click();
        EXPECT_EQ(lignesStockees(), QStringList{"2||Bridge|2|2469|1000|1769,00"});
        EXPECT_EQ(d.totalhonoraires->caption(), "2469,00");
        EXPECT_EQ(d.totalbss->caption(), "1000,00");
        EXPECT_EQ(d.TotRac->caption(), "1769,00");
    });
}

// "Autre acte" stores the line and keeps the form open for the next one. The tooth is always
// cleared; the preference decides whether the code and the amounts are cleared as well or kept for
// a similar act.
TEST_F(DevisFenetreOuverte, AutreActeFollowsThePreferenceAndQuickCodesLookUp) {
    ajouteCode("HBLD", "Couronne", "SPR", "50", "120", 5);
    tarif("SPR", 2.15);
    // The quick buttons come from this table: the Indice value 4 puts the code on button 4, and a
    // click does the same look-up as typing the code.
    executeSql(Bases::PsoinuseDevis(), "insert into PsoinPrat (numeroPraticien, code, Indice) values (1, 'HBLD', '4')");
    for (bool vide : {false, true}) {
        preference("AutreActeVide", "ValeurBoolean", vide);
        ouvre("02", [&](Fdevis& d) {
            ligneForm([&](ldevis& l) {
                EXPECT_EQ(l.SSRibbon1(4)->caption(), "HBLD");
                emit l.SSRibbon1(4)->click();
                EXPECT_EQ(l.dlibelle->text(), "Couronne");
                l.ladentdev->setText("16");
                emit l.cmdAutreActe->click();
                EXPECT_EQ(l.ladentdev->text(), "");
                EXPECT_EQ(l.dcode->text(), vide ? "" : "HBLD");
                EXPECT_EQ(l.mrembourse->text(), vide ? "" : "107,50");
                emit l.cmdAnnuler->click();
            });
            emit d.cmdAjouter->click();
            // Cancelling the form drops the entry in progress and not the line already stored by
            // "Autre acte". Both turns use quote 02, so it holds one line after the first and two
            // after the second.
            EXPECT_EQ(colonne(d, 1).size(), vide ? 2 : 1);
        });
    }
}

// One visit to the window covers the estimate, the stock comments, the printing and the preview.
// What they leave in the tables and on the recorded pages is checked after the window has closed.
TEST_F(DevisFenetreOuverte, EstimateStockCommentsPrintAndPreview) {
    ligne(7, 3, 2, "Couronne", 100, 60, "1", "HBLD", "SPR", "50");
    ligne(7, 3, 3, "Inlay", 50, 40);
    ligne(7, 3, 4, "Sous Total", 150, 100, "", "");
    ligne(7, 3, 5, "Bridge 13 à 15", 0, 0);
    executeSql(Bases::Comm(), "insert into TabComm (NomComm, Commentaire, Type) values ('Caché', 'x', 1)");
    executeSql(Bases::Comm(),
               "insert into TabComm (NomComm, Commentaire, Type) values ('Garantie', 'Garanti 5 ans. ', 3)");
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    executeSql(Bases::Patient(), "delete from TabPat where Cptid = 7");
    executeSql(Bases::Patient(),
               "insert into TabPat (Cptid, Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville) "
               "values (7, 'Mme', 'D''Arc', 'Jeanne', '1 rue de l''Église', '', '45000', 'Orléans')");
    platform::print::RecordingSink sink;
    // The sink records the document instead of printing it. It is a local object, so the printer
    // must be detached from it before the test returns, as is done right after the window closes.
    platform::print::printer().setSink(&sink);
    ouvre("03", [&](Fdevis& d) {
        // Estimate: the two base boxes are exclusive.
        EXPECT_EQ(d.MesDevPc(0)->text(), "70");
        d.MesDevPc(1)->setText("100");
        // The value is set and the click sent separately, because the handler that unticks the
        // other box runs on the click.
        d.BaseRembMut(1)->setValue(1);
        emit d.BaseRembMut(1)->click();
        d.BaseRembMut(0)->setValue(1);
        emit d.BaseRembMut(0)->click();
        EXPECT_EQ(d.BaseRembMut(1)->value(), 0);
        // Calculates the estimate from the lines shown: fees 100 + 50 = 150 and bases 60 + 40 =
        // 100, with the sub-total left out. 70 % gives 70,00, the mutual refund at 100 % of that
        // is another 70,00, and 10,00 remains.
        emit d.Picture1->click();
        EXPECT_EQ(d.mesdevmont(0)->text(), "70,00");
        EXPECT_EQ(d.mesdevmont(1)->text(), "80,00");
        EXPECT_EQ(d.RembMutMont->text(), "70,00");
        EXPECT_EQ(d.TotRemb->text(), "140,00");
        EXPECT_EQ(d.ChargePatMont->text(), "10,00");
        // Stock comments: type 1 never listed; taken twice, appended twice.
        QStringList noms;
        for (int i = 0; i < d.ListTexteComm->listCount(); ++i) noms << d.ListTexteComm->list(i);
        EXPECT_EQ(noms, QStringList{"Garantie"});
        for (int i = 0; i < 2; ++i) {
            d.ListTexteComm->setText("Garantie");
            emit d.ListTexteComm->click();
        }
        // The text is appended as stored, with no separator added; the space between the two comes
        // from the stored comment's own trailing space.
        EXPECT_EQ(d.commglobal->text(), "Garanti 5 ans. Garanti 5 ans. ");
        EXPECT_EQ(d.TexteComm->text(), "Garantie");
        // The question shows the text it would replace; No keeps it.
        services->expectMsgBox("existe déjà", vbNo);
        emit d.cmdCreerComm->click();
        EXPECT_TRUE(services->shownBoxes().back().text.endsWith("Texte enregistré : Garanti 5 ans. "));
        // Changed on another workstation while the question is open: Yes replaces nothing, told.
        services->expectMsgBox("existe déjà", [] {
            executeSql(Bases::Comm(), "update TabComm set Commentaire = 'Garanti 10 ans.' where NomComm = 'Garantie'");
            return vbYes;
        });
        services->expectMsgBox("Ce commentaire type a été modifié sur un autre poste");
        emit d.cmdCreerComm->click();
        EXPECT_EQ(quotes::LitCommentaireDevis("Garantie"), "Garanti 10 ans.");
        d.TexteComm->setText("");
        services->expectMsgBox("Vous devez saisir un nom de Commentaire !");
        emit d.cmdCreerComm->click();
        d.TexteComm->setText("Prothèse d'usage");
        // A new name needs no question, as nothing would be lost, and the list gains the entry at
        // once.
        emit d.cmdCreerComm->click();
        EXPECT_EQ(d.ListTexteComm->listCount(), 2);
        // Header ticks, then print.
        d.XFixe->setValue(1);
        d.XAutre->setValue(1);
        d.XResine2->setValue(1);
        d.XOui->setValue(1);
        d.AccepteDevis1->setValue(1);
        emit d.cmdImprimerDevis->click();
        // Printing stores the header and leaves the boxes as they were, so the preview that
        // follows works on the same values.
        EXPECT_EQ(d.commglobal->text(), "Garanti 5 ans. Garanti 5 ans. ");
        EXPECT_EQ(d.MesDevPc(1)->text(), "100");
        // Preview: the header again, no comment.
        services->expectModal("ReportPreview", [](Form& w) { w.unload(); });
        emit d.cmdisualiserDevis->click();
    });
    platform::print::printer().setSink(nullptr);
    // Print and preview both saved the header, yet there is one row, and printing alone added a
    // comment to the patient's history.
    EXPECT_EQ(quotes::CompteEnTetesDevis(7, 3), 1);
    EXPECT_EQ(compte(Bases::Commentaires(), "select count(*) from Commentaires"), 1);
    // `compte` is used here to fetch the single comment's key, which the displayed history must
    // carry on its line of type 2.
    const long long cle = compte(Bases::Commentaires(), "select NumCommentaire from Commentaires");
    EXPECT_EQ(valeur(Bases::Commentaires(), "select Libellé from Commentaires").toText(), "Création DEVIS n°03");
    EXPECT_EQ(valeur(common::CheminActesEffectues(), "select NumLigneHisto from AffichageHisto where typeligne = '2'")
                  .toText(),
              QString::number(cle));
    // The staged rows, in grid order.
    const auto donnees = quotes::DonneesImpressionDevis();
    // The four lines are staged in grid order, sub-total included. Amounts are put in one format
    // for the report: the stored 100 becomes "100,00".
    ASSERT_EQ(donnees.rows.size(), 4u);
    const int nature = donnees.column("Nature"), hono = donnees.column("honoraire");
    EXPECT_EQ(donnees.rows[2][size_t(nature)].toText(), "Sous Total");
    EXPECT_EQ(donnees.rows[0][size_t(hono)].toText(), "100,00");
    // The printed document.
    ASSERT_EQ(sink.documents.size(), 1u);
    QStringList textes;
    int lignesDiagonales = 0;
    for (const auto& page : sink.documents[0].pages)
        for (const auto& it : page.items) {
            if (it.kind == platform::print::PrintItem::Text) textes << it.text;
            // A ticked box is drawn as two slanting strokes. Counting the lines that are neither
            // horizontal nor vertical therefore counts the crosses without knowing their
            // positions: 3 x 2 = 6.
            if (it.kind == platform::print::PrintItem::Line && it.x != it.x2 && it.y != it.y2) ++lignesDiagonales;
        }
    const QString tout = textes.join('\n');
    for (const char* attendu :
         {"DEVIS", "D'Arc", "Orléans", "Couronne", "Bridge 13 à 15", "Sous Total", "TOTAL GENERAL", "70,00 €",
          "10,00 €", "Remboursement Mutualiste  100% :", "70 % :", "Garanti 5 ans.", "A ", ", le 15/03/2024",
          "ACCORD DU PATIENT", "avant d'avoir eu connaissance"})
        EXPECT_TRUE(tout.contains(QString::fromUtf8(attendu))) << attendu;
    // With the first acceptance box ticked, the "avant" wording is printed and the other one must
    // be absent. The text is spelled as the report has it.
    EXPECT_FALSE(tout.contains("aprés avoir eu connaissance"));
    // Crosses: Fixe, Autre and Oui (Résine dent has no box on the report).
    EXPECT_EQ(lignesDiagonales, 6);

    // The comment reopens its quote, number 100 included.
    ligne(7, 100, 2, "cent", 1, 0);
    services->expectModal("Fdevis", [](Form& w) {
        EXPECT_EQ(static_cast<Fdevis&>(w).txtNumDevis->text(), "100");
        EXPECT_EQ(static_cast<Fdevis&>(w).ActesDevis->textMatrix(1, 1), "cent");
        w.unload();
    });
    EXPECT_TRUE(quotes::OuvreDevisDuCommentaire("Création DEVIS n°100"));
}

namespace {
// Stands for a printer that fails: false tells the caller that nothing came out, and error_ holds
// the reason.
class ImprimanteEnPanne : public platform::print::Sink {
public:
    bool output(const platform::print::PrintDocument&) override {
        error_ = QStringLiteral("Imprimante hors ligne");
        return false;
    }
};
// The installer's new practice: its starter catalogue's crown quoted on 36, its key letter SPR set or not.
class DevisPremierJour : public DevisFenetreOuverte {
protected:
    // Starts from the installer's own data in place of the usual test practice, so the catalogue
    // codes used below are those a new user finds.
    schema::PracticeSetup installation() const override { return testsupport::InstallationDepart(); }
    // Sets the price of a key letter that is already in the table. An unknown letter would match
    // no row and change nothing.
    static void valeurLettre(const QString& lettre, double montant) {
        executeSql(Bases::CodeSecuSociale(), QStringLiteral("update CodesSS set Montant = ? where Code = ?"),
                   {montant, lettre});
    }
};

TEST_F(DevisPremierJour, ACrownOfTheStarterCatalogueIsQuotedToTheCentOnceItsKeyLetterIsSet) {
    // Must come before the window's script, since the fee and the base are both worked out from
    // this price when the code is looked up.
    valeurLettre(QStringLiteral("SPR"), 2.15);  // Fichiers --> Lettres clés
    ouvre("01", [&](Fdevis& d) {
        ligneForm([](ldevis& l) {
            l.dcode->setText("CCM");
            emit l.dcode->lostFocus();
            EXPECT_EQ(l.dlibelle->text(), "Couronne céramo-métallique");
            EXPECT_EQ(l.dcotation->caption(), "SPR");
            EXPECT_EQ(l.dcotationpr->text(), "50");
            EXPECT_EQ(l.dmontant->text(), "107,50");
            EXPECT_EQ(l.mrembourse->text(), "107,50");
            l.ladentdev->setText("36");
            emit l.cmdOK->click();
        });
        emit d.cmdAjouter->click();
        // Fee, refund base and the patient's share, in one format.
        EXPECT_EQ(d.ActesDevis->textMatrix(1, 5), "107,50");
        EXPECT_EQ(d.ActesDevis->textMatrix(1, 6), "107,50");
        // 107,50 less 70 % of it, 75,25, leaves 32,25.
        EXPECT_EQ(d.ActesDevis->textMatrix(1, 7), "32,25");
        EXPECT_EQ(d.totalhonoraires->caption(), "107,50");
        EXPECT_EQ(d.totalbss->caption(), "107,50");
        EXPECT_EQ(d.TotRac->caption(), "32,25");
        // The picture is saved only when a capture folder is set; otherwise the test leaves no
        // file behind.
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("premier-jour"));
        if (!dossier.isEmpty()) d.grab().save(dossier + QStringLiteral("/devis.png"));
    });
}

TEST_F(DevisPremierJour, WithItsKeyLetterUnsetTheLineSaysWhereToSetIt) {
    ouvre("01", [&](Fdevis& d) {
        ligneForm([&](ldevis& l) {
            services->expectMsgBox(QStringLiteral("La base de remboursement de cet acte n'est pas calculée : la "
                                                  "lettre clé « SPR » n'a pas de tarif. Saisissez son prix en euros "
                                                  "dans le menu Fichiers --> Lettres clés."));
            l.dcode->setText("CCM");
            emit l.dcode->lostFocus();
            EXPECT_EQ(l.mrembourse->text(), "");
            emit l.cmdAnnuler->click();
        });
        emit d.cmdAjouter->click();
    });
    // The look-up reports the unpriced letter once; cancelling the form adds no further message.
    EXPECT_EQ(services->shownBoxes().size(), 1u);
}

}  // namespace

// The header is saved and the lines are staged before printing, so both survive the failure. The
// history comment is written after a successful print, since it states that the quote was made.
TEST_F(DevisFenetreOuverte, APrintThatDidNotComeOutWritesNoComment) {
    ligne(7, 4, 2, "Couronne", 100, 60);
    // Turns the history comment on. Without this, the count of 0 below could come from the setting
    // and would prove nothing about the failure.
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    ImprimanteEnPanne panne;
    platform::print::printer().setSink(&panne);
    ouvre("04", [&](Fdevis& d) {
        d.commglobal->setText("Stocké malgré la panne");
        services->expectMsgBox("Le devis n'a pas été imprimé");
        emit d.cmdImprimerDevis->click();
    });
    platform::print::printer().setSink(nullptr);
    EXPECT_EQ(compte(Bases::Commentaires(), "select count(*) from Commentaires"), 0);
    EXPECT_EQ(quotes::LitEnTeteDevis(7, 4)->commglobal, "Stocké malgré la panne");
    // The lines were staged in the workstation's copy (here in the data root, as the program folder is).
    EXPECT_EQ(compte(common::BasesPoste::ImpressionMolvex(), "select count(*) from ImprimeDevis"), 1);
}

// The header is saved as part of printing and previewing, so a refused save must stop both. The
// window then loads what is stored, and that becomes the new reference for the next attempt.
TEST_F(DevisFenetreOuverte, AHeaderChangedOnAnotherWorkstationIsNeitherWrittenOverNorPrinted) {
    const QString refus = "L'en-tête de ce devis a été modifié sur un autre poste depuis son affichage";
    ligne(7, 3, 2, "Couronne", 100, 60);
    ligne(7, 4, 2, "Inlay", 50, 40);
    quotes::EnTeteDevis lu;
    lu.XFixe = true;
    lu.materiaux[0] = true;
    lu.commglobal = "Lu";
    lu.TauxMut = "100";
    quotes::EnregistreEnTeteDevis(testsupport::NumeroPatientTest(7), "03", lu);
    auto champ = [](const QString& devis, const QString& nom) {
        for (const auto& [k, v] : quotes::LitChampsEnTeteDevis(7, devis.toLongLong()))
            if (k == nom) return v;
        return QString();
    };
    platform::print::RecordingSink sink;
    platform::print::printer().setSink(&sink);
    ouvre("03", [&](Fdevis& d) {
        ASSERT_EQ(d.commglobal->text(), "Lu");
        // The other workstation, through its own connection: another comment, the first material
        // unticked, the ceramic ticked, the acceptance given.
        executeSql(Bases::DetailDevis(),
                   "update [DétailDevis] set Commentaire = 'Autre poste', Matériaux = '0', Matériaux7 = ?, "
                   "Accepte = 'Après'",
                   {quotes::LibellesMateriaux()[6]});
        // These two edits are given up by the refusal: the window drops them in favour of the
        // stored header, and the user enters them again if still wanted.
        d.commglobal->setText("Mon commentaire");
        d.XNon->setValue(1);
        services->expectMsgBox(refus);
        emit d.cmdImprimerDevis->click();
        EXPECT_TRUE(sink.documents.empty());
        // The window shows what is now stored, unticked boxes included.
        EXPECT_EQ(d.commglobal->text(), "Autre poste");
        EXPECT_EQ(d.XFixe->value(), 1);
        // Unticking matters as much as ticking on reload: the first material was ticked when the
        // window opened and has to go out, while the seventh comes on.
        EXPECT_EQ(d.XMp->value(), 0);
        EXPECT_EQ(d.XCeram->value(), 1);
        EXPECT_EQ(d.XNon->value(), 0);
        EXPECT_EQ(d.AccepteDevis2->value(), 1);
        EXPECT_EQ(d.MesDevPc(1)->text(), "100");
        // What it shows is what it read: printing again prints and writes.
        d.commglobal->setText("Mon commentaire");
        // The same click now succeeds because the reload renewed the copy that the save compares
        // with the table.
        emit d.cmdImprimerDevis->click();
        EXPECT_EQ(sink.documents.size(), 1u);
    });
    platform::print::printer().setSink(nullptr);
    EXPECT_EQ(champ("03", "Commentaire"), "Mon commentaire");
    EXPECT_EQ(champ("03", "Matériaux"), "0");
    EXPECT_EQ(champ("03", "Matériaux7"), quotes::LibellesMateriaux()[6]);
    // The acceptance set by the other workstation came into the window with the reload, so
    // printing writes it back instead of losing it.
    EXPECT_EQ(champ("03", "Accepte"), "Après");

    // A quote without header: one added meanwhile by the other workstation is not doubled nor
    // overwritten by the preview.
    ouvre("04", [&](Fdevis& d) {
        quotes::EnTeteDevis autre;
        autre.Xamovible = true;
        autre.commglobal = "Autre poste";
        quotes::EnregistreEnTeteDevis(testsupport::NumeroPatientTest(7), "04", autre);
        d.commglobal->setText("Mien");
        d.XFixe->setValue(1);
        services->expectMsgBox(refus);
        emit d.cmdisualiserDevis->click();
        // The refusal comes before the preview window, so no preview is shown with values that
        // were not stored.
        EXPECT_EQ(services->modalsShown().count("ReportPreview"), 0);
        EXPECT_EQ(quotes::CompteEnTetesDevis(7, 4), 1);
        EXPECT_EQ(champ("04", "Commentaire"), "Autre poste");
        EXPECT_EQ(d.commglobal->text(), "Autre poste");
        EXPECT_EQ(d.XFixe->value(), 0);
        EXPECT_EQ(d.Xamovible->value(), 1);
        d.commglobal->setText("Mien");
        // Queued only now: the first attempt must not open a preview, and the second, made against
        // the reloaded header, must.
        services->expectModal("ReportPreview", [](Form& w) { w.unload(); });
        emit d.cmdisualiserDevis->click();
    });
    EXPECT_EQ(quotes::CompteEnTetesDevis(7, 4), 1);
    EXPECT_EQ(champ("04", "Commentaire"), "Mien");
}
