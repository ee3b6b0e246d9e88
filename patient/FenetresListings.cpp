/*
 * Runs the window that replaces mistyped values across patient records, and the listings of
 * created or viewed patients, birthdays and a day's appointments. A listing reads its rows, passes
 * them to RemplitGrilleListing, and on a double click takes the patient number from a fixed column
 * and has it checked against TabPat. The created and viewed listings then open the patient record,
 * while the other two make the patient current in the main window. Cell order, headings, widths
 * and the column read by the double click have to stay in step.
 */
#include "patient/FenetresListings.h"

#include "common/documents/ListeTableau.h"
#include "common/documents/ModeleEnTete.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/regles/CodePraticien.h"
#include "common/textes/GrilleMarquee.h"
#include "patient/Ident_Pat.h"
#include "patient/Patient.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QLocale>

namespace patient {

using common::EtatChemins;
using platform::db::DbError;
using platform::ui::ComboBox;
using platform::ui::Control;
using platform::ui::HourglassGuard;
using platform::ui::services;

namespace {
// The patient of the listing's current row, read from `colonne`, which the double click selects;
// nothing for the header row or a row past the last.
std::optional<common::NumeroPatient> patientDeLaLigne(platform::ui::FlexGrid& listing, int colonne) {
    const int r = listing.row();
    if (r < 1 || r >= listing.rows()) return std::nullopt;
    listing.setCol(colonne);
    return common::LitNumeroPatient(listing, r, colonne);
}

// The refusal shared by the listings. It is shown before anything is changed or closed, so the
// user can still pick another row.
void messageAbsent() {
    services().msgBox(QStringLiteral("Le numéro de patient n'existe pas.\nIl est impossible de basculer sur son "
                                     "historique..."),
                      platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Action impossible"));
}

// Makes the patient current in the main window and shows his history as it was shown (last lines or
// complete); false, and nothing done, for a number without a TabPat row.
bool RendCourant(common::NumeroPatient numero) {
    // A database error here passes to the double click that called, which reports it and leaves
    // its listing open.
    if (!PatientExiste(numero)) {
        messageAbsent();
        return false;
    }
    // Without a main window there is nothing to switch, yet the result is still true and the
    // calling listing closes.
    if (common::FenetrePrincipale) common::FenetrePrincipale->ChangePatientEnCours(numero);
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// CorrectionErreur

CorrectionErreur::CorrectionErreur()
    : Form(QStringLiteral("CorrectionErreur"), QStringLiteral("Correction des erreurs de saisie de la fiche Patient"),
           7200, 5400) {
    // Each entry gives the control, its name, its caption, then left, top, width and height. The
    // upper four boxes hold the stored values to be replaced, the lower four the new ones.
    build({
        {lblTitre, "lblTitre", QStringLiteral("Titre :"), 240, 360, 1300, 255},
        {Titre, "Titre", QString(), 1560, 320, 1500, 315},
        {lblCP, "lblCP", QStringLiteral("Code Postal :"), 240, 780, 1300, 255},
        {CodePostal, "CodePostal", QString(), 1560, 740, 1500, 315},
        {lblVille, "lblVille", QStringLiteral("Ville :"), 240, 1200, 1300, 255},
        {Ville, "Ville", QString(), 1560, 1160, 3000, 315},
        {lblCam, "lblCam", QStringLiteral("CAM :"), 240, 1620, 1300, 255},
        {ListeCaMut, "ListeCaMut", QString(), 1560, 1580, 3000, 315},
        {lblRemplacer, "lblRemplacer", QStringLiteral("REMPLACER CES VALEURS PAR :"), 240, 2160, 4000, 255},
        {lblTitreNew, "lblTitreNew", QStringLiteral("Titre :"), 240, 2580, 1300, 255},
        {TitreNew, "TitreNew", QString(), 1560, 2540, 1500, 315},
        {lblCPNew, "lblCPNew", QStringLiteral("Code Postal :"), 240, 3000, 1300, 255},
        {CodePostalNew, "CodePostalNew", QString(), 1560, 2960, 1500, 315},
        {lblVilleNew, "lblVilleNew", QStringLiteral("Ville :"), 240, 3420, 1300, 255},
        {VilleNew, "VilleNew", QString(), 1560, 3380, 3000, 315},
        {lblCamNew, "lblCamNew", QStringLiteral("CAM :"), 240, 3840, 1300, 255},
        {CAMNew, "CAMNew", QString(), 1560, 3800, 3000, 315},
        {btn_go, "btn_go", QStringLiteral("Appliquer"), 5100, 3600, 1500, 495},
        {btn_annul, "btn_annul", QStringLiteral("Fermer"), 5100, 4260, 1500, 495},
    });
    setBackColor(0x00FFC0C0);
    for (platform::ui::Label* l :
         {lblTitre, lblCP, lblVille, lblCam, lblRemplacer, lblTitreNew, lblCPNew, lblVilleNew, lblCamNew}) {
        l->setFontBold(true);
        l->setForeColor(0x00800000);
        l->setBackStyle(0);
    }
    for (ComboBox* c : {Titre, CodePostal, Ville, ListeCaMut}) c->setStyle(2);
    TitreNew->setMaxLength(4);
    CodePostalNew->setMaxLength(5);
    VilleNew->setMaxLength(25);
    CAMNew->setMaxLength(20);
    for (platform::ui::TextBox* t : {TitreNew, CodePostalNew, VilleNew, CAMNew}) t->setAlignment(platform::ui::vbCenter);
    connect(btn_go, &Control::click, this, [this] { btn_go_Click(); });
    connect(btn_annul, &Control::click, this, [this] { unload(); });
}

void CorrectionErreur::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\erreur.jpg"));
    remplitChoix();
}

// Fills the four boxes of stored values, on loading and again after a correction has been applied,
// so that the choice follows what the records then hold.
void CorrectionErreur::remplitChoix() {
    common::ExecuteSansArret([this] {
        // The values are all read before the first box is cleared, so an error while reading
        // leaves the earlier lists in place.
        const ChoixCorrection c = LitChoixCorrection();
        // The list is taken by value because it is sorted here while c is const.
        auto remplit = [](ComboBox* b, QStringList v) {
            b->clear();
            v.sort(Qt::CaseInsensitive);
            for (const QString& s : v) b->addItem(s);
        };
        remplit(Titre, c.titres);
        remplit(CodePostal, c.codesPostaux);
        remplit(Ville, c.villes);
        remplit(ListeCaMut, c.cams);
    });
}

// Gathers the chosen replacements, counts the records they touch, asks for confirmation and only
// then writes. Answering no leaves the choices and the typed texts as they are.
void CorrectionErreur::btn_go_Click() {
    std::vector<Correction> corrections;
    const struct {
        ComboBox* choix;
        platform::ui::TextBox* nouvelle;
        const char* champ;
    } paires[] = {{Titre, TitreNew, "Titre"},
                  {CodePostal, CodePostalNew, "CodePostal"},
                  {Ville, VilleNew, "Ville"},
                  {ListeCaMut, CAMNew, "Cam"}};
    // A pair takes part only when a stored value is chosen. The new text is not tested: choosing a
    // town and leaving VilleNew empty passes on a correction whose new value is empty.
    for (const auto& p : paires)
        if (p.choix->listIndex() >= 0 && !p.choix->text().isEmpty())
            corrections.push_back({QString::fromUtf8(p.champ), p.choix->text(), p.nouvelle->text()});
    try {
        if (!corrections.empty()) {
            // The count comes first because the question quotes it. With a count of 0 there is
            // neither question nor write, and the boxes are simply cleared and refilled below.
            const long long n = CompteCorrections(corrections);
            if (n > 0) {
                const QString q = n == 1 ? QStringLiteral("1 fiche patient va être modifiée, voulez-vous continuer ?")
                                         : QStringLiteral("%1 fiches patient vont être modifiées, voulez-vous "
                                                          "continuer ?")
                                               .arg(n);
                if (services().msgBox(q, platform::ui::vbYesNo | platform::ui::vbQuestion,
                                      QStringLiteral("Correction des erreurs de saisie")) != platform::ui::vbYes)
                    return;
                // Created after the answer, so the question is not shown under an hourglass, and
                // destroyed at the end of this block or when the write throws.
                HourglassGuard sablier;
                EnregistreCorrections(corrections);
            }
        }
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        services().msgBox(QStringLiteral("Aucune fiche patient n'a été modifiée : ") + e.description(),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Erreur"));
        return;  // what was typed stays, to try again
    }
    // Also reached when nothing was chosen or no record matched, so a click on Appliquer then
    // empties the typed texts too.
    for (platform::ui::TextBox* t : {TitreNew, CodePostalNew, VilleNew, CAMNew}) t->setText(QString());
    remplitChoix();
}

void CorrectionErreur::onUnload(int&) {
    // The patient record's lists offer the stored values again; its boxes keep the patient they show.
    Ident_Pat& f = platform::ui::form<Ident_Pat>();
    // The four texts are copied before RemplitListes refills the boxes, and written back after it.
    // Reading them later would give whatever the refill left there.
    const QString titre = f.Titre->text(), cp = f.CodePostal->text(), ville = f.Ville->text(),
                  cam = f.ListeCaMut->text();
    common::ExecuteSansArret([&] { f.RemplitListes(); });
    f.Titre->setText(titre);
    f.CodePostal->setText(cp);
    f.Ville->setText(ville);
    f.ListeCaMut->setText(cam);
}

// ---------------------------------------------------------------------------------------------
// The logs

namespace {
// The bars separate the columns, and ^ or < before a heading centres or left-aligns its column.
// Counting from 0, N°Pat is column 2, the one ListingPatient_DblClick reads, so a heading inserted
// before it shifts that number.
const QString kFormatJournal = QStringLiteral(
    "^Date Créa. |DateInv|^N°Pat |<Nom |<Prénom |^Téléphone |<Adresse1 |<Adresse2|^CodePostal|^Ville|^Dâte "
    "Nais.|^Der Visite|^Montant Histo|<NumCréation");
}

// One class serves both logs. The flag visualisees selects the texts and the colour here, the
// source of the rows in onLoad and the widths in affiche.
ListingJournalPatients::ListingJournalPatients(const QString& nom, const QString& titre, bool visualisees)
    : Form(nom, titre, 11880, 8010), visualisees_(visualisees) {
    build({
        {Label1, "Label1",
         visualisees ? QStringLiteral("Le Patient qui est premier de la liste est le dernier patient visualisé !")
                     : QStringLiteral("Le Patient qui est premier de la liste est le dernier patient crée !"),
         240, 120, 11000, 255},
        {Label2, "Label2",
         QStringLiteral("Double-cliquez sur la ligne de votre choix pour accéder à la fiche du Patient."), 240, 420,
         11000, 255},
        {Label3, "Label3", QStringLiteral("Mois :"), 240, 800, 700, 255},
        {DateMois, "DateMois", QString(), 960, 760, 1000, 315},
        {Label4, "Label4", QStringLiteral("Année :"), 2200, 800, 800, 255},
        {Année, "Année", QString(), 3000, 760, 700, 315},
        {Command1, "Command1", QStringLiteral("Lancer la recherche"), 4000, 740, 2000, 375},
        {ListingPatient, "ListingPatient", QString(), 240, 1200, 11300, 5400},
        {btn_sortie, "btn_sortie", QStringLiteral("Quitter"), 5400, 6780, 1095, 735},
    });
    setBackColor(visualisees ? 0x00C0FFC0 : 0x00C0FFFF);
    DateMois->setMask(QStringLiteral("##/####"));
    Année->setMask(QStringLiteral("####"));
    // The month and year search applies to created patients only, so its controls are hidden in
    // the log of viewed records.
    for (Control* c : std::initializer_list<Control*>{Label3, Label4, DateMois, Année, Command1})
        c->setVisible(!visualisees);
    connect(Command1, &Control::click, this, [this] { Command1_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(ListingPatient, &Control::dblClick, this, [this] { ListingPatient_DblClick(); });
    connect(Année, &platform::ui::MaskEdit::change, this, [this] {
        // Month and year exclude each other. Typing 2 makes the year "2___", which blanks the
        // month. That change runs the month's own handler, which finds the blank mask and stops,
        // so the two handlers do not call each other endlessly.
        if (Année->text() != QStringLiteral("____")) DateMois->setText(QStringLiteral("__/____"));
    });
    connect(DateMois, &platform::ui::MaskEdit::change, this, [this] {
        // The same rule the other way round. The comparison with the blank mask is what lets the
        // year handler clear this box without losing the year being typed.
        if (DateMois->text() != QStringLiteral("__/____")) Année->setText(QStringLiteral("____"));
    });
}

ListingPatientCrees::ListingPatientCrees()
    : ListingJournalPatients(QStringLiteral("ListingPatientCréés"), QStringLiteral("Listing des 100 derniers patients créés"),
                             false) {}

ListingFichesPatientsVisualisees::ListingFichesPatientsVisualisees()
    : ListingJournalPatients(QStringLiteral("ListingFichesPatientsVisualisees"),
                             QStringLiteral("Listing des 100 dernières fiches Patient visualisées"), true) {}

void ListingJournalPatients::affiche(const std::vector<LigneJournal>& lignes) {
    // One width for each of the 14 headings in kFormatJournal. DateInv and NumCréation get 0,
    // which keeps them in the grid without showing them.
    std::vector<int> largeurs{1000, 0, 700, 2000, 1500, 1200, 1500, 1500, 1000, 1500, 1000, 1000, 1500, 0};
    // The rows of created patients go with two more widths than there are headings, 16 against 14.
    if (!visualisees_) largeurs.insert(largeurs.end(), {-1, -1});
    common::RemplitGrilleListing(*ListingPatient, kFormatJournal, largeurs, lignes);
}

void ListingJournalPatients::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv.jpg"));
    common::ExecuteSansArret([this] {
        if (visualisees_) {
            // Runs before the log is read, so the listing shows the log as this call leaves it.
            LimiteFichesVisualisees();
            affiche(LitFichesVisualisees());
        } else {
            affiche(LitDerniersCrees());
        }
    });
}

void ListingJournalPatients::Command1_Click() {
    // The year counts once its last place is filled: "2024" does, "202_" does not.
    const bool annee = !Année->text().endsWith(QLatin1Char('_'));
    // The month box has no day, so the first is put in front: "03/2024" becomes 01/03/2024, while
    // "13/2024" or a blank mask gives an invalid date.
    const QDate mois = QDate::fromString(QStringLiteral("01/") + DateMois->text(), QStringLiteral("dd/MM/yyyy"));
    if (!annee && !mois.isValid()) {
        services().msgBox(QStringLiteral("Vous devez sélectionner un mois ou une année valide"), platform::ui::vbOKOnly,
                          QStringLiteral("Erreur"));
        DateMois->setText(QStringLiteral("__/____"));
        Année->setText(QStringLiteral("____"));
        DateMois->setFocus();
        return;
    }
    QString de, a, titre;
    // The month is used only when no year is filled in; otherwise the whole year is searched.
    if (mois.isValid() && !annee) {
        const QString ym = mois.toString(QStringLiteral("yyyyMM"));
        de = ym + QStringLiteral("01");
        // Day 31 closes the range whatever the month. For February 2024 the bounds are 20240201
        // and 20240231, which hold every day of that month when compared as text or as numbers,
        // but the upper one could not be parsed as a date.
        a = ym + QStringLiteral("31");
        titre = QStringLiteral("Listing des Patients créés au cours du mois de ") +
                QLocale(QLocale::French, QLocale::France).toString(mois, QStringLiteral("MMMM yyyy"));
    } else {
        de = Année->text() + QStringLiteral("0101");
        a = Année->text() + QStringLiteral("1231");
        titre = QStringLiteral("Listing des Patients créés au cours de l'année ") + Année->text();
    }
    HourglassGuard sablier;
    try {
        affiche(LitCreesEntre(de, a));
        // Set after the rows have been read and shown, so a failed search keeps the former caption
        // together with the former rows.
        setCaption(titre);
    } catch (const DbError& e) {
        // The hourglass guard was created outside the try and is still alive here, so the pointer
        // is put back by hand before the message appears.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
    }
    DateMois->setFocus();
}

void ListingJournalPatients::ListingPatient_DblClick() {
    const auto numero = patientDeLaLigne(*ListingPatient, 2);
    if (!numero) return;
    try {
        // The log can still list a patient whose TabPat row is gone, so the number is checked
        // before the record window is touched.
        if (!PatientExiste(*numero)) {
            messageAbsent();
            return;  // the listing stays open
        }
        Ident_Pat& fiche = platform::ui::form<Ident_Pat>();
        // The lists are filled before the patient is shown. Refilling afterwards would call for
        // saving and restoring the texts, as CorrectionErreur::onUnload does.
        fiche.RemplitListes();
        // When the record cannot be shown, the listing stays open and no view is logged.
        if (!fiche.AfficheDonneesPatient(numero)) return;
        AjoutePatientVisualise(*numero, services().now().date());
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
        return;
    }
    // The listing closes first because the modal record holds control until it is closed. Nothing
    // of this window is used after this call.
    unload();
    platform::ui::form<Ident_Pat>().show(platform::ui::vbModal);
}

// ---------------------------------------------------------------------------------------------
// ListingPatientsAnniv

ListingPatientsAnniv::ListingPatientsAnniv()
    : Form(QStringLiteral("ListingPatientsAnniv"), QStringLiteral("Liste des Anniversaires du Jour"), 11880, 8010) {
    build({
        {Label2, "Label2",
         QStringLiteral("Double-cliquez sur la ligne de votre choix pour accéder à l'historique du Patient."), 240,
         360, 11000, 255},
        {ListingPatient, "ListingPatient", QString(), 240, 840, 11300, 5600},
        {btn_sortie, "btn_sortie", QStringLiteral("Quitter"), 5400, 6720, 1095, 735},
    });
    setBackColor(0x00FFFFC0);
    Label2->setFontBold(true);
    Label2->setForeColor(0x00800000);
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(ListingPatient, &Control::dblClick, this, [this] { ListingPatient_DblClick(); });
}

void ListingPatientsAnniv::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv.jpg"));
    HourglassGuard sablier;
    std::vector<QStringList> cellules;
    // The rows are gathered in a vector declared outside the call, so the grid gets its headings
    // even on a day without birthdays. The patient number goes first because the double click
    // reads column 0.
    common::ExecuteSansArret([&] {
        for (const LigneListing& l : LitAnniversaires(services().now().date()))
            cellules.push_back(
                {l.cptid, l.nom, l.prenom, l.telephone, l.numeroSS, l.adresse, l.codePostal, l.ville, l.dateDerLg});
    });
    common::RemplitGrilleListing(
        *ListingPatient,
        QStringLiteral("^N°Pat |<Nom |<Prénom |^Téléphone |^NumeroSS |<Adresse |^CodePostal|<Ville|^Der Visite"),
        {800, 1500, 2000, 1500, 1500, 2000, 900, 1500, 1500}, cellules);
}

void ListingPatientsAnniv::ListingPatient_DblClick() {
    const auto numero = patientDeLaLigne(*ListingPatient, 0);
    if (!numero) return;
    try {
        // RendCourant has already told the user when it returns false, so nothing is added here.
        // The window closes only once the patient has been made current.
        if (!RendCourant(*numero)) return;
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
        return;
    }
    unload();
}

// ---------------------------------------------------------------------------------------------
// ListingPatientsRDV

ListingPatientsRDV::ListingPatientsRDV()
    : Form(QStringLiteral("ListingPatientsRDV"), QStringLiteral("Liste des Patients du jour du Carnet de RDV"), 11880,
           8010) {
    build({
        {Label1, "Label1", QStringLiteral("Jour à Imprimer"), 4800, 240, 1800, 255},
        {Moins, "Moins", QStringLiteral("-"), 4560, 560, 255, 255},
        {DateJour, "DateJour", QString(), 4860, 540, 1200, 285},
        {Plus, "Plus", QStringLiteral("+"), 6120, 560, 255, 255},
        {Label2, "Label2",
         QStringLiteral("Double-cliquez sur la ligne de votre choix pour accéder à l'historique du Patient."), 240, 960,
         11000, 255},
        {ListingPatient, "ListingPatient", QString(), 240, 1320, 11300, 5200},
        {btn_Imprimer, "btn_Imprimer", QStringLiteral("Imprimer"), 3960, 6720, 1095, 975},
        {btn_sortie, "btn_sortie", QStringLiteral("Quitter"), 6600, 6720, 1095, 975},
    });
    setBackColor(0x00FFFFC0);
    Label1->setAlignment(platform::ui::vbCenter);
    Label2->setFontBold(true);
    Label2->setForeColor(0x00800000);
    DateJour->setMask(QStringLiteral("##/##/####"));
    connect(DateJour, &platform::ui::MaskEdit::change, this, [this] { DateJour_Change(); });
    connect(Moins, &Control::click, this, [this] { Moins_Click(); });
    connect(Plus, &Control::click, this, [this] { Plus_Click(); });
    connect(btn_Imprimer, &Control::click, this, [this] { btn_Imprimer_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(ListingPatient, &Control::dblClick, this, [this] { ListingPatient_DblClick(); });
}

void ListingPatientsRDV::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_rdv new.jpg"));
    // Writing today's date into the box triggers DateJour_Change, which loads the first list; no
    // separate read is needed here.
    DateJour->setText(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
}

// Runs at each change of the box, so while a date is being typed most calls end at the validity
// test. The list is read again only once the text forms a real day.
void ListingPatientsRDV::DateJour_Change() {
    const QDate jour = QDate::fromString(DateJour->text(), QStringLiteral("dd/MM/yyyy"));
    if (!jour.isValid()) return;  // the day loaded before stays
    // Without a readable practitioner code, 0 is passed to the query in its place.
    const auto praticien = common::LitCodePraticien(common::session().codePraticien);
    HourglassGuard sablier;
    try {
        // Both members are set only after a successful read, the rows first and then their day.
        // After an error they keep the previous pair, so what is printed always has the date its
        // rows belong to.
        lignes_ = LitRendezVousDuJour(jour, praticien ? praticien->valeur() : 0);
        jour_ = jour;
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
        return;
    }
    std::vector<QStringList> cellules;
    // The patient number is the first cell and its column has width 0: the user does not see it,
    // but the double click reads it from there.
    for (const LigneRDVJour& l : lignes_)
        cellules.push_back({l.numPatient, l.debut, l.fin, l.commentaire, l.nom, l.prenom, l.numeroSS});
    common::RemplitGrilleListing(*ListingPatient,
                                 QStringLiteral("^Num Patient |^Date D.|^Date F.|<Commentaire|<Nom|<Prénom|^Numero SS"),
                                 {0, 1000, 1000, 2500, 2000, 2000, 2200}, cellules);
}

void ListingPatientsRDV::decale(int jours) {
    const QDate jour = QDate::fromString(DateJour->text(), QStringLiteral("dd/MM/yyyy"));
    if (!jour.isValid()) return;  // no day to move from
    // The new text triggers DateJour_Change, which loads that day. Calendar arithmetic handles the
    // ends of months and years: 31/12/2024 moved by 1 gives 01/01/2025.
    DateJour->setText(jour.addDays(jours).toString(QStringLiteral("dd/MM/yyyy")));
}

// Prints the rows and day last loaded, not the text in the date box. With a half-typed date in the
// box, the document still shows the last day that was read.
void ListingPatientsRDV::btn_Imprimer_Click() {
    common::ListeTableau liste;
    liste.modele = EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ListingPatientsRDV.doc");
    liste.signetDebut = QStringLiteral("SignetDeb");
    // The patient number is left out of the printed row. The end time, comment, first name and
    // social security number are trimmed and then cut to 27 characters.
    for (const LigneRDVJour& l : lignes_)
        liste.lignes.push_back({l.debut.trimmed(), l.fin.trimmed().left(27), l.commentaire.trimmed().left(27),
                                l.nom.trimmed(), l.prenom.trimmed().left(27), l.numeroSS.trimmed().left(27)});
    // The day is invalid until a list has been read successfully, and the LeJour bookmark is then
    // not supplied. Otherwise it is written out in French, as in "lundi 04 mars 2024".
    if (jour_.isValid())
        liste.signets = {{QStringLiteral("LeJour"),
                          QLocale(QLocale::French, QLocale::France).toString(jour_, QStringLiteral("dddd dd MMMM yyyy"))}};
    liste.prefixe = QStringLiteral("ImpPatientsRDV");
    HourglassGuard sablier;
    try {
        common::ImprimeListeTableau(liste);
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
    }
}

void ListingPatientsRDV::ListingPatient_DblClick() {
    const auto numero = patientDeLaLigne(*ListingPatient, 0);
    // An appointment may carry the number 0, which stands for no patient here. Unlike the other
    // listings, a double click outside the data rows also brings up the message instead of being
    // ignored.
    if (!numero || numero->valeur() == 0) {
        messageAbsent();
        return;
    }
    try {
        // RendCourant makes the same check, but only after RetientPatient. Testing here keeps a
        // number without a TabPat row from being handed to the main window.
        if (!PatientExiste(*numero)) {
            messageAbsent();
            return;
        }
        if (common::FenetrePrincipale) common::FenetrePrincipale->RetientPatient(*numero);
        if (!RendCourant(*numero)) return;
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
        return;
    }
    unload();
}

}  // namespace patient
