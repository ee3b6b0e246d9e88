/*
 * Lays out one practitioner's options from a table, loads the stored values into the boxes and
 * saves them on "&Ok". OuvrePreferences puts the practitioner's code in CPPref, then
 * PreparePreferences fills the boxes through a Transfert adapter and keeps the row as read in
 * `lue`. Saving goes through the same kind of adapter and hands over `lue`, so that a row changed
 * meanwhile is reloaded instead of overwritten. The running program's flags change only after a
 * successful save.
 */
#include "settings/preference.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/ModesLignes.h"
#include "common/donnees/Preferences.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

namespace settings {

namespace {

// `option` numbers both the caption strip and the check box, so the order of the table sets only
// the place on screen: option 20 stands fifteenth yet remains box 20.
struct Ligne {
    int option;
    const char* legende;
};

// The lines from top to bottom; options 3 and 4 share the line of the truncation question.
const Ligne kLignes[] = {
    {1, "&Supprimer l'impression du Schéma Dentaire sur la feuille d'entente préalable ? "},
    {2, "&Ne pas imprimer les lignes blanches dans l'entête du praticien ? "},
    {3, "&Tronquer ou arrondir le montant des feuilles de Sécurité Sociale ?"},
    {5, "&Imprimer le 1 er message bas de page, sur les feuilles de sécurité sociale ? "},
    {6, "&Ne pas imprimer l'entête praticien dans les devis ?"},
    {7, "&Ne pas imprimer l'entête praticien dans les ordonnances ?"},
    {8, "&Ne pas imprimer l'entête praticien dans les lettres de relance ?"},
    {9, "&Ne pas imprimer l'entête praticien dans les notes d'nonoraires?"},
    {10, "&Détail du remboursement sécurité sociale et mutuelle à l'impression du Devis ?"},
    {11, "&Information sur le numéro de praticien au démarrage ?"},
    {13, "&Entête Personalisée ?"},
    {14, "&Edition d'un Bordereau d'espèces?"},
    {16, "&Impression du numéro de personnel sur les feuilles SS ?"},
    {17, "&Feuille Stomato ?"},
    {20, "&Autre Tarifs dans le fichier des Actes ?"},
    {18, "&Lettres clés dans le Devis ?"},
    {19, "&Option Réunion ?"},
    {21, "&Nouvelles Feuilles de Soins ?"},
    {22, "&Molvex en gris ?"},
    {23, "&Deux feuilles d'ordonnance ?"},
    {12, "&Option Tiers Payant ?"},
    {15, "&Bordereaux, système personnalisé ?"},
};

// The line of rank n, from 0, starts at 960 + n * 255. The last of the 22 lines ends at 960 + 21 *
// 255 + 195 = 6510, within the 6840 given to the form; two more lines would end at 7020 and
// overrun it.
constexpr int kHautLignes = 960;
constexpr int kPasLignes = 255;
constexpr ColorNumber kVertClair = 0x00C0FFC0;
constexpr ColorNumber kBlanc = 0x00FFFFFF;
constexpr ColorNumber kGris = 0x00C0C0C0;

// The window seen by the transfer routines.
class Transfert final : public common::FenetrePreferences {
public:
    explicit Transfert(preference& f) : f_(f) {}
    // A number without a box reads as 0, and the setter below ignores it, so neither direction
    // fails on a gap in the numbering.
    int CliCmDPreference(int k) const override {
        CheckBox* c = f_.CliCmDPreference(k);
        return c ? c->value() : 0;
    }
    void CliCmDPreference(int k, int valeur) override {
        if (CheckBox* c = f_.CliCmDPreference(k)) c->setValue(valeur);
    }
    QString CPPref() const override { return f_.CPPref->caption(); }

private:
    // Held by reference, so an adapter must not outlive its window; each one made here ends with
    // the function that makes it.
    preference& f_;
};

}  // namespace

preference::preference() : Form(QStringLiteral("preference"), QStringLiteral("Préférences"), 9345, 6840) {
    setBackColor(kGris);
    build({{ECP, "ECP", QStringLiteral("&Code Praticien"), 60, 120, 1695, 375},
           {CPPref, "CPPref", QString(), 1890, 150, 615, 255},
           {CmdAnnuler, "CmdAnnuler", QStringLiteral("&Annuler"), 6960, 60, 975, 735},
           {CmdPreference, "CmdPreference", QStringLiteral("&Ok"), 8160, 60, 975, 735}});
    CPPref->setForeColor(0x00FF0000);

    int rang = 0;
    for (const Ligne& l : kLignes) {
        const int y = kHautLignes + rang * kPasLignes;
        // The parity is that of the rank, not of the option: option 20 has rank 14 and goes to
        // Label1, option 18 has rank 15 and goes to Label2.
        ControlArray<Label>& bande = rang % 2 == 0 ? Label1 : Label2;
        build({{bande, rang % 2 == 0 ? "Label1" : "Label2", l.option, QString::fromUtf8(l.legende), 90, y, 9015, 195}});
        Label* strip = bande(l.option);
        strip->setBackStyle(1);
        strip->setBackColor(rang % 2 == 0 ? kVertClair : kBlanc);
        if (l.option == 3) {
            build({{Label3, "Label3", QStringLiteral("T"), 8010, y, 195, 195},
                   {CliCmDPreference, "CliCmDPreference", 3, QString(), 8250, y, 195, 195},
                   {Label4, "Label4", QStringLiteral("A"), 8610, y, 195, 195},
                   {CliCmDPreference, "CliCmDPreference", 4, QString(), 8880, y, 195, 195}});
        } else {
            build({{CliCmDPreference, "CliCmDPreference", l.option, QString(), 8880, y, 195, 195}});
        }
        ++rang;
    }
    // Box 13 keeps the stored value: the user cannot change it.
    CliCmDPreference(13)->setValue(1);
    CliCmDPreference(13)->setEnabled(false);
    // Comes after the last build because controls() can only reach what has been created by then.
    for (Control* c : controls()) c->setFontBold(true);

    CmdAnnuler->setCancel(true);
    connect(CmdPreference, &CommandButton::click, this, [this] { CmdPreference_Click(); });
    connect(CmdAnnuler, &CommandButton::click, this, [this] { CmdAnnuler_Click(); });
}

// Both arrays are tried because the option number does not tell which one holds the strip.
// legende(4) looks for 3 and finds it in Label1; legende(15) finds nothing there and takes it from
// Label2.
Label* preference::legende(int k) const {
    if (k == 4) k = 3;
    if (Label* l = Label1(k)) return l;
    return Label2(k);
}

// A refusal, a conflict or a database error returns before the flags are touched and before
// unload(), so the window stays open.
void preference::CmdPreference_Click() {
    try {
        if (const auto verifie = common::VerifiePreferences(CPPref->caption()); !verifie) {
            common::Refus refus = verifie.refus();
            refus.phrase += QStringLiteral("\nRien n'a été enregistré.");
            return common::AfficheRefus(refus);
        }
        if (!common::EnregistrePreferences(Transfert(*this), lue ? &*lue : nullptr)) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Les préférences de ce praticien ont été modifiées"));
            // The reload replaces the user's unsaved choices in the boxes, and the new `lue` makes
            // the next "&Ok" compare with the row as now stored.
            Transfert transfert(*this);
            lue = common::ChargePreferences(transfert);
            return;
        }
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les préférences n'ont pas été enregistrées :\n") + e.description(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur Bases de données"));
        return;
    }
    // What the running program takes from the options at once.
    if (common::FenetrePrincipale) common::FenetrePrincipale->ActiveSpecificites(CliCmDPreference(15)->value() == 1);
    common::EtatModesLignes.AutreMontantPermis = CliCmDPreference(20)->value() == 1;
    common::EtatFenetre.AffichageGris = CliCmDPreference(22)->value() == 1;
    unload();
}

void preference::CmdAnnuler_Click() { unload(); }

void preference::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(kGris);
}

void OuvrePreferences() {
    const QString code = common::CodePratEnCours();
    try {
        // Checked before the window is touched, so a refused code leaves without filling or
        // showing it.
        if (common::AfficheSiRefus(common::VerifiePreferences(code))) return;
        // Must precede the load: the constructor leaves this caption blank, and it is where the
        // adapter takes the code from.
        form<preference>().CPPref->setCaption(code);
        PreparePreferences();
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("Les préférences ne peuvent pas être lues :\n") + e.description(),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur Bases de données"));
        // Setting the caption has already created the window, so a failed read has to unload it or
        // a partly filled one would remain for the next opening.
        forms().unload<preference>();
        return;
    }
    form<preference>().show(vbModal);
}

void PreparePreferences() {
    preference& f = form<preference>();
    Transfert transfert(f);
    f.lue = common::ChargePreferences(transfert);
    for (int k : {12, 15}) {
        f.CliCmDPreference(k)->setVisible(true);
        f.legende(k)->setVisible(true);
    }
}

}  // namespace settings
