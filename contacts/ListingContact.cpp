/*
 * Lists contacts under the criteria set on the window and lets the user delete, write to or print
 * them. Grid row r shows lignes_[r - 1]; affiche replaces the rows, the grid and the count
 * together, and the handlers rely on that match. criteres turns the controls into a query or
 * refuses with a message, and both MiseEnPlace and cmdCritere_Click pass its result to the
 * database and then to affiche. The record window receives its contact through EtatDesContacts and
 * Affiche before it is shown modally.
 */
#include "contacts/ListingContact.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/textes/GrilleMarquee.h"
#include "common/documents/LettresEnTete.h"
#include "common/documents/ListeTableau.h"
#include "contacts/Etat.h"
#include "contacts/FrmAjouterContact.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace contacts {

using common::EtatChemins;
using platform::db::DbError;
using platform::ui::ComboBox;
using platform::ui::Control;
using platform::ui::HourglassGuard;
using platform::ui::services;

namespace {
// Each title starts with its column's alignment, "<" for left and "^" for centred. The final "|"
// opens an eleventh column without a title, which holds the id.
const QString kFormatContacts =
    QStringLiteral("<Nom |<Prénom |^Téléphone |<Adresse |^CodePostal|<Ville|^Profession|^Telephone2|<Email|^Fax|");
// One width per column of kFormatContacts; the closing 0 hides the id.
const std::vector<int> kLargeursContacts{1500, 2000, 1500, 2500, 1500, 1500, 1500, 1500, 1500, 1500, 0};

// Eleven cells in the order of kFormatContacts, the two address lines sharing one. The id must
// stay last, because the printed list keeps the first ten cells and drops the rest.
QStringList cellulesContact(const Contact& c) {
    return {c.nom,
            c.prenom,
            c.telephone,
            c.adresse1 + QLatin1Char('\t') + c.adresse2,
            c.codePostal,
            c.ville,
            c.profession,
            c.telephone2,
            c.email,
            c.fax,
            QString::number(c.id)};
}

// The choice is saved before clear() wipes it and put back once the entries are in. A blank at the
// front is taken out for the sort and added first again, so it stays on top: "", "lyon", "Brest"
// becomes "", "Brest", "lyon".
void remplitListe(ComboBox* c, QStringList valeurs) {
    const QString choisi = c->text();
    c->clear();
    const bool vide = !valeurs.isEmpty() && valeurs.front().isEmpty();
    if (vide) valeurs.removeFirst();
    valeurs.sort(Qt::CaseInsensitive);
    if (vide) c->addItem(QString());
    for (const QString& v : valeurs) c->addItem(v);
    c->setText(choisi);
}
}  // namespace

ListingContact::ListingContact() : Form(QStringLiteral("ListingContact"), QStringLiteral("Listing des Contacts"), 11925, 7800) {
    build({
        {FactImpayé, "FactImpayé", QString(), 240, 360, 11400, 3600},
        {lblNbr, "lblNbr", QStringLiteral("Nombre de Contacts :"), 8400, 4080, 2000, 255},
        {NbrPat, "NbrPat", QString(), 10440, 4040, 800, 285},
        {lblSelection, "lblSelection", QStringLiteral("Critère de Sélection"), 240, 4080, 3000, 255},
        {lblNom, "lblNom", QStringLiteral("Critère de Nom"), 480, 4440, 2500, 255},
        {lblDe, "lblDe", QStringLiteral("De"), 480, 4820, 350, 255},
        {Lettre, "Lettre", QString(), 900, 4800, 855, 285},
        {lblA, "lblA", QStringLiteral("à"), 1900, 4820, 300, 255},
        {Lettre2, "Lettre2", QString(), 2250, 4800, 855, 285},
        {lblOu, "lblOu", QStringLiteral("ou"), 480, 5240, 350, 255},
        {Option1, "Option1", QString(), 900, 5240, 255, 255},
        {lblToute, "lblToute", QStringLiteral("Toute la liste"), 1200, 5240, 1500, 255},
        {lblLieu, "lblLieu", QStringLiteral("Critère de Lieu"), 3960, 4440, 2500, 255},
        {lblCP, "lblCP", QStringLiteral("Code Postal :"), 3960, 4820, 1200, 255},
        {ListCodePostal, "ListCodePostal", QString(), 5200, 4780, 2175, 315},
        {lblVille, "lblVille", QStringLiteral("Ville :"), 3960, 5240, 1200, 255},
        {Listeville, "Listeville", QString(), 5200, 5200, 2175, 315},
        {cmdCritere, "cmdCritere", QStringLiteral("Cliquez pour appliquer les critères"), 7680, 4680, 3600, 375},
        {Command1, "Command1", QStringLiteral("Effacez les critères"), 7680, 5160, 3600, 375},
        {btn_ajouter, "btn_ajouter", QStringLiteral("Ajouter"), 480, 6240, 1335, 855},
        {btn_supp, "btn_supp", QStringLiteral("Supprimer"), 2280, 6240, 1335, 855},
        {btn_imp, "btn_imp", QStringLiteral("Imprimer\nla liste"), 4080, 6240, 1335, 855},
        {btn_sortie, "btn_sortie", QStringLiteral("Quitter"), 5880, 6240, 1335, 855},
        {btn_imprlett, "btn_imprlett", QStringLiteral("Imp. Lettre"), 7680, 6240, 1335, 855},
        {btn_visu, "btn_visu", QStringLiteral("Voir\nune lettre"), 9480, 6240, 1335, 855},
        {Var, "Var", QStringLiteral("1"), 0, 0, 100, 100},
    });
    buildMenus({{menuRecherche, "menuRecherche", QStringLiteral("&Recherche"), 0},
                {menuImprimer, "menuImprimer", QStringLiteral("&Imprimer"), 1, QKeySequence(Qt::CTRL | Qt::Key_P)},
                {menuQuitter, "menuQuitter", QStringLiteral("&Quitter"), 1, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                {menuAide, "menuAide", QStringLiteral("?"), 0}});
    // Never seen by the user: its text is "1" after MiseEnPlace and "0" once a letter is started.
    Var->setVisible(false);
    NbrPat->setLocked(true);
    NbrPat->setAlignment(platform::ui::vbCenter);
    ListCodePostal->setStyle(2);
    Listeville->setStyle(2);
    // Starting with the whole list lets the first MiseEnPlace, run by onLoad, pass criteres
    // although both letter boxes are empty. It is set before the click handler below is connected.
    Option1->setValue(1);
    // Ties a control's click to a method without arguments; f is copied into the connection, so it
    // outlives this constructor.
    auto relie = [this](Control* c, auto f) { connect(c, &Control::click, this, [this, f] { (this->*f)(); }); };
    relie(cmdCritere, &ListingContact::cmdCritere_Click);
    relie(Command1, &ListingContact::Command1_Click);
    relie(btn_ajouter, &ListingContact::cmdAjouter_Click);
    relie(btn_supp, &ListingContact::CmdSupprimer_Click);
    relie(btn_imp, &ListingContact::cmdImprimer_Click);
    relie(menuImprimer, &ListingContact::cmdImprimer_Click);
    relie(btn_imprlett, &ListingContact::Command2_Click);
    relie(btn_visu, &ListingContact::btn_visu_Click);
    relie(FactImpayé, &ListingContact::FactImpayé_Click);
    connect(FactImpayé, &Control::dblClick, this, [this] { FactImpayé_DblClick(); });
    connect(btn_sortie, &Control::click, this, [this] { unload(); });
    connect(menuQuitter, &Control::click, this, [this] { unload(); });
    connect(Lettre, &platform::ui::TextBox::change, this, [this] {
        // The letters and the whole list exclude each other. The test for text matters because
        // ticking Option1 empties this box, and that change must not untick it again.
        if (!Lettre->text().isEmpty()) Option1->setValue(0);
    });
    connect(Option1, &Control::click, this, [this] {
        // Only ticking empties the boxes. Unticking, which typing a letter causes, must leave that
        // letter in place.
        if (Option1->value() != 1) return;
        Lettre->setText(QString());
        Lettre2->setText(QString());
    });
    common::RemplitGrilleListing(*FactImpayé, kFormatContacts, kLargeursContacts, {});
}

// The cells and the count are both derived from lignes_ after it is replaced, so a row number
// always leads to the contact shown there. Changing lignes_ elsewhere would break that match.
void ListingContact::affiche(std::vector<Contact> lignes) {
    lignes_ = std::move(lignes);
    std::vector<QStringList> cellules;
    cellules.reserve(lignes_.size());
    for (const Contact& c : lignes_) cellules.push_back(cellulesContact(c));
    common::RemplitGrilleListing(*FactImpayé, kFormatContacts, kLargeursContacts, cellules);
    NbrPat->setText(QString::number(lignes_.size()));
}

void ListingContact::remplitListes() {
    const ListesContacts l = LitListesContacts();
    remplitListe(ListCodePostal, l.codesPostaux);
    remplitListe(Listeville, l.villes);
}

// With recherche true one letter is enough; with false both boxes must be filled. An empty result
// means the user has already been told why, so callers just stop.
std::optional<CriteresContacts> ListingContact::criteres(bool recherche) {
    CriteresContacts c;
    c.touteLaListe = Option1->value() == 1;
    if (!c.touteLaListe) {
        if (recherche) {
            if (Lettre->text().isEmpty() && Lettre2->text().isEmpty()) {
                services().msgBox(QStringLiteral("Vous devez saisir au moins une lettre de début!"),
                                  platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Message"));
                return std::nullopt;
            }
            // Typing only D searches from D to D. The letter is written into the box itself, so a
            // later MiseEnPlace finds both boxes filled and does not refuse.
            if (Lettre2->text().isEmpty()) Lettre2->setText(Lettre->text());
        } else if (Lettre->text().isEmpty() || Lettre2->text().isEmpty()) {
            services().msgBox(QStringLiteral("Vous devez saisir une lettre de début et une lettre de fin!"),
                              platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Message"));
            return std::nullopt;
        }
        c.lettre = Lettre->text();
        c.lettre2 = Lettre2->text();
    }
    // The place criteria apply in both cases, with the whole list as well as with letters.
    c.codePostal = ListCodePostal->text();
    c.ville = Listeville->text();
    return c;
}

void ListingContact::MiseEnPlace(const std::set<long long>& supprimes) {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\contact.jpg"));
    Var->setText(QStringLiteral("1"));
    HourglassGuard sablier;
    try {
        // Comes before criteres, which reads the text of these two lists: the refill keeps the
        // choices and also restores the entries that Command1_Click removed.
        remplitListes();
        const auto c = criteres(false);
        if (!c) {
            // Refused: the list stays as it is, less what was just deleted.
            if (!supprimes.empty()) {
                // The rows are filtered in memory, without a new query. With ids 4, 7 and 9 listed
                // and 7 deleted, 4 and 9 remain.
                std::vector<Contact> restants;
                for (const Contact& k : lignes_)
                    if (!supprimes.count(k.id)) restants.push_back(k);
                affiche(std::move(restants));
            }
            return;
        }
        affiche(LitContacts(*c));
    } catch (const DbError& e) {
        // The hourglass guard lives until the method returns, so the pointer is reset by hand
        // before the error message appears.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
    }
}

void ListingContact::cmdCritere_Click() {
    // Done before the hourglass starts, so a refusal message is not shown under a waiting pointer.
    const auto c = criteres(true);
    if (!c) return;
    HourglassGuard sablier;
    try {
        affiche(LitContacts(*c));
    } catch (const DbError& e) {
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        common::AfficheErreurBase(e);
    }
}

// Empties the criteria but leaves the grid as it is. The entries of both lists go too, until the
// next MiseEnPlace. With Option1 off and no letters, criteres refuses until a letter is typed or
// the box is ticked.
void ListingContact::Command1_Click() {
    ListCodePostal->clear();
    Listeville->clear();
    Lettre->setText(QString());
    Lettre2->setText(QString());
    Option1->setValue(0);
}

void ListingContact::cmdAjouter_Click() {
    // An earlier double click may have left its contact's id here; a creation has to start with
    // none chosen.
    EtatDesContacts.ContactChoisi.reset();
    FrmAjouterContact& f = platform::ui::form<FrmAjouterContact>();
    f.setCaption(QStringLiteral("Création d'un Contact"));
    f.show(platform::ui::vbModal);
}

void ListingContact::FactImpayé_Click() { common::BasculeMarque(*FactImpayé); }

void ListingContact::FactImpayé_DblClick() {
    const int r = FactImpayé->row();
    // Leaves out the header and rows without a contact. With 3 contacts, rows 1 to 3 pass, while
    // row 4 gives index 3 and stops.
    if (r < 1 || r >= FactImpayé->rows() || size_t(r - 1) >= lignes_.size()) return;
    // A reference into lignes_, which MiseEnPlace replaces. It must not be used once the modal
    // window has been shown.
    const Contact& k = lignes_[size_t(r - 1)];
    EtatDesContacts.NomContactChoisi = k.nom;
    EtatDesContacts.PrenomContactChoisi = k.prenom;
    EtatDesContacts.ContactChoisi = k.id;
    std::optional<ContactLu> lu;
    try {
        lu = LitContact(k.id);
    } catch (const DbError& e) {
        common::AfficheErreurBase(e);
        return;
    }
    FrmAjouterContact& f = platform::ui::form<FrmAjouterContact>();
    if (lu) f.Affiche(*lu);
    else EtatDesContacts.ContactChoisi.reset();  // gone meanwhile: the save is refused
    f.setCaption(QStringLiteral("Modification d'un contact"));
    f.show(platform::ui::vbModal);
}

void ListingContact::CmdSupprimer_Click() {
    // Ids of the contacts deleted in this run. Those the user declined, or that had changed
    // elsewhere, stay out, so MiseEnPlace keeps them when it filters the old list.
    std::set<long long> supprimes;
    try {
        for (int r : common::LignesMarquees(*FactImpayé)) {
            // Row 0 would wrap to a huge index and be skipped as well. lignes_ is not modified
            // during the loop, so the row numbers gathered at its start stay valid.
            if (size_t(r - 1) >= lignes_.size()) continue;
            const Contact& k = lignes_[size_t(r - 1)];
            EtatDesContacts.NomContactChoisi = k.nom;
            EtatDesContacts.PrenomContactChoisi = k.prenom;
            if (services().msgBox(QStringLiteral("Vous allez supprimer ") + k.nom + u' ' + k.prenom +
                                      QStringLiteral(", voulez vous continuer?"),
                                  platform::ui::vbYesNo, QStringLiteral("Confirmation de la suppression")) !=
                platform::ui::vbYes)
                continue;
            // Only the contact shown: one changed since, or another under its row id, is told and
            // shown as it now is.
            if (SupprimeContact(k.lue) == ResultatContact::ChangeAilleurs)
                common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce contact a été modifié"));
            else
                supprimes.insert(k.id);
        }
    } catch (const DbError& e) {
        common::AfficheErreurBase(e);
    }
    // Runs after an error too: the error ends the loop, but contacts deleted before it must still
    // leave the list.
    MiseEnPlace(supprimes);
}

void ListingContact::cmdImprimer_Click() {
    common::ListeTableau liste;
    liste.modele = EtatChemins.CheminFichiers + QStringLiteral("\\ListingContact.doc");
    liste.signetDebut = QStringLiteral("Début");
    // The first ten cells are printed; the eleventh is the id.
    for (const Contact& c : lignes_) liste.lignes.push_back(cellulesContact(c).mid(0, 10));
    // affiche set this text from the size of lignes_, so the printed count equals the number of
    // printed rows.
    liste.signets = {{QStringLiteral("nbre"), NbrPat->text()}};
    liste.prefixe = QStringLiteral("Listing");
    {
        // The inner block ends the hourglass before the success message. A false result or an
        // error returns from inside it, so success is announced only after a completed print.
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

void ListingContact::Command2_Click() {
    // All recipients are gathered before any letter is written, so a database error while reading
    // an address stops the whole batch with none started.
    std::vector<common::DestinataireLettre> destinataires;
    try {
        for (int r : common::LignesMarquees(*FactImpayé)) {
            if (size_t(r - 1) >= lignes_.size()) continue;
            const Contact& k = lignes_[size_t(r - 1)];
            // Trimming removes the blank left when the name or the first name is empty.
            destinataires.push_back({(k.nom + u' ' + k.prenom).trimmed(), std::nullopt, AdresseContact(k.id)});
        }
    } catch (const DbError& e) {
        common::AfficheErreurBase(e);
        return;
    }
    if (destinataires.empty()) {
        services().msgBox(QStringLiteral("Vous devez sélectionner au moins un contact pour imprimer une lettre"),
                          platform::ui::vbOKOnly);
        return;
    }
    Var->setText(QStringLiteral("0"));
    common::EcritLettresChoisies(destinataires, true, true);
}

void ListingContact::btn_visu_Click() {
    const std::vector<int> marques = common::LignesMarquees(*FactImpayé);
    // The empty test must come first, since front() needs an element. Only the first marked row is
    // used; other marks are ignored.
    if (marques.empty() || size_t(marques.front() - 1) >= lignes_.size()) {
        services().msgBox(QStringLiteral("Vous devez sélectionner un contact dans la liste pour rédiger une lettre"),
                          platform::ui::vbOKOnly);
        return;
    }
    Var->setText(QStringLiteral("0"));
    const Contact& k = lignes_[size_t(marques.front() - 1)];
    EtatDesContacts.NomContactChoisi = k.nom;
    EtatDesContacts.PrenomContactChoisi = k.prenom;
    // The letter routine takes a list, so the single contact goes in as a list of one.
    std::vector<common::DestinataireLettre> destinataire;
    try {
        destinataire.push_back({(k.nom + u' ' + k.prenom).trimmed(), std::nullopt, AdresseContact(k.id)});
    } catch (const DbError& e) {
        common::AfficheErreurBase(e);
        return;
    }
    common::EcritLettresChoisies(destinataire, false, false);
}

}  // namespace contacts
