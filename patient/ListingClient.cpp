/*
 * Runs the patient listing window: it gathers criteria from the controls, has the matching
 * patients read, and shows them in a grid from which a list or letters can be produced. There are
 * two searches, one by patient criteria and one by acts, and both end in affiche, which replaces
 * lignes_ and redraws the grid from it. Printing reads lignes_ and the letters go from marked grid
 * rows back to lignes_, so the grid and lignes_ must change together and keep the same order.
 * Dates pass through litDate, which separates an untouched box from a wrong one.
 */
#include "patient/ListingClient.h"

#include "common/documents/LettresEnTete.h"
#include "common/documents/ListeTableau.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/regles/CodePraticien.h"
#include "common/textes/Dates.h"
#include "common/textes/GrilleMarquee.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QDate>

namespace patient {

using common::EtatChemins;
using platform::db::DbError;
using platform::ui::CheckBox;
using platform::ui::ComboBox;
using platform::ui::Control;
using platform::ui::HourglassGuard;
using platform::ui::MaskEdit;
using platform::ui::services;

namespace {
// Headings of the grid, columns separated by "|", with "^" for centred and "<" for left-aligned.
// The two versions differ only in the alignment of the birth date and town and in the caption of
// the postal code.
const QString kFormatCriteres = QStringLiteral(
    "^N°Pat |<Nom |<Prénom |^Téléphone |^Portable|^N° SS |^Né le |<Adresse |^Code P.|^Ville|^Der Visite");
const QString kFormatOuverture = QStringLiteral(
    "^N°Pat |<Nom |<Prénom |^Téléphone |^Portable|^N° SS |<Né le |<Adresse |^CodePostal|<Ville|^Der Visite");
// One width per column: these eleven values, the eleven headings above and the eleven cells of
// cellulesListing go by position, so a column added to one must be added to all.
const std::vector<int> kLargeursListing{800, 1500, 2000, 1500, 1500, 1500, 1500, 2000, 800, 1500, 1500};
// What a date box shows when nothing is typed in its ##/##/#### mask. litDate compares with this
// exact text and the clearing of the criteria writes it back.
const QString kVide = QStringLiteral("__/__/____");

QStringList cellulesListing(const LigneListing& l) {
    return {l.cptid, l.nom, l.prenom, l.telephone, l.portable, l.numeroSS, l.dateNais, l.adresse, l.codePostal,
            l.ville, l.dateDerLg};
}

// A date box read: nothing when untouched, the sortable day when valid, an error otherwise.
struct DateLue {
    bool vide = true;
    // Empty in two cases, untouched and invalid; only vide tells them apart, so a caller that
    // accepts an empty box must test both.
    std::optional<QString> inverse;
};
// "05/03/2024" gives 20240305, whose text order is the date order. "31/02/2024" and a half-filled
// mask aren't valid dates and give an error, not an empty box.
DateLue litDate(const MaskEdit* m) {
    if (m->text() == kVide) return {};
    const QDate d = QDate::fromString(m->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return {false, std::nullopt};
    return {false, d.toString(QStringLiteral("yyyyMMdd"))};
}

// Works on its own copy of the values, so sorting leaves the caller's list as it was. The empty
// entry, when asked for, goes in after the sort and before the values, and lets the user choose no
// criterion.
void remplitTrie(ComboBox* c, QStringList valeurs, bool videEnTete) {
    c->clear();
    valeurs.sort(Qt::CaseInsensitive);
    if (videEnTete) c->addItem(QString());
    for (const QString& v : valeurs) c->addItem(v);
}
}  // namespace

ListingClient::ListingClient() : Form(QStringLiteral("ListingClient"), QStringLiteral("Listing des Patients"), 11925, 7800) {
    // Each line gives the control, its name, its caption, then left, top, width and height in the
    // units of the form's own size. The grid, for instance, ends at 1080 + 9495 = 10575, the same
    // right edge as NbrPat at 9960 + 615.
    build({
        {FactImpayé, "FactImpayé", QString(), 1080, 360, 9495, 2415},
        {lblNbr, "lblNbr", QStringLiteral("Nombre de Patients répondant aux critères :"), 6200, 2900, 3700, 255},
        {NbrPat, "NbrPat", QString(), 9960, 2880, 615, 285},
        {lblCritere, "lblCritere", QStringLiteral("Critère de sélection :"), 240, 3240, 2200, 255},
        {lblPratPat, "lblPratPat", QStringLiteral("Affecté au Praticien :"), 840, 2840, 2000, 255},
        {NunPraticienDuPatient, "NunPraticienDuPatient", QString(), 2880, 2800, 735, 315},
        {lblCritDate, "lblCritDate", QStringLiteral("Critère de date :"), 2500, 3240, 1800, 255},
        {NonVus, "NonVus", QString(), 4680, 3240, 255, 255},
        {lblNonVus, "lblNonVus", QStringLiteral("Non vus"), 4980, 3240, 800, 255},
        {Label3, "Label3", QStringLiteral("Patients vus depuis le :"), 840, 3620, 2500, 255},
        {DateDer, "DateDer", QString(), 3360, 3600, 1095, 285},
        {lblCreation, "lblCreation", QStringLiteral("Patients créés depuis le :"), 840, 3980, 2500, 255},
        {DateCréation, "DateCréation", QString(), 3360, 3960, 1095, 285},
        {lblMutuelle, "lblMutuelle", QStringLiteral("Critère de Mutuelle"), 6120, 3280, 2500, 255},
        {lblCam, "lblCam", QStringLiteral("CAM :"), 5400, 3620, 700, 255},
        {ListeCaMut, "ListeCaMut", QString(), 6120, 3580, 3135, 315},
        {lblTel, "lblTel", QStringLiteral("N° Tél :"), 5400, 4020, 700, 255},
        {telephone, "telephone", QString(), 6120, 4000, 1815, 285},
        {lblCritNom, "lblCritNom", QStringLiteral("Critère de Nom"), 1200, 4560, 2500, 255},
        {lblDe, "lblDe", QStringLiteral("De"), 1400, 4940, 350, 255},
        {Lettre, "Lettre", QString(), 1800, 4920, 855, 285},
        {lblA, "lblA", QStringLiteral("à"), 2900, 4940, 300, 255},
        {Lettre2, "Lettre2", QString(), 3240, 4920, 855, 285},
        {lblOu, "lblOu", QStringLiteral("ou"), 1400, 5420, 350, 255},
        {Option1, "Option1", QString(), 1800, 5400, 255, 255},
        {lblToute, "lblToute", QStringLiteral("Toute la liste"), 2100, 5420, 1500, 255},
        {lblLieu, "lblLieu", QStringLiteral("Critère de lieu"), 6600, 4560, 2500, 255},
        {lblCP, "lblCP", QStringLiteral("Code Postal :"), 5400, 4940, 1150, 255},
        {ListCodePostal, "ListCodePostal", QString(), 6600, 4920, 2175, 315},
        {lblVille, "lblVille", QStringLiteral("Ville :"), 5400, 5420, 1150, 255},
        {Listeville, "Listeville", QString(), 6600, 5400, 2175, 315},
        {lblActes, "lblActes", QStringLiteral("Critère d'Actes"), 1200, 5820, 2500, 255},
        {lblPrat, "lblPrat", QStringLiteral("N° Praticien :"), 1400, 6200, 1300, 255},
        {ListPraticien, "ListPraticien", QString(), 2760, 6160, 1215, 315},
        {lblCode, "lblCode", QStringLiteral("Code Acte :"), 4600, 6200, 1100, 255},
        {CodeActe, "CodeActe", QString(), 5760, 6160, 1215, 315},
        {btn_valides, "btn_valides", QStringLiteral("Rechercher par actes"), 7560, 6160, 1695, 375},
        {btn_cliqcrite, "btn_cliqcrite", QStringLiteral("Rechercher\npar critères"), 9480, 3720, 1815, 1095},
        {btn_effacritere, "btn_effacritere", QStringLiteral("Effacer\nles critères"), 9600, 5280, 1815, 855},
        {btn_imp, "btn_imp", QStringLiteral("Imprimer\nla liste"), 1920, 6600, 1095, 735},
        {Label19, "Label19", QStringLiteral("Quitter"), 3960, 6600, 1095, 735},
        {btn_implettr, "btn_implettr", QStringLiteral("Imprimer\nles lettres"), 6000, 6600, 1335, 735},
        {btn_visu, "btn_visu", QStringLiteral("Voir\nles lettres"), 8400, 6600, 1335, 735},
        {Var, "Var", QStringLiteral("1"), 0, 0, 100, 100},
    });
    buildMenus({{menuRecherche, "menuRecherche", QStringLiteral("&Recherche"), 0},
                {menuImprimer, "menuImprimer", QStringLiteral("&Imprimer"), 1, QKeySequence(Qt::CTRL | Qt::Key_P)},
                {menuQuitter, "menuQuitter", QStringLiteral("&Quitter"), 1, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                {menuAide, "menuAide", QStringLiteral("?"), 0}});
    // A hidden box used as a flag by lettres: "1" while no marked row has been met, "0" after
    // that.
    Var->setVisible(false);
    NbrPat->setLocked(true);
    NbrPat->setAlignment(platform::ui::vbCenter);
    for (MaskEdit* m : {DateDer, DateCréation}) m->setMask(QStringLiteral("##/##/####"));
    // Style 2 is the drop-down list, where the user picks an entry and can't type one.
    // ListPraticien and CodeActe are not in this loop, which is why the search by acts has to
    // check the practitioner's number.
    for (ComboBox* c : {NunPraticienDuPatient, ListeCaMut, ListCodePostal, Listeville}) c->setStyle(2);
    // Set before the signals are connected, so these starting values run none of the handlers
    // below.
    Option1->setValue(1);
    ListPraticien->setText(QStringLiteral("01"));

    // Connects a control's click to a method of this form. The form is also the context object, so
    // the connection ends with it and no handler runs on a destroyed window.
    auto relie = [this](Control* c, auto f) { connect(c, &Control::click, this, [this, f] { (this->*f)(); }); };
    relie(btn_cliqcrite, &ListingClient::btn_cliqcrite_Click);
    relie(btn_valides, &ListingClient::btn_valides_Click);
    relie(btn_effacritere, &ListingClient::btn_effacritere_Click);
    relie(btn_imp, &ListingClient::btn_imp_Click);
    // The print menu and the print button share one handler, so both behave the same.
    relie(menuImprimer, &ListingClient::btn_imp_Click);
    relie(btn_implettr, &ListingClient::btn_implettr_Click);
    relie(btn_visu, &ListingClient::btn_visu_Click);
    relie(NonVus, &ListingClient::NonVus_Click);
    relie(Option1, &ListingClient::Option1_Click);
    relie(FactImpayé, &ListingClient::FactImpayé_Click);
    connect(Label19, &Control::click, this, [this] { unload(); });
    connect(menuQuitter, &Control::click, this, [this] { unload(); });
    connect(DateDer, &Control::lostFocus, this, [this] { DateDer_LostFocus(); });
    connect(DateCréation, &Control::lostFocus, this, [this] { DateCréation_LostFocus(); });
    connect(Lettre, &platform::ui::TextBox::change, this, [this] { Lettre_Change(); });
    common::RemplitGrilleListing(*FactImpayé, kFormatOuverture, kLargeursListing, {});
}

void ListingClient::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_pat.jpg"));
    Var->setText(QStringLiteral("1"));
    common::ExecuteSansArret([this] {
        // All the lists are read before the first one is cleared: if the reading throws, the boxes
        // keep what they held.
        const ListesListing l = LitListesListing();
        ListPraticien->clear();
        ListPraticien->addItem(QString());
        for (const QString& p : l.praticiens) ListPraticien->addItem(p);
        ListPraticien->setText(QStringLiteral("01"));
        CodeActe->clear();
        CodeActe->addItem(QString());
        for (const QString& c : l.codesActes) CodeActe->addItem(c);
        // The patients flag decides whether the three lists drawn from patient data start with an
        // empty entry.
        remplitTrie(ListeCaMut, l.cams, l.patients);
        remplitTrie(ListCodePostal, l.codesPostaux, l.patients);
        remplitTrie(Listeville, l.villes, l.patients);
        NunPraticienDuPatient->clear();
        NunPraticienDuPatient->addItem(QString());
        for (const QString& p : l.praticiensPoste) NunPraticienDuPatient->addItem(p);
    });
    // The rows kept in memory are dropped together with the grid's, so neither printing nor
    // letters can use the result of an earlier search.
    lignes_.clear();
    common::RemplitGrilleListing(*FactImpayé, kFormatOuverture, kLargeursListing, {});
    NbrPat->setText(QString());
}

void ListingClient::completeAnnee(MaskEdit* m) {
    // Only a typed day and month take this year; an untouched box stays empty.
    const QString t = m->text();
    if (!t.endsWith(QLatin1Char('_')) || t.left(5).contains(QLatin1Char('_'))) return;
    // The first six characters are the day, the month and both slashes: "12/03/____" becomes
    // "12/03/" plus the current year. A partly typed year such as "12/03/19__" also ends in "_"
    // and is replaced in the same way.
    m->setText(t.left(6) + services().now().date().toString(QStringLiteral("yyyy")));
}

// Stores the result and draws it in the same order, which is what lets lettres turn a grid row
// into an index of lignes_. The flag only selects the headings.
void ListingClient::affiche(std::vector<LigneListing> lignes, bool criteres) {
    lignes_ = std::move(lignes);
    std::vector<QStringList> cellules;
    cellules.reserve(lignes_.size());
    for (const LigneListing& l : lignes_) cellules.push_back(cellulesListing(l));
    common::RemplitGrilleListing(*FactImpayé, criteres ? kFormatCriteres : kFormatOuverture, kLargeursListing,
                                 cellules);
    NbrPat->setText(QString::number(lignes_.size()));
}

void ListingClient::btn_cliqcrite_Click() {
    CriteresListing c;
    const DateLue der = litDate(DateDer);
    // An untouched box is accepted here, since this search can do without a last-visit date; only
    // a wrongly typed one stops it.
    if (!der.vide && !der.inverse) {
        services().msgBox(QStringLiteral("Erreur de saisie dans la date de dernière visite"),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Molvex"));
        DateDer->setFocus();
        return;
    }
    const DateLue crea = litDate(DateCréation);
    // A valid last-visit date takes precedence: the creation date is then neither checked nor,
    // further down, passed on. With both boxes untouched no date criterion is set.
    if (!der.inverse && !crea.vide && !crea.inverse) {
        services().msgBox(QStringLiteral("Erreur de saisie dans la date de création"),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Molvex"));
        DateCréation->setFocus();
        return;
    }
    c.derniereVisite = der.inverse;
    c.nonVus = NonVus->value() == 1;
    if (!der.inverse) c.creation = crea.inverse;
    c.touteLaListe = Option1->value() == 1;
    // Letters matter only when the whole list isn't asked for; otherwise both bounds keep their
    // default values.
    if (!c.touteLaListe) {
        if (Lettre->text().isEmpty() && Lettre2->text().isEmpty()) {
            services().msgBox(QStringLiteral("Vous devez saisir au moins une lettre de début!"),
                              platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Message"));
            return;
        }
        // A single starting letter makes a range of one: "D" alone searches from D to D, and the
        // box shows it. When only the second letter is typed, the lower bound is passed empty.
        if (Lettre2->text().isEmpty()) Lettre2->setText(Lettre->text());
        c.lettre = Lettre->text();
        c.lettre2 = Lettre2->text();
    }
    c.cam = ListeCaMut->text();
    c.telephone = telephone->text();
    c.codePostal = ListCodePostal->text();
    c.ville = Listeville->text();
    c.praticien = NunPraticienDuPatient->text();
    // Created after the message boxes above, so the hourglass shows only during the reading.
    HourglassGuard sablier;
    try {
        affiche(LitListingCriteres(c), true);
    } catch (const DbError& e) {
        // The guard is still alive in this handler, so the normal pointer is restored by hand
        // before the error message is shown.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
    }
}

void ListingClient::btn_valides_Click() {
    const DateLue der = litDate(DateDer);
    // Here the date is required: an untouched box has no inverse either and gets the same message
    // as a wrong date.
    if (!der.inverse) {
        services().msgBox(QStringLiteral("Erreur de saisie dans la date de dernière visite"),
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Molvex"));
        DateDer->setFocus();
        return;
    }
    // Left empty when the box is blank, which passes no practitioner to the search; a text that
    // can't be read as a code stops it instead.
    std::optional<common::CodePraticien> praticien;
    const QString p = ListPraticien->text().trimmed();
    if (!p.isEmpty()) {
        praticien = common::LitCodePraticien(p);
        if (!praticien) {
            services().msgBox(QStringLiteral("Le numéro de praticien doit être un nombre."),
                              platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Molvex"));
            ListPraticien->setFocus();
            return;
        }
    }
    HourglassGuard sablier;
    try {
        // Reading the optional directly relies on the check at the top, which returns when there
        // is no date.
        affiche(LitListingActes(*der.inverse, praticien, CodeActe->text()), false);
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
    }
}

void ListingClient::btn_effacritere_Click() {
    HourglassGuard sablier;
    for (ComboBox* c : {ListeCaMut, ListCodePostal, Listeville}) c->clear();
    DateDer->setText(kVide);
    Lettre->setText(QString());
    Lettre2->setText(QString());
    telephone->setText(QString());
    // The letters are emptied first; Lettre_Change ignores an empty text, so clearing them can't
    // untick the whole-list option again.
    Option1->setValue(1);
    CodeActe->setText(QString());
}

void ListingClient::NonVus_Click() {
    Label3->setCaption(NonVus->value() == 1 ? QStringLiteral("Patients non vus depuis le :")
                                            : QStringLiteral("Patients vus depuis le :"));
    // The box only changes how the last-visit date is read, so the focus goes to that date.
    DateDer->setFocus();
}

void ListingClient::Option1_Click() {
    // The whole-list option and the starting letters exclude each other. Ticking it clears both
    // letters, while Lettre_Change unticks it as soon as the first letter has a text; unticking it
    // must leave the letters alone, hence the early return.
    if (Option1->value() != 1) return;
    Lettre->setText(QString());
    Lettre2->setText(QString());
}

void ListingClient::Lettre_Change() {
    if (!Lettre->text().isEmpty()) Option1->setValue(0);
}

// The marks toggled here are those that lettres collects through LignesMarquees.
void ListingClient::FactImpayé_Click() { common::BasculeMarque(*FactImpayé); }

// Prints the last result in full, whatever rows are marked.
void ListingClient::btn_imp_Click() {
    common::ListeTableau liste;
    liste.modele = EtatChemins.CheminFichiers + QStringLiteral("\\ListingClient.doc");
    liste.signetDebut = QStringLiteral("Début");
    // Eight of the grid's eleven columns are printed, without the mobile number, the social
    // security number and the birth date. The cells go by position, so their order has to suit the
    // document's table.
    for (const LigneListing& l : lignes_)
        liste.lignes.push_back({l.cptid, l.nom, l.prenom, l.telephone, l.adresse, l.codePostal, l.ville, l.dateDerLg});
    liste.signets = {{QStringLiteral("nbre"), NbrPat->text()}};
    liste.prefixe = QStringLiteral("Listing");
    {
        // The inner block ends the hourglass before the success message. A false result or a
        // database error returns from inside it, so that message appears only after a completed
        // print.
        HourglassGuard sablier;
        try {
            if (!common::ImprimeListeTableau(liste)) return;
        } catch (const DbError& e) {
            common::SignaleErreurDocument(e.description());
            return;
        }
    }
    services().msgBox(QStringLiteral("Opération effectuée avec succés !"), platform::ui::vbOKOnly,
                      QStringLiteral("Message"));
}

// Collects a recipient for each marked row, then hands the list over; imprime is passed on
// unchanged.
void ListingClient::lettres(bool imprime) {
    std::vector<common::DestinataireLettre> destinataires;
    // Reset at every call, or a mark found last time would hide the message for an empty
    // selection.
    Var->setText(QStringLiteral("1"));
    for (int r : common::LignesMarquees(*FactImpayé)) {
        Var->setText(QStringLiteral("0"));
        // Row 0 of the grid holds the headings, so row 1 is lignes_[0]. The conversion turns row 0
        // into a huge index, and the test below skips it along with rows beyond the result.
        const size_t i = size_t(r - 1);
        if (i >= lignes_.size()) continue;
        const LigneListing& l = lignes_[i];
        // Trimmed because a missing name or first name would leave the separating space at one
        // end.
        destinataires.push_back({(l.nom + u' ' + l.prenom).trimmed(), l.numero, std::nullopt});
    }
    if (Var->text() == QStringLiteral("1")) {
        services().msgBox(QStringLiteral("Vous devez sélectionner au moins un contact pour imprimer une lettre"),
                          platform::ui::vbOKOnly);
        return;
    }
    common::EcritLettresChoisies(destinataires, imprime, true);
}

}  // namespace patient
