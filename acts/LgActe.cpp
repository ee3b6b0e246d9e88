/*
 * Runs the modal window in which one care act is typed or changed and then stored. An opener sets
 * the shared mode flags, fills the fields and shows the window; from then on a change of code,
 * tooth or quantity triggers look-ups that fill other fields. Tooth buttons write into the field
 * that the target flags designate, while faces and materials pass through hidden text boxes.
 * Validation checks the fields, gathers them into one ActeSaisi and hands it to EnregistreActe.
 * Unloading then settles the treatment plan line according to Viensde and resets the shared flags,
 * which outlive the window.
 */
#include "acts/LgActe.h"

#include "acts/catalogue/CouleurActe.h"
#include "acts/catalogue/GesCodeSS.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "common/textes/BoiteDent.h"
#include "common/textes/BoiteMontant.h"
#include "common/textes/Calculatrice.h"
#include "common/regles/CodePraticien.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "common/textes/Montants.h"
#include "common/programme/PatientOuvert.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "platform/ui/Pictograms.h"
#include "platform/ui/Services.h"
#include "acts/Etat.h"
#include "common/programme/EtatCommun.h"

#include <QDate>

using namespace platform::ui;
namespace acts {

using common::EtatChemins;
using common::EtatFenetre;
using common::EtatModesLignes;
using common::EtatTypeCabinet;
using common::ExecuteSansArret;
using common::FenetrePrincipale;

using platform::Variant;

namespace {

constexpr ColorNumber kGris = 0x00C0C0C0;  // RGB(192, 192, 192)

// Same pattern as the one dateValide parses, so a date put in by the program passes the check.
QString aujourdhui() { return services().now().date().toString(QStringLiteral("dd/MM/yyyy")); }

// The code box's target for the act-code picker: this window, and only it.
class CibleLgActe : public CibleCodeSoin {
public:
    explicit CibleLgActe(LgActe& w) : w_(w) {}
    QString codeSaisi() const override { return w_.LACodeSoin->text(); }
    void ouverture() override { vide(); }
    void recoitCode(const QString& code) override { w_.LACodeSoin->setText(code); }
    void annulation() override { vide(); }
    // Calls the look-up directly, so it runs as the picker closes even if the text of the code box
    // has not changed since.
    void fermeture() override { w_.LACodeSoin_Change(); }

private:
    // The order counts, because emptying a box fires its change handler. The code goes first, so
    // whatever its look-up does to the other fields is wiped after it; the two amounts come after
    // the quantity, whose change calls RecalculeMontant.
    void vide() {
        for (TextBox* t : {w_.LACodeSoin, w_.LALibelle, w_.LAcodeSS, w_.Laqte, w_.LAMontant, w_.TxtMontantEuro})
            t->setText(QString());
    }
    LgActe& w_;
};

}  // namespace

LgActe::LgActe() : LgActe(QStringLiteral("LgActe"), QStringLiteral("Actes")) {}

// The steps depend on each other: build gives the member pointers their controls, the properties
// are then set on them, and the handlers are connected last, so nothing set here triggers a
// look-up.
LgActe::LgActe(const QString& nom, const QString& caption) : Form(nom, caption, 11640, 6720) {
    build({
        {EDate, "EDate", QStringLiteral("Date"), 120, 150, 600, 255},
        {LADateSoin, "LADateSoin", QString(), 720, 120, 1300, 315},
        {lblCodePrat, "lblCodePrat", QStringLiteral("Code Praticien"), 2160, 150, 1300, 255},
        {LACP, "LACP", QString(), 3480, 120, 500, 315},
        {ECodeSoin, "ECodeSoin", QStringLiteral("Code Acte"), 4140, 150, 900, 255},
        {LACodeSoin, "LACodeSoin", QString(), 5040, 120, 1600, 315},
        {list, "list", QString(), 6700, 120, 315, 315},
        {btn_listact, "btn_listact", QStringLiteral("Liste des codes"), 7080, 100, 1560, 355},
        {btn_calcul, "btn_calcul", QStringLiteral("Calculatrice"), 8700, 100, 1400, 355},
        {ELibelle, "ELibellé", QStringLiteral("Libelle"), 120, 570, 600, 255},
        {LALibelle, "LALibellé", QString(), 720, 540, 4700, 315},
        {ECodeSS, "ECodeSS", QStringLiteral("Code SS"), 5520, 570, 750, 255},
        {LAcodeSS, "LAcodeSS", QString(), 6300, 540, 800, 315},
        {EQte, "EQté", QStringLiteral("Qté"), 7260, 570, 450, 255},
        {Laqte, "Laqte", QString(), 7740, 540, 800, 315},
        {EMontant, "EMontant", QStringLiteral("Montant"), 120, 990, 700, 255},
        {TxtMontantEuro, "TxtMontantEuro", QString(), 840, 960, 1100, 315},
        {LblEuro, "LblEuro", QStringLiteral(" €"), 1960, 990, 300, 255},
        {LAMontant, "LAMontant", QString(), 2340, 960, 1100, 315},
        {LblFranc, "LblFranc", QString(), 3460, 990, 240, 255},
        {Label8, "Label8", QStringLiteral("Autre Tarif"), 3900, 990, 1000, 255},
        {AutreT, "AutreT", QString(), 4920, 990, 255, 255},
        {AutreM, "AutreM", QStringLiteral("Autre Montant"), 5400, 960, 1600, 315},
        {SSPanel1, "SSPanel1", QStringLiteral("Code Prothésiste"), 7260, 960, 1700, 315},
        {LaCProthesiste, "LaCProthesiste", QString(), 9000, 960, 1000, 315},
        {Label9, "Label9", QStringLiteral("A faire lors de la prochaine séance"), 120, 1410, 3300, 255},
        {AFaire, "AFaire", QString(), 3420, 1410, 255, 255},
        {lblCoefficientPropose, "lblCoefficientPropose", QString(), 3900, 1410, 7620, 255},
        // Teeth
        {EDents, "EDents", QStringLiteral("Dent"), 120, 1890, 480, 255},
        {ladent, "ladent", QString(), 600, 1860, 540, 315},
        {DtDebFin, "DtDebFin", QStringLiteral("Fourchettes de dents"), 1260, 1890, 1620, 255},
        {De, "De", QStringLiteral("De"), 2940, 1890, 240, 255},
        {DentDebut, "DentDebut", QString(), 3180, 1860, 480, 315},
        {a, "a", QStringLiteral("à"), 3720, 1890, 200, 255},
        {DentFin, "DentFin", QString(), 3960, 1860, 480, 315},
        {DtListe, "DtListe", QStringLiteral("Liste de dents"), 4560, 1890, 1260, 255},
        {ListeDents, "ListeDents", QString(), 5880, 1860, 1800, 315},
        {Enfant, "Enfant", QString(), 6780, 2370, 255, 255},
        {lblEnfant, "lblEnfant", QStringLiteral("Enfant"), 7060, 2370, 660, 255},
        // Faces, as they lie round the tooth: vestibular above, mesial and distal on each side.
        {Label7, "Label7", QStringLiteral("Sélection des Faces"), 8520, 1890, 2400, 255},
        {EFace, "EFace", QStringLiteral("Face"), 7860, 1890, 600, 255},
        {Vestibulaire, "Vestibulaire", QString(), 9000, 2220, 255, 255},
        {Label2, "Label2", QStringLiteral("VESTIBULAIRE"), 9260, 2220, 1500, 255},
        {Mesiale, "Mesiale", QString(), 7860, 2580, 255, 255},
        {Label5, "Label5", QStringLiteral("MESIALE"), 8120, 2580, 860, 255},
        {Occlusale, "Occlusale", QString(), 9000, 2580, 255, 255},
        {Label3, "Label3", QStringLiteral("OCCLUSALE"), 9260, 2580, 1060, 255},
        {Distale, "Distale", QString(), 10380, 2580, 255, 255},
        {Label4, "Label4", QStringLiteral("DISTALE"), 10640, 2580, 880, 255},
        {LingPala, "LingPala", QString(), 9000, 2940, 255, 255},
        {Label6, "Label6", QStringLiteral("LINGUALE ou PALATINE"), 9260, 2940, 2200, 255},
        // Material and shade
        {Eteinte, "Eteinte", QStringLiteral("Matière"), 120, 3420, 800, 255},
        {ListeTeinte, "ListeTeinte", QString(), 960, 3390, 1600, 315},
        {Label1, "Label1", QStringLiteral("Teinte"), 2760, 3420, 700, 255},
        {teintier, "teintier", QString(), 3480, 3390, 1200, 315},
        {dervisite, "dervisite", QStringLiteral("Commandes rapides pour les codes actes"), 120, 3900, 5000, 255},
        {cmdValiderActe, "cmdValiderActe", QStringLiteral("Valider"), 120, 6150, 1560, 420},
        {cmdAutreActe, "cmdAutreActe", QStringLiteral("Autre Acte"), 1800, 6150, 1560, 420},
        {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 3480, 6150, 1560, 420},
        {cmdLettresCles, "cmdLettresClés", QStringLiteral("Lettres clés"), 5160, 6150, 1560, 420},
        {cmdFichiersActes, "cmdFichiersActes", QStringLiteral("Fichier Actes"), 6840, 6150, 1560, 420},
        {Viensde, "Viensde", QString(), 0, 0, 100, 100},
        {txtNumLigneActe, "txtNumLigneActe", QString(), 0, 0, 100, 100},
        {laface, "laface", QString(), 0, 0, 100, 100},
        {laface2, "laface2", QString(), 0, 0, 100, 100},
        {lateinte, "lateinte", QString(), 0, 0, 100, 100},
    });
    // The 32 tooth buttons, upper arch then lower arch, as the mouth is seen.
    for (int i = 0; i < 32; ++i) {
        // Two rows of sixteen, with a gap of 120 at the middle of the arch. Button 7 starts at 120
        // + 7 * 405 = 2955 and button 8 at 120 + 8 * 405 + 120 = 3480; button 16 is back at 120,
        // one row lower, at 2280 + 360 = 2640.
        const int rang = i < 16 ? 0 : 1;
        const int colonne = i % 16;
        build({{ListeDts, "ListeDts", i, QString(), 120 + colonne * 405 + (colonne >= 8 ? 120 : 0), 2280 + rang * 360,
                375, 330}});
    }
    // Quick-code buttons, twelve a row: 0 to 59 under their label; 60 to 95 in the tooth area's place.
    for (int i = 0; i < 96; ++i) {
        // Button 59 is in row 4, at 4200 + 4 * 360 = 5640. Button 60 opens row 5, which jumps up
        // to 1860, and button 95 ends row 7 at 1860 + 2 * 420 = 2700. Rows 5 to 7 therefore
        // overlap the tooth and face controls, and onLoad must show only one of the two groups.
        const int rang = i / 12, colonne = i % 12;
        const int y = rang < 5 ? 4200 + rang * 360 : 1860 + (rang - 5) * 420;
        build({{SSRibbon1, "SSRibbon1", i, QString(), 120 + colonne * 950, y, 920, 330}});
    }
    // The lines that frame the tooth and face area.
    build({{Line1, "Line1", QString(), 0, 0, 11640, 6720},
           {Line2, "Line2", QString(), 0, 0, 11640, 6720},
           {Line3, "Line3", QString(), 0, 0, 11640, 6720},
           {Line4, "Line4", QString(), 0, 0, 11640, 6720},
           {Line5, "Line5", QString(), 0, 0, 11640, 6720},
           {Line6, "Line6", QString(), 0, 0, 11640, 6720},
           {Line7, "Line7", QString(), 0, 0, 11640, 6720},
           {Line8, "Line8", QString(), 0, 0, 11640, 6720},
           {Line9, "Line9", QString(), 0, 0, 11640, 6720}});
    Line1->setPoints(60, 1800, 11580, 1800);
    Line2->setPoints(60, 3300, 11580, 3300);
    Line3->setPoints(60, 1800, 60, 3300);
    Line4->setPoints(11580, 1800, 11580, 3300);
    Line5->setPoints(7800, 1800, 7800, 3300);
    Line6->setPoints(60, 2220, 7800, 2220);
    Line7->setPoints(60, 3840, 11580, 3840);
    Line8->setPoints(60, 3300, 60, 3840);
    Line9->setPoints(11580, 3300, 11580, 3840);
    // These boxes carry state, not input: where the window was opened from, the number of the
    // stored line, the faces and the material. Being text boxes, they also signal changes: writing
    // to laface or lateinte runs the handlers connected further down.
    for (TextBox* t : {Viensde, txtNumLigneActe, laface, laface2, lateinte}) t->setVisible(false);
    LADateSoin->setMask(QStringLiteral("##/##/####"));
    LACodeSoin->setMaxLength(30);
    LAcodeSS->setAlignment(vbCenter);
    Laqte->setAlignment(vbCenter);
    TxtMontantEuro->setAlignment(vbRightJustify);
    LAMontant->setAlignment(vbRightJustify);
    // Read-only for the user: the amount is typed in the euro box, and this one is written by the
    // program.
    LAMontant->setLocked(true);
    lblCoefficientPropose->setForeColor(0x00000080);  // dark red, as the plan's acts
    ListeTeinte->setStyle(2);
    teintier->setStyle(0);
    AutreM->setVisible(false);
    SSPanel1->setBevelOuter(1);
    list->setBorderStyle(1);
    list->setStretch(true);
    list->setPicture(listPictogram(32));
    list->setToolTipText(QStringLiteral("Liste des codes actes"));
    for (auto& [i, b] : SSRibbon1) b->setFontBold(true);
    // Enter is handled by Form_KeyUp, which leaves out the code box. A default button could answer
    // the same key too, and so validate when Enter is meant to open the picker.
    cmdValiderActe->setDefault(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    // The method pointer f is captured by value, since this helper's parameter no longer exists
    // when a click arrives.
    auto clic = [this](Control* c, void (LgActe::*f)()) {
        connect(c, &Control::click, this, [this, f] { ExecuteSansArret([&] { (this->*f)(); }); });
    };
    clic(cmdValiderActe, &LgActe::cmdValiderActe_Click);
    clic(cmdAutreActe, &LgActe::cmdAutreActe_Click);
    clic(cmdAnnuler, &LgActe::cmdAnnuler_Click);
    clic(cmdLettresCles, &LgActe::cmdLettresCles_Click);
    clic(btn_listact, &LgActe::list_Click);
    clic(list, &LgActe::list_Click);
    clic(Enfant, &LgActe::Enfant_Click);
    connect(btn_calcul, &Control::click, this, [] { common::LanceCalculatrice(); });
    clic(cmdFichiersActes, &LgActe::cmdFichiersActes_Click);
    SSRibbon1.on(&Control::click, this, [this](int i) { SSRibbon1_Click(i); });
    // The init-capture i = i makes a copy of the structured binding, which C++17 does not let a
    // lambda capture by its plain name. The left button uses the quick code; the right one opens
    // its editor.
    for (auto& [i, b] : SSRibbon1)
        connect(b, &Control::mouseUp, this, [this, i = i](int bouton, int, double, double) {
            if (bouton == vbRightButton) ExecuteSansArret([&] { SSRibbon1_MouseUp(i); });
        });

    auto change = [this](TextBox* t, void (LgActe::*f)()) {
        connect(t, &TextBox::change, this, [this, f] { ExecuteSansArret([&] { (this->*f)(); }); });
    };
    change(LACodeSoin, &LgActe::LACodeSoin_Change);
    change(ladent, &LgActe::ladent_Change);
    // A click into "Dent" makes it the tooth buttons' target, code or no code.
    connect(ladent, &Control::gotFocus, this, [this] {
        if (!ladent->enabled()) return;
        EtatDesActes.CibleDent = true;
        CibleDentDebut = CibleDentFin = CibleListeDents = false;
    });
    // This fires for a quantity set by the program as well, so the coefficient proposed by
    // ladent_Change reprices the act without a further call.
    connect(Laqte, &TextBox::change, this, [this] { ExecuteSansArret([&] { RecalculeMontant(champs()); }); });
    connect(DentDebut, &Control::lostFocus, this, [this] { DentDebut_LostFocus(); });
    connect(DentFin, &Control::lostFocus, this, [this] { DentFin_LostFocus(); });
    connect(ListeDents, &Control::lostFocus, this, [this] { ListeDents_LostFocus(); });
    // The date is checked as the focus leaves for another field; "Annuler" cancels whatever it holds.
    connect(LADateSoin, &Control::validate, this, [this](bool& cancel) { cancel = !LADateSoin_LostFocus(); });
    cmdAnnuler->setCausesValidation(false);
    connect(TxtMontantEuro, &Control::keyUp, this, [this](int& k, int) { TxtMontantEuro_KeyUp(k); });
    ListeDts.on(&Control::click, this, [this](int i) { ExecuteSansArret([&] { ListeDts_Click(i); }); });

    // Faces: the boxes and their clickable captions.
    const std::array<CheckBox*, 5> boites{Vestibulaire, Occlusale, LingPala, Mesiale, Distale};
    // Index i is handed to FaceChangee together with faces(), so boites must keep the same order
    // as the array built there. The captions follow that order too: Label6 is third, for LingPala,
    // and Label5 fourth, for Mesiale. Changing one of the three lists alone would pair a box with
    // another face.
    const std::array<Label*, 5> legendes{Label2, Label3, Label6, Label5, Label4};
    for (int i = 0; i < 5; ++i) {
        connect(boites[i], &Control::click, this, [this, i] { FaceChangee(faces(), i); });
        connect(legendes[i], &Control::click, this, [b = boites[i]] { b->setValue(b->value() == 1 ? 0 : 1); });
    }
    // ActeEnModification is read at the moment of the change, not when connecting, so an opener
    // has to set it before it fills laface.
    connect(laface, &TextBox::change, this, [this] { LafaceChangee(faces(), EtatModesLignes.ActeEnModification); });
    // Materials.
    connect(lateinte, &TextBox::change, this, [this] { LateinteChangee(ListeTeinte, lateinte->text()); });
    connect(ListeTeinte, &Control::click, this, [this] { MatiereChoisie(ListeTeinte, lateinte); });

    // Keys: Enter in the code box opens the picker; Enter elsewhere validates, Escape cancels.
    connect(LACodeSoin, &Control::keyPress, this, [this](int& k) {
        if (k == 13) {
            k = 0;
            ExecuteSansArret([&] { list_Click(); });
        }
    });
    // controls() gives the controls that exist now, so this loop has to stay after the last build.
    // Each handler keeps its own control, because Form_KeyUp needs to know where the key was
    // released.
    for (Control* c : controls()) connect(c, &Control::keyUp, this, [this, c](int& k, int) { Form_KeyUp(k, c); });
}

// Bundles pointers to the live controls, not their values, so the shared functions that receive it
// read and write this window directly. It can be built anew for each call.
ChampsActe LgActe::champs() const {
    ChampsActe c;
    c.LACodeSoin = LACodeSoin;
    c.LALibelle = LALibelle;
    c.LAcodeSS = LAcodeSS;
    c.Laqte = Laqte;
    c.TxtMontantEuro = TxtMontantEuro;
    c.LAMontant = LAMontant;
    c.laface = laface;
    c.lateinte = lateinte;
    c.AutreT = AutreT;
    c.dents = {EDents, ladent, DtDebFin, DtListe, De, a, DentDebut, DentFin, ListeDents};
    return c;
}

ChampsFaces LgActe::faces() const {
    ChampsFaces f;
    // The position in this array is the face index that FaceChangee receives, so the order must
    // match the one used when the boxes are connected.
    f.boites = {Vestibulaire, Occlusale, LingPala, Mesiale, Distale};
    f.laface = laface;
    f.laface2 = laface2;
    return f;
}

QString LgActe::pratEnCours() { return common::CodePratEnCours(); }

void LgActe::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\actes.jpg"));
    // The names mislead here: ListeTeinte stands beside the label "Matière" and lists the
    // materials, while teintier stands beside "Teinte" and lists the shades.
    for (const QString& m : EntreesMatieres()) ListeTeinte->addItem(m);
    for (const QString& t : EntreesTeintes()) teintier->addItem(t);
    ChargeCodesRapides(SSRibbon1, FenetreCodesRapides::LigneActe, pratEnCours());
    LblFranc->setCaption(QStringLiteral("F"));
    // Cabinet type "2" works without teeth, faces or materials: all those controls are hidden, and
    // quick codes 60 to 95 appear in the space they leave. For other types it is the reverse, so
    // the two groups never show together.
    const bool orthodontiste = EtatTypeCabinet.TypeCabinetEnCours == QLatin1String("2");
    for (Control* c : std::initializer_list<Control*>{
             EDents,    ladent,  De,      DtDebFin, DentDebut, a,       DentFin,     DtListe, ListeDents,
             Label1,    Label2,  Label3,  Label4,   Label5,    Label6,  Label7,      EFace,   Vestibulaire,
             Occlusale, Distale, Mesiale, LingPala, teintier,  Eteinte, ListeTeinte, Enfant,  lblEnfant})
        c->setVisible(!orthodontiste);
    for (Line* l : {Line1, Line2, Line3, Line4, Line5, Line6, Line7, Line8, Line9}) l->setVisible(!orthodontiste);
    for (auto& [i, b] : ListeDts) b->setVisible(!orthodontiste);
    for (int i = 60; i < 96; ++i) SSRibbon1(i)->setVisible(orthodontiste);
}

void LgActe::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(kGris);
    if (!EtatModesLignes.ModificationLigneEnCours) LADateSoin->setText(aujourdhui());
    // Only a window holding a stored line number moves the cursor to the teeth. Type "2" is left
    // out because its tooth fields are hidden. DentDebut is enabled when the act takes a range;
    // otherwise the single tooth field gets the focus.
    if (EtatTypeCabinet.TypeCabinetEnCours != QLatin1String("2") && !txtNumLigneActe->text().isEmpty()) {
        if (DentDebut->enabled())
            DentDebut->setFocus();
        else
            ladent->setFocus();
    }
}

// ---------------------------------------------------------------------------------------------
// Recording

bool LgActe::dateValide() {
    // fromString refuses impossible days such as 31/02 as well as an unfilled mask. The check on
    // leaving the field lets a blank date pass, so this one is what stops an act without a date.
    const QDate d = QDate::fromString(LADateSoin->text(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid()) return true;
    services().msgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    LADateSoin->setFocus();
    return false;
}

// The checks run one after the other and stop at the first failure. *montant and montantLu_ are
// written only when all have passed, so a caller must not use the amount after a false result.
bool LgActe::saisieValide(platform::Currency* montant) {
    if (!dateValide()) return false;
    if (!common::DentsEnChiffres({ladent, DentDebut, DentFin, ListeDents})) return false;
    if (!common::LitCodePraticienExistant(LACP->text())) {
        services().msgBox(QStringLiteral("Praticien Inconnu !!!"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur de saisie"));
        LACP->setFocus();
        return false;
    }
    // An empty amount records an act without fee, as the catalogue may give none.
    std::optional<platform::Currency> lu;
    if (!common::MontantValide(*TxtMontantEuro, true, &lu)) return false;
    *montant = lu.value_or(platform::Currency());
    // Kept beyond this call because cmdAutreActe_Click chooses what to clear by the sign of the
    // amount just stored.
    montantLu_ = *montant;
    return true;
}

// Returns true only once the act is stored. After a false result the window stays open and its
// callers must neither unload it nor clear it.
bool LgActe::ValideActe() {
    platform::Currency montant;
    if (!saisieValide(&montant)) return false;
    ActeSaisi s;
    litSaisieCommune(s, montant);
    s.codeProthesiste = LaCProthesiste->text();
    s.aFaire = AFaire->value() == 1;

    // Without a value, EnregistreActe gets a new act; with one, it gets the stored line to change.
    // The mode flag decides, not the mere presence of a number in the hidden box.
    std::optional<long long> numero;
    if (EtatModesLignes.ActeEnModification) numero = Variant(txtNumLigneActe->text().trimmed()).toLong();

    const common::LigneSuivie* lue =
        numero && acteLu && !acteLu->valeurs.empty() && acteLu->valeurs.front().toLong() == *numero ? &*acteLu
                                                                                                    : nullptr;
    ResultatActe r;
    try {
        r = EnregistreActe(s, numero, lue);
    } catch (const platform::db::DbError& e) {
        // cmdAutreActe_Click puts up the hourglass before calling, so the pointer is restored
        // before a message appears.
        setScreenMousePointer(vbDefault);
        // Tried first, because a vanished patient is announced by its own message and the general
        // one below must not follow it.
        if (common::SignaleSiPatientDisparu(e)) return false;
        // A database held elsewhere is told by its own sentence, which already says nothing was written.
        services().msgBox(e.number() == platform::db::DbError::LockedByOther
                              ? e.description()
                              : QStringLiteral("L'acte n'a pas été enregistré : aucune base n'a été modifiée.\n") +
                                    e.description(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur"));
        return false;
    }
    // The save was refused because the stored line differs from the one read. The current line is
    // read again and shown in place of what was typed, and it becomes the new reference for the
    // next attempt. If it cannot be read, maintenant stays empty and control goes on to the test
    // of r.enregistre.
    if (r.changeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Cet acte a été modifié"));
        std::optional<ActeStocke> maintenant;
        ExecuteSansArret([&] { maintenant = LitActe(*numero); });
        if (maintenant) {
            AfficheActeLu(*this, *maintenant);
            // AfficheActeLu unticks this box but never ticks it, so the tick is put here. The act
            // then takes today's date over the stored one, as when ModifieActeHisto opens it.
            if (maintenant->AFaire) {
                AFaire->setValue(1);
                LADateSoin->setText(aujourdhui());
            }
            return false;
        }
    }
    if (!r.enregistre) {
        services().msgBox(QStringLiteral("Impossible de récupérer la ligne d'Acte n° ") + txtNumLigneActe->text(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur Modification Acte"));
        return false;
    }
    // The change is finished, so the mode ends here. After "Autre Acte" the window stays open, and
    // with the flag still up the next act would be saved over this line instead of being added.
    if (numero) EtatModesLignes.ActeEnModification = false;

    return true;
}

void LgActe::cmdValiderActe_Click() {
    // Enter reaches this method through Form_KeyUp without going through the button, so the
    // disabled state has to be tested here too. ModifieActeHisto relies on it to keep an act that
    // bears a letter from being saved.
    if (!cmdValiderActe->enabled()) return;
    if (!ValideActe()) return;
    unload();
}

void LgActe::cmdAutreActe_Click() {
    if (!cmdAutreActe->enabled()) return;
    setScreenMousePointer(vbHourglass);
    if (!ValideActe()) {
        setScreenMousePointer(vbDefault);
        return;
    }
    const std::array<CheckBox*, 5> boites{Mesiale, Vestibulaire, Occlusale, LingPala, Distale};
    // The shade is emptied only after a negative amount; with zero or more it stays for the next
    // act. Both branches clear the faces, the boxes and the single tooth.
    if (montantLu_ >= platform::Currency()) {
        laface->setText(QString());
        ladent->setText(QString());
        for (CheckBox* b : boites) b->setValue(0);
    } else {
        for (CheckBox* b : boites) b->setValue(0);
        laface->setText(QString());
        ladent->setText(QString());
        teintier->setText(QString());
    }
    videPourAutreActe();
}

void LgActe::videPourAutreActe() {
    if (ListeTeinte->listCount() > 0) ListeTeinte->setListIndex(0);
    TxtMontantEuro->setText(QString());
    LAMontant->setText(QString());
    // The practitioner's setting decides whether the act itself is emptied. If not, the code,
    // label, SS code and quantity stay, so the same act can be entered for another tooth: typing
    // that tooth looks the kept code up again. The amounts have already been emptied in both
    // cases.
    if (LitAutreActeVide(pratEnCours()))
        for (TextBox* t : {LACodeSoin, LALibelle, LAcodeSS, Laqte, TxtMontantEuro, LAMontant}) t->setText(QString());
    for (TextBox* t : {DentDebut, DentFin, ListeDents}) t->setText(QString());
    setScreenMousePointer(vbDefault);
    LACodeSoin->setFocus();
}

void LgActe::cmdAnnuler_Click() {
    // onUnload deletes the plan line while this box still reads "PT". Changing it to "PB" before
    // unloading keeps the line and only refreshes the plan.
    if (Viensde->text() == QLatin1String("PT")) Viensde->setText(QStringLiteral("PB"));
    unload();
}

// unloadMode tells the user's close box apart from an unload made by the code. After a successful
// save "PT" must survive, as it is what makes onUnload take the line out of the plan.
void LgActe::onQueryUnload(int& /*cancel*/, int unloadMode) {
    // The close box cancels: opened from a plan line, the plan line stays.
    if (unloadMode == vbFormControlMenu && Viensde->text() == QLatin1String("PT"))
        Viensde->setText(QStringLiteral("PB"));
}

void LgActe::onUnload(int& /*cancel*/) {
    forms().unload<FFCODESOIN>();
    const QString mode = Viensde->text();
    common::ServicesPlanBouche* plan = common::EtatDuCommun.PlanBoucheActes;
    try {
        if (mode == QLatin1String("PB")) {
            if (plan) plan->afficheActesEffectues();
        } else if (mode == QLatin1String("PT")) {
            const QString ligne = plan && plan->estOuvert() ? plan->plantritligne() : QString();
            if (ligne != QStringLiteral("N°Ligne")) {
                SupprimeLignePlan(Variant(ligne.trimmed()).toLong());
                if (plan) plan->afficheActesEffectues();
            }
        }
    } catch (const platform::db::DbError& e) {
        // The error is told here and goes no further, so remetSaisieDents still runs and the main
        // window becomes usable again.
        services().msgBox(QStringLiteral("La ligne du plan de traitement n'a pas pu être retirée.\n") + e.description(),
                          vbOKOnly | vbExclamation, QStringLiteral("Erreur"));
    }
    remetSaisieDents();
}

// These flags are shared or outlast one entry, so they are lowered on each unload; otherwise the
// next window would start with an old tooth target or in modification mode. The tooth fields are
// enabled again because the last act's family may have disabled some of them.
void LgActe::remetSaisieDents() {
    EtatDesActes.CibleDent = false;
    CibleDentDebut = CibleDentFin = CibleListeDents = false;
    EtatModesLignes.ActeEnModification = false;
    for (Control* c :
         std::initializer_list<Control*>{DtDebFin, DtListe, DentDebut, DentFin, ListeDents, De, a, EDents, ladent})
        c->setEnabled(true);
    if (FenetrePrincipale) FenetrePrincipale->ReactiveFenetre();
}

// ---------------------------------------------------------------------------------------------
// Fields

void LgActe::cmdLettresCles_Click() {
    GesCodeSS& g = form<GesCodeSS>();
    g.cmdValider->setEnabled(false);
    g.show(vbModal);
}

void LgActe::list_Click() {
    positioncurseur();
    // A picker still loaded is dropped first, so the one opened next starts afresh with this
    // window as its target.
    forms().unload<FFCODESOIN>();
    CibleLgActe cible(*this);
    form<FFCODESOIN>().ouvre(cible);
}

void LgActe::cmdFichiersActes_Click() { ouvreCatalogue(QStringLiteral("0"), LACodeSoin); }

void LgActe::ouvreCatalogue(const QString& mode, platform::ui::TextBox* focusApresChoix) {
    // The catalogue writes the chosen code into the code box itself, and then lets its look-up run.
    class Cible : public CibleCatalogue {
    public:
        Cible(LgActe& w, platform::ui::TextBox* focus) : w_(w), focus_(focus) {}
        void recoitCode(const QString& code) override { w_.LACodeSoin->setText(code); }
        void focusApresChoix() override { focus_->setFocus(); }

    private:
        LgActe& w_;
        platform::ui::TextBox* focus_;
    } cible(*this, focusApresChoix);
    // Raised before the catalogue opens, because recoitCode writes into the code box, and so fires
    // its change handler, while the catalogue is still at work.
    EtatDesActes.IgnoreRechercheCode = true;
    form<GestActes>().ouvre(mode, &cible);
    // Closed without a choice: the next code typed is looked up.
    EtatDesActes.IgnoreRechercheCode = false;
}

void LgActe::SSRibbon1_Click(int index) {
    EtatModesLignes.SaisieActeActive = true;
    // Emptying the box first makes the next setText a real change even when the button carries the
    // code already shown, so the look-up runs again. A button without a code leaves the box empty.
    LACodeSoin->setText(QString());
    // A failure once the code box is emptied ends the click quietly: the user types the code.
    try {
        const QString code = CodeDuBoutonRapide(SSRibbon1(index)->caption(), pratEnCours());
        if (!code.isEmpty()) LACodeSoin->setText(code);
        // If the field is enabled, gaining the focus also makes it the target of the tooth
        // buttons.
        ladent->setFocus();
    } catch (...) {}
}

void LgActe::SSRibbon1_MouseUp(int index) {
    EditeCodeRapide(BoutonsCodesRapides{&SSRibbon1, FenetreCodesRapides::LigneActe}, index, LACP->text(),
                    pratEnCours());
}

// Whether DentDebut is enabled tells how the act takes its teeth. For a range the single tooth is
// emptied and the cursor goes to the start of the range; otherwise the three range fields are
// emptied. No tooth entered the other way is left to be stored with the act.
void LgActe::positioncurseur() {
    if (DentDebut->enabled()) {
        ladent->setText(QString());
        DentDebut->setFocus();
    } else {
        for (TextBox* t : {DentDebut, DentFin, ListeDents}) t->setText(QString());
    }
}

void LgActe::LACodeSoin_Change() {
    // The note explains a coefficient proposed for the former code, so it goes before the new code
    // is looked up. positioncurseur is passed as a callback, leaving ChangeCodeActe to decide when
    // it runs.
    lblCoefficientPropose->setCaption(QString());
    ChangeCodeActe(champs(), [this] { positioncurseur(); });
}

void LgActe::ladent_Change() {
    // AfficheActeLu lowers this flag while it fills the fields, so loading a stored act does not
    // replace its coefficient with a proposal.
    if (!EtatModesLignes.SaisieActeActive) return;
    lblCoefficientPropose->setCaption(QString());
    EtatDesActes.DeuxiemeExtraction =
        DeuxiemeExtractions(pratEnCours(), LACodeSoin->text(), common::DateVersInversee(aujourdhui()));
    EtatDesActes.CibleDent = true;
    CibleDentDebut = CibleDentFin = CibleListeDents = false;
    const ChampsActe c = champs();
    // The whole code is looked up (codes are up to 30 characters long).
    if (!RechercheActeParCode(LACodeSoin->text().trimmed(), &c, nullptr)) return;
    EtatDesActes.AgePatientActe = common::session().patient.age.value_or(0);
    // Read after the look-up, so the proposal starts from the catalogue's quantity and not from a
    // coefficient proposed for the tooth typed before.
    const QString catalogue = Laqte->text();
    if (const auto coef = CalculeCoefficientPropose(EtatDesActes.CodeFamilleActe, ladent->text(), catalogue,
                                                    EtatDesActes.DeuxiemeExtraction, EtatDesActes.AgePatientActe)) {
        // If no coefficient is proposed, the quantity and the note stay as they are. If one is,
        // this assignment also recalculates the amount through the change handler of Laqte.
        Laqte->setText(*coef);
        lblCoefficientPropose->setCaption(NoteCoefficientPropose(EtatDesActes.CodeFamilleActe, ladent->text(), *coef,
                                                                 catalogue, EtatDesActes.DeuxiemeExtraction,
                                                                 EtatDesActes.AgePatientActe));
    }
}

// Clicking a tooth button takes the focus away from the field being filled, so the field just left
// is the one the button must serve. That is why the target is set on losing the focus. A disabled
// field gives up its claim.
void LgActe::DentDebut_LostFocus() {
    if (!DentDebut->enabled()) {
        CibleDentDebut = false;
        return;
    }
    CibleDentDebut = true;
    EtatDesActes.CibleDent = CibleDentFin = CibleListeDents = false;
}

void LgActe::DentFin_LostFocus() {
    if (!DentFin->enabled()) return;
    // If the two ends give no list, ListeDents keeps its content.
    if (const auto liste = EtendFourchette(DentDebut->text(), DentFin->text())) ListeDents->setText(*liste);
    CibleDentFin = true;
    EtatDesActes.CibleDent = CibleDentDebut = CibleListeDents = false;
}

void LgActe::ListeDents_LostFocus() {
    if (!ListeDents->enabled()) return;
    CibleListeDents = true;
    EtatDesActes.CibleDent = CibleDentDebut = CibleDentFin = false;
}

void LgActe::ListeDts_Click(int index) {
    // Opened from a plan line, the first tooth click only turns the window into a new act.
    if (Viensde->text() == QLatin1String("PT")) {
        // From here on, closing the window no longer removes the plan line.
        Viensde->setText(QStringLiteral("PB"));
        return;
    }
    PoseDentDuBouton(index);
}

void LgActe::PoseDentDuBouton(int index) {
    const QString t = DentDuBouton(ListeDts(index)->caption());
    // This branch does not return: with the three other flags lowered, the tests below are all
    // skipped. Setting the text runs ladent_Change, so the click may also propose a coefficient.
    if (EtatDesActes.CibleDent) {
        CibleDentDebut = CibleDentFin = CibleListeDents = false;
        ladent->setText(t);
        ladent->setFocus();
    }
    // Successive clicks walk through the range: the first tooth goes into DentDebut, the second
    // into DentFin, and later ones are added to ListeDents. Each step moves both the focus and the
    // target, so the user need not click into the fields.
    if (CibleDentDebut) {
        DentDebut->setText(t);
        DentFin->setFocus();
        // The range fields take their target as their focus leaves them.
        CibleDentDebut = false;
        CibleDentFin = true;
        return;
    }
    if (CibleDentFin) {
        DentFin->setText(t);
        // Called by hand because the focus may have left DentFin before the tooth was written into
        // it. Only now can the range be expanded with its real end.
        DentFin_LostFocus();
        ListeDents->setFocus();
        // Makes the list the target at once, so the next button adds a tooth to it.
        ListeDents_LostFocus();
        return;
    }
    if (CibleListeDents) {
        const QString l = ListeDents->text();
        // An empty list takes the tooth alone; otherwise the tooth is joined to what is there with
        // a hyphen.
        ListeDents->setText(common::EstVide(Variant(l)) ? t : DentDuBouton(l) + QLatin1Char('-') + t);
        return;
    }
    if (!EtatDesActes.CibleDent) services().msgBox(MessageDentSansCible(), vbOKOnly | vbInformation, QStringLiteral("Dent"));
}

QString MessageDentSansCible() {
    return QStringLiteral("Aucune zone de dent n'attend ce bouton : un acte sans code du fichier des actes n'en "
                          "choisit pas. Tapez la dent dans « Dent », ou cliquez dans « Dent » puis sur le bouton "
                          "de la dent.");
}

void LgActe::Enfant_Click() {
    if (!FenetrePrincipale) return;
    if (Enfant->value() == 1)
        FenetrePrincipale->ChListeDentsLait();
    else
        FenetrePrincipale->ChListeDents();
}

// Tied to the key and not to the change of text, so amounts written by the program do not pass
// through here.
void LgActe::TxtMontantEuro_KeyUp(int /*keyCode*/) { common::MontantTape(*TxtMontantEuro, LAMontant); }

bool LgActe::LADateSoin_LostFocus() {
    const QString t = LADateSoin->text();
    // An untouched mask is let through, so the user can leave the date for later; dateValide
    // refuses it on saving.
    if (t == QStringLiteral("__/__/____")) return true;
    if (QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid()) return true;
    services().msgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur de saisie"));
    LADateSoin->setFocus();
    return false;
}

void LgActe::Form_KeyUp(int keyCode, Control* source) {
    // The code box is left out because its Enter opens the picker on the key press. Without this
    // test, the release of that same key would validate the act.
    if (keyCode == 13 && source != LACodeSoin)
        ExecuteSansArret([&] { cmdValiderActe_Click(); });
    else if (keyCode == 27)
        ExecuteSansArret([&] { cmdAnnuler_Click(); });
}

// ---------------------------------------------------------------------------------------------
// Openers

void PoseCaptionsDents(bool lait) {
    // The captions are more than labels: PoseDentDuBouton reads the tooth from them, so exchanging
    // them changes what a click enters.
    LgActe& w = form<LgActe>();
    const auto captions = CaptionsDents(lait);
    for (int i = 0; i < 32; ++i) w.ListeDts(i)->setCaption(captions[i]);
}

void OuvreNouvelActe() {
    if (!common::PatientOuvertOuMessage()) return;
    LgActe& w = form<LgActe>();
    // "Hi" is neither "PT" nor "PB", so unloading leaves the treatment plan alone.
    w.Viensde->setText(QStringLiteral("Hi"));
    EtatModesLignes.SaisieActeActive = true;
    EtatModesLignes.CibleRechercheCode = 1;
    const QString prat = LgActe::pratEnCours();
    // Only the first two characters are kept, so "0312" gives "03"; an empty code falls back to
    // "01".
    w.LACP->setText(common::EstVide(Variant(prat)) ? QStringLiteral("01") : prat.left(2));
    if (FenetrePrincipale) FenetrePrincipale->ChListeDents();
    w.AutreM->setVisible(EtatModesLignes.AutreMontantPermis);
    EtatModesLignes.RegleDentsSurCode = true;
    w.txtNumLigneActe->setText(QString());
    w.setCaption(QStringLiteral("Actes pour : ") + common::session().patient.libelle());
    // Blocks until the window closes, so everything the entry depends on has to be set before this
    // line.
    w.show(vbModal);
}

void ModifieActeHisto(long long numero, const QString& lettre) {
    LgActe& w = form<LgActe>();
    w.Viensde->setText(QStringLiteral("Hi"));
    // If the practitioner's setting is on, SaisieActeActive ends up false: ladent_Change then
    // returns at once, and correcting the tooth keeps the stored coefficient.
    const bool reactions = !LitModifActe(LgActe::pratEnCours());
    // Emptied before ActeEnModification is raised, so its change handler does not take this
    // clearing for part of the modification.
    w.laface->setText(QString());
    EtatModesLignes.ActeEnModification = true;
    EtatModesLignes.CibleRechercheCode = 1;
    if (FenetrePrincipale) FenetrePrincipale->ChListeDents();
    const auto acte = LitActe(numero);
    // The window is already loaded and the mode flag is up by now, so both are undone before the
    // message; left up, the flag would affect the next entry.
    if (!acte) {
        EtatModesLignes.ActeEnModification = false;
        w.unload();
        services().msgBox(QStringLiteral("Impossible de récupérer la ligne d'Acte n° ") + QString::number(numero),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur Modification Acte"));
        return;
    }
    AfficheActeLu(w, *acte);
    EtatModesLignes.SaisieActeActive = reactions;
    w.AutreM->setVisible(EtatModesLignes.AutreMontantPermis);
    // A letter means the act has already gone onto a care sheet, so it can be looked at but not
    // saved. An empty or blank letter leaves both save buttons enabled; "B" disables them.
    const bool modifiable = lettre.trimmed().isEmpty();
    w.cmdValiderActe->setEnabled(modifiable);
    w.cmdAutreActe->setEnabled(modifiable);
    setScreenMousePointer(vbDefault);
    EtatModesLignes.RegleDentsSurCode = true;
    // ValideActe reads the number back from this box to know which line to change, and onActivate
    // uses it to put the cursor in a tooth field.
    w.txtNumLigneActe->setText(QString::number(numero));
    if (acte->AFaire) {
        w.AFaire->setValue(1);
        w.LADateSoin->setText(aujourdhui());
    }
    w.show(vbModal);
}

// The stored act in the window as it stands (the fields do not react while they are filled), and kept
// as read for the save's check.
void AfficheActeLu(LgActe& w, const ActeStocke& a) {
    const ActeStocke* acte = &a;
    // The value found on entry is put back at the end, so this works both when opening the window
    // and when showing a line again during a save.
    const bool reactions = EtatModesLignes.SaisieActeActive;
    EtatModesLignes.SaisieActeActive = false;
    w.acteLu = a.lue;
    w.LADateSoin->setText(common::InverseeVersDate(acte->DateActe));
    // Padded to two digits: a stored 3 shows as "03".
    w.LACP->setText(QStringLiteral("%1").arg(Variant(acte->NumPraticien).toLong(), 2, 10, QLatin1Char('0')));
    w.LACodeSoin->setText(acte->CodeSoin);
    if (!acte->CodeProthesite.isNull()) w.LaCProthesiste->setText(acte->CodeProthesite.toText());
    w.LAcodeSS->setText(acte->CodeSecu);
    w.LALibelle->setText(acte->Libelle);
    // Comes before the teeth are filled in, since the act's family decides which tooth fields are
    // open to entry.
    RegleSaisieDentsActe(acte->Codefamille, w.champs().dents);
    // A tooth takes two characters, so a longer text is a list: "14-15-16" goes whole into
    // ListeDents, with 14 as its start and 16 as its end. A plain "14" goes into the single tooth
    // field.
    if (acte->NumerosDent.size() > 2) {
        w.ListeDents->setText(acte->NumerosDent);
        w.DentDebut->setText(acte->NumerosDent.left(2));
        w.DentFin->setText(acte->NumerosDent.right(2));
    } else {
        w.ladent->setText(acte->NumerosDent);
    }
    if (!acte->laface.isNull()) w.laface->setText(acte->laface.toText());
    if (!acte->lateinte.isNull()) w.teintier->setText(acte->lateinte.toText());
    if (!acte->Coefficient.isNull()) w.Laqte->setText(acte->Coefficient.toText());
    // The amounts are written after the quantity, whose change calls RecalculeMontant, so the
    // stored figures are what finally shows.
    w.LAMontant->setText(acte->MontantFrancs);
    w.TxtMontantEuro->setText(acte->MontantEuros);
    if (!acte->AFaire) w.AFaire->setValue(0);
    EtatModesLignes.SaisieActeActive = reactions;
}

}  // namespace acts
