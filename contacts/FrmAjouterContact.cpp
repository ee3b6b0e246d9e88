/*
 * Shows one contact in text boxes and saves it, as a new row or over the row in hand. Affiche
 * fills the boxes and keeps in lue_ the columns as read; saisie gathers the boxes into a Contact,
 * and CmdEnregistrer_Click passes it to the functions of contacts/Contacts.h. To modify a contact,
 * the caller must change the caption, set EtatDesContacts.ContactChoisi and call Affiche for that
 * same contact. A creation leaves the window open, whereas a modification once written unloads it.
 */
#include "contacts/FrmAjouterContact.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "contacts/Etat.h"
#include "contacts/FrmRepTel.h"
#include "contacts/ListingContact.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

namespace contacts {

using platform::db::DbError;
using platform::ui::Control;
using platform::ui::services;

FrmAjouterContact::FrmAjouterContact()
    : Form(QStringLiteral("FrmAjouterContact"), QStringLiteral("Création d'un Contact"), 5730, 6495) {
    // Left edge of the labels, left edge of the boxes and width of the boxes. Rows follow every
    // 420 units, each box 40 above its label (label at 300, box at 260).
    const int l = 240, b = 1800, w = 3400;
    build({
        {lblNom, "lblNom", QStringLiteral("Nom"), l, 300, 1500, 255},
        {TxtNom, "TxtNom", QString(), b, 260, w, 315},
        {lblPrenom, "lblPrenom", QStringLiteral("Prénom"), l, 720, 1500, 255},
        {TxtPrenom, "TxtPrenom", QString(), b, 680, w, 315},
        {lblProfession, "lblProfession", QStringLiteral("Profession : "), l, 1140, 1500, 255},
        {PROFESSION, "PROFESSION", QString(), b, 1100, w, 315},
        {lblTel1, "lblTel1", QStringLiteral("Tél N° 1 :"), l, 1560, 1500, 255},
        {TxtTelephone, "TxtTelephone", QString(), b, 1520, w, 315},
        {lblTel2, "lblTel2", QStringLiteral("Tél N° 2 :"), l, 1980, 1500, 255},
        {TxtTelephone2, "TxtTelephone2", QString(), b, 1940, w, 315},
        {lblFax, "lblFax", QStringLiteral("Fax"), l, 2400, 1500, 255},
        {TxtFax, "TxtFax", QString(), b, 2360, w, 315},
        {lblAdresse1, "lblAdresse1", QStringLiteral("Adresse ligne 1"), l, 2820, 1500, 255},
        {TxtAdresse1, "TxtAdresse1", QString(), b, 2780, w, 315},
        {lblAdresse2, "lblAdresse2", QStringLiteral("Adresse ligne 2"), l, 3240, 1500, 255},
        {TxtAdresse2, "TxtAdresse2", QString(), b, 3200, w, 315},
        {lblCP, "lblCP", QStringLiteral("Code postal"), l, 3660, 1500, 255},
        {TxtCodePostal, "TxtCodePostal", QString(), b, 3620, w, 315},
        {lblVille, "lblVille", QStringLiteral("Ville"), l, 4080, 1500, 255},
        {TxtVille, "TxtVille", QString(), b, 4040, w, 315},
        {lblEmail, "lblEmail", QStringLiteral("Email"), l, 4500, 1500, 255},
        {TxtEmail, "TxtEmail", QString(), b, 4460, w, 315},
        {btn_sortie, "btn_sortie", QStringLiteral("Sortie"), 600, 5100, 1500, 735},
        {btn_enregistrer, "btn_enregistrer", QStringLiteral("Enregistrer"), 3360, 5100, 1500, 735},
    });
    // The control pointers are null until build has run, so the tool tip and the connections must
    // come after it.
    btn_enregistrer->setToolTipText(QStringLiteral("Enregistrer Modifications & Retour Histo"));
    connect(btn_enregistrer, &Control::click, this, [this] { CmdEnregistrer_Click(); });
    connect(btn_sortie, &Control::click, this, [this] { CmdAnnuler_Click(); });
}

void FrmAjouterContact::onLoad() {
    setPicture(common::EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\creation_contact.jpg"));
}

void FrmAjouterContact::Affiche(const ContactLu& lu) {
    const Contact& c = lu.contact;
    TxtNom->setText(c.nom);
    TxtPrenom->setText(c.prenom);
    PROFESSION->setText(c.profession);
    TxtTelephone->setText(c.telephone);
    TxtTelephone2->setText(c.telephone2);
    TxtFax->setText(c.fax);
    TxtAdresse1->setText(c.adresse1);
    TxtAdresse2->setText(c.adresse2);
    TxtCodePostal->setText(c.codePostal);
    TxtVille->setText(c.ville);
    TxtEmail->setText(c.email);
    // The token is replaced together with the boxes, so a save is checked against the very row
    // they show. The row id is not kept here: the save takes it from EtatDesContacts.
    lue_ = lu.lue;
}

// The texts are taken as typed, untrimmed. The id stays 0 and the row as read stays empty, so the
// caller has to supply both separately for an update.
Contact FrmAjouterContact::saisie() const {
    Contact c;
    c.nom = TxtNom->text();
    c.prenom = TxtPrenom->text();
    c.telephone = TxtTelephone->text();
    c.telephone2 = TxtTelephone2->text();
    c.fax = TxtFax->text();
    c.adresse1 = TxtAdresse1->text();
    c.adresse2 = TxtAdresse2->text();
    c.codePostal = TxtCodePostal->text();
    c.ville = TxtVille->text();
    c.profession = PROFESSION->text();
    c.email = TxtEmail->text();
    return c;
}

// lue_ is left as it is, which does not matter to a creation since that path does not use it.
void FrmAjouterContact::videBoites() {
    for (platform::ui::TextBox* t : {TxtNom, TxtPrenom, TxtTelephone, TxtTelephone2, TxtFax, TxtAdresse1, TxtAdresse2,
                                     TxtCodePostal, TxtVille, TxtEmail})
        t->setText(QString());
    TxtNom->setFocus();
}

void FrmAjouterContact::CmdEnregistrer_Click() {
    if (TxtNom->text().trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Le nom ne peut être vide."), platform::ui::vbOKOnly,
                          QStringLiteral("Erreur contacts"));
        return;
    }
    try {
        // The caption alone tells a creation from a modification, so this text must stay identical
        // to the title given in the constructor. If one changed without the other, a new contact
        // would go to the update below.
        if (caption() == QStringLiteral("Création d'un Contact")) {
            const long long id = EnregistreNouveauContact(saisie());
            // The telephone directory, loaded hidden, takes the new contact in its place, as stored.
            if (const auto lu = LitContact(id)) platform::ui::form<FrmRepTel>().AjouteContact(lu->contact);
            videBoites();
            return;
        }
        const auto id = EtatDesContacts.ContactChoisi;
        const ResultatContact r =
            id && lue_ ? EnregistreContact(*id, saisie(), *lue_) : ResultatContact::Absent;
        if (r == ResultatContact::Absent) {
            // Nothing written; what was typed stays on screen.
            services().msgBox(QStringLiteral("Ce contact a été supprimé sur un autre poste depuis son affichage : "
                                             "rien n'a été enregistré."),
                              platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Action Impossible"));
            return;
        }
        if (r == ResultatContact::ChangeAilleurs) {
            common::AnnonceLigneChangeeAilleurs(QStringLiteral("Ce contact a été modifié"));
            // The other workstation's values replace what was typed, and lue_ is renewed with
            // them, so the next save is checked against this fresh reading. If the row has
            // vanished in the meantime, the boxes stay and the next save answers Absent.
            if (const auto lu = LitContact(*id)) Affiche(*lu);
            return;
        }
    } catch (const DbError& e) {
        // The window stays open after a database error, without its boxes being emptied.
        common::AfficheErreurBase(e);
        return;
    }
    // Reached only once a modification is written: the creation, both refusals and the error have
    // returned above.
    videBoites();
    CmdAnnuler_Click();
}

void FrmAjouterContact::CmdAnnuler_Click() { unload(); }

// Refreshing here rather than in the buttons covers every way of unloading the window. A listing
// that is not loaded is left so, and the argument is not touched, so closing is not refused from
// here.
void FrmAjouterContact::onUnload(int&) {
    // The listing shows the address book as it now is, under its criteria.
    if (auto* l = platform::ui::forms().loaded<ListingContact>()) l->MiseEnPlace();
}

}  // namespace contacts
