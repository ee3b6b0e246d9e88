/*
 * Runs the front page of a prior-agreement request and, through it, the values of the back page.
 * Whoever opens it must first set EtatDesDemandes: loading reads it to choose between preparing a
 * new request and showing a stored one, and the save writes the resulting number and comment key
 * back into it. Saving checks the dates, turns both pages into column and value pairs and passes
 * them on with lue_, the state of the row as last read or written. Printing goes through the same
 * save first when the request may be changed. Hiding the window hands control back with a flag
 * set, while unloading it also closes the back page.
 */
#include "ortho/FeuilleOrtho.h"

#include "common/donnees/LigneLue.h"

#include "common/donnees/ErreurBase.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "ortho/Etat.h"
#include "ortho/FeuilleOrthoVerso.h"
#include "ortho/ImpressionDemande.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

#include <QScopeGuard>

namespace ortho {

using namespace platform::ui;
using platform::db::DbError;

namespace {

// Shared title of this window's message boxes.
const QString TitreMessage = QStringLiteral("Message");

void message(const QString& texte) { services().msgBox(texte, vbOKOnly, TitreMessage); }

// A date box's value for its column: "yyyymmdd"; a box that holds no date gives an empty text.
QString valeurDate(const MaskEdit* d) {
    // The parse rejects dates that do not exist: "05/03/2024" becomes "20240305", while
    // "31/02/2024" or a half-filled mask gives an empty text. An invalid date is therefore lost
    // silently here, so Enregistre runs VerifieDatesDemande before it collects the values.
    const QString t = d->text().trimmed();
    if (!QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid()) return QString();
    return common::DateVersInversee(t);
}

// A stored date into a date box; an empty or broken one leaves the box blank.
void poseDate(MaskEdit* d, const QString& inversee) {
    // The reverse of valeurDate: "20240305" is shown as "05/03/2024".
    const QDate date = QDate::fromString(inversee, QStringLiteral("yyyyMMdd"));
    d->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// Gives one of two letters, so an unticked box is stored as an explicit "N" and not as an empty
// column.
QString valeurCase(const CheckBox* c) { return c->value() == 1 ? QStringLiteral("O") : QStringLiteral("N"); }

// One tick of a box from a stored flag, as a click.
void coche(CheckBox* c, bool oui) { c->setValue(oui ? 1 : 0); }

}  // namespace

// Packs a class box and its side into one column. Unticked gives an empty text whatever the side
// says; "g" gives "G"; a blank side or another letter gives "GD". AfficheDiagnostic unpacks it
// again and shows "GD" as a ticked box with a blank side.
QString CalculeValeurClasse(bool coche, const QString& cote) {
    if (!coche) return QString();
    const QString c = cote.toUpper();
    if (c == QLatin1String("G") || c == QLatin1String("D")) return c;
    return QStringLiteral("GD");
}

// Pairs each diagnosis box with its column. Display, save and greying all walk this list, so a box
// added here is handled by the three of them, while one left out is not stored. The column names
// are lookup keys compared letter by letter with the record's definition: a spelling such as
// "DysMaxilaire" cannot be changed here alone.
const std::vector<FeuilleOrtho::Case>& FeuilleOrtho::CasesDiagnostic() {
    static const std::vector<Case> c{
        {&FeuilleOrtho::AnomBasMaxPro, "ABMaxPro"},       {&FeuilleOrtho::AnomBasMaxEndo, "ABMaxEndo"},
        {&FeuilleOrtho::AnomBasMaxRetro, "ABMaxRetro"},   {&FeuilleOrtho::AnomBasMaxExo, "ABMaxExo"},
        {&FeuilleOrtho::AnomBasMaxHypo, "ABMaxHypo"},     {&FeuilleOrtho::AnomBasMandPro, "ABMandPro"},
        {&FeuilleOrtho::AnomBasMandEndo, "ABMandEndo"},   {&FeuilleOrtho::AnomBasMandRetro, "ABMandRetro"},
        {&FeuilleOrtho::AnomBasMandExo, "ABMandExo"},     {&FeuilleOrtho::AnomBasMandHyper, "ABMandHyper"},
        {&FeuilleOrtho::AnomAlveoMaxPro, "AAMaxPro"},     {&FeuilleOrtho::AnomAlveoMaxEndo, "AAMaxEndo"},
        {&FeuilleOrtho::AnomAlveoMaxRetro, "AAMaxRetro"}, {&FeuilleOrtho::AnomAlveoMaxExo, "AAMaxExo"},
        {&FeuilleOrtho::AnomAlveoMaxSupra, "AAMaxSupra"}, {&FeuilleOrtho::AnomAlveoMandPro, "AAMandPro"},
        {&FeuilleOrtho::AnomAlveoMandEndo, "AAMandEndo"}, {&FeuilleOrtho::AnomAlveoMandRetro, "AAMandRetro"},
        {&FeuilleOrtho::AnomAlveoMandExo, "AAMandExo"},   {&FeuilleOrtho::AnomAlveoMandInfra, "AAMandInfra"},
        {&FeuilleOrtho::DysDentMax, "DysMaxilaire"},      {&FeuilleOrtho::DysDentDent, "DysDentaire"},
        {&FeuilleOrtho::OcclDroite, "OccluInvD"},         {&FeuilleOrtho::OcclGauche, "OccluInvG"},
        {&FeuilleOrtho::OcclAnt, "OccluInvAnt"},
    };
    return c;
}

// The six dental classes, each with a tick box, a side box and one column. An empty column means
// not ticked, so box and side need no column each.
const std::vector<FeuilleOrtho::Classe>& FeuilleOrtho::Classes() {
    static const std::vector<Classe> c{
        {&FeuilleOrtho::ClassDentMolI, &FeuilleOrtho::CoteClassMolaireI, "ClassDentaireMolaireI"},
        {&FeuilleOrtho::ClassDentMolII, &FeuilleOrtho::CoteClassMolaireII, "ClassDentaireMolaireII"},
        {&FeuilleOrtho::ClassDentMolIII, &FeuilleOrtho::CoteClassMolaireIII, "ClassDentaireMolaireIII"},
        {&FeuilleOrtho::ClassDentCanI, &FeuilleOrtho::CoteClassCanineI, "ClassDentaireCanineI"},
        {&FeuilleOrtho::ClassDentCanII, &FeuilleOrtho::CoteClassCanineII, "ClassDentaireCanineII"},
        {&FeuilleOrtho::ClassDentCanIII, &FeuilleOrtho::CoteClassCanineIII, "ClassDentaireCanineIII"},
    };
    return c;
}

FeuilleOrtho::FeuilleOrtho() : Form(QStringLiteral("FeuilleOrtho"), QStringLiteral("Demande d'Entente - Recto"), 11880, 8490) {
    // Columns of the diagnosis grid: basal maxillary, basal mandibular, alveolar maxillary, mandibular.
    constexpr int g1 = 8000, g2 = 8950, g3 = 9950, g4 = 10950;
    // The pointers are null until this call, so the settings and connections below must follow it.
    // Labels 61 and 62 stand out of sequence among the others, but the numbers from 0 to 62 must
    // all exist, because the loop after the list visits each of them.
    build({
        {Libelle, "Libelle", 0, QStringLiteral("Informations concernant le chirurgien dentiste"), 120, 120, 5600, 255},
        {Libelle, "Libelle", 1, QStringLiteral("NOM"), 120, 450, 1000, 255},
        {NomChirurgien, "NomChirurgien", QString(), 1440, 420, 4260, 285},
        {Libelle, "Libelle", 2, QStringLiteral("IDENTIFICATION"), 120, 780, 1300, 255},
        {IdChirurgien, "IdChirurgien", QString(), 1440, 750, 2400, 285},
        {Libelle, "Libelle", 3, QStringLiteral("Informations concernant le patient"), 120, 1170, 5600, 255},
        {Libelle, "Libelle", 4, QStringLiteral("Nom"), 120, 1500, 600, 255},
        {NomPatient, "NomPatient", QString(), 840, 1470, 2200, 285},
        {Libelle, "Libelle", 5, QStringLiteral("Prénom"), 3120, 1500, 700, 255},
        {PrenomPatient, "PrenomPatient", QString(), 3840, 1470, 1860, 285},
        {Libelle, "Libelle", 6, QStringLiteral("Date de naissance"), 120, 1830, 1500, 255},
        {DateNaissPatient, "DateNaissPatient", QString(), 1680, 1800, 1200, 285},
        {Libelle, "Libelle", 7, QStringLiteral("N° immat. assuré"), 2940, 1830, 1300, 255},
        {NumSSAssure, "NumSSAssure", QString(), 4260, 1800, 1440, 285},
        {Libelle, "Libelle", 8, QStringLiteral("Informations concernant le chirurgien dentiste"), 120, 2220, 5600, 255},
        {Libelle, "Libelle", 9, QStringLiteral("Références Nationales Opposables"), 120, 2550, 2800, 255},
        {RefNatOppR, "RefNatOppR", QString(), 3120, 2580, 195, 195},
        {Libelle, "Libelle", 10, QStringLiteral("R."), 3360, 2550, 400, 255},
        {RefNatOppHR, "RefNatOppHR", QString(), 3840, 2580, 195, 195},
        {Libelle, "Libelle", 11, QStringLiteral("HR."), 4080, 2550, 400, 255},
        {Libelle, "Libelle", 12, QStringLiteral("Un devis a-t-il été remis à l'assuré :"), 120, 2880, 2900, 255},
        {DevisOUI, "DevisOUI", QString(), 3120, 2910, 195, 195},
        {Libelle, "Libelle", 13, QStringLiteral("OUI"), 3360, 2880, 400, 255},
        {DevisNON, "DevisNON", QString(), 3840, 2910, 195, 195},
        {Libelle, "Libelle", 14, QStringLiteral("NON"), 4080, 2880, 400, 255},
        {Libelle, "Libelle", 15, QStringLiteral("Date de la proposition"), 120, 3210, 2800, 255},
        {DatePropo, "DatePropo", QString(), 3120, 3180, 1200, 285},
        {Libelle, "Libelle", 16, QStringLiteral("Date de début effectif du traitement"), 120, 3540, 2900, 255},
        {DateDebTrait, "DateDebTrait", QString(), 3120, 3510, 1200, 285},
        {Libelle, "Libelle", 17, QStringLiteral("Cotation des actes"), 120, 3870, 2800, 255},
        {CotaAct, "CotaAct", QString(), 3120, 3840, 2580, 285},
        {Libelle, "Libelle", 18, QStringLiteral("Renseignements médicaux"), 120, 4260, 5600, 255},
        {DebTraite, "DebTraite", QString(), 120, 4620, 195, 195},
        {Libelle, "Libelle", 19, QStringLiteral("Début de traitement"), 360, 4590, 2000, 255},
        {Surveillance, "Surveillance", QString(), 120, 4950, 195, 195},
        {Libelle, "Libelle", 20, QStringLiteral("Surveillance"), 360, 4920, 2000, 255},
        {Suite, "Suite", QString(), 120, 5280, 195, 195},
        {Libelle, "Libelle", 21, QStringLiteral("Suite - semestre n°"), 360, 5250, 1800, 255},
        {NumSemestre, "NumSemestre", QString(), 2280, 5220, 600, 285},
        {Contention, "Contention", QString(), 120, 5610, 195, 195},
        {Libelle, "Libelle", 22, QStringLiteral("Contention - année n°"), 360, 5580, 1800, 255},
        {NumAnnee, "NumAnnee", QString(), 2280, 5550, 600, 285},
        {Autres, "Autres", QString(), 120, 5940, 195, 195},
        {Libelle, "Libelle", 23, QStringLiteral("Autres"), 360, 5910, 700, 255},
        {InfoAutres, "InfoAutres", QString(), 1080, 5880, 4620, 285},
        {Libelle, "Libelle", 24, QStringLiteral("Date :"), 120, 6390, 700, 255},
        {DateDoc, "DateDoc", QString(), 840, 6360, 1200, 285},

        {Libelle, "Libelle", 25, QStringLiteral("DIAGNOSTIC"), 6000, 120, 5760, 255},
        {Libelle, "Libelle", 26, QStringLiteral("Anomalie(s) basale(s):"), g1 - 250, 420, 1900, 255},
        {Libelle, "Libelle", 27, QStringLiteral("Anomalie(s) alvéolaire(s):"), g3 - 250, 420, 1900, 255},
        {Libelle, "Libelle", 28, QStringLiteral("Maxilaire"), g1 - 250, 690, 950, 255},
        {Libelle, "Libelle", 29, QStringLiteral("Mandibulaire"), g2 - 250, 690, 950, 255},
        {Libelle, "Libelle", 30, QStringLiteral("Maxilaire"), g3 - 250, 690, 950, 255},
        {Libelle, "Libelle", 31, QStringLiteral("Mandibulaire"), g4 - 250, 690, 950, 255},
        {Libelle, "Libelle", 32, QStringLiteral("Sens sagittal :"), 5900, 990, 1580, 255},
        {Libelle, "Libelle", 61, QStringLiteral("Pro"), 7500, 990, 480, 255},
        {Libelle, "Libelle", 33, QStringLiteral("Retro"), 7500, 1290, 480, 255},
        {Libelle, "Libelle", 34, QStringLiteral("Sens transversal :"), 5900, 1590, 1580, 255},
        {Libelle, "Libelle", 62, QStringLiteral("Endo"), 7500, 1590, 480, 255},
        {Libelle, "Libelle", 35, QStringLiteral("Exo"), 7500, 1890, 480, 255},
        {Libelle, "Libelle", 36, QStringLiteral("Sens vertical :"), 5900, 2190, 1580, 255},
        {AnomBasMaxPro, "AnomBasMaxPro", QString(), g1, 1020, 195, 195},
        {AnomBasMaxRetro, "AnomBasMaxRetro", QString(), g1, 1320, 195, 195},
        {AnomBasMaxEndo, "AnomBasMaxEndo", QString(), g1, 1620, 195, 195},
        {AnomBasMaxExo, "AnomBasMaxExo", QString(), g1, 1920, 195, 195},
        {AnomBasMaxHypo, "AnomBasMaxHypo", QString(), g1, 2220, 195, 195},
        {AnomBasMandPro, "AnomBasMandPro", QString(), g2, 1020, 195, 195},
        {AnomBasMandRetro, "AnomBasMandRetro", QString(), g2, 1320, 195, 195},
        {AnomBasMandEndo, "AnomBasMandEndo", QString(), g2, 1620, 195, 195},
        {AnomBasMandExo, "AnomBasMandExo", QString(), g2, 1920, 195, 195},
        {AnomBasMandHyper, "AnomBasMandHyper", QString(), g2, 2220, 195, 195},
        {AnomAlveoMaxPro, "AnomAlveoMaxPro", QString(), g3, 1020, 195, 195},
        {AnomAlveoMaxRetro, "AnomAlveoMaxRetro", QString(), g3, 1320, 195, 195},
        {AnomAlveoMaxEndo, "AnomAlveoMaxEndo", QString(), g3, 1620, 195, 195},
        {AnomAlveoMaxExo, "AnomAlveoMaxExo", QString(), g3, 1920, 195, 195},
        {AnomAlveoMaxSupra, "AnomAlveoMaxSupra", QString(), g3, 2220, 195, 195},
        {AnomAlveoMandPro, "AnomAlveoMandPro", QString(), g4, 1020, 195, 195},
        {AnomAlveoMandRetro, "AnomAlveoMandRetro", QString(), g4, 1320, 195, 195},
        {AnomAlveoMandEndo, "AnomAlveoMandEndo", QString(), g4, 1620, 195, 195},
        {AnomAlveoMandExo, "AnomAlveoMandExo", QString(), g4, 1920, 195, 195},
        {AnomAlveoMandInfra, "AnomAlveoMandInfra", QString(), g4, 2220, 195, 195},
        {Libelle, "Libelle", 37, QStringLiteral("Hypo"), g1 + 240, 2190, 640, 255},
        {Libelle, "Libelle", 38, QStringLiteral("Hyper"), g2 + 240, 2190, 640, 255},
        {Libelle, "Libelle", 39, QStringLiteral("Supra"), g3 + 240, 2190, 640, 255},
        {Libelle, "Libelle", 40, QStringLiteral("Infra"), g4 + 240, 2190, 640, 255},

        {Libelle, "Libelle", 41, QStringLiteral("Classe dentaire molaire :"), 6000, 2610, 1900, 255},
        {ClassDentMolI, "ClassDentMolI", QString(), 8000, 2640, 195, 195},
        {Libelle, "Libelle", 42, QStringLiteral("CI.I"), 8240, 2610, 500, 255},
        {CoteClassMolaireI, "CoteClassMolaireI", QString(), 8000, 2910, 360, 285},
        {ClassDentMolII, "ClassDentMolII", QString(), 9200, 2640, 195, 195},
        {Libelle, "Libelle", 43, QStringLiteral("CI.II"), 9440, 2610, 500, 255},
        {CoteClassMolaireII, "CoteClassMolaireII", QString(), 9200, 2910, 360, 285},
        {ClassDentMolIII, "ClassDentMolIII", QString(), 10400, 2640, 195, 195},
        {Libelle, "Libelle", 44, QStringLiteral("CI.III"), 10640, 2610, 500, 255},
        {CoteClassMolaireIII, "CoteClassMolaireIII", QString(), 10400, 2910, 360, 285},
        {Libelle, "Libelle", 45, QStringLiteral("Classe dentaire canine :"), 6000, 3330, 1900, 255},
        {ClassDentCanI, "ClassDentCanI", QString(), 8000, 3360, 195, 195},
        {Libelle, "Libelle", 46, QStringLiteral("CI.I"), 8240, 3330, 500, 255},
        {CoteClassCanineI, "CoteClassCanineI", QString(), 8000, 3630, 360, 285},
        {ClassDentCanII, "ClassDentCanII", QString(), 9200, 3360, 195, 195},
        {Libelle, "Libelle", 47, QStringLiteral("CI.II"), 9440, 3330, 500, 255},
        {CoteClassCanineII, "CoteClassCanineII", QString(), 9200, 3630, 360, 285},
        {ClassDentCanIII, "ClassDentCanIII", QString(), 10400, 3360, 195, 195},
        {Libelle, "Libelle", 48, QStringLiteral("CI.III"), 10640, 3330, 500, 255},
        {CoteClassCanineIII, "CoteClassCanineIII", QString(), 10400, 3630, 360, 285},
        {DysDentMax, "DysDentMax", QString(), 6000, 4080, 195, 195},
        {Libelle, "Libelle", 49, QStringLiteral("Dysharmonie dento-maxilaire"), 6240, 4050, 2500, 255},
        {DysDentDent, "DysDentDent", QString(), 8880, 4080, 195, 195},
        {Libelle, "Libelle", 50, QStringLiteral("Dysharmonie dento-dentaire"), 9120, 4050, 2500, 255},
        {Libelle, "Libelle", 51, QStringLiteral("Agénésie(s)"), 6000, 4410, 1900, 255},
        {Agnesie, "Agnesie", QString(), 8000, 4380, 3760, 285},
        {Libelle, "Libelle", 52, QStringLiteral("Dent(s) incl. ou Surnum."), 6000, 4740, 1950, 255},
        {DentIncl, "DentIncl", QString(), 8000, 4710, 3760, 285},
        {Libelle, "Libelle", 53, QStringLiteral("Malposition(s)"), 6000, 5070, 1900, 255},
        {Malposition, "Malposition", QString(), 8000, 5040, 3760, 285},
        {Libelle, "Libelle", 54, QStringLiteral("Occlusion inversée :"), 6000, 5400, 1900, 255},
        {OcclDroite, "OcclDroite", QString(), 8000, 5430, 195, 195},
        {Libelle, "Libelle", 55, QStringLiteral("Droite"), 8240, 5400, 800, 255},
        {OcclGauche, "OcclGauche", QString(), 9200, 5430, 195, 195},
        {Libelle, "Libelle", 56, QStringLiteral("Gauche"), 9440, 5400, 800, 255},
        {OcclAnt, "OcclAnt", QString(), 10400, 5430, 195, 195},
        {Libelle, "Libelle", 57, QStringLiteral("Antérieure"), 10640, 5400, 1000, 255},
        {Libelle, "Libelle", 58, QStringLiteral("Facteur(s) fonctionnel(s) :"), 6000, 5730, 1950, 255},
        {FactFonc, "FactFonc", QString(), 8000, 5700, 3760, 285},
        {Libelle, "Libelle", 59, QStringLiteral("Plan de traitement :"), 2280, 6390, 1700, 255},
        {PlanTrait, "PlanTrait", QString(), 2280, 6660, 4560, 720},
        {Libelle, "Libelle", 60, QStringLiteral("Commentaires :"), 6960, 6390, 1700, 255},
        {Commentaire, "Commentaire", QString(), 6960, 6660, 4800, 720},
        {btn_Imprimer, "btn_Imprimer", QStringLiteral("Imprimer"), 600, 7680, 1600, 555},
        {btn_enregistrer, "btn_enregistrer", QStringLiteral("Enregistrer"), 2880, 7680, 1600, 555},
        {btn_verso, "btn_verso", QStringLiteral("Verso"), 5160, 7680, 1600, 555},
        {btn_sup, "btn_sup", QStringLiteral("Supprimer"), 7440, 7680, 1600, 555},
        {btn_Quitter, "btn_Quitter", QStringLiteral("Quitter"), 9720, 7680, 1600, 555},
    });
    for (int i = 0; i <= 62; ++i) Libelle(i)->setBackStyle(0);
    for (int i : {0, 3, 8, 18, 25}) Libelle(i)->setFontBold(true);
    // The mask gives the boxes the day, month, year layout that valeurDate and poseDate work with.
    for (MaskEdit* d : {DateNaissPatient, DatePropo, DateDebTrait, DateDoc}) {
        d->setPromptChar(QStringLiteral("_"));
        d->setMask(QStringLiteral("##/##/####"));
    }
    // Identity fields come from AfficheEntete and are not among the values LitValeurs collects, so
    // they are shown but not typed in.
    for (TextBox* t : {NomChirurgien, IdChirurgien, NomPatient, PrenomPatient, NumSSAssure}) t->setLocked(true);
    CotaAct->setMaxLength(60);
    NumSemestre->setMaxLength(3);
    NumAnnee->setMaxLength(3);
    InfoAutres->setMaxLength(100);
    for (TextBox* t : {Agnesie, DentIncl, Malposition}) t->setMaxLength(50);
    for (TextBox* t : {FactFonc, PlanTrait, Commentaire}) t->setMaxLength(255);
    PlanTrait->setMultiLine(true);
    Commentaire->setMultiLine(true);
    for (const Classe& c : Classes()) {
        TextBox* cote = this->*c.cote;
        cote->setMaxLength(1);
        cote->setToolTipText(QStringLiteral("Coté (g/d)"));
        CheckBox* boite = this->*c.boite;
        // The side can be typed only while its class is ticked. Unticking empties it as well, so
        // ticking the class again starts from a blank side, which is stored as "GD". The loading
        // code relies on this click to enable the side box.
        connect(boite, &Control::click, this, [boite, cote] {
            const bool coche = boite->value() == 1;
            if (!coche) cote->setText(QString());
            cote->setEnabled(coche);
        });
    }
    btn_Imprimer->setToolTipText(QStringLiteral("Imprimer"));
    btn_enregistrer->setToolTipText(QStringLiteral("Enregistrer"));
    btn_verso->setToolTipText(QStringLiteral("Afficher Verso"));
    btn_sup->setToolTipText(QStringLiteral("Supprimer"));
    btn_Quitter->setToolTipText(QStringLiteral("Quitter"));

    // The exclusive pairs: a click sets the other box to the opposite state.
    auto paire = [this](CheckBox* a, CheckBox* b) {
        // The two boxes are captured by value, so the connections do not depend on the local
        // helper, which ends with the constructor. Ticking a sets b to 0; the click of b then sets
        // a to 1, which it already is, and the exchange stops. Before the first click both may be
        // empty, and LitValeurs allows for that.
        connect(a, &Control::click, this, [a, b] { b->setValue(a->value() == 1 ? 0 : 1); });
        connect(b, &Control::click, this, [a, b] { a->setValue(b->value() == 1 ? 0 : 1); });
    };
    paire(RefNatOppR, RefNatOppHR);
    paire(DevisOUI, DevisNON);
    // Each connection keeps its own box p, by which PhaseClick recognises the phase that was
    // clicked.
    for (CheckBox* p : {DebTraite, Surveillance, Suite, Contention, Autres})
        connect(p, &Control::click, this, [this, p] { common::ExecuteSansArret([&] { PhaseClick(p); }); });
    // The year decides the act: "1" gives "TO 75" and "2" gives "TO 55". Any other text leaves the
    // act as it stands. This also runs when the loading code writes the stored year.
    connect(NumAnnee, &TextBox::change, this, [this] {
        if (NumAnnee->text() == QLatin1String("1")) CotaAct->setText(QStringLiteral("TO 75"));
        if (NumAnnee->text() == QLatin1String("2")) CotaAct->setText(QStringLiteral("TO 55"));
    });
    connect(btn_enregistrer, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_enregistrer_Click(); }); });
    connect(btn_Imprimer, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_Imprimer_Click(); }); });
    connect(btn_verso, &Control::click, this, [this] { btn_verso_Click(); });
    connect(btn_sup, &Control::click, this, [this] { common::ExecuteSansArret([&] { Supprime(); }); });
    connect(btn_Quitter, &Control::click, this, [this] { unload(); });
}

// Loading, checking and saving all reach the back page through this one call, so the values put
// there by the loading are those the save later reads.
FeuilleOrthoVerso& FeuilleOrtho::verso() const { return form<FeuilleOrthoVerso>(); }

// The detail boxes are disabled before the filling because the clicks it causes enable the ones
// that belong to the ticked phase and classes. Doing it afterwards would lock the fields the user
// needs.
void FeuilleOrtho::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\dementente.jpg"));
    for (TextBox* t : {NumSemestre, NumAnnee, InfoAutres}) t->setEnabled(false);
    for (const Classe& c : Classes()) (this->*c.cote)->setEnabled(false);
    charge_ = true;
    try {
        // A new request leaves charge_ true unless a reading throws. For a stored one
        // ChargeDemande gives false when the row is gone, having already told the user.
        if (EtatDesDemandes.NouvelleDemandeEntente)
            RemplitEnteteDemande();
        else
            charge_ = ChargeDemande();
    } catch (const DbError& e) {
        charge_ = false;
        message(QStringLiteral("La demande d'entente n'a pas pu être lue : ") + e.description());
    }
}

// ---- Phase boxes ----

void FeuilleOrtho::PhaseClick(CheckBox* boite) {
    // This test also stops the recursion: the loop below unticks the other phases, and their
    // clicks come back here with the value 0 and end at once. DebTraite is let through in both
    // states because its branch merely disables the detail boxes.
    if (boite != DebTraite && boite->value() != 1) return;  // unticking changes nothing
    std::optional<int> semestre;
    if (boite == Suite) {
        // Asked before any other control is touched, so that the early return can leave the phase
        // ticked before, with its act and details, intact. Just the box of the follow-up has to be
        // unticked again, and that click ends at the first line.
        semestre = NumeroSemestreSuivant(common::NumeroOu(EtatDesDemandes.NumPatientDemande, 0),
                                         EtatDesDemandes.NumGroupeEntente);
        if (!semestre && !chargement_) {
            // No semester left to propose: told, and the phase ticked before stays as it was. A stored
            // request shown again keeps its own semester (its loader writes it next).
            Suite->setValue(0);
            message(TexteSemestresPleins());
            return;
        }
    }
    // At most one detail box is open at a time: the semester for Suite, the year for Contention,
    // the free text for Autres. Surveillance and the start of treatment have none.
    NumSemestre->setEnabled(boite == Suite);
    NumAnnee->setEnabled(boite == Contention);
    InfoAutres->setEnabled(boite == Autres);
    // The start does not need to untick the other four: both opening paths disable them when they
    // tick DebTraite, and disable DebTraite in the other case.
    if (boite == DebTraite) return;
    // Makes the four follow-up phases exclusive. Unlike the pairs, unticking one does not tick
    // another, so all four may be empty.
    for (CheckBox* autre : {Surveillance, Suite, Contention, Autres})
        if (autre != boite) autre->setValue(0);
    if (boite == Surveillance) CotaAct->setText(QStringLiteral("TO 5x2"));
    if (boite == Suite) {
        CotaAct->setText(QStringLiteral("TO 90"));
        // The proposed number, for example "3", is written and the box locked again, so it can be
        // seen but not typed over even though it is enabled. An empty proposal gets this far only
        // while a stored request is loading.
        NumSemestre->setLocked(false);
        NumSemestre->setText(semestre ? QString::number(*semestre) : QString());
        NumSemestre->setLocked(true);
    }
    if (boite == Contention) {
        // A year left from an earlier tick counts again, since the box does not change and its
        // change handler does not run. With no year, or one other than 1 or 2, the act keeps its
        // text.
        if (NumAnnee->text() == QLatin1String("1")) CotaAct->setText(QStringLiteral("TO 75"));
        if (NumAnnee->text() == QLatin1String("2")) CotaAct->setText(QStringLiteral("TO 55"));
    }
}

// ---- Opening ----

void FeuilleOrtho::AfficheEntete(const EnteteDemande& e) {
    // Keeps the header for the print, then fills the identity in three stages: the practitioner
    // and the patient in all cases, the insured person if one is linked, the patient's own details
    // if the insured is someone else.
    EtatDesDemandes.Entete = e;
    NomChirurgien->setText(QStringLiteral("DR  ") + e.PrenomPraticien + QStringLiteral("  ") + e.NomPraticien);
    IdChirurgien->setText(e.NumOrdrePraticien);
    NomPatient->setText(e.Nom);
    PrenomPatient->setText(e.Prenom);
    DateNaissPatient->setText(e.DateNais);
    FeuilleOrthoVerso& v = verso();
    v.ProfPat->setText(e.Profession);
    NumSSAssure->setText(e.NumeroSSAssure);
    // Without a linked insured person the back page gets the profession alone; its other identity
    // boxes are left as they are.
    if (!e.AssureLie) return;
    v.NumSSAssure->setText(e.NumeroSSAssure);
    v.NomPrenomAssure->setText(e.NomAssure + QStringLiteral("  ") + e.PrenomAssure);
    v.AdresseAssure1->setText(e.Adresse1Assure);
    v.AdresseAssure2->setText(e.Adresse2Assure);
    v.AdresseAssure3->setText(e.CodePostalAssure + QStringLiteral("  ") + e.VilleAssure);
    v.DateNaissAssure->setText(e.DateNaisAssure);
    // When the patient is the insured person, the patient's block on the back page stays
    // untouched.
    if (!e.AssureAutre) return;
    // Copied from the front page, so these lines depend on the boxes filled at the top of this
    // method.
    v.NomPat->setText(NomPatient->text());
    v.PrenomPat->setText(PrenomPatient->text());
    v.AdressePatient1->setText(e.Adresse1);
    v.AdressePatient2->setText(e.Adresse2);
    v.AdressePatient3->setText(e.CodePostal + QStringLiteral("  ") + e.Ville);
    v.DateNaissPat->setText(DateNaissPatient->text());
}

void FeuilleOrtho::RemplitEnteteDemande() {
    EtatDemandes& s = EtatDesDemandes;
    // A request being created may be saved. This also clears the refusal that an earlier, locked
    // request may have left in the shared state.
    s.DemandeModifiable = true;
    if (s.PremiereDemandeEntente) {
        DebTraite->setValue(1);
        for (CheckBox* p : {Surveillance, Suite, Contention, Autres}) p->setEnabled(false);
        // Called directly as well, so that the detail boxes are set even if setting the value
        // raised no click.
        PhaseClick(DebTraite);
        // PhaseClick returns before choosing an act for the start of treatment, so the act is
        // written here.
        CotaAct->setText(QStringLiteral("TO 90"));
    } else {
        // A follow-up cannot be a start: DebTraite is closed and the user picks one of the other
        // four. No phase is ticked in advance, since the copy below brings none.
        DebTraite->setEnabled(false);
        for (CheckBox* p : {Surveillance, Suite, Contention, Autres}) p->setEnabled(true);
        CopieDemandePrecedente();
    }
    const QString aujourdhui = services().now().date().toString(QStringLiteral("dd/MM/yyyy"));
    DatePropo->setText(aujourdhui);
    DateDoc->setText(aujourdhui);
    // A new request starts with the estimate marked as given; the pair rule keeps DevisNON
    // unticked.
    DevisOUI->setValue(1);
    // A DbError from this reading, or from the copy above, goes up to onLoad, which reports it and
    // sets charge_ to false.
    AfficheEntete(LitEnteteDemande(common::NumeroOu(s.NumPatientDemande, 0), common::CodePratEnCours()));
}

void FeuilleOrtho::CopieDemandePrecedente() {
    const EtatDemandes& s = EtatDesDemandes;
    // The source is the request just before this one in the same group: number 3 copies from
    // number 2.
    const auto f = LitDemande(common::NumeroOu(s.NumPatientDemande, 0), s.NumGroupeEntente, s.NumDemandeEntente - 1);
    if (!f) return;  // the previous request went meanwhile: the follow-up starts blank
    // What carries over is the start of treatment and the diagnosis. Phase, act, functional
    // factors, plan and comments belong to each request and are not copied.
    poseDate(DateDebTrait, f->DateDebutTraitement());
    AfficheDiagnostic(*f);
}

void FeuilleOrtho::AfficheDiagnostic(const common::clsFeuille& f) {
    const auto& e = f.enregistrement();
    const auto& def = common::clsFeuille::definition();
    // Finds a value by its column name: the position in the definition is also the position in the
    // record. A name that is not found gives an empty text, which the callers below show as an
    // unticked box.
    auto colonne = [&](const char* nom) {
        for (size_t i = 0; i < def.colonnes.size(); ++i)
            if (qstrcmp(def.colonnes[i].nom, nom) == 0) return e.valeur(static_cast<int>(i)).texte;
        return QString();
    };
    // Each box is set in both directions here; anything other than exactly "O" unticks it.
    for (const Case& c : CasesDiagnostic()) coche(this->*c.boite, colonne(c.colonne) == QLatin1String("O"));
    for (const Classe& c : Classes()) {
        const QString v = colonne(c.colonne);
        // The box comes before the side, because its click enables the side box and unticking
        // would empty it. Stored "G" gives a ticked box with "G", "GD" a ticked box with a blank
        // side, and an empty column an unticked box.
        coche(this->*c.boite, !v.isEmpty());
        if (!v.isEmpty()) (this->*c.cote)->setText(v == QLatin1String("GD") ? QString() : v);
    }
    Agnesie->setText(f.Agnesie());
    DentIncl->setText(f.DentInclSurnum());
    Malposition->setText(f.Malposition());
}

bool FeuilleOrtho::ChargeDemande() {
    EtatDemandes& s = EtatDesDemandes;
    // Brings both the values and the state of the row as read. The second part is kept in lue_,
    // from which the save and the deletion can tell that the row was changed elsewhere.
    const auto lue =
        LitDemandeAModifier(common::NumeroOu(s.NumPatientDemande, 0), s.NumGroupeEntente, s.NumDemandeEntente);
    if (!lue) {
        message(QStringLiteral("Cette demande d'entente n'existe plus : elle a peut-être été supprimée sur un autre poste."));
        return false;
    }
    lue_ = lue->lue;
    AfficheEntete(LitEnteteDemande(common::NumeroOu(s.NumPatientDemande, 0), common::CodePratEnCours()));
    const common::clsFeuille& f = lue->feuille;
    // The pair rule does not disturb these two lines. For "HR" the first changes nothing and the
    // second ticks RefNatOppHR, whose click sets RefNatOppR to 0. For an empty column no box
    // changes, so no click comes and both stay unticked.
    coche(RefNatOppR, f.RefNatOpposable() == QLatin1String("R"));
    coche(RefNatOppHR, f.RefNatOpposable() == QLatin1String("HR"));
    poseDate(DatePropo, f.DateProposition());
    poseDate(DateDebTrait, f.DateDebutTraitement());
    CotaAct->setText(f.CotationActes());
    // The boxes are only ticked, not cleared: a column that holds neither letter leaves the pair
    // empty.
    if (f.RemiseDevis() == QLatin1String("O")) DevisOUI->setValue(1);
    if (f.RemiseDevis() == QLatin1String("N")) DevisNON->setValue(1);
    const QString phase = f.TraitOrtho();
    // Tells PhaseClick that the follow-up comes from a stored request, which must be shown even if
    // the group has no semester left. The scope guard ends this state on each way out, including
    // an exception raised by the search for the semester.
    chargement_ = true;
    const auto finChargement = qScopeGuard([this] { chargement_ = false; });
    if (phase == QLatin1String("DEBUT")) {
        DebTraite->setValue(1);
        for (CheckBox* p : {Surveillance, Suite, Contention, Autres}) p->setEnabled(false);
        PhaseClick(DebTraite);
    } else {
        DebTraite->setEnabled(false);
        if (phase == QLatin1String("SURVEILLANCE")) Surveillance->setValue(1);
        if (phase == QLatin1String("SUITE")) {
            // The order matters: the click proposes the next free semester, say "4", and the
            // stored one, say "3", then replaces it. The other way round the proposal would hide
            // the stored number.
            Suite->setValue(1);
            NumSemestre->setText(f.SuiteNumSemestre());
        }
        if (phase == QLatin1String("CONTENTION")) {
            // Ticking first opens the year box; writing the year then runs its change handler,
            // which sets the act for year 1 or 2.
            Contention->setValue(1);
            NumAnnee->setText(f.ContentionNumAnnee());
        }
        if (phase == QLatin1String("AUTRES")) {
            Autres->setValue(1);
            InfoAutres->setText(f.Autres());
        }
    }
    AfficheDiagnostic(f);
    FactFonc->setText(f.FacteursFonctionnels());
    PlanTrait->setText(f.PlanTraitement());
    Commentaire->setText(f.Commentaires());
    poseDate(DateDoc, f.DateDoc());
    FeuilleOrthoVerso& v = verso();
    // A code that matches no entry of the table leaves the situation unticked.
    for (const auto& sit : FeuilleOrthoVerso::Situations())
        if (f.Situation() == QLatin1String(sit.code)) (v.*sit.boite)->setValue(1);
    // The cessation date and the free text are shown just for the situation they belong to, as
    // LitValeurs stores them.
    if (f.Situation() == QLatin1String("SANSEMPLOI")) poseDate(v.DateCessActivite, f.DateCessation());
    if (f.Situation() == QLatin1String("AUTRESCAS")) v.InfoAutreCas->setText(f.AutreSituation());
    // The yes or no of the accident is not read from a column of its own here: a date means yes,
    // an empty column no. LitValeurs keeps to this by writing an empty date when the answer is not
    // yes.
    if (!f.DateAccident().isEmpty()) {
        v.AccidentOUI->setValue(1);
        poseDate(v.DateAccident, f.DateAccident());
    } else {
        v.AccidentNON->setValue(1);
    }
    coche(v.PensionneGuerre, f.PensionneGuerre() == QLatin1String("O"));
    if (f.Pension() == QLatin1String("O")) v.PensionOUI->setValue(1);
    if (f.Pension() == QLatin1String("N")) v.PensionNON->setValue(1);

    // Comes last because the filling above enables boxes through its clicks, which would undo an
    // earlier greying. A locked request still counts as loaded, so the method returns true and the
    // pages can be read and printed. Any value other than "O" locks it.
    s.DemandeModifiable = f.EstModifiable() == QLatin1String("O");
    if (!s.DemandeModifiable) {
        GriseDemandeRecto();
        message(QStringLiteral("Vous ne pouvez pas modifier cette demande."));
    }
    return true;
}

void FeuilleOrtho::GriseDemandeRecto() {
    // Disables the input controls of both pages, despite the name. The buttons are left out: the
    // back page, the print and closing remain available, while saving and deleting test
    // DemandeModifiable themselves.
    std::vector<Control*> c{RefNatOppR, RefNatOppHR, DevisOUI,   DevisNON,   DatePropo, DateDebTrait, CotaAct,
                            DebTraite,  Surveillance, Suite,     Contention, Autres,    NumSemestre,  NumAnnee,
                            InfoAutres, DysDentMax,  DysDentDent, Agnesie,   DentIncl,  Malposition,  OcclDroite,
                            OcclGauche, OcclAnt,     FactFonc,   PlanTrait,  Commentaire, DateDoc};
    // The tables repeat some boxes already listed, such as DysDentMax; disabling one twice has no
    // further effect.
    for (const Case& k : CasesDiagnostic()) c.push_back(this->*k.boite);
    for (const Classe& k : Classes()) {
        c.push_back(this->*k.boite);
        c.push_back(this->*k.cote);
    }
    const FeuilleOrthoVerso& v = verso();
    for (Control* k : std::initializer_list<Control*>{v.ActiviteSalarie, v.ActiviteNonSalarie, v.SansEmploi,
                                                      v.DateCessActivite, v.Pensionne, v.AutreCas, v.InfoAutreCas,
                                                      v.AccidentOUI, v.AccidentNON, v.DateAccident, v.PensionneGuerre,
                                                      v.PensionOUI, v.PensionNON})
        c.push_back(k);
    for (Control* k : c) k->setEnabled(false);
}

// ---- Saving ----

bool FeuilleOrtho::VerifieDatesDemande() {
    // Checks the dates of both pages in the order of the table and stops at the first one that
    // fails, so the user gets a single message at a time. Whether a line applies is settled when
    // the table is built, from the boxes as they stand at the call.
    FeuilleOrthoVerso& v = verso();
    const struct {
        bool aVerifier;
        MaskEdit* date;
        const char* texte;
    } verifications[] = {
        {true, DateDoc, "La date du document n'est pas valide"},
        {true, DatePropo, "La date de la proposition n'est pas valide"},
        // The treatment's start may stay empty; anything typed in it must be a date.
        {!DateDebTrait->clipText().trimmed().isEmpty(), DateDebTrait,
         "La date de début du traitement n'est pas valide"},
        {v.SansEmploi->value() == 1, v.DateCessActivite, "La date de cessation d'activité n'est pas valide"},
        {v.AccidentOUI->value() == 1, v.DateAccident, "La date de l'accident n'est pas valide"},
    };
    for (const auto& k : verifications) {
        // The document's date has a check of its own; the other four share one. The result is
        // worked out for each line but ignored where the date does not apply, such as the
        // accident's date when AccidentOUI is not ticked.
        const bool valide = k.date == DateDoc ? EstDateDocumentDemande(k.date->text()) : EstDateDemande(k.date->text());
        if (!k.aVerifier || valide) continue;
        message(QString::fromUtf8(k.texte));
        // A date of the back page can fail while that page is hidden, so the focus is given only
        // where the box is enabled and its window visible.
        if (k.date->enabled() && k.date->form()->isVisible()) k.date->setFocus();
        return false;
    }
    return true;
}

// The readable form of the phase, handed to the save beside the coded columns, for example "Suite
// -> semestre n°3". It tests the boxes in the same order as LitValeurs, so both describe the same
// phase; with no phase ticked it is empty.
QString FeuilleOrtho::TextePhase() const {
    if (DebTraite->value() == 1) return QStringLiteral("Début");
    if (Surveillance->value() == 1) return QStringLiteral("Surveillance");
    if (Suite->value() == 1) return QStringLiteral("Suite -> semestre n°") + NumSemestre->text().trimmed();
    if (Contention->value() == 1) return QStringLiteral("Contention -> année n°") + NumAnnee->text().trimmed();
    if (Autres->value() == 1) return QStringLiteral("Autres -> ") + InfoAutres->text().trimmed();
    return QString();
}

ValeursDemande FeuilleOrtho::LitValeurs() const {
    // Collects both pages as column and value pairs. Leaving a column out is not the same as
    // giving it an empty text: a pair with neither box ticked, such as RefNatOppR and RefNatOppHR,
    // adds nothing to the list, while an erased text box adds an empty value.
    ValeursDemande v;
    auto ecrit = [&v](const char* colonne, const QString& valeur) { v.emplace_back(QString::fromUtf8(colonne), valeur); };
    if (RefNatOppR->value() == 1)
        ecrit("RefNatOpposable", QStringLiteral("R"));
    else if (RefNatOppHR->value() == 1)
        ecrit("RefNatOpposable", QStringLiteral("HR"));
    ecrit("DateProposition", valeurDate(DatePropo));
    ecrit("DateDebutTraitement", valeurDate(DateDebTrait));
    ecrit("CotationActes", CotaAct->text().trimmed());
    if (DevisOUI->value() == 1)
        ecrit("RemiseDevis", QStringLiteral("O"));
    else if (DevisNON->value() == 1)
        ecrit("RemiseDevis", QStringLiteral("N"));
    // Writes the four phase columns together so that a changed phase leaves no old detail behind.
    // Going from semester 3 to retention year 1 gives "CONTENTION", an empty semester, "1" and an
    // empty free text.
    auto phase = [&](const char* code, const QString& semestre, const QString& annee, const QString& autres) {
        ecrit("TraitOrtho", QString::fromUtf8(code));
        ecrit("SuiteNumSemestre", semestre);
        ecrit("ContentionNumAnnee", annee);
        ecrit("Autres", autres);
    };
    // The start gives its code alone, without the three detail columns. If no phase is ticked,
    // TraitOrtho is not in the list at all.
    if (DebTraite->value() == 1)
        ecrit("TraitOrtho", QStringLiteral("DEBUT"));
    else if (Surveillance->value() == 1)
        phase("SURVEILLANCE", QString(), QString(), QString());
    else if (Suite->value() == 1)
        phase("SUITE", NumSemestre->text().trimmed(), QString(), QString());
    else if (Contention->value() == 1)
        phase("CONTENTION", QString(), NumAnnee->text().trimmed(), QString());
    else if (Autres->value() == 1)
        phase("AUTRES", QString(), QString(), InfoAutres->text().trimmed());
    for (const Case& c : CasesDiagnostic()) ecrit(c.colonne, valeurCase(this->*c.boite));
    // The side is passed as typed; the function brings it to "G", "D" or "GD" and drops it for an
    // unticked class.
    for (const Classe& c : Classes())
        ecrit(c.colonne, CalculeValeurClasse((this->*c.boite)->value() == 1, (this->*c.cote)->text()));
    ecrit("Agnesie", Agnesie->text().trimmed());
    ecrit("DentInclSurnum", DentIncl->text().trimmed());
    ecrit("Malposition", Malposition->text().trimmed());
    ecrit("FacteursFonctionnels", FactFonc->text().trimmed());
    ecrit("PlanTraitement", PlanTrait->text().trimmed());
    ecrit("Commentaires", Commentaire->text().trimmed());
    ecrit("DateDoc", valeurDate(DateDoc));
    const FeuilleOrthoVerso& ve = verso();
    // Takes the first ticked situation and stops. Its two detail columns go with it, empty unless
    // they belong to that situation, so moving from SANSEMPLOI to another one clears the cessation
    // date. With none ticked the three columns are left out.
    for (const auto& s : FeuilleOrthoVerso::Situations()) {
        if ((ve.*s.boite)->value() != 1) continue;
        const QString code = QString::fromUtf8(s.code);
        ecrit("Situation", code);
        ecrit("DateCessation", code == QLatin1String("SANSEMPLOI") ? valeurDate(ve.DateCessActivite) : QString());
        ecrit("AutreSituation", code == QLatin1String("AUTRESCAS") ? ve.InfoAutreCas->text().trimmed() : QString());
        break;
    }
    ecrit("DateAccident", ve.AccidentOUI->value() == 1 ? valeurDate(ve.DateAccident) : QString());
    ecrit("PensionneGuerre", valeurCase(ve.PensionneGuerre));
    // In contrast to RemiseDevis, this column is listed even when neither box is ticked, with an
    // empty value.
    ecrit("Pension", ve.PensionOUI->value() == 1   ? QStringLiteral("O")
                     : ve.PensionNON->value() == 1 ? QStringLiteral("N")
                                                   : QString());
    return v;
}

std::optional<QString> FeuilleOrtho::Enregistre() {
    // Returns the text of success, or nothing when the request was not saved. Callers need no
    // message of their own in the second case: each refusal has been told here, apart from the
    // locked request, which stays silent.
    EtatDemandes& s = EtatDesDemandes;
    // A request that may no longer be changed: silent, its greyed dates are not checked either.
    if (!s.NouvelleDemandeEntente && !s.DemandeModifiable) return std::nullopt;
    if (!VerifieDatesDemande()) return std::nullopt;
    // Copied because the shared flag is cleared after a successful save, while the closing text
    // must still tell creation from modification.
    const bool nouvelle = s.NouvelleDemandeEntente;
    DemandeAEnregistrer d;
    // The patient comes from the shared state set at the opening, not from the session, so a
    // change of current patient in the main window does not redirect the save.
    d.numPatient = s.NumPatientDemande;
    d.codePraticien = common::CodePratEnCours();
    d.groupe = s.NumGroupeEntente;
    d.numero = s.NumDemandeEntente;
    d.nouvelle = nouvelle;
    d.commentaire = s.NumCommentaireDemande;
    // The row as last read or written by this window, against which a change made elsewhere can be
    // detected.
    d.lue = lue_;
    d.valeurs = LitValeurs();
    d.phase = TextePhase();
    d.dateDocument = DateDoc->text().trimmed();
    d.nomPatient = NomPatient->text() + QLatin1Char(' ') + PrenomPatient->text();
    d.maintenant = services().now();
    DemandeEnregistree r;
    try {
        r = EnregistreDemande(d);
    } catch (const DbError& e) {
        // When this call returns true the method ends without adding the general error message.
        if (common::SignaleSiPatientDisparu(e)) return std::nullopt;
        message(QStringLiteral("La demande d'entente n'a pas été enregistrée : ") + e.description());
        return std::nullopt;
    } catch (const common::BaseOccupee& e) {
        // This exception carries its own text for the user. As after the other failures, the
        // shared state is unchanged and the save can be tried again.
        message(e.texte);
        return std::nullopt;
    }
    if (r.issue == IssueEnregistrement::Absente) {
        message(QStringLiteral("Cette demande d'entente n'existe plus : elle a été supprimée sur un autre poste. "
                               "Rien n'a été enregistré."));
        return std::nullopt;
    }
    if (r.issue == IssueEnregistrement::ModifieeAilleurs) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("Cette demande d'entente a été modifiée"));
        // Both pages close and open again on the row as now stored.
        rechargeDemande = true;
        // The back page is hidden only if it is loaded, so it is not fetched just for this. Hiding
        // rather than unloading keeps this window and its flag in existence.
        if (forms().isLoaded<FeuilleOrthoVerso>()) verso().hide();
        hide();
        return std::nullopt;
    }
    if (r.issue == IssueEnregistrement::NonModifiable) {
        // Remembered so that later attempts to save a stored request end silently at the top of
        // this method, and printing goes ahead without saving.
        s.DemandeModifiable = false;
        message(QStringLiteral("Vous ne pouvez pas modifier cette demande."));
        return std::nullopt;
    }
    // The window now stands for the stored row: its number and comment key are those returned by
    // the save. With the new flag cleared, a second click on Enregistrer modifies this row instead
    // of creating another, and the refreshed lue_ keeps the window's own save from looking like
    // someone else's change.
    s.NumDemandeEntente = r.numero;
    s.NumCommentaireDemande = r.commentaire;
    s.NouvelleDemandeEntente = false;
    lue_ = r.lue;
    return nouvelle ? QStringLiteral("Demande d'entente créée avec succès.")
                    : QStringLiteral("Demande d'entente modifiée avec succès.");
}

void FeuilleOrtho::btn_enregistrer_Click() {
    const auto m = Enregistre();
    if (!m) return;
    // Answering no leaves the request open, and it can be changed and saved again from there.
    if (services().msgBox(*m + QLatin1Char('\n') + QStringLiteral("Voulez-vous fermer cette fenêtre ?"), vbYesNo,
                          TitreMessage) == vbYes)
        unload();
}

// Saved first when it may be, told, then printed; the windows close on request once printed.
void FeuilleOrtho::btn_Imprimer_Click() {
    const EtatDemandes& s = EtatDesDemandes;
    // The request's patient as stored at the click: one deleted on another workstation is refused,
    // nothing saved nor printed.
    if (!common::PatientPresentOuMessage(s.NumPatientDemande)) return;
    QString m = QStringLiteral("Impression lancée...");
    // A request that may be changed is saved first, so the paper matches the stored row; if that
    // save is refused nothing is printed. A locked one skips this step and is printed as shown.
    if (s.NouvelleDemandeEntente || s.DemandeModifiable) {
        const auto enregistree = Enregistre();
        if (!enregistree) return;
        m = *enregistree + QLatin1Char(' ') + m;
    }
    message(m);
    // The header is the one kept by AfficheEntete and the rest is taken from this window. If the
    // print returns false, the closing question is not asked.
    if (!ImprimeDemandeRecto(EtatDesDemandes.Entete, LitPageDemande(*this))) return;
    if (services().msgBox(QStringLiteral("Voulez-vous fermer cette fenêtre ?"), vbYesNo, TitreMessage) == vbYes) unload();
}

// The back page goes with the front page on each way of closing. AfficheEntete leaves some of its
// boxes untouched, so a page kept loaded could show the previous patient's details in the next
// request.
void FeuilleOrtho::onUnload(int&) { forms().unload<FeuilleOrthoVerso>(); }

void FeuilleOrtho::btn_verso_Click() {
    // The flag comes before hide so that it is set when control leaves the window. Nothing is
    // unloaded, so the values typed on this page are still there on return.
    versoDemande = true;
    hide();
}

void FeuilleOrtho::Supprime() {
    EtatDemandes& s = EtatDesDemandes;
    // A request without a row has nothing to delete, so the click does nothing and says nothing.
    if (s.NouvelleDemandeEntente) return;
    if (!s.DemandeModifiable) {
        message(QStringLiteral("Vous ne pouvez pas effacer cette demande d'entente."));
        return;
    }
    if (services().msgBox(QStringLiteral("Voulez-vous vraiment supprimer cette demande?"), vbYesNo, TitreMessage) != vbYes)
        return;
    // Each way out of this block other than a completed deletion returns with the window still
    // open and its values kept. That includes a deletion that gives false, for which no message is
    // added here.
    try {
        // The request as this window shows it: one saved elsewhere since is not deleted unseen.
        if (!common::SupprimeDemandeEntente(common::LitDemandeEntenteASupprimer(
                common::NumeroPatientPourEcrire(s.NumPatientDemande), s.NumGroupeEntente, s.NumDemandeEntente,
                s.NumCommentaireDemande, &lue_)))
            return;
    } catch (const DbError& e) {
        if (common::SignaleSiPatientDisparu(e)) return;
        message(QStringLiteral("La demande d'entente n'a pas été supprimée : ") + e.description());
        return;
    } catch (const common::BaseOccupee& e) {
        message(e.texte);
        return;
    } catch (const common::PatientDisparu& d) {
        common::SignalePatientDisparu(d.numero);
        return;
    }
    // Closes without asking, since the window would otherwise show a request that no longer has a
    // row.
    unload();
}

}  // namespace ortho
