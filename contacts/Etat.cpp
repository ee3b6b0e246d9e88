/*
 * Defines the contacts windows' shared state and registers the function that resets it.
 */
#include "contacts/Etat.h"

#include "common/programme/Remises.h"

namespace contacts {

EtatContacts EtatDesContacts;

namespace {
const common::EnregistrementRemise remiseContacts{"contacts", [] { EtatDesContacts = EtatContacts{}; }};
}  // namespace

}  // namespace contacts
