/*
 * Runs the entry form of a prior-agreement request, from typing to printing and the comment kept
 * in the history. The constructor builds the controls and ties their signals to handlers that keep
 * the cotation, dates and reason lines in step with what is typed. Printing copies the boxes into
 * one record through DemandeAImprimer, prints once per copy, then records a comment if a copy came
 * out. Cancelling before any printing puts a draft in EtatDesFeuillesSoins, the shared state that
 * also holds the printed mark and the copy counter.
 */
#include "claims/feuilles/FentN.h"

#include "common/programme/PatientOuvert.h"

#include "claims/feuilles/DemandeEntente.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MiseEnPageFormulaires.h"
#include "claims/feuilles/FrecT.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Dates.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

using namespace platform::ui;

namespace claims {

using common::FenetrePrincipale;
using platform::db::DbError;

// Each row gives the member, its name, an index for a control array, its text, then place and
// size. The places are 0 until PlaceDessinFormulaire runs, and the connections below need the
// controls that build has created, so the build comes first.
FentN::FentN() : Form(QStringLiteral("FentN"), QStringLiteral("Demande d'entente préalable"), 9480, 6795) {
    // Built at the design's sizes; the places are the layout's (PlaceDessinFormulaire).
    build({{NbrDemande, "NbrDemande", QString(), 0, 0, 285, 285},
           {Etiquette2, "Etiquette2", QStringLiteral("1 - PROTHESE(S) DENTAIRE(S)"), 0, 0, 2895, 240},
           {Label2, "Label2", QStringLiteral("2 - AUTRE(S) ACTE(S)"), 0, 0, 2085, 240},
           {Label1, "Label1", QStringLiteral("3 - ASSIMILATION(S)"), 0, 0, 2085, 240},
           {Label3, "Label3", QStringLiteral("Référence Nationales Opposables (1)"), 0, 0, 2895, 240},
           {XR, "XR", QStringLiteral("R."), 0, 0, 525, 255},
           {XHr, "XHr", QStringLiteral("H.R."), 0, 0, 705, 255},
           {Label4, "Label4", QStringLiteral("S'agit-il d'une demande en rapport avec (1)"), 0, 0, 3375, 240},
           {XAtmp, "XAtmp", QStringLiteral("A.T./M.P."), 0, 0, 1275, 255},
           {XAld, "XAld", QStringLiteral("A.L.D."), 0, 0, 945, 255},
           {Label5, "Label5", QStringLiteral("COTATION DES ACTES"), 0, 0, 1935, 240},
           {CotTotal, "CotTotal", QString(), 0, 0, 7050, 285},
           {Label6, "Label6", QStringLiteral("Date de la proposition"), 0, 0, 1605, 240},
           {DateProp, "DateProp", QString(), 0, 0, 1095, 255},
           {Label7, "Label7", QStringLiteral("Un devis a-t-il été remis à l'assuré :"), 0, 0, 3105, 240},
           {XOui, "XOui", QStringLiteral("OUI"), 0, 0, 645, 255},
           {XNon, "XNon", QStringLiteral("NON"), 0, 0, 705, 255},
           {Etiquette21, "Etiquette21", QStringLiteral("Nom"), 0, 0, 525, 240},
           {nompren, "nompren", QString(), 0, 0, 3705, 195},
           {Label8, "Label8", QStringLiteral("Date nais."), 0, 0, 1005, 240},
           {DateNais, "DateNais", QString(), 0, 0, 1130, 285},
           {Label9, "Label9", QStringLiteral("N° immat."), 0, 0, 885, 240},
           {NumImmat, "NumImmat", QString(), 0, 0, 1660, 285},
           {FormulePth, "FormulePth", 0, QString(), 0, 0, 3000, 255},
           {FormulePth, "FormulePth", 1, QString(), 0, 0, 3000, 255},
           {FormulePth, "FormulePth", 2, QString(), 0, 0, 3000, 255},
           {FormulePth, "FormulePth", 3, QString(), 0, 0, 3000, 255},
           {ArcadeComp, "ArcadeComp", QStringLiteral("Arcade(s) Complète(s)"), 0, 0, 1905, 255},
           {Label10, "Label10", QStringLiteral("PROTHESE ADJOINTE HAUT"), 0, 0, 2295, 240},
           {X1, "X1", QString(), 0, 0, 225, 255},
           {Dent1, "Dent1", QString(), 0, 0, 1990, 285},
           {SSPanel13, "SSPanel13", QStringLiteral("dents"), 0, 0, 675, 240},
           {SSPanel6, "SSPanel6", QStringLiteral("Coefficient : "), 0, 0, 885, 240},
           {Coeff1, "Coeff1", QString(), 0, 0, 1035, 285},
           {Label11, "Label11", QStringLiteral("PROTHESE ADJOINTE BAS"), 0, 0, 2295, 240},
           {X2, "X2", QString(), 0, 0, 225, 255},
           {Dent2, "Dent2", QString(), 0, 0, 1990, 285},
           {SSPanel14, "SSPanel14", QStringLiteral("dents"), 0, 0, 675, 240},
           {SSPanel8, "SSPanel8", QStringLiteral("Coefficient : "), 0, 0, 885, 240},
           {Coeff2, "Coeff2", QString(), 0, 0, 1035, 285},
           {Label12, "Label12", QStringLiteral("SUPPLEMENT PBM"), 0, 0, 2295, 240},
           {XHaut, "XHaut", QStringLiteral("Haut"), 0, 0, 825, 210},
           {XBas, "XBas", QStringLiteral("Bas"), 0, 0, 645, 210},
           {SSPanel9, "SSPanel9", QStringLiteral("Coefficient : "), 0, 0, 885, 240},
           {Coeff3, "Coeff3", QString(), 0, 0, 1035, 285},
           {Label13, "Label13", QStringLiteral("SUPPLEMENT CP ou DM"), 0, 0, 2295, 240},
           {X4, "X4", QString(), 0, 0, 225, 255},
           {Label29, "Label29", QStringLiteral("N° dent(s)"), 0, 0, 825, 240},
           {Dent4, "Dent4", QString(), 0, 0, 2655, 285},
           {SSPanel10, "SSPanel10", QStringLiteral("Coefficient : "), 0, 0, 885, 240},
           {Coeff4, "Coeff4", QString(), 0, 0, 1035, 285},
           {Label14, "Label14", QStringLiteral("COURONNE(S)"), 0, 0, 2295, 240},
           {X5, "X5", QString(), 0, 0, 225, 255},
           {SSPanel4, "SSPanel4", QStringLiteral("N° dent(s)"), 0, 0, 825, 240},
           {Dent5, "Dent5", QString(), 0, 0, 2655, 285},
           {SSPanel11, "SSPanel11", QStringLiteral("Coefficient : "), 0, 0, 885, 240},
           {Coeff5, "Coeff5", QString(), 0, 0, 1035, 285},
           {Label15, "Label15", QStringLiteral("DENT(S) à TENON"), 0, 0, 2295, 240},
           {X6, "X6", QString(), 0, 0, 225, 255},
           {SSPanel5, "SSPanel5", QStringLiteral("N° dent(s)"), 0, 0, 825, 240},
           {Dent6, "Dent6", QString(), 0, 0, 2655, 285},
           {SSPanel12, "SSPanel12", QStringLiteral("Coefficient : "), 0, 0, 885, 240},
           {Coeff6, "Coeff6", QString(), 0, 0, 1035, 285},
           {Label34, "Label34", QStringLiteral("* Motif(s) : "), 0, 0, 825, 240},
           {Motif1, "Motif1", 0, QString(), 0, 0, 5715, 285},
           {Motif1, "Motif1", 1, QString(), 0, 0, 5715, 285},
           {Label24, "Label24", QString(), 0, 0, 2715, 30},
           {SSPanel1, "SSPanel1", QStringLiteral("AUTRE(S) ACTE(S), ASSIMILATION(S)"), 0, 0, 3525, 240},
           {Label23, "Label23", QString(), 0, 0, 1755, 30},
           {Label18, "Label18", QStringLiteral("Nature : "), 0, 0, 705, 240},
           {Nature, "Nature", QString(), 0, 0, 2505, 285},
           {SSPanel2, "SSPanel2", QStringLiteral("Siège : "), 0, 0, 615, 240},
           {Siege, "Siege", QString(), 0, 0, 2085, 285},
           {SSPanel3, "SSPanel3", QStringLiteral("Coefficient : "), 0, 0, 945, 240},
           {Coeff7, "Coeff7", QString(), 0, 0, 1035, 285},
           {Motif2, "Motif2", 0, QString(), 0, 0, 7275, 285},
           {Motif2, "Motif2", 1, QString(), 0, 0, 7275, 285},
           {Label37, "Label37", QString(), 0, 0, 7275, 30},
           {observation, "observation", QString(), 0, 0, 7275, 710},
           {saisiecode, "saisiecode", QString(), 0, 0, 1245, 285},
           {saisielc, "saisielc", QString(), 0, 0, 495, 285},
           {ListTexteComm, "ListTexteComm", QString(), 0, 0, 1245, 315},
           {TexteComm, "TexteComm", QString(), 0, 0, 1005, 285},
           {cmdImpRecto, "cmdImpRecto", QStringLiteral("Imp Recto"), 0, 0, 1080, 735},
           {cmdPlanBouche, "cmdPlanBouche", QStringLiteral("Plan B."), 0, 0, 915, 660},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprime"), 0, 0, 1080, 735},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 0, 0, 1080, 735}});
    PlaceDessinFormulaire(*this);
    DateProp->setMask(QStringLiteral("##/##/####"));
    observation->setMultiLine(true);
    for (int i = 0; i < 4; ++i) FormulePth(i)->setFontName(QStringLiteral("Symbol"));
    // At 30 units high and filled black, these labels serve as ruled lines.
    for (Label* l : {Label23, Label24, Label37}) l->setBackColor(0x000000);
    // Both boxes stay hidden until a double click on SSPanel3 starts the entry of a default key
    // letter.
    saisiecode->setVisible(false);
    saisielc->setVisible(false);
    cmdImpRecto->setToolTipText(QStringLiteral("Imprimer Recto"));
    cmdPlanBouche->setToolTipText(QStringLiteral("Plan Bouche"));
    cmdImprimer->setToolTipText(QStringLiteral("Imprimer"));
    cmdAnnuler->setToolTipText(QStringLiteral("Annuler"));
    cmdAnnuler->setCancel(true);

    connect(cmdAnnuler, &Control::click, this, &FentN::cmdAnnuler_Click);
    connect(cmdImprimer, &Control::click, this, &FentN::cmdImprimer_Click);
    connect(cmdImpRecto, &Control::click, this, [this] { common::ExecuteSansArret([this] { cmdImpRecto_Click(); }); });
    connect(cmdPlanBouche, &Control::click, this, &FentN::cmdPlanBouche_Click);
    // The kind of request: its box sets the key letter on every change.
    connect(NbrDemande, &TextBox::change, this, [this] {
        // A kind of 3 gives D and any other text gives SPR; the cotation is replaced whole, which
        // drops coefficients already in it.
        CotTotal->setText(NbrDemande->text() == QLatin1String("3") ? QStringLiteral("D") : QStringLiteral("SPR"));
    });
    connect(Etiquette2, &Control::click, this, [this] {
        NbrDemande->setText(QStringLiteral("1"));
        CotTotal->setText(QStringLiteral("SPR"));
    });
    connect(Label2, &Control::click, this, [this] {
        // The kind goes in first: its change handler writes SPR for 2, and DC has to replace that
        // afterwards. In the other order the cotation would end as SPR.
        NbrDemande->setText(QStringLiteral("2"));
        CotTotal->setText(QStringLiteral("DC"));
    });
    connect(Label1, &Control::click, this, [this] { NbrDemande->setText(QStringLiteral("3")); });
    for (TextBox* c : {Coeff1, Coeff2, Coeff3, Coeff4, Coeff5, Coeff6})
        connect(c, &Control::lostFocus, this, &FentN::Coeff_LostFocus);
    connect(Coeff7, &Control::lostFocus, this, &FentN::Coeff7_LostFocus);
    connect(DateNais, &Control::lostFocus, this, [this] {
        if (!common::trimSpaces(DateNais->text()).isEmpty())
            DateNais->setText(common::NormaliseDate(DateNais->text()));
    });
    connect(DateProp, &Control::lostFocus, this,
            [this] { DateProp->setText(common::NormaliseDate(DateProp->text())); });
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, as the handler runs long after the loop has ended. The
        // limits, 53 and 68 characters, go with the widths of the two pairs, 5715 and 7275.
        connect(Motif1(i), &TextBox::change, this, [this, i] { Motif_Change(Motif1, i, 53); });
        connect(Motif2(i), &TextBox::change, this, [this, i] { Motif_Change(Motif2, i, 68); });
    }
    connect(ListTexteComm, &Control::click, this, [this] {
        // Entry 0 is the one that clears both texts; a click on another entry changes nothing
        // here.
        if (ListTexteComm->listIndex() != 0) return;
        observation->setText(QString());
        TexteComm->setText(QString());
    });
    connect(SSPanel3, &Control::dblClick, this, &FentN::SSPanel3_DblClick);
    connect(saisiecode, &Control::lostFocus, this, &FentN::saisiecode_LostFocus);
    connect(saisielc, &Control::lostFocus, this, &FentN::saisielc_LostFocus);
}

// The cotation starts at SPR, so a draft has to be put back after loading; restored earlier, its
// saved cotation would be overwritten here.
void FentN::onLoad() {
    MetEnPageFormulaire(*this);
    CotTotal->setText(QStringLiteral("SPR"));
}

// The order is the draft's format, since values are saved and restored by position: a control
// inserted in the middle would shift the values of a draft already kept. NbrDemande has to stand
// before CotTotal, because restoring it can fire the change handler that rewrites the cotation,
// which the saved text then replaces. The proposal date and the identity boxes are not part of the
// draft.
std::vector<Control*> FentN::champsBrouillon() const {
    return {NbrDemande,
            XR,
            XHr,
            XAtmp,
            XAld,
            CotTotal,
            XOui,
            XNon,
            FormulePth(0),
            FormulePth(1),
            FormulePth(2),
            FormulePth(3),
            ArcadeComp,
            X1,
            Dent1,
            Coeff1,
            X2,
            Dent2,
            Coeff2,
            XHaut,
            XBas,
            Coeff3,
            X4,
            Dent4,
            Coeff4,
            X5,
            Dent5,
            Coeff5,
            X6,
            Dent6,
            Coeff6,
            Motif1(0),
            Motif1(1),
            Nature,
            Siege,
            Coeff7,
            Motif2(0),
            Motif2(1),
            observation};
}

QStringList FentN::valeursBrouillon() const {
    QStringList v;
    for (Control* c : champsBrouillon()) {
        // A check box is kept as its number and the others as their text; restaureBrouillon makes
        // the same distinction when reading them back.
        if (auto* b = qobject_cast<CheckBox*>(c))
            v << QString::number(b->value());
        else
            v << c->captionText();
    }
    return v;
}

void FentN::restaureBrouillon(const QStringList& valeurs) {
    // While this is set, Motif_Change accepts over-long lines and leaves the focus where it is, so
    // refilling does not jump between boxes.
    remplissage_ = true;
    const auto champs = champsBrouillon();
    // Stops at the shorter of the two lists: with fewer values the remaining controls keep what
    // they hold, and extra values are ignored.
    for (std::size_t i = 0; i < champs.size() && i < std::size_t(valeurs.size()); ++i) {
        if (auto* b = qobject_cast<CheckBox*>(champs[i]))
            b->setValue(valeurs.at(int(i)).toInt());
        else
            champs[i]->setCaptionText(valeurs.at(int(i)));
    }
    remplissage_ = false;
}

// The present cotation goes in with the six coefficients and the result replaces it, so the next
// call starts from this result.
void FentN::Coeff_LostFocus() {
    CotTotal->setText(CalculeCotation(
        CotTotal->text(), {Coeff1->text(), Coeff2->text(), Coeff3->text(), Coeff4->text(), Coeff5->text(), Coeff6->text()}));
}

// Rebuilds the cotation instead of appending, so leaving the box twice with 15 still gives D15.
// For the other kinds Coeff7 does not touch the cotation.
void FentN::Coeff7_LostFocus() {
    if (NbrDemande->text() == QLatin1String("3")) CotTotal->setText(QStringLiteral("D") + Coeff7->text());
}

// Keeps a reason line within its limit, counted without outer blanks: with 53, the 53rd character
// is accepted and the 54th moves the focus on. The first line keeps the over-long text and hands
// over to the second; the second goes back to its last accepted text and hands over to the next
// field.
void FentN::Motif_Change(ControlArray<TextBox>& motif, int index, int limite) {
    const int paire = &motif == &Motif1 ? 0 : 1;
    QString& precedent = motifPrecedent_[paire][index];
    TextBox* ligne = motif(index);
    // The opener's filling is left as it is put back.
    if (remplissage_ || !isVisible() || common::trimSpaces(ligne->text()).size() <= limite) {
        precedent = ligne->text();
        return;
    }
    if (index == 0) {
        precedent = ligne->text();
        motif(1)->setFocus();
        return;
    }
    // The second line takes its last accepted text back, and the focus moves on.
    const QString retour = precedent;
    // Setting the text can run this handler again, which writes to precedent; the copy keeps the
    // text stable meanwhile.
    ligne->setText(retour);
    (paire == 0 ? static_cast<Control*>(Nature) : static_cast<Control*>(observation))->setFocus();
}

void FentN::cmdAnnuler_Click() {
    // After printing, no draft is stored. Otherwise the patient is stored next to the values, so
    // that the draft can be matched to its owner.
    if (!EtatDesFeuillesSoins.EntenteImprimee) {
        EtatDesFeuillesSoins.BrouillonEntente = valeursBrouillon();
        EtatDesFeuillesSoins.BrouillonEntentePatient = patient();
        common::EtatFenetre.SaisieEntenteConservee = true;
    }
    unload();
}

void FentN::SSPanel3_DblClick() {
    saisiecode->setVisible(true);
    saisiecode->setFocus();
}

void FentN::saisiecode_LostFocus() {
    // Hiding a box that holds the focus can raise lostFocus again; the visible test ends that
    // second call.
    if (!saisiecode->visible()) return;
    QString t = saisiecode->text();
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    // Without settings there is no code for the day, and the entry is then treated as a mismatch,
    // which hides the box.
    const auto reglages = LitReglagesCodeService();
    const auto code = reglages ? CalculeCodeDuJour(services().now().date(), *reglages) : std::nullopt;
    // The code typed is compared and never written anywhere.
    if (code && common::TexteVersDouble(t) == double(*code))
        saisielc->setVisible(true);
    else
        saisiecode->setVisible(false);
    // An accepted code leaves saisiecode shown; saisielc_LostFocus hides both boxes.
    if (saisielc->visible()) saisielc->setFocus();
}

void FentN::saisielc_LostFocus() {
    if (!saisielc->visible()) return;
    const QString lettre = common::trimSpaces(saisielc->text());
    // The letter is read and both boxes are hidden before any message, so a lostFocus caused by
    // the message finds them hidden and returns.
    saisiecode->setVisible(false);
    saisielc->setVisible(false);
    // Six characters pass and seven are refused; an empty entry passes too and is handed on as it
    // is.
    if (lettre.size() > 6) {
        services().msgBox(QStringLiteral("La lettre clé par défaut ne peut avoir plus de 6 caractères : « ") + lettre +
                              QStringLiteral(" » n'a pas été enregistrée."),
                          vbOKOnly | vbExclamation, QStringLiteral("Attention"));
        return;
    }
    EcritDerniereLettreCle(common::CodePratEnCours(), lettre);
}

void FentN::cmdImpRecto_Click() {
    FrecT& r = form<FrecT>();
    r.setCaption(QStringLiteral("Feuille de traitements Bucco-Dentaires"));
    // Filled before show, since a modal form holds this call until it is closed.
    RemplitEnteteFeuilleSoins();
    r.show(vbModal);
}

void FentN::cmdPlanBouche_Click() {
    if (FenetrePrincipale) FenetrePrincipale->OuvrePlanBouche();
}

// Works in a fixed order: check the patient, mark the request as printed, read the number of
// copies, print, then record the comment. The box values for the comment are read after the
// copies, while its tooth and arch texts come from the printing itself.
void FentN::cmdImprimer_Click() {
    // Its patient as stored now: one deleted on another workstation is refused, nothing printed.
    bool present = false;
    common::ExecuteSansArret([&] { present = common::PatientPresentOuMessage(patient_); });
    // The flag starts false, so a check that stops before giving an answer counts as a refusal.
    if (!present) return;
    // From here on cmdAnnuler_Click stores no draft, whatever becomes of the copies.
    EtatDesFeuillesSoins.EntenteImprimee = true;
    LitNombreCopies();
    // One print job per copy; a copy that cannot be printed has said why and stops the others.
    int imprimees = 0;
    TextesProthesesEntente textes;
    // The shared counter ends at 0 on both ways out. With 2 copies of which the second fails,
    // imprimees is 1 and the code still goes on to the comment.
    while (EtatDesFeuillesSoins.Impression.NombreCopies > 0) {
        const auto imprimee = ImprimeEntentePrealable(DemandeAImprimer());
        if (!imprimee) {
            EtatDesFeuillesSoins.Impression.NombreCopies = 0;
            break;
        }
        textes = *imprimee;
        ++imprimees;
        --EtatDesFeuillesSoins.Impression.NombreCopies;
    }
    CommentaireEntente c;
    c.NbrDemande = NbrDemande->text();
    c.CotTotal = CotTotal->text();
    // This list and the coefficients below pair up by position, which is why the latter run 1, 2,
    // 5, 6, 3, 4: DentsCOI, third here, goes with Coeff5, and ArcadesPBM, fifth here, with Coeff3.
    c.textes = {textes.DentsPRH, textes.DentsPRB, textes.DentsCOI, textes.DentsTEN, textes.ArcadesPBM,
                textes.DentsCPouDM};
    c.coeff = {Coeff1->text(), Coeff2->text(), Coeff5->text(), Coeff6->text(), Coeff3->text(), Coeff4->text()};
    c.Nature = Nature->text();
    c.Siege = Siege->text();
    c.Coeff7 = Coeff7->text();
    // Nothing reached the printer: no comment.
    if (imprimees == 0 || !patient_ || patient_->valeur() == 0) return;
    const auto libelle = CalculeCommentaireEntente(c);
    if (!libelle) return;
    const bool courant = common::session().patient.numero() == patient_;
    try {
        // A practitioner code that is not a number is recorded as 0.
        const long long praticien = platform::Variant(common::CodePratEnCours()).tryLong().value_or(0);
        EnregistreCommentaireEntente(*patient_, praticien, *libelle, services().now(), courant);
    } catch (const DbError& e) {
        // The paper is already out, so the failure is reported as concerning the history alone.
        services().msgBox(QStringLiteral("La demande a été imprimée, mais son commentaire n'a pas pu être "
                                         "enregistré dans l'historique.\n") +
                              common::TexteErreurBase(e),
                          vbOKOnly | vbExclamation, QStringLiteral("Erreur"));
        return;
    }
}

// Takes a plain copy of the boxes, so the record handed to printing holds no control;
// cmdImprimer_Click calls it afresh for each copy.
EntentePrealableImprimee FentN::DemandeAImprimer() const {
    EntentePrealableImprimee d;
    d.praticien = common::CodePratEnCours();
    // A value other than 1 counts as not ticked.
    auto coche = [](const CheckBox* b) { return b->value() == 1; };
    d.NbrDemande = NbrDemande->text();
    d.CotTotal = CotTotal->text();
    // The untouched mask holds no date.
    if (!common::trimSpaces(DateProp->clipText()).isEmpty()) d.DateProp = DateProp->text();
    d.nompren = nompren->text();
    d.DateNais = DateNais->text();
    d.NumImmat = NumImmat->text();
    d.XR = coche(XR);
    d.XHr = coche(XHr);
    d.XAtmp = coche(XAtmp);
    d.XAld = coche(XAld);
    d.XOui = coche(XOui);
    d.XNon = coche(XNon);
    d.ArcadeComp = coche(ArcadeComp);
    for (int i = 0; i < 4; ++i) d.FormulePth[std::size_t(i)] = FormulePth(i)->caption();
    d.X1 = coche(X1);
    d.X2 = coche(X2);
    d.XHaut = coche(XHaut);
    d.XBas = coche(XBas);
    d.X4 = coche(X4);
    d.X5 = coche(X5);
    d.X6 = coche(X6);
    d.Dent1 = Dent1->text();
    d.Coeff1 = Coeff1->text();
    d.Dent2 = Dent2->text();
    d.Coeff2 = Coeff2->text();
    d.Coeff3 = Coeff3->text();
    d.Dent4 = Dent4->text();
    d.Coeff4 = Coeff4->text();
    d.Dent5 = Dent5->text();
    d.Coeff5 = Coeff5->text();
    d.Dent6 = Dent6->text();
    d.Coeff6 = Coeff6->text();
    for (int i = 0; i < 2; ++i) {
        d.Motif1[std::size_t(i)] = Motif1(i)->text();
        d.Motif2[std::size_t(i)] = Motif2(i)->text();
    }
    d.Nature = Nature->text();
    d.Siege = Siege->text();
    d.Coeff7 = Coeff7->text();
    d.observation = observation->text();
    return d;
}

}  // namespace claims
