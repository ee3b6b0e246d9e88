/*
 * Lays out the practice window, fills it from the stored row and hands the edited values to
 * EnregistreCabinet. The constructor creates the controls and wires their clicks, onLoad triggers
 * the first read, and the save button either closes the window or leaves it open with a message.
 * The state carried from reading to saving is lue_, the row as it was read, which goes back with
 * the values so that a change made elsewhere is noticed. EtatTypeCabinet is shared with the rest
 * of the program and is touched only after a save has returned.
 */
#include "settings/ParametrageCabinet.h"

#include "common/donnees/Erreurs.h"
#include "common/programme/Globals.h"
#include "common/textes/Texte.h"
#include "platform/ui/Services.h"
#include "settings/Cabinet.h"

using namespace platform::ui;

namespace settings {

using common::EtatChemins;
using common::EtatTypeCabinet;

ParametrageCabinet::ParametrageCabinet()
    : Form(QStringLiteral("ParamétrageCabinet"), QStringLiteral("Paramétrage Cabinet"), 9420, 6570) {
    // Each entry gives the member, its name, its caption, then left, top, width and height. An
    // optional last name is the container: chkPolynesie sits at 240, 360 inside FrameDivers, not
    // on the form. The members are null before this call, so whatever uses them has to come after
    // it.
    build({{lblRaison, "lblRaison", QStringLiteral("Raison Social"), 480, 480, 1800, 255},
           {PCraisonsociale, "PCraisonsociale", QString(), 2400, 450, 6300, 315},
           {lblAdresse1, "lblAdresse1", QStringLiteral("Adresse1"), 480, 930, 1800, 255},
           {PCadresse1, "PCadresse1", QString(), 2400, 900, 6300, 315},
           {lblAdresse2, "lblAdresse2", QStringLiteral("Adresse2"), 480, 1380, 1800, 255},
           {pcadresse2, "pcadresse2", QString(), 2400, 1350, 6300, 315},
           {lblCodePostal, "lblCodePostal", QStringLiteral("Code Postal"), 480, 1830, 1800, 255},
           {PCcodepostal, "PCcodepostal", QString(), 2400, 1800, 1200, 315},
           {lblVille, "lblVille", QStringLiteral("Ville"), 3840, 1830, 800, 255},
           {PCVille, "PCVille", QString(), 4680, 1800, 4020, 315},
           {lblTelephone, "lblTelephone", QStringLiteral("Téléphone"), 480, 2280, 1800, 255},
           {PCTelephone, "PCTelephone", QString(), 2400, 2250, 2400, 315},
           {lblType, "lblType", QStringLiteral("Type de cabinet"), 480, 2880, 1800, 255},
           {TypeDentiste, "TypeDentiste", QString(), 2400, 2880, 255, 255},
           {lblDentiste, "lblDentiste", QStringLiteral("Dentiste"), 2700, 2880, 1200, 255},
           {TypeOrtho, "TypeOrtho", QString(), 4080, 2880, 255, 255},
           {lblOrtho, "lblOrtho", QStringLiteral("Orthodontiste"), 4380, 2880, 1500, 255},
           {TypeMixte, "TypeMixte", QString(), 6060, 2880, 255, 255},
           {lblMixte, "lblMixte", QStringLiteral("Mixte"), 6360, 2880, 1200, 255},
           {FrameDivers, "FrameDivers", QStringLiteral("Paramétrage Cabinet Divers"), 480, 3480, 8220, 900},
           {chkPolynesie, "chkPolynesie", QStringLiteral("Cabinet situé en Polynésie"), 240, 360, 4000, 315,
            "FrameDivers"},
           {btn_enreg, "btn_enreg", QStringLiteral("Enregistrer"), 2400, 5160, 1800, 555},
           {btn_sorte, "btn_sorte", QStringLiteral("Sortie"), 5160, 5160, 1800, 555}});
    btn_enreg->setMousePointer(vbCustom);
    btn_sorte->setMousePointer(vbCustom);
    // With CustomizeWindowHint Qt drops its default window decorations, so just the title and the
    // close button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (CheckBox* c : {TypeDentiste, TypeOrtho, TypeMixte})
        connect(c, &Control::click, this, [this, c] { exclusif(c); });
    connect(btn_enreg, &Control::click, this, [this] { btn_enreg_Click(); });
    connect(btn_sorte, &Control::click, this, [this] { btn_sorte_Click(); });
}

void ParametrageCabinet::exclusif(CheckBox* coche) {
    // A box that has just been unticked leaves the other two alone. The same test ends the call at
    // once should clearing a box below raise its own click.
    if (coche->value() != 1) return;
    for (CheckBox* c : {TypeDentiste, TypeOrtho, TypeMixte})
        if (c != coche) c->setValue(0);
}

void ParametrageCabinet::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\parcab.jpg"));
    afficheCabinet();
}

void ParametrageCabinet::afficheCabinet() {
    // Runs at opening and again after a refused save. When the read fails, the boxes and lue_ stay
    // as they were, because both reads finish before anything is assigned.
    std::optional<FicheCabinet> f;
    common::LigneSuivie sansLigne;  // read before the values: what a save compares when none is shown
    try {
        sansLigne = LitLigneCabinet();
        f = LitCabinet();
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Le cabinet ne peut pas être lu :\n%1").arg(e.description()), vbCritical,
                          QStringLiteral("Erreur Bases de données"));
        return;
    }
    // Set even when there is no row, so that a save from a blank window can still tell that a row
    // was created elsewhere in the meantime.
    lue_ = sansLigne;
    if (!f) return;
    lue_ = f->lue;
    PCraisonsociale->setText(f->raisonsociale);
    PCadresse1->setText(f->Adresse1);
    pcadresse2->setText(f->Adresse2);
    PCcodepostal->setText(f->cpostal);
    PCVille->setText(f->Ville);
    PCTelephone->setText(f->Telephone1);
    // On a second fill a box may still be ticked from the user's own choice, so all three are
    // cleared first. A stored type other than "1", "2" or "3" leaves them unticked.
    for (CheckBox* c : {TypeDentiste, TypeOrtho, TypeMixte}) c->setValue(0);
    if (f->TypeCabinet == QLatin1String("1"))
        TypeDentiste->setValue(1);
    else if (f->TypeCabinet == QLatin1String("2"))
        TypeOrtho->setValue(1);
    else if (f->TypeCabinet == QLatin1String("3"))
        TypeMixte->setValue(1);
    chkPolynesie->setValue(f->Polynesie ? 1 : 0);
}

void ParametrageCabinet::btn_enreg_Click() {
    // Only the test is trimmed: a name made of blanks is refused, but an accepted one is passed on
    // exactly as typed.
    if (common::trimSpaces(PCraisonsociale->text()).isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez renseigner le champ raison social obligatoirement"), vbOKOnly,
                          QStringLiteral("Erreur"));
        PCraisonsociale->setFocus();
        return;
    }
    // The values are positional and must follow the member order of FicheCabinet. The type is not
    // put in here, it travels as the second argument of EnregistreCabinet.
    FicheCabinet f{PCraisonsociale->text(),    PCadresse1->text(), pcadresse2->text(),
                   PCcodepostal->text(),       PCVille->text(),    PCTelephone->text(),
                   chkPolynesie->value() == 1, QString(),          lue_};
    const QString type = TypeDentiste->value() == 1 ? QStringLiteral("1")
                         : TypeOrtho->value() == 1  ? QStringLiteral("2")
                         : TypeMixte->value() == 1  ? QStringLiteral("3")
                                                    : QString();
    TypeEnregistre r;
    try {
        r = EnregistreCabinet(f, type);
    } catch (const platform::db::DbError& e) {
        services().msgBox(
            QStringLiteral("Le cabinet n'a pas été enregistré : rien n'a été modifié.\n%1").arg(e.description()),
            vbCritical, QStringLiteral("Erreur Bases de données"));
        return;
    }
    if (r == TypeEnregistre::ChangeeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("La fiche du cabinet a été modifiée"));
        // Reloading replaces what was typed with the stored values and renews lue_, so the next
        // save is compared with the row now on screen.
        afficheCabinet();
        return;
    }
    // Any result other than Change or Inchange leaves EtatTypeCabinet untouched, and the window
    // closes all the same.
    if (r == TypeEnregistre::Change) {
        EtatTypeCabinet.TypeCabinetEnCours = type;
        EtatTypeCabinet.TypeCabinetModifie = true;
    } else if (r == TypeEnregistre::Inchange) {
        EtatTypeCabinet.TypeCabinetModifie = false;
    }
    unload();
}

void ParametrageCabinet::btn_sorte_Click() { unload(); }

}  // namespace settings
