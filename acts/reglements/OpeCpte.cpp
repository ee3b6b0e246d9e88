/*
 * Shows one bank account of the current practitioner for adding or changing, and passes the result
 * to the account functions of Comptes.h. The hidden box txtVientDe carries the choice: remplit
 * writes "Modifier" in it, while the save takes the text "Ajouter" as an addition. remplit also
 * keeps in lues_ the rows it read, and the save hands them back so that a change made elsewhere
 * meanwhile can be detected. A refusal leaves the window open, an account changed elsewhere is
 * reloaded or, if gone, closes the window, and a successful save refreshes the payment window
 * before closing.
 */
#include "acts/reglements/OpeCpte.h"

#include "acts/reglements/LGREG.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/donnees/Refus.h"
#include "common/textes/BoiteMontant.h"
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace acts {

OpeCpte::OpeCpte() : Form(QStringLiteral("OpeCpte"), QStringLiteral("Opération sur les comptes"), 6600, 5100) {
    build(
        {{txtVientDe, "txtVientDe", QString(), 0, 0, 600, 285},
         {lblNum, "lblNum", QStringLiteral("N° Compte"), 240, 270, 2400, 255},
         {OCNum, "OCNum", QString(), 2760, 240, 600, 315},
         {lblNom, "lblNom", QStringLiteral("Nom du compte"), 240, 690, 2400, 255},
         {OCNom, "OCNom", QString(), 2760, 660, 3600, 315},
         {lblNumCB, "lblNumCB", QStringLiteral("Numéro du compte bancaire"), 240, 1110, 2400, 255},
         {OCNumCB, "OCNumCB", QString(), 2760, 1080, 3600, 315},
         {lblCptA, "lblCptA", QStringLiteral("Compte de virement associé"), 240, 1530, 2400, 255},
         {OCCptA, "OCCptA", QString(), 2760, 1500, 1800, 315},
         {lblCptT, "lblCptT", QStringLiteral("Compte de trésorerie associé"), 240, 1950, 2400, 255},
         {OCCptT, "OCCptT", QString(), 2760, 1920, 1800, 315},
         {lblPourcentage, "lblPourcentage", QStringLiteral("% de Rétrocession Carte Bleue"), 240, 2370, 2400, 255},
         {PourcentageRétrocession, "PourcentageRétrocession", QString(), 2760, 2340, 900, 315},
         {CadreMode, "CadreMode", QStringLiteral("Mode de réglement correspondant"), 240, 2820, 6120, 720},
         {ModePaiement, "ModePaiement", 0, QStringLiteral("&Espèces"), 120, 300, 1100, 255, "CadreMode"},
         {ModePaiement, "ModePaiement", 1, QStringLiteral("&Chèque"), 1300, 300, 1100, 255, "CadreMode"},
         {ModePaiement, "ModePaiement", 2, QStringLiteral("&Virement"), 2480, 300, 1200, 255, "CadreMode"},
         {ModePaiement, "ModePaiement", 3, QStringLiteral("Au&tres"), 3760, 300, 1000, 255, "CadreMode"},
         {ModePaiement, "ModePaiement", 4, QStringLiteral("CB"), 4840, 300, 900, 255, "CadreMode"},
         {chkCMUAuto, "chkCMUAuto", QStringLiteral("Réglements CMU automatiques sur ce compte"), 240, 3720, 6000, 315},
         {cmdEnregistrer, "cmdEnregistrer", QStringLiteral("Enregistrer"), 2760, 4320, 1700, 495},
         {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 4660, 4320, 1700, 495}});
    // The mode travels as text in this box, so it must exist as a control although the user has no
    // use for it.
    txtVientDe->setVisible(false);
    OCNum->setMaxLength(2);
    cmdAnnuler->setCancel(true);
    // A blank ledger box entered gets the usual account, selected so that typing replaces it.
    for (auto [boite, virement] : {std::pair{OCCptA, true}, std::pair{OCCptT, false}})
        connect(boite, &Control::gotFocus, this, [this, boite = boite, virement = virement] {
            // An account already entered is left alone. The name is read when the box gets the
            // focus, so a name typed just before counts in the proposal; the flag is true for the
            // transfer account and false for the treasury account.
            if (!common::EstVide(platform::Variant(boite->text()))) return;
            boite->setText(CompteComptablePropose(OCNom->text(), virement));
            boite->setSelStart(0);
            boite->setSelLength(int(boite->text().size()));
        });
    // A point typed at the end of the percentage becomes the decimal comma.
    connect(PourcentageRétrocession, &Control::keyUp, this,
            [this](int&, int) { common::MontantTape(*PourcentageRétrocession); });
    connect(cmdEnregistrer, &Control::click, this,
            [this] { common::ExecuteSansArret([this] { cmdEnregistrer_Click(); }); });
    connect(cmdAnnuler, &Control::click, this, &OpeCpte::cmdAnnuler_Click);
}

void OpeCpte::remplit(const Compte& c, bool compteCMU) {
    // Emptied before the read, so that a read that does not finish cannot leave the rows of a
    // previously shown account for the save to compare with.
    lues_.clear();
    common::ExecuteSansArret([&] { lues_ = LitLignesCompte(c.praticien, c.numero); });
    OCNum->setText(c.numero);
    // A change edits the account opened: its number stays.
    OCNum->setLocked(true);
    OCNom->setText(c.libelle);
    OCNumCB->setText(c.numeroBancaire);
    OCCptA->setText(c.compteVirement);
    OCCptT->setText(c.compteTresorerie);
    // The shortcut is the index of the button, 0 to 4. Another value, such as the 9 the save gives
    // when no mode is ticked, selects no button.
    if (c.raccourci >= 0 && c.raccourci < 5) ModePaiement(c.raccourci)->setValue(true);
    PourcentageRétrocession->setText(c.pourcentage.trimmed().isEmpty() ? QStringLiteral("0") : c.pourcentage);
    txtVientDe->setText(QStringLiteral("Modifier"));
    chkCMUAuto->setValue(compteCMU ? 1 : 0);
}

void OpeCpte::cmdEnregistrer_Click() {
    const bool ajout = txtVientDe->text() == QLatin1String("Ajouter");
    Compte c;
    c.praticien = common::CodePratEnCours();
    c.numero = OCNum->text();
    c.libelle = OCNom->text();
    c.numeroBancaire = OCNumCB->text();
    c.compteVirement = OCCptA->text();
    c.compteTresorerie = OCCptT->text();
    // 9 means that none of the five modes is ticked; the loop replaces it with the index of the
    // ticked button.
    c.raccourci = 9;
    for (int i = 0; i <= 4; ++i)
        if (ModePaiement(i)->value()) c.raccourci = i;
    c.pourcentage = PourcentageRétrocession->text();
    if (common::AfficheSiRefus(VerifieCompte(c, ajout), this)) return;
    // When no rows are held, as for an addition, a null pointer is passed instead of an empty
    // list, which would look like rows to compare with.
    const EcritureCompte e = EnregistreCompte(c, ajout, chkCMUAuto->value() == 1, lues_.empty() ? nullptr : &lues_);
    if (e == EcritureCompte::Existant) {
        common::AfficheRefus(CompteExistant(c.praticien, c.numero), this);
        return;
    }
    if (e == EcritureCompte::ModifieAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce compte a été modifié ou supprimé"));
        // The reload replaces both the boxes and lues_, so the next save starts from the account
        // as it is now stored and the user's entries are given up.
        if (const auto maintenant = LitCompte(c.praticien, c.numero)) {
            remplit(*maintenant, EstCompteCMU(c.praticien, c.numero));
            return;
        }
        unload();
        return;
    }
    // The payment window may not be open; its list is refilled just when it is loaded, for the
    // practitioner whose account was saved.
    if (LGREG* g = forms().loaded<LGREG>()) {
        g->RemplitComptes(c.praticien);
        g->LRcb->setText(QString());
    }
    unload();
}

void OpeCpte::cmdAnnuler_Click() { unload(); }

}  // namespace acts
