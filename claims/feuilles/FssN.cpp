/*
 * Runs the care sheet window: it gathers the current patient's acts into a grid, totals them, and
 * prints and validates the sheet. Collecte (new sheet) and RemplitDuplicata (sheet found again by
 * its letter) both clear the grid, fix the patient and practitioner, read the acts and pass them
 * to RemplitFeuille. Clicking a designation takes its line out or puts it back and moves the
 * totals. Two pieces of state live in the controls themselves: a line's colours say whether it is
 * taken out, and the caption of SSNValidation says whether the sheet is new, validated or a
 * duplicate.
 */
#include "claims/feuilles/FssN.h"

#include "claims/feuilles/DuplFssN.h"
#include "claims/feuilles/EntExeN.h"
#include "claims/feuilles/FentN.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/FrecT.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "claims/feuilles/ValidationFeuille.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/core/Variant.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

using namespace platform::ui;
namespace claims {

using common::EstVide;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::ExecuteSansArret;
using common::FenetrePrincipale;

using platform::Currency;
using platform::Variant;
using platform::db::DbError;

namespace {

// These are more than decoration: white text on Marine is how a line is recorded as taken out, and
// LigneMarquee and cmdValiderActe_Click test for these very values.
constexpr ColorNumber Blanc = 0xFFFFFF, Noir = 0x0, Marine = 0x800000;
constexpr int HautLigne = 240, PremiereLigne = 1200;

// Line columns: left and width in twips.
struct Colonne {
    int left, width;
};
// Each column starts 20 twips after the end of the one before: CDate ends at 120 + 1100 = 1220 and
// CDent starts at 1240. The last one ends at 9220, short of the buttons at 9420. Widening a column
// means shifting those to its right.
constexpr Colonne CDate{120, 1100}, CDent{1240, 1000}, CDesignation{2260, 3500}, CPrat{5780, 800}, CRno{6600, 560},
    CAt{7180, 420}, CAld{7620, 480}, COrdo{8120, 520}, CDep{8660, 560};


// A text that does not read as a number gives an empty amount instead of an error, so it leaves a
// total unchanged.
Currency montantFeuille(const QString& s) {
    const auto v = Variant(common::trimSpaces(s)).tryDouble();
    return v ? Currency::fromDouble(*v) : Currency();
}

// A read that failed: what was not done, and the database's words.
void signaleErreur(const QString& quoi, const DbError& e) {
    services().msgBox(quoi + QLatin1Char('\n') + common::TexteErreurBase(e), vbOKOnly | vbExclamation,
                      QStringLiteral("Erreur"));
}

// The current patient's name and first name, each trimmed, with that separator between them.
QString NomPrenomPatient(const QString& separateur) {
    const common::PatientCourant& p = common::session().patient;
    return common::trimSpaces(p.nom()) + separateur + common::trimSpaces(p.prenom());
}

}  // namespace

// The controls are made from top to bottom: the header fields, the grid of NbLignes lines, then
// the totals and buttons. The signals are connected last, when the controls they use exist.
FssN::FssN() : Form(QStringLiteral("FssN"), QStringLiteral("TRAITEMENT BUCCO-DENTAIRE - HONORAIRES"), 11000, 8300) {
    build({{lblRetro, "lblRetro", QStringLiteral("Rétroalvéoaire"), 120, 150, 1300, 255},
           {SSNRetro, "SSNRetro", QString(), 1440, 120, 1600, 285},
           {lblPano, "lblPano", QStringLiteral("Panoramique"), 3180, 150, 1100, 255},
           {SSNPano, "SSNPano", QString(), 4320, 120, 1600, 285},
           {lblTele, "lblTele", QStringLiteral("Téléradiographique"), 6060, 150, 1600, 255},
           {SSNTele, "SSNTele", QString(), 7680, 120, 1300, 285},
           {lblNomPren, "lblNomPren", QStringLiteral("Nom et Prénom du patient"), 120, 540, 2200, 255},
           {SSNomPren, "SSNomPren", QString(), 2340, 510, 5400, 285}});
    // Titles and columns are matched by position, and the loop below counts to 9 by hand: a new
    // column needs an entry in both arrays and a new bound. The titles go through fromUtf8 because
    // of the accented letters.
    const char* titres[] = {"Date",  "Dent(s)", "Désignation des actes ", "Praticien", "R.N.O", "AT", "ALD",
                            "Ordo.", "Dep."};
    const Colonne colonnes[] = {CDate, CDent, CDesignation, CPrat, CRno, CAt, CAld, COrdo, CDep};
    for (int c = 0; c < 9; ++c)
        build({{Entete, "Entete", c, QString::fromUtf8(titres[c]), colonnes[c].left, 930, colonnes[c].width, 255}});
    for (int i = 0; i < NbLignes; ++i) {
        const int y = PremiereLigne + i * HautLigne;
        // The first four boxes are hidden below, so they share the place at left 0. They carry
        // what the program needs about the act on the line: its number, family, amount and
        // coefficient.
        build({{txtNumLigneActe, "txtNumLigneActe", i, QString(), 0, y, 300, 240},
               {txtTypeActe, "txtTypeActe", i, QString(), 0, y, 300, 240},
               {txtMontantLigne, "txtMontantLigne", i, QString(), 0, y, 300, 240},
               {txtCoeff, "txtCoeff", i, QString(), 0, y, 300, 240},
               {SSNDate, "SSNDate", i, QString(), CDate.left, y, CDate.width, HautLigne},
               {SSNDent, "SSNDent", i, QString(), CDent.left, y, CDent.width, HautLigne},
               {SSNDesignation, "SSNDesignation", i, QString(), CDesignation.left, y, CDesignation.width, HautLigne},
               {CodeP, "CodeP", i, QString(), CPrat.left, y, CPrat.width, HautLigne},
               {SSNRno, "SSNRno", i, QString(), CRno.left + 160, y, 300, HautLigne},
               {SSNAt, "SSNAt", i, QString(), CAt.left, y, CAt.width, HautLigne},
               {SSNALd, "SSNALd", i, QString(), CAld.left, y, CAld.width, HautLigne},
               {SSNordonnance, "SSNordonnance", i, QString(), COrdo.left, y, COrdo.width, HautLigne},
               {SSNDep, "SSNDep", i, QString(), CDep.left, y, CDep.width, HautLigne}});
        // Hidden yet essential: an empty txtNumLigneActe is how the click and validation code
        // recognises a line without an act.
        for (TextBox* t : {txtNumLigneActe(i), txtTypeActe(i), txtMontantLigne(i), txtCoeff(i)}) t->setVisible(false);
        for (Panel3D* p :
             {SSNDate(i), SSNDent(i), SSNDesignation(i), CodeP(i), SSNAt(i), SSNALd(i), SSNordonnance(i)}) {
            p->setBevelOuter(1);
            p->setForeColor(Noir);
            p->setBackColor(Blanc);
        }
        SSNDesignation(i)->setAlignment(vbLeftJustify);
        SSNDesignation(i)->setFontName(QStringLiteral("Courier New"));
    }
    // The lower block follows the grid, while the form's height stays at 8300. With 20 lines, for
    // instance, yBas is 1200 + 4800 + 120 = 6120 and the lowest row ends at 6120 + 1560 + 255 =
    // 7935. Check this sum before raising NbLignes.
    const int yBas = PremiereLigne + NbLignes * HautLigne + 120;
    build({{lblTotCoeff, "lblTotCoeff", QStringLiteral("TOTAL COEFFICIENTS"), 120, yBas + 30, 1900, 255},
           {SSTotCoeff, "SSTotCoeff", QString(), 2040, yBas, 6600, 285},
           {TotalLettresEuro, "TotalLettresEuro", QString(), 120, yBas + 400, 5600, 285},
           {lblChiffres, "lblChiffres", QStringLiteral("HONORAIRES (en chiffres)"), 5820, yBas + 430, 2400, 255},
           {TotalChiffresEuro, "TotalChiffresEuro", QString(), 8280, yBas + 400, 900, 285},
           {LblEuro, "LblEuro", QStringLiteral(" €"), 9200, yBas + 430, 300, 255},
           {SSnTotlettres, "SSnTotlettres", QString(), 120, yBas + 760, 5600, 285},
           {SSNTotFrancs, "SSNTotFrancs", QString(), 8280, yBas + 760, 900, 285},
           {LblFranc, "LblFranc", QStringLiteral("F"), 9200, yBas + 790, 300, 255},
           {lblDatePaie, "lblDatePaie", QStringLiteral("Date de Paiement"), 120, yBas + 1170, 1500, 255},
           {SSNDatePaie, "SSNDatePaie", QString(), 1680, yBas + 1140, 1300, 285},
           {cmdParametreImpression, "cmdParametreImpression", QStringLiteral("Paramètres Imprimante"), 3240,
            yBas + 1110, 3000, 345},
           {SSNValidation, "SSNValidation", QString(), 6480, yBas + 1110, 2700, 345},
           {FeuilleImprimee, "FeuilleImprimée", QStringLiteral("Uniquement les Actes"), 120, yBas + 1560, 2600, 255},
           {Monaco, "Monaco", QStringLiteral("Feuille de soins Monégasque"), 2880, yBas + 1560, 3000, 255},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprime"), 9420, 120, 1440, 495},
           {cmdImpRecto, "cmdImpRecto", QStringLiteral("Imp Recto"), 9420, 720, 1440, 495},
           {cmdValiderActe, "cmdValiderActe", QStringLiteral("Validation"), 9420, 1320, 1440, 495},
           {cmdDuplicata, "cmdDuplicata", QStringLiteral("Duplicata"), 9420, 1920, 1440, 495},
           {cmdDemandeEntenteP, "cmdDemandeEntenteP", QStringLiteral("Ent. Pré"), 9420, 2520, 1440, 495},
           {cmdEntenteExe, "cmdEntenteExe", QStringLiteral("Ent (exe)"), 9420, 3120, 1440, 495},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 9420, 5400, 1440, 495}});
    for (Panel3D* p : {SSNRetro, SSNPano, SSNTele, SSNomPren, SSTotCoeff, TotalLettresEuro, TotalChiffresEuro,
                       SSnTotlettres, SSNTotFrancs, SSNValidation}) {
        p->setBevelOuter(1);
        p->setAlignment(vbLeftJustify);
    }
    // Must follow the loop above, which has just set these two to the left with the others.
    for (Panel3D* p : {TotalChiffresEuro, SSNTotFrancs}) p->setAlignment(vbRightJustify);
    SSNValidation->setAlignment(vbCenter);
    SSNValidation->setFontBold(true);
    // With this mask and prompt an empty date reads "__/__/____", the text that
    // SSNDatePaie_LostFocus compares with; change them together.
    SSNDatePaie->setMask(QStringLiteral("##/##/####"));
    SSNDatePaie->setPromptChar(QStringLiteral("_"));
    FeuilleImprimee->setToolTipText(QStringLiteral("N'imprime pas les autres données (N° Radio,Nom Patient,...)"));
    cmdImprimer->setToolTipText(QStringLiteral("Imprimer"));
    cmdImpRecto->setToolTipText(QStringLiteral("Imprimer Recto"));
    cmdDemandeEntenteP->setToolTipText(QStringLiteral("Demande d'entente préalable"));
    cmdEntenteExe->setToolTipText(QStringLiteral("Demande d'entente préalable"));
    // The print settings: the main window's own menu command.
    connect(cmdParametreImpression, &Control::click, this, [] {
        // The main window pointer may be null, in which case the click does nothing.
        if (common::FenetrePrincipale) common::FenetrePrincipale->impressionClick();
    });
    cmdAnnuler->setCancel(true);

    SSNDesignation.on(&Control::click, this, [this](int i) { ExecuteSansArret([&] { SSNDesignation_Click(i); }); });
    // The caption itself is the answer: a click switches it between empty and "O", and
    // FeuilleAImprimer reads it back from there.
    SSNAt.on(&Control::click, this,
             [this](int i) { SSNAt(i)->setCaption(SSNAt(i)->caption().isEmpty() ? QStringLiteral("O") : QString()); });
    SSNALd.on(&Control::click, this, [this](int i) {
        SSNALd(i)->setCaption(SSNALd(i)->caption().isEmpty() ? QStringLiteral("O") : QString());
    });
    // Selects the whole text on entry, so that typing replaces the "ED" set by RemplitFeuille
    // instead of adding to it.
    SSNDep.on(&Control::gotFocus, this, [this](int i) {
        SSNDep(i)->setSelStart(0);
        SSNDep(i)->setSelLength(int(SSNDep(i)->text().size()));
    });
    connect(SSNDatePaie, &Control::lostFocus, this, &FssN::SSNDatePaie_LostFocus);
    connect(cmdAnnuler, &Control::click, this, [this] { unload(); });
    connect(cmdValiderActe, &Control::click, this, [this] { ExecuteSansArret([this] { cmdValiderActe_Click(); }); });
    connect(cmdDemandeEntenteP, &Control::click, this, [this] { cmdDemandeEntenteP_Click(); });
    connect(cmdDuplicata, &Control::click, this, [this] { cmdDuplicata_Click(); });
    connect(cmdEntenteExe, &Control::click, this, [this] { ExecuteSansArret([this] { cmdEntenteExe_Click(); }); });
    connect(cmdImpRecto, &Control::click, this, [this] { ExecuteSansArret([this] { cmdImpRecto_Click(); }); });
    connect(cmdImprimer, &Control::click, this, [this] { ExecuteSansArret([this] { cmdImprimer_Click(); }); });
}

// Empties only the shared table of key letters; the summary shown in SSTotCoeff stays. Printing
// takes its text from that caption, and a click on a line rebuilds the table from the acts.
void FssN::onActivate() {
    VideTotauxLettresCles(EtatDesFeuillesSoins.TotauxLettresCles, true);
    LblFranc->setCaption(QStringLiteral("F"));
}

void FssN::onUnload(int&) {
    // The duplicate window has no sheet left to fill.
    if (forms().isLoaded<DuplFssN>()) form<DuplFssN>().unload();
}

// There is no separate flag: the text colour of the date cell is the record. Painting that cell
// white for another reason would make the line count as taken out.
bool FssN::LigneMarquee(int i) const { return SSNDate(i)->foreColor() == Blanc; }

// The four cells are painted together, so that the text colour tested by LigneMarquee and the
// background tested by cmdValiderActe_Click agree. The AT, ALD and Ordo. cells keep their colours.
void FssN::marque(int i, bool oui) {
    for (Panel3D* p : {SSNDate(i), SSNDent(i), SSNDesignation(i), CodeP(i)}) {
        p->setForeColor(oui ? Blanc : Noir);
        p->setBackColor(oui ? Marine : Blanc);
    }
}

void FssN::InverseMarqueLigne(int i) {
    if (!LigneMarquee(i)) {
        // A line without a date holds nothing to take out. Removing a mark has no such condition.
        if (EstVide(SSNDate(i)->caption())) return;
        marque(i, true);
    } else {
        marque(i, false);
    }
}

// Resets the grid with its hidden fields, marks and amounts, but not the totals or the validation
// state, which the callers handle themselves.
void FssN::videLignes() {
    for (int i = 0; i < NbLignes; ++i) {
        for (TextBox* t : {txtNumLigneActe(i), txtTypeActe(i), txtMontantLigne(i), txtCoeff(i), SSNDep(i)})
            t->setText(QString());
        for (Panel3D* p : {SSNDate(i), SSNDent(i), SSNDesignation(i), CodeP(i), SSNAt(i), SSNALd(i), SSNordonnance(i)})
            p->setCaption(QString());
        SSNRno(i)->setValue(0);
        // Emptying the texts would not undo a mark, since it is held in the colours; the next
        // sheet would start with lines already taken out.
        marque(i, false);
    }
    montantsLignes_.fill(Currency());
}

// Keeps the number beside its four displayed forms, because clicks on lines calculate from total_
// and not from the formatted captions.
void FssN::afficheTotal(Currency total) {
    total_ = total;
    TotalChiffresEuro->setCaption(FormateMontantFeuille(total));
    SSNTotFrancs->setCaption(common::TexteFrancs(total));
    SSnTotlettres->setCaption(TotalEnLettresFrancs(total));
    TotalLettresEuro->setCaption(TotalEnLettresEuros(total));
}

// Without a main window this throws before anything is cleared, so the sheet on display is left
// whole.
void FssN::Collecte() {
    if (!FenetrePrincipale) throw common::Erreurs::VariableObjetNonDefinie();
    // A new collection starts a new sheet: every line, mark and state of the former one goes.
    videLignes();
    // An empty caption means a sheet not yet validated. It is reset together with the button, as
    // cmdValiderActe_Click refuses to work while the former state is still displayed.
    SSNValidation->setCaption(QString());
    cmdValiderActe->setEnabled(true);
    VideTotauxLettresCles(EtatDesFeuillesSoins.TotauxLettresCles);
    SSTotCoeff->setCaption(QString());
    // The sheet belongs to this patient from now on: validation and the check before printing use
    // patient_, even if the main window has moved to someone else.
    patient_ = common::session().patient.numero();
    // A practitioner code that is not a number becomes 0.
    praticien_ = Variant(common::CodePratEnCours()).tryLong().value_or(0);

    // Declared outside the try: after a failed read it is still empty, so the messages below stay
    // silent and RemplitFeuille displays a sheet without acts.
    CollecteFeuilleSoins c;
    try {
        c = LitActesFeuilleSoins(praticien_, EtatPraticien.PratSalarie);
    } catch (const DbError& e) {
        signaleErreur(QStringLiteral("Les actes de la feuille de soins n'ont pas pu être lus."), e);
    }
    for (const QString& code : c.codesInconnus)
        services().msgBox(QStringLiteral("Attention cet Acte : '") + code +
                              QStringLiteral(" n'existe plus dans votre liste des Actes !"),
                          vbOKOnly | vbCritical, QStringLiteral("Attention"));
    if (c.tropDActes)
        services().msgBox(QStringLiteral("Il y a trop d'actes ! Vous devrez faire une autre feuille de sécurité "
                                         "sociale."),
                          vbOKOnly, QStringLiteral("Attention"));
    if (!c.lettresSansTarif.isEmpty())
        services().msgBox(CalculeMessageSansTarif(c.lettresSansTarif), vbOKOnly | vbExclamation,
                          QStringLiteral("Attention"));
    // Told only when no line at all was kept. Acts left aside from a sheet that has other lines
    // are not announced here.
    if (c.lignes.empty() && !c.laissesDeCote.isEmpty())
        services().msgBox(CalculeMessageFeuilleVide(c.laissesDeCote), vbOKOnly | vbExclamation,
                          QStringLiteral("Feuille de soins vide"));
    RemplitFeuille(c.lignes, c.totaux, c.total, services().now().toString(QStringLiteral("dd/MM/yyyy")));
}

// The sheet's lines, totals in figures and words, date, patient and the practitioner's radio codes.
void FssN::RemplitFeuille(const std::vector<LigneFeuilleSoins>& lignes, const TableLettresCles& totaux,
                          Currency total, const QString& datePaie) {
    // Stops at the shorter of the two lengths, so lines beyond NbLignes are not displayed; both
    // callers have by then warned when tropDActes is set. The lines fill the grid from the top
    // without a gap, which later loops count on.
    for (std::size_t k = 0; k < lignes.size() && k < std::size_t(NbLignes); ++k) {
        const int i = int(k);
        const LigneFeuilleSoins& l = lignes[k];
        // The hidden fields hold the sheet's own acts, so that its totals are its own.
        txtTypeActe(i)->setText(l.famille);
        txtMontantLigne(i)->setText(l.montant);
        txtCoeff(i)->setText(l.coefficient);
        SSNDate(i)->setCaption(l.date);
        SSNDent(i)->setCaption(l.dent);
        SSNDesignation(i)->setCaption(l.designation);
        CodeP(i)->setCaption(l.praticien);
        // Once this number is set the line counts as holding an act: clicks and validation find
        // the act again through it.
        txtNumLigneActe(i)->setText(QString::number(l.numLigne));
        SSNordonnance(i)->setCaption(l.ordonnance ? QStringLiteral("O") : QString());
        // Only the positive case is written; otherwise the box keeps the empty text left by
        // videLignes.
        if (l.depassement) SSNDep(i)->setText(QStringLiteral("ED"));
    }
    // Kept as amounts beside the text in txtMontantLigne, because printing takes the value from
    // here without parsing a text again.
    for (std::size_t k = 0; k < lignes.size() && k < std::size_t(NbLignes); ++k)
        montantsLignes_[k] = lignes[k].montantEuros;
    // Has to be in place before the last line of this method, which builds the coefficient summary
    // from the shared table.
    EtatDesFeuillesSoins.TotauxLettresCles = totaux;
    afficheTotal(total);
    SSNDatePaie->setText(datePaie);
    // Two spaces part the names on screen, while the printed sheet uses one (FeuilleAImprimer).
    SSNomPren->setCaption(NomPrenomPatient(QStringLiteral("  ")));
    // This read has its own try so that a failure costs only the radio codes: the acts are already
    // displayed and the summary is still written.
    try {
        if (const auto radios = LitRadiosPraticien(praticien_)) {
            SSNRetro->setCaption((*radios)[0]);
            SSNPano->setCaption((*radios)[1]);
        }
    } catch (const DbError& e) {
        signaleErreur(QStringLiteral("Le praticien n'a pas pu être lu."), e);
    }
    SSTotCoeff->setCaption(CalculeResumeLettresCles(EtatDesFeuillesSoins.TotauxLettresCles));
}

// Moves the total by the clicked act's amount, then recounts the key letters over the lines still
// in. With a total of 100 and a line of 30, the first click gives 70 and the second gives 100
// again.
void FssN::SSNDesignation_Click(int i) {
    // The table is added up again from nothing below; without this the former coefficients would
    // be counted twice.
    VideTotauxLettresCles(EtatDesFeuillesSoins.TotauxLettresCles);
    if (txtNumLigneActe(i)->text().isEmpty()) return;
    if (!LigneMarquee(i) && EstVide(SSNDate(i)->caption())) return;
    InverseMarqueLigne(i);
    const auto numero = Variant(txtNumLigneActe(i)->text()).tryLong();
    const auto ligne = numero ? LitLigneHistoActe(*numero) : std::nullopt;
    if (ligne) {
        const Currency avant = total_.value_or(Currency());
        // The amount is read again from the stored act, not taken from the text on the line.
        const Currency montant = montantFeuille(common::TexteValeur(ligne->montantEuros));
        // The mark has already been switched, so a line marked now has just been taken out and its
        // amount is subtracted.
        const Currency apres = LigneMarquee(i) ? avant - montant : avant + montant;
        total_ = apres;
        // Only the figures are refreshed here. The totals in words are worked out from total_ by
        // FeuilleAImprimer and come back to the screen at printing.
        TotalChiffresEuro->setCaption(FormateMontantFeuille(apres));
        SSNTotFrancs->setCaption(common::TexteFrancs(apres));
        for (int k = 0; k < NbLignes; ++k) {
            if (LigneMarquee(k)) continue;
            // Lines are filled from the top without gaps, so the first one without an act number
            // ends the list.
            if (txtNumLigneActe(k)->text().isEmpty()) break;
            const auto n = Variant(txtNumLigneActe(k)->text()).tryLong();
            const auto l = n ? LitLigneHistoActe(*n) : std::nullopt;
            // An act that can no longer be found adds no coefficient, and the count goes on with
            // the next line.
            if (!l) continue;
            const auto famille = LitFamilleCode(praticien_, common::TexteValeur(l->codeSoin));
            // Acts with an unknown family or one of class 2 stay out of the key letter summary.
            // This concerns the coefficients only: their amounts remain in the total.
            if (!famille || ClasseColonneFamille(*famille) == 2) continue;
            AjouteTotalLettreCle(EtatDesFeuillesSoins.TotauxLettresCles, common::TexteValeur(l->codeSecu),
                                 l->coefficient);
        }
    }
    SSTotCoeff->setCaption(CalculeResumeLettresCles(EtatDesFeuillesSoins.TotauxLettresCles));
}

// Gathers the acts still on the sheet and has them validated for the patient of the collection.
// Called by its own button and by cmdImprimer_Click after a successful print.
void FssN::cmdValiderActe_Click() {
    // A sheet validated once (or refilled by the duplicate) draws no other letter.
    const QString etat = SSNValidation->caption();
    if (etat == QLatin1String("VALIDATION") || etat == QLatin1String("DUPLICATA")) return;
    std::vector<long long> actes;
    for (int i = 0; i < NbLignes; ++i) {
        // A line taken out is left unvalidated. The background tested here is set by marque along
        // with the text colour that LigneMarquee reads.
        if (txtNumLigneActe(i)->text().isEmpty() || SSNDesignation(i)->backColor() == Marine) continue;
        if (const auto n = Variant(txtNumLigneActe(i)->text()).tryLong()) actes.push_back(*n);
    }
    // On failure the caption and the button stay as they were, so the user can try again.
    if (!ValideFeuilleEtSignale(QStringLiteral("feuille de soins"), patient_, actes)) return;
    // This caption is what later calls test: it stops a second validation and lets the sheet be
    // printed again without the question.
    SSNValidation->setCaption(QStringLiteral("VALIDATION"));
    cmdValiderActe->setEnabled(false);
}

// The order matters: agreement, patient check, printing, and validation last. A refusal at one of
// the first two steps leaves the sheet neither printed nor validated.
void FssN::cmdImprimer_Click() {
    const QString etat = SSNValidation->caption();
    // A sheet already validated, or filled as a duplicate, is printed without the question and is
    // not validated afterwards.
    const bool aValider = etat != QLatin1String("DUPLICATA") && etat != QLatin1String("VALIDATION");
    if (aValider && services().msgBox(QStringLiteral("Ok pour valider la feuille SS avant son impression!"),
                                      vbYesNo | vbQuestion, QStringLiteral("Molvex")) != vbYes)
        return;
    // Checks the patient the sheet was collected for, who may differ from the main window's
    // current one.
    if (!common::PatientPresentOuMessage(patient_)) return;
    // The count of the print dialog (never shown) is read; the sheet goes out once.
    LitNombreCopies();
    FeuilleSoinsImprimee feuille = FeuilleAImprimer();
    // Tells the printing function that validation is still to come, which the copied lines and
    // totals do not show.
    feuille.avantValidation = aValider;
    const bool imprimee = Monaco->value() == 1 ? ImprimeFeuilleSoinsMonaco(feuille) : ImprimeFeuilleSoins(feuille);
    // A sheet with a line taken out was prepared: its date and words as printed.
    SSNDatePaie->setText(feuille.datePaie);
    // Brings the words back in step with the figures after clicks on lines, which change the
    // figures alone.
    SSnTotlettres->setCaption(feuille.totalLettresFrancs);
    TotalLettresEuro->setCaption(feuille.totalLettresEuro);
    // Validated once printed: a sheet the printer refused (told why, and where it is kept) stays open,
    // its acts without a letter.
    if (imprimee && aValider) cmdValiderActe_Click();
}

// Copies the window into one value for printing. Each grid line is included, even an empty one, so
// that a position in f.lignes is also the line's number in the grid.
FeuilleSoinsImprimee FssN::FeuilleAImprimer() const {
    FeuilleSoinsImprimee f;
    f.praticien = common::CodePratEnCours();
    for (int i = 0; i < NbLignes; ++i) {
        LigneFeuilleImprimee l;
        l.date = SSNDate(i)->caption();
        l.dent = SSNDent(i)->caption();
        l.designation = SSNDesignation(i)->caption();
        l.at = SSNAt(i)->caption();
        l.ald = SSNALd(i)->caption();
        l.ordonnance = SSNordonnance(i)->caption();
        l.depassement = SSNDep(i)->text();
        l.rno = SSNRno(i)->value() == 1;
        // A line taken out stays in the list with this flag set, and it is left to the printing
        // function to act on it.
        l.barree = LigneMarquee(i);
        l.famille = txtTypeActe(i)->text();
        l.montant = montantsLignes_[std::size_t(i)];
        l.coefficient = txtCoeff(i)->text();
        f.lignes.push_back(l);
    }
    if (FenetrePrincipale) f.nomPatient = NomPrenomPatient(QStringLiteral(" "));
    f.totalCoefficients = SSTotCoeff->caption();
    f.total = total_;
    // Without a total the words stay empty, which differs from a total of zero, written out in
    // words.
    if (total_) {
        f.totalLettresEuro = TotalEnLettresEuros(*total_);
        f.totalLettresFrancs = TotalEnLettresFrancs(*total_);
    }
    f.datePaie = SSNDatePaie->text();
    f.actesSeuls = FeuilleImprimee->value() == 1;
    return f;
}

// The caption comes first, because RemplitEnteteFeuilleSoins chooses the layout by it. The modal
// show comes last, so the page is already filled when the user sees it.
void FssN::cmdImpRecto_Click() {
    FrecT& r = form<FrecT>();
    r.setCaption(QStringLiteral("Feuille de soins"));
    RemplitEnteteFeuilleSoins();
    r.show(vbModal);
}

void FssN::SSNDatePaie_LostFocus() {
    // An untouched mask is not a date, so it is left as it is and not passed to NormaliseDate.
    if (common::trimSpaces(SSNDatePaie->text()) == QLatin1String("__/__/____")) return;
    SSNDatePaie->setText(common::NormaliseDate(SSNDatePaie->text()));
}

// Prepares the agreement request in layers: a kept draft first, then the patient's identity,
// today's date and the last key letter. What comes later overwrites what the draft had in the same
// boxes.
void FssN::cmdDemandeEntenteP_Click() {
    // An orthodontic practice makes an orthodontic agreement request instead.
    if (EtatTypeCabinet.TypeCabinetEnCours == QLatin1String("2")) {
        if (common::FenetrePrincipale) common::FenetrePrincipale->OuvreDemandeEntenteOrtho();
        return;
    }
    EtatDesFeuillesSoins.EntenteImprimee = false;
    FentN& f = form<FentN>();
    // The kept request comes back for the patient it was kept for; another patient drops it.
    if (common::EtatFenetre.SaisieEntenteConservee) {
        if (EtatDesFeuillesSoins.BrouillonEntentePatient == patientFeuille())
            f.restaureBrouillon(EtatDesFeuillesSoins.BrouillonEntente);
        // Cleared whether or not the draft was restored, so a kept request is offered once at
        // most.
        common::EtatFenetre.SaisieEntenteConservee = false;
    }
    f.ouvrePour(patient_);
    try {
        // The identity is written over the restored draft, so the name, birth date and number are
        // those stored now. If no patient is found, the boxes are left alone.
        if (const auto p = LitIdentitePatientEntente(patientFeuille())) {
            f.nompren->setText(CalculeNomPrenomEntente(*p));
            f.DateNais->setText(common::trimSpaces(p->dateNais));
            f.NumImmat->setText(common::trimSpaces(p->numeroSS));
        }
    } catch (const DbError& e) {
        signaleErreur(QStringLiteral("Le patient n'a pas pu être lu."), e);
    }
    f.DateProp->setText(services().now().toString(QStringLiteral("dd/MM/yyyy")));
    // From here errors are ignored, as the request has always been opened.
    const QString lettre = LitDerniereLettreCle(common::CodePratEnCours());
    // An empty letter is not written, which keeps the value already in the box, such as one
    // restored from the draft.
    if (!EstVide(lettre)) f.CotTotal->setText(lettre);
    f.ListTexteComm->clear();
    f.ListTexteComm->addItem(QStringLiteral(" "));
    f.cmdImpRecto->setVisible(true);
    f.show(vbModeless);
}

// The flag, the shared state and the emptied letter are set before the window is displayed, so it
// does not open on the letter of an earlier search.
void FssN::cmdDuplicata_Click() {
    DuplFssN& d = form<DuplFssN>();
    d.setBackColor(0x80FF80);
    d.ouvertParFeuille = true;
    EtatDesFeuillesSoins.DuplicataEnCours = 1;
    d.LettressN->setText(QString());
    d.show(vbModeless);
}

void FssN::cmdEntenteExe_Click() {
    // Opened again while open, the agreement sheet only comes forward.
    form<EntExeN>().show(vbModeless);
}

// Refills the window from the acts found under a letter. It follows the same path as Collecte, but
// the sheet ends as a duplicate that cannot be validated.
void FssN::RemplitDuplicata(const QString& lettre) {
    if (!FenetrePrincipale) throw common::Erreurs::VariableObjetNonDefinie();
    videLignes();
    for (Panel3D* p : {SSTotCoeff, SSNTotFrancs, SSnTotlettres, TotalLettresEuro, TotalChiffresEuro})
        p->setCaption(QString());
    // No total, rather than zero, until RemplitFeuille sets the new one.
    total_.reset();
    SSNDatePaie->setText(QString());
    patient_ = common::session().patient.numero();
    praticien_ = Variant(common::CodePratEnCours()).tryLong().value_or(0);
    CollecteDuplicata c;
    try {
        // The current year is passed along with the letter.
        c = LitActesDuplicata(praticien_, lettre, services().now().date().year());
    } catch (const DbError& e) {
        signaleErreur(QStringLiteral("Les actes de la feuille n'ont pas pu être lus."), e);
    }
    if (c.tropDActes)
        services().msgBox(QStringLiteral("Il y a trop d'actes ! Vous devrez faire une autre feuille de sécurité "
                                         "sociale."),
                          vbOKOnly, QStringLiteral("Attention"));
    // The payment date comes from the acts found, through derniereDate, where Collecte puts
    // today's date.
    RemplitFeuille(c.lignes, c.totaux, c.total, common::InverseeVersDate(c.derniereDate));
    // Lines fill from the top, so a first line without a date means that nothing was found. The
    // state then stays empty instead of announcing a duplicate.
    SSNValidation->setCaption(EstVide(SSNDate(0)->caption()) ? QString() : QStringLiteral("DUPLICATA"));
    // Disabled even when nothing was found; the next Collecte enables it again.
    cmdValiderActe->setEnabled(false);
}

// Gives callers a new sheet without their handling the window class. It fills the window and makes
// no call to show it.
void CollecteActesFeuilleSoins() { form<FssN>().Collecte(); }

}  // namespace claims
