/*
 * Lets the user check and complete the details of the insured person and the patient on screen,
 * then prints them as the back page of a paper form. RemplitEnteteFeuilleSoins does the filling:
 * it picks the layout from the caption, records the patient on the form, then copies the header
 * read from the database into the boxes. The user adds the rest, such as the accident date and the
 * ticks. On printing, the window is copied into a VersoImprime for each copy and handed to the
 * French or the Monaco function, so the page shows what the boxes hold, not a new read.
 */
#include "claims/feuilles/FrecT.h"

#include "claims/feuilles/EnteteFeuilleSoins.h"
#include "claims/feuilles/FssN.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/ImpressionVerso.h"
#include "claims/feuilles/MiseEnPageFormulaires.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

using namespace platform::ui;
namespace claims {

using platform::db::DbError;

// Each row gives a control's member, name, caption, left, top, width and height. The members are
// null until build has set them, so the placing, colouring and connecting below must stay after
// it.
FrecT::FrecT() : Form(QStringLiteral("FrecT"), QString(), 9510, 5325) {
    // Built at the design's sizes; the places are the layout's (PlaceDessinFormulaire).
    build({{Etiquette6, "Etiquette6",
            QStringLiteral("       RENSEIGNEMENTS CONCERNANT L'ASSURE           RENSEIGNEMENTS CONCERNANT LE PATIENT"), 0, 0,
            9585, 195},
           {Etiquette1, "Etiquette1", QStringLiteral("N° immatriculation"), 0, 0, 1570, 225},
           {FSNImmat, "FSNImmat", QString(), 0, 0, 1795, 285},
           {FSNcle, "FSNcle", QString(), 0, 0, 375, 285},
           {Ville, "Ville", QString(), 4080, 240, 735, 285},
           {CodeP, "CodeP", QString(), 3960, 480, 855, 285},
           {Label2, "Label2", QStringLiteral("Date de naissance"), 0, 0, 1600, 255},
           {FssNDatenaisAss, "FssNDatenaisAss", QString(), 0, 0, 1095, 285},
           {Etiquette2, "Etiquette2", QStringLiteral("Nom-Prénom"), 0, 0, 1125, 255},
           {FSNnomprenom1, "FSNnomprenom1", QString(), 0, 0, 3305, 285},
           {FSNnomprenom2, "FSNnomprenom2", QString(), 0, 0, 3305, 285},
           {Etiquette3, "Etiquette3", QStringLiteral("Adresse"), 0, 0, 765, 255},
           {FSNAdr1, "FSNAdr1", QString(), 0, 0, 3305, 285},
           {FSNAdr2, "FSNAdr2", QString(), 0, 0, 3305, 285},
           {FSNCpVille, "FSNCpVille", QString(), 0, 0, 3305, 285},
           {Etiquette5, "Etiquette5", QStringLiteral("Situation à la date de la proposition"), 0, 0, 3065, 195},
           {Label8, "Label8", QString(), 0, 0, 850, 30},
           {Label9, "Label9", QString(), 0, 0, 1090, 30},
           {XActiviteSal, "XActiviteSal", QStringLiteral("Activité salariée ou arret de travail"), 0, 0, 2715, 225},
           {XActiviteNSal, "XActiviteNSal", QStringLiteral("Activité non salariée  "), 0, 0, 1875, 225},
           {XSansEmploi, "XSansEmploi", QStringLiteral("Sans emploi - Date de cessation d'activité"), 0, 0, 3575, 255},
           {FSNDteCessAct, "FSNDteCessAct", QString(), 0, 0, 1090, 285},
           {XPensione, "XPensione", QStringLiteral("Pensioné(e)"), 0, 0, 1270, 255},
           {XAutreCas, "XAutreCas", QStringLiteral("Autre cas"), 0, 0, 1090, 255},
           {FSNAutreCas, "FSNAutreCas", QString(), 0, 0, 2260, 285},
           {Label5, "Label5", QString(), 0, 0, 135, 3705},
           {Label3, "Label3", QStringLiteral("Profession habituelle"), 0, 0, 1510, 195},
           {FssNProfession, "FssNProfession", QString(), 0, 0, 2675, 285},
           {Etiquette7, "Etiquette7", QStringLiteral("S'agit-il d'un accident"), 0, 0, 1540, 225},
           {X1Oui, "X1Oui", QStringLiteral("Oui"), 0, 0, 645, 225},
           {FSNDteAccident, "FSNDteAccident", QString(), 0, 0, 1090, 285},
           {X1Non, "X1Non", QStringLiteral("Non"), 0, 0, 700, 225},
           {XPensioneG, "XPensioneG", QStringLiteral("Si le patient est pensioné de guerre"), 0, 0, 3755, 255},
           {Label4, "Label4", QStringLiteral("Si le patient n'est pas l'assuré"), 0, 0, 2590, 195},
           {Label10, "Label10", QString(), 0, 0, 855, 30},
           {Label11, "Label11", QString(), 0, 0, 1060, 30},
           {Etiquette9, "Etiquette9", QStringLiteral("Nom"), 0, 0, 495, 225},
           {FSNnom2, "FSNnom2", QString(), 0, 0, 3335, 285},
           {Etiquette18, "Etiquette18", QStringLiteral("Prénom"), 0, 0, 675, 255},
           {FSNPrenom2, "FSNPrenom2", QString(), 0, 0, 2525, 285},
           {Etiquette19, "Etiquette19", QStringLiteral("Date de naissance"), 0, 0, 1390, 255},
           {FSNDateNais2, "FSNDateNais2", QString(), 0, 0, 1090, 285},
           {Etiquette16, "Etiquette16", QStringLiteral("Est-il titulaire d'une pension ? "), 0, 0, 2050, 255},
           {X2Oui, "X2Oui", QStringLiteral("Oui"), 0, 0, 610, 225},
           {X2Non, "X2Non", QStringLiteral("Non"), 0, 0, 670, 225},
           {Etiquette10, "Etiquette10", QStringLiteral("Adresse, si différente de celle de l'assuré(e)"), 0, 0, 3075,
            255},
           {FSNAdr3, "FSNAdr3", QString(), 0, 0, 4200, 285},
           {FSNAdr4, "FSNAdr4", QString(), 0, 0, 4200, 285},
           {Etiquette11, "Etiquette11", QStringLiteral("Mode de remboursement"), 0, 0, 2465, 195},
           {Etiquette13, "Etiquette13", QString(), 0, 0, 3780, 30},
           {Label6, "Label6", QString(), 0, 0, 3395, 30},
           {XVirement, "XVirement", QStringLiteral("Virement à un compte Postal, Bancaire ou de Caisse d'Epargne"), 0,
            0, 5835, 225},
           {XmodeP, "XmodeP", QStringLiteral("Autre mode de paiement"), 0, 0, 2405, 225},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprimer"), 0, 0, 960, 735},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 0, 0, 960, 735},
           {Label7, "Label7", QString(), 0, 0, 9585, 195},
           {Label1, "Label1", QString(), 0, 0, 760, 255}});
    PlaceDessinFormulaire(*this);
    move(0, 660);
    // These empty labels serve as ruled lines: Label5, 135 wide and 3705 high, is the vertical
    // bar, and the others, 30 high, are horizontal strokes.
    for (Label* l : {Label5, Label6, Label8, Label9, Label10, Label11, Etiquette13}) l->setBackColor(0x000000);
    // VersoAImprimer copies this box untrimmed, so left alone it gives a single space to the page,
    // not an empty text.
    FSNAutreCas->setText(QStringLiteral(" "));
    cmdAnnuler->setCancel(true);
    connect(cmdAnnuler, &Control::click, this, [this] { unload(); });
    connect(cmdImprimer, &Control::click, this, [this] { common::ExecuteSansArret([this] { cmdImprimer_Click(); }); });
    // The box is captured by value because the loop variable is gone when the signal fires. Text
    // set by the program does not pass here: a birth date filled into FSNDateNais2 stays as it was
    // read until the user leaves the box.
    for (TextBox* b : {FSNDateNais2, FSNDteAccident, FSNDteCessAct})
        connect(b, &Control::lostFocus, this, [b] {
            if (!common::trimSpaces(b->text()).isEmpty()) b->setText(common::NormaliseDate(b->text()));
        });
}

// Runs at load, once the constructor has created the controls and given them their places in the
// drawing.
void FrecT::onLoad() { MetEnPageFormulaire(*this); }

// Gathers the window's content into one value, so that the printing functions work without the
// controls. A text box or tick box added to the form reaches the paper only if it also gets a row
// in one of the two tables below.
VersoImprime FrecT::VersoAImprimer() const {
    VersoImprime v;
    // The practitioner is the one current at the time of the call, not one remembered from when
    // the page was filled.
    v.praticien = common::CodePratEnCours();
    v.caption = caption();
    // The left-hand pointers aim into the local v and are used only before it is returned.
    const std::pair<QString*, const TextBox*> textes[] = {
        {&v.FSNImmat, FSNImmat},           {&v.FSNcle, FSNcle},
        {&v.FssNProfession, FssNProfession}, {&v.FssNDatenaisAss, FssNDatenaisAss},
        {&v.FSNnomprenom1, FSNnomprenom1}, {&v.FSNnomprenom2, FSNnomprenom2},
        {&v.FSNDteAccident, FSNDteAccident}, {&v.FSNAdr1, FSNAdr1},
        {&v.FSNAdr2, FSNAdr2},             {&v.FSNCpVille, FSNCpVille},
        {&v.CodeP, CodeP},                 {&v.Ville, Ville},
        {&v.FSNnom2, FSNnom2},             {&v.FSNPrenom2, FSNPrenom2},
        {&v.FSNDateNais2, FSNDateNais2},   {&v.FSNDteCessAct, FSNDteCessAct},
        {&v.FSNAutreCas, FSNAutreCas},     {&v.FSNAdr3, FSNAdr3},
        {&v.FSNAdr4, FSNAdr4}};
    for (const auto& [t, b] : textes) *t = b->text();
    const std::pair<bool*, const CheckBox*> coches[] = {
        {&v.X1Oui, X1Oui},           {&v.X1Non, X1Non},         {&v.XPensioneG, XPensioneG},
        {&v.XActiviteSal, XActiviteSal}, {&v.XActiviteNSal, XActiviteNSal}, {&v.X2Oui, X2Oui},
        {&v.X2Non, X2Non},           {&v.XSansEmploi, XSansEmploi}, {&v.XPensione, XPensione},
        {&v.XAutreCas, XAutreCas},   {&v.XVirement, XVirement}, {&v.XmodeP, XmodeP}};
    // A tick counts only when the control's value is exactly 1; another value is copied as false.
    for (const auto& [c, b] : coches) *c = b->value() == 1;
    return v;
}

void FrecT::cmdImprimer_Click() {
    // The patient as stored at the click: one deleted on another workstation is refused, nothing printed.
    if (!common::PatientPresentOuMessage(patient_)) return;
    // The count lives in the shared print state and the loop below leaves it at 0, so it has to be
    // loaded again at each click, just before the loop.
    LitNombreCopies();
    // With a count of 2 the body runs twice, taking the count to 1 and then 0. A count of 0 or
    // less prints nothing, and the window still closes.
    while (EtatDesFeuillesSoins.Impression.NombreCopies > 0) {
        // The Monaco box of the care sheet is read for every copy.
        const bool monaco = forms().isLoaded<FssN>() && form<FssN>().Monaco->value() == 1;
        // Taken again for each copy, together with the Monaco box, so a copy follows the state of
        // the windows at that moment.
        const VersoImprime v = VersoAImprimer();
        if (!(monaco ? ImprimeVersoMonaco(v) : ImprimeVerso(v))) {
            // A copy that fails ends the run: the remaining copies are dropped, and the shared
            // count is left at 0 as after a complete run.
            EtatDesFeuillesSoins.Impression.NombreCopies = 0;
            break;
        }
        --EtatDesFeuillesSoins.Impression.NombreCopies;
    }
    // Reached after a full run and after a failed copy alike; only the refusal of a missing
    // patient leaves the window open.
    unload();
}

// The caption must be set before this is called, since it decides the layout. The form is fetched
// with form<FrecT>() here and in the caller, and both rely on getting the same window.
void RemplitEnteteFeuilleSoins() {
    FrecT& f = form<FrecT>();
    if (f.caption() == QLatin1String("Feuille de traitements Bucco-Dentaires")) {
        // The element type is spelled out because the list mixes Label and CheckBox pointers, from
        // which no common type could be deduced.
        for (Control* c :
             std::initializer_list<Control*>{f.Etiquette13, f.Etiquette11, f.Label6, f.XVirement, f.XmodeP})
            c->setVisible(false);
        // The vertical bar, built 3705 high, is lengthened by 1170 for the page without the refund
        // part.
        f.Label5->setHeight(4875);
    }
    const auto numero = common::session().patient.numero();
    // Recorded before the read, so that printing checks this patient even when the read below
    // fails. The optional is kept as it is, while the read gets 0 when there is no patient.
    f.posePatient(numero);
    const long long patient = common::NumeroOu(numero, 0);
    // The loaded test comes first so that form<FssN>() is not asked for when no care sheet is
    // open; the layout is then the French one.
    const bool monaco = forms().isLoaded<FssN>() && form<FssN>().Monaco->value() == 1;
    // Declared outside the try: if the read throws, e keeps its default content and the boxes are
    // overwritten with that, so nothing of an earlier patient stays on the page.
    EnteteFeuilleSoins e;
    try {
        e = LitEnteteFeuilleSoins(patient, monaco);
    } catch (const DbError& err) {
        services().msgBox(
            QStringLiteral("L'assuré et le patient n'ont pas pu être lus.\n") + common::TexteErreurBase(err),
            vbOKOnly | vbExclamation, QStringLiteral("Erreur"));
    }
    // FSNDteAccident, FSNDteCessAct and FSNAutreCas have no row here, nor do the tick boxes: those
    // are left to the user.
    const std::pair<TextBox*, QString> boites[] = {{f.FSNImmat, e.FSNImmat},
                                                   {f.FSNcle, e.FSNcle},
                                                   {f.FssNDatenaisAss, e.FssNDatenaisAss},
                                                   {f.FSNAdr1, e.FSNAdr1},
                                                   {f.FSNAdr2, e.FSNAdr2},
                                                   {f.FSNCpVille, e.FSNCpVille},
                                                   {f.CodeP, e.CodeP},
                                                   {f.Ville, e.Ville},
                                                   {f.FSNnomprenom1, e.FSNnomprenom1},
                                                   {f.FSNnomprenom2, e.FSNnomprenom2},
                                                   {f.FssNProfession, e.FssNProfession},
                                                   {f.FSNnom2, e.FSNnom2},
                                                   {f.FSNPrenom2, e.FSNPrenom2},
                                                   {f.FSNDateNais2, e.FSNDateNais2},
                                                   {f.FSNAdr3, e.FSNAdr3},
                                                   {f.FSNAdr4, e.FSNAdr4}};
    for (const auto& [b, t] : boites) b->setText(t);
}

}  // namespace claims
