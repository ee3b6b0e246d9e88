/*
 * Runs the patient record window: it fills the fields from the database, creates, updates and
 * deletes patients, and hands the shown one to the main window. OuvreFichePatient is the way in:
 * it loads the lists, then the record or a blank one, and shows the window modally. The caption of
 * IdPat is the state the handlers share: empty means not stored yet, and numeroAffiche() reads the
 * number from it. The row as last read is kept in lue_ with its number in lueCptid_, and the two
 * link rows likewise, so that a save or a link removal can notice a change made on another
 * workstation. Database errors are caught in the handlers and told in a message box, or ignored
 * where the data is only a help.
 */
#include "patient/Ident_Pat.h"
#include "patient/FenetresListings.h"
#include "patient/ListingClient.h"

#include "common/documents/TexteExterieur.h"
#include "common/textes/Dates.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/passerelles/LectureCartes.h"
#include "common/donnees/Preferences.h"
#include "common/textes/Texte.h"
#include "patient/CarteVitale.h"
#include "patient/CreationEmpreinte.h"
#include "patient/FichePatient.h"
#include "patient/FrmBeneficiaireVitale.h"
#include "patient/FrmListing.h"
#include "patient/Liens.h"
#include "patient/flist2.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "patient/Etat.h"
#include "common/programme/FenetrePrincipale.h"

#include <QApplication>
#include <QKeyEvent>

using namespace platform::ui;
namespace patient {

using common::AjusteLongueur;
using common::EtatChemins;
using common::EtatFenetre;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;

using platform::Variant;
using platform::db::DbError;

namespace {

// These colour numbers keep red in the low byte: 65280 is 0x00FF00, pure green, and 255 is
// 0x0000FF, pure red.
constexpr ColorNumber kVert = 65280;
constexpr ColorNumber kRouge = 255;
// The birth date field with nothing typed in it. It must keep the ten-character shape of the mask
// the constructor gives DateNais, so change the two together.
const QString kMasqueDate = QStringLiteral("__/__/____");

// The day comes from services() and not from QDate directly, so every date this window passes to
// the database follows the same clock as the rest of the platform layer.
QDate aujourdhui() { return services().now().date(); }

// The hourglass for the length of a block, whatever way it is left.
struct Sablier {
    // The pointer is not saved here: the destructor puts back the default one and not the one
    // found on entry. An inner Sablier that ends therefore also ends the hourglass of an outer
    // one.
    Sablier() { setScreenMousePointer(vbHourglass); }
    ~Sablier() { setScreenMousePointer(vbDefault); }
};

// Tells a database error after a sentence that says what was not done. A Sablier declared inside
// the try block is already gone when the catch runs, but some callers set the hourglass by hand or
// hold their Sablier outside the try, so the pointer is put back here before the box waits for the
// user.
void erreurBaseIdent(const QString& quoi, const DbError& e) {
    setScreenMousePointer(vbDefault);
    services().msgBox(quoi + QStringLiteral("\n") + common::TexteErreurBase(e), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur"));
}

// Places the patient list and shows it modally.
void ouvreListe(int gauche, int haut) {
    // The search names and the mode travel through the shared EtatFenetre, so a caller fills them
    // before it comes here. The modal show returns only when the list is closed, and whatever the
    // caller writes after it runs then.
    auto& l = form<FrmListing>();
    l.move(gauche, haut);
    l.show(vbModal);
}

// The left edge follows the screen width, so the list opens right of the middle on any screen. A
// width of 1920 gives 1920 * 15 * 0.521 = 15004.8, cut to 15004 by the cast.
int gaucheListeRecherche() { return static_cast<int>(services().screenSize().width() * 15 * 0.521); }

}  // namespace

// Builds the window in three passes: the controls and menus from tables, then their looks, then
// the signal connections. Nothing is read from the database here, so the combo boxes stay empty
// until RemplitListes() and the Affiche methods fill them.
Ident_Pat::Ident_Pat() : Form(QStringLiteral("Ident_Pat"), QStringLiteral("IDENTIFICATION PATIENTS"), 11850, 7320) {
    // Left: identity, address, phones. Middle: practice, insurers, links, follow-up. Right: photo,
    // status boxes. Bottom: the buttons.
    auto y = [](int ligne) { return 240 + ligne * 375; };
    // Columns are fixed positions and rows come from y(): row 5 sits at 240 + 5 * 375 = 2115. With
    // a height of 300, a row leaves 75 free before the next one, so a taller control must take the
    // room of several rows.
    constexpr int xl = 120, xc = 1680, xl2 = 4920, xc2 = 6660, wl = 1500, wl2 = 1700, h = 300;
    // Each entry ties a member pointer to a control name, a caption and a place. The name is not
    // always spelled as the member is: cmdCreerPatient is registered as "cmdCréerPatient". Entries
    // that end with "CadreTiersPayant" belong to that frame and are placed from its corner, and
    // the frame itself is listed before them. PenChargeTp is a group of four option buttons told
    // apart by the indexes 1 to 4.
    build({{lblTitre, "lblTitre", QStringLiteral("Titre :"), xl, y(0), wl, h},
           {Titre, "Titre", QString(), xc, y(0), 1200, h},
           {lblNom, "lblNom", QStringLiteral("Nom :"), xl, y(1), wl, h},
           {Nom, "Nom", QString(), xc, y(1), 3000, h},
           {lblPrenom, "lblPrenom", QStringLiteral("Prénom :"), xl, y(2), wl, h},
           {Prenom, "Prenom", QString(), xc, y(2), 3000, h},
           {lblNomJF, "lblNomJF", QStringLiteral("Nom J.Fille :"), xl, y(3), wl, h},
           {NomJF, "NomJF", QString(), xc, y(3), 3000, h},
           {lblDateNais, "lblDateNais", QStringLiteral("Date Nais. :"), xl, y(4), wl, h},
           {DateNais, "DateNais", QString(), xc, y(4), 1300, h},
           {lblNumeroSS, "lblNumeroSS", QStringLiteral("N° SS :"), xl, y(5), wl, h},
           {NumeroSS, "NumeroSS", QStringLiteral(" "), xc, y(5), 3000, h},
           {lblProfession, "lblProfession", QStringLiteral("Profession :"), xl, y(6), wl, h},
           {PROFESSION, "PROFESSION", QString(), xc, y(6), 3000, h},
           {lblAdresse1, "lblAdresse1", QStringLiteral("Adresse1 :"), xl, y(7), wl, h},
           {Adresse1, "Adresse1", QString(), xc, y(7), 3000, h},
           {lblAdresse2, "lblAdresse2", QStringLiteral("Adresse2 :"), xl, y(8), wl, h},
           {Adresse2, "Adresse2", QString(), xc, y(8), 3000, h},
           {lblCodePostal, "lblCodePostal", QStringLiteral("Code Postal :"), xl, y(9), wl, h},
           {CodePostal, "CodePostal", QString(), xc, y(9), 1200, h},
           {lblVille, "lblVille", QStringLiteral("Ville :"), xl, y(10), wl, h},
           {Ville, "Ville", QString(), xc, y(10), 1700, h},
           {cmdToutesVilles, "cmdToutesVilles", QStringLiteral("Toutes les Villes"), xc + 1740, y(10), 1500, h},
           {lblTelephone, "lblTelephone", QStringLiteral("Téléphone :"), xl, y(11), wl, h},
           {telephone, "telephone", QString(), xc, y(11), 1700, h},
           {lblDomicile, "lblDomicile", QStringLiteral("Domicile"), xc + 1760, y(11), 1000, h},
           {Telephone1, "Telephone1", QString(), xc, y(12), 1700, h},
           {lblBureau, "lblBureau", QStringLiteral("Bureau"), xc + 1760, y(12), 1000, h},
           {Portable, "Portable", QString(), xc, y(13), 1700, h},
           {lblMobile, "lblMobile", QStringLiteral("Mobile"), xc + 1760, y(13), 1000, h},
           {lblEmail, "lblEmail", QStringLiteral("E-Mail :"), xl, y(14), wl, h},
           {Email, "Email", QStringLiteral(" "), xc, y(14), 3000, h},

           {lblIdPat, "lblIdPat", QStringLiteral("N° du Patient :"), xl2, y(0), wl2, h},
           {IdPat, "IdPat", QString(), xc2, y(0), 1200, h},
           {lblPraticien, "lblPraticien", QStringLiteral("N° du Praticien :"), xl2, y(1), wl2, h},
           {NunPraticienDuPatient, "NunPraticienDuPatient", QString(), xc2, y(1), 900, h},
           {Etiquette16, "Etiquette16", QStringLiteral("Médecin traitant :"), xl2, y(2), wl2, h},
           {MedecinTrait, "MedecinTrait", QString(), xc2, y(2), 2700, h},
           {lblAdPar, "lblAdPar", QStringLiteral("Observations :"), xl2, y(3), wl2, h},
           {AdPar, "AdPar", QString(), xc2, y(3), 2700, h},
           {Label4, "Label4", QStringLiteral("N°de Personnel :"), xl2, y(4), wl2, h},
           {NumPersonnel, "NumPersonnel", QString(), xc2, y(4), 1200, h},
           {lblCam, "lblCam", QStringLiteral("CAM :"), xl2, y(5), wl2, h},
           {ListeCaMut, "ListeCaMut", QString(), xc2, y(5), 2700, h},
           {lblCamSel, "lblCamSel", QStringLiteral("CAM sélectionnée"), xl2, y(6), wl2, h},
           {CAM, "CAM", QString(), xc2, y(6), 2700, h},
           {Label14, "Label14", QStringLiteral("Nom Mutuelle"), xl2, y(7), wl2, h},
           {MutuelleBon, "MutuelleBon", QString(), xc2, y(7), 2700, h},
           {lblIdMutuelle, "lblIdMutuelle", QStringLiteral("Identifiant Mutuelle"), xl2, y(8), wl2, h},
           {txtIdMutuelle, "txtIdMutuelle", QString(), xc2, y(8), 2700, h},
           {lblDateFin, "lblDateFin", QStringLiteral("Date Fin Droits"), xl2, y(9), wl2, h},
           {txtdatefin, "txtdatefin", QString(), xc2, y(9), 1300, h},
           {lblNLienFam, "lblNLienFam", QStringLiteral("Lien Fam Nom :"), xl2, y(10), wl2, h},
           {NLienFam, "NLienFam", QString(), xc2, y(10), 2300, h},
           {btn_lienfam, "btn_lienfam", QStringLiteral("X"), xc2 + 2360, y(10), 340, h},
           {lblPLienfam, "lblPLienfam", QStringLiteral("Lien Fam Prénom :"), xl2, y(11), wl2, h},
           {PLienfam, "PLienfam", QString(), xc2, y(11), 2300, h},
           {lblAssureSocN, "lblAssureSocN", QStringLiteral("Assuré Soc Nom :"), xl2, y(12), wl2, h},
           {AssureSocN, "AssureSocN", QString(), xc2, y(12), 2300, h},
           {btn_lienassu, "btn_lienassu", QStringLiteral("X"), xc2 + 2360, y(12), 340, h},
           {lblAssureSocP, "lblAssureSocP", QStringLiteral("Assuré Soc Pré. :"), xl2, y(13), wl2, h},
           {AssureSocP, "AssureSocP", QString(), xc2, y(13), 2300, h},
           {lblSolde, "lblSolde", QStringLiteral("Solde Historique :"), xl2, y(14), wl2, h},
           {soldehisto, "soldehisto", QString(), xc2, y(14), 1200, h},
           {lblEuro, "lblEuro", QStringLiteral("€"), xc2 + 1260, y(14), 300, h},
           {lblDerVisite, "lblDerVisite", QStringLiteral("Date de la Dernière Visite :"), xl2, y(15), 2200, h},
           {dervisite, "dervisite", QString(), xc2 + 500, y(15), 1200, h},
           {lblRelance, "lblRelance", QStringLiteral("N° de Relance : "), xl2, y(16), wl2, h},
           {NumRelance, "NumRelance", QString(), xc2, y(16), 600, h},

           {Photopat, "Photopat", QString(), 9600, y(0), 2160, 2400},
           {akLED1, "akLED1", QString(), 9600, y(7), 300, 300},
           {cmu, "cmu", QStringLiteral("Patient CMU"), 9600, y(8), 2160, h},
           {checkPatientSpecial, "checkPatientSpécial", QStringLiteral("Patient spécial"), 9600, y(9), 2160, h},
           {RDVNonHonore, "RDVNonHonoré", QStringLiteral("RDV non honoré"), 9600, y(10), 2160, h},
           {Visuplein, "Visuplein", QStringLiteral("Nouveau patient : cliquez ici pour le créer"), 9600, y(12), 2160,
            600},
           {Viensde, "Viensde", QStringLiteral("0"), 9600, y(15), 600, h},

           {CadreTiersPayant, "CadreTiersPayant", QStringLiteral("Prise en charge Tiers Payant"), 9600, y(14), 2160,
            1200},
           {PenChargeTp, "PenChargeTp", 1, QStringLiteral("&Tout"), 60, 240, 700, 255, "CadreTiersPayant"},
           {PenChargeTp, "PenChargeTp", 2, QStringLiteral("&Part SS"), 760, 240, 900, 255, "CadreTiersPayant"},
           {PenChargeTp, "PenChargeTp", 3, QStringLiteral("&Rien"), 1660, 240, 700, 255, "CadreTiersPayant"},
           {PenChargeTp, "PenChargeTp", 4, QStringLiteral("&Rg"), 60, 540, 700, 255, "CadreTiersPayant"},
           {TauxCam, "TauxCam", QString(), 760, 540, 500, 285, "CadreTiersPayant"},
           {TauxMut, "TauxMut", QString(), 1300, 540, 500, 285, "CadreTiersPayant"},
           {CLICCOMPL, "CLICCOMPL", QStringLiteral("Complémentaire"), 60, 840, 1500, 255, "CadreTiersPayant"},
           {mutuelle, "mutuelle", QString(), 1600, 840, 800, 285, "CadreTiersPayant"},

           {cmdCreerPatient, "cmdCréerPatient", QStringLiteral("Créer"), 0, 0, 100, 100},
           {cmdModifierPatient, "cmdModifierPatient", QStringLiteral("Modifier"), 0, 0, 100, 100},
           {cmdListing, "cmdListing", QStringLiteral("Liste"), 0, 0, 100, 100},
           {cmdFamille, "cmdFamille", QStringLiteral("Famille"), 0, 0, 100, 100},
           {cmdBlanc, "cmdBlanc", QStringLiteral("Blanc"), 0, 0, 100, 100},
           {cmdEnregRetHisto, "cmdEnregRetHisto", QStringLiteral("Enregistrer"), 0, 0, 100, 100},
           {cmdRetourHisto, "cmdRetourHisto", QStringLiteral("Retour"), 0, 0, 100, 100},
           {cmdSupprimerPatient, "cmdSupprimerPatient", QStringLiteral("Supprimer"), 0, 0, 100, 100},
           {cmdCarnetRDV, "cmdCarnetRDV", QStringLiteral("Carnet"), 0, 0, 100, 100},
           {cmdViderLienFamilial, "cmdViderLienFamilial", QStringLiteral("Vider"), 0, 0, 100, 100},
           {cmdViderLienSocial, "cmdViderLienSocial", QStringLiteral("Vider"), 0, 0, 100, 100},

           {btn_creer, "btn_creer", QStringLiteral("Créer"), 80, 6660, 940, 480},
           {BTN_EFFACE, "BTN_EFFACE", QStringLiteral("Vider"), 1050, 6660, 940, 480},
           {Btn_Modif, "Btn_Modif", QStringLiteral("Modifier"), 2020, 6660, 940, 480},
           {btn_valid, "btn_valid", QStringLiteral("Valider"), 2990, 6660, 940, 480},
           {btn_suppr, "btn_suppr", QStringLiteral("Supprimer"), 3960, 6660, 940, 480},
           {Btn_Listing, "Btn_Listing", QStringLiteral("Recherche"), 4930, 6660, 940, 480},
           {btn_famille, "btn_famille", QStringLiteral("Famille"), 5900, 6660, 940, 480},
           {Btn_RDV, "Btn_RDV", QStringLiteral("Rendez-vous"), 6870, 6660, 940, 480},
           {btn_imprime, "btn_imprime", QStringLiteral("Imprimer"), 7840, 6660, 940, 480},
           {btn_question, "btn_question", QStringLiteral("Questionnaire"), 8810, 6660, 940, 480},
           {btn_vital, "btn_vital", QStringLiteral("Carte Vitale"), 9780, 6660, 940, 480},
           {btn_sortie, "btn_sortie", QStringLiteral("Sortie"), 10750, 6660, 940, 480}});
    // A top menu has level 0 and its items follow it with level 1, so the order of the entries
    // decides which menu an item falls under. menulisting and menuCorrection have no items and act
    // on their own click.
    buildMenus(
        {{mnuMenu, "mnuMenu", QStringLiteral("&Menu"), 0},
         {MBlanc, "MBlanc", QStringLiteral("&Vide Ecran"), 1, QKeySequence(Qt::Key_F2)},
         {MCreer, "MCreer", QStringLiteral("&Créer"), 1, QKeySequence(Qt::Key_F6)},
         {MModifier, "MModifier", QStringLiteral("M&odifier"), 1, QKeySequence(Qt::Key_F7)},
         {MInprimer, "MInprimer", QStringLiteral("&Imprimer"), 1, QKeySequence(Qt::Key_F8)},
         {MSupression, "MSupression", QStringLiteral("&Supression"), 1, QKeySequence(Qt::Key_F9)},
         {mnuSep, "mnuSep", QStringLiteral("-"), 1},
         {MModifhisto, "MModifhisto", QStringLiteral("Modifcation et &Historique"), 1,
          QKeySequence(Qt::CTRL | Qt::Key_M)},
         {MRetourhisto, "MRetourhisto", QStringLiteral("&Retour Historique"), 1, QKeySequence(Qt::CTRL | Qt::Key_H)},
         {mnuRechercher, "mnuRechercher", QStringLiteral("&Rechercher"), 0},
         {MListe, "MListe", QStringLiteral("&Liste"), 1, QKeySequence(Qt::Key_F4)},
         {MFamilles, "MFamilles", QStringLiteral("&Familles"), 1, QKeySequence(Qt::Key_F5)},
         {menulisting, "menulisting", QStringLiteral("&Listing Patient"), 0},
         {mnuFSE, "mnuFSE", QStringLiteral("&FSE"), 0},
         {MenuCreationEmpreinte, "MenuCréationEmpreinte", QStringLiteral("&Création Empreinte pour dégradé"), 1},
         {menuVisuFSE, "menuVisuFSE", QStringLiteral("&Visualiser"), 1},
         {menuCorrection, "menuCorrection", QStringLiteral("&Correction Erreurs de saisie"), 0}});

    // The birth date is the one date with a mask. The end of rights, txtdatefin, is free text, and
    // both are checked by dateNaisRefusee() before a save.
    DateNais->setMask(QStringLiteral("##/##/####"));
    NunPraticienDuPatient->setStyle(2);
    // These four are labels dressed as fields: the user can't type in them. For IdPat this matters
    // most, since only code may decide whether the record counts as stored.
    for (Label* l : {IdPat, soldehisto, dervisite, NumRelance}) {
        l->setBorderStyle(1);
        l->setBackColor(vbWhite);
    }
    // Visuplein is a label that serves as a button: its click creates the patient, and it comes
    // into sight only after the screen was blanked.
    Visuplein->setBackColor(0xC0FFC0);
    Visuplein->setAlignment(vbCenter);
    Visuplein->setMousePointer(vbCustom);
    // A starting colour only: AfficheEtatCarteVitale() sets the real one at each activation and
    // each change of record.
    akLED1->Color(kRouge);
    for (CommandButton* b : {btn_creer, BTN_EFFACE, Btn_Modif, btn_valid, btn_suppr, Btn_Listing, btn_famille, Btn_RDV,
                             btn_imprime, btn_question, btn_vital, btn_sortie})
        b->setFontSize(7.5);
    Photopat->setStretch(true);
    Photopat->setBorderStyle(1);
    // What the window never shows: the hidden state, the command buttons and the third-party frame.
    Viensde->setVisible(false);
    // The frame is hidden but its controls are live: AfficheDonneesPatient() fills them and
    // saisie() reads them back, so the stored share, rates and complementary flag survive a save.
    // Taking the controls out would make every save write empty values in their place.
    CadreTiersPayant->setVisible(false);
    // These buttons are never seen, yet their enabled state is kept up by afficheEtatPatient() and
    // PrepareNouveauPatient(), and their handlers are the ones the menus and the visible buttons
    // share.
    for (CommandButton* b :
         {cmdCreerPatient, cmdModifierPatient, cmdListing, cmdFamille, cmdBlanc, cmdEnregRetHisto, cmdRetourHisto,
          cmdSupprimerPatient, cmdCarnetRDV, cmdViderLienFamilial, cmdViderLienSocial})
        b->setVisible(false);

    // Connects a click with the window as context object, so Qt drops the connection when the
    // window is destroyed and no handler runs on a dead one.
    auto branche = [this](Control* c, auto f) { connect(c, &Control::click, this, f); };
    branche(cmdCreerPatient, [this] { cmdCreerPatient_Click(); });
    branche(MCreer, [this] { cmdCreerPatient_Click(); });
    // "Créer" creates as F6 does: a stored patient is refused with its message, a blank record created,
    // whether the record was blanked here or opened blank (a new practice, a deleted patient).
    branche(btn_creer, [this] { cmdCreerPatient_Click(); });
    branche(Visuplein, [this] { cmdCreerPatient_Click(); });
    branche(cmdBlanc, [this] { cmdBlanc_Click(); });
    branche(MBlanc, [this] { cmdBlanc_Click(); });
    branche(BTN_EFFACE, [this] { cmdBlanc_Click(); });
    branche(cmdModifierPatient, [this] { cmdModifierPatient_Click(); });
    // F7 saves without a question, while the visible button on the next line goes through
    // Btn_Modif_Click(), which may ask first.
    branche(MModifier, [this] { cmdModifierPatient_Click(); });
    branche(Btn_Modif, [this] { Btn_Modif_Click(); });
    // The visible button may ask for a confirmation. The hidden button and Ctrl+M below save and
    // hand over without one.
    branche(btn_valid, [this] { btn_valid_Click(); });
    branche(cmdEnregRetHisto, [this] { cmdEnregRetHisto_Click(); });
    branche(MModifhisto, [this] { cmdEnregRetHisto_Click(); });
    branche(cmdRetourHisto, [this] { cmdRetourHisto_Click(); });
    branche(MRetourhisto, [this] { cmdRetourHisto_Click(); });
    // Leaving by this button is the same as Escape: the patient shown is handed to the main
    // window, but nothing typed is saved.
    branche(btn_sortie, [this] { cmdRetourHisto_Click(); });
    branche(cmdSupprimerPatient, [this] { cmdSupprimerPatient_Click(); });
    branche(btn_suppr, [this] { cmdSupprimerPatient_Click(); });
    branche(MSupression, [this] { cmdSupprimerPatient_Click(); });
    branche(cmdCarnetRDV, [this] { cmdCarnetRDV_Click(); });
    branche(Btn_RDV, [this] { cmdCarnetRDV_Click(); });
    branche(cmdListing, [this] { cmdListing_Click(); });
    branche(menulisting, [] { form<ListingClient>().show(vbModal); });
    branche(menuCorrection, [] { form<CorrectionErreur>().show(vbModal); });
    branche(Btn_Listing, [this] { cmdListing_Click(); });
    branche(MListe, [this] { cmdListing_Click(); });
    branche(cmdFamille, [this] { cmdFamille_Click(); });
    branche(btn_famille, [this] { cmdFamille_Click(); });
    branche(MFamilles, [this] { cmdFamille_Click(); });
    // The claims of the patient shown, under the record's own name.
    branche(menuVisuFSE, [this] {
        if (FenetrePrincipale)
            FenetrePrincipale->VisualiserFSEPatient(numeroAffiche(), Nom->text() + QStringLiteral("  ") + Prenom->text());
    });
    branche(cmdViderLienFamilial, [this] { cmdViderLienFamilial_Click(); });
    branche(btn_lienfam, [this] { cmdViderLienFamilial_Click(); });
    branche(cmdViderLienSocial, [this] { cmdViderLienSocial_Click(); });
    branche(btn_lienassu, [this] { cmdViderLienSocial_Click(); });
    branche(btn_vital, [this] { btn_vital_Click(); });
    branche(btn_imprime, [this] { cmdImprimer_Click(); });
    // Connected to mouseDown and not to click because the handler needs to know which button was
    // pressed: in one type of practice the right button opens something else.
    connect(btn_question, &Control::mouseDown, this,
            [this](int bouton, int, double, double) { btn_question_MouseDown(bouton); });
    connect(Photopat, &Control::dblClick, this, [this] { Photopat_DblClick(); });
    branche(MenuCreationEmpreinte, [this] {
        // The number is set before the modal show, as the window works on it while this line of
        // code waits. The light is refreshed afterwards, to show the card state as it stands once
        // that window is closed.
        auto& e = form<CreationEmpreinte>();
        e.numPatient = numeroAffiche();
        e.show(vbModal);
        AfficheEtatCarteVitale();
    });
    branche(MInprimer, [this] { cmdImprimer_Click(); });
    branche(cmdToutesVilles, [this] { cmdToutesVilles_Click(); });
    branche(CodePostal, [this] { CodePostal_Click(); });
    branche(Ville, [this] { Ville_Click(); });
    branche(ListeCaMut, [this] { ListeCaMut_Click(); });
    connect(CodePostal, &ComboBox::change, this, [this] { CodePostal_Change(); });
    connect(Nom, &Control::dblClick, this, [this] { Nom_DblClick(); });
    connect(NLienFam, &Control::dblClick, this, [this] { NLienFam_DblClick(); });
    connect(AssureSocN, &Control::dblClick, this, [this] { AssureSocN_DblClick(); });
    connect(Adresse1, &Control::dblClick, this, [this] { Adresse1_DblClick(); });
    connect(Nom, &Control::lostFocus, this, [this] { Nom_LostFocus(); });
    connect(NumeroSS, &Control::lostFocus, this, [this] { NumeroSS_LostFocus(); });
    connect(CAM, &Control::lostFocus, this, [this] { CAM_LostFocus(); });
    // The linked family name is put in capitals as well as trimmed. The first name below is only
    // trimmed.
    connect(NLienFam, &Control::lostFocus, this,
            [this] { NLienFam->setText(common::trimSpaces(NLienFam->text()).toUpper()); });
    connect(PLienfam, &Control::lostFocus, this, [this] { PLienfam->setText(common::trimSpaces(PLienfam->text())); });
    // The pointer t is captured by value: the loop variable is gone long before the field loses
    // the focus, and each connection needs its own field.
    for (TextBox* t : {telephone, Telephone1, Portable})
        connect(t, &Control::lostFocus, this, [this, t] { Telephone_LostFocus(t); });
}

// ---------------------------------------------------------------------------------------------
// Load, activation, keys

void Ident_Pat::onLoad() {
    // Gives the window a state that holds before any record is loaded. onActivate() replaces the
    // picture with the one that suits the type of practice.
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\identification_patient.jpg"));
    // Armed from the start, so that the first complete postcode fills in the town.
    rechercheVilleActive_ = true;
    afficheEtatPatient(false);
}

// Runs at each activation, so a change in the type of practice or in the card shows without
// building the window again. Types "2" and "3" get the orthodontic picture and captions, and any
// other type the general ones.
void Ident_Pat::onActivate() {
    AfficheEtatCarteVitale();
    txtIdMutuelle->setVisible(true);
    Label14->setVisible(true);
    MutuelleBon->setVisible(true);
    // The field in the third-party frame stays hidden. The insurer's name that is shown, read and
    // saved is the one in MutuelleBon.
    mutuelle->setVisible(false);
    const bool ortho = EtatTypeCabinet.TypeCabinetEnCours == QStringLiteral("2") ||
                       EtatTypeCabinet.TypeCabinetEnCours == QStringLiteral("3");
    Label4->setCaption(ortho ? QStringLiteral("N° de moulage :") : QStringLiteral("N° de personnel :"));
    Etiquette16->setCaption(ortho ? QStringLiteral("Dentiste Traitant :") : QStringLiteral("Médecin traitant :"));
    setPicture(EtatChemins.CheminProgramme +
               (ortho ? QStringLiteral("\\Dents\\Sreenshoot\\identification_patientortho.jpg")
                      : QStringLiteral("\\Dents\\Sreenshoot\\identification_patient.jpg")));
}

// Handles Enter and Escape for the whole window. Enter elsewhere than in the name of an unstored
// record goes to cmdEnregRetHisto_Click(), which refuses such a record with a message, so the key
// never creates a patient.
void Ident_Pat::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter) {
        // Enter in the name of a record not stored yet opens the namesakes; anywhere else it saves
        // and returns.
        if (IdPat->caption().isEmpty() && Nom->widget() && Nom->widget()->hasFocus())
            Nom_DblClick();
        else
            cmdEnregRetHisto_Click();
        // The key is used up here. Passing it on to Form as well could make it act a second time.
        return;
    }
    // Escape leaves without saving. A stored patient is still handed to the main window, an
    // unstored one is not.
    if (e->key() == Qt::Key_Escape) {
        cmdRetourHisto_Click();
        return;
    }
    Form::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Filling

void Ident_Pat::RemplitListes() {
    // All the lists come from one read made before the first clear(), so a DbError leaves the
    // combo boxes as they were. The error is not caught here: the caller decides what to do with
    // it.
    const ListesFiche l = LitListesFiche();
    Titre->clear();
    for (const QString& t : l.titres) Titre->addItem(t);
    Ville->clear();
    for (const QString& v : l.villes) Ville->addItem(v);
    CodePostal->clear();
    for (const QString& c : l.codesPostaux) CodePostal->addItem(c);
    ListeCaMut->clear();
    for (const QString& c : l.cams) ListeCaMut->addItem(c);
}

// Switches creation and update so that only one of them is open: with stocke true the record can
// be modified but not created again. The visible buttons are not touched, which is why their
// handlers test IdPat themselves.
void Ident_Pat::afficheEtatPatient(bool stocke) {
    cmdCreerPatient->setEnabled(!stocke);
    MCreer->setEnabled(!stocke);
    cmdModifierPatient->setEnabled(stocke);
    MModifier->setEnabled(stocke);
    // These two hidden buttons are only ever enabled here. The F4 and F5 menu items below follow
    // the state both ways.
    if (stocke) {
        cmdListing->setEnabled(true);
        cmdFamille->setEnabled(true);
    }
    MListe->setEnabled(stocke);
    MFamilles->setEnabled(stocke);
}

// Opens a blank record and returns false when the practitioners can't be read. That read comes
// first, so on failure the screen and the rows kept from the last patient still match each other.
bool Ident_Pat::AfficheNouveauPatient() {
    QStringList praticiens;
    try {
        praticiens = LitPraticiens();
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("La fiche du patient n'a pas pu être lue."), e);
        return false;
    }
    // Forgets the rows of the previous patient, so that no later save or link removal is checked
    // against them.
    lue_.reset();
    lienFamilialLu = {};
    lienAssureLu = {};
    NunPraticienDuPatient->clear();
    // The list must be filled before PrepareNouveauPatient(), which selects the first practitioner
    // only when there is one.
    for (const QString& p : praticiens) NunPraticienDuPatient->addItem(p);
    PrepareNouveauPatient();
    return true;
}

// Shows the stored record of one patient. It returns false when there is no number or the read
// fails, and true once the screen has been filled, which includes the blank record shown when no
// row exists for the number.
bool Ident_Pat::AfficheDonneesPatient(std::optional<common::NumeroPatient> n) {
    if (!n) {
        services().msgBox(QStringLiteral("Le n° du Patient à afficher est vide.\nVeuillez contacter Korsa !"),
                          vbCritical, QStringLiteral("Procédure AfficheDonnéesPatient"));
        return false;
    }
    std::optional<FichePatient> fiche;
    QStringList praticiens;
    try {
        // Both reads come before any change of state. If either throws, the screen, lue_ and the
        // link rows all still belong to the patient shown before.
        praticiens = LitPraticiens();
        fiche = LitFichePatient(*n, aujourdhui());
        lue_.reset();
        lienFamilialLu = {};
        lienAssureLu = {};
        if (fiche) {
            // The number is kept beside the row because ModifiePatient() uses the row only when
            // this number is the one on the screen.
            lueCptid_ = fiche->cptid;
            lue_ = fiche->lue;
            lienFamilialLu = fiche->lienFamilialLu;
            lienAssureLu = fiche->lienAssureLu;
        }
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("La fiche du patient n'a pas pu être lue."), e);
        return false;
    }
    // Refilled before the practitioner is selected further down: the selection looks for his
    // number among these entries.
    NunPraticienDuPatient->clear();
    for (const QString& p : praticiens) NunPraticienDuPatient->addItem(p);
    // No row for this number, for instance a patient deleted meanwhile: the window opens ready for
    // a new one.
    if (!fiche) {
        PrepareNouveauPatient();
        return true;
    }
    const SaisiePatient& s = fiche->saisie;
    IdPat->setCaption(QString::number(fiche->cptid));
    Nom->setText(s.nom);
    Prenom->setText(s.prenom);
    Titre->setText(s.titre);
    Adresse1->setText(s.adresse1);
    Adresse2->setText(s.adresse2);
    // The postcode goes in before the town. If its change runs CodePostal_Change(), that may put
    // the first town of the code in Ville, and the stored town written next must have the last
    // word.
    CodePostal->setText(s.codePostal);
    Ville->setText(s.ville);
    Email->setText(s.email);
    // Kept for Adresse1_DblClick(). Blanking the screen does not clear it, so a new patient
    // entered right after this one can take over his address.
    AdresseDernierPatient = fiche->adresse;
    Portable->setText(s.portable);
    telephone->setText(s.telephone);
    PROFESSION->setText(s.profession);
    Telephone1->setText(s.telephone1);
    DateNais->setText(s.dateNais);
    NomJF->setText(s.nomJF);
    CAM->setText(s.cam);
    NumeroSS->setText(s.numeroSS);
    MedecinTrait->setText(s.medecin);
    AdPar->setText(s.adrPar);
    dervisite->setCaption(fiche->dateDerLg);
    // The current patient's balance is the one his history computed, when it did.
    const auto soldeAffiche = common::SoldeAffiche();
    if (n == common::NumeroPatientEnCours() && soldeAffiche) {
        soldehisto->setCaption(common::FormateTotal(*soldeAffiche));
    } else {
        // Another patient, or the current one while no balance has been computed, gets the amount
        // read with his record.
        soldehisto->setCaption(fiche->montantHis);
    }
    MutuelleBon->setText(s.mutuelle);
    txtIdMutuelle->setText(s.idMutuelle);
    TauxCam->setText(s.tauxCam);
    TauxMut->setText(s.tauxMut);
    // The stored value is used as the index of the option button, so it must be one of 1 to 4, the
    // indexes built in the constructor. saisie() makes the way back from the checked button to the
    // index.
    PenChargeTp(s.penChargeTp)->setValue(true);
    CLICCOMPL->setValue(s.complementaire ? 1 : 0);
    NumPersonnel->setText(s.numPersonnel);
    cmu->setValue(s.cmu ? 1 : 0);
    RDVNonHonore->setValue(s.rdvNonHonore ? 1 : 0);
    txtdatefin->setText(s.dateFin);
    afficheEtatPatient(true);
    // setText() returns false when the stored practitioner is not in the list. Selecting nothing
    // then keeps the record from showing, and later saving, some other practitioner left selected.
    if (!NunPraticienDuPatient->setText(s.numPraticien)) NunPraticienDuPatient->setListIndex(-1);
    NLienFam->setText(fiche->nLienFam);
    PLienfam->setText(fiche->pLienFam);
    AssureSocN->setText(fiche->assureSocN);
    AssureSocP->setText(fiche->assureSocP);
    NumRelance->setCaption(fiche->numRelance);
    checkPatientSpecial->setValue(fiche->patientSpecial ? 1 : 0);
    // The photo is the shown patient's default picture, or none.
    QString image;
    // The photo is read apart from the record, in a try of its own: a failure here costs only the
    // picture, with all the fields already on the screen.
    try {
        image = LitImageDefaut(fiche->cptid);
    } catch (const DbError&) {
        // The album belongs to the workstation's photo program: without it the record shows no photo.
    }
    // Two cases end without a photo. An empty path means no default picture and is passed over in
    // silence. A path whose file is gone also brings a message, so that the user picks another
    // picture.
    if (image.isEmpty() || !platform::fs::fileExists(image)) {
        Photopat->setPicture(QString());
        if (!image.isEmpty())
            services().msgBox(QStringLiteral("L'image a été supprimé , il faut choisir une autre image par défaut"));
    } else {
        Photopat->setPicture(image);
    }
    // The light is worked out from the caption of IdPat, so this call has to come after the number
    // was written.
    AfficheEtatCarteVitale();
    // The record is first filled before the window is shown, when it can't take the focus. The
    // focus is set only on a reload, such as the one after a refused save.
    if (isVisible()) Titre->setFocus();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Creation, blank screen

SaisiePatient Ident_Pat::saisie() const {
    // Collects the fields just as they stand, without trimming or checking. Callers run their
    // refusals first, dateNaisRefusee() among them, and make any correction to a field before this
    // call, or it is not saved.
    SaisiePatient s;
    s.nom = Nom->text();
    s.prenom = Prenom->text();
    s.titre = Titre->text();
    s.adresse1 = Adresse1->text();
    s.adresse2 = Adresse2->text();
    s.codePostal = CodePostal->text();
    s.ville = Ville->text();
    s.telephone = telephone->text();
    s.telephone1 = Telephone1->text();
    s.portable = Portable->text();
    s.email = Email->text();
    s.profession = PROFESSION->text();
    s.dateNais = DateNais->text();
    s.nomJF = NomJF->text();
    s.cam = CAM->text();
    s.numeroSS = NumeroSS->text();
    s.medecin = MedecinTrait->text();
    s.adrPar = AdPar->text();
    s.mutuelle = MutuelleBon->text();
    s.idMutuelle = txtIdMutuelle->text();
    s.tauxCam = TauxCam->text();
    s.tauxMut = TauxMut->text();
    // At most one button of the group is on, so the loop keeps its index. With none on,
    // penChargeTp keeps the value a new SaisiePatient starts with.
    for (int i = 1; i <= 4; ++i)
        if (PenChargeTp(i)->value()) s.penChargeTp = i;
    s.complementaire = CLICCOMPL->value() == 1;
    s.numPersonnel = NumPersonnel->text();
    s.cmu = cmu->value() == 1;
    s.rdvNonHonore = RDVNonHonore->value() == 1;
    s.dateFin = txtdatefin->text();
    s.numPraticien = NunPraticienDuPatient->text();
    return s;
}

// The number of the record on the screen, which need not be the main window's current patient. It
// is empty for a record not stored, and callers test that before they write.
std::optional<common::NumeroPatient> Ident_Pat::numeroAffiche() const { return common::LitNumeroPatient(*IdPat); }

// A birth date or an end of rights that is neither empty nor a real date, or a name or first name
// longer than their columns: said, focus on the field, true.
bool Ident_Pat::dateNaisRefusee() {
    // A true result means refused, and the caller must stop. Lengths are taken after trimming: 150
    // characters pass, 151 do not. When both names are too long, the focus goes to the last name.
    if (common::trimSpaces(Nom->text()).size() > 150 || common::trimSpaces(Prenom->text()).size() > 150) {
        services().msgBox(QStringLiteral("Le nom et le prénom du patient ne peuvent pas dépasser 150 caractères !"),
                          vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        (common::trimSpaces(Nom->text()).size() > 150 ? Nom : Prenom)->setFocus();
        return true;
    }
    if (!DateNaisAcceptable(DateNais->text())) {
        services().msgBox(
            QStringLiteral("La date de naissance n'est pas valide : saisissez une date complète (jj/mm/aaaa) "
                           "ou laissez-la vide !"),
            vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        DateNais->setFocus();
        return true;
    }
    // The end of the complementary rights is a date too, or nothing.
    if (DateNaisAcceptable(txtdatefin->text())) return false;
    services().msgBox(QStringLiteral("La date de fin de droits n'est pas valide : saisissez une date complète "
                                     "(jj/mm/aaaa) ou laissez-la vide !"),
                      vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
    txtdatefin->setFocus();
    return true;
}

// Creates the record on the screen as a new patient. The checks run from the cheapest to the
// dearest: already stored, names missing, bad dates, then the search for namesakes in the
// database. Nothing is written before all of them have passed or the user has insisted.
void Ident_Pat::cmdCreerPatient_Click() {
    // 1.
    if (!IdPat->caption().isEmpty()) {
        services().msgBox(QStringLiteral("Vous ne pouvez pas créer ce Patient !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        return;
    }
    // 2. A first name of blanks is no first name.
    if (common::trimSpaces(Nom->text()).isEmpty() || common::trimSpaces(Prenom->text()).isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez saisir le Nom, le Prénom !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        Nom->setFocus();
        return;
    }
    if (dateNaisRefusee()) return;
    // 4.
    if (EstLigneAssureur(NomJF->text())) Prenom->setText(AjusteLongueur(QString(), 15));
    // Any value of Viensde but "0" marks a record filled from a card. The namesake search still
    // runs for it, but the question is skipped, and so is the move of the focus at the end.
    const bool parCarte = Viensde->text() != QStringLiteral("0");
    // 5, 6.
    QString correspondance;
    // The hourglass lives inside the try, so it is gone before the question below is asked. The
    // text returned completes the sentence of that question, and an empty text means that no
    // namesake was found.
    try {
        Sablier s;
        correspondance = CalculeHomonymie(Nom->text(), Prenom->text(), DateNais->text(), NumeroSS->text());
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le patient n'a pas été créé."), e);
        return;
    }
    if (!correspondance.isEmpty() && !parCarte) {
        const int r =
            services().msgBox(QStringLiteral("Un patient portant le ") + correspondance +
                                  QStringLiteral(" existe déja!\nVoulez vous quand même créez un nouveau patient"),
                              vbYesNo, QStringLiteral("Message"));
        if (r != vbYes) {
            // 8.
            Nom_DblClick();
            // Shown after the list of namesakes has been closed, since that list is modal. No
            // patient has been created at this point.
            services().msgBox(
                QStringLiteral(
                    "N'oubliez pas de cliquez sur le bouton modifier pour enregistrer les données du patient!"),
                vbOKOnly, QStringLiteral("Message"));
            setScreenMousePointer(vbDefault);
            return;
        }
    }
    // 7.
    long long cptid = 0;
    // The insert gives the new number, and the row is then read back into lue_. The first update
    // of this patient thus has a stored row to be compared with, as if he had been opened from the
    // database.
    try {
        Sablier s;
        const QString prat = common::CodePratEnCours();
        cptid = EnregistreCreationPatient(saisie(), checkPatientSpecial->value() == 1, prat, aujourdhui());
        lueCptid_ = cptid;
        lue_ = LitLignePatientLue(cptid);
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le patient n'a pas été créé : rien n'a été enregistré."), e);
        return;
    }
    // From here on the record counts as stored: a second click on the create button is refused,
    // and updates and deletion find a number.
    IdPat->setCaption(QString::number(cptid));
    AfficheEtatCarteVitale();
    // The patient is stored: the search and family menus work for him at once (F4, F5).
    afficheEtatPatient(true);
    if (!parCarte) Nom->setFocus();
    Visuplein->setVisible(false);
}

// Empties the screen for a new patient. It clears the three check boxes and the end of rights
// itself, since EffaceFichePatient() does not, and leaves the rest to PrepareNouveauPatient(). The
// row in lue_ may stay: with no number shown no save gets as far as using it, and a creation
// replaces it.
void Ident_Pat::cmdBlanc_Click() {
    cmu->setValue(0);
    checkPatientSpecial->setValue(0);
    RDVNonHonore->setValue(0);
    for (TextBox* t : {Nom, Prenom, Adresse1, Adresse2, Portable, telephone, Telephone1, PROFESSION, NomJF, NumeroSS,
                       NLienFam, PLienfam, AssureSocN, AssureSocP, MedecinTrait, AdPar, NumPersonnel})
        t->setText(QString());
    Titre->setText(QString());
    CodePostal->setText(QString());
    Ville->setText(QString());
    DateNais->setText(kMasqueDate);
    if (NunPraticienDuPatient->listCount() > 0) NunPraticienDuPatient->setListIndex(0);
    // The test comes before the reset on the next line. When Viensde shows that a card reading is
    // under way, the focus is left where it is. Afterwards the mark is back at "0" and the next
    // record counts as typed by hand.
    if (Viensde->text() == QStringLiteral("0")) Nom->setFocus();
    Viensde->setText(QStringLiteral("0"));
    Visuplein->setVisible(true);
    txtdatefin->setText(QString());
    PrepareNouveauPatient();
}

// The one way to an unstored record, shared by the blank screen, the opening without a patient, a
// number with no row and a deletion. The fields are emptied first because the card light reads the
// number from the screen.
void Ident_Pat::PrepareNouveauPatient() {
    EffaceFichePatient();
    cmdCreerPatient->setEnabled(true);
    MCreer->setEnabled(true);
    cmdModifierPatient->setEnabled(false);
    MModifier->setEnabled(false);
    MListe->setEnabled(false);
    MFamilles->setEnabled(false);
    Photopat->setPicture(QString());
    AfficheEtatCarteVitale();
}

// Empties the fields without touching the menus or buttons. Clearing IdPat is what turns the
// record into an unstored one.
void Ident_Pat::EffaceFichePatient() {
    IdPat->setCaption(QString());
    for (TextBox* t : {Nom,        Prenom, MedecinTrait, Adresse1,      Adresse2, telephone, PROFESSION,
                       Telephone1, NomJF,  CAM,          NLienFam,      PLienfam, NumeroSS,  AssureSocN,
                       AssureSocP, AdPar,  MutuelleBon,  txtIdMutuelle, TauxCam,  TauxMut,   NumPersonnel})
        t->setText(QString());
    Titre->setText(QString());
    CodePostal->setText(QString());
    Ville->setText(QString());
    DateNais->setText(kMasqueDate);
    dervisite->setCaption(QString());
    soldehisto->setCaption(QString());
    CLICCOMPL->setValue(0);
    // The first practitioner is proposed by default. The test is needed because an empty list has
    // no entry 0 to select.
    if (NunPraticienDuPatient->listCount() > 0) NunPraticienDuPatient->setListIndex(0);
}

// ---------------------------------------------------------------------------------------------
// Update

bool Ident_Pat::ModifiePatient() {
    // Saves the record shown and returns true only when the row was really written. Callers rely
    // on that to hand the patient over and close. After any refusal or error the window stays
    // open.
    if (common::trimSpaces(Nom->text()).isEmpty()) {
        services().msgBox(QStringLiteral("Vous devez saisir un Nom pour le Patient !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        Nom->setFocus();
        return false;
    }
    if (dateNaisRefusee()) return false;
    const auto n = numeroAffiche();
    // Without a number there is no row to update. The buttons that can meet this case give their
    // own message before they come here.
    if (!n) return false;
    // When EstLigneAssureur() accepts the maiden-name field, the first name typed is replaced on
    // the screen. This has to happen before saisie() reads it. It is also a reason why only the
    // last name is required for an update.
    if (EstLigneAssureur(NomJF->text())) Prenom->setText(AjusteLongueur(QString(), 15));
    auto resultat = ResultatModificationPatient::Absente;
    try {
        Sablier s;
        const QString prat = common::CodePratEnCours();
        // The row read earlier is passed on only if it belongs to the patient shown. If lueCptid_
        // is 12 while the screen shows 15, a null pointer goes instead, so that patient 15 is
        // never compared with the row of patient 12.
        const common::LigneLue* lue = lue_ && lueCptid_ == n->valeur() ? &*lue_ : nullptr;
        resultat =
            EnregistreModificationPatient(*n, saisie(), checkPatientSpecial->value() == 1, prat, aujourdhui(), lue);
        // The row as now stored is what the next save checks against.
        if (resultat == ResultatModificationPatient::Ecrite) {
            // Read again after each write. Otherwise the next save would compare the database with
            // the row from before this one, and take the user's own change for someone else's.
            lueCptid_ = n->valeur();
            lue_ = LitLignePatientLue(n->valeur());
        }
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Les données du patient n'ont pas été modifiées : rien n'a été enregistré."), e);
        return false;
    }
    // Only the case of a change made elsewhere leaves the switch, and goes on to the message and
    // reload below. The other two return from inside it.
    switch (resultat) {
        case ResultatModificationPatient::Ecrite: return true;
        case ResultatModificationPatient::Absente:
            // Deleted on another workstation since he was shown: nothing written, and the main window
            // lets go of him when he is its patient.
            common::SignalePatientDisparu(*n);
            return false;
        case ResultatModificationPatient::ChangeeAilleurs: break;
    }
    services().msgBox(QStringLiteral("La fiche de ce patient a été modifiée sur un autre poste depuis son affichage : "
                                     "rien n'a été enregistré.\nLa fiche est affichée telle qu'elle est maintenant "
                                     "enregistrée ; refaites vos modifications si besoin."),
                      vbOKOnly | vbExclamation, QStringLiteral("Action Impossible"));
    // The reload drops what was typed, as the message has just said, and renews lue_. The next
    // save is then compared with the row as it now stands.
    AfficheDonneesPatient(n);
    return false;
}

namespace {
// The confirmation of the image buttons; true to go on.
bool confirmeModification() {
    // False to begin with, so a failed read of the preference falls through to "do not ask".
    bool demander = false;
    try {
        demander = LitConfirmationModification(common::CodePratEnCours());
    } catch (const DbError&) {
        // Without the preferences file the update is not asked about, as for a practitioner without a row.
    }
    // The question is a choice each practitioner makes in his preferences. Without it the update
    // goes ahead at once.
    if (!demander) return true;
    return services().msgBox(
               QStringLiteral("Attention les données du Patient vont être modifiées !\rVoulez-vous continuer ?"),
               vbYesNo, QStringLiteral("Attention")) == vbYes;
}

// Stops the save-and-return commands on a record that was never stored. True means refused, with
// the message already shown and the focus back on the name.
bool nouveauPatientRefuse(Ident_Pat& f) {
    if (!f.IdPat->caption().isEmpty()) return false;
    services().msgBox(QStringLiteral("Nouveau patient! Vous devez l'insérer avant d'effectuer des modifications."),
                      vbOKOnly | vbExclamation);
    f.Nom->setFocus();
    return true;
}
}  // namespace

// Saves and stays on the record. The result can be ignored because ModifiePatient() tells its own
// refusals and nothing follows here.
void Ident_Pat::cmdModifierPatient_Click() {
    cmdCreerPatient->setEnabled(false);
    ModifiePatient();
}

// The same save as F7 with two additions: an unstored record is told to use the create button, and
// the confirmation is asked when the preference wants it.
void Ident_Pat::Btn_Modif_Click() {
    if (IdPat->caption().isEmpty()) {
        services().msgBox(QStringLiteral("Cliquez sur le bouton CREER"));
        return;
    }
    if (!confirmeModification()) return;
    cmdCreerPatient->setEnabled(false);
    ModifiePatient();
}

// Saves, then makes the patient current and closes. A refused or failed save returns false and
// keeps the window open, so the user can correct his entries.
void Ident_Pat::btn_valid_Click() {
    if (nouveauPatientRefuse(*this)) return;
    if (!confirmeModification()) return;
    if (ModifiePatient()) RendPatientEnCours();
}

// Does what btn_valid_Click() does without the confirmation. Enter and Ctrl+M come here.
void Ident_Pat::cmdEnregRetHisto_Click() {
    if (nouveauPatientRefuse(*this)) return;
    if (ModifiePatient()) RendPatientEnCours();
}

// ---------------------------------------------------------------------------------------------
// Hand-over

void Ident_Pat::RendPatientEnCours() {
    // Makes the patient shown the main window's current one, then closes the record. The closing
    // happens in every case, even when the hand-over failed or there was nobody to hand over.
    const auto n = numeroAffiche();
    if (FenetrePrincipale && n) {
        try {
            Sablier s;
            FenetrePrincipale->RendPatientEnCours(*n, common::VarianteIndicateurs::FichePatient);
        } catch (const DbError& e) {
            // One deleted on another workstation while his record was shown is told in the one sentence.
            setScreenMousePointer(vbDefault);
            // SignaleSiPatientDisparu() returns true when it has recognised the error as a deleted
            // patient and told it. Any other database error gets the general message, so the user
            // sees one box and not two.
            if (!common::SignaleSiPatientDisparu(e))
                erreurBaseIdent(QStringLiteral("Le patient n'a pas pu être rendu courant dans la fenêtre principale."), e);
        }
    }
    // The window is hidden, not destroyed: this ends the modal show in OuvreFichePatient(), and
    // the same form serves again at the next opening.
    hide();
}

// Leaves without calling ModifiePatient(), so changes typed since the last save are not written. A
// stored patient still becomes current in the main window.
void Ident_Pat::cmdRetourHisto_Click() {
    // A record never stored hands nobody over: the main window keeps its patient.
    if (IdPat->caption().isEmpty()) {
        hide();
        return;
    }
    Nom->setFocus();
    RendPatientEnCours();
}

// Passes the patient shown to the appointment book and leaves the record open. Changes not yet
// saved are not written by this.
void Ident_Pat::cmdCarnetRDV_Click() {
    if (!FenetrePrincipale) return;
    try {
        FenetrePrincipale->LanceCarnetRDVPour(numeroAffiche());
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le patient n'a pas pu être transmis au carnet de rendez-vous."), e);
    }
}

// ---------------------------------------------------------------------------------------------
// Deletion

void Ident_Pat::cmdSupprimerPatient_Click() {
    // Deletes the patient shown after one or two questions: his name is always confirmed, and a
    // second question follows when his history holds treatments or payments. Each refusal, and
    // each failed read, returns before anything is deleted.
    const auto n = numeroAffiche();
    if (!n) {
        services().msgBox(QStringLiteral("Il n'y a de patient sélectionné !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        return;
    }
    if (services().msgBox(QStringLiteral("Confirmer la suppression de ") + common::trimSpaces(Nom->text()) +
                              QStringLiteral(" ") + common::trimSpaces(Prenom->text()) + QStringLiteral(" ?"),
                          vbOKCancel | vbQuestion, QStringLiteral("MOLVEX")) != vbOK)
        return;
    // The history is read before the second question so that the question can say what would be
    // lost. If it can't be read the deletion is given up, and the user is not left to decide
    // without knowing.
    HistoriquePatient h;
    try {
        h = LitHistoriquePatient(n->valeur());
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le patient n'a pas été supprimé."), e);
        return;
    }
    // Stays empty when the history holds neither treatments nor payments, and the second question
    // is then skipped.
    QString message;
    if (h.actes && h.reglements)
        message = QStringLiteral("L'historique de ce patient contient des lignes de règlement et des lignes de soins.");
    else if (h.actes)
        message = QStringLiteral("L'historique de ce patient contient des lignes de soins.");
    else if (h.reglements)
        message = QStringLiteral("L'historique de ce patient contient des lignes de règlement.");
    if (!message.isEmpty() &&
        services().msgBox(message + QStringLiteral("\nEtes-vous sûr de vouloir supprimer toutes les données "
                                                   "correspondantes à ce patient ?"),
                          vbYesNo, QStringLiteral("Attention !!!")) != vbYes)
        return;  // nothing deleted: the patient stays shown
    // The hourglass ends with the try block, before the error message or the emptied screen
    // appears.
    try {
        Sablier s;
        EnregistreSuppressionPatient(*n);
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le patient n'a pas été supprimé : rien n'a été effacé."), e);
        return;
    }
    // The main window lets go of him (the deletion says so).
    PrepareNouveauPatient();
    IdPat->setCaption(QString());
}

// ---------------------------------------------------------------------------------------------
// Links, search, family

void Ident_Pat::Nom_DblClick() {
    // Opens the list on the names shown on the screen. It also serves the search button, Enter in
    // the name of an unstored record, and a creation given up because of a namesake. ModeListing
    // tells the shared list which kind of caller opened it, so it must be set before the list is
    // shown.
    EtatFenetre.NomRecherche = Nom->text();
    EtatFenetre.PrenomRecherche = Prenom->text();
    setScreenMousePointer(vbHourglass);
    EtatFenetre.ModeListing = 1;
    ouvreListe(gaucheListeRecherche(), 700);
}

void Ident_Pat::cmdListing_Click() { Nom_DblClick(); }

// Chooses the family link of this patient. The search starts from his own name, not from the text
// in the link field. Mode 3 is shared with AssureSocN_DblClick(), and TypeLienListing tells the
// two apart: 0 here, 1 there.
void Ident_Pat::NLienFam_DblClick() {
    EtatFenetre.ModeListing = 3;
    EtatFenetre.NomRecherche = common::trimSpaces(Nom->text());
    EtatFenetre.PrenomRecherche = common::trimSpaces(Prenom->text());
    EtatDesDossiers.TypeLienListing = 0;
    ouvreListe(700, 700);
}

// The counterpart for the insured person. Setting TypeLienListing to 1 is essential: with the
// value left by the family link, the list could not tell which of the two links is being chosen.
void Ident_Pat::AssureSocN_DblClick() {
    setScreenMousePointer(vbHourglass);
    EtatFenetre.ModeListing = 3;
    EtatFenetre.NomRecherche = AjusteLongueur(Nom->text(), 20);
    EtatFenetre.PrenomRecherche = AjusteLongueur(Prenom->text(), 15);
    EtatDesDossiers.TypeLienListing = 1;
    ouvreListe(700, 700);
}

namespace {
// A column of a link row as read (1: the name, 2: the first name), as the fiche shows it.
QString champLien(const common::LigneSuivie& l, std::size_t i) {
    // A missing row or an index past its last column gives an empty text, so a link that no longer
    // exists simply empties its field.
    return l.lue && i < l.lue->valeurs().size() ? common::trimSpaces(common::TexteValeur(l.lue->valeurs()[i]))
                                                 : QString();
}
}  // namespace

void Ident_Pat::cmdViderLienFamilial_Click() {
    // An empty field means that no link is shown, so there is nothing to remove and no message is
    // needed.
    if (common::trimSpaces(NLienFam->text()).isEmpty()) return;
    const auto n = numeroAffiche();
    if (!n) return;  // a record not stored has no link to remove
    // Starts as "row absent", the outcome that removes nothing. The catch clause below names its
    // DbError e as well, which hides this variable inside that clause only.
    common::EtatLigneLue e = common::EtatLigneLue::LigneAbsente;
    try {
        // The link shown, and only it: one set again elsewhere meanwhile is told and shown.
        e = SupprimeLienFamilial(lienFamilialLu);
        if (e == common::EtatLigneLue::LigneChangeeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce lien familial a été modifié"));
            // The new link replaces the old one both in memory and on the screen, and is not
            // deleted. The user sees it first, and a second click then acts on the link he has
            // seen.
            lienFamilialLu = LitLienFamilial(*n);
            NLienFam->setText(champLien(lienFamilialLu, 1));
            PLienfam->setText(champLien(lienFamilialLu, 2));
            return;
        }
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le lien familial n'a pas été supprimé."), e);
        return;
    }
    // The row was already gone. The fields are left as they are and the user is told.
    if (e == common::EtatLigneLue::LigneAbsente) {
        services().msgBox(QStringLiteral("Enregistrement non trouvé dans la Base LienFam !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action impossible"));
        return;
    }
    // The fields are cleared only after the row was removed, and the row kept in memory goes with
    // them, so that no later removal refers to it.
    NLienFam->setText(QString());
    PLienfam->setText(QString());
    lienFamilialLu = {};
}

// The same steps as for the family link, on the row of the insured person.
void Ident_Pat::cmdViderLienSocial_Click() {
    if (common::trimSpaces(AssureSocN->text()).isEmpty()) return;
    const auto n = numeroAffiche();
    if (!n) return;
    common::EtatLigneLue e = common::EtatLigneLue::LigneAbsente;
    try {
        // The link shown, and only it: one set again elsewhere meanwhile is told and shown.
        e = SupprimeLienAssure(lienAssureLu);
        if (e == common::EtatLigneLue::LigneChangeeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce lien avec l'assuré social a été modifié"));
            // Read again so that the fields, and the next removal, work on the link as it is now
            // stored.
            lienAssureLu = LitLienAssure(*n);
            AssureSocN->setText(champLien(lienAssureLu, 1));
            AssureSocP->setText(champLien(lienAssureLu, 2));
            return;
        }
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le lien avec l'assuré social n'a pas été supprimé."), e);
        return;
    }
    if (e == common::EtatLigneLue::LigneAbsente) {
        services().msgBox(QStringLiteral("Enregistrement non trouvé dans la Base LienAssurSocial !"),
                          vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
        return;
    }
    AssureSocN->setText(QString());
    AssureSocP->setText(QString());
    lienAssureLu = {};
}

void Ident_Pat::cmdFamille_Click() {
    auto& l = form<flist2>();
    l.lblNomPatient->setCaption(QStringLiteral("Patient : ") + Nom->text() + QStringLiteral("  ") + Prenom->text());
    // Emptied first so that the text always changes, even when the family of the same patient is
    // opened twice in a row: the form is reused and would otherwise already hold this number.
    l.txtNumPatient->setText(QString());
    l.txtNumPatient->setText(IdPat->caption());
    l.show(vbModal);
}

// Fills the address of a new patient from the last stored record shown, which saves typing for a
// family. The insurance number and the home phone are taken over too.
void Ident_Pat::Adresse1_DblClick() {
    // The list is empty until a first stored record has been shown. The test for six entries
    // covers the highest index used below.
    if (AdresseDernierPatient.size() < 6) return;
    Adresse1->setText(AdresseDernierPatient[0]);
    Adresse2->setText(AdresseDernierPatient[1]);
    // As when a record is loaded, the town is written after the postcode, so that a town filled in
    // from the code does not replace the copied one.
    CodePostal->setText(AdresseDernierPatient[2]);
    Ville->setText(AdresseDernierPatient[3]);
    NumeroSS->setText(AdresseDernierPatient[4]);
    telephone->setText(AdresseDernierPatient[5]);
}

// ---------------------------------------------------------------------------------------------
// Entry rules

void Ident_Pat::Nom_LostFocus() { Nom->setText(common::NomPatientSaisi(Nom->text())); }

// Checks the number when the field is left. It is a warning only: an invalid number stays in the
// field and does not prevent a save. An empty field is accepted without a word.
void Ident_Pat::NumeroSS_LostFocus() {
    const QString t = common::trimSpaces(NumeroSS->text());
    if (t.isEmpty()) return;
    NumeroSS->setText(t);
    if (!common::CleSecuValide(t))
        services().msgBox(QStringLiteral("Le numéro de Sécurité Sociale n'est pas valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("ATTENTION"));
}

// Shared by the three phone fields. A blank field is left alone, so the formatter is only given
// something to format.
void Ident_Pat::Telephone_LostFocus(TextBox* champ) {
    if (champ->text().trimmed().isEmpty()) return;
    champ->setText(FormateTelephoneSaisi(champ->text()));
}

// Fills in the town once the postcode has five characters. Typing 7, 75, 750 and 7500 only arms
// the search, and the fifth character runs it. Ville_Click() disarms it, so that a town already
// chosen is not replaced by the first town of its code. Changing the code to another length arms
// it again.
void Ident_Pat::CodePostal_Change() {
    if (CodePostal->text().size() != 5) {
        rechercheVilleActive_ = true;
        return;
    }
    if (!rechercheVilleActive_) return;
    try {
        // A code without a known town gives no value, and what stands in Ville is kept. Otherwise
        // the first town is proposed and the others are offered in the list.
        if (const auto v = LitVillesDuCode(CodePostal->text())) {
            Ville->clear();
            Ville->setText(v->premiere);
            for (const QString& t : v->toutes) Ville->addItem(t);
        }
    } catch (const DbError&) {
        // The town is only a help: without the patient file nothing is filled.
    }
    rechercheVilleActive_ = true;
}

// Picking a code from the list is a clear wish to change it, so the search is armed again even if
// a town was chosen before, and run at once.
void Ident_Pat::CodePostal_Click() {
    rechercheVilleActive_ = true;
    CodePostal_Change();
}

void Ident_Pat::Ville_Click() {
    // Set before the postcode is touched below: while it is false, CodePostal_Change() leaves the
    // town alone for a five-character code.
    rechercheVilleActive_ = false;
    QStringList codes;
    try {
        codes = LitCodesDeVille(Ville->text());
    } catch (const DbError&) {
        return;  // the postcode is only a help
    }
    if (codes.isEmpty()) return;
    // Kept aside because the list is about to be emptied and refilled, and the code already there
    // may have to be put back.
    const QString avant = CodePostal->text();
    CodePostal->clear();
    for (const QString& c : codes) CodePostal->addItem(c);
    // A town with a single code fills that code in. With two or more the choice is the user's: the
    // earlier code stays and the list offers the candidates.
    CodePostal->setText(CodePostal->listCount() == 1 ? CodePostal->list(0) : avant);
}

// Puts back the full lists after CodePostal_Change() or Ville_Click() has narrowed one of them to
// the matches of a code or a town.
void Ident_Pat::cmdToutesVilles_Click() {
    Ville->clear();
    CodePostal->clear();
    try {
        const ListesFiche l = LitListesFiche();
        for (const QString& v : l.villes) Ville->addItem(v);
        for (const QString& c : l.codesPostaux) CodePostal->addItem(c);
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("La liste des villes n'a pas pu être lue."), e);
    }
}

void Ident_Pat::ListeCaMut_Click() {
    // Selecting row 0 further down may raise this click again. The flag makes that second call
    // return at once, so it can't change the fields.
    if (listeCaMutEnCours_) return;
    listeCaMutEnCours_ = true;
    // Row 0 is the resting position and copies nothing. Any other row goes into CAM, cut to 20
    // characters.
    if (ListeCaMut->listIndex() > 0) CAM->setText(ListeCaMut->text().left(20));
    // Going back to row 0 lets the user pick the same entry twice in a row and have it count each
    // time.
    if (ListeCaMut->listCount() > 0) ListeCaMut->setListIndex(0);
    // The rate gets a default only when it is empty: a rate read with the record is kept. The
    // field sits in the hidden frame but is saved with the rest.
    if (common::EstVide(Variant(TauxCam->text()))) TauxCam->setText(QStringLiteral("70"));
    listeCaMutEnCours_ = false;
}

// Makes sure that a name which is not empty starts with one "&": "ABC" becomes "&ABC", "&ABC"
// stays as it is, and blanks become an empty text. Leaving the field several times therefore adds
// nothing more.
void Ident_Pat::CAM_LostFocus() {
    const QString t = common::trimSpaces(CAM->text());
    CAM->setText(!t.isEmpty() && !t.startsWith(QLatin1Char('&')) ? QStringLiteral("&") + t : t);
}

// ---------------------------------------------------------------------------------------------
// Openers

void OuvreFichePatient(std::optional<common::NumeroPatient> numPatientEnCours) {
    // The form is shared and may still carry its last use, so everything is set before it is
    // shown: first the lists, then the record, then the option for the complementary box. A
    // failure in the lists or the option is dealt with on the spot and does not stop the window
    // from opening.
    auto& f = form<Ident_Pat>();
    f.Visuplein->setVisible(false);
    {
        Sablier s;
        try {
            f.RemplitListes();
        } catch (const DbError& e) {
            erreurBaseIdent(QStringLiteral("Les listes de la fiche patient n'ont pas pu être lues."), e);
        }
        // With no patient the record opens blank, ready for a new one.
        const auto n = numPatientEnCours;
        // The visit is logged only after the Affiche method has returned true, so a record that
        // could not be read does not enter the list of opened files.
        if (!n) {
            f.AfficheNouveauPatient();
        } else if (f.AfficheDonneesPatient(n)) {
            try {
                AjoutePatientVisualise(*n, aujourdhui());
            } catch (const DbError&) {
                // The list of opened files is a log: the record opens without it.
            }
        }
        // Catches any standard exception, not only database errors: an option that can't be read
        // for whatever reason counts as not set.
        try {
            const QString prat = common::CodePratEnCours();
            f.CLICCOMPL->setVisible(common::LitOptionPreference(15, prat));
        } catch (const std::exception&) {
            f.CLICCOMPL->setVisible(false);
        }
    }
    // Outside the inner block, so the hourglass has ended before the modal window starts waiting
    // for the user.
    f.show(vbModal);
}

void OuvreListingPatients(const QString& nomRecherche) {
    // Opens the patient list without going through the record window. Its own mode, 5, sets this
    // call apart from the searches started in the record.
    EtatFenetre.NomRecherche = nomRecherche;
    EtatFenetre.ModeListing = 5;
    setScreenMousePointer(vbHourglass);
    ouvreListe(200, 800);
}

void SignaleActesFamille() {
    // Works on the main window's current patient, not on the record shown. Without one it does
    // nothing.
    const auto n = common::NumeroPatientEnCours();
    if (!n) return;
    std::vector<MembreActesNonValides> membres;
    try {
        membres = LitMembresActesNonValides(*n, Variant(common::CodePratEnCours()).toLong());
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Les actes de la famille n'ont pas pu être lus."), e);
        return;
    }
    // One box for each member found, shown one after the other. With no member found, nothing is
    // shown.
    for (const MembreActesNonValides& m : membres)
        services().msgBox(QStringLiteral("Le Patient (n° ") + m.numero.texte() + QStringLiteral(") : ") + m.nom +
                              QStringLiteral("  ") + m.prenom + QStringLiteral(" possède des actes non validés !"),
                          vbOKOnly, QStringLiteral("Patients de la même Famille"));
}

// ---------------------------------------------------------------------------------------------
// Insurance card

void Ident_Pat::AfficheEtatCarteVitale() {
    // The light follows the patient the record shows; a record not stored yet has no card image.
    const QString numero = common::trimSpaces(IdPat->caption());
    // Only a number that passes the check is used to look for a card. For the rest the same
    // function is called with an empty one, so a colour and a tooltip come back in both cases and
    // the light never keeps the state of the previous patient.
    const auto etat =
        NumeroImageCarteValide(numero) ? common::EtatCarteVitale(numero) : common::EtatCarteVitale(QString());
    akLED1->Color(etat.couleur);
    akLED1->setToolTipText(etat.infoBulle);
}

// Reads the insurance card, keeps its image as the last card, and lets the user choose among its
// beneficiaries. The hourglass is set by hand since several messages come in between, so each
// early return has to put the pointer back, directly or through erreurBaseIdent().
void Ident_Pat::btn_vital_Click() {
    setScreenMousePointer(vbHourglass);
    short code = 0;
    platform::xml::XmlDocument reponse;
    bool lue = false;
    try {
        lue = common::Lire_CV(code, reponse);
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("La carte Vitale n'a pas pu être lue."), e);
        return;
    }
    // A failure of the claims library was told by the reading itself.
    if (code != 0) {
        setScreenMousePointer(vbDefault);
        return;
    }
    if (!lue) {
        services().msgBox(QStringLiteral("Erreur lecture carte Vitale numéro ") + QString::number(code), vbOKOnly);
        setScreenMousePointer(vbDefault);
        return;
    }
    // Only a card read in full replaces the last card of the exchange folder.
    const QByteArray image = reponse.toBytes(reponse.declaredEncoding());
    QString erreur;
    // The image must be written before the beneficiaries are offered. If that fails the method
    // stops here, so no choice is made from a card that was not kept.
    if (!EnregistreDerniereCarte(image, &erreur)) {
        setScreenMousePointer(vbDefault);
        services().msgBox(erreur, vbOKOnly | vbCritical, QStringLiteral("Carte Vitale"));
        return;
    }
    QStringList refus;
    // Entries that can't be used are collected in refus and told together. They don't stop the
    // rest: the list still opens with the beneficiaries that were accepted.
    const std::vector<BeneficiaireCarte> beneficiaires = LitBeneficiairesCarte(reponse, &refus);
    if (!refus.isEmpty()) {
        setScreenMousePointer(vbDefault);
        services().msgBox(refus.join(QLatin1Char('\n')), vbOKOnly | vbExclamation, QStringLiteral("Carte Vitale"));
    }
    auto& liste = form<FrmBeneficiaireVitale>();
    // The same bytes that were stored go to the list with the beneficiaries, so both describe one
    // reading of the card.
    liste.Remplit(beneficiaires, image);
    liste.show(vbModal);
    setScreenMousePointer(vbDefault);
}

// ---------------------------------------------------------------------------------------------
// Patient sheet

void Ident_Pat::cmdImprimer_Click() {
    // Prints the patient as stored: only his number is passed on, so entries not yet saved do not
    // appear. A record never stored has no number, and the method returns without a message.
    const auto numero = numeroAffiche();
    if (!numero) return;
    std::vector<std::pair<QString, QString>> textes;
    try {
        Sablier s;
        // He is read at the click: one deleted on another workstation is refused, nothing staged nor printed.
        if (!common::EnregistrePatientAImprimer(*numero)) {
            common::SignalePatientDisparu(*numero);
            return;
        }
        // The texts are read in the same try as the staging of the patient, so one database error
        // at either step prevents the printing.
        textes = common::LitTextesFichePatient(common::CodePratEnCours());
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("La fiche du patient n'a pas été imprimée."), e);
        return;
    }
    QString erreur;
    bool imprimee = false;
    {
        // A block of its own ends the hourglass before any message about the result is shown.
        Sablier s;
        imprimee = ImprimeFichePatient(textes, &erreur);
    }
    if (!imprimee) {
        // A failure with an empty text is passed over in silence. Either way the success message
        // below is not reached.
        if (!erreur.isEmpty())
            services().msgBox(QStringLiteral("La fiche du patient n'a pas été imprimée.\n") + erreur,
                              vbOKOnly | vbExclamation, QStringLiteral("Message"));
        return;
    }
    services().msgBox(QStringLiteral("Opération effectuée avec succés !"), vbOKOnly, QStringLiteral("Message"));
}

// ---------------------------------------------------------------------------------------------
// Questionnaire, photo album

void Ident_Pat::btn_question_MouseDown(int bouton) {
    // Type "2" opens the clinical examination with any mouse button, type "3" with the right one
    // only. A left click in type "3", or any click in another type, goes on to the questionnaire.
    const bool examen = EtatTypeCabinet.TypeCabinetEnCours == QStringLiteral("2") ||
                        (EtatTypeCabinet.TypeCabinetEnCours == QStringLiteral("3") && bouton == vbRightButton);
    if (examen) {
        if (common::FenetrePrincipale) common::FenetrePrincipale->OuvreExamenClinique();
        return;
    }
    cmdQuestionnaire_Click();
}

void Ident_Pat::cmdQuestionnaire_Click() {
    // Two ways to the questionnaire, set for each practitioner: printed directly when he uses
    // Word, or handed to the external text program. If the setting can't be read neither is tried.
    const QString prat = common::CodePratEnCours();
    bool word = false;
    try {
        word = LitPraticienUtiliseWord(prat);
    } catch (const DbError& e) {
        erreurBaseIdent(QStringLiteral("Le questionnaire n'a pas été imprimé."), e);
        return;
    }
    if (word) {
        QString erreur;
        bool imprime = false;
        {
            Sablier s;
            imprime = ImprimeQuestionnaire(&erreur);
        }
        if (!imprime && !erreur.isEmpty())
            services().msgBox(QStringLiteral("Le questionnaire n'a pas été imprimé.\n") + erreur,
                              vbOKOnly | vbExclamation, QStringLiteral("Message"));
        return;
    }
    // Written before the launch, so that it is in place when the external program starts. A
    // practitioner code that is not a number is written as 0.
    EcritEchangeTTexte(static_cast<int>(Variant(prat).tryLong().value_or(0)));
    common::LanceTexteExterieur(QStringLiteral("6"));
}

void Ident_Pat::Photopat_DblClick() {
    // The hourglass covers only the start of the program. The picture on the record is not read
    // again here: a new default photo appears the next time the record is loaded.
    Sablier s;
    // The number, the name (one argument, blanks and all) and the album folder, by argument list.
    services().startProgram(EtatChemins.CheminProgramme + QStringLiteral("\\Album.exe"),
                            {IdPat->caption(), Nom->text(), EtatChemins.CheminAlbum});
}

}  // namespace patient
