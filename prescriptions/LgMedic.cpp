/*
 * Runs the window in which one prescription line is entered, checked, saved and, on request,
 * printed with the rest of the day's lines. An opener fills the form and shows it modally; the
 * saving buttons then go through valideLigne to EnregistreLignePrescription. Whether a save adds
 * or rewrites depends on PrescriptionEnModification, which lives in program-wide state and not in
 * the form. In change mode ligneLue_ keeps the row as it was read, for the save to compare
 * against. derniereEcrite_ keeps the number of the last line saved, so that a failed print can be
 * retried without adding the line twice.
 */
#include "prescriptions/LgMedic.h"

#include "prescriptions/ImpressionOrdonnance.h"
#include "prescriptions/OuvreOrdonnance.h"

#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Texte.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"
#include "prescriptions/FNOMMED.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/Medic.h"
#include "prescriptions/OuvreOrdonnance.h"

using namespace platform::ui;
namespace prescriptions {

using common::EtatChemins;
using common::EtatFenetre;
using common::EtatModesLignes;
using common::ExecuteSansArret;
using common::FenetrePrincipale;

using platform::db::DbError;

namespace {

constexpr ColorNumber kBlanc = 0x00FFFFFF;
// Red is the low byte in this colour order, so 0x80 there gives a dark red.
constexpr ColorNumber kRougeFonce = 0x00000080;
constexpr ColorNumber kGrisLigne = 0x00C0C0C0;

// The format has to fit the mask of LmDate, two digits, two digits and four digits, because
// OuvreNouvelleLigne puts this text straight into that box.
QString aujourdhui() { return services().now().date().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

LgMedic::LgMedic() : Form(QStringLiteral("LgMedic"), QStringLiteral("Ligne médicaments"), 10320, 6360) {
    // Each row binds a member to its control name, caption, left, top, width and height. Some
    // control names carry accents that the member names lack, such as "LmQuantité" for LmQuantite.
    // The last two rows have an extra index because they are control arrays.
    build({
        {lblFamille, "lblFamille", QStringLiteral("Famille de Médicament"), 120, 150, 2100, 255},
        {ListeFamilles, "ListeFamilles", QString(), 2280, 120, 3000, 315},
        {BTN_liste, "BTN_liste", QStringLiteral("Liste"), 5400, 100, 900, 355},
        {lblNom, "lblNom", QStringLiteral("Nom"), 120, 630, 1000, 255},
        {LMnom, "LMnom", QString(), 1200, 570, 5100, 435},
        {lblPosologie, "lblPosologie", QStringLiteral("Posologie"), 120, 1110, 1000, 255},
        {LMposologie, "LMposologie", QString(), 1200, 1080, 5100, 900},
        {lblQuantite, "lblQuantité", QStringLiteral("Quantité"), 120, 2130, 1000, 255},
        {LmQuantite, "LmQuantité", QString(), 1200, 2100, 700, 315},
        {lblConditionnement, "lblConditionnement", QStringLiteral("Conditionnement"), 2040, 2130, 1440, 255},
        {LmConditionnement, "LmConditionnement", QString(), 3540, 2100, 2760, 315},
        {lblContenance, "lblContenance", QStringLiteral("Contenance"), 120, 2550, 1000, 255},
        {LmContenance, "LmContenance", QString(), 1200, 2520, 2280, 315},
        {lblCodePraticien, "lblCodePraticien", QStringLiteral("Code Praticien"), 120, 2970, 1300, 255},
        {lmcp, "lmcp", QString(), 1440, 2940, 500, 315},
        {lblDate, "lblDate", QStringLiteral("Date"), 2280, 2970, 500, 255},
        {LmDate, "LmDate", QString(), 2820, 2940, 1300, 315},
        {lblContreIndic, "lblContreIndic", QStringLiteral("Liste des Contre Indication"), 120, 3420, 3000, 255},
        {lmcontre_indic, "lmcontre_indic", QString(), 120, 3720, 3060, 315},
        {lmcontre_indic2, "lmcontre_indic2", QString(), 3240, 3720, 3060, 315},
        {lmcontre_indic3, "lmcontre_indic3", QString(), 120, 4080, 3060, 315},
        {lmcontre_indic4, "lmcontre_indic4", QString(), 3240, 4080, 3060, 315},
        {lblIndication, "lblIndication", QStringLiteral("Indication"), 120, 4530, 1500, 255},
        {lmindication, "lmindication", QString(), 120, 4800, 6180, 555},
        {LabelNomPatient, "LabelNomPatient", QString(), 6600, 600, 3600, 555},
        {LabelContreIndic, "LabelContreIndic", QString(), 6600, 1260, 3600, 315},
        {LabelContreIndic2, "LabelContreIndic2", QString(), 6600, 1620, 3600, 315},
        {LabelContreIndic3, "LabelContreIndic3", QString(), 6600, 1980, 3600, 315},
        {LabelContreIndic4, "LabelContreIndic4", QString(), 6600, 2340, 3600, 315},
        {BTN_OK, "BTN_OK", QStringLiteral("OK"), 120, 5640, 1200, 495},
        {BTN_AUTREMEDIC, "BTN_AUTREMEDIC", QStringLiteral("Autre M."), 1440, 5640, 1200, 495},
        {BTN_ordo, "BTN_ordo", QStringLiteral("Ordon."), 2760, 5640, 1200, 495},
        {btn_impordo, "btn_impordo", QStringLiteral("Imp. Ordo."), 4080, 5640, 1200, 495},
        {btn_medic, "btn_medic", QStringLiteral("Médic."), 5400, 5640, 1200, 495},
        {btn_anul, "btn_anul", QStringLiteral("Retour"), 9000, 5640, 1200, 495},
        {cmdOKMedic, "cmdOKMedic", QString(), 0, 0, 100, 100},
        {cmdAutreMedic, "cmdAutreMedic", QStringLiteral("Autre M."), 0, 0, 100, 100},
        {cmdOrdonnances, "cmdOrdonnances", QStringLiteral("Ordon."), 0, 0, 100, 100},
        {cmdImprimer, "cmdImprimer", QStringLiteral("Imp. Ordo."), 0, 0, 100, 100},
        {cmdMedic, "cmdMedic", QStringLiteral("Médic."), 0, 0, 100, 100},
        {cmdRetourHisto, "cmdRetourHisto", QString(), 0, 0, 100, 100},
        {txtNumMedic, "txtNumMedic", QString(), 0, 0, 100, 100},
        {txtNumReglement, "txtNumReglement", QString(), 0, 0, 100, 100},
        {Ligne, "Ligne", 0, QString(), 0, 0, 100, 100},
        {txtQuantite, "txtQuantite", 0, QString(), 0, 0, 100, 100},
    });
    // The table above creates element 0 of the two arrays; loading 1 to 6 brings each to seven.
    for (int i = 1; i <= 6; ++i) {
        Ligne.load(i);
        txtQuantite.load(i);
    }
    // These controls are not for the user: the buttons receive their clicks from the visible ones,
    // and the text boxes hold numbers such as that of the chosen drug.
    for (Control* c :
         std::initializer_list<Control*>{cmdOKMedic, cmdAutreMedic, cmdOrdonnances, cmdImprimer, cmdMedic,
                                         cmdRetourHisto, txtNumMedic, txtNumReglement, Ligne(0), txtQuantite(0)})
        c->setVisible(false);

    ListeFamilles->setStyle(2);
    ListeFamilles->setSorted(true);
    LMnom->setMultiLine(true);
    LMposologie->setMultiLine(true);
    LMposologie->setMaxLength(255);
    LMposologie->setText(QStringLiteral(" "));
    LmQuantite->setMaxLength(4);
    LmQuantite->setAlignment(vbCenter);
    LmConditionnement->setMaxLength(50);
    LmConditionnement->setAlignment(vbCenter);
    LmContenance->setMaxLength(50);
    LmContenance->setAlignment(vbCenter);
    lmcp->setMaxLength(2);
    lmcp->setAlignment(vbCenter);
    // The mask only fixes where digits go, so 99/99/2000 fits it. Whether the date is real is
    // tested by EstDatePrescriptionValide.
    LmDate->setMask(QStringLiteral("##/##/####"));
    LmDate->setPromptChar(QStringLiteral("_"));
    for (Label* l : {lmcontre_indic, lmcontre_indic2, lmcontre_indic3, lmcontre_indic4, lmindication}) {
        l->setBackColor(kBlanc);
        l->setBorderStyle(1);
    }
    LabelNomPatient->setAlignment(vbCenter);
    LabelNomPatient->setFontBold(true);
    for (Label* l : {LabelContreIndic, LabelContreIndic2, LabelContreIndic3, LabelContreIndic4}) {
        l->setForeColor(kRougeFonce);
        l->setFontBold(true);
    }
    // Makes Escape act as the Retour button, which leaves without saving.
    btn_anul->setCancel(true);
    BTN_OK->setToolTipText(QStringLiteral("Valider la ligne"));
    BTN_AUTREMEDIC->setToolTipText(QStringLiteral("Valider et saisir un autre médicament"));
    BTN_ordo->setToolTipText(QStringLiteral("Valider et passer à l'ordonnance du jour"));
    btn_impordo->setToolTipText(QStringLiteral("Imprimer l'ordonnance du jour"));
    btn_medic->setToolTipText(QStringLiteral("Fichier des médicaments"));
    BTN_liste->setToolTipText(QStringLiteral("Liste des médicaments de la famille"));

    // Each click area does what its hidden command button does.
    auto relie = [this](CommandButton* zone, CommandButton* commande, void (LgMedic::*action)()) {
        // The action runs from the hidden button's click alone, so a click on either button takes
        // the same path through ExecuteSansArret. The member pointer is captured by value because
        // the connection outlives this lambda's parameters.
        connect(commande, &Control::click, this, [this, action] { ExecuteSansArret([&] { (this->*action)(); }); });
        // A null zone is accepted and leaves the hidden button with no visible partner.
        if (zone) connect(zone, &Control::click, commande, [commande] { commande->click(); });
    };
    relie(BTN_OK, cmdOKMedic, &LgMedic::cmdOKMedic_Click);
    relie(BTN_AUTREMEDIC, cmdAutreMedic, &LgMedic::cmdAutreMedic_Click);
    relie(BTN_ordo, cmdOrdonnances, &LgMedic::cmdOrdonnances_Click);
    relie(btn_impordo, cmdImprimer, &LgMedic::cmdImprimer_Click);
    relie(btn_anul, cmdRetourHisto, &LgMedic::cmdRetourHisto_Click);
    relie(btn_medic, cmdMedic, &LgMedic::cmdMedic_Click);
    connect(BTN_liste, &Control::click, this, [this] { ExecuteSansArret([this] { OuvreChoixMedicament(); }); });
    connect(ListeFamilles, &Control::click, this, [this] { ExecuteSansArret([this] { ListeFamilles_Click(); }); });
    // This also reacts to text set from code, so LMnom_Change must ignore ordinary values; it acts
    // only on a text that ends with a line break.
    connect(LMnom, &TextBox::change, this, [this] { ExecuteSansArret([this] { LMnom_Change(); }); });
    // Enter in the name box opens the picker on the name typed (the box keeps no line break).
    connect(LMnom, &Control::keyPress, this, [this](int& key) {
        if (key != 13) return;
        // Zeroing the key swallows the Enter, so no line break reaches the box and LMnom_Change
        // does not open the picker a second time.
        key = 0;
        // Copied before the box is emptied below, since the picker needs the typed text.
        const QString prefixe = LMnom->text();
        ExecuteSansArret([&] {
            LMnom->setText(QString());
            OuvreChoixMedicament(prefixe);
        });
    });
    // The returned bool is not used here; the message and the return of focus are the whole
    // effect.
    connect(LmDate, &Control::lostFocus, this, [this] { LmDate_LostFocus(); });
}

void LgMedic::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\ligne_medicament.jpg"));
    // Selecting the default family can raise the list's click, which would open the drug picker
    // while the window is still loading. ListeFamilles_Click does nothing while this flag is set.
    chargement_ = true;
    ListeFamilles->clear();
    ListeFamilles->addItem(ToutesLesFamilles);
    for (const FamilleMedicament& f : LitFamillesMedicament()) ListeFamilles->addItem(f.nom);
    ListeFamilles->setText(ToutesLesFamilles);
    chargement_ = false;
}

void LgMedic::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(kGrisLigne);
}

void LgMedic::onUnload(int& /*cancel*/) {
    // Every closing ends the change mode: the next opening and the next save add a line.
    EtatModesLignes.PrescriptionEnModification = false;
    // Both are forgotten with the window, so a later opening cannot compare against, or take up
    // again, a line from an earlier one.
    ligneLue_.reset();
    derniereEcrite_.reset();
}

// ---------------------------------------------------------------------------------------------
// Openers

void LgMedic::remplitContreIndicationsPatient() {
    // The heading is set before the number is tested, so it appears even when there is no patient
    // number to look up.
    LabelNomPatient->setCaption(QStringLiteral("Contre Indication de ") + common::session().patient.libelle());
    const auto numero = common::NumeroPatientEnCours();
    if (!numero) return;
    // A patient without a row keeps the labels as designed (empty).
    if (const auto c = LitContreIndicationsPatient(numero->valeur())) {
        // These captions are more than display: contreIndicationsPatient reads them back when the
        // line is checked, so leaving them unfilled would disable the warning.
        LabelContreIndic->setCaption((*c)[0]);
        LabelContreIndic2->setCaption((*c)[1]);
        LabelContreIndic3->setCaption((*c)[2]);
        LabelContreIndic4->setCaption((*c)[3]);
    }
}

// Opens the window to add a line. The fields are filled before the modal show, because code after
// it runs only once the window has closed.
void LgMedic::OuvreNouvelleLigne() {
    if (!common::PatientOuvertOuMessage()) return;
    LgMedic& f = form<LgMedic>();
    EtatModesLignes.PrescriptionEnModification = false;
    const QString prat = common::CodePratEnCours();
    // Without a current practitioner the box starts at "01", which the user can change.
    f.lmcp->setText(common::EstVide(prat) ? QStringLiteral("01") : prat);
    f.LmDate->setText(aujourdhui());
    f.remplitContreIndicationsPatient();
    f.show(vbModal);
}

// Opens the window on an existing line. The result says whether the window was shown, not whether
// a change was saved.
bool LgMedic::OuvreLigneModifiee(long long numero) {
    // Read before the form is requested, so a missing row ends in a message and no window.
    const auto l = LitLignePrescription(numero);
    if (!l) {
        EtatModesLignes.PrescriptionEnModification = false;
        services().msgBox(QStringLiteral("Impossible de récupérer la ligne de prescription !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur Modification Prescription"));
        return false;
    }
    LgMedic& f = form<LgMedic>();
    EtatModesLignes.PrescriptionEnModification = true;
    // This copy is the reference the save compares with, so it must stay as read and not follow
    // what the user types.
    f.ligneLue_ = *l;
    f.txtNumReglement->setText(QString::number(numero));
    // Pads the number to two digits, so practitioner 3 shows as "03", the same width as the "01"
    // used for a new line.
    f.lmcp->setText(QStringLiteral("%1").arg(l->praticien, 2, 10, QLatin1Char('0')));
    f.LmDate->setText(common::InverseeVersDate(l->date));
    f.LmQuantite->setText(l->quantite);
    f.LMnom->setText(l->libelle);
    f.LMposologie->setText(common::trimSpaces(l->posologie));
    // The contra-indications of the drug as the drug file has it now; none when it is gone.
    const auto d = LitMedicamentParNom(l->libelle);
    // A drug no longer in the file gives four empty entries, which also clears the labels.
    const ContreIndications ci = d ? d->contreIndications : ContreIndications{};
    f.lmcontre_indic->setCaption(ci[0]);
    f.lmcontre_indic2->setCaption(ci[1]);
    f.lmcontre_indic3->setCaption(ci[2]);
    f.lmcontre_indic4->setCaption(ci[3]);
    // Without a matching drug the number box is left alone; the name and dosage shown still come
    // from the saved line.
    if (d) f.txtNumMedic->setText(QString::number(d->numpoint));
    // The indication, packaging and contents come from the prescription line, not from the drug
    // file, so the window shows what was prescribed even if the drug's entry has changed since.
    f.lmindication->setCaption(common::trimSpaces(l->indication));
    f.LmConditionnement->setText(common::trimSpaces(l->conditionnement));
    f.LmContenance->setText(common::trimSpaces(l->contenance));
    // The patient's contra-indications, so that a drug changed here is checked as a new one is.
    f.remplitContreIndicationsPatient();
    f.show(vbModal);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Choosing the drug

void LgMedic::OuvreChoixMedicament(const QString& prefixe) { form<FNOMMED>().ouvre(*this, prefixe); }

void LgMedic::ListeFamilles_Click() {
    // Ignores the click raised while onLoad fills the list.
    if (chargement_) return;
    OuvreChoixMedicament();
}

void LgMedic::LMnom_Change() {
    const QString t = LMnom->text();
    // Most changes are plain typing and stop here. A break in the middle of the text does not
    // count, only one at the very end.
    if (!t.endsWith(QLatin1Char('\n'))) return;
    // The name typed, without the line break of the Enter key, as typed.
    QString prefixe = t.left(t.size() - 1);
    // Handles both kinds of line end: "Amox\r\n" loses the \n first and then the \r, which leaves
    // "Amox", while "Amox\n" is finished after the first step.
    if (prefixe.endsWith(QLatin1Char('\r'))) prefixe.chop(1);
    // Emptying the box can call this method again, but an empty text does not end with a line
    // break, so the inner call returns at once.
    LMnom->setText(QString());
    OuvreChoixMedicament(prefixe);
}

// Copies a chosen drug into the form. The quantity, date and practitioner are left alone, so
// choosing another drug keeps what was entered there.
void LgMedic::RecoitMedicament(const DonneesMedicament& d) {
    txtNumMedic->setText(QString::number(d.numpoint));
    LMnom->setText(d.nom);
    // A drug without dosage row empties every dosage field: nothing of the previous drug stays.
    LMposologie->setText(d.posologie);
    lmcontre_indic->setCaption(d.contreIndications[0]);
    lmcontre_indic2->setCaption(d.contreIndications[1]);
    lmcontre_indic3->setCaption(d.contreIndications[2]);
    lmcontre_indic4->setCaption(d.contreIndications[3]);
    lmindication->setCaption(d.indication);
    LmConditionnement->setText(d.conditionnement);
    LmContenance->setText(d.contenance);
}

// ---------------------------------------------------------------------------------------------
// Saving

SaisiePrescription LgMedic::saisie() const {
    // The values are matched to the structure by position and are all texts, so two swapped
    // entries would still compile. Packaging and contents come before the posology here, unlike on
    // the screen. Of the drug's four contra-indications, only the first is part of the saved line.
    return {LmDate->text(),
            lmcp->text(),
            LMnom->text(),
            LmQuantite->text(),
            LmConditionnement->text(),
            LmContenance->text(),
            LMposologie->text(),
            lmindication->caption(),
            lmcontre_indic->caption()};
}

ContreIndications LgMedic::contreIndicationsMedicament() const {
    return {lmcontre_indic->caption(), lmcontre_indic2->caption(), lmcontre_indic3->caption(),
            lmcontre_indic4->caption()};
}

ContreIndications LgMedic::contreIndicationsPatient() const {
    return {LabelContreIndic->caption(), LabelContreIndic2->caption(), LabelContreIndic3->caption(),
            LabelContreIndic4->caption()};
}

// Gives the focus back to the date box after an invalid entry, so the user is returned to it when
// trying to move on.
bool LgMedic::LmDate_LostFocus() {
    if (EstDatePrescriptionValide(LmDate->text())) return true;
    services().msgBox(QStringLiteral("Erreur dans la saisie de la Date !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    LmDate->setFocus();
    return false;
}

// Checks the line and saves it if nothing stops it; true means it was saved. Each refusal about a
// field puts the focus on that field. The title parameter serves the contra-indication warning
// alone, so that each button can give its own.
bool LgMedic::valideLigne(const QString& titreAlerte) {
    const SaisiePrescription s = saisie();
    // One error is computed for the whole line, then tested in stages, because the
    // contra-indication question has to fall between the quantity and the date.
    const ErreurLignePrescription erreur = CalculeErreurLigne(s);
    if (erreur == ErreurLignePrescription::Medicament) {
        services().msgBox(QStringLiteral("Vous devez choisir un médicament !"), vbOKOnly | vbExclamation,
                          QStringLiteral("Erreur de saisie"));
        LMnom->setFocus();
        return false;
    }
    if (erreur == ErreurLignePrescription::Praticien) {
        services().msgBox(QStringLiteral("Le code praticien n'est pas valide !"), vbOKOnly | vbExclamation,
                          QStringLiteral("Erreur de saisie"));
        lmcp->setFocus();
        return false;
    }
    if (erreur == ErreurLignePrescription::Quantite) {
        services().msgBox(QStringLiteral("La quantité doit être un nombre (par exemple 2 ou 0,5) !"),
                          vbOKOnly | vbExclamation, QStringLiteral("Erreur de saisie"));
        LmQuantite->setFocus();
        return false;
    }
    // The user is asked only when the drug and the patient share a contra-indication, and a
    // refusal stops the save. This comes before the date test, so a line with a bad date still
    // raises the warning first.
    if (const auto ci = CalculeContreIndicationCommune(contreIndicationsMedicament(), contreIndicationsPatient());
        ci && !ConfirmeMedicamentDeconseille(*ci, QString(), titreAlerte))
        return false;
    if (erreur == ErreurLignePrescription::Date) {
        services().msgBox(QStringLiteral("Vous devez saisir une date valide avant de valider la feuille!"), vbOKOnly,
                          QString());
        LmDate->setFocus();
        return false;
    }
    return EnregistreLignePrescription();
}

// Writes the line as an addition or a rewrite and returns true only if it was written. It reads
// the controls again instead of receiving the values that valideLigne checked.
bool LgMedic::EnregistreLignePrescription() {
    const SaisiePrescription s = saisie();
    // Six digits on a 24-hour clock: 14:05:09 gives "140509".
    const QString heure = services().now().time().toString(QStringLiteral("hhmmss"));
    try {
        const common::NumeroPatient patient = common::NumeroPatientPourEcrire();
        HourglassGuard sablier;
        // Cleared before the write, so a save that fails cannot leave the number of an earlier
        // line for tiensLigneEnregistree to pick up.
        derniereEcrite_.reset();
        if (!EtatModesLignes.PrescriptionEnModification) {
            // The mode stays on adding, so repeated use of "Autre M." creates one new line each
            // time.
            derniereEcrite_ = EnregistreNouvelleLignePrescription(s, patient, heure);
            return true;
        }
        // With no row kept from the opening, nothing is attempted and the case is treated like a
        // line changed elsewhere.
        const bool ecrite = ligneLue_ && EnregistreLignePrescriptionModifiee(*ligneLue_, s, patient, heure);
        // Must come before the reset below, which discards the row that holds the number.
        if (ecrite) derniereEcrite_ = ligneLue_->numero;
        // Change mode ends whether or not the row was written. An exception skips this step, so
        // after a database error the mode and the kept row remain and the user can try the same
        // change again.
        EtatModesLignes.PrescriptionEnModification = false;
        ligneLue_.reset();
        if (ecrite) return true;
    } catch (const DbError& e) {
        setScreenMousePointer(vbDefault);
        // When this returns true the user has already been told that the patient is gone, so the
        // general message is skipped.
        if (common::SignaleSiPatientDisparu(e)) return false;
        services().msgBox(QStringLiteral("La ligne de prescription n'a pas été enregistrée : aucune base n'a été "
                                         "modifiée.\n") +
                              e.description(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return false;
    }
    // The line was removed or changed on another workstation since the window opened: nothing was
    // written; the history shows what the files now hold.
    services().msgBox(QStringLiteral("Cette ligne de prescription a été supprimée ou modifiée sur un autre poste "
                                     "depuis l'ouverture de la fenêtre : rien n'a été enregistré."),
                      vbOKOnly | vbExclamation, QStringLiteral("Attention"));
    // Closes the window itself and then returns false, so the callers stop without unloading it
    // again.
    unload();
    return false;
}

// Empties what belongs to the drug. The hidden drug number goes too, so the previous drug's number
// does not stay behind an empty name.
void LgMedic::videMedicament() {
    for (TextBox* t : {LMposologie, LMnom, LmConditionnement, LmContenance, LmQuantite, txtNumMedic})
        t->setText(QString());
    for (Label* l : {lmcontre_indic, lmcontre_indic2, lmcontre_indic3, lmcontre_indic4, lmindication})
        l->setCaption(QString());
}

void LgMedic::cmdOKMedic_Click() {
    // A refused or failed save leaves the window open with its entries, except when the line was
    // changed elsewhere, where the save has already closed it.
    if (valideLigne(QStringLiteral("MESSAGE ALERTE"))) unload();
}

void LgMedic::cmdAutreMedic_Click() {
    if (!valideLigne(QStringLiteral("Erreur MOLVEX"))) return;
    // The date, the practitioner, the family and the patient's labels stay; the next save adds a line.
    videMedicament();
    LMnom->setFocus();
}

void LgMedic::cmdOrdonnances_Click() {
    // OK first; whatever it did (saved and closed, or stopped), the prescription sheet follows, over
    // this window when it stayed open.
    cmdOKMedic_Click();
    OuvreOrdonnance();
}

void LgMedic::cmdImprimer_Click() {
    // OK's own check, date test and save, then today's prescription; the window closes once printed.
    if (!valideLigne(QStringLiteral("MESSAGE ALERTE"))) return;
    // The print reads the day's lines from the database, not from these fields, so the current
    // line must be saved first or it would be missing from the paper.
    if (ImprimeOrdonnanceDuJour()) {
        unload();
        return;
    }
    // The print failed after the line was saved: the window now holds that line in change mode, so
    // that OK or another print rewrites it instead of adding it again.
    tiensLigneEnregistree();
}

void LgMedic::tiensLigneEnregistree() {
    // No number means that the last save wrote nothing, so there is no line to hold.
    if (!derniereEcrite_) return;
    // The row is read again instead of being rebuilt from the fields, so the next save compares
    // against what the database really holds.
    const auto l = LitLignePrescription(*derniereEcrite_);
    // If the row has gone in the meantime, the window stays in add mode and another save would
    // create a new line.
    if (!l) return;
    ligneLue_ = *l;
    // Set together with ligneLue_: change mode without a kept row would make the next save report
    // the line as changed elsewhere.
    EtatModesLignes.PrescriptionEnModification = true;
    txtNumReglement->setText(QString::number(l->numero));
}

void LgMedic::cmdMedic_Click() { ChoisitMedicamentPour(*this); }

// Leaves without saving. The fields are not checked, so an incomplete line does not keep the
// window open.
void LgMedic::cmdRetourHisto_Click() {
    EtatModesLignes.PrescriptionEnModification = false;
    setScreenMousePointer(vbDefault);
    unload();
}

}  // namespace prescriptions
