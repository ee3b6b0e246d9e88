/*
 * Enters a patient's payment or changes a recorded one. An opener fills the boxes and shows the
 * window modally; saisie gathers them into one value, VerifieReglement checks it, and enregistre
 * writes it as a change, a family payment or a single payment. Which of the three is decided by
 * shared state: EtatModesLignes.LigneEnModification first, then the LblSoldeEuro caption that
 * FFamille fills. Payment mode and bank account follow each other, each choice looking up the
 * other, with sansReaction_ and blocked signals keeping the two from calling each other without
 * end. Hidden text boxes carry the lock, the line number and the family head from the opener to
 * the save.
 */
#include "acts/reglements/LGREG.h"

#include "acts/reglements/Comptes.h"
#include "acts/reglements/FFamille.h"
#include "acts/reglements/OpeCpte.h"
#include "common/textes/BoiteMontant.h"
#include "common/textes/Calculatrice.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/donnees/Refus.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/programme/ModesLignes.h"
#include "common/textes/Montants.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Texte.h"
#include "platform/ui/Pictograms.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace acts {

using common::EtatChemins;
using common::EtatFenetre;
using common::EtatModesLignes;
using common::EtatPraticien;
using common::ExecuteSansArret;
using common::FenetrePrincipaleInterface;
using common::LitMontant;

using platform::Currency;
using platform::Variant;
using platform::db::DbError;

namespace {

const QString MasqueDate = QStringLiteral("##/##/####");
constexpr ColorNumber Gris = 0xC0C0C0;
// Colour numbers hold blue in the high byte and red in the low one, hence 0x800000 for a dark blue
// and 0x00FFFF for yellow.
constexpr ColorNumber BleuFonce = 0x800000;   // red 0, green 0, blue 128
constexpr ColorNumber Bleu = 0xFF0000;        // blue 255
constexpr ColorNumber Jaune = 0x00FFFF;       // red 255, green 255
constexpr ColorNumber JauneClair = 0xC0FFFF;  // red 255, green 255, blue 192
constexpr int NoDrop = 12;

FenetrePrincipaleInterface& principale() { return *common::FenetrePrincipale; }

// Built from the session at each call, so the patient is the one open at that moment, not the one
// open when the window was filled.
PatientReglement patientEnCours() {
    const common::PatientCourant& courant = common::session().patient;
    PatientReglement p;
    p.numero = courant.numero();
    p.nom = courant.nom();
    p.prenom = courant.prenom();
    return p;
}

// The euro amount as plain number text ("45,5"): the balance with its sign reversed.
QString montantPropose(std::optional<Currency> solde) { return solde ? common::TexteMontant(-*solde) : QString(); }

// The francs of the amount proposed.
QString francsDe(Currency solde) { return common::TexteMontant(common::FrancsDe(-solde)); }

}  // namespace

LGREG::LGREG() : Form(QStringLiteral("LGREG"), QStringLiteral("Ligne de règlement"), 9600, 5880) {
    build({{Modifiable, "Modifiable", QString(), 0, 0, 600, 285},
           {NumChefFamille, "NumChefFamille", QString(), 0, 0, 600, 285},
           {txtNumLigneHisto, "txtNumLigneHisto", QString(), 0, 0, 600, 285},
           {lblDate, "lblDate", QStringLiteral("Date"), 240, 270, 1300, 255},
           {LRdatesoin, "LRdatesoin", QString(), 1600, 240, 1400, 315},
           {lblCodePraticien, "lblCodePraticien", QStringLiteral("Code Praticien"), 3300, 270, 1400, 255},
           {LRcp, "LRcp", QString(), 4800, 240, 500, 315},
           {Label3, "Label3", QString(), 5700, 240, 2400, 315},
           {lblLibelle, "lblLibelle", QStringLiteral("Libellé"), 240, 690, 1300, 255},
           {LRlibelle, "LRlibelle", QString(), 1600, 660, 3000, 315},
           {lblMontant, "lblMontant", QStringLiteral("Montant"), 240, 1110, 1300, 255},
           {TxtMontantEuro, "TxtMontantEuro", QString(), 1600, 1080, 1400, 315},
           {lblEuro, "lblEuro", QStringLiteral("€"), 3060, 1110, 300, 255},
           {LRmontant, "LRmontant", QString(), 3400, 1080, 1400, 315},
           {LblFranc, "LblFranc", QString(), 4860, 1110, 300, 255},
           {lblPayeur, "lblPayeur", QStringLiteral("Payeur :"), 240, 1530, 1300, 255},
           {lblNom, "lblNom", QStringLiteral("Nom"), 1600, 1530, 500, 255},
           {LRNPayeur, "LRNPayeur", QString(), 2160, 1500, 2640, 315},
           {lblPrenom, "lblPrenom", QStringLiteral("Prénom"), 5000, 1530, 700, 255},
           {LRPPayeur, "LRPPayeur", QStringLiteral(" "), 5760, 1500, 2200, 315},
           {lblCompte, "lblCompte", QStringLiteral("Saisie Compte"), 240, 1950, 1300, 255},
           {CompteBanq, "CompteBanq", QString(), 1600, 1920, 3600, 315},
           {LRcb, "LRcb", QString(), 5300, 1920, 500, 315},
           {cmdAjouterCompte, "cmdAjouterCompte", QStringLiteral("Ajouter"), 6000, 1920, 1000, 315},
           {cmdModifierCompte, "cmdModifierCompte", QStringLiteral("Modifier"), 7080, 1920, 1000, 315},
           {cmdSuppressionCompte, "cmdSuppressionCompte", QStringLiteral("Suppre"), 8160, 1920, 1000, 315},
           {CadreMode, "CadreMode", QStringLiteral("Mode de réglement"), 240, 2400, 5200, 900},
           {ModePaiement, "ModePaiement", 0, QString(), 120, 360, 255, 255, "CadreMode"},
           {Label16, "Label16", QStringLiteral("Espèces"), 400, 360, 700, 255, "CadreMode"},
           {ModePaiement, "ModePaiement", 1, QString(), 1140, 360, 255, 255, "CadreMode"},
           {Label13, "Label13", QStringLiteral("Chèque"), 1420, 360, 700, 255, "CadreMode"},
           {ModePaiement, "ModePaiement", 2, QString(), 2160, 360, 255, 255, "CadreMode"},
           {Label15, "Label15", QStringLiteral("Virement"), 2440, 360, 760, 255, "CadreMode"},
           {ModePaiement, "ModePaiement", 3, QString(), 3240, 360, 255, 255, "CadreMode"},
           {Label14, "Label14", QStringLiteral("Autres"), 3520, 360, 640, 255, "CadreMode"},
           {ModePaiement, "ModePaiement", 4, QString(), 4200, 360, 255, 255, "CadreMode"},
           {Label23, "Label23", QStringLiteral("CB"), 4480, 360, 500, 255, "CadreMode"},
           {CadreLieu, "CadreLieu", QStringLiteral("Lieu"), 5600, 2400, 3600, 900},
           {SurPlace, "SurPlace", QStringLiteral("S&ur place"), 120, 360, 255, 255, "CadreLieu"},
           {Label18, "Label18", QStringLiteral("Sur Place"), 400, 360, 1200, 255, "CadreLieu"},
           {HorsPlace, "HorsPlace", QStringLiteral("&Hors place"), 1800, 360, 255, 255, "CadreLieu"},
           {Label19, "Label19", QStringLiteral("Hors Place"), 2080, 360, 1200, 255, "CadreLieu"},
           {lblDepot, "lblDepot", QStringLiteral("Chéque en attente Date de dépot"), 240, 3480, 2800, 255},
           {LrDateDepot, "LrDateDepot", QString(), 3100, 3450, 1400, 315},
           {CadreDevise, "CadreDevise", QStringLiteral("Devise"), 5600, 3360, 3600, 600},
           {OptionDevise, "OptionDevise", 0, QString(), 120, 270, 255, 255, "CadreDevise"},
           {lblFrancs, "lblFrancs", QStringLiteral("Francs"), 400, 270, 900, 255, "CadreDevise"},
           {OptionDevise, "OptionDevise", 1, QString(), 1800, 270, 255, 255, "CadreDevise"},
           {lblEuros, "lblEuros", QStringLiteral("Euros"), 2080, 270, 900, 255, "CadreDevise"},
           {Label5, "Label5", QStringLiteral("Solde Familial"), 240, 4140, 1600, 255},
           {LRAutreMontant, "LRAutreMontant", QString(), 1900, 4110, 1200, 315},
           {LblSoldeFranc, "LblSoldeFranc", QString(), 3160, 4140, 300, 255},
           {LblSoldeEuro, "LblSoldeEuro", QString(), 3600, 4110, 1200, 315},
           {lblSoldeEuroSigne, "lblSoldeEuroSigne", QStringLiteral("€"), 4860, 4140, 300, 255},
           {BTN_OK, "BTN_OK", QStringLiteral("OK"), 240, 4800, 1300, 615},
           {btn_autre, "btn_autre", QStringLiteral("Autre"), 1680, 4800, 1300, 615},
           {btn_famille, "btn_famille", QStringLiteral("Famille"), 3120, 4800, 1300, 615},
           {BTN_CALCUL, "BTN_CALCUL", QStringLiteral("Calculette"), 4560, 4800, 1300, 615},
           {Calculette, "Calculette", QString(), 6000, 4800, 615, 615},
           {BTN_annul, "BTN_annul", QStringLiteral("Retour"), 7860, 4800, 1300, 615},
           {cmdValiderReglement, "cmdValiderReglement", QStringLiteral("OK"), 0, 0, 600, 285},
           {cmdAutreRèglement, "cmdAutreRèglement", QStringLiteral("Autre"), 0, 0, 600, 285},
           {cmdRetourHisto, "cmdRetourHisto", QString(), 0, 0, 600, 285},
           {cmdFamilles, "cmdFamilles", QStringLiteral("Famille"), 0, 0, 600, 285},
           {Timer1, "Timer1", QString(), 0, 0, 0, 0}});
    // These controls are never shown. Modifiable holds the lock, NumChefFamille the number of the
    // family head and txtNumLigneHisto the line being changed: the openers write them, and
    // testVerrou and enregistre read them back.
    for (Control* c : std::initializer_list<Control*>{Modifiable, NumChefFamille, txtNumLigneHisto, cmdValiderReglement,
                                                      cmdAutreRèglement, cmdRetourHisto, cmdFamilles})
        c->setVisible(false);
    for (MaskEdit* m : {LRdatesoin, LrDateDepot}) m->setMask(MasqueDate);
    LRdatesoin->setFontBold(true);
    LRlibelle->setMaxLength(20);
    LRNPayeur->setMaxLength(20);
    LRPPayeur->setMaxLength(15);
    LRcp->setMaxLength(2);
    LRcp->setAlignment(vbCenter);
    LRcb->setMaxLength(2);
    TxtMontantEuro->setAlignment(vbRightJustify);
    LRmontant->setAlignment(vbRightJustify);
    // The francs cannot be typed: they only accompany the euro amount, which is the one saisie
    // reads.
    LRmontant->setEnabled(false);
    for (TextBox* t : {LRNPayeur, LRPPayeur}) t->setForeColor(BleuFonce);
    // Style 2 is the drop-down list: an account can be picked but not typed, so the text is always
    // that of an entry.
    CompteBanq->setStyle(2);
    Label3->setBackColor(Gris);
    Label3->setForeColor(JauneClair);
    Label3->setAlignment(vbCenter);
    Label3->setFontBold(true);
    // Shown by the openers when the patient has a family link.
    Label3->setVisible(false);
    cmdAjouterCompte->setToolTipText(QStringLiteral("Ajouter un compte"));
    cmdModifierCompte->setToolTipText(QStringLiteral("Modifier un compte"));
    cmdSuppressionCompte->setToolTipText(QStringLiteral("Supprimer un compte"));
    Calculette->setStretch(true);
    Calculette->setPicture(calculatorPictogram(48));
    Calculette->setToolTipText(QStringLiteral("Calculatrice"));
    // Enter presses OK and Escape presses Retour from anywhere in the window.
    BTN_OK->setDefault(true);
    BTN_annul->setCancel(true);
    // Ticks every 500 ms from the start; Timer1_Timer does nothing unless a family link was found.
    Timer1->setInterval(500);
    Timer1->setEnabled(true);

    connect(BTN_OK, &Control::click, this, [this] { ExecuteSansArret([this] { BTN_OK_Click(); }); });
    connect(btn_autre, &Control::click, this, [this] { ExecuteSansArret([this] { btn_autre_Click(); }); });
    connect(cmdValiderReglement, &Control::click, this,
            [this] { ExecuteSansArret([this] { cmdValiderReglement_Click(); }); });
    connect(cmdAutreRèglement, &Control::click, this,
            [this] { ExecuteSansArret([this] { cmdAutreRèglement_Click(); }); });
    connect(BTN_annul, &Control::click, this, &LGREG::cmdRetourHisto_Click);
    connect(cmdRetourHisto, &Control::click, this, &LGREG::cmdRetourHisto_Click);
    connect(btn_famille, &Control::click, this, [this] { ExecuteSansArret([this] { cmdFamilles_Click(); }); });
    connect(cmdFamilles, &Control::click, this, [this] { ExecuteSansArret([this] { cmdFamilles_Click(); }); });
    connect(BTN_CALCUL, &Control::click, this, &LGREG::BTN_CALCUL_Click);
    connect(Calculette, &Control::click, this, &LGREG::BTN_CALCUL_Click);
    connect(cmdAjouterCompte, &Control::click, this,
            [this] { ExecuteSansArret([this] { cmdAjouterCompte_Click(); }); });
    connect(cmdModifierCompte, &Control::click, this,
            [this] { ExecuteSansArret([this] { cmdModifierCompte_Click(); }); });
    connect(cmdSuppressionCompte, &Control::click, this,
            [this] { ExecuteSansArret([this] { cmdSuppressionCompte_Click(); }); });
    connect(CompteBanq, &Control::click, this, [this] { ExecuteSansArret([this] { CompteBanq_Click(); }); });
    for (int i = 0; i <= 4; ++i)
        connect(ModePaiement(i), &Control::click, this, [this, i] {
            // The flag is read when the click arrives, not when it is connected, so code that sets
            // sansReaction_ can change an option without running the account lookup.
            ExecuteSansArret([this, i] {
                if (!sansReaction_) ModePaiement_Click(i);
            });
        });
    const std::pair<Label*, int> libellesModes[] = {
        {Label16, 0}, {Label13, 1}, {Label15, 2}, {Label14, 3}, {Label23, 4}};
    // The index is copied with i = i because a structured binding cannot be captured by its bare
    // name before C++20.
    for (const auto& [l, i] : libellesModes)
        connect(l, &Control::click, this, [this, i = i] {
            // The label selects its option; an option already set runs its reaction again.
            if (ModePaiement(i)->value())
                ExecuteSansArret([this, i] { ModePaiement_Click(i); });
            else
                ModePaiement(i)->setValue(true);
        });
    connect(Label18, &Control::click, this, [this] { SurPlace->setValue(true); });
    connect(Label19, &Control::click, this, [this] { HorsPlace->setValue(true); });
    connect(TxtMontantEuro, &Control::keyUp, this, [this](int&, int) { TxtMontantEuro_KeyUp(); });
    connect(LRcp, &Control::lostFocus, this, &LGREG::LRcp_LostFocus);
    connect(LRdatesoin, &Control::lostFocus, this, [this] { LRdatesoin_LostFocus(); });
    connect(LrDateDepot, &Control::lostFocus, this, [this] { LrDateDepot_LostFocus(); });
    connect(TxtMontantEuro, &Control::lostFocus, this, [this] { TxtMontantEuro_LostFocus(); });
    connect(Timer1, &Timer::timer, this, &LGREG::Timer1_Timer);
}

void LGREG::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\ligne_reglement.jpg"));
    lblFrancs->setCaption(QStringLiteral("Francs"));
    LblFranc->setCaption(QStringLiteral("F"));
    LblSoldeFranc->setCaption(QStringLiteral("F"));
}

void LGREG::onActivate() {
    // This only changes the pointer over the two buttons as a hint. The refusal itself is made by
    // testVerrou when one of them is clicked.
    const bool verrou = Modifiable->text() == QLatin1String("Non");
    for (CommandButton* b : {BTN_OK, btn_autre}) b->setMousePointer(verrou ? NoDrop : vbDefault);
    if (EtatFenetre.AffichageGris) setBackColor(Gris);
    // The currency goes back to euros at each activation, so a choice of francs lasts only until
    // the window is activated again.
    OptionDevise(1)->setValue(1);
    OptionDevise(0)->setValue(0);
    // The caption of Label3 decides whether the family button appears: it is blank unless an
    // opener found a family link.
    const bool famille = !common::trimSpaces(Label3->caption()).isEmpty();
    cmdFamilles->setEnabled(famille);
    btn_famille->setVisible(famille);
    btn_famille->setEnabled(famille);
    if (EtatModesLignes.LigneEnModification) {
        // A recorded payment opens with no mode chosen: its stored mode stays unless one is chosen.
        for (int i = 0; i <= 4; ++i) ModePaiement(i)->setValue(false);
        // No family payment while a recorded payment is changed.
        cmdFamilles->setEnabled(false);
        btn_famille->setEnabled(false);
        return;
    }
    ExecuteSansArret([this] {
        // An empty list means the accounts are still to be read: at the first activation, or after
        // LRcp_LostFocus cleared them. Cheque, mode 1, is then the mode proposed.
        if (CompteBanq->listCount() == 0) {
            RemplitComptes(common::CodePratEnCours());
            // An option that is already set is not expected to raise a click when set again, so
            // its reaction is called directly in that case.
            if (ModePaiement(1)->value())
                ModePaiement_Click(1);
            else
                ModePaiement(1)->setValue(true);
            return;
        }
        // With no mode chosen modeChoisi gives -1, which max turns into 0, cash: the account bound
        // to cash is then looked up, though its option stays unset.
        ModePaiement_Click(std::max(0, modeChoisi()));
    });
}

// ---- Openers ----

void LGREG::OuvreNouveauReglement() {
    // Everything is filled before show, because the modal window holds this method until it closes
    // and onActivate reads the flags and captions set here.
    if (!common::PatientOuvertOuMessage()) return;
    LGREG& f = form<LGREG>();
    // testVerrou refuses only "Non", so a new payment can be saved.
    f.Modifiable->setText(QStringLiteral("Oui"));
    const QString prat = common::CodePratEnCours();
    f.LRcp->setText(common::EstVide(Variant(prat)) ? QStringLiteral("01") : prat);
    f.LRdatesoin->setText(services().now().toString(QStringLiteral("dd/MM/yyyy")));
    const PatientReglement p = patientEnCours();
    f.LRNPayeur->setText(p.nom);
    f.LRPPayeur->setText(p.prenom);
    // The balance counts a debt as negative and the proposal reverses it: a balance of -45.50 is
    // offered as 45,5. With no balance displayed, the amount is left empty and the francs box is
    // not touched.
    const std::optional<Currency> solde = common::SoldeAffiche();
    f.TxtMontantEuro->setText(montantPropose(solde));
    if (solde) f.LRmontant->setText(francsDe(*solde));
    f.SurPlace->setValue(true);
    // The flag is shared and drives the blinking of Label3. It is cleared before the lookup so
    // that a link found for an earlier patient does not make this one blink.
    EtatModesLignes.LienFamilleTrouve = 0;
    const LienFamille lien = LitLienFamille(p.numero);
    if (!lien.libelle.isEmpty()) {
        f.Label3->setVisible(true);
        f.Label3->setCaption(lien.libelle);
        // A link can have a label but no head; "0" then stands in the hidden box that enregistre
        // reads for a family payment.
        f.NumChefFamille->setText(lien.chef ? lien.chef->texte() : QStringLiteral("0"));
        EtatModesLignes.LienFamilleTrouve = 1;
    }
    // Must be set before show: onActivate would otherwise take the window for a change, and
    // enregistre would update a line instead of adding one.
    EtatModesLignes.LigneEnModification = false;
    f.setCaption(QStringLiteral("Ligne de Réglement de ") + common::session().patient.libelle());
    f.show(vbModal);
}

// Opens line n for a change. False means that a message was shown and no window opened; true only
// says that the window was opened and has closed, not that anything was saved.
bool LGREG::OuvreReglementModifie(long long n) {
    const ReglementAModifier r = LitReglementAModifier(n);
    switch (r.etat) {
        case ReglementAModifier::Etat::FamilialChef:
            services().msgBox(
                QStringLiteral("Attention ce réglement est un réglement Familial, vous ne pouvez le modifier, "
                               "vous devez le supprimez !!!"),
                vbOKOnly, QStringLiteral("Message"));
            return false;
        case ReglementAModifier::Etat::FamilialMembre:
            services().msgBox(
                QStringLiteral("Attention ce réglement est un réglement Familial, vous ne pouvez le modifier, "
                               "vous devez supprimez le Réglement du chef de famille!!!"),
                vbOKOnly, QStringLiteral("Message"));
            return false;
        case ReglementAModifier::Etat::Absent:
            services().msgBox(QStringLiteral("Erreur de récupération des données du Règlement !"),
                              vbOKOnly | vbCritical, QStringLiteral("Veuillez contacter Korsa"));
            return false;
        case ReglementAModifier::Etat::Trouve: break;
    }
    LGREG& f = form<LGREG>();
    EtatModesLignes.LigneEnModification = true;
    // The row as read now is kept until the save, where ModifReglement gets it and can report that
    // the payment was changed on another workstation meanwhile.
    f.lue_ = r.lue;
    f.txtNumLigneHisto->setText(QString::number(n));
    EtatModesLignes.LienFamilleTrouve = 0;
    const LienFamille lien = LitLienFamille(common::session().patient.numero());
    if (!lien.libelle.isEmpty()) {
        f.Label3->setVisible(true);
        f.Label3->setCaption(lien.libelle);
        EtatModesLignes.LienFamilleTrouve = 1;
    }
    // Filled here because onActivate returns before its own filling when a payment is being
    // changed, and because the search for the stored account below needs the entries.
    f.RemplitComptes(common::CodePratEnCours());
    f.LRdatesoin->setText(r.dateSoin);
    f.LRcp->setText(r.praticien);
    f.LRlibelle->setText(r.libelle);
    f.LRcb->setText(r.compte);
    f.LRmontant->setText(r.montantFrancs);
    f.TxtMontantEuro->setText(r.montantEuros);
    f.LRNPayeur->setText(r.nomPayeur);
    f.LRPPayeur->setText(r.prenomPayeur);
    // The payment's practitioner becomes the current one.
    principale().ChangePraticienEnCours(r.praticien);
    // An entry starts with the account number, as Compte::entree builds it, so its first two
    // characters are compared with the stored one: "02" finds "02  Banque".
    for (int i = 0; i < f.CompteBanq->listCount(); ++i)
        if (f.CompteBanq->list(i).left(2) == r.compte) {
            f.CompteBanq->setListIndex(i);
            break;
        }
    // A negative mode means that none is stored; no option is set for it.
    if (r.mode >= 0) f.ModePaiement(r.mode)->setValue(true);
    if (r.codeLieu == QLatin1String("1"))
        f.SurPlace->setValue(true);
    else if (r.codeLieu == QLatin1String("2"))
        f.HorsPlace->setValue(true);
    // Set a second time on purpose: choosing the account or the mode above can run reactions that
    // put the account's label in this box, and the payment's own label must win.
    f.LRlibelle->setText(r.libelle);
    if (!r.dateDepot.isEmpty()) f.LrDateDepot->setText(r.dateDepot);
    // "Non" locks the payment: it can be looked at, but testVerrou stops both OK and Autre.
    if (!r.modifiable.isEmpty()) f.Modifiable->setText(r.modifiable);
    f.show(vbModal);
    return true;
}

// ---- Fields ----

int LGREG::modeChoisi() const {
    // The index runs from 0 to 4 in the order cash, cheque, transfer, other, card. -1 means that
    // no option is set, which is how a recorded payment opens.
    for (int i = 0; i <= 4; ++i)
        if (ModePaiement(i)->value()) return i;
    return -1;
}

SaisieReglement LGREG::saisie() const {
    SaisieReglement s;
    s.dateSoin = LRdatesoin->text();
    s.dateDepot = LrDateDepot->text();
    s.compte = LRcb->text();
    s.praticien = LRcp->text();
    s.libelle = LRlibelle->text();
    s.nomPayeur = LRNPayeur->text();
    s.prenomPayeur = LRPPayeur->text();
    // The one reading of the typed amount; the francs recorded are those of these euros, whatever
    // the francs box was left showing. No amount is refused by the checks before anything is written.
    s.montant = common::LitMontantSaisi(TxtMontantEuro->text());
    // Kept apart from the amount so that the checks can tell an empty box from an unreadable one:
    // "abc" gives no amount but is not blank.
    s.montantVide = common::trimSpaces(TxtMontantEuro->text()).isEmpty();
    s.mode = modeChoisi();
    s.surPlace = SurPlace->value();
    s.francs = OptionDevise(0)->value() == 1;
    return s;
}

void LGREG::TxtMontantEuro_KeyUp() { common::MontantTape(*TxtMontantEuro, LRmontant); }

void LGREG::LRcp_LostFocus() {
    // A numeric code is padded to two digits, "1" becoming "01"; other text stays as typed. Both
    // readings must accept it before it is rewritten.
    const auto n = Variant(LRcp->text().trimmed()).tryLong();
    if (n && platform::parseNumber(LRcp->text())) LRcp->setText(QStringLiteral("%1").arg(*n, 2, 10, QLatin1Char('0')));
    // The accounts listed may belong to another practitioner, so they go, and the account box
    // takes the practitioner's code. onActivate fills the empty list again when the window is next
    // activated.
    CompteBanq->clear();
    LRcb->setText(LRcp->text());
}

// Gives true when the date may stay. Otherwise it tells the user and puts the cursor back in the
// box, so he meets the message again at each attempt to leave it with a bad date.
bool LGREG::LRdatesoin_LostFocus() {
    if (EstDateValide(LRdatesoin->text())) return true;
    services().msgBox(QStringLiteral("La date de règlement n'est pas valide !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    LRdatesoin->setFocus();
    return false;
}

bool LGREG::LrDateDepot_LostFocus() {
    const QString t = LrDateDepot->text();
    // The untouched mask means no deposit date and is accepted; only something typed has to be a
    // valid date.
    if (t != MasqueDateVide && !EstDateValide(t)) {
        services().msgBox(QStringLiteral("Format de la date de dépot non valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("Attention"));
        LrDateDepot->setFocus();
        return false;
    }
    if (t.trimmed() != MasqueDateVide) {
        // The box is rewritten only when normalising gives a date that differs from the text, so a
        // date already in that form is left alone.
        const QString d = common::NormaliseDate(t);
        if (!d.isEmpty() && d != t) LrDateDepot->setText(d);
    }
    return true;
}

bool LGREG::TxtMontantEuro_LostFocus() {
    const QString t = TxtMontantEuro->text();
    QString message;
    // An empty box and an unreadable amount get different messages, but both bring the cursor back
    // here.
    if (t.isEmpty())
        message = QStringLiteral("Le montant en Euros ne peux être vide !");
    else if (!common::LitMontantSaisi(t))
        message = QStringLiteral("Erreur de saisie du montant en Euros !");
    if (message.isEmpty()) return true;
    services().msgBox(message, vbOKOnly | vbCritical, QStringLiteral("Erreur de saisie"));
    TxtMontantEuro->setFocus();
    return false;
}

void LGREG::Timer1_Timer() {
    // With a link, the state flips between 0 and 1 at each tick, so the label is blue for half a
    // second, then yellow for half a second.
    if (EtatModesLignes.LienFamilleTrouve != 1) return;
    EtatClignotement = EtatClignotement == 1 ? 0 : 1;
    Label3->setForeColor(EtatClignotement == 0 ? Bleu : Jaune);
}

void LGREG::BTN_CALCUL_Click() { common::LanceCalculatrice(); }

// Leaves without saving. The flag is shared, not a member, so it would outlive the window if it
// were not cleared here.
void LGREG::cmdRetourHisto_Click() {
    EtatModesLignes.LigneEnModification = false;
    unload();
}

// ---- Validation ----

bool LGREG::testVerrou() {
    // Only the exact text "Non" locks. Any other content, blank included, lets the save go on.
    if (Modifiable->text() != QLatin1String("Non")) return true;
    services().msgBox(
        QStringLiteral("Impossible de modifier un Règlement édité en bordereau ou transféré en comptabilité !!!"),
        vbOKOnly, QString());
    return false;
}

void LGREG::BTN_OK_Click() {
    if (testVerrou()) cmdValiderReglement_Click();
}

void LGREG::btn_autre_Click() {
    if (testVerrou()) cmdAutreRèglement_Click();
}

void LGREG::cmdValiderReglement_Click() {
    // After a false the window must not be used as if it were still open: enregistre has unloaded
    // it itself when the payment was changed or deleted elsewhere. After a refused entry it stays
    // open for correction.
    if (!enregistre(false)) return;
    unload();
}

// The payment written, the history, its totals and the balance are shown again from the stored lines, as
// a fresh opening shows them (the data side says what it changed: common/programme/Changements.h).
void LGREG::cmdAutreRèglement_Click() {
    // The window stays open after the save. Since enregistre clears LigneEnModification once a
    // change is written, the next validation adds a new payment instead of changing the same one
    // again.
    if (!enregistre(true)) return;
    // The next payment is offered what the patient still owes, as the refreshed history shows it.
    const std::optional<Currency> solde = common::SoldeAffiche();
    // A patient who owed 100 and paid 60 has a balance of -40, so 40 is proposed next.
    TxtMontantEuro->setText(montantPropose(solde));
    if (solde) LRmontant->setText(francsDe(*solde));
}

// Checks, then writes, and gives true only when the payment was written. `autre` tells whether the
// window goes on to another payment; VerifieReglement gets its opposite.
bool LGREG::enregistre(bool autre) {
    const SaisieReglement s = saisie();
    if (common::AfficheSiRefus(VerifieReglement(s, !autre), this)) return false;
    const PatientReglement p = patientEnCours();
    // FFamille fills this caption only for a total other than zero, so a caption that is not blank
    // means that a family split awaits recording.
    const bool famille = !common::trimSpaces(LblSoldeEuro->caption()).isEmpty();
    setScreenMousePointer(vbHourglass);
    try {
        // Tested before the family case: a change is written as a change whatever the family
        // captions hold.
        if (EtatModesLignes.LigneEnModification) {
            QString solde;
            Currency difference;
            bool changeeAilleurs = false;
            const bool fait = ModifReglement(Variant(txtNumLigneHisto->text()).tryLong().value_or(0), s, p, &solde,
                                             &difference, lue_ ? &*lue_ : nullptr, &changeeAilleurs);
            setScreenMousePointer(vbDefault);
            if (!fait && changeeAilleurs) {
                // Changed on another workstation since it was shown: nothing written; the history shows
                // the payment as now stored.
                services().msgBox(QStringLiteral("Ce règlement a été modifié sur un autre poste depuis l'ouverture de "
                                                 "la fenêtre : rien n'a été enregistré.\nL'historique le montre tel "
                                                 "qu'il est maintenant enregistré."),
                                  vbOKOnly | vbExclamation, QString());
                // In both failures the flag is cleared before the window goes, so that nothing
                // opened afterwards is taken for a change.
                EtatModesLignes.LigneEnModification = false;
                unload();
                return false;
            }
            if (!fait) {
                services().msgBox(QStringLiteral("Ce règlement a été supprimé depuis l'ouverture de la fenêtre : "
                                                 "rien n'a été enregistré."),
                                  vbOKOnly | vbExclamation, QString());
                EtatModesLignes.LigneEnModification = false;
                unload();
                return false;
            }
            EtatModesLignes.LigneEnModification = false;
        } else if (famille) {
            // The same window instance that the user filled, kept hidden with its marks;
            // partsChoisies reads the yellow rows from it now, at the moment of recording.
            FFamille& ff = form<FFamille>();
            EnregistreReglementFamille(
                s, p, common::LitNumeroPatient(*NumChefFamille).value_or(common::NumeroPatientPourEcrire()),
                ff.partsChoisies());
            // The split is recorded once: the next validation is a single payment.
            LRAutreMontant->setCaption(QString());
            LblSoldeEuro->setCaption(QString());
            setScreenMousePointer(vbDefault);
        } else {
            EnregistreReglement(s, p);
            setScreenMousePointer(vbDefault);
            // Only a new single payment leads to a receipt; changes and family payments do not
            // come here.
            proposeRecu(s);
        }
    } catch (const DbError& e) {
        // The pointer is restored before any message, since the exception left the hourglass on.
        setScreenMousePointer(vbDefault);
        // When the patient himself has disappeared, that is reported by this call and the general
        // message is not added to it.
        if (common::SignaleSiPatientDisparu(e)) return false;
        services().msgBox(QStringLiteral("Le règlement n'a pas été enregistré :\n") + e.description(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return false;
    }
    return true;
}

void LGREG::proposeRecu(const SaisieReglement& s) {
    const QString prat = common::CodePratEnCours();
    // Mode 0 is cash. The tests run from left to right, so the practitioner's preference is read
    // only for a cash payment with PratWord set.
    if (s.mode != 0 || !EtatPraticien.PratWord || !LitRecuVoulu(prat)) return;
    if (services().msgBox(QStringLiteral("Voulez vous editer un reçu?"), vbYesNo, QStringLiteral("Message")) != vbYes)
        return;
    // The patient as stored at the click: one deleted on another workstation while the question was
    // on screen gets no receipt (the payment was recorded while he existed).
    if (!common::PatientOuvertLuOuMessage()) return;
    setScreenMousePointer(vbHourglass);
    // The time is taken once, so the date in the receipt's header and the moment given to
    // EditeRecuEspeces cannot fall on two sides of midnight.
    const QDateTime maintenant = services().now();
    QString erreur;
    const QString fichier = EditeRecuEspeces(
        LitEnteteRecu(prat, common::session().patient.numero(), maintenant.toString(QStringLiteral("dd/MM/yyyy"))),
        common::TexteMontant(s.montant.value_or(Currency())), maintenant, &erreur);
    setScreenMousePointer(vbDefault);
    // A receipt saved but not printed was already told by the word processor.
    if (fichier.isEmpty())
        services().msgBox(
            QStringLiteral("Le règlement est enregistré, mais le reçu n'a pas pu être édité :\n") + erreur,
            vbOKOnly | vbExclamation, QStringLiteral("Message"));
}

// ---- Accounts and modes ----

void LGREG::RemplitComptes(const QString& praticien) {
    CompteBanq->clear();
    // The rows are kept as they were listed, not just their text: SupprimeCompte compares them
    // with what is stored at the time of the deletion.
    comptes_ = LitComptes(praticien);
    for (const Compte& c : comptes_) CompteBanq->addItem(c.entree());
}

// Finds the account that goes with mode k and selects it in the list. If mode 1 is bound to
// account "02", the box takes "02", the label box takes that account's label, or nothing when the
// practitioner prefers blank labels, and the "02" entry is selected. With no account bound to the
// mode, the box and the label keep what they had.
void LGREG::ModePaiement_Click(int k) {
    const bool vide = LitLibelleVide(common::CodePratEnCours());
    if (const auto c = LitCompteParRaccourci(LRcp->text(), k)) {
        LRcb->setText(c->numero);
        LRlibelle->setText(vide ? QString() : c->libelle);
    }
    for (int i = 0; i < CompteBanq->listCount(); ++i)
        if (CompteBanq->list(i).left(2) == LRcb->text()) {
            // Selecting the entry must not run CompteBanq_Click, which would set a mode and come
            // back here. The previous flag value is restored rather than false, so that a caller
            // that had already silenced the reactions still finds them silenced.
            const bool avant = sansReaction_;
            sansReaction_ = true;
            CompteBanq->blockSignals(true);
            CompteBanq->setListIndex(i);
            CompteBanq->blockSignals(false);
            sansReaction_ = avant;
            break;
        }
    // While a recorded payment is changed the cursor is left where it is; for a new one the label
    // is the next thing to type.
    if (!EtatModesLignes.LigneEnModification) LRlibelle->setFocus();
}

void LGREG::CompteBanq_Click() {
    // No entry is selected, for instance just after the list was cleared, so there is no number to
    // read.
    if (CompteBanq->listIndex() < 0) return;
    LRcb->setText(CompteBanq->list(CompteBanq->listIndex()).left(2));
    const bool vide = LitLibelleVide(common::CodePratEnCours());
    if (const auto c = LitCompte(LRcp->text(), LRcb->text())) {
        LRlibelle->setText(vide ? QString() : c->libelle);
        // Only 0 to 4 are modes. An account bound to none carries 9, which would be outside the
        // options, and so leaves the mode as it is.
        if (c->raccourci >= 0 && c->raccourci < 5) {
            // Setting the option runs ModePaiement_Click through its click; when it is set already
            // that reaction is called directly, as for the mode labels.
            if (ModePaiement(c->raccourci)->value())
                ModePaiement_Click(c->raccourci);
            else
                ModePaiement(c->raccourci)->setValue(true);
        }
    }
    if (!EtatModesLignes.LigneEnModification) LRlibelle->setFocus();
}

void LGREG::cmdAjouterCompte_Click() {
    OpeCpte& o = form<OpeCpte>();
    o.txtVientDe->setText(QStringLiteral("Ajouter"));
    o.show(vbModal);
}

bool LGREG::compteChoisi() {
    // Shared by the change and the deletion of an account: both act on the number in LRcb, so a
    // blank one stops them with a message.
    if (!common::trimSpaces(LRcb->text()).isEmpty()) return true;
    services().msgBox(QStringLiteral("Vous devez sélectionner un Compte !"), vbOKOnly | vbCritical,
                      QStringLiteral("Action impossible"));
    return false;
}

void LGREG::cmdModifierCompte_Click() {
    if (!compteChoisi()) return;
    const QString prat = common::CodePratEnCours();
    // Read again from the table and not taken from comptes_, so the editor opens on the account as
    // it is stored now. An account gone since the list was filled ends in the message below.
    const auto c = LitCompte(prat, LRcb->text());
    if (!c) {
        services().msgBox(QStringLiteral("Erreur de récupération des données !\nVeuillez contacter Korsa."),
                          vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        return;
    }
    OpeCpte& o = form<OpeCpte>();
    o.remplit(*c, EstCompteCMU(prat, LRcb->text()));
    o.show(vbModal);
}

void LGREG::cmdSuppressionCompte_Click() {
    if (!compteChoisi()) return;
    const QString prat = common::CodePratEnCours();
    if (services().msgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbYesNo,
                          QStringLiteral("Attention")) == vbYes) {
        // An account on which payments are booked stays: they keep naming it. The account listed, and
        // only it: another workstation's account under that number stays too.
        switch (SupprimeCompte(prat, LRcb->text(), comptes_)) {
            case SuppressionCompte::Utilise:
                services().msgBox(
                    QStringLiteral("Des règlements sont enregistrés sur ce compte : il ne peut être supprimé !"),
                    vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
                break;
            case SuppressionCompte::ChangeAilleurs:
                common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce compte a été modifié ou supprimé"));
                break;
            case SuppressionCompte::Supprime: break;
        }
    }
    // Done whatever the answer or the outcome: the list shows the accounts as stored and the box
    // no longer names one that may be gone.
    RemplitComptes(prat);
    LRcb->setText(QString());
}

// ---- Family ----

void LGREG::cmdFamilles_Click() {
    // Blanked before the window opens, because enregistre takes a filled caption for a family
    // split. If the user cancels or saves a zero total, they stay blank and the payment is a
    // single one.
    LRAutreMontant->setCaption(QString());
    LblSoldeEuro->setCaption(QString());
    setScreenMousePointer(vbHourglass);
    FFamille& ff = form<FFamille>();
    std::vector<LigneFamille> lignes;
    try {
        lignes = LitFamille(patientEnCours(), common::SoldeAffiche());
    } catch (...) {
        // The reading can fail, and the hourglass would then stay on. The exception is passed on
        // to the ExecuteSansArret that wraps the click.
        setScreenMousePointer(vbDefault);
        throw;
    }
    // Filling comes after the reading succeeded, so a failure leaves the family window as it was.
    // It also discards the earlier marks, so each opening starts a new split.
    ff.remplit(lignes);
    setScreenMousePointer(vbDefault);
    ff.show(vbModal);
}

}  // namespace acts
