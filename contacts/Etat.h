#pragma once
// What the contacts windows keep between calls, in one object, put back as at program start by the
// program's reset (common/programme/Remises.h): the contact in hand, by its name and first name as the listing's
// grid shows them, and by the row it is (a contact has no key of its own: two rows may share a name).
#include <QString>
#include <optional>

namespace contacts {

struct EtatContacts {
    QString NomContactChoisi;
    QString PrenomContactChoisi;
    std::optional<long long> ContactChoisi;  // the row of the contact in hand
};
extern EtatContacts EtatDesContacts;

}  // namespace contacts
