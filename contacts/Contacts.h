#pragma once
// The practice's address book (Contacts of Contacts.mdb, shared by the workstations). The table has no
// key of its own: each contact is reached by its row (the row id the database gives it), which travels
// hidden with the listing's rows, so that modifying, deleting and writing to a contact reach that very
// row, never a namesake.
//
// Every value is bound; a typed "%", "_", "[", "*" or "?" is compared as itself.
#include "common/donnees/LigneLue.h"
#include "common/documents/ModeleEnTete.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace contacts {

struct Contact {
    long long id = 0;  // the row
    QString nom, prenom, telephone, telephone2, fax, adresse1, adresse2, codePostal, ville, profession, email;
    // The row as the list read it, the token of its deletion (nothing for a contact typed in a window).
    common::LigneSuivie lue;
};

struct CriteresContacts {
    bool touteLaListe = true;
    QString lettre, lettre2;   // the name range, both given when touteLaListe is off
    QString codePostal, ville;
};
// The contacts that meet the criteria, by name, each with its row as read (Contact::lue).
std::vector<Contact> LitContacts(const CriteresContacts& c);

// Distinct non-blank post codes and towns, each list with an empty entry first when the table has rows.
struct ListesContacts {
    QStringList codesPostaux, villes;
};
ListesContacts LitListesContacts();

// One contact and the columns as read (for the save's check); nothing when the row is gone.
struct ContactLu {
    Contact contact;
    common::LigneLue lue;
};
std::optional<ContactLu> LitContact(long long id);

// A new row; an empty profession is stored as one blank. Returns its row id.
long long EnregistreNouveauContact(const Contact& c);
// Rewrites the row, in one write that first checks it still holds what was read.
enum class ResultatContact { Ecrit, Absent, ChangeAilleurs };
ResultatContact EnregistreContact(long long id, const Contact& c, const common::LigneLue& lue);
// Deletes the contact a list shows, as the list read it (Contact::lue), inside one write that first
// compares it: Ecrit when deleted, Absent when it was gone already, ChangeAilleurs (nothing deleted)
// when its row changed since, or now holds another contact under the row id it had.
ResultatContact SupprimeContact(const common::LigneSuivie& lue);

// The seven address cells of a letter to the contact: no title, then name, first name, both address
// lines, post code and town, trimmed; empty cells when the row is gone.
common::CellulesEnTete AdresseContact(long long id);

// The telephone directory: the contacts whose name begins with the typed text (case aside; the like
// operator's own characters compared as themselves), by name and first name, each with its row as read.
std::vector<Contact> LitRepertoire(const QString& debutNom);

}  // namespace contacts
