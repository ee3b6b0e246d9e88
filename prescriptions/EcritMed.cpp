/*
 * Runs the entry form for one drug, for an add or a change. A prepare method reloads the lists and
 * fills or empties the fields; GO then gathers them into a SaisieMedicament, and
 * EnregistreMedicament decides whether it is written. Between the two, NumMedicament holds the
 * number of the drug being changed and lues_ the rows as they were read, which the save receives
 * to notice a change made elsewhere. The form is hidden rather than unloaded, so a prepare method
 * has to run before each new use.
 */
#include "prescriptions/EcritMed.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "prescriptions/Medic.h"
#include "prescriptions/Etat.h"

using namespace platform::ui;

namespace prescriptions {

using common::EtatChemins;
using common::EtatFenetre;

namespace {

// The position of the first entry equal to the text, the empty entry (0) when none is.
int position(const ComboBox* c, const QString& texte) {
    // The comparison is exact, letter case and spaces included. With the sorted list "", "Asthme",
    // "Grossesse", the text "Grossesse" gives 2 and "Diabète" gives 0, the empty entry.
    for (int i = 0; i < c->listCount(); ++i)
        if (c->list(i) == texte) return i;
    return 0;
}

}  // namespace

// build() creates the controls and fills the member pointers, so it must come before any line that
// uses one. The lists stay empty here; rechargeListes() fills them.
EcritMed::EcritMed() : Form(QStringLiteral("EcritMed"), QStringLiteral("ECRITURE"), 8760, 6600) {
    build({{Label1, "Label1", QStringLiteral("&Nom"), 240, 240, 1500, 285},
           {EMnom, "EMnom", QString(), 1800, 200, 4560, 315},
           {Label7, "Label7", QStringLiteral("Famille"), 240, 720, 1500, 285},
           {Famille1, "Famille1", QString(), 1800, 680, 3000, 315},
           {Famille2, "Famille2", QString(), 5040, 680, 3000, 315},
           {Famille3, "Famille3", QString(), 1800, 1080, 3000, 315},
           {Famille4, "Famille4", QString(), 5040, 1080, 3000, 315},
           {Label2, "Label2", QStringLiteral("&Posologie"), 240, 1560, 1500, 285},
           {EMposologie, "EMposologie", QString(), 1800, 1520, 6240, 900},
           {Label3, "Label3", QStringLiteral("Contre I&ndication"), 240, 2560, 1500, 285},
           {EMcontre_indic, "EMcontre_indic", QString(), 1800, 2520, 3000, 315},
           {EMcontre_indic2, "EMcontre_indic2", QString(), 5040, 2520, 3000, 315},
           {EMcontre_indic3, "EMcontre_indic3", QString(), 1800, 2920, 3000, 315},
           {EMcontre_indic4, "EMcontre_indic4", QString(), 5040, 2920, 3000, 315},
           {Label4, "Label4", QStringLiteral("&Indication"), 240, 3440, 1500, 285},
           {EmIndication, "EmIndication", QString(), 1800, 3400, 6240, 900},
           {Label5, "Label5", QStringLiteral("&Conditionnement"), 240, 4480, 1500, 285},
           {EmConditionnement, "EmConditionnement", QString(), 1800, 4440, 1500, 315},
           {Label6, "Label6", QStringLiteral("&Contenance"), 3600, 4480, 1200, 285},
           {EmContenance, "EmContenance", QString(), 4800, 4440, 900, 315},
           {NumMedicament, "NumMedicament", QString(), 0, 0, 100, 100},
           {btn_go, "btn_go", QStringLiteral("GO"), 5160, 5400, 1320, 540},
           {btn_stop, "btn_stop", QStringLiteral("Annuler"), 6720, 5400, 1320, 540}});
    setBackColor(0x00C0C000);
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7}) l->setBackStyle(0);
    // Never shown: it only carries the drug's number from prepareModification() to btn_go_Click().
    NumMedicament->setVisible(false);
    EMposologie->setMultiLine(true);
    EmIndication->setMultiLine(true);
    // The lengths come from shared constants, so typing stops at the limit instead of the save
    // meeting a text that is too long.
    EMnom->setMaxLength(kLongueurTexteMedicament);
    EmIndication->setMaxLength(kLongueurTexteMedicament);
    EmConditionnement->setMaxLength(kLongueurConditionnement);
    EmContenance->setMaxLength(kLongueurContenance);
    EmConditionnement->setAlignment(vbCenter);
    EmContenance->setAlignment(vbCenter);
    for (ComboBox* c :
         {Famille1, Famille2, Famille3, Famille4, EMcontre_indic, EMcontre_indic2, EMcontre_indic3, EMcontre_indic4}) {
        c->setStyle(2);
        // Sorting is what brings the empty entry to index 0, although rechargeListes() adds it
        // last. position(), vide() and the prepare methods all take 0 to mean "nothing chosen".
        c->setSorted(true);
    }
    for (Label* b : {btn_go, btn_stop}) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
    }
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(btn_go, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_go_Click(); }); });
    connect(btn_stop, &Control::click, this, [this] { btn_stop_Click(); });
}

void EcritMed::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\ecrit_medic.jpg"));
    common::ExecuteSansArret([this] { rechargeListes(); });
}

void EcritMed::onActivate() {
    if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
}

// Setting cancel to 1 stops the unload. Other unload modes pass through untouched, so the form can
// still be closed by the program.
void EcritMed::onQueryUnload(int& cancel, int unloadMode) {
    // The close box cancels, as btn_stop does: the editor stays loaded and hidden.
    if (unloadMode == vbFormControlMenu) {
        cancel = 1;
        btn_stop_Click();
    }
}

// Clears every choice as well as the entries, so it must run before the fields are filled. The
// four family lists receive the same names, and the four contra-indication lists the same texts.
void EcritMed::rechargeListes() {
    const std::vector<FamilleMedicament> fams = LitFamillesMedicament();
    const QStringList contre = LitContreIndicationsDistinctes();
    for (ComboBox* c : familles()) {
        c->clear();
        for (const FamilleMedicament& f : fams) c->addItem(f.nom);
        // Added last but sorted to the front, so the index 0 set next selects it.
        c->addItem(QString());
        c->setListIndex(0);
    }
    for (ComboBox* c : contreIndications()) {
        c->clear();
        for (const QString& t : contre) c->addItem(t);
        c->addItem(QString());
        c->setListIndex(0);
    }
}

// Empties what the user sees, but leaves NumMedicament and lues_ alone; the prepare methods reset
// those two.
void EcritMed::vide() {
    for (TextBox* t : {EMnom, EMposologie, EmIndication, EmContenance, EmConditionnement}) t->setText(QString());
    for (ComboBox* c : familles()) c->setListIndex(0);
    for (ComboBox* c : contreIndications()) c->setListIndex(0);
}

// Drops the rows and the number left by an earlier change, since the form stays loaded between
// uses.
void EcritMed::prepareAjout() {
    rechargeListes();
    vide();
    lues_.clear();
    NumMedicament->setText(QString());
}

// The order matters: the lists are read first because the indexes set below refer to the new
// entries, and the fields are emptied next because a drug without a dosage row returns early and
// must not show the previous drug's dosage.
void EcritMed::prepareModification(const FicheMedicament& fiche) {
    rechargeListes();
    vide();
    lues_ = fiche.lues;
    NumMedicament->setText(QString::number(fiche.numpoint));
    EMnom->setText(fiche.nom);
    const auto fams = familles();
    for (std::size_t k = 0; k < 4; ++k) {
        // Family number 0 means no family and is not looked up. A number without a name, or a name
        // missing from the list, also ends on the empty entry.
        const QString nom = fiche.familles[k] != 0 ? LitNomFamille(fiche.familles[k]) : QString();
        // Searching Famille1 serves all four boxes because their lists are identical.
        fams[k]->setListIndex(nom.isEmpty() ? 0 : position(Famille1, nom));
    }
    if (!fiche.posologie) return;
    const Posologie& p = *fiche.posologie;
    EMposologie->setText(p.posologie.trimmed());
    const auto ci = contreIndications();
    for (std::size_t k = 0; k < 4; ++k) ci[k]->setListIndex(position(ci[k], p.contreIndications[k]));
    EmIndication->setText(p.indication.trimmed());
    EmConditionnement->setText(p.conditionnement.trimmed());
    EmContenance->setText(p.contenance.trimmed());
}

// Saves the fields and acts on the result. Each refusal returns with the form still open; only a
// successful save reaches the lines after the switch.
void EcritMed::btn_go_Click() {
    SaisieMedicament s;
    s.nom = EMnom->text();
    for (std::size_t k = 0; k < 4; ++k) {
        s.familles[k] = familles()[k]->text();
        s.contreIndications[k] = contreIndications()[k]->text();
    }
    s.posologie = EMposologie->text();
    s.indication = EmIndication->text();
    s.conditionnement = EmConditionnement->text();
    s.contenance = EmContenance->text();
    // No number means an add. For a change, the number is read back from the text that
    // prepareModification() wrote.
    std::optional<long long> numero;
    if (!EtatDesOrdonnances.NouveauMedicament) numero = NumMedicament->text().toLongLong();
    ResultatMedicament r;
    {
        // Limited to this block so that the hourglass is gone before a message box opens.
        HourglassGuard sablier;
        // The rows read earlier are passed only for a change that has some; otherwise the save
        // gets a null pointer.
        r = EnregistreMedicament(s, numero, numero && !lues_.empty() ? &lues_ : nullptr);
    }
    switch (r.etat) {
        case EcritureMedicament::NomVide:
            services().msgBox(QStringLiteral("Vous devez saisir un nom pour le médicaments"), vbOKOnly | vbCritical,
                              QStringLiteral("Erreur"));
            EMnom->setFocus();
            return;
        case EcritureMedicament::NomExistant:
            services().msgBox(QStringLiteral("Le médicament existe déjà !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action Impossible"));
            EMnom->setFocus();
            return;
        case EcritureMedicament::Disparu:
            services().msgBox(QStringLiteral("Erreur de modification !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action Impossible"));
            return;
        case EcritureMedicament::ChangeeAilleurs: {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce médicament a été modifié"));
            // Replaces what was typed with the drug as it now stands and renews lues_, so the next
            // GO compares against the current rows. numero must hold a value here, so this result
            // must come only from a change. If the drug can no longer be read, the fields stay as
            // typed.
            if (const auto fiche = LitMedicament(*numero)) prepareModification(*fiche);
            return;
        }
        case EcritureMedicament::Enregistre: break;
    }
    vide();
    EMnom->setFocus();
    // The drug window is refreshed only if it is already loaded; loaded() is tested for null.
    if (Medic* m = forms().loaded<Medic>()) m->chargementDonnées();
    hide();
}

void EcritMed::btn_stop_Click() {
    vide();
    EMnom->setFocus();
    hide();
}

}  // namespace prescriptions
