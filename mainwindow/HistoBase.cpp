// The main window's controls, its start-up (load), its activation, the current patient's header and
// the current practitioner.
#include "mainwindow/HistoBase.h"
#include "acts/OuverturesPlanBouche.h"
#include "acts/ServicesDevisActes.h"
#include "claims/socle/NumerotationService.h"
#include "common/donnees/Erreurs.h"

#include "acts/ReglesActes.h"

#include "common/donnees/ErreurBase.h"

#include "common/documents/Aide.h"
#include "common/textes/Dates.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/donnees/MotDePasse.h"
#include "common/programme/clsLogger.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/DonneesFenetrePrincipale.h"
#include "mainwindow/ElargitColonnes.h"
#include "mainwindow/HistoDisplay.h"
#include "mainwindow/MajStructureBases.h"
#include "mainwindow/Passation.h"
#include "mainwindow/Version.h"
#include "patient/Alarmes.h"
#include "patient/Ident_Pat.h"
#include "ortho/OuvreFiches.h"
#include "patient/fdossier.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/ui/Pictograms.h"
#include "platform/ui/Services.h"
#include "settings/Fpass.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"

#include <QLocale>
#include <QSet>
#include <optional>

using namespace platform::ui;
namespace mainwindow {

namespace Erreurs = common::Erreurs;
using common::AfficheErreurBase;
using common::EtatChemins;
using common::EtatDuCommun;
using common::EtatFenetre;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;
using patient::fdossier;
using patient::OuvreFichePatient;

using platform::Variant;
using platform::db::DbError;

namespace {

// A failure that is no database error, in the same shape (Visual Basic's "invalid procedure call").
DbError erreurGenerale(const std::exception& e) {
    return Erreurs::AppelProcedureIncorrect(QString::fromUtf8(e.what()));
}

}  // namespace

HistoBase& FenetreHisto() {
    auto* h = FenetrePrincipale ? dynamic_cast<HistoBase*>(FenetrePrincipale) : nullptr;
    if (!h) throw Erreurs::VariableObjetNonDefinie();
    return *h;
}

HistoBase::HistoBase(const QString& nom, FormatHisto format)
    : Form(nom, QStringLiteral("Molvex"), format == FormatHisto::Ecran800 ? 11880 : 15240,
           format == FormatHisto::Ecran800 ? 7920 : 10620),
      format_(format) {
    construitControles();
    construitMenus();
    relieEvenements();
    relieMenus();
}

HistoBase::~HistoBase() {
    if (FenetrePrincipale == this) FenetrePrincipale = nullptr;
}

void HistoBase::construitControles() {
    const bool p = estEcran800();
    // Position in the 1024x768 window, or in the 800x600 one.
    auto g = [p](int grand, int petit) { return p ? petit : grand; };
    // The toolbar's buttons were click areas over a drawing; as buttons of their own they stand in a
    // regular grid: one width, one height and one step each, the right edge kept inside the window.
    const int outilX = g(12720, 10080), outilL = g(2400, 1680), outilH = g(570, 420);
    auto outilY = [&](int rang) { return g(180, 120) + rang * g(660, 480); };
    const int basL = g(1200, 840), basH = g(975, 660);
    auto basX = [&](int colonne) { return g(8160, 6840) + colonne * g(1440, 1020); };
    auto basY = [&](int rang) { return g(7200, 5400) + rang * g(1080, 720); };
    build({
        // Hidden fields.
        {NumPatientEnCours, "NumPatientEnCours", "", 0, 0, 600, 285},
        {txtNomPatient, "txtNomPatient", "", 0, 0, 600, 285},
        {txtPrenomPatient, "txtPrenomPatient", "", 0, 0, 600, 285},
        {txtAgePatient, "txtAgePatient", "", 0, 0, 600, 285},
        {Anniv, "Anniv", "", 0, 0, 600, 285},
        {txtDateDebutHono, "txtDateDebutHono", "", 0, 0, 600, 285},
        {txtDateFinHono, "txtDateFinHono", "", 0, 0, 600, 285},
        {txtHonoraire, "txtHonoraire", "", 0, 0, 600, 285},
        {Text1, "Text1", "", 0, 0, 600, 285},
        {Text3, "Text3", "", 0, 0, 600, 285},
        {NomH, "NomH", "", 0, 0, 600, 285},
        {PrenomH, "PrenomH", "", 0, 0, 600, 285},
        // Header.
        {lblPatient, "lblPatient", "", g(120, 60), g(120, 60), g(8400, 6600), g(375, 330)},
        {DateDuJour, "DateDuJour", "", g(8520, 6720), g(120, 60), g(2700, 2280), 285},
        {Heuredujour, "Heuredujour", "", g(11280, 9000), g(120, 60), g(1320, 960), 285},
        {LabelPatientDuPraticien, "LabelPatientDuPraticien", "", g(120, 60), g(540, 420), g(3600, 2880), 255},
        {LabelPatientCMU, "LabelPatientCMU", "Patient CMU", g(3840, 3000), g(540, 420), g(1400, 1200), 255},
        {Antecedants, "Antecedants", "", g(5400, 4320), g(540, 420), g(2880, 2400), 255},
        {HistoCiAm, "HistoCiAm", 0, "", g(120, 60), g(840, 700), g(6240, 4800), 255},
        {HistoCiAm, "HistoCiAm", 1, "", g(6480, 4920), g(840, 700), g(6360, 5040), 255},
        // History.
        {HistoGrid, "HistoGrid", "", g(120, 60), g(1200, 1000), g(12480, 9900), g(4200, 3200)},
        {lblTotActes, "lblTotActes", "Total Actes :", g(120, 60), g(5640, 4350), g(1020, 960), 255},
        {txtTotActes, "txtTotActes", "", g(1200, 1080), g(5580, 4320), g(1140, 1000), 285},
        {lblTotReglements, "lblTotReglements",
         p ? QStringLiteral("Règlements :") : QStringLiteral("Total Règlements :"), g(2460, 2220), g(5640, 4350),
         g(1440, 1020), 255},
        {txtTotReglements, "txtTotReglements", "", g(3960, 3300), g(5580, 4320), g(1140, 1000), 285},
        {lblSolde, "lblSolde", "Solde :", g(5220, 4440), g(5640, 4350), g(540, 600), 255},
        {txtSolde, "txtSolde", "", g(5820, 5100), g(5580, 4320), g(1260, 1080), 285},
        {akLED2, "akLED2", "", g(7680, 6600), g(5520, 4320), 495, 495},
        {Btn_AKLED2, "Btn_AKLED2", "", g(7680, 6600), g(5520, 4320), 495, 495},
        {PictureAlarme, "PictureAlarme", "", g(8400, 7200), g(5520, 4320), 495, 495},
        {PictureCamera, "PictureCamera", "", g(9120, 7800), g(5520, 4320), 495, 495},
        {akLED1, "akLED1", "", g(9840, 8400), g(5520, 4320), 495, 495},
        {lblSoins, "lblSoins", "Soins :", g(120, 60), g(6120, 4800), g(1320, 1080), 255},
        {Tsoins, "Tsoins", "", g(1560, 1200), g(6120, 4800), g(1800, 1320), 255},
        {lblProtheses, "lblProtheses", "Prothèses :", g(120, 60), g(6480, 5160), g(1320, 1080), 255},
        {Tprotheses, "Tprotheses", "", g(1560, 1200), g(6480, 5160), g(1800, 1320), 255},
        {lblOdf, "lblOdf", "ODF :", g(3960, 2940), g(6120, 4800), g(1080, 960), 255},
        {Todf, "Todf", "", g(5160, 3960), g(6120, 4800), g(1800, 1560), 255},
        {lblAutres, "lblAutres", "Autres :", g(3960, 2940), g(6480, 5160), g(1080, 960), 255},
        {Tautres, "Tautres", "", g(5160, 3960), g(6480, 5160), g(1800, 1560), 255},
        {lblNumDent, "lblNumDent", "N° Dent :", g(120, 60), g(7020, 5700), 840, 255},
        {txtNumDent, "txtNumDent", "", g(960, 900), g(6960, 5640), 480, 285},
        {BtnOKNumDent, p ? "BtnClickOKNumDent" : "BtnOKNumDent", "", g(1560, 1440), g(6930, 5610), 375, 345},
        // Practitioner.
        {lblPraticien, "lblPraticien", "Praticien :", g(1560, 60), g(8790, 6630), g(900, 1680), 255},
        {PratEnCours, "PratEnCours", "", g(2520, 1920), g(8760, 6600), g(480, 480), 285},
        {Btn_pLUS, "Btn_pLUS", "+", g(3120, 2520), g(8760, 6600), g(255, 135), 255},
        {Btn_mOIN, "Btn_mOIN", "-", g(3480, 2760), g(8760, 6600), g(255, 135), 255},
        {Btn_R, "Btn_R", "R", g(3840, 3000), g(8760, 6600), 255, 255},
        {lblPraticienEnCours, "lblPraticienEnCours", "", g(4200, 3360), g(8760, 6600), g(3600, 2760), 375},
        // The open-acts switch, with its toolbar click area over it.
        {cmdActesEncours, "cmdActesEncours", "Tous", g(12720, 10080), g(6600, 4800), g(2400, 1680), 375},
        {Btn_Tous, "Btn_Tous", "", g(12720, 10080), g(6600, 4800), g(2400, 1680), 375},
        // Toolbar: a column of buttons at the right, and two rows of five below it.
        {Btn_Patient, "Btn_Patient", "Patient", outilX, outilY(0), outilL, outilH},
        {Btn_Sup, "Btn_Sup", "Supprimer", outilX, outilY(1), outilL, outilH},
        {Btn_FeuSS, "Btn_FeuSS", "Feuille de soins", outilX, outilY(2), outilL, outilH},
        {Btn_Devalide, "Btn_Devalide", "Dévalider", outilX, outilY(3), outilL, outilH},
        {Btn_Modif, "Btn_Modif", "Modifier", outilX, outilY(4), outilL, outilH},
        {Btn_PlanBouche, "Btn_PlanBouche", "Plan bouche", outilX, outilY(5), outilL, outilH},
        {Btn_Listing, "Btn_Listing", "Recherche", outilX, outilY(6), outilL, outilH},
        {Btn_tele, "Btn_tele", "Télétransmission", outilX, outilY(7), outilL, outilH},
        {Btn_FSE, "Btn_FSE", "FSE", outilX, outilY(8), outilL, outilH},
        {Btn_Ordo, "Btn_Ordo", "Ordo.", basX(0), basY(0), basL, basH},
        {Btn_RDV, "Btn_RDV", "RDV", basX(1), basY(0), basL, basH},
        {Btn_nOTEhONO, "Btn_nOTEhONO", "Hono.", basX(2), basY(0), basL, basH},
        {Btn_medic, "Btn_medic", "Médic.", basX(3), basY(0), basL, basH},
        {Btn_Acte, "Btn_Acte", "Acte", basX(4), basY(0), basL, basH},
        {Btn_dOSSIER, "Btn_dOSSIER", "Dossier", basX(0), basY(1), basL, basH},
        {Btn_ImageX, "Btn_ImageX", "Radio", basX(1), basY(1), basL, basH},
        {Btn_Devis, "Btn_Devis", "Devis", basX(2), basY(1), basL, basH},
        {Btn_Commentaire, "Btn_Commentaire", "Comm.", basX(3), basY(1), basL, basH},
        {Btn_Reglement, "Btn_Reglement", "Règl.", basX(4), basY(1), basL, basH},
        // Timers.
        {Timer1, "Timer1", "", 0, 0, 0, 0},
        {Timer2, "Timer2", "", 0, 0, 0, 0},
    });

    for (TextBox* cache : {NumPatientEnCours, txtNomPatient, txtPrenomPatient, txtAgePatient, Anniv, txtDateDebutHono,
                           txtDateFinHono, txtHonoraire, static_cast<TextBox*>(Text1), static_cast<TextBox*>(Text3)})
        cache->setVisible(false);
    NomH->setVisible(false);
    PrenomH->setVisible(false);

    lblPatient->setFontName(QStringLiteral("Arial"));
    lblPatient->setFontBold(true);
    lblPatient->setFontSize(13);
    lblPatient->setBackStyle(0);
    lblPatient->setUseMnemonic(false);  // a name is shown as typed: "&" is no shortcut mark
    lblPraticienEnCours->setFontName(QStringLiteral("Arial"));
    lblPraticienEnCours->setFontBold(true);
    lblPraticienEnCours->setFontSize(13);
    lblPraticienEnCours->setBackStyle(0);
    for (Label* l :
         {DateDuJour, Heuredujour, LabelPatientDuPraticien, LabelPatientCMU, lblTotActes, lblTotReglements, lblSolde,
          lblSoins, lblProtheses, lblOdf, lblAutres, lblNumDent, lblPraticien, Tsoins, Tprotheses, Todf, Tautres})
        l->setBackStyle(0);
    Heuredujour->setAlignment(vbRightJustify);
    LabelPatientCMU->setForeColor(vbRed);
    LabelPatientCMU->setFontBold(true);
    LabelPatientCMU->setVisible(false);
    Antecedants->setAlignment(vbCenter);
    Antecedants->setBackColor(0xFFFFFF);
    Antecedants->setForeColor(0xFFFFFF);
    Antecedants->setFontBold(true);
    Antecedants->setMousePointer(vbCustom);
    for (const auto& [i, l] : HistoCiAm) {
        l->setBackStyle(0);
        l->setForeColor(vbRed);
        l->setFontBold(true);
    }
    for (TextBox* t : {txtTotActes, txtTotReglements, txtSolde}) {
        t->setAlignment(vbRightJustify);
        t->setLocked(true);
    }
    txtNumDent->setMaxLength(2);
    BtnOKNumDent->setToolTipText(QStringLiteral("Retour aux dernières lignes de l'historique"));
    BtnOKNumDent->setBackColor(vbButtonFace);
    BtnOKNumDent->setCurrentX(60);
    BtnOKNumDent->setCurrentY(45);
    BtnOKNumDent->print(QStringLiteral("OK"));
    akLED2->Color(33023);
    akLED2->setVisible(false);
    akLED1->Color(255);
    akLED1->setToolTipText(QStringLiteral("Carte Vitale à lire"));
    Btn_AKLED2->setBackStyle(0);
    Btn_AKLED2->setMousePointer(vbCustom);
    Btn_AKLED2->setToolTipText(QStringLiteral("Alarmes du patient"));
    PictureAlarme->setBackColor(vbYellow);
    PictureAlarme->setForeColor(vbRed);
    PictureAlarme->setCurrentX(150);
    PictureAlarme->setCurrentY(120);
    PictureAlarme->print(QStringLiteral("!"));
    PictureAlarme->setToolTipText(QStringLiteral("Alarmes du jour"));
    PictureAlarme->setVisible(false);
    PictureCamera->setPicture(cameraPictogram(32));
    PictureCamera->setToolTipText(QStringLiteral("Caméra : ouvre le programme de la caméra sur le patient"));
    PictureCamera->setVisible(false);
    Btn_Tous->setBackStyle(0);
    Btn_Tous->setMousePointer(vbCustom);
    Btn_Tous->setToolTipText(QStringLiteral("Tous les actes / actes en cours"));

    const struct {
        CommandButton* b;
        const char* aide;
    } outils[] = {
        {Btn_Patient, "Fiche patient"},
        {Btn_Sup, "Supprimer la ligne"},
        {Btn_FeuSS, "Feuille de soins papier"},
        {Btn_Devalide, "Dévalider l'acte"},
        {Btn_Modif, "Modifier la ligne"},
        {Btn_PlanBouche, "Plan bouche"},
        {Btn_Listing, "Rechercher un patient"},
        {Btn_tele, "Télétransmission des FSE"},
        {Btn_FSE, "Créer une FSE"},
        {Btn_Ordo, "Ordonnance"},
        {Btn_RDV, "Carnet de rendez-vous"},
        {Btn_nOTEhONO, "Note d'honoraires"},
        {Btn_medic, "Prescription"},
        {Btn_Acte, "Acte"},
        {Btn_dOSSIER, "Dossier médical"},
        {Btn_ImageX, "Imagerie"},
        {Btn_Devis, "Devis"},
        {Btn_Commentaire, "Commentaire"},
        {Btn_Reglement, "Règlement"},
        {Btn_pLUS, "Praticien suivant"},
        {Btn_mOIN, "Praticien précédent"},
        {Btn_R, ""},
    };
    for (const auto& o : outils) {
        o.b->setMousePointer(vbCustom);
        if (*o.aide) o.b->setToolTipText(QString::fromUtf8(o.aide));
    }
    for (CommandButton* b : {Btn_Ordo, Btn_RDV, Btn_nOTEhONO, Btn_medic, Btn_Acte, Btn_dOSSIER, Btn_ImageX, Btn_Devis,
                             Btn_Commentaire, Btn_Reglement, Btn_pLUS, Btn_mOIN, Btn_R})
        b->setFontSize(7);

    Timer1->setInterval(1000);
    Timer2->setInterval(4000);
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
}

void HistoBase::relieEvenements() {
    // The practitioner box is where every change of practitioner goes through: its change sets the
    // session. The current patient is set by PosePatientEnCours alone, which mirrors him into the
    // hidden patient boxes (they are never read back).
    QObject::connect(PratEnCours, &TextBox::change, this,
                     [this] { common::sessionModifiable().codePraticien = PratEnCours->text(); });
    QObject::connect(Btn_Patient, &Control::mouseDown, this,
                     [this](int b, int s, double x, double y) { BtnPatientMouseDown(b, s, x, y); });
    QObject::connect(Btn_pLUS, &Control::click, this, [this] { PraticienSuivant(); });
    QObject::connect(Btn_mOIN, &Control::click, this, [this] { PraticienPrecedent(); });
    QObject::connect(Timer1, &Timer::timer, this, [this] { Timer1Timer(); });
    QObject::connect(Timer2, &Timer::timer, this, [this] { Timer2Timer(); });
}

// ---------------------------------------------------------------------------------------------
// Start-up

void HistoBase::onLoad() {
    acts::ChargeFamillesActes();
    // The chart opens the act windows through these.
    acts::InstalleOuverturesPlanBouche();
    // The quote line reaches the act look-ups through these.
    acts::InstalleServicesDevis();
    // Maximised on a screen of the designed size, the client area is smaller than the design by the
    // frame, the menu bar and the desktop's panels: the right-hand toolbar stays whole.
    setKeepControlsInside(true);
    connecteActionsHisto();
    ChargementFenetre();
}

// The claims operations (card reading, claims) take the folders just read, the practitioner in hand and
// the trace file from here.
void HistoBase::DonneContexteTeletransmission() {
    platform::claims::ClaimsContext contexte;
    contexte.cheminDonnees = EtatChemins.CheminDonnees;
    contexte.cheminXml = EtatChemins.CheminXml;
    contexte.cheminFichiers = EtatChemins.CheminFichiers;
    contexte.pratEnCours = [] { return common::CodePratEnCours(); };
    contexte.trace = [](const QString& procedure, int niveau, const QString& message) {
        EtatDuCommun.JournalAppli->CurrentProcedure(procedure);
        EtatDuCommun.JournalAppli->IUPrint(static_cast<std::uint8_t>(niveau), message);
    };
    contexte.numbering = claims::NumeroteServiceFSE;
    platform::claims::setClaimsContext(contexte);
}

void HistoBase::ChargementFenetre() {
    FenetrePrincipale = this;
    Timer1->setEnabled(true);
    Timer2->setEnabled(true);

    // 1.
    EtatFenetre.MotPasseAccepte = false;
    EtatFenetre.OptionsTiersPayantVisibles = true;

    // 2. Folder settings (the window in its first-time mode when there is no row).
    if (!ChargeChemins() || EtatChemins.CheminProgramme.isEmpty()) {
        if (!forms().ended()) forms().endProgram();
        return;
    }
    if (forms().ended()) return;
    DonneContexteTeletransmission();
    // Super-journals left by a crash during a commit over several files, which no journal needs.
    NettoieSuperJournauxOrphelins();

    // 3. Version check.
    try {
        if (!VerifVersionMajMolvex()) {
            if (!forms().ended()) forms().endProgram();
            return;
        }
    } catch (const DbError& e) {
        AfficheErreurBase(e, vbOKOnly | vbCritical);
        forms().endProgram();
        return;
    }
    if (forms().ended()) return;

    // 4. to 17.: from here on a failure goes to the failure path.
    bool motDePassePasse = false;
    try {
        try {
            setScreenMousePointer(vbHourglass);

            // 5. Schema upgrade, with the practice type's layout, then the widening of text columns.
            MiseEnPageTypeCabinet = [this] { AppliqueTypeCabinet(EtatTypeCabinet.TypeCabinetEnCours); };
            MajStructureBases();
            MiseEnPageTypeCabinet = nullptr;
            if (forms().ended()) return;
            if (estEcran800())
                ElargitColonnesTexteHisto2();
            else
                ElargitColonnesTexte();

            // 6. Help file: the help contents delivered in the program folder.
            FichierAide = common::CheminAideContenu();

            // 7. Print settings of the workstation's own Param.MDB.
            // An empty setting counts as 0 (it is never used as a divisor).
            if (const auto marges = LitMargesImpression()) EtatFenetre.MargesImpression = *marges;

            // 8.
            EtatFenetre.TotauxCategories.fill(platform::Currency());

            // 9. Current practitioner and patient: the patient remembered when TabPat still has him,
            // else no patient (a new practice, a patient deleted since, a value that is no number).
            {
                const RetenusCabinet retenus = LitRetenusCabinet();
                PratEnCours->setText(retenus.codePraticien);
                PosePatientEnCours(retenus.numPatient ? common::LitPatientLu(*retenus.numPatient) : std::nullopt, true);
            }

            // 10. The practitioner's settings.
            if (const auto reglages = LitReglagesPraticien(common::session().codePraticien)) {
                afficheLibellePraticien(reglages->libelle);
                lblPraticienEnCours->setFontSize(reglages->libelle.size() < 19 ? 13 : 8);
                EtatPraticien.PratSalarie = reglages->salarie;
                EtatPraticien.PratWord = reglages->word;
                EtatPraticien.NbLignesHistoPrat = reglages->nbLignesHisto;
                PictureCamera->setVisible(reglages->camera);
            } else {
                afficheLibellePraticien(QStringLiteral("Praticien Inconnu !!!"));
            }

            // 11. The patient line.
            RefaitLibellePatient();

            // 12. History.
            common::RemplitAffichageHisto();
            AfficheHisto();
            setScreenMousePointer(vbDefault);

            // 13. Practice password.
            const Variant pasGene = common::LitMotDePasseCabinet().value_or(Variant());

            // 14. Medical-file indicators; the antecedents also go into the medical-file window,
            // which stays loaded, hidden.
            MajIndicateursMedicaux(common::VarianteIndicateurs::Complete);
            if (HistoCiAm(0) && !HistoCiAm(0)->caption().trimmed().isEmpty())
                form<fdossier>().Zantm->setText(HistoCiAm(0)->caption().trimmed());

            // 15. Password.
            if (!settings::DemandeMotPasseLogiciel(pasGene)) {
                if (!forms().ended()) forms().endProgram();
                return;
            }
            if (forms().ended()) return;
            motDePassePasse = true;

            // 16. Date, announcement, display.
            DateDuJour->setCaption(TexteDateDuJour(services().now()));
            const bool annonce = LitAnnoncePraticien(common::session().codePraticien);
            show();
            if (annonce)
                services().msgBox(QStringLiteral("Praticien ") + common::session().codePraticien, vbOKOnly | vbInformation,
                                  QStringLiteral("MOLVEX"));

            // 17. Last backup.
            if (const auto date = LitDerniereSauvegarde())
                menuDerniereSauvegarde->setCaption(QStringLiteral("Dernière sauvegarde : ") + *date);
        } catch (const DbError&) {
            throw;
        } catch (const std::exception& e) {
            throw erreurGenerale(e);
        }
    } catch (const DbError& e) {
        MiseEnPageTypeCabinet = nullptr;
        echecDemarrage(e, motDePassePasse);
        return;
    }
}

// The start's failure path: the error, then the folder window (change mode when the settings row
// exists); leaving it ends the program unless the password was already accepted.
void HistoBase::echecDemarrage(const DbError& erreur, bool motDePassePasse) {
    setScreenMousePointer(vbDefault);
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("Form_Load"));
    EtatDuCommun.JournalAppli->IUPrint(
        1, QStringLiteral("Erreur au démarrage"),
        {Variant(static_cast<long long>(erreur.number())), Variant(erreur.description())});
    AfficheErreurBase(erreur, vbOKOnly);
    try {
        OuvreSelectionChemin();
    } catch (const DbError& e) {
        AfficheErreurBase(e, vbOKOnly | vbCritical);
        if (!forms().ended()) forms().endProgram();
        return;
    }
    if (forms().ended()) return;
    if (!motDePassePasse) forms().endProgram();
}

QString HistoBase::TexteDateDuJour(const QDateTime& moment) {
    const QString t = QLocale().toString(moment.date(), QStringLiteral("dddd dd MMMM yyyy"));
    const int p1 = t.indexOf(QLatin1Char(' '));
    const int p2 = p1 < 0 ? -1 : t.indexOf(QLatin1Char(' '), p1 + 1);
    if (p1 < 0 || p2 < 0 || p2 + 1 >= t.size()) return t;
    // First letter in capitals, up to the second blank, the month's first letter in capitals, the rest.
    return t.left(1).toUpper() + t.mid(1, p2) + t.mid(p2 + 1, 1).toUpper() + t.mid(p2 + 2, 14);
}

// ---------------------------------------------------------------------------------------------
// Activation

void HistoBase::onActivate() {
    auto etape = [](auto&& f) {
        try {
            f();
        } catch (...) {}
    };
    auto gris = [this] {
        if (EtatFenetre.AffichageGris) setBackColor(0xC0C0C0);
    };
    auto alarmesCabinet = [this] { PictureAlarme->setVisible(patient::AlarmesGeneralesDues(services().now().date())); };
    auto alarmesPatient = [this] {
        const auto numero = common::session().patient.numero();
        akLED2->setVisible(numero && patient::AlarmesPatientDues(*numero, services().now().date()));
    };
    auto codePraticien = [this] {
        if (!common::session().codePraticien.isEmpty()) return;
        PratEnCours->setText(LitCodePraticienRetenu());
    };
    auto libelle = [this] { RefaitLibellePatient(); };
    // Only an orthodontic or mixed practice has the menu, whatever the start-up could read.
    auto ortho = [this] {
        menuOrtho->setVisible(EtatTypeCabinet.TypeCabinetEnCours == QStringLiteral("2") ||
                              EtatTypeCabinet.TypeCabinetEnCours == QStringLiteral("3"));
    };
    auto typeModifie = [this] {
        if (!EtatTypeCabinet.TypeCabinetModifie) return;
        try {
            AppliqueTypeCabinet(EtatTypeCabinet.TypeCabinetEnCours);
        } catch (...) {}
        try {
            common::RemplitAffichageHisto();
            AfficheHisto();
        } catch (...) {}
        EtatTypeCabinet.TypeCabinetModifie = false;
    };

    if (estEcran800()) {
        etape(codePraticien);
        etape(libelle);
        etape(alarmesCabinet);
        etape(alarmesPatient);
    } else {
        etape(gris);
        etape(alarmesCabinet);
        etape(alarmesPatient);
        etape(codePraticien);
        etape(libelle);
    }
    etape(ortho);
    etape(typeModifie);
}

void HistoBase::ActiveSpecificites(bool actif) { Mspecificite->setEnabled(actif); }

void HistoBase::AppliqueTypeCabinet(const QString& typeCabinet) {
    const DispositionTypeCabinet d = DispositionPourTypeCabinet(typeCabinet, estEcran800());
    menuOrtho->setVisible(!d.masqueMenuOrtho);
    const bool orthodontie = typeCabinet == QStringLiteral("2") || typeCabinet == QStringLiteral("3");
    // The designed places, for a practice that is neither orthodontic nor mixed.
    const int gaucheAutres = d.gaucheTautresTodf.value_or(estEcran800() ? 3960 : 5160);
    const int gaucheSoins = d.gaucheTprothesesTsoins.value_or(estEcran800() ? 1200 : 1560);
    Tautres->setLeft(gaucheAutres);
    Todf->setLeft(gaucheAutres);
    Tprotheses->setLeft(gaucheSoins);
    Tsoins->setLeft(gaucheSoins);
    if (!orthodontie) Tsoins->setToolTipText(QString());
    // What the four labels show: the category totals, or the orthodontic state.
    lblSoins->setCaption(orthodontie ? QStringLiteral("N° moulage :") : QStringLiteral("Soins :"));
    lblProtheses->setCaption(orthodontie ? QStringLiteral("Durée :") : QStringLiteral("Prothèses :"));
    lblOdf->setCaption(orthodontie ? QStringLiteral("Phase :") : QStringLiteral("ODF :"));
    lblAutres->setCaption(orthodontie ? QStringLiteral("Début :") : QStringLiteral("Autres :"));
    lblSoins->setWidth(gaucheSoins - lblSoins->left() - 60);
    lblProtheses->setWidth(gaucheSoins - lblProtheses->left() - 60);
    keepControlsInside();
    // The background is decoration only (the toolbar is made of buttons): a picture that cannot be
    // read leaves the plain background and is noted in the trace file.
    if (!d.image.isEmpty() && !setPicture(d.image)) {
        EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("AppliqueTypeCabinet"));
        EtatDuCommun.JournalAppli->IUPrint(2, QStringLiteral("image de fond introuvable"), {Variant(d.image)});
    }
}

// ---------------------------------------------------------------------------------------------
// Current patient

void HistoBase::RefaitLibellePatient() {
    // No patient in hand (a new practice, a number TabPat does not hold): no line at all, rather than
    // an age and a number for a patient who does not exist.
    lblPatient->setCaption(common::session().patient.libelle());
    // The start's rule for a long line, kept at every change of patient: a long name chosen later would
    // otherwise run under the date and hide the patient's number.
    lblPatient->setFontSize(lblPatient->caption().size() < 41 ? 13 : 10);
}

common::LienDde& HistoBase::lienText3() { return *Text3; }

common::LienDde& HistoBase::lienImagerie(common::ControleLien controle) {
    switch (controle) {
        case common::ControleLien::Text1: return *Text1;
        case common::ControleLien::Text3: return *Text3;
        case common::ControleLien::Antecedants: return *Antecedants;
        case common::ControleLien::NomH: return *NomH;
        case common::ControleLien::PrenomH: return *PrenomH;
    }
    return *Text3;
}

void HistoBase::EtatFenetrePrincipale(int etat) {
    setWindowState(etat == 1 ? Qt::WindowMinimized : etat == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

void HistoBase::RepeintFenetre() { update(); }

void HistoBase::ReactiveFenetre() { setEnabled(true); }

void HistoBase::ChangePatientEnCours(common::NumeroPatient numero) {
    PosePatientEnCours(common::LitPatientLu(numero));
    RafraichitHisto();
}

void HistoBase::ChangePraticienEnCours(const QString& code) { PratEnCours->setText(code); }

bool HistoBase::CarteVitaleALire() const { return akLED1 && akLED1->Color() == 255; }

void HistoBase::afficheLibellePraticien(const QString& libelle) {
    common::sessionModifiable().libellePraticien = libelle;
    lblPraticienEnCours->setCaption(libelle);
}

void HistoBase::PosePatientEnCours(std::optional<common::PatientLu> patient, bool enTeteToujours) {
    common::Session& s = common::sessionModifiable();
    const std::optional<common::NumeroPatient> avant = s.patient.numero();
    const bool autre = avant != (patient ? std::optional<common::NumeroPatient>(patient->numero()) : std::nullopt);
    s.patient.lu = std::move(patient);
    if (!autre && !enTeteToujours) {
        MiroirPatient();
        return;
    }
    s.chiffres = common::ChiffresPatient{};
    afficheEnTete(true);
}

void HistoBase::AfficheInfosPatient() {
    // 2. The row read again: the names and marks as stored now. A row gone since (deleted on another
    // workstation) leaves the header as it was.
    common::PatientCourant& p = common::sessionModifiable().patient;
    bool lu = false;
    if (p.lu) {
        if (auto relu = common::LitPatientLu(p.lu->numero())) {
            p.lu = std::move(relu);
            lu = true;
        }
    }
    afficheEnTete(lu);
}

void HistoBase::afficheEnTete(bool ligneLue) {
    common::PatientCourant& p = common::sessionModifiable().patient;
    // 1.
    p.anniversaireSouhaite = false;
    Anniv->setText(QString());
    if (!p.lu) {
        p.age.reset();
        txtSolde->setText(QString());
    } else if (ligneLue) {
        // 3., 4., 7. are the row's, mirrored below.
        // 5. Age and birthday (the mark was cleared at 1: wished at each change of patient).
        RetientAgePatient(p, p.lu->dateNais());
        // 6. The balance stored with the patient, until the history computes it.
        const Variant& montant = p.lu->montantHis();
        if (const auto m = montant.tryCurrency())
            txtSolde->setText(common::FormateTotal(*m));
        else
            txtSolde->setText(montant.isNull() || montant.isEmpty() ? QString() : montant.toText());
    }
    MiroirPatient();
    // 8.
    RecupPatientCarnetRDV();
}

void HistoBase::BtnPatientMouseDown(int button, int shift, double x, double y) {
    if (button == vbRightButton && EtatTypeCabinet.TypeCabinetEnCours != QStringLiteral("1")) {
        ortho::OuvreFichePatientAnnexe();
        return;
    }
    OuvreFichePatient();
}

void HistoBase::OuvreFichePatient() {
    if (common::session().vueActes == common::VueActes::EnCours) cmdActesEncoursClick();
    patient::OuvreFichePatient(common::session().patient.numero());
}

void HistoBase::OuvreListingPatients() {
    if (common::session().vueActes == common::VueActes::EnCours) cmdActesEncoursClick();
    EtatFenetre.SaisieEntenteConservee = false;
    EtatFenetre.NomRecherche = common::session().patient.nom();
    EtatFenetre.PrenomRecherche = common::session().patient.prenom();
    patient::OuvreListingPatients(EtatFenetre.NomRecherche);
}

// ---------------------------------------------------------------------------------------------
// Current practitioner

bool HistoBase::rendPraticienCourant(const QString& code) {
    const auto praticien = LitPraticien(code);
    if (!praticien) throw DbError::make(DbError::NoCurrentRecord);
    if (praticien->desactive) return false;
    afficheLibellePraticien(praticien->libelle);
    PratEnCours->setText(praticien->code);
    EtatPraticien.PratSalarie = praticien->salarie;
    EtatPraticien.PratWord = praticien->word;
    return true;
}

namespace {

QString deuxChiffres(long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

void aucunPraticienActif() {
    services().msgBox(QStringLiteral("Aucun autre praticien actif n'a été trouvé."), vbOKOnly | vbInformation,
                      QStringLiteral("Message"));
}

}  // namespace

void HistoBase::PraticienSuivant() {
    QSet<long long> vus;
    long long candidat = ValeurCode(common::session().codePraticien) + 1;
    while (!vus.contains(candidat)) {
        vus.insert(candidat);
        switch (LitEtatPraticien(deuxChiffres(candidat))) {
            case EtatCodePraticien::Absent: candidat = 1; break;  // a missing code ends the list
            case EtatCodePraticien::Desactive: ++candidat; break;
            case EtatCodePraticien::Actif: rendPraticienCourant(deuxChiffres(candidat)); return;
        }
    }
    aucunPraticienActif();
}

void HistoBase::PraticienPrecedent() {
    QSet<long long> vus;
    long long candidat = ValeurCode(common::session().codePraticien) - 1;
    if (candidat < 1) candidat = 20;
    while (!vus.contains(candidat)) {
        vus.insert(candidat);
        if (LitEtatPraticien(deuxChiffres(candidat)) == EtatCodePraticien::Actif) {
            rendPraticienCourant(deuxChiffres(candidat));
            return;
        }
        // A missing or deactivated code is passed over.
        if (--candidat < 1) candidat = 20;
    }
    aucunPraticienActif();
}

}  // namespace mainwindow
