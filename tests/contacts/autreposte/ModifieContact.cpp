// Another workstation saving a contact, as its record window does: it reads the contact's row, changes
// its town and saves through the record's own write (which checks the row it read).
// MOLVEX_ROOT comes from the caller; the practice is C:\Molvex.
//   contacts_autre_poste <row id> <town>
// Exit code 0 when the contact was written, 1 when the write refused it, 2 on an error.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "contacts/Contacts.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) return 2;
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    try {
        const long long id = a.at(1).toLongLong();
        const auto lu = contacts::LitContact(id);
        if (!lu) return 1;
        contacts::Contact c = lu->contact;
        c.ville = a.at(2);
        return contacts::EnregistreContact(id, c, lu->lue) == contacts::ResultatContact::Ecrit ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
