// The main window's menus and toolbar: the menu tree (the same in both layouts but for a few
// captions, shortcuts and names), and what each item and click area runs.
#include "mainwindow/HistoBase.h"

#include "acts/ActeInitialisation.h"
#include "acts/catalogue/GesCodeSS.h"
#include "acts/GestActes.h"
#include "acts/LettreDevalidation.h"
#include "chart/PlanBouche.h"
#include "claims/creation/CreationFSE.h"
#include "claims/feuilles/FssN.h"
#include "claims/transmission/ListingReglementsAuto.h"
#include "claims/transmission/MailKORSA.h"
#include "claims/transmission/MiseAJourLots.h"
#include "claims/transmission/Teletransmission.h"
#include "claims/historique/frmHistoFSE.h"
#include "common/documents/Aide.h"
#include "common/textes/Calculatrice.h"
#include "contacts/ListingContact.h"

#include "common/textes/Dates.h"
#include "common/documents/ImpressionHistorique.h"
#include "common/donnees/ErreurBase.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/programme/PatientOuvert.h"
#include "common/donnees/PatientRepair.h"
#include "documents/Lettres.h"
#include "imaging/Lancement.h"
#include "imaging/Megatoscope.h"
#include "imaging/Panoramique.h"
#include "documents/ListingGED.h"
#include "documents/ModelesDivers.h"
#include "followup/CriteresStats.h"
#include "followup/FrmJournee.h"
#include "followup/GestionRelances.h"
#include "followup/Impaye2.h"
#include "followup/ListingOstrel.h"
#include "followup/RelancePatientEnCours.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/DateEditionHisto.h"
#include "mainwindow/HistoDisplay.h"
#include "mainwindow/Passation.h"
#include "mainwindow/Sauvegarde.h"
#include "ortho/CourriersOrtho.h"
#include "ortho/ListingDemEntente.h"
#include "ortho/OuvreDemande.h"
#include "ortho/OuvreFiches.h"
#include "ortho/StatOrtho.h"
#include "patient/AjouterAlarme.h"
#include "patient/FenetresListings.h"
#include "patient/Ident_Pat.h"
#include "patient/VisualiserAlarmes.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "prescriptions/Medic.h"
#include "settings/FparamNoPrat.h"
#include "settings/ModifMotPasse.h"
#include "settings/CouleurPatientPraticien.h"
#include "settings/FrmApropos.h"
#include "settings/FrmConvertisseurs.h"
#include "settings/NouvellesPreferences.h"
#include "settings/ParamImp.h"
#include "settings/ParamPerso.h"
#include "settings/ParametrageCabinet.h"
#include "settings/TestCouleur1.h"
#include "settings/preference.h"
#include "common/programme/FenetrePrincipale.h"

#include <QKeySequence>

using namespace platform::ui;

namespace mainwindow {

using chart::OuvrePlanBouche;
using claims::FssN;
using claims::ListingReglementsAuto;
using claims::MailKORSA;
using claims::MiseAJourLots;
using common::EtatChemins;
using common::EtatFenetre;
using common::EtatPraticien;
using followup::CriteresStats;
using followup::FrmJournee;
using followup::GestionRelances;
using followup::Impaye2;
using followup::ListingOstrel;
using patient::AjouterAlarme;
using patient::OuvreListingPatients;
using settings::FparamNoPrat;
using settings::ModifMotPasse;
using settings::ParametrageCabinet;
using settings::preference;

namespace {

// The handlers connected in relieMenus pass through here, whether by branche, by branchePatient
// or, for txtNumDent, directly, so that they share a single wrapper. A handler connected without
// it would lose what common::ExecuteSansArret provides.
template <class F>
void executeMenu(F&& f) {
    // The callable is forwarded as received: a stored one passed by name stays an lvalue and can
    // run again at the next click, a temporary one is handed over as a temporary.
    common::ExecuteSansArret(std::forward<F>(f));
}

// The open-acts view: walking up from the last row, an act without a care-sheet letter stays, every
// other line goes; the walk stops at the blank row of an empty grid. The grid keeps one row below
// its header: the last one is replaced by an empty row.
void GardeActesEnCours(FlexGrid& grille) {
    // The walk goes upwards because removeItem shifts the rows below the removed one. With rows 1
    // to 4, removing row 3 brings row 4, already judged, to index 3, and the next index, 2, still
    // names the right row. Row 0 is the header and is left out.
    for (int r = grille.rows() - 1; r >= 1; --r) {
        // Column 8 is the hidden TypeLigne. Hidden columns keep their text, so the kind of line
        // can be read from the grid without going back to the history.
        const QString type = grille.textMatrix(r, 8).trimmed();
        // A row without a type is the blank one that stands for an empty history. Leaving it in
        // place keeps the one row required below the header.
        if (type.isEmpty()) break;
        // Both conditions are needed to stay: type "1" with an empty column 9. Type "1" with the
        // letter "A" goes, and so does a line of another type, whatever its column 9 holds.
        if (type == QStringLiteral("1") && grille.textMatrix(r, 9).trimmed().isEmpty()) continue;
        // Two rows mean the header and row r = 1, with nothing kept below it. The blank row is
        // added before the removal, so the count goes 2, 3, 2 and does not drop to the header
        // alone. If a kept act already stands in row 2, the count is 3 and no blank row is added.
        if (grille.rows() <= 2) grille.addItem(QString());
        grille.removeItem(r);
    }
}

}  // namespace

// The tree is given as flat lists, in display order: control, name, caption, depth, then
// optionally a shortcut and a visibility flag. It has to run before relieMenus, which connects
// these controls and tests whether menumiseajourlot was built.
void HistoBase::construitMenus() {
    // True for the 800x600 layout. It chooses between the two sets of captions, names and
    // shortcuts, and further down between the two "&FSE" menus.
    const bool p = estEcran800();
    // An empty key sequence means no shortcut: Ctrl+S and Ctrl+Q exist only in the larger layout.
    // Both lead to actions that end the program, so they should not be reused for another item.
    const QKeySequence ctrlS = p ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_S);
    const QKeySequence ctrlQ = p ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_Q);
    // The shortcut comes before the visibility flag in an entry, so an item that needs the flag
    // but no shortcut passes this empty one to reach it.
    const QKeySequence aucun;
    // The number after the caption is the depth: 0 for a menu of the bar, 1 for an item, 2 for an
    // item of a submenu. The parent is the nearest entry above with a smaller depth: ParamStand
    // (2) falls under parametragepraticien (1), itself under utilitaires (0). Moving an entry can
    // therefore change its parent. "&" marks the access key and "-" draws a separator.
    buildMenus({
        {ChoixMenu, "ChoixMenu", QStringLiteral("M&enu"), 0},
        {sourcedonnees, "sourcedonnees", p ? QStringLiteral("&Source de données") : QStringLiteral("Source de données"),
         1},
        {edition, "edition", QStringLiteral("&Edition"), 1},
        {menuEditionDate, "menuEditionDate", QStringLiteral("Edition &à partie d'une Date"), 1},
        {menuSauvegarde, "menuSauvegarde", QStringLiteral("&Sauvegarder Molvex"), 1},
        {menuRestaurer, "menuRestaurer", QStringLiteral("&Restaurer"), 1},
        {menuREstaureMesDoc, "menuREstaureMesDoc", QStringLiteral("Restaurer dans C:\\&Mes Documents"), 1},
        {menuMailMolvex, "menuMailMolvex", QStringLiteral("Envoyer un mail à MOLVEX"), 1},
        {menuSauvParam, "menuSauvParam", QStringLiteral("Sauvegarde Paramétrable"), 1, aucun, p},
        {trait, "trait", QStringLiteral("-"), 1},
        {menuDerniereSauvegarde, "menuDerniereSauvegarde",
         p ? QStringLiteral("Dernière Sauvegarde:") : QStringLiteral("Dernière sauvegarde :"), 1},
        {trai2, p ? "trait2" : "trai2", QStringLiteral("-"), 1},
        {MenuQuitterEnSauvegardant, "MenuQuitterEnSauvegardant", QStringLiteral("Q&uitter en sauvegardant"), 1, ctrlS},
        {Quitter, "Quitter", QStringLiteral("&Quitter"), 1, ctrlQ},

        {fichiers, "fichiers", QStringLiteral("&Fichiers"), 0},
        {codess, "codess", QStringLiteral("&Lettres clés"), 1},
        {soins, "soins", QStringLiteral("&Actes"), 1},
        {medicaments, "medicaments", QStringLiteral("Méd&icaments"), 1},

        {divers, "divers", QStringLiteral("Di&vers"), 0},
        {menuLIstingPATJOUR, "menuLIstingPATJOUR", QStringLiteral("Listing des Patients du &Jour (RDV)"), 1},
        {menuListingFicheVisu, "menuListingFicheVisu",
         QStringLiteral("Listing des dernières fiches Patient &visualisées"), 1},
        {ListingLastPat, "ListingLastPat", QStringLiteral("&Listing des derniers Patients créés"), 1},
        {MenuLIstingAnniv, "MenuLIstingAnniv", QStringLiteral("List&ing des Aniversaires du jour"), 1},
        {mStat, "mStat", QStringLiteral("&Statistiques"), 1},
        {Mimpayes, "Mimpayes", QStringLiteral("Impa&yés"), 1},
        {menuGestionRelances, "menuGestionRelances", QStringLiteral("&Gestion Lettres de Relance"), 1},
        {menuOrdonnance, "menuOrdonnance", QStringLiteral("Gestion &Ordonnance"), 1},
        {menuHonoraire, "menuHonoraire", QStringLiteral("Gestion &Honoraires"), 1},
        {menuDEvis, "menuDEvis", QStringLiteral("Gestion &Devis"), 1},
        {GestionNouveauDevis, "GestionNouveauDevis", QStringLiteral("Gestion Devis Nouveau"), 1},
        {menuQuestionnaire, "menuQuestionnaire", QStringLiteral("Gestion &Questionnaire Médical"), 1},
        {menuImpressionHisto, "menuImpressionHisto", QStringLiteral("Gestion &Impression Historique"), 1},

        {secretaire, "secretaire", QStringLiteral("Se&crétariat"), 0},
        {LetEntete, "LetEntete", QStringLiteral("&Lettre à entête"), 1},
        {document, "document", QStringLiteral("&Document"), 1},
        {menuGestionDocuments, "menuGestionDocuments", QStringLiteral("&Gestion Documents"), 1},
        {menuRelancePatient, "menuRelancePatient", QStringLiteral("&Relance Patient en cours"), 1},
        {menuVisuDoc, "menuVisuDoc", QStringLiteral("&Visualiser les Documents"), 1},

        {Mtierspayant, "Mtierspayant", QStringLiteral("&Tiers Payant"), 0, aucun, false},
        {Mreglesdecalcul, "Mreglesdecalcul", QStringLiteral("&Règles de calcul"), 1},
        {impressionfssCam, "impressionfssCam", QStringLiteral("&Impression Feuilles (CAM)"), 1},
        {impressionfssMut, "impressionfssMut", QStringLiteral("&Impression Feuilles (Mut)"), 1},
        {BordereauxMut, "BordereauxMut", QStringLiteral("&Bordereaux (Mut)"), 1},
        {borderauxcam, "borderauxcam", QStringLiteral("&Bordereaux (CAM)"), 1},
        {reimpbdr, "reimpbdr", QStringLiteral("&Réimprime bordereaux"), 1},
        {MMemoire, "MMemoire", QStringLiteral("&Mémoire"), 1},
        {RimpMem, "RimpMem", QStringLiteral("&Réimprime Mémoire"), 1},
        {Mspecificite, "Mspecificite", QStringLiteral("&Spécificités"), 1},
        {bordspeciaux, "bordspeciaux", QStringLiteral("&Bordereaux spéciaux"), 2},
        {reglesperso, "reglesperso", QStringLiteral("&Règles personnalisées"), 2},

        {utilitaires, "utilitaires", QStringLiteral("&Utilitaires"), 0},
        {paramca, "paramca", QStringLiteral("Paramètrage &Cabinet"), 1},
        {parametragepraticien, "parametragepraticien", QStringLiteral("Paramètrage &Praticien"), 1},
        {ParamStand, "ParamStand", QStringLiteral("&Standard"), 2},
        {ParamPersonalise, "ParamPersonalise", QStringLiteral("&Personnalisé"), 2},
        {pref, "pref", QStringLiteral("&Préférences"), 1},
        {menuNouvellesPreferences, "menuNouvellesPreferences", QStringLiteral("Nouvelles Préférences"), 1},
        {paramdiv, "paramdiv", QStringLiteral("Paramètrages &Divers"), 1},
        {Impression, "Impression", QStringLiteral("&Impression"), 2},
        {Motdepasse, "Motdepasse", QStringLiteral("&Mots de passe"), 2},
        {CodesRapide, "CodesRapide", QStringLiteral("&Codes rapides"), 2, aucun, false},
        {MdsioE, "MdsioE", QStringLiteral("Dsio &Export"), 1},
        {MdsioI, "MdsioI", QStringLiteral("Dsio &Import"), 1},
        {menuVerifPatient, "menuVerifPatient", QStringLiteral("Verification des Patients"), 1},
        {menuParametrageCouleur, "menuParametrageCouleur", QStringLiteral("&Paramétrage Couleurs"), 1},
        {menuCalculSoldePatient, "menuCalculSoldePatient", QStringLiteral("&Calcul des Soldes Patients"), 1},
        {MenuCoulPrat, "MenuCoulPrat", QStringLiteral("&Couleur Praticien"), 1},

        {menuOrtho, "menuOrtho", QStringLiteral("&Orthodontie"), 0},
        {MFicPatAnn, "MFicPatAnn", QStringLiteral("&Fiche Patient Annexe"), 1},
        {MFicExamClin, "MFicExamClin", QStringLiteral("Fiche d'Examen &Clinique"), 1},
        {MCreerDemEntente, "MCreerDemEntente",
         p ? QStringLiteral("&Créer une demande d'entente") : QStringLiteral("Créer une &Demande d'Entente"), 1},
        {MListingDemEntente, "MListingDemEntente",
         p ? QStringLiteral("&Listing") : QStringLiteral("&Listing Demandes d'Entente"), 1},
        {MClotur, "MClotur", QStringLiteral("Clô&turer"), 1},
        {mStatOrtho, "mStatOrtho", QStringLiteral("&Statistiques"), 1},
        {mCourrier, "mCourrier", QStringLiteral("Cou&rrier"), 1},
        {mDevisOrtho, "mDevisOrtho", QStringLiteral("&Devis"), 2},
        {mRecontactEnf, "mRecontactEnf", QStringLiteral("Re&contacter Enfant"), 2},
        {mConsEnf, "mConsEnf", QStringLiteral("Consentement &Enfant"), 2},
        {mObligEnf, "mObligEnf", p ? QStringLiteral("&Obligations Enfant") : QStringLiteral("&Obligations &Enfant"), 2},
        {mRenouvEnfant, "mRenouvEnfant", QStringLiteral("&Renouvellement Enfant"), 2},
        {mHonEnf, "mHonEnf", QStringLiteral("&Honoraire Enfant"), 2},
        {mExcuse, "mExcuse", QStringLiteral("Mot d'E&xcuse"), 2},
        {mRecontactAdu, "mRecontactAdu", QStringLiteral("Recontac&ter Adulte"), 2},
        {MConsAd, "MConsAd", QStringLiteral("Consentement &Adulte"), 2},
        {mObligAdu, "mObligAdu", QStringLiteral("Obliga&tions Adulte"), 2},
        {mRenouvAdulte, "mRenouvAdulte", QStringLiteral("Renou&vellement Adulte"), 2},
        {mHonAdu, "mHonAdu", QStringLiteral("Ho&noraire Adulte"), 2},
        {mConfr1, "mConfr1", QStringLiteral("Re&merciements Confrère 1"), 2},
        {mConfr2, "mConfr2", QStringLiteral("Remerciements Con&frère 2"), 2},

        {MnuJournee, "MnuJournee", QStringLiteral("&Actes/Recettes"), 0},
        {menuListingActes, "menuListingActes", QStringLiteral("&Listing des Actes et des Recettes"), 1},
        {menuListingReglements, "menuListingReglements", QStringLiteral("Listing des &Règlements du patient"), 1},
        {menuDEvalideLettre, "menuDEvalideLettre", QStringLiteral("&Dévalidation des Actes par lettre"), 1},

    });
    // "&FSE": the 800x600 window has no update of the batches.
    if (p)
        buildMenus({
            {menuFSE, "menuFSE", QStringLiteral("&FSE"), 0},
            {menuVisuFSE, "menuVisuFSE", QStringLiteral("&Visualiser"), 1},
            {menuBureau, "menuBureau", QStringLiteral("&Bureau"), 1},
            {LesReglementsAuto, "LesReglementsAuto", QStringLiteral("&Règlements"), 1},
        });
    else
        buildMenus({
            {menuFSE, "menuFSE", QStringLiteral("&FSE"), 0},
            {menuVisuFSE, "menuVisuFSE", QStringLiteral("&Visualiser"), 1},
            {menuBureau, "menuBureau", QStringLiteral("&Bureau"), 1},
            {LesReglementsAuto, "LesRèglementsAuto", QStringLiteral("&Règlements"), 1},
            {menumiseajourlot, "menumiseajourlot", QStringLiteral("&Mise à jour des Lots"), 1},
        });
    // menuHistoComplet starts hidden, until a display has left out older lines. Its caption also
    // serves as state: menuHistoCompletClick compares it with this exact text, ampersand included,
    // so both must change together.
    buildMenus({
        {menuHistoComplet, "menuHistoComplet", QStringLiteral("&Histo Complet"), 0, aucun, false},

        {menuAutres, "menuAutres", QStringLiteral("&Autres"), 0},
        {Alarme, p ? "menuAlarme" : "Alarme", QStringLiteral("&Alarme"), 1},
        {menumegatoscope, "menumegatoscope", QStringLiteral("&Négatoscope"), 1},
        {MnuCalculatrice, "MnuCalculatrice", QStringLiteral("&Calculatrice"), 1},
        {MnuConvertisseur, "MnuConvertisseur", QStringLiteral("F/€"), 1},
        {MnuContacts, "MnuContacts", QStringLiteral("Conctacts"), 1},
        {menuPanoDimaxis, "menuPanoDimaxis", QStringLiteral("&Pano DImaxis"), 1},

        {aide, "aide", QStringLiteral("&?"), 0},
        {aidecontext, "aidecontext", QStringLiteral("A&ide contextuelle"), 1},
        {apropos, "apropos", QStringLiteral("A pr&opos"), 1},
    });
}

// To be called once per window: connections to lambdas are not recognised as duplicates, so a
// second call would make each click run its action twice. The choice between branche and
// branchePatient decides whether an action may start without an open patient.
void HistoBase::relieMenus() {
    auto branche = [this](Control* c, auto&& f) {
        // The action is moved or copied into the connection, since it runs long after this method
        // has returned. Passing this as context drops the connection when the window is destroyed,
        // so the captured pointer is not used afterwards.
        QObject::connect(c, &Control::click, this, [f = std::forward<decltype(f)>(f)] { executeMenu(f); });
    };
    // An action on the current patient: with no patient open (none, or his row gone) it is refused
    // with "Il n'y a de patient sélectionné !" before anything is read, written or started.
    auto branchePatient = [this](Control* c, auto&& f) {
        // The outer closure owns the action for the life of the connection; the inner one, built
        // at each click, can therefore refer to it without a copy.
        QObject::connect(c, &Control::click, this, [f = std::forward<decltype(f)>(f)] {
            executeMenu([&f] {
                // The check is made at the moment of the click, not when the menu is wired,
                // because the patient changes while the window stays open. It sits inside
                // executeMenu so that a failure of the check itself is handled like a failure of
                // the action.
                if (common::PatientOuvertOuMessage()) f();
            });
        });
    };

    // ---- What works now ----
    branche(sourcedonnees, [this] { sourcedonneesClick(); });
    branche(menuListingActes, [this] { menuListingActesClick(); });
    branche(mStat, [this] { mstatClick(); });
    // Needs a patient: AfficheListingReglements fills the listing's patient box from the session
    // before showing it.
    branchePatient(menuListingReglements, [this] { AfficheListingReglements(); });
    // Records the date and starts the backup program, but leaves Molvex running, unlike
    // MenuQuitterEnSauvegardant, which does the same and then ends it.
    branche(menuSauvegarde, [this] { menuSauvegardeClick(); });
    // The handler asks for confirmation first; after Yes it starts the restore program and ends
    // Molvex.
    branche(menuRestaurer, [this] { menuRestaurerClick(); });
    branche(menuREstaureMesDoc, [this] { menuREstaureMesDocClick(); });
    branche(menuSauvParam, [this] { menuSauvParamClick(); });
    branche(MenuQuitterEnSauvegardant, [this] { MenuQuitterEnSauvegardantClick(); });
    // From here SortieConfirmee has not been set by onQueryUnload, so QuitterClick asks its own
    // question. A close by the window's control box is confirmed in onQueryUnload, which sets the
    // flag so that the user is not asked twice.
    branche(Quitter, [this] { QuitterClick(); });
    branche(pref, [] { settings::OuvrePreferences(); });
    // The practitioner's letterhead, named preferences and colours; the converter and the about box.
    branche(ParamPersonalise, [] { settings::OuvreParamPerso(); });
    // Modeless, so the main window stays usable beside it; the colour windows that follow are
    // modal and hold it until they are closed.
    branche(menuNouvellesPreferences, [] { form<settings::NouvellesPreferences>().show(vbModeless); });
    branche(menuParametrageCouleur, [] { form<settings::TestCouleur1>().show(vbModal); });
    branche(MenuCoulPrat, [] { form<settings::CouleurPatientPraticien>().show(vbModal); });
    branche(MnuConvertisseur, [] { form<settings::FrmConvertisseurs>().show(vbModal); });
    branche(apropos, [] { form<settings::FrmApropos>().show(vbModal); });
    branche(soins, [] { acts::OuvreCatalogueActes(); });
    branche(codess, [] { acts::OuvreLettresCles(); });
    branche(ParamStand, [] { form<FparamNoPrat>().show(vbModal); });
    branche(paramca, [] { form<ParametrageCabinet>().show(vbModal); });
    branche(Motdepasse, [] { form<ModifMotPasse>().show(vbModal); });
    branche(MdsioE, [this] { MdsioEClick(); });
    branche(MdsioI, [this] { MdsioIClick(); });
    branche(menuVerifPatient, [] { common::VerifiePatients(); });
    // The returned value is not needed here: false only says that the user answered No, and then
    // there is nothing to follow up.
    branche(menuCalculSoldePatient, [] { CalculSoldePatients(); });
    branche(menuHistoComplet, [this] { menuHistoCompletClick(); });
    branche(MnuCalculatrice, [this] { MnuCalculatriceClick(); });
    branche(medicaments, [this] { medicamentsClick(); });
    branche(aidecontext, [this] { aidecontextClick(); });

    // This button and Btn_Tous run the same toggle. Btn_Tous does not force the full view: the
    // result depends on the view recorded in the session.
    branche(cmdActesEncours, [this] { cmdActesEncoursClick(); });
    branche(Btn_Tous, [this] { cmdActesEncoursClick(); });
    branche(BtnOKNumDent, [this] { BtnOKNumDentClick(); });
    // Connected by hand because branche listens to click and the filter must follow typing. The
    // filter empties the box when it has run; should that raise change again, the nested call
    // finds no characters and does nothing.
    QObject::connect(txtNumDent, &TextBox::change, this, [this] { executeMenu([this] { txtNumDentChange(); }); });
    branche(Btn_RDV, [this] { LanceCarnetRDV(); });
    branchePatient(Btn_dOSSIER, [this] { AfficheDossierMedical(); });
    // Inside the class the name finds the member OuvrePlanBouche before the chart function brought
    // in by the using declaration; the member then passes the call on.
    branchePatient(Btn_PlanBouche, [this] { OuvrePlanBouche(); });
    branchePatient(Btn_FeuSS, [this] { FeuilleSoinsPapier(); });
    branchePatient(Btn_FSE, [] { claims::CreeFSEPatientEnCours(); });
    // A second way to the medical file, with the same patient check as Btn_dOSSIER.
    branchePatient(Antecedants, [this] { AfficheDossierMedical(); });
    // Btn_R: its click does nothing.
    branche(Btn_Listing, [this] { OuvreListingPatients(); });
    // The patient listings of "Di&vers".
    branche(ListingLastPat, [this] { ListingLastPatClick(); });
    branche(menuListingFicheVisu, [] { form<patient::ListingFichesPatientsVisualisees>().show(vbModeless); });
    branche(MenuLIstingAnniv, [] { form<patient::ListingPatientsAnniv>().show(vbModal); });
    branche(menuLIstingPATJOUR, [] { form<patient::ListingPatientsRDV>().show(vbModeless); });
    branche(MnuContacts, [] { form<contacts::ListingContact>().show(vbModal); });
    branche(Alarme, [] { form<AjouterAlarme>().show(vbModeless); });
    // The practice's alarms need no patient, so this one uses branche; the patient's own, on
    // Btn_AKLED2, go through the check.
    branche(PictureAlarme, [this] { AlarmesPratiqueClick(); });
    branchePatient(Btn_AKLED2, [this] { AlarmesPatientClick(); });
    branche(Mimpayes, [] { form<Impaye2>().show(vbModeless); });
    branche(menuVisuFSE, [] { claims::OuvreHistoriqueFSE(); });
    branche(menuGestionRelances, [] { form<GestionRelances>().show(vbModal); });
    // Electronic claims: the transmission, the desk, the batch update (the 1024x768 window only).
    branche(Btn_tele, [this] { claims::Teletransmission(estEcran800()); });
    branche(menuBureau, [] { claims::MenuBureau(); });
    // The 800x600 layout has no entry for this item, so its pointer is tested before connecting.
    // Testing the control rather than the screen size keeps the wiring in step with what
    // construitMenus built.
    if (menumiseajourlot) branche(menumiseajourlot, [] { form<MiseAJourLots>().show(vbModal); });
    branche(LesReglementsAuto, [] { form<ListingReglementsAuto>().show(vbModal); });
    branche(menuMailMolvex, [] { form<MailKORSA>().show(vbModal); });
    // The documents of the "Di&vers" and "Se&crétariat" menus.
    branche(menuOrdonnance, [] { documents::GestionOrdonnance(); });
    branche(menuHonoraire, [] { documents::GestionHonoraires(); });
    branche(menuDEvis, [] { documents::GestionDevis(); });
    branche(GestionNouveauDevis, [] { documents::GestionNouveauDevis(); });
    branche(menuQuestionnaire, [] { documents::GestionQuestionnaire(); });
    // A letter is made for the current patient and filed in his folder.
    branchePatient(document, [] { documents::LettreDocument(); });
    branchePatient(LetEntete, [] { documents::LettreEnTete(); });
    branche(menuGestionDocuments, [] { documents::GestionDocuments(); });
    branchePatient(menuRelancePatient, [] { followup::RelancePatientEnCours(); });
    branche(menuImpressionHisto, [] { common::GereImpressionHistorique(); });
    // The patient check comes before the question, so nobody is asked about amounts when there is
    // no patient to print. No is not a cancel: it calls ImprimeHistorique with false, where Yes
    // passes true.
    branchePatient(edition, [] {
        common::ImprimeHistorique(services().msgBox(QStringLiteral("Voulez vous imprimer les montants ?"), vbYesNo,
                                                    QStringLiteral("Impression")) == vbYes);
    });
    // menuDEvalideLettreClick makes the same check again. A refusal here stops before reaching it,
    // so the message is not shown twice.
    branchePatient(menuDEvalideLettre, [this] { menuDEvalideLettreClick(); });
    branche(Impression, [this] { impressionClick(); });
    branchePatient(menuEditionDate, [] { form<DateEditionHisto>().show(vbModal); });
    // The orthodontic agreement requests.
    branchePatient(MCreerDemEntente, [this] { MCreerDemEntenteClick(); });
    branchePatient(MClotur, [this] { MCloturClick(); });
    branche(MListingDemEntente, [] { ortho::OuvreListingDemEntente(); });
    branche(mStatOrtho, [] { ortho::OuvreStatOrtho(); });

    // Imaging: the practitioner's imaging program and camera, the négatoscope and the panoramic
    // program. While a launch runs, its button does nothing.
    auto imagerie = [this](imaging::SourceImagerie source) {
        // Tested before anything else, so that a click ignored during a launch also leaves the
        // history view as it is.
        if (imaging::LancementEnCours()) return;
        QuitteVueActesEnCours();
        // The source tells the X-ray button from the camera; the second argument tells the imaging
        // code which of the two main window layouts is calling.
        imaging::LanceImagerie(source, estEcran800() ? imaging::FenetreImagerie::Histo2 : imaging::FenetreImagerie::Histo);
    };
    // imagerie is a local of relieMenus and is captured by value: a reference would dangle by the
    // time the button is clicked.
    branchePatient(Btn_ImageX, [imagerie] { imagerie(imaging::SourceImagerie::Radio); });
    branchePatient(PictureCamera, [imagerie] { imagerie(imaging::SourceImagerie::Camera); });
    // The négatoscope opens without a patient, whereas the panoramic program on the next line
    // requires one.
    branche(menumegatoscope, [] { imaging::AfficheMegatoscope(); });
    branchePatient(menuPanoDimaxis, [] { imaging::LancePanoramique(); });

    // The orthodontic records and letters, the patient's documents.
    branchePatient(MFicPatAnn, [] { ortho::OuvreFichePatientAnnexe(); });
    branchePatient(MFicExamClin, [] { ortho::OuvreExamenClinique(); });
    // In the consent, renewal, recontact and fee letters the flag is true for a child and false
    // for an adult. A swapped value would still compile and would produce the other letter.
    branchePatient(mConsEnf, [] { ortho::EditeConsentement(true); });
    branchePatient(MConsAd, [] { ortho::EditeConsentement(false); });
    branchePatient(mRenouvEnfant, [] { ortho::EditeRenouvellement(true); });
    branchePatient(mRenouvAdulte, [] { ortho::EditeRenouvellement(false); });
    branchePatient(mRecontactEnf, [] { ortho::EditeRecontact(true); });
    branchePatient(mRecontactAdu, [] { ortho::EditeRecontact(false); });
    branchePatient(mHonEnf, [] { ortho::EditeHonoraires(true); });
    branchePatient(mHonAdu, [] { ortho::EditeHonoraires(false); });
    // Here the flag has another meaning: true for the first colleague, false for the second.
    branchePatient(mConfr1, [] { ortho::EditeRemerciement(true); });
    branchePatient(mConfr2, [] { ortho::EditeRemerciement(false); });
    branchePatient(mExcuse, [] { ortho::EditeExcuseAbsence(); });
    branchePatient(mDevisOrtho, [] { ortho::EditeDevisOrtho(); });
    branchePatient(mObligAdu, [] { ortho::EditeObligationsAdulte(); });
    branchePatient(mObligEnf, [] { ortho::EditeObligationsEnfant(); });
    branchePatient(menuVisuDoc, [] { documents::OuvreListingGED(); });
}

void HistoBase::RetientPatient(common::NumeroPatient numero) { RetientPatientCabinet(numero); }

void HistoBase::VisualiserFSEPatient(std::optional<common::NumeroPatient> numero, const QString& nomPatient) {
    // Without a patient number an empty text is passed in its place, and the name goes through
    // unchanged; dereferencing the optional without this test would be undefined.
    claims::OuvreHistoriqueFSEPatient(numero ? numero->texte() : QString(), nomPatient);
}

// ---------------------------------------------------------------------------------------------
// History views

void HistoBase::cmdActesEncoursClick() {
    // Held until the method returns, so the hourglass covers both the reading of the history and
    // the filtering of the grid.
    HourglassGuard sablier;
    // The session names the view; the button's caption shows it.
    common::Session& s = common::sessionModifiable();
    // The click switches to the other view: Tous becomes EnCours and EnCours becomes Tous. The
    // decision rests on the session, not on the caption, because other code such as
    // AfficheDossierMedical reads vueActes too.
    if (s.vueActes == common::VueActes::Tous) {
        // The complete history is loaded first, since an open act may be older than the last lines
        // that AfficheHisto shows. The view is recorded only afterwards: if the display throws,
        // the session and the caption still say Tous.
        AfficheHistoComplet();
        s.vueActes = common::VueActes::EnCours;
        cmdActesEncours->setCaption(QStringLiteral("En cours"));
        // Must come after the display, as it works on the rows just filled. It removes rows from
        // the grid alone, so the totals computed by AfficheHistoComplet remain those of the whole
        // history.
        GardeActesEnCours(*HistoGrid);
    } else {
        s.vueActes = common::VueActes::Tous;
        cmdActesEncours->setCaption(QStringLiteral("Tous"));
        // Refills the grid from the history, which brings back the lines that GardeActesEnCours
        // had removed, within the limit of the last lines.
        AfficheHisto();
    }
}

void HistoBase::menuHistoCompletClick() {
    HourglassGuard sablier;
    // The caption names what the click will do, not what is on screen: "&Histo Complet" means that
    // the limited history is showing. Any other caption leads back to the limited one.
    if (menuHistoComplet->caption() == QStringLiteral("&Histo Complet")) {
        // Set before the display so that a later redraw through AfficheHistoEnCours keeps the
        // complete history.
        EtatFenetre.HistoComplet = true;
        menuHistoComplet->setCaption(QStringLiteral("&Histo Limité"));
        AfficheHistoComplet();
    } else {
        // Cleared for the same reason: left set, the next redraw by AfficheHistoEnCours would
        // bring every line back.
        EtatFenetre.HistoComplet = false;
        menuHistoComplet->setCaption(QStringLiteral("&Histo Complet"));
        AfficheHisto();
    }
}

// Does not read the tooth box. Redrawing the last lines ends a tooth filter, because the grid is
// filled again from the history.
void HistoBase::BtnOKNumDentClick() { AfficheHisto(); }

// Runs at each change of the box, but the filter waits for exactly two characters: typing "3" does
// nothing, then "36" filters and empties the box, ready for another tooth.
void HistoBase::txtNumDentChange() { FiltreHistoParDent(); }

// ---------------------------------------------------------------------------------------------
// Menu items

void HistoBase::sourcedonneesClick() { OuvreSelectionChemin(); }

void HistoBase::impressionClick() { settings::ParamImp::Ouvre(); }

void HistoBase::MdsioEClick() { LanceProgrammePoste(QStringLiteral("DSIO.exe")); }

void HistoBase::MdsioIClick() { LanceProgrammePoste(QStringLiteral("DSIOImport.exe")); }

void HistoBase::MnuCalculatriceClick() { common::LanceCalculatrice(); }

void HistoBase::medicamentsClick() { prescriptions::OuvreFichierMedicaments(); }

// The user guide at its start when the practitioner works with the word processor, the help contents
// otherwise (common/documents/Aide.h).
void HistoBase::aidecontextClick() { common::OuvreAide(common::GuideUtilisateur::Molvex); }

void HistoBase::ListingLastPatClick() { form<patient::ListingPatientCrees>().show(vbModal); }

// The sheet freed, the complete history is shown.
void HistoBase::menuDEvalideLettreClick() {
    // Repeated here although the menu has already checked, so that a direct call of this method is
    // covered as well.
    if (!common::PatientOuvertOuMessage()) return;
    // False leaves the grid untouched. After a success the complete history is drawn, so that the
    // freed acts appear even when they are older than the last lines.
    if (acts::LettreDevalidation::Ouvre()) AfficheHistoComplet();
}

// The practitioner is read at the click, so the statistics window opens on whoever is current
// then.
void HistoBase::mstatClick() { CriteresStats::Ouvre(common::session().codePraticien); }

void HistoBase::menuListingActesClick() { form<FrmJournee>().show(vbModal); }

void HistoBase::AfficheListingReglements() {
    ListingOstrel& l = form<ListingOstrel>();
    // Filled before show, because a modal show returns only once the window is closed.
    l.txtPatient->setText(common::session().patient.nom() + u' ' + common::session().patient.prenom());
    l.show(vbModal);
}

// The two alarm methods share one routine; the text passed is what tells it which button called.
void HistoBase::AlarmesPratiqueClick() { patient::AfficheAlarmesDuJour(QStringLiteral("HISTO")); }
void HistoBase::AlarmesPatientClick() { patient::AfficheAlarmesDuJour(QStringLiteral("AKLED")); }
// The menu passes true, while OuvreDemandeEntenteOrtho passes false to the same routine; the two
// entry points are not interchangeable.
void HistoBase::MCreerDemEntenteClick() { ortho::OuvreNouvelleDemandeEntente(true); }
void HistoBase::OuvreDemandeEntenteOrtho() { ortho::OuvreNouvelleDemandeEntente(false); }
// The namespace is needed: without it the name would find this member again and the call would
// recurse without end. OuvrePlanBouche, further down, is qualified for the same reason.
void HistoBase::OuvreExamenClinique() { ortho::OuvreExamenClinique(); }
// With the caption "Clô&turer" the comparison gives true and the requests are closed; with
// "Déclô&turer" it gives false and they are reopened. The text must match, ampersand included, the
// one set by the orthodontic display.
void HistoBase::MCloturClick() {
    // What the item offers, as the last display of the patient's requests set it: never a flip of
    // what another workstation stored since.
    ortho::ClotureDemandes(MClotur->caption() != QStringLiteral("Déclô&turer"));
    // Reads the state again after the change, which also resets the caption on which the next
    // click depends. It has its own wrapper, apart from the closing already done.
    common::ExecuteSansArret([] { AfficheEtatOrtho(); });
}
void HistoBase::OuvrePlanBouche() { chart::OuvrePlanBouche(); }

void HistoBase::FeuilleSoinsPapier() {
    // Must be read before form<FssN>() below, which loads the sheet: asked later, the answer would
    // be true in every case.
    const bool dejaOuverte = platform::ui::forms().isLoaded<FssN>();
    {
        // The inner block ends the hourglass before the sheet is shown, so the user does not get
        // the sheet under a waiting cursor.
        HourglassGuard sablier;
        patient::SignaleActesFamille();
        // Drawn in full before the acts are collected, so the sheet opens over the whole history
        // rather than over the last lines.
        AfficheHistoComplet();
        claims::CollecteActesFeuilleSoins();
    }
    // A reference to the form held by the platform, not a local object: the sheet has to outlive
    // this method, which returns while it is still open.
    FssN& feuille = platform::ui::form<FssN>();
    // The sheet closed, the history as the window shows it (the complete view it opened on, or the last
    // lines of the 800x600 window).
    if (!dejaOuverte)
        QObject::connect(&feuille, &platform::ui::Form::unloaded, this,
                         [this] { common::ExecuteSansArret([this] { RedessineHisto(); }); });
    // Modeless, so this returns at once. That is why the redraw hangs on the unloaded signal
    // instead of following this line, and why it is connected only when the sheet was not yet
    // loaded: a second click on an open sheet would otherwise add a second redraw.
    feuille.show(platform::ui::vbModeless);
}

// The chart act window's tooth buttons: the permanent teeth.
void HistoBase::ChListeDentsini() { acts::PoseCaptionsDentsIni(); }

}  // namespace mainwindow
