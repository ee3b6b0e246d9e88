/*
 * Builds a sheet of nine lines from a patient's listed acts, then totals, validates and prints it.
 * onLoad fixes the patient and practitioner and reads the acts into liste_; a click moves one act
 * from there into lignes_ and the line's controls, after which the totals and the summary are
 * recomputed. The caption of EntXNValidation is the sheet's state, and the click, validation,
 * printing and duplicate code all consult it. The key-letter totals and the number of copies live
 * in EtatDesFeuillesSoins, outside the window, so they are reset around each use.
 */
#include "claims/feuilles/EntExeN.h"

#include "claims/feuilles/Duplfentn.h"
#include "claims/feuilles/EntenteExecutee.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "claims/feuilles/ValidationFeuille.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/LettresCles.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/core/Variant.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

#include <QDate>

#include <algorithm>

using namespace platform::ui;
namespace claims {

using common::EtatPraticien;
using common::ExecuteSansArret;

using platform::Currency;
using platform::Variant;
using platform::db::DbError;

namespace {

// Line i is placed at 1260 + i x 300, so the ninth (i = 8) is at 3660. Its controls are 285 high,
// which leaves 15 between two lines.
constexpr int HautLigneEntente = 300, PremiereLigneEntente = 1260;

struct ColonneEntente {
    int left, width;
};
// The headings and the line controls take their position from the same entries, so a column
// changed here moves both. CMontant has line boxes but no heading.
constexpr ColonneEntente CDateEntente{120, 1200}, CDentEntente{1380, 1200}, CDesignationEntente{2640, 2400}, CRnoEntente{5100, 700}, CAtEntente{5860, 500},
    CAldEntente{6420, 560}, CDepEntente{7040, 1200}, CMontant{8300, 1000};

// The eighth column has width 0 in LargeursListe: it carries the act number out of sight, and
// ListeActes_Click reads it back as column 7. The order of the columns must stay in step with
// CalculeLigneListeEntente.
const QString EnTete = QStringLiteral("^Date |^Acte |^N° Dent |^Code Secu |^Coeff. |>Montant |^Famille|NumLigne");
constexpr int LargeursListe[8] = {1200, 1880, 1100, 1100, 900, 1000, 1000, 0};


// An empty caption means an open sheet. Both words stop it: no act can be added from the list, no
// letter drawn, and printing skips the question and the validation.
bool feuilleArretee(const QString& etat) {
    const QString e = common::trimSpaces(etat);
    return e == QLatin1String("VALIDATION") || e == QLatin1String("DUPLICATA");
}

// A read that failed: what was not done, and the database's words.
void signaleErreurEntente(const QString& quoi, const DbError& e) {
    services().msgBox(quoi + QLatin1Char('\n') + common::TexteErreurBase(e), vbOKOnly | vbExclamation,
                      QStringLiteral("Erreur"));
}

// A complete "dd/mm/yyyy" that names a day of the calendar.
bool estDateEntente(const QString& s) {
    // The length test refuses shortened input; the calendar test refuses "31/02/2024", which has
    // its ten characters but names no day, and the bare mask "__/__/____".
    return s.size() == 10 && QDate::fromString(s, QStringLiteral("dd/MM/yyyy")).isValid();
}

}  // namespace

EntExeN::EntExeN()
    : Form(QStringLiteral("EntExeN"), QStringLiteral("TRAITEMENT BUCCO-DENTAIRE - HONORAIRES"), 11400, 8100) {
    build({{lblRetro, "lblRetro", QStringLiteral("Rétroalvéoaire"), 120, 150, 1300, 255},
           {EntXNRetro, "EntXNRetro", QString(), 1440, 120, 1600, 285},
           {lblPano, "lblPano", QStringLiteral("Panoramique"), 3180, 150, 1100, 255},
           {EntXNPano, "EntXNPano", QString(), 4320, 120, 1600, 285},
           {lblTele, "lblTele", QStringLiteral("Téléradiographique"), 6060, 150, 1600, 255},
           {EntXNTele, "EntXNTele", QString(), 7680, 120, 1300, 285},
           {lblNomPren, "lblNomPren", QStringLiteral("Nom et Prénom du patient"), 120, 540, 2200, 255},
           {EntXNomPren, "EntXNomPren", QString(), 2340, 510, 5400, 285}});
    const char* titres[] = {"Date", "Dent(s)", "Désignation des actes ", "R.N.O", "AT", "ALD", "Dépassement"};
    const ColonneEntente colonnes[] = {CDateEntente, CDentEntente, CDesignationEntente, CRnoEntente, CAtEntente, CAldEntente, CDepEntente};
    for (int c = 0; c < 7; ++c)
        build({{Entete, "Entete", c, QString::fromUtf8(titres[c]), colonnes[c].left, 960, colonnes[c].width, 255}});
    for (int i = 0; i < NbLignes; ++i) {
        const int y = PremiereLigneEntente + i * HautLigneEntente;
        build({{EntXNDate, "EntXNDate", i, QString(), CDateEntente.left, y, CDateEntente.width, 285},
               {EntXNDent, "EntXNDent", i, QString(), CDentEntente.left, y, CDentEntente.width, 285},
               {EntXNDesignation, "EntXNDesignation", i, QString(), CDesignationEntente.left, y, CDesignationEntente.width, 285},
               {EntXNRno, "EntXNRno", i, QString(), CRnoEntente.left + 220, y, 300, 285},
               {EntXNAt, "EntXNAt", i, QString(), CAtEntente.left, y, CAtEntente.width, 285},
               {EntXNALd, "EntXNALd", i, QString(), CAldEntente.left, y, CAldEntente.width, 285},
               {EntXNDep, "EntXNDep", i, QString(), CDepEntente.left, y, CDepEntente.width, 285},
               {txtMontant, "txtMontant", i, QString(), CMontant.left, y, CMontant.width, 285},
               {NumLigne, "NumLigne", i, QString(), 0, y, 300, 285},
               {txtCodeSecu, "txtCodeSecu", i, QString(), 0, y, 300, 285},
               {txtCoeff, "txtCoeff", i, QString(), 0, y, 300, 285}});
        // These boxes are working storage rather than display: validation reads the act numbers
        // from NumLigne, and the summary reads the key letter and coefficient from the other two.
        for (TextBox* t : {NumLigne(i), txtCodeSecu(i), txtCoeff(i)}) t->setVisible(false);
        txtMontant(i)->setLocked(true);
        for (Panel3D* p : {EntXNDate(i), EntXNDent(i), EntXNDesignation(i), EntXNAt(i), EntXNALd(i), EntXNDep(i)}) {
            p->setBevelOuter(1);
            p->setBackColor(0xFFFFFF);
        }
        EntXNDesignation(i)->setAlignment(vbLeftJustify);
    }
    // Everything below the lines is placed from this value, 1260 + 9 x 300 + 120 = 4080, so it
    // follows a change of NbLignes.
    const int yBas = PremiereLigneEntente + NbLignes * HautLigneEntente + 120;
    build({{lblTotCoeff, "lblTotCoeff", QStringLiteral("TOTAL COEFFICIENTS"), 120, yBas + 30, 1900, 255},
           {EntXTotCoeff, "EntXTotCoeff", QString(), 2040, yBas, 6200, 285},
           {TotalLettresEuro, "TotalLettresEuro", QString(), 120, yBas + 400, 5600, 285},
           {lblChiffres, "lblChiffres", QStringLiteral("HONORAIRES (en chiffres)"), 5820, yBas + 430, 2200, 255},
           {TotalChiffresEuro, "TotalChiffresEuro", QString(), 8060, yBas + 400, 1000, 285},
           {LblEuro, "LblEuro", QStringLiteral(" €"), 9080, yBas + 430, 300, 255},
           {EntXNTotlettres, "EntXNTotlettres", QString(), 120, yBas + 760, 5600, 285},
           {EntXNTotFrancs, "EntXNTotFrancs", QString(), 8060, yBas + 760, 1000, 285},
           {LblFranc, "LblFranc", QStringLiteral(" F"), 9080, yBas + 790, 300, 255},
           {lblDatePaie, "lblDatePaie", QStringLiteral("Date de Paiement"), 120, yBas + 1170, 1500, 255},
           {EntXNDatePaie, "EntXNDatePaie", QString(), 1680, yBas + 1140, 1300, 285},
           {FeuilleImprimee, "FeuilleImprimée", QStringLiteral("Uniquement les Actes"), 3240, yBas + 1170, 2400, 255},
           {EntXNValidation, "EntXNValidation", QString(), 5820, yBas + 1110, 3240, 345},
           {ListeActes, "ListeActes", QString(), 120, yBas + 1620, 9400, 2280},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprime"), 9780, 120, 1440, 495},
           {cmdValiderActe, "cmdValiderActe", QStringLiteral("Validation"), 9780, 720, 1440, 495},
           {cmdDuplicata, "cmdDuplicata", QStringLiteral("Duplicata"), 9780, 1320, 1440, 495},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 9780, yBas + 3400, 1440, 495}});
    setBackColor(0xC0FFC0);
    for (Panel3D* p : {EntXNRetro, EntXNPano, EntXNTele, EntXNomPren, EntXTotCoeff, TotalLettresEuro, TotalChiffresEuro,
                       EntXNTotlettres, EntXNTotFrancs, EntXNValidation}) {
        p->setBevelOuter(1);
        p->setAlignment(vbLeftJustify);
    }
    for (Panel3D* p : {TotalChiffresEuro, EntXNTotFrancs}) p->setAlignment(vbRightJustify);
    EntXNValidation->setAlignment(vbCenter);
    EntXNValidation->setFontBold(true);
    EntXNDatePaie->setMask(QStringLiteral("##/##/####"));
    EntXNDatePaie->setPromptChar(QStringLiteral("_"));
    FeuilleImprimee->setToolTipText(QStringLiteral("N'imprime pas les autres données (N° Radio,Nom Patient,...)"));
    ListeActes->setFixedCols(0);
    ListeActes->setSelectionMode(flexSelectionByRow);
    cmdAnnuler->setCancel(true);

    connect(ListeActes, &Control::click, this, [this] { ExecuteSansArret([this] { ListeActes_Click(); }); });
    // A click switches the mark between "O" and empty, and FeuilleAImprimer prints the caption as
    // it stands. The ALD mark works the same way.
    EntXNAt.on(&Control::click, this, [this](int i) {
        EntXNAt(i)->setCaption(EntXNAt(i)->caption().isEmpty() ? QStringLiteral("O") : QString());
    });
    EntXNALd.on(&Control::click, this, [this](int i) {
        EntXNALd(i)->setCaption(EntXNALd(i)->caption().isEmpty() ? QStringLiteral("O") : QString());
    });
    connect(EntXNDatePaie, &Control::lostFocus, this, &EntExeN::EntXNDatePaie_LostFocus);
    connect(cmdValiderActe, &Control::click, this, [this] { ExecuteSansArret([this] { cmdValiderActe_Click(); }); });
    connect(cmdImprimer, &Control::click, this, [this] { ExecuteSansArret([this] { cmdImprimer_Click(); }); });
    connect(cmdDuplicata, &Control::click, this, [this] { cmdDuplicata_Click(); });
    // The state caption is emptied before the window goes, so no "VALIDATION" or "DUPLICATA" is
    // left in it.
    connect(cmdAnnuler, &Control::click, this, [this] {
        ListeActes->clear();
        EntXNValidation->setCaption(QString());
        unload();
    });
}

// The patient and practitioner have to be set before the list is filled, because
// RemplitListeActesEntente queries with them. A failure to read the practitioner's radio numbers
// is reported and the sheet opens with those boxes blank.
void EntExeN::onLoad() {
    HourglassGuard sablier;
    const common::PatientCourant& p = common::session().patient;
    patient_ = p.numero();
    // A code that does not read as a number becomes 0; FeuilleAImprimer then falls back on the
    // code of the practitioner current at printing time.
    praticien_ = Variant(common::CodePratEnCours()).tryLong().value_or(0);
    EntXNomPren->setCaption(common::trimSpaces(p.nom()) + QStringLiteral("  ") + common::trimSpaces(p.prenom()));
    try {
        if (const auto radios = LitRadiosPraticien(praticien_)) {
            EntXNRetro->setCaption(common::trimSpaces((*radios)[0]));
            EntXNPano->setCaption(common::trimSpaces((*radios)[1]));
        }
    } catch (const DbError& e) {
        signaleErreurEntente(QStringLiteral("Le praticien n'a pas pu être lu."), e);
    }
    EntXNDatePaie->setText(services().now().toString(QStringLiteral("dd/MM/yyyy")));
    RemplitListeActesEntente();
}

void EntExeN::onActivate() {
    VideTotauxCoefficientsEntente(EtatDesFeuillesSoins.TotauxCoefficientsEntente);
    LblFranc->setCaption(QStringLiteral("F"));
}

void EntExeN::onUnload(int&) {
    // The duplicate window has no sheet left to fill.
    if (forms().isLoaded<Duplfentn>()) form<Duplfentn>().unload();
}

// The date caption alone decides: remplitLigne sets it and videLignes clears it. Totals and
// summary pass over a line whose date is blank.
bool EntExeN::LigneLibre(int i) const { return common::EstVide(EntXNDate(i)->caption()); }

void EntExeN::RemplitListeActesEntente() {
    // The grid starts with a heading and one blank row, and acts are appended after it. With three
    // acts there are five rows until the blank one is removed, leaving four; with no act the blank
    // row stays under the heading.
    ListeActes->setRows(2);
    ListeActes->clear();
    ListeActes->setFormatString(EnTete);
    for (int c = 0; c < 8; ++c) ListeActes->setColWidth(c, LargeursListe[c]);
    // Emptied before the read, so a failure leaves an empty list instead of acts from an earlier
    // filling.
    liste_.clear();
    try {
        liste_ = LitActesEntente(patientFeuille(), praticien_, EtatPraticien.PratSalarie);
    } catch (const DbError& e) {
        signaleErreurEntente(QStringLiteral("Les actes de la feuille d'entente n'ont pas pu être lus."), e);
    }
    for (const ActeEntente& a : liste_) ListeActes->addItem(CalculeLigneListeEntente(a));
    if (ListeActes->rows() > 2) ListeActes->removeItem(1);
    ListeActes->setRow(1);
    // Nothing is on offer for validation or printing until an act has been clicked;
    // ListeActes_Click turns both buttons on.
    cmdValiderActe->setEnabled(false);
    cmdImprimer->setEnabled(false);
}

// Writes the act in three places that must agree: the visible captions, the hidden boxes used by
// validation and summary, and lignes_, from which the total is added up. The over-tariff mark is
// left to the callers, who have read the tariff.
void EntExeN::remplitLigne(int i, const ActeEntente& a) {
    EntXNDate(i)->setCaption(a.date);
    EntXNDent(i)->setCaption(a.dent);
    EntXNDesignation(i)->setCaption(a.codeSecu + a.coefficient);
    txtCodeSecu(i)->setText(a.codeSecu);
    txtCoeff(i)->setText(a.coefficient);
    // This box is display only. When MontantEntente yields nothing for the text it shows "0",
    // while the total uses the act's montantEuros.
    txtMontant(i)->setText(MontantEntente(a.montant) ? a.montant : QStringLiteral("0"));
    NumLigne(i)->setText(QString::number(a.numActe));
    lignes_[std::size_t(i)] = a;
}

void EntExeN::ListeActes_Click() {
    // A validated or duplicated sheet takes no other act.
    if (feuilleArretee(EntXNValidation->caption())) return;
    const int r = ListeActes->row();
    if (r < ListeActes->fixedRows() || r >= ListeActes->rows()) return;
    // The blank row that stands in an empty list has no date, so a click on it ends here.
    if (ListeActes->textMatrix(r, 0).isEmpty()) return;
    // Stays -1 when all nine lines are taken; the act then remains in the list and nothing on the
    // sheet changes.
    int n = -1;
    for (int i = 0; i < NbLignes && n < 0; ++i)
        if (LigneLibre(i)) n = i;
    // The act of the row, as the list read it.
    const auto numero = Variant(ListeActes->textMatrix(r, 7)).tryLong();
    const auto acte = std::find_if(liste_.begin(), liste_.end(),
                                   [&](const ActeEntente& a) { return numero && a.numActe == *numero; });
    if (n >= 0 && acte != liste_.end()) {
        // The tariff is read before anything is moved: should this throw, the act is still in the
        // list and the line still free. A missing tariff only brings a warning, and the act is
        // moved all the same.
        const common::ValeurLettreCle tarif = common::LitValeurLettreCle(acte->codeSecu);
        if (tarif.sansTarif())
            services().msgBox(CalculeMessageSansTarif({acte->codeSecu}), vbOKOnly | vbExclamation,
                              QStringLiteral("Attention"));
        remplitLigne(n, *acte);
        EntXNDep(n)->setCaption(CalculeDepassement(*acte, tarif.valeur) ? QStringLiteral("ED") : QString());
        recalculeTotaux();
        // The erase invalidates acte, so it has to follow the copy into the line and the computing
        // of the mark.
        liste_.erase(acte);
        // When the clicked act is the last one, a blank row is added first so that the grid keeps
        // one row under its heading: with one heading row, 2 rows become 3, then 2 again.
        if (ListeActes->rows() == ListeActes->fixedRows() + 1) ListeActes->addItem(QString());
        ListeActes->removeItem(r);
    }
    cmdValiderActe->setEnabled(true);
    cmdImprimer->setEnabled(true);
    recalculeResume();
}

// The figures, francs and both wordings derive from one Currency sum, which total_ keeps for
// printing. Once this has run total_ holds a value, zero when no line is filled.
void EntExeN::recalculeTotaux() {
    Currency total;
    for (int i = 0; i < NbLignes; ++i)
        if (!LigneLibre(i) && lignes_[std::size_t(i)]) total += lignes_[std::size_t(i)]->montantEuros;
    total_ = total;
    TotalChiffresEuro->setCaption(FormateMontantFeuille(total));
    EntXNTotFrancs->setCaption(common::TexteFrancs(total));
    EntXNTotlettres->setCaption(TotalEnLettresFrancs(total));
    TotalLettresEuro->setCaption(TotalEnLettresEuros(total));
}

// Each call adds all the filled lines again, so the table must be empty first; otherwise the first
// act would be counted a second time when the second one joins the sheet.
void EntExeN::recalculeResume() {
    // The table is rebuilt from the lines: the activation that emptied it drops no act.
    VideTotauxCoefficientsEntente(EtatDesFeuillesSoins.TotauxCoefficientsEntente);
    for (int i = 0; i < NbLignes; ++i)
        if (!LigneLibre(i))
            AjouteTotalLettreCleEntente(EtatDesFeuillesSoins.TotauxCoefficientsEntente, txtCodeSecu(i)->text(),
                                        txtCoeff(i)->text());
    EntXTotCoeff->setCaption(CalculeResumeEntente(EtatDesFeuillesSoins.TotauxCoefficientsEntente));
}

void EntExeN::EntXNDatePaie_LostFocus() {
    const QString t = EntXNDatePaie->text();
    // The payment date may be left out. This text combines the mask and the prompt character set
    // in the constructor, so the three must change together.
    if (common::trimSpaces(t) == QLatin1String("__/__/____")) return;
    if (estDateEntente(t)) {
        EntXNDatePaie->setText(common::NormaliseDate(t));
        return;
    }
    services().msgBox(QStringLiteral("Erreur dans la saisie de la date !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    EntXNDatePaie->setFocus();
}

void EntExeN::cmdValiderActe_Click() {
    // A sheet validated once (or refilled by the duplicate) draws no other letter; nor does a sheet
    // whose lines were emptied by the duplicate.
    if (feuilleArretee(EntXNValidation->caption()) || !cmdValiderActe->enabled()) return;
    // Free lines have an empty NumLigne and are skipped, so a sheet with three acts passes three
    // numbers.
    std::vector<long long> actes;
    for (int i = 0; i < NbLignes; ++i) {
        if (NumLigne(i)->text().isEmpty()) continue;
        if (const auto k = Variant(NumLigne(i)->text()).tryLong()) actes.push_back(*k);
    }
    // On a false return the caption and the buttons stay as they are, so the sheet remains open
    // and can be validated again.
    if (!ValideFeuilleEtSignale(QStringLiteral("feuille d'entente"), patient_, actes)) return;
    // cmdImprimer_Click compares this exact caption to learn whether the validation succeeded, as
    // this method returns nothing.
    EntXNValidation->setCaption(QStringLiteral("VALIDATION"));
    cmdValiderActe->setEnabled(false);
    // No act can join the sheet once its acts carry the letter.
    ListeActes->setEnabled(false);
}

// The copies are printed first and the letter is drawn afterwards. Whether to validate is settled
// once at the start, since the caption changes on the way. Any answer but Yes closes the window
// with nothing printed or validated.
void EntExeN::cmdImprimer_Click() {
    const bool aValider = !feuilleArretee(EntXNValidation->caption());
    if (aValider && services().msgBox(QStringLiteral("Ok pour valider la feuille d'entente préalable avant son "
                                                     "impression!"),
                                      vbYesNo | vbQuestion, QStringLiteral("Molvex")) != vbYes) {
        unload();
        return;
    }
    if (!common::PatientPresentOuMessage(patient_)) return;
    LitNombreCopies();
    // A copy that could not be printed (its message said why, and where it is kept) stops the others.
    int imprimees = 0;
    // LitNombreCopies leaves the number in the shared state and the loop counts it down. If three
    // copies are asked for and the second fails, imprimees is 1 and the sheet is still validated
    // below.
    while (EtatDesFeuillesSoins.Impression.NombreCopies > 0) {
        EntenteExecuteeImprimee f = FeuilleAImprimer();
        // Marks the first copy of a sheet not yet validated: three copies give true, false, false.
        // A validated or duplicated sheet gives false throughout.
        f.avantValidation = aValider && imprimees == 0;
        if (!ImprimeEntenteExecutee(f)) break;
        ++imprimees;
        --EtatDesFeuillesSoins.Impression.NombreCopies;
    }
    // A failed copy leaves the loop with a number above zero, which would otherwise stay in the
    // shared state.
    EtatDesFeuillesSoins.Impression.NombreCopies = 0;
    // Validated once printed: a sheet the printer refused stays open, its acts without a letter; so does
    // one whose validation failed (its message said why).
    if (imprimees == 0) return;
    if (aValider) {
        cmdValiderActe_Click();
        // After a failed validation the window stays open with its acts, so the user can try
        // again.
        if (EntXNValidation->caption() != QLatin1String("VALIDATION")) return;
    }
    unload();
}

EntenteExecuteeImprimee EntExeN::FeuilleAImprimer() const {
    EntenteExecuteeImprimee f;
    // The sheet's practitioner: the one of the window's opening.
    f.praticien = praticien_ > 0
                      ? QStringLiteral("%1").arg(praticien_, 2, 10, QLatin1Char('0'))
                      : common::CodePratEnCours();
    f.nomPrenom = EntXNomPren->caption();
    // All nine lines are passed, blank ones included, so an act keeps its position on the printed
    // sheet.
    for (int i = 0; i < NbLignes; ++i) {
        LigneEntenteImprimee l;
        l.date = EntXNDate(i)->caption();
        l.dent = EntXNDent(i)->caption();
        l.designation = EntXNDesignation(i)->caption();
        l.rno = EntXNRno(i)->value() == 1;
        l.at = EntXNAt(i)->caption();
        l.ald = EntXNALd(i)->caption();
        l.depassement = EntXNDep(i)->caption();
        f.lignes.push_back(l);
    }
    f.totalCoefficients = EntXTotCoeff->caption();
    f.total = total_;
    // The untouched mask (a duplicate's) holds no date.
    if (!common::trimSpaces(EntXNDatePaie->clipText()).isEmpty())
        f.datePaie = common::trimSpaces(EntXNDatePaie->text());
    f.actesSeuls = FeuilleImprimee->value() == 1;
    return f;
}

void EntExeN::cmdDuplicata_Click() {
    VideTotauxCoefficientsEntente(EtatDesFeuillesSoins.TotauxCoefficientsEntente);
    Duplfentn& d = form<Duplfentn>();
    // Being modeless, it lets the sheet be closed while the letter is awaited; hence the unload in
    // onUnload and the isLoaded test in Duplfentn::btn_ok_Click.
    d.show(vbModeless);
}

// Returns the lines to the free state, including the hidden boxes and lignes_. The totals, the
// summary and the date are not touched here, so the caller must deal with them.
void EntExeN::videLignes() {
    for (int i = 0; i < NbLignes; ++i) {
        for (Panel3D* p : {EntXNDate(i), EntXNDent(i), EntXNDesignation(i), EntXNAt(i), EntXNALd(i), EntXNDep(i)})
            p->setCaption(QString());
        EntXNRno(i)->setValue(0);
        for (TextBox* t : {txtMontant(i), NumLigne(i), txtCodeSecu(i), txtCoeff(i)}) t->setText(QString());
        lignes_[std::size_t(i)].reset();
    }
}

// Empties the sheet first and fills it afterwards, so an empty letter, an unknown letter or a
// failed read all end with blank lines and the state caption unchanged. Only a completed read
// reaches "DUPLICATA".
void EntExeN::RemplitDuplicata(const QString& lettre) {
    // The lines go with their act numbers: nothing that is no longer shown can be stamped.
    videLignes();
    EntXNDatePaie->setText(QString());
    for (Panel3D* p : {EntXNTotFrancs, EntXTotCoeff, TotalChiffresEuro, TotalLettresEuro, EntXNTotlettres})
        p->setCaption(QString());
    total_.reset();
    cmdValiderActe->setEnabled(false);
    // On an open sheet a click in the list turns the button on again. On a stopped one the list is
    // disabled and could not do so, so the button keeps its state.
    if (!feuilleArretee(EntXNValidation->caption())) cmdImprimer->setEnabled(false);
    VideTotauxCoefficientsEntente(EtatDesFeuillesSoins.TotauxCoefficientsEntente);
    if (lettre.isEmpty()) return;
    CollecteDuplicataEntente c;
    QStringList sansTarif;
    try {
        c = LitActesDuplicataEntente(patientFeuille(), praticien_, lettre);
        if (!c.trouve) {
            services().msgBox(QStringLiteral("Il n'y a pas d'acte pour cette lettre !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action Impossible"));
            return;
        }
        // Nine lines at most are filled: with eleven acts, k runs from 0 to 8 and the last two are
        // not shown.
        for (std::size_t k = 0; k < c.actes.size() && k < std::size_t(NbLignes); ++k) {
            const ActeEntente& a = c.actes[k];
            const int i = int(k);
            remplitLigne(i, a);
            const common::ValeurLettreCle tarif = common::LitValeurLettreCle(a.codeSecu);
            // The codes are gathered so that one message after the loop names them together,
            // instead of one interruption per act.
            if (tarif.sansTarif()) sansTarif << a.codeSecu;
            EntXNDep(i)->setCaption(CalculeDepassement(a, tarif.valeur) ? QStringLiteral("ED") : QString());
        }
    } catch (const DbError& e) {
        // The failure may come from a tariff read after some lines were filled, so they are
        // emptied again. The totals need no undoing, as they are computed only after the loop.
        videLignes();
        signaleErreurEntente(QStringLiteral("Les actes de la feuille n'ont pas pu être lus."), e);
        return;
    }
    if (!sansTarif.isEmpty())
        services().msgBox(CalculeMessageSansTarif(sansTarif), vbOKOnly | vbExclamation, QStringLiteral("Attention"));
    // A letter can be found with no act to show; the total captions then stay blank and total_
    // stays empty, instead of showing zero.
    if (!c.actes.empty()) recalculeTotaux();
    recalculeResume();
    // From here feuilleArretee holds, so these acts cannot draw a second letter, and printing goes
    // straight to the copies.
    EntXNValidation->setCaption(QStringLiteral("DUPLICATA"));
    ListeActes->setEnabled(false);
    cmdValiderActe->setEnabled(false);
    cmdImprimer->setEnabled(true);
}

}  // namespace claims
